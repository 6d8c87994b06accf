// The DataMatrix page of the element panel.
#include "app/DatamatrixPage.h"

#include "app/ValueSourcePage.h"
#include "datamatrix/SymbolTable.h"
#include "document/core/Document.h"
#include "labelshapes/DatamatrixShape.h"
#include "values/IntegerText.h"
#include "values/Placeholders.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tessaly::app {
namespace {

// Object names for the value controls ValueSourcePage builds; the constructor finds
// labdatavaleurtest by the name given here.
const ValuePageNames kDataValueNames{
    "pcdatatypevaleur", "tabdatavaleurfixe", "tabdatavaleurchamp", "tabdatavaleurspecial",
    "edvaleurdata", "edvaleurtestdata", "labdatavaleurtest", "combchampdata", "cbdatatypespecial",
    "btparazonedata", "btparaspecialdata"};

QStringList FormatItems()
{
    QStringList items;
    // Names for formats 0 through kFormatCount inclusive, so a combo index equals the TFormat
    // value ApplyToShape casts it to.
    for (int i = 0; i <= datamatrix::kFormatCount; ++i)
        items << QString::fromLatin1(datamatrix::FormatName(datamatrix::TFormat(i)));
    return items;
}

}  // namespace

DatamatrixPage::DatamatrixPage(std::function<QString(int)> text, values::ValueSettingsRecords& records,
                               values::Tvaleurspeciale& calculator, QWidget* parent)
    : QWidget(parent), FRecords(records), FCalculator(calculator)
{
    setObjectName(QStringLiteral("tabdtdatamatrix"));
    // Without a text source every caption is empty and the test value label keeps the text
    // ValueSourcePage gave it.
    const auto caption = [&text](int n) { return text ? text(n) : QString(); };
    auto* layout = new QVBoxLayout(this);
    FValue = new ValueSourcePage(kDataValueNames, text, this);
    if (text)
        findChild<QLabel*>(QStringLiteral("labdatavaleurtest"))->setText(caption(211));
    layout->addWidget(FValue);
    auto* form = new QFormLayout;
    // The item order must follow TEncoding's values, since the index is cast to TEncoding when
    // applying and set from int(Encoding()) when loading.
    FEncoding = NewNamedCombo(this, "combdatacodage",
                              {"ASCII", "C40", "TEXT", "BINARY", "NONE", "AUTO"});
    form->addRow(NewNamedLabel(this, "labdatacodage", caption(252)), FEncoding);
    FFormat = NewNamedCombo(this, "combdataformat", FormatItems());
    form->addRow(NewNamedLabel(this, "labdataformat", caption(253)), FFormat);
    FDotSize = NewNamedEdit(this, "eddatadotsize", QStringLiteral("4"));
    form->addRow(NewNamedLabel(this, "labdatadotsize", caption(254)), FDotSize);
    FMargin = NewNamedEdit(this, "eddatamarge", QStringLiteral("0"));
    form->addRow(NewNamedLabel(this, "labdatamarge", caption(255)), FMargin);
    const auto changed = [this] { ControlChanged(); };
    // The colour passed in is ignored: the whole page is written back, and ApplyToShape reads both
    // buttons' colours itself.
    FBarColour = std::make_unique<ColourButton>(this, "colordatacodebarre", [changed](std::uint32_t) { changed(); });
    form->addRow(NewNamedLabel(this, "labcolordatacodebarre", caption(25)), FBarColour->Button());
    FBackColour = std::make_unique<ColourButton>(this, "colordatafond", [changed](std::uint32_t) { changed(); });
    // The background starts white until a shape is loaded.
    FBackColour->SetColour(0xFFFFFF);
    form->addRow(NewNamedLabel(this, "labcolordatafond", caption(256)), FBackColour->Button());
    layout->addLayout(form);
    layout->addStretch();

    FValue->OnChanged = changed;
    FValue->OnFieldDialog = [this] { if (OnFieldDialog) OnFieldDialog(); };
    FValue->OnSpecialDialog = [this] {
        // The chosen kind goes into the shared record before the dialog opens, so the dialog edits
        // the kind the combo shows.
        values::ChooseSpecialKind(FRecords.dataMatrix, FValue->SpecialKind());
        if (OnSpecialDialog)
            OnSpecialDialog();
    };
    connect(FEncoding, &QComboBox::currentIndexChanged, this, changed);
    connect(FFormat, &QComboBox::currentIndexChanged, this, changed);
    for (QLineEdit* box : {FDotSize, FMargin}) {
        // Applied only while the box holds an integer; leaving it rewrites what it holds.
        connect(box, &QLineEdit::textChanged, this, [this, box, changed] {
            if (values::ParseInteger(box->text()))
                changed();
        });
        // Leaving the box rewrites it with the parsed value or 0; that new text fires textChanged
        // again, so a repaired box is then written to the shape.
        connect(box, &QLineEdit::editingFinished, this, [this, box] { IntegerBoxLeft(box); });
    }
}

DatamatrixPage::~DatamatrixPage() = default;

