// The barcode page of the element panel.
#include "app/BarcodePanel.h"

#include "app/PanelControls.h"

#include "labelshapes/BarcodeShape.h"
#include "lang/CodePage.h"
#include "values/IntegerText.h"
#include "values/KeyCompletion.h"
#include "values/Placeholders.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace tessaly::app {

namespace {

using barcode::TBarcodeType;

// These are the tab indices of FValuePages, in the order addTab adds them. ApplyToShape switches
// on these values.
enum ValuePage { FixedPage = 0, FieldPage = 1, SpecialPage = 2 };

constexpr int kFieldText = 113;     // "Champs "
constexpr int kValueText = 208;
constexpr int kSpecialText = 239;
constexpr int kShowBarcodeText = 302;
constexpr int kFirstPositionText = 134;   // "Haut Gauche" .. "Bas Centre"
constexpr int kBottomLeftIndex = 3;       // "Bas Gauche"

// Works on the raw TBarcodeType ordinal. ValidateBarcodeValue checks only the types in this set
// and passes every other type through unchanged.
bool IsNumericType(TBarcodeType type)
{
    const int ordinal = static_cast<int>(type);
    return ordinal <= 2 || ordinal == 7 || ordinal == 8 || (ordinal >= 10 && ordinal <= 19) || ordinal == 22;
}

// Returns the longest digit count accepted for the type. A result of -1 means there is no length
// limit.
int MaxLength(TBarcodeType type)
{
    switch (type) {
    case barcode::bcCodeEAN8: return 8;
    case barcode::bcCodeEAN13: return 13;
    case barcode::bcCodeUPC_A: return 12;
    default: return -1;
    }
}

} // namespace

// Returns the input unchanged when it is valid, otherwise the string "0". A numeric type needs its
// trimmed text to be all ASCII digits and within MaxLength. For example, EAN-8 with "123456789"
// (nine digits) gives "0", while " 1234 " comes back untrimmed. A blank value passes.
QString ValidateBarcodeValue(const QString& value, TBarcodeType type)
{
    if (!IsNumericType(type))
        return value;
    QString digits = value.trimmed();
    if (type == barcode::bcCodeEAN128C)
        // Function 1 is the Windows-1252 byte 131: read from a shape it is U+0192, typed it may be
        // U+0083. Either way it is not a digit that makes the value invalid.
        digits.remove(QChar(0x83)).remove(QChar(0x192));
    const bool allDigits = std::all_of(digits.begin(), digits.end(),
                                       [](QChar c) { return c >= u'0' && c <= u'9'; });
    const int maxLength = MaxLength(type);
    if (!allDigits || (maxLength > 0 && digits.size() > maxLength))
        return QStringLiteral("0");
    return value;
}

// Gives the test value put on the field page when a type is picked. Types without their own sample
// get "1234567890".
QString SampleValueFor(TBarcodeType type)
{
    switch (type) {
    case barcode::bcCodeEAN8: return QStringLiteral("12345670");
    case barcode::bcCodeEAN13: return QStringLiteral("1234567890128");
    case barcode::bcCodeUPC_A: return QStringLiteral("03600029145");
    case barcode::bcCodeUPC_E0: case barcode::bcCodeUPC_E1: return QStringLiteral("123450");
    case barcode::bcCodeUPC_Supp2: return QStringLiteral("12");
    case barcode::bcCodeUPC_Supp5: return QStringLiteral("12345");
    default: return QStringLiteral("1234567890");
    }
}

BarcodePanel::BarcodePanel(std::function<QString(int)> text, values::ValueSettingsRecords& records,
                           values::Tvaleurspeciale& calculator, QWidget* parent)
    : QWidget(parent), FText(std::move(text)), FRecords(records), FCalculator(calculator)
{
    setObjectName(QStringLiteral("tabcb"));
    BuildControls();
}

