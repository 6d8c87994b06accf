// The record window Tfcremodcpte: creates a record ("C") or changes the current row's record
// ("M"). A save that the table refuses keeps the window open with a message.
#pragma once

#include "data/ArticleRecord.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;

namespace tessaly::data {
class ArticleBase;
}

namespace tessaly::app {

// Controls: ef1..ef15 (labels labzone1..labzone15), CombQuantite, CombTop (items "X" and ""),
// boutok (default), sretour.
class Tfcremodcpte : public QDialog {
    Q_OBJECT
public:
    Tfcremodcpte(data::ArticleBase& base, std::function<QString(int)> text, QWidget* parent = nullptr);

    // The mode for the next showing: create, or modify record `num` shown in list row `row`.
    void setCreate();
    void setModify(std::size_t row, std::int64_t num);
    QString mode() const { return mode_; }
    // "OK" when the record was saved during the last showing, otherwise empty.
    QString result() const { return result_; }

    // boutok: saves and closes, or says why it could not and stays open.
    void save();
    // sretour: asks, then closes without saving on Yes.
    void cancel();

    // How messages are shown and questions asked; message boxes by default.
    std::function<void(const QString& caption, const QString& text)> showMessage;
    std::function<bool(const QString& caption, const QString& text)> confirm;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();
    // The record as typed; no value (after a message) when the quantity is out of range.
    std::optional<data::ArticleRecord> typedRecord() const;

    data::ArticleBase& base_;
    std::function<QString(int)> text_;
    QString mode_ = QStringLiteral("C");
    std::size_t row_ = 0;
    std::int64_t num_ = 0;
    QString result_;
    std::array<QLineEdit*, 15> fields_{};
    QComboBox* quantity_ = nullptr;
    QComboBox* flag_ = nullptr;
};

// The quantity suggestions of the record window and the quantity dialog.
void AddQuantitySuggestions(QComboBox* box);

} // namespace tessaly::app
