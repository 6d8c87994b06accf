// Builders and number conversions of the element panel's pages.
#include "app/PanelControls.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace tessaly::app {

QComboBox* NewNamedCombo(QWidget* parent, const char* name, const QStringList& items, bool editable)
{
    // The items are added before editing is enabled; an editable combo also accepts text that is
    // not among the items.
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    combo->setEditable(editable);
    return combo;
}

QLineEdit* NewNamedEdit(QWidget* parent, const char* name, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* NewNamedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLabel* NewNamedLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QSlider* NewAlphaSlider(QWidget* parent, const char* name)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    // The 0 to 255 range matches one byte of opacity.
    slider->setRange(0, 255);
    return slider;
}

QStringList NumberItems(int first, int last)
{
    // Both ends are included: `NumberItems(1, 15)` gives "1" to "15", and a first value above the
    // last gives an empty list.
    QStringList items;
    for (int n = first; n <= last; ++n)
        items << QString::number(n);
    return items;
}

QString ColourStyle(std::uint32_t colour)
{
    // The low byte is red: 0x0000FF gives rgb(255, 0, 0) and 0xFF0000 gives rgb(0, 0, 255).
    return QStringLiteral("background-color: rgb(%1, %2, %3)")
        .arg(colour & 0xFF).arg((colour >> 8) & 0xFF).arg((colour >> 16) & 0xFF);
}

ColourButton::ColourButton(QWidget* parent, const char* name, std::function<void(std::uint32_t)> chosen)
    : FButton(NewNamedButton(parent, name, QString()))
{
    FButton->setMinimumWidth(48);
    // Black is set before the click is connected, so a new button always has a colour to show and
    // to start the dialog from.
    SetColour(0);
    // The dialog opens on the current colour. Cancelling returns an invalid colour, which changes
    // nothing and reports nothing.
    QObject::connect(FButton, &QPushButton::clicked, FButton, [this, chosen = std::move(chosen)] {
        const QColor start(int(FColour & 0xFF), int((FColour >> 8) & 0xFF), int((FColour >> 16) & 0xFF));
        const QColor picked = QColorDialog::getColor(start, FButton);
        if (!picked.isValid())
            return;
        // The picked colour is packed back as $00BBGGRR before it is shown and passed to `chosen`.
        SetColour(std::uint32_t(picked.red()) | std::uint32_t(picked.green()) << 8 | std::uint32_t(picked.blue()) << 16);
        if (chosen)
            chosen(FColour);
    });
}

void ColourButton::SetColour(std::uint32_t colour)
{
    // The top byte is masked off, so 0xFF123456 is stored and shown as 0x123456.
    FColour = colour & 0xFFFFFF;
    FButton->setStyleSheet(ColourStyle(FColour));
}

namespace {

// The user's locale without group separators: lengths are short and read back as typed.
QLocale NumberLocale()
{
    // A default-constructed `QLocale` follows the application's default locale.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

}  // namespace

std::optional<double> ParseLocaleNumber(const QString& text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    // The user's locale is tried first and the C locale second, so in a locale with a decimal
    // comma both "1,5" and "1.5" read as 1.5.
    double value = NumberLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    // Text that does not parse, and infinite or NaN results, give no value, so callers keep their
    // previous setting.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// For example, 3.14159 shows as 3.14, with the locale's decimal separator.
QString FormatFixed2(double value) { return NumberLocale().toString(value, 'f', 2); }

// The 'g' format with 15 significant digits drops trailing zeros, so 2.5 shows as 2.5.
QString FormatGeneral(double value) { return NumberLocale().toString(value, 'g', 15); }

}  // namespace tessaly::app
