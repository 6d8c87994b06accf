// The database settings dialog Tfparabase: the widths of the label fields f1 to f15, changed by
// rebuilding the table.
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QGroupBox;
class QLineEdit;

namespace tessaly::data {
class ArticleBase;
}

namespace tessaly::app {

// Controls: labzone1..labzone15, ezone1..ezone15 (at most three characters), sretour,
// boutchangerstructure.
class Tfparabase : public QDialog {
    Q_OBJECT
public:
    Tfparabase(data::ArticleBase& base, std::function<QString(int)> text, QWidget* parent = nullptr);

    // Reads the current widths into the boxes (done on every showing).
    void fill();
    // boutchangerstructure: rebuilds the table with the widths of the boxes and says how it went.
    void rebuild();

    std::function<void(const QString& caption, const QString& text)> showMessage;
    std::function<void(const QString& caption, const QString& text)> showInformation;

protected:
    void showEvent(QShowEvent* event) override;

private:
    data::ArticleBase& base_;
    std::function<QString(int)> text_;
    std::array<QLineEdit*, 15> widths_{};
};

// The group gparabase of the page "Parametres" with its button spparabase, which shows the
// dialog (made on first use).
QGroupBox* DatabaseSettingsGroup(data::ArticleBase& base, std::function<QString(int)> text, QWidget* parent);

} // namespace tessaly::app
