// The curved text and multi-line text pages of the element panel.
#include "app/OutlineTextPages.h"

#include "app/ValueSourcePage.h"
#include "document/core/Document.h"
#include "document/shapes/PolygonText.h"
#include "labelshapes/CurvedTextShape.h"
#include "values/Placeholders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace tessaly::app {
namespace {

// The curved text offers no special value: its special tab and the field's dialog button stay hidden.
const ValuePageNames kCurvedValueNames{
    "pctextecourbetypevaleur", "tabtextecourbevaleurfixe", "tabtextecourbevaleurchamp", "tabtextecourbevaleurspecial",
    "edvaleurtextecourbe", nullptr, nullptr, "combchamptextecourbe", "cbtextecourbetypespecial",
    "btparazonetextecourbe", "btparaspecialtextecourbe"};

// Builds a checkbox with an objectName taken from a `std::string`, so the font boxes can be found
// by name the same way as the other named controls.
QCheckBox* NewCheck(QWidget* parent, const std::string& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromStdString(name));
    return box;
}

// A run of the page's write-back in one undo step.
template <class Shape, class Apply>
void InOneUndoStep(Shape& shape, Apply apply)
{
    // The setters run between `BeginUndo` and `EndUndo`, so a page write-back is undone as one
    // step; a shape without a document still gets the setters but no undo step, and `Rebuild` runs
    // in either case.
    document::TdtpDocument* document = shape.Document();
    if (document) document->BeginUndo();
    apply();
    if (document) document->EndUndo();
    shape.Rebuild();
}

}  // namespace

// ---- font controls ----

FontControls::FontControls(QWidget* parent, const std::string& stem, const std::function<QString(int)>& caption,
                           std::function<void()> changed)
{
    // The group title and the font label below both use caption 30.
    auto* group = new QGroupBox(caption(30), parent);
    group->setObjectName(QString::fromStdString("gpolice" + stem));
    FGroup = group;
    auto* layout = new QVBoxLayout(group);
    auto* form = new QFormLayout;
    FFont = NewNamedCombo(group, ("edpolice" + stem).c_str(), QFontDatabase::families(), true);
    form->addRow(NewNamedLabel(group, ("labpolice" + stem).c_str(), caption(30)), FFont);
    // The colour button drops the chosen value and only signals a change; `Apply` reads the colour
    // back from the button's stored colour.
    FColour = std::make_unique<ColourButton>(group, ("color" + stem).c_str(), [changed](std::uint32_t) { changed(); });
    form->addRow(NewNamedLabel(group, ("labcouleur" + stem).c_str(), caption(23)), FColour->Button());
    FSize = NewNamedEdit(group, ("edtaillepolice" + stem).c_str());
    form->addRow(NewNamedLabel(group, ("labtaillepolice" + stem).c_str(), caption(31)), FSize);
    layout->addLayout(form);
    FBold = NewCheck(group, "chgras" + stem, caption(37));
    FItalic = NewCheck(group, "chitalique" + stem, caption(38));
    FUnderline = NewCheck(group, "chsouligne" + stem, caption(184));
    auto* styles = new QHBoxLayout;
    // Each style box signals on `toggled`, which also fires for `setChecked` in `Load`; the pages
    // set their busy flag around `Load` so this does not write back.
    for (QCheckBox* box : {FBold, FItalic, FUnderline}) {
        styles->addWidget(box);
        QObject::connect(box, &QCheckBox::toggled, group, changed);
    }
    layout->addLayout(styles);
    // The combo is editable, so `currentTextChanged` also fires on each typed character, not only
    // on a pick from the list.
    QObject::connect(FFont, &QComboBox::currentTextChanged, group, changed);
    QObject::connect(FSize, &QLineEdit::textChanged, group, changed);
}

void FontControls::Load(const document::TdtpPolygonText& shape, double unitFactor)
{
    FFont->setCurrentText(shape.GetFontName());
    FColour->SetColour(shape.GetFontColor());
    // The shape holds the height in the base unit and the box shows it in the sheet's unit: a
    // height of 25.4 with factor 25.4 shows as 1.00 (with the locale's separator), and `Apply`
    // multiplies it back.
    FSize->setText(FormatFixed2(shape.GetFontHeight() / unitFactor));
    const unsigned style = shape.GetFontStyle();
    FBold->setChecked(style & document::fsBold);
    FItalic->setChecked(style & document::fsItalic);
    FUnderline->setChecked(style & document::fsUnderline);
}

