// The text page of the element panel.
#include "app/TextPage.h"

#include "app/ValueSourcePage.h"
#include "document/core/Document.h"
#include "labelshapes/ExtendedTextShape.h"
#include "values/Placeholders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tessaly::app {
namespace {

// Message numbers of the three alignment entries; the combo index is the stored alignment, which
// LoadFromShape clamps to 0..2.
constexpr int kAlignmentTexts[] = {180, 181, 182};  // "Gauche", "Droit", "Centre"

const ValuePageNames kTextValueNames{
    "pctextetypevaleur", "tabtextevaleurfixe", "tabtextevaleurchamp", "tabtextevaleurspecial",
    "edvaleurtexte", nullptr, nullptr, "combchamptexte", "cbtextetypespecial",
    "btparazonetexte", "btparaspecialtexte"};

QCheckBox* NewCheck(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

TextPage::TextPage(std::function<QString(int)> text, values::ValueSettingsRecords& records,
                   values::Tvaleurspeciale& calculator, std::function<bool()> inches, QWidget* parent)
    : QWidget(parent), FText(std::move(text)), FRecords(records), FCalculator(calculator), FInches(std::move(inches))
{
    setObjectName(QStringLiteral("tabdttext"));
    // Without a text provider every caption is empty, so the page can still be built.
    const auto caption = [this](int n) { return FText ? FText(n) : QString(); };
    auto* layout = new QVBoxLayout(this);
    FValue = new ValueSourcePage(kTextValueNames, FText, this);
    layout->addWidget(FValue);
    FAutoSize = NewCheck(this, "chtailleautotexte", caption(183));
    layout->addWidget(FAutoSize);
    auto* form = new QFormLayout;
    QStringList alignments;
    for (int n : kAlignmentTexts)
        alignments << caption(n);
    FAlignment = NewNamedCombo(this, "Combalignetexte", alignments);
    form->addRow(NewNamedLabel(this, "labalignementtexte", caption(246)), FAlignment);
    FFont = NewNamedCombo(this, "edtextepolice", QFontDatabase::families(), true);
    form->addRow(NewNamedLabel(this, "labpolicetexte", caption(30)), FFont);
    // The colour button reports through ControlChanged like the other controls; the colour it
    // passes is ignored because ApplyToShape reads the button's colour itself.
    FColour = std::make_unique<ColourButton>(this, "colortexte", [this](std::uint32_t) { ControlChanged(); });
    form->addRow(NewNamedLabel(this, "labcouleurtexte", caption(23)), FColour->Button());
    FSize = NewNamedEdit(this, "edtaillepolicetexte");
    form->addRow(NewNamedLabel(this, "labtaillepolicetexte", caption(31)), FSize);
    layout->addLayout(form);
    FBold = NewCheck(this, "chgrastexte", caption(37));
    FItalic = NewCheck(this, "chitaliquetexte", caption(38));
    FUnderline = NewCheck(this, "chsoulignetexte", caption(184));
    auto* styles = new QHBoxLayout;
    for (QCheckBox* box : {FBold, FItalic, FUnderline})
        styles->addWidget(box);
    layout->addLayout(styles);
    auto* fontButton = NewNamedButton(this, "btpolicetexte", caption(30) + QStringLiteral("..."));
    layout->addWidget(fontButton);
    layout->addStretch();

    const auto changed = [this] { ControlChanged(); };
    FValue->OnChanged = changed;
    FValue->OnFieldDialog = [this] { if (OnFieldDialog) OnFieldDialog(); };
    FValue->OnSpecialDialog = [this] {
        // Puts the chosen special kind into the shared text record first, then runs the outer
        // handler.
        values::ChooseSpecialKind(FRecords.text, FValue->SpecialKind());
        if (OnSpecialDialog)
            OnSpecialDialog();
    };
    connect(FAutoSize, &QCheckBox::toggled, this, changed);
    connect(FAlignment, &QComboBox::currentIndexChanged, this, changed);
    connect(FFont, &QComboBox::currentTextChanged, this, changed);
    connect(FSize, &QLineEdit::textChanged, this, changed);
    for (QCheckBox* box : {FBold, FItalic, FUnderline})
        connect(box, &QCheckBox::toggled, this, changed);
    connect(fontButton, &QPushButton::clicked, this, &TextPage::ChooseFont);
}

TextPage::~TextPage() = default;

// The shape's font height is the shown size times this factor: in inches a typed 1 is stored as
// 25.4, and LoadFromShape divides it back to 1.
double TextPage::UnitFactor() const { return FInches && FInches() ? 25.4 : 1.0; }

void TextPage::SetShape(labelshapes::TdtpTexteetenduShape* shape)
{
    FShape = shape;
    if (shape)
        LoadFromShape(*shape);
}

void TextPage::ControlChanged()
{
    // Every control change goes through WriteBackOnce with the busy flag, the current shape and
    // OnShapeApplied.
    WriteBackOnce(FBusy, FShape, [this](auto& shape) { ApplyToShape(shape); }, OnShapeApplied);
}

void TextPage::ApplyToShape(labelshapes::TdtpTexteetenduShape& shape)
{
    // The record is the shared text setting in FRecords; it supplies the prefix, suffix and
    // special settings written into the source.
    values::typvaleurspeciale& record = FRecords.text;
    values::ValueSource source = shape.Source();
    QString value;
    switch (FValue->CurrentPage()) {
    // A field value shows as the field's placeholder, framed by the record's prefix and suffix.
    case ValueSourcePage::FieldPage:
        source.valueType = int(values::ValueType::RecordField);
        source.fieldNumber = FValue->FieldNumber();
        value = values::PlaceholderText(source.fieldNumber);
        source.special.prefix = record.prefix;
        source.special.suffix = record.suffix;
        break;
    case ValueSourcePage::SpecialPage:
        // A special value takes the whole record with the page's kind and an empty key type; its
        // text is the calculator's preview.
        source.valueType = int(values::ValueType::Special);
        source.special = record;
        source.special.kind = FValue->SpecialKind();
        source.special.keyType.clear();
        value = FCalculator.Preview(source.special);
        break;
    default:
        // A fixed value drops prefix and suffix, so the shape's text is exactly what was typed.
        source.valueType = int(values::ValueType::Fixed);
        value = FValue->FixedValue();
        source.special.prefix.clear();
        source.special.suffix.clear();
        break;
    }
    document::TdtpDocument* document = shape.Document();
    // All setters between BeginUndo and EndUndo form one undo step; Rebuild runs only after that
    // step is closed.
    if (document) document->BeginUndo();
    shape.SetSource(source);
    shape.SetText(source.special.prefix + value + source.special.suffix);
    shape.SetAutoSize(FAutoSize->isChecked());
    // An index of -1 (nothing selected) is written as 0.
    shape.SetAlignment(std::max(0, FAlignment->currentIndex()));
    // An empty font box keeps the shape's current font.
    if (!FFont->currentText().isEmpty())
        shape.SetFontName(FFont->currentText());
    shape.SetFontColor(FColour->Colour());
    // A size that does not parse or is not above zero leaves the font height unchanged.
    if (const std::optional<double> size = ParseLocaleNumber(FSize->text()); size && *size > 0)
        shape.SetFontHeight(float(*size * UnitFactor()));
    // Only the bold, italic and underline bits are replaced; any other style bits of the shape are
    // kept.
    unsigned style = shape.GetFontStyle() & ~unsigned(document::fsBold | document::fsItalic | document::fsUnderline);
    style |= (FBold->isChecked() ? document::fsBold : 0u) | (FItalic->isChecked() ? document::fsItalic : 0u)
             | (FUnderline->isChecked() ? document::fsUnderline : 0u);
    shape.SetFontStyle(style);
    if (document) document->EndUndo();
    shape.Rebuild();
}

void TextPage::LoadFromShape(const labelshapes::TdtpTexteetenduShape& shape)
{
    // Raises FBusy while the controls are set and restores the earlier value at the end rather
    // than clearing it, so a load nested in a write-back leaves the flag as the outer call set it.
    const bool wasBusy = std::exchange(FBusy, true);
    values::typvaleurspeciale& record = FRecords.text;
    const values::ValueSource& source = shape.Source();
    FAutoSize->setChecked(shape.AutoSize());
    FAlignment->setCurrentIndex(std::clamp(shape.Alignment(), 0, 2));
    // Mirrors ApplyToShape: the shared record takes the shape's prefix and suffix for a field, the
    // whole special setting for a special value, and loses prefix and suffix for a fixed value.
    switch (source.valueType) {
    case int(values::ValueType::RecordField):
        record.prefix = source.special.prefix;
        record.suffix = source.special.suffix;
        break;
    case int(values::ValueType::Special):
        record = source.special;
        break;
    default:
        record.prefix.clear();
        record.suffix.clear();
        break;
    }
    FValue->ShowSource(source, shape.Text());
    FFont->setCurrentText(shape.GetFontName());
    FColour->SetColour(shape.GetFontColor());
    FSize->setText(FormatFixed2(shape.GetFontHeight() / UnitFactor()));
    const unsigned style = shape.GetFontStyle();
    FBold->setChecked(style & document::fsBold);
    FItalic->setChecked(style & document::fsItalic);
    FUnderline->setChecked(style & document::fsUnderline);
    FBusy = wasBusy;
}

void TextPage::ChooseFont()
{
    // Without a shape the font dialog is not opened.
    if (!FShape)
        return;
    QFont initial(FShape->GetFontName());
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, this);
    if (!ok)
        return;
    // Only the family and the three styles are taken over, not the chosen size; each control that
    // changes fires its own change signal.
    FFont->setCurrentText(chosen.family());
    FBold->setChecked(chosen.bold());
    FItalic->setChecked(chosen.italic());
    FUnderline->setChecked(chosen.underline());
}

}  // namespace tessaly::app
