// The barcode image tab: the settings on the left, the image and its size on the right.
#include "app/BarcodeExportTab.h"

#include "app/PanelControls.h"

#include "barcode/BarcodeTypes.h"
#include "export/ExportError.h"
#include "export/SvgWriter.h"
#include "lang/CodePage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessaly::app {

namespace {

// Item i of the position list uses text 134+i, so request() can cast the combo index directly to
// TShowTextPosition.
constexpr int kTextPositionTexts = 134;  // 134 … 139, in text-position order
constexpr int kSaveTitleText = 43;
constexpr int kTypeText = 154;
constexpr int kHeightText = 157;
constexpr int kShowTextText = 159;
constexpr int kTextPositionText = 160;
constexpr int kTextFontText = 161;
constexpr int kValueText = 171;
constexpr int kExportText = 172;
constexpr int kModuleText = 185;
constexpr int kFileTypeText = 199;
constexpr int kClipboardText = 266;
constexpr int kFontButtonText = 267;
constexpr int kLabelImageButtonText = 359;
constexpr int kDefaultFontText = 360;
constexpr int kNotSavedText = 361;
constexpr int kNothingToExportText = 362;
constexpr int kPixelsText = 364;
constexpr int kMaxValueLength = 100;

// Copies a chosen QFont into the barcode font record. A font whose size was set in pixels reports
// a point size of -1, so such a font falls back to size 8.
barcode::TFontSpec FontSpecOf(const QFont& font)
{
    barcode::TFontSpec fontSpec;
    fontSpec.Name = font.family().toStdString();
    fontSpec.SetSize(font.pointSize() > 0 ? font.pointSize() : 8);
    fontSpec.Bold = font.bold();
    fontSpec.Italic = font.italic();
    fontSpec.Underline = font.underline();
    fontSpec.StrikeOut = font.strikeOut();
    return fontSpec;
}

} // namespace