void BarcodePanel::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    QStringList types;
    for (const barcode::TBCdata& row : barcode::kSymbologies)
        types << QString::fromLatin1(row.listItem.data(), qsizetype(row.listItem.size()));
    FType = NewNamedCombo(this, "combtypecodebarre", types);
    layout->addWidget(FType);

    FValuePages = new QTabWidget(this);
    FValuePages->setObjectName(QStringLiteral("pccodebarretypevaleur"));
    auto* fixedPage = new QWidget(FValuePages);
    FFixedValue = NewNamedEdit(fixedPage, "edvaleurcodebarre");
    (new QVBoxLayout(fixedPage))->addWidget(FFixedValue);
    auto* fieldPage = new QWidget(FValuePages);
    FTestValue = NewNamedEdit(fieldPage, "edvaleurtestcodebarre", QStringLiteral("012345"));
    FField = NewNamedCombo(fieldPage, "combchampcodebarre", NumberItems(values::kFirstField, values::kLastField));
    auto* fieldButton = NewNamedButton(fieldPage, "btparazonecodebarre", QStringLiteral("..."));
    auto* fieldLayout = new QVBoxLayout(fieldPage);
    fieldLayout->addWidget(FTestValue);
    fieldLayout->addWidget(FField);
    fieldLayout->addWidget(fieldButton);
    auto* specialPage = new QWidget(FValuePages);
    FSpecialKind = NewNamedCombo(specialPage, "combtypespecialcodebarre",
                            {FText(values::kSpecialKindTextNumbers[0]), FText(values::kSpecialKindTextNumbers[1])});
    auto* specialButton = NewNamedButton(specialPage, "btparaspecialcodebarre", QStringLiteral("..."));
    auto* specialLayout = new QVBoxLayout(specialPage);
    specialLayout->addWidget(FSpecialKind);
    specialLayout->addWidget(specialButton);
    FValuePages->addTab(fixedPage, FText(kValueText));
    FValuePages->addTab(fieldPage, FText(kFieldText).trimmed());
    FValuePages->addTab(specialPage, FText(kSpecialText));
    layout->addWidget(FValuePages);

    auto* form = new QFormLayout;
    FFormat = NewNamedCombo(this, "combformatcodebarre", {QStringLiteral("(?\?)")}, true);
    FFormat->setCurrentText(QString());
    FBarColorButton = NewNamedButton(this, "btcouleurbarre", QString());
    FShowText = new QCheckBox(FText(kShowBarcodeText), this);
    FShowText->setObjectName(QStringLiteral("chaffichetexte"));
    QStringList positions;
    for (int i = 0; i < 6; ++i)
        positions << FText(kFirstPositionText + i);
    FPosition = NewNamedCombo(this, "combpositiontexte", positions);
    // Editable, so that a stored face this machine lacks is shown and kept as it is.
    FFont = NewNamedCombo(this, "combfontetexte", QFontDatabase::families(), true);
    FTextColorButton = NewNamedButton(this, "btcouleurtexte", QString());
    // The font size combo is editable, so sizes outside 10 to 60 can be typed. ApplyToShape parses
    // the typed text.
    FFontSize = NewNamedCombo(this, "combtaillefonte", NumberItems(10, 60), true);
    form->addRow(FFormat);
    form->addRow(FBarColorButton);
    form->addRow(FShowText);
    form->addRow(FPosition);
    form->addRow(FFont);
    form->addRow(FTextColorButton);
    form->addRow(FFontSize);
    FFontButton = NewNamedButton(this, "btpolicecodebarre", FText(30) + QStringLiteral("..."));
    form->addRow(FFontButton);
    layout->addLayout(form);
    // The colours start at 0 and the text options start hidden. LoadFromShape later sets both from
    // the shape.
    SetBarColor(0);
    SetTextColor(0);
    ShowTextOptions(false);

    const auto changed = [this] { ControlChanged(); };
    // FBusy is raised while LoadFromShape sets the type. This keeps TypeChosen from overwriting
    // the key type, sample value and text settings of a shape being loaded.
    connect(FType, &QComboBox::currentIndexChanged, this, [this] {
        if (!FBusy)
            TypeChosen();
        ControlChanged();
    });
    connect(FValuePages, &QTabWidget::currentChanged, this, changed);
    connect(FFixedValue, &QLineEdit::textChanged, this, changed);
    connect(FTestValue, &QLineEdit::textChanged, this, changed);
    connect(FField, &QComboBox::currentIndexChanged, this, changed);
    connect(FSpecialKind, &QComboBox::currentIndexChanged, this, changed);
    connect(FFormat, &QComboBox::currentTextChanged, this, changed);
    // The option controls are shown or hidden first, then the shape is updated.
    connect(FShowText, &QCheckBox::toggled, this, [this](bool on) {
        ShowTextOptions(on);
        ControlChanged();
    });
    connect(FPosition, &QComboBox::currentIndexChanged, this, changed);
    connect(FFont, &QComboBox::currentTextChanged, this, changed);
    connect(FFontSize, &QComboBox::currentTextChanged, this, changed);
    connect(FBarColorButton, &QPushButton::clicked, this, [this] {
        // Colours are packed with red in the low byte, green in bits 8 to 15 and blue in bits 16
        // to 23. For example, 0x0000FF opens the dialog on pure red.
        const QColor chosen = QColorDialog::getColor(QColor(FBarColor & 0xFF, (FBarColor >> 8) & 0xFF, FBarColor >> 16), this);
        if (chosen.isValid())
            SetBarColor(std::uint32_t(chosen.red() | chosen.green() << 8 | chosen.blue() << 16));
    });
    connect(FTextColorButton, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(QColor(FTextColor & 0xFF, (FTextColor >> 8) & 0xFF, FTextColor >> 16), this);
        if (chosen.isValid())
            SetTextColor(std::uint32_t(chosen.red() | chosen.green() << 8 | chosen.blue() << 16));
    });
    connect(FFontButton, &QPushButton::clicked, this, &BarcodePanel::ChooseFont);
    // ControlChanged runs after the hook, so any change the dialog made to the records reaches the
    // shape.
    connect(fieldButton, &QPushButton::clicked, this, [this] {
        if (OnFieldDialog)
            OnFieldDialog();
        ControlChanged();
    });
    connect(specialButton, &QPushButton::clicked, this, [this] {
        // The kind is passed 1-based (combo index + 1) before the hook runs.
        values::ChooseSpecialKind(FRecords.barcode, FSpecialKind->currentIndex() + 1);
        if (OnSpecialDialog)
            OnSpecialDialog();
        ControlChanged();
    });
}

