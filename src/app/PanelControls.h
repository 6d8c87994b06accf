// Small builders and conversions shared by the pages of the element panel: named controls,
// colour buttons, numbers read and shown with the locale's decimal separator, lengths in the
// unit of the sheet.
#pragma once

#include "document/core/Document.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;

namespace tessaly::app {

QComboBox* NewNamedCombo(QWidget* parent, const char* name, const QStringList& items, bool editable = false);
QLineEdit* NewNamedEdit(QWidget* parent, const char* name, const QString& text = {});
QPushButton* NewNamedButton(QWidget* parent, const char* name, const QString& caption);
QLabel* NewNamedLabel(QWidget* parent, const char* name, const QString& caption);
QSlider* NewAlphaSlider(QWidget* parent, const char* name);  // 0 to 255
QStringList NumberItems(int first, int last);
QString ColourStyle(std::uint32_t colour);  // a button's background in a stored colour ($00BBGGRR)

// One write-back of a page into its shape: nothing while one runs (the controls it sets fire their
// own change events), without a shape, or into a locked label; `done` reports it afterwards.
template <class Shape, class Apply>
void WriteBackOnce(bool& busy, Shape* shape, Apply apply, const std::function<void()>& done)
{
    if (busy || !shape || (shape->Document() && shape->Document()->ReadOnly()))
        return;
    busy = true;
    apply(*shape);
    busy = false;
    if (done)
        done();
}

// A button showing a stored colour ($00BBGGRR) that opens the colour dialog when clicked and
// reports the chosen colour.
class ColourButton {
public:
    ColourButton(QWidget* parent, const char* name, std::function<void(std::uint32_t)> chosen);
    QPushButton* Button() const { return FButton; }
    std::uint32_t Colour() const { return FColour; }
    void SetColour(std::uint32_t colour);  // shows it, reports nothing

private:
    QPushButton* FButton;
    std::uint32_t FColour = 0;
};

// A number typed by the user: the locale's decimal separator, or a point.
std::optional<double> ParseLocaleNumber(const QString& text);
// Fixed-point with two decimals in the locale's notation.
QString FormatFixed2(double value);
// The shortest general notation (up to 15 significant digits) in the locale's notation.
QString FormatGeneral(double value);

}  // namespace tessaly::app
