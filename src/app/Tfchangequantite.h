// The quantity dialog Tfchangequantite: one quantity (0 to 999) for the selected rows.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class QComboBox;

namespace tessaly::app {

// Controls: CombQuantite, boutok (default), sretour. The result is "OK" with the quantity only
// for a showing confirmed with boutok; any other way of closing gives an empty result and 0.
class Tfchangequantite : public QDialog {
    Q_OBJECT
public:
    explicit Tfchangequantite(std::function<QString(int)> text, QWidget* parent = nullptr);

    QString result() const { return result_; }
    std::int64_t quantity() const { return quantity_; }

    // boutok: closes with the quantity when the box holds one from 0 to 999, else says so.
    void confirmQuantity();
    // sretour.
    void cancel();

    std::function<void(const QString& caption, const QString& text)> showMessage;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<QString(int)> text_;
    QComboBox* box_ = nullptr;
    QString result_;
    std::int64_t quantity_ = 0;
};

} // namespace tessaly::app