void BarcodePanel::SetBarColor(std::uint32_t colour)
{
    FBarColor = colour;
    FBarColorButton->setStyleSheet(ColourStyle(colour));
    ControlChanged();
}

void BarcodePanel::SetTextColor(std::uint32_t colour)
{
    FTextColor = colour;
    FTextColorButton->setStyleSheet(ColourStyle(colour));
    ControlChanged();
}

void BarcodePanel::ChooseFont()
{
    // Does nothing while no shape is set.
    if (!FShape)
        return;
    // Opens on the text font of the barcode and applies the choice to it directly.
    const barcode::TFontSpec current = FShape->Barcode().ShowTextFont();
    QFont initial(QString::fromStdString(current.Name));
    // Clamping the size to at least 1 gives the dialog a usable point size when the stored size is
    // 0 or less.
    initial.setPointSize(std::max(1, current.Size()));
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, this);
    if (!ok)
        return;
    // FBusy is raised while both combos are set, then restored to its earlier value. A single
    // ControlChanged then applies both changes.
    const bool wasBusy = std::exchange(FBusy, true);
    FFont->setCurrentText(chosen.family());
    // A font chosen by pixel size reports no point size, so the stored size is kept in that case.
    FFontSize->setCurrentText(QString::number(chosen.pointSize() > 0 ? chosen.pointSize() : current.Size()));
    FBusy = wasBusy;
    ControlChanged();
}

void BarcodePanel::ShowTextOptions(bool visible)
{
    FFontButton->setVisible(visible);
    FPosition->setVisible(visible);
    FFont->setVisible(visible);
    FTextColorButton->setVisible(visible);
}

TBarcodeType BarcodePanel::ChosenType() const
{
    // With no selection the index is -1, which is clamped to the first type.
    return static_cast<TBarcodeType>(std::max(0, FType->currentIndex()));
}

void BarcodePanel::SetShape(labelshapes::TdtpBarCodeShape* shape)
{
    // A null shape only clears FShape, and the controls keep their last values.
    FShape = shape;
    if (shape)
        LoadFromShape(*shape);
}

void BarcodePanel::TypeChosen()
{
    // Only sets controls and the record; the caller's ControlChanged afterwards writes everything
    // to the shape. The key type is reset to the default for the type, and EAN-8 and EAN-13 also
    // turn the text on at the bottom-left position.
    FBusy = true;
    const TBarcodeType type = ChosenType();
    FRecords.barcode.keyType = values::DefaultKeyType(type);
    if (type == barcode::bcCodeEAN8 || type == barcode::bcCodeEAN13) {
        FShowText->setChecked(true);
        FPosition->setCurrentIndex(kBottomLeftIndex);
    }
    FTestValue->setText(SampleValueFor(type));
    FBusy = false;
}

void BarcodePanel::ControlChanged()
{
    WriteBackOnce(FBusy, FShape, [this](auto& shape) { ApplyToShape(shape); }, [this] {
        if (OnShapeApplied)
            OnShapeApplied(*FShape);
    });
}