// formats_ is declared before the widget pointers, so it is filled before buildSettings reads it
// for the file-type list. The default hooks open real dialogs, and code that owns the tab may
// replace them after construction.
BarcodeExportTab::BarcodeExportTab(std::function<QString(int)> text, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), formats_(exporting::BarcodeFileFormats())
{
    setObjectName(QStringLiteral("Tabexportation"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildSettings());
    // The stretch factor of 1 gives all extra width to the image side.
    layout->addWidget(buildImage(), 1);

    // Returning nullopt on cancel lets exportbt1cb1fonteClick leave the current export font
    // untouched.
    chooseFont = [this](const QFont& current) -> std::optional<QFont> {
        bool accepted = false;
        const QFont font = QFontDialog::getFont(&accepted, current, this);
        return accepted ? std::optional<QFont>(font) : std::nullopt;
    };
    // The default suffix is added when the user types a name without one. An empty result means
    // the dialog was cancelled or nothing was selected, and exportbExporterClick then stops.
    chooseFile = [this](const exporting::BarcodeFileFormat& format) {
        QFileDialog dialog(this, text_(kSaveTitleText), QString(), format.filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(format.extension);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst()
                                                                                       : QString();
    };
    // The signals are connected only after the lists are filled, so this explicit call makes the
    // first drawing.
    DrawExportBarcode();
}

QWidget* BarcodeExportTab::buildSettings()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    auto* grid = new QGridLayout;
    column->addLayout(grid);

    // Items follow kSymbologies order, so request() uses the combo index directly as TBarcodeType.
    type_ = NewNamedCombo(panel, "exportcombcb1type", {});
    for (const barcode::TBCdata& row : barcode::kSymbologies)
        type_->addItem(QString::fromLatin1(row.listItem.data(), qsizetype(row.listItem.size())));
    value_ = new QLineEdit(panel);
    value_->setObjectName(QStringLiteral("exportEvaleurCodeBarre"));
    value_->setMaxLength(kMaxValueLength);
    height_ = NewNamedCombo(panel, "exportecb1haut", {});
    // The combo is editable so any height can be typed. The list only offers 10 to 200 in steps of
    // 10, and the typed text goes through ExportBarHeight.
    height_->setEditable(true);
    for (int h = 10; h <= 200; h += 10)
        height_->addItem(QString::number(h));
    module_ = NewNamedCombo(panel, "exportecb1epaisseur", {});
    for (int m = 2; m <= 30; ++m)
        module_->addItem(QString::number(m));
    showText_ = new QCheckBox(text_(kShowTextText), panel);
    showText_->setObjectName(QStringLiteral("exportchcb1affichertexte"));
    position_ = NewNamedCombo(panel, "exportcombcb1texteposition", {});
    for (int n = kTextPositionTexts; n < kTextPositionTexts + 6; ++n)
        position_->addItem(text_(n));

    int row = 0;
    // Places the label, the field and an optional unit label in columns 0 to 2 of the current row,
    // then moves to the next row. The buddy link sends the label's mnemonic to its field.
    auto addRow = [&](QLabel* label, QWidget* field, const QString& unit = {}) {
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        if (!unit.isEmpty())
            grid->addWidget(new QLabel(unit, panel), row, 2);
        ++row;
    };
    addRow(NewNamedLabel(panel, "exportLabtypeCodebarre", text_(kTypeText)), type_);
    addRow(NewNamedLabel(panel, "exporttlabvalcodebarre", text_(kValueText)), value_);
    addRow(NewNamedLabel(panel, "exportlabHautcb", text_(kHeightText)), height_, text_(kPixelsText));
    addRow(NewNamedLabel(panel, "exportlabepaisseurcb", text_(kModuleText)), module_, text_(kPixelsText));
    // The check box spans all three columns of its own row, so the row counter is advanced by hand
    // here.
    grid->addWidget(showText_, row++, 0, 1, 3);
    addRow(NewNamedLabel(panel, "exportlabpositiontexte", text_(kTextPositionText)), position_);

    auto* fontGroup = new QGroupBox(text_(kTextFontText), panel);
    fontGroup->setObjectName(QStringLiteral("exportgcb1fonte"));
    auto* fontRow = new QHBoxLayout(fontGroup);
    fontName_ = NewNamedLabel(fontGroup, "exportlabcb1fonte", text_(kDefaultFontText));
    fontRow->addWidget(fontName_, 1);
    auto* fontButton = NewNamedButton(fontGroup, "exportbt1cb1fonte", text_(kFontButtonText));
    // The width is tied to the button's own height, not its caption. For example, a hint height of
    // 24 gives 24*3/2 = 36 pixels.
    fontButton->setFixedWidth(fontButton->sizeHint().height() * 3 / 2);
    fontRow->addWidget(fontButton);
    column->addWidget(fontGroup);

    auto* fileGroup = new QGroupBox(text_(kFileTypeText), panel);
    fileGroup->setObjectName(QStringLiteral("exportgtypefichierexport"));
    auto* fileRow = new QHBoxLayout(fileGroup);
    fileType_ = NewNamedCombo(fileGroup, "exportCombtypefichierexport", {});
    // Combo index i names formats_[i], and exportbExporterClick relies on this one-to-one order.
    for (const exporting::BarcodeFileFormat& format : formats_)
        fileType_->addItem(format.item);
    fileRow->addWidget(fileType_, 1);
    auto* exportButton = NewNamedButton(fileGroup, "exportbExporter", text_(kExportText));
    fileRow->addWidget(exportButton);
    column->addWidget(fileGroup);

    auto* clipboard = NewNamedButton(panel, "exportbclipboard", text_(kClipboardText));
    column->addWidget(clipboard);
    auto* labelImage = NewNamedButton(panel, "spexportclipboard", text_(kLabelImageButtonText));
    column->addSpacing(12);
    column->addWidget(labelImage);
    column->addStretch(1);

    // Every settings control redraws at once, and the font button redraws itself. drawn_ therefore
    // stays in step with the controls whenever export or clipboard is pressed.
    const auto redraw = [this] { DrawExportBarcode(); };
    connect(type_, &QComboBox::currentIndexChanged, this, redraw);
    connect(value_, &QLineEdit::textChanged, this, redraw);
    // This uses editTextChanged because the height combo is editable, and a typed value has no
    // item index.
    connect(height_, &QComboBox::editTextChanged, this, redraw);
    connect(module_, &QComboBox::currentIndexChanged, this, redraw);
    connect(showText_, &QCheckBox::toggled, this, redraw);
    connect(position_, &QComboBox::currentIndexChanged, this, redraw);
    connect(fontButton, &QPushButton::clicked, this, &BarcodeExportTab::exportbt1cb1fonteClick);
    connect(exportButton, &QPushButton::clicked, this, &BarcodeExportTab::exportbExporterClick);
    connect(clipboard, &QPushButton::clicked, this, &BarcodeExportTab::exportbclipboardClick);
    // If no openLabelExport hook is set, the button does nothing.
    connect(labelImage, &QPushButton::clicked, this, [this] {
        if (openLabelExport)
            openLabelExport();
    });
    return panel;
}

QWidget* BarcodeExportTab::buildImage()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    auto* scroll = new QScrollArea(panel);
    // The label is created without a parent, and setWidget hands ownership to the scroll area.
    image_ = new QLabel;
    image_->setObjectName(QStringLiteral("exportIAffichage"));
    image_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(image_);
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(scroll, 1);
    sizeInfo_ = new QLabel(panel);
    sizeInfo_->setObjectName(QStringLiteral("exportlabinfotailleimage"));
    column->addWidget(sizeInfo_);
    return panel;
}