void FontControls::Apply(document::TdtpPolygonText& shape, double unitFactor) const
{
    // An emptied font box leaves the shape's font name unchanged.
    if (!FFont->currentText().isEmpty())
        shape.SetFontName(FFont->currentText());
    shape.SetFontColor(FColour->Colour());
    // Text that does not parse, or a size of zero or less, leaves the shape's height unchanged;
    // typing 0.5 in inches stores 12.7.
    if (const std::optional<double> size = ParseLocaleNumber(FSize->text()); size && *size > 0)
        shape.SetFontHeight(float(*size * unitFactor));
    // Only the bold, italic and underline bits are cleared and set again, so any other style bits
    // the shape carries are kept.
    unsigned style = shape.GetFontStyle() & ~unsigned(document::fsBold | document::fsItalic | document::fsUnderline);
    style |= (FBold->isChecked() ? document::fsBold : 0u) | (FItalic->isChecked() ? document::fsItalic : 0u)
             | (FUnderline->isChecked() ? document::fsUnderline : 0u);
    shape.SetFontStyle(style);
}

// ---- curved text ----

CurvedTextPage::CurvedTextPage(std::function<QString(int)> text, std::function<bool()> inches, QWidget* parent)
    : QWidget(parent), FInches(std::move(inches))
{
    setObjectName(QStringLiteral("Tabtextecourbe"));
    // Without a text function every caption is an empty string.
    const auto caption = [text](int n) { return text ? text(n) : QString(); };
    const auto changed = [this] { ControlChanged(); };
    auto* layout = new QVBoxLayout(this);
    FValue = new ValueSourcePage(kCurvedValueNames, text, this);
    // The special page is hidden, so `CurrentPage` can only be the fixed or the field page.
    FValue->setTabVisible(ValueSourcePage::SpecialPage, false);
    if (auto* button = FValue->findChild<QPushButton*>(QStringLiteral("btparazonetextecourbe")))
        button->hide();  // no prefix or suffix to set
    FValue->setTabText(ValueSourcePage::FixedPage, caption(208));
    FValue->setTabText(ValueSourcePage::FieldPage, caption(113));
    layout->addWidget(FValue);
    auto* form = new QFormLayout;
    FAngle = NewNamedEdit(this, "edangletextecourbe");
    form->addRow(NewNamedLabel(this, "labangletextecourbe", caption(128)), FAngle);
    layout->addLayout(form);
    FFont = std::make_unique<FontControls>(this, "textecourbe", caption, changed);
    layout->addWidget(FFont->Group());
    layout->addStretch();
    // `OnChanged` is assigned only after every control exists, and `FShape` is still null here, so
    // building the page writes nothing back.
    FValue->OnChanged = changed;
    connect(FAngle, &QLineEdit::textChanged, this, changed);
    // Typing already writes back through `textChanged`; leaving the box only tidies its display.
    connect(FAngle, &QLineEdit::editingFinished, this, &CurvedTextPage::AngleLeft);
}

CurvedTextPage::~CurvedTextPage() = default;

void CurvedTextPage::SetShape(labelshapes::TdtpTextecourbeetenduShape* shape)
{
    // A null shape keeps the controls showing the last values, but `WriteBackOnce` then skips
    // every change.
    FShape = shape;
    if (shape)
        LoadFromShape(*shape);
}

void CurvedTextPage::ControlChanged()
{
    // `FBusy` stops the change signals raised while the page itself sets controls from writing
    // back a second time.
    WriteBackOnce(FBusy, FShape, [this](auto& shape) { ApplyToShape(shape); }, OnShapeApplied);
}

void CurvedTextPage::AngleLeft()
{
    const std::optional<double> angle = ParseLocaleNumber(FAngle->text());
    // Busy is set so that the `setText` below raises `textChanged` without writing back. In a
    // locale that uses a point, 7 shows as 7.00; text that does not parse shows as 0.00, but the
    // shape's angle is not touched.
    const bool wasBusy = std::exchange(FBusy, true);
    FAngle->setText(FormatFixed2(angle.value_or(0)));
    FBusy = wasBusy;
}