// Starts from the shape's current source, so fields not set here survive. text is what the barcode
// encodes and textAff is what is displayed. The field page encodes the test value and displays the
// field's placeholder. The special page uses the calculator preview for both, and the fixed page
// uses the typed value for both.
void BarcodePanel::ApplyToShape(labelshapes::TdtpBarCodeShape& shape)
{
    const values::typvaleurspeciale& record = FRecords.barcode;
    values::ValueSource source = shape.Source();
    QString text, textAff;
    switch (FValuePages->currentIndex()) {
    case FieldPage: {
        const int field = FField->currentIndex() + 1;
        text = FTestValue->text();
        textAff = values::PlaceholderText(field);
        source.valueType = static_cast<std::int32_t>(values::ValueType::RecordField);
        source.fieldNumber = field;
        break;
    }
    case SpecialPage:
        source.valueType = static_cast<std::int32_t>(values::ValueType::Special);
        source.special = record;
        source.special.kind = FSpecialKind->currentIndex() + 1;
        text = textAff = FCalculator.Preview(source.special);
        break;
    default:
        text = textAff = FFixedValue->text();
        source.valueType = static_cast<std::int32_t>(values::ValueType::Fixed);
        break;
    }
    // Prefix, suffix and key type are copied from the panel's record for every page, including the
    // fixed page.
    source.special.prefix = record.prefix;
    source.special.suffix = record.suffix;
    source.special.keyType = record.keyType;

    const TBarcodeType type = ChosenType();
    // Only the encoded text is validated. A record field keeps its placeholder as display text,
    // while the other pages display the validated value. For example, a fixed EAN-8 value "12a"
    // both shows and encodes "0".
    text = ValidateBarcodeValue(text, type);
    if (source.valueType != static_cast<std::int32_t>(values::ValueType::RecordField))
        textAff = text;

    barcode::TAsBarcode& engine = shape.Barcode();
    engine.SetTyp(type);
    shape.SetText(text);
    shape.SetTextAff(textAff);
    // The engine holds Windows-1252 bytes, as the shape stores them.
    engine.SetTextFormatA(lang::Utf8ToWindows1252(FFormat->currentText().toStdString()));
    engine.ColorBar = FBarColor;
    if (FShowText->isChecked()) {
        engine.SetShowText(barcode::bcoCode);
        engine.SetShowTextPosition(static_cast<barcode::TShowTextPosition>(std::max(0, FPosition->currentIndex())));
        barcode::TFontSpec font = engine.ShowTextFont();
        font.Name = FFont->currentText().toStdString();
        font.Color = FTextColor;
        // A size that does not parse leaves the engine's current font size in place. A parsed size
        // is clamped to 0 to 1000, so 5000 becomes 1000.
        if (const std::optional<int> size = values::ParseInteger(FFontSize->currentText()))
            font.SetSize(std::clamp(*size, 0, 1000));
        engine.SetShowTextFont(font);
    } else {
        engine.SetShowText(barcode::bcoNone);
    }
    shape.SetSource(source);
    shape.Rebuild();
    shape.Changed();
}

void BarcodePanel::LoadFromShape(const labelshapes::TdtpBarCodeShape& shape)
{
    // The earlier FBusy value is restored at the end instead of being cleared, so a load started
    // inside a busy section stays busy.
    const bool wasBusy = FBusy;
    FBusy = true;
    const barcode::TAsBarcode& engine = shape.Barcode();
    const values::ValueSource& source = shape.Source();
    values::typvaleurspeciale& record = FRecords.barcode;
    // The engine's type ordinal is used as the combo index, which matches the kSymbologies order
    // of the list.
    FType->setCurrentIndex(static_cast<int>(engine.Typ()));
    switch (source.valueType) {
    case 2:
        FValuePages->setCurrentIndex(FieldPage);
        FTestValue->setText(shape.Text());
        // The field number is clamped to kFirstField..kLastField, and 1 is subtracted to get the
        // combo index, mirroring the +1 in ApplyToShape.
        FField->setCurrentIndex(std::clamp(source.fieldNumber, values::kFirstField, values::kLastField) - 1);
        record.prefix = source.special.prefix;
        record.suffix = source.special.suffix;
        record.keyType = source.special.keyType;
        break;
    case 3:
        FValuePages->setCurrentIndex(SpecialPage);
        FSpecialKind->setCurrentIndex(std::clamp(source.special.kind, 1, 2) - 1);
        // A special value takes the whole stored record. A fixed value clears prefix, suffix and
        // key type so that no earlier shape's record carries over.
        record = source.special;
        break;
    default:
        FValuePages->setCurrentIndex(FixedPage);
        FFixedValue->setText(shape.Text());
        record.prefix.clear();
        record.suffix.clear();
        record.keyType.clear();
        break;
    }
    FFormat->setCurrentText(QString::fromStdString(lang::Windows1252ToUtf8(engine.TextFormatA())));
    SetBarColor(engine.ColorBar);
    // Any mode other than bcoNone ticks the box, and ApplyToShape writes bcoCode back while it is
    // ticked.
    const bool showText = engine.ShowText() != barcode::bcoNone;
    FShowText->setChecked(showText);
    ShowTextOptions(showText);
    if (showText) {
        // The list starts at "Haut Droite" for a stored top-left position.
        FPosition->setCurrentIndex(std::max(1, static_cast<int>(engine.ShowTextPosition())));
        FFont->setCurrentText(QString::fromStdString(engine.ShowTextFont().Name));
        // The font name, text colour and size are loaded only when the text is shown. Otherwise
        // these controls keep their previous values.
        SetTextColor(engine.ShowTextFont().Color);
        FFontSize->setCurrentText(QString::number(engine.ShowTextFont().Size()));
    }
    FBusy = wasBusy;
}

} // namespace tessaly::app