// A negative combo index (no selection) is clamped to 0. The value is converted from UTF-8 to
// Windows-1252 bytes, and a module text that is not a number gives 0 through toInt. The font stays
// empty until one has been chosen.
exporting::ExportBarcodeRequest BarcodeExportTab::request() const
{
    exporting::ExportBarcodeRequest request;
    request.type = barcode::TBarcodeType(std::max(0, type_->currentIndex()));
    request.value = lang::Utf8ToWindows1252(value_->text().toStdString());
    request.height = exporting::ExportBarHeight(height_->currentText());
    request.module = module_->currentText().toInt();
    request.showText = showText_->isChecked();
    request.position = barcode::TShowTextPosition(std::max(0, position_->currentIndex()));
    request.font = exportFont_;
    return request;
}

void BarcodeExportTab::DrawExportBarcode()
{
    // The result is kept in drawn_, so export and clipboard use this stored drawing rather than
    // drawing again.
    drawn_ = exporting::DrawExportBarcode(request());
    // A value the symbology refuses leaves the image empty and hidden.
    image_->setVisible(drawn_.Visible());
    // An empty pixmap clears any image left over from the previous valid value.
    image_->setPixmap(drawn_.Visible() ? QPixmap::fromImage(drawn_.image) : QPixmap());
    sizeInfo_->setText(drawn_.Visible() ? drawn_.SizeInformation() : QString());
}

// Returns true when nothing is visible to export, after warning through showWarning if that hook
// is set. Callers stop on true.
bool BarcodeExportTab::refuseEmptyImage()
{
    if (drawn_.Visible())
        return false;
    if (showWarning)
        showWarning(text_(kExportText), text_(kNothingToExportText));
    return true;
}

void BarcodeExportTab::exportbclipboardClick()
{
    if (refuseEmptyImage())
        return;
    // The clipboard takes ownership of the QMimeData. It carries both the raster image and an SVG
    // encoding of the same drawing, so the pasting program can take either one.
    auto* data = new QMimeData;
    data->setImageData(drawn_.image);
    data->setData(QStringLiteral("image/svg+xml"), exporting::EncodeBarcodeSvg(drawn_));
    QApplication::clipboard()->setMimeData(data);
}

void BarcodeExportTab::exportbExporterClick()
{
    const int index = fileType_->currentIndex();
    // An invalid index, such as -1 on an empty list, returns before the empty-image check, so no
    // warning is shown in that case.
    if (index < 0 || index >= int(formats_.size()) || refuseEmptyImage())
        return;
    const exporting::BarcodeFileFormat& format = formats_[std::size_t(index)];
    // Without a chooseFile hook the name stays empty and nothing is written.
    const QString file = chooseFile ? chooseFile(format) : QString();
    if (file.isEmpty())
        return;
    try {
        // Only ExportError is caught here, and its message fills %1 of text 361 in the warning.
        exporting::ExportBarcodeImageFile(format, file, drawn_);
    } catch (const exporting::ExportError& error) {
        if (showWarning)
            showWarning(text_(kExportText), text_(kNotSavedText).arg(QString::fromLocal8Bit(error.what())));
    }
}

void BarcodeExportTab::exportbt1cb1fonteClick()
{
    // The dialog opens on the widget's own font until an export font exists. After that only the
    // stored font's name and point size seed the dialog.
    QFont current = font();
    if (exportFont_) {
        current = QFont(QString::fromStdString(exportFont_->Name));
        current.setPointSize(exportFont_->Size());
    }
    const std::optional<QFont> chosen = chooseFont ? chooseFont(current) : std::nullopt;
    if (!chosen)
        return;
    // The label shows the name with the size in brackets, for example Name(12).
    exportFont_ = FontSpecOf(*chosen);
    fontName_->setText(QString::fromStdString(exportFont_->Name) + QStringLiteral("(") +
                       QString::number(exportFont_->Size()) + QStringLiteral(")"));
    DrawExportBarcode();
}

} // namespace tessaly::app