void DatamatrixPage::IntegerBoxLeft(QLineEdit* box)
{
    const std::optional<int> value = values::ParseInteger(box->text());
    box->setText(QString::number(value.value_or(0)));
}

void DatamatrixPage::SetShape(labelshapes::TdtpBDatamatrixShape* shape)
{
    FShape = shape;
    // A null shape leaves the controls as they are, and later changes go nowhere.
    if (shape)
        LoadFromShape(*shape);
}

void DatamatrixPage::ControlChanged()
{
    // FBusy is the flag LoadFromShape holds while it fills the controls.
    WriteBackOnce(FBusy, FShape, [this](auto& shape) { ApplyToShape(shape); }, OnShapeApplied);
}

void DatamatrixPage::ApplyToShape(labelshapes::TdtpBDatamatrixShape& shape)
{
    // The shared settings record the value dialogs edit; its prefix and suffix go into the source
    // on every page.
    const values::typvaleurspeciale& record = FRecords.dataMatrix;
    // The shape's current source is copied, changed and set back whole, so fields no page touches
    // keep their values.
    values::ValueSource source = shape.Source();
    QString code, display;
    switch (FValue->CurrentPage()) {
    case ValueSourcePage::FieldPage:
        source.valueType = int(values::ValueType::RecordField);
        source.fieldNumber = FValue->FieldNumber();
        code = FValue->TestValue();
        // A field source stores the test value as the code and a placeholder naming the field as
        // the displayed text.
        display = values::PlaceholderText(source.fieldNumber);
        break;
    case ValueSourcePage::SpecialPage:
        source.valueType = int(values::ValueType::Special);
        source.special = record;
        source.special.kind = FValue->SpecialKind();
        code = display = FCalculator.Preview(source.special);
        break;
    // The fixed page, and any page number not listed, gives a fixed value.
    default:
        source.valueType = int(values::ValueType::Fixed);
        code = display = FValue->FixedValue();
        break;
    }
    source.special.prefix = record.prefix;
    source.special.suffix = record.suffix;
    source.special.keyType.clear();
    datamatrix::TDatamatrix& encoder = shape.Encoder();
    // A combo with no selection (-1) falls back to automatic encoding and format.
    encoder.setEncoding(FEncoding->currentIndex() < 0 ? datamatrix::TEncoding::E_AUTO
                                                      : datamatrix::TEncoding(FEncoding->currentIndex()));
    encoder.setPreferredFormat(FFormat->currentIndex() < 0 ? datamatrix::TFormat::AUTO
                                                           : datamatrix::TFormat(FFormat->currentIndex()));
    encoder.setProcessTilde(true);
    // A box that does not parse leaves the encoder's value; parsed values are clamped, for example
    // a dot size of 250 becomes 100 and a margin of -5 becomes 0.
    if (const std::optional<int> dots = values::ParseInteger(FDotSize->text()))
        encoder.setPixelsDot(std::clamp(*dots, 0, 100));
    if (const std::optional<int> margin = values::ParseInteger(FMargin->text()))
        encoder.setMargin(std::clamp(*margin, 0, 1000));
    encoder.setBarColor(FBarColour->Colour());
    encoder.setBackColor(FBackColour->Colour());
    document::TdtpDocument* document = shape.Document();
    // Source, code and text are bracketed as one undo step; the encoder settings are changed
    // before, outside that step, and a shape with no document is changed without one.
    if (document) document->BeginUndo();
    shape.SetSource(source);
    shape.SetCode(code);
    shape.SetTextAff(display);
    if (document) document->EndUndo();
    shape.InvalidateCache();
    shape.Rebuild();
    shape.Changed();
}

void DatamatrixPage::LoadFromShape(const labelshapes::TdtpBDatamatrixShape& shape)
{
    // The earlier flag is restored instead of false, so a load run during an apply leaves the
    // apply's flag set.
    const bool wasBusy = std::exchange(FBusy, true);
    const datamatrix::TDatamatrix& encoder = shape.Encoder();
    const values::ValueSource& source = shape.Source();
    values::typvaleurspeciale& record = FRecords.dataMatrix;
    FEncoding->setCurrentIndex(int(encoder.Encoding()));
    FFormat->setCurrentIndex(int(encoder.PreferredFormat()));
    // A special source copies its whole record into the shared one, a field source only its prefix
    // and suffix, and a fixed source clears them, so the dialogs open on this shape's settings.
    if (source.valueType == int(values::ValueType::Special)) {
        record = source.special;
    } else if (source.valueType == int(values::ValueType::RecordField)) {
        record.prefix = source.special.prefix;
        record.suffix = source.special.suffix;
    } else {
        record.prefix.clear();
        record.suffix.clear();
    }
    FValue->ShowSource(source, shape.Code());
    FBarColour->SetColour(encoder.BarColor());
    FBackColour->SetColour(encoder.BackColor());
    FDotSize->setText(QString::number(encoder.PixelsDot()));
    FMargin->setText(QString::number(encoder.Margin()));
    FBusy = wasBusy;
}

}  // namespace tessaly::app