void CurvedTextPage::ApplyToShape(labelshapes::TdtpTextecourbeetenduShape& shape)
{
    // Starting from the shape's own source keeps any source fields that this page does not edit.
    values::ValueSource source = shape.Source();
    QString value;
    if (FValue->CurrentPage() == ValueSourcePage::FieldPage) {
        source.valueType = int(values::ValueType::RecordField);
        source.fieldNumber = FValue->FieldNumber();
        // With a field source, the shape's text becomes the field's placeholder rather than the
        // text in the fixed box.
        value = values::PlaceholderText(source.fieldNumber);
    } else {
        // Any page other than the field page counts as a fixed value.
        source.valueType = int(values::ValueType::Fixed);
        value = FValue->FixedValue();
    }
    InOneUndoStep(shape, [&] {
        shape.SetSource(source);
        shape.SetText(value);
        // The angle is stored as typed, without the unit factor; text that does not parse keeps
        // the previous angle.
        if (const std::optional<double> angle = ParseLocaleNumber(FAngle->text()))
            shape.SetCurveAngle(float(*angle));
        FFont->Apply(shape, UnitFactor());
    });
}

void CurvedTextPage::LoadFromShape(const labelshapes::TdtpTextecourbeetenduShape& shape)
{
    // Busy is raised while the controls are filled, because each one signals a change. The
    // previous value is restored rather than false, so a load nested inside a write-back keeps the
    // guard up.
    const bool wasBusy = std::exchange(FBusy, true);
    FValue->ShowSource(shape.Source(), shape.Text());
    // The angle is shown as stored, with no unit conversion, unlike the font size.
    FAngle->setText(FormatFixed2(shape.CurveAngle()));
    FFont->Load(shape, UnitFactor());
    FBusy = wasBusy;
}

// ---- multi-line text ----

MemoPage::MemoPage(std::function<QString(int)> text, std::function<bool()> inches, QWidget* parent)
    : QWidget(parent), FInches(std::move(inches))
{
    setObjectName(QStringLiteral("tabdtmemo"));
    const auto caption = [text](int n) { return text ? text(n) : QString(); };
    const auto changed = [this] { ControlChanged(); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewNamedLabel(this, "labvaleurmemo", caption(26)));
    FValue = new QPlainTextEdit(this);
    FValue->setObjectName(QStringLiteral("edvaleurmemo"));
    layout->addWidget(FValue);
    FFont = std::make_unique<FontControls>(this, "memo", caption, changed);
    layout->addWidget(FFont->Group());
    layout->addStretch();
    // Every keystroke in the text box writes the whole text and font back.
    connect(FValue, &QPlainTextEdit::textChanged, this, changed);
}

MemoPage::~MemoPage() = default;

void MemoPage::SetShape(document::TdtpPolygonMemo* shape)
{
    // With a null shape, later edits go nowhere until another shape is set.
    FShape = shape;
    if (shape)
        LoadFromShape(*shape);
}

void MemoPage::ControlChanged()
{
    WriteBackOnce(FBusy, FShape, [this](auto& shape) { ApplyToShape(shape); }, OnShapeApplied);
}

void MemoPage::ApplyToShape(document::TdtpPolygonMemo& shape)
{
    // The box breaks lines with LF; the text keeps CR LF like text typed on the label.
    QString value = FValue->toPlainText();
    // For example, "a", LF, "b" is stored as "a", CR LF, "b".
    value.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    InOneUndoStep(shape, [&] {
        shape.SetText(value);
        FFont->Apply(shape, UnitFactor());
    });
}

void MemoPage::LoadFromShape(const document::TdtpPolygonMemo& shape)
{
    const bool wasBusy = std::exchange(FBusy, true);
    QString value = shape.Text();
    // Only CR LF pairs become LF; a lone CR stays in the box's text.
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // `setPlainText` moves the cursor to the start and clears the box's undo history, so it is
    // skipped when the text already matches, for example during a reload that follows a write-back
    // while the user is typing.
    if (FValue->toPlainText() != value)
        FValue->setPlainText(value);
    FFont->Load(shape, UnitFactor());
    FBusy = wasBusy;
}

}  // namespace tessaly::app
