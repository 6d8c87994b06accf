// The sheet layout controls and their handlers.
#include "app/SheetFields.h"

#include "document/core/Document.h"
#include "sheet/LengthText.h"
#include "sheet/SheetGrid.h"
#include "sheet/StockFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractItemView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <algorithm>
#include <array>
#include <charconv>
#include <variant>

namespace tessaly::app {
namespace {

using sheet::Unit;

// A length in the shortest text that reads back as the same double, '.' as separator.
std::string exactText(double value)
{
    // 32 characters hold the shortest form of any double. to_chars writes no terminator, so the
    // text ends at result.ptr. Example: 210.0 gives "210".
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// The part of a size list item a person reads: the name without the trailing key, which the
// 200 spaces are meant to push out of sight.
QString visibleName(QString item)
{
    // Strips every trailing digit, then the spaces before them. Example: "Label 3x7", padded with
    // spaces and ending in "12", gives "Label 3x7": the spaces stop the chopping before the name's
    // own digits.
    while (!item.isEmpty() && item.back().isDigit())
        item.chop(1);
    return item.trimmed();
}

class SizeNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the display changes. The item text, and with it the key, stays in the model.
    QString displayText(const QVariant& value, const QLocale&) const override { return visibleName(value.toString()); }
};

// The size list keeps the full item texts (their keys are read back from them) but shows names.
class SizeListBox : public QComboBox {
public:
    explicit SizeListBox(QWidget* parent = nullptr) : QComboBox(parent)
    {
        setItemDelegate(new SizeNameDelegate(this));
        // The box is sized to 22 characters rather than to the longest item, whose padding would
        // make it very wide.
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setMinimumContentsLength(22);
    }

    // The base popup widens itself to the full item texts; names are all it has to show.
    void showPopup() override
    {
        QComboBox::showPopup();
        QWidget* popup = view()->window();
        // The width the names need: the widest name in column 0, plus the scrollbar, both frames
        // and 8 pixels. The popup is never made narrower than the box itself.
        const int names = view()->sizeHintForColumn(0) + view()->verticalScrollBar()->sizeHint().width()
                          + 2 * view()->frameWidth() + 8;
        popup->resize(std::max(width(), names), popup->height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The closed box is painted here so that its label shows the visible name rather than the
        // full text with its key.
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText = visibleName(option.currentText);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

char localeDecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    // Only a single ASCII separator is used, since the length functions take one char. Anything
    // else falls back to '.'.
    return point.size() == 1 && point[0].unicode() < 0x80 ? static_cast<char>(point[0].unicode()) : '.';
}

std::string toStd(const QString& text) { return text.toStdString(); }
QString fromStd(const std::string& text) { return QString::fromStdString(text); }

// Caption text numbers and label object names of the eight length fields, in their fixed order.
struct LengthFieldSpec {
    const char* field;
    const char* label;
    int caption;
};
// The position in this array is the index into lengths_ and exact_: 0–1 label size, 2–3 page size,
// 4–5 outer margins, 6–7 gaps. This is the order ShowLayout lists them in.
constexpr std::array<LengthFieldSpec, 8> kLengthFields = {{
    {"elargeur", "Lablargeur", 12},
    {"ehauteur", "labhauteur", 13},
    {"edPageWidth", "lablargeurpage", 14},
    {"edPageHeight", "labhauteurpage", 15},
    {"edOuterMarginX", "labmargegauche", 16},
    {"edOuterMarginY", "labmargehaute", 17},
    {"edBetweenMarginX", "labespacevertical", 18},
    {"edBetweenMarginY", "labespacehorizontal", 19},
}};
// The fields' initial texts, in the same order.
constexpr std::array<const char*, 8> kDesignValues = {"210", "297", "210", "297", "0", "0", "0", "0"};

} // namespace

// The format group must come before BuildSizeList, which fills the sizeList_ made there. The
// decimal separator is fixed once, from the default locale at construction.
SheetFields::SheetFields(std::function<QString(int)> text, QObject* parent)
    : QObject(parent), text_(std::move(text)), decimalSeparator_(localeDecimalSeparator())
{
    buildFormatGroup();
    buildPageGroup();
    buildUnitGroup();
    BuildSizeList();
}

SheetFields::~SheetFields()
{
    // Groups the window never placed are still ours.
    for (QGroupBox* group : {formatGroup_.data(), pageGroup_.data(), unitGroup_.data()})
        if (group && !group->parent())
            delete group;
}

QLineEdit* SheetFields::makeLengthField(int i, const char* objectName, const char* designValue)
{
    auto* field = new QLineEdit(QString::fromLatin1(designValue));
    field->setObjectName(QString::fromLatin1(objectName));
    field->setAlignment(Qt::AlignRight);
    field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00000000.00")) + 16);
    // editingFinished rewrites the text in normal form. For the two label fields it also resizes
    // the page (see NormaliseField).
    connect(field, &QLineEdit::editingFinished, this, [this, field] { NormaliseField(field); });
    // A length typed by hand makes the sheet the user's own: the stock's counts no longer apply.
    connect(field, &QLineEdit::textEdited, this, [this] { setStock({}); });
    lengths_[static_cast<std::size_t>(i)] = field;
    return field;
}

void SheetFields::buildFormatGroup()
{
    formatGroup_ = new QGroupBox(text_(127));
    formatGroup_->setObjectName(QStringLiteral("gformatdocument"));
    auto* form = new QFormLayout(formatGroup_);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // Only the label width and height (entries 0 and 1) sit in this group; the other six go to the
    // page group.
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(text_(kLengthFields[i].caption));
        label->setObjectName(QString::fromLatin1(kLengthFields[i].label));
        form->addRow(label, makeLengthField(i, kLengthFields[i].field, kDesignValues[i]));
    }
    sizeList_ = new SizeListBox;
    sizeList_->setObjectName(QStringLiteral("Comblistetailleetiquette"));
    // activated fires only on a user choice, not on setCurrentIndex, so setSizeListIndex never
    // applies a size.
    connect(sizeList_, &QComboBox::activated, this, [this] { SelectPredefinedSize(); });
    form->addRow(sizeList_);
    stocksButton_ = new QPushButton(text_(567));
    stocksButton_->setObjectName(QStringLiteral("btStocks"));
    form->addRow(stocksButton_);
}

void SheetFields::buildPageGroup()
{
    pageGroup_ = new QGroupBox;   // sits alone on its tab, whose caption names it
    pageGroup_->setObjectName(QStringLiteral("gformatpage"));
    auto* grid = new QGridLayout(pageGroup_);
    // Pairs side by side: width | height, margin X | margin Y, gap X | gap Y.
    for (int i = 2; i < 8; ++i) {
        // Example: i = 5 (outer margin Y) gives row 1 and column 2, with its field in column 3.
        const int row = (i - 2) / 2;
        const int column = (i % 2) * 2;
        auto* label = new QLabel(text_(kLengthFields[i].caption));
        label->setObjectName(QString::fromLatin1(kLengthFields[i].label));
        grid->addWidget(label, row, column);
        grid->addWidget(makeLengthField(i, kLengthFields[i].field, kDesignValues[i]), row, column + 1);
    }
    orientation_ = new QCheckBox(text_(192));
    orientation_->setObjectName(QStringLiteral("chorientation"));
    // The orientation box spans all four columns below the three rows of pairs; column 4 takes the
    // spare width.
    grid->addWidget(orientation_, 3, 0, 1, 4);
    // clicked rather than toggled, so setVerticalOrientation from ShowLayout does not run
    // FollowOrientation again.
    connect(orientation_, &QCheckBox::clicked, this, [this] { FollowOrientation(); });
    grid->setColumnStretch(4, 1);
}

void SheetFields::buildUnitGroup()
{
    unitGroup_ = new QGroupBox(text_(179));
    unitGroup_->setObjectName(QStringLiteral("Groupunite"));
    unitMm_ = new QRadioButton(QStringLiteral("mm"));
    unitMm_->setObjectName(QStringLiteral("raunitmm"));
    unitMm_->setChecked(true);
    unitInch_ = new QRadioButton(QStringLiteral("Inch"));
    unitInch_->setObjectName(QStringLiteral("raunitinch"));
    auto* row = new QHBoxLayout(unitGroup_);
    row->addWidget(unitMm_);
    row->addWidget(unitInch_);
    row->addStretch(1);
    // clicked fires only on user clicks. The setChecked in ShowUnit converts nothing.
    connect(unitMm_, &QRadioButton::clicked, this, [this] { ChangeUnit(Unit::Millimetre); });
    connect(unitInch_, &QRadioButton::clicked, this, [this] { ChangeUnit(Unit::Inch); });
}

void SheetFields::BuildSizeList()
{
    // The table is rebuilt from interface texts 198 and 197, so a later call renews the item
    // texts. The first item becomes current.
    sizeTable_ = std::make_unique<sheet::LabelSizeTable>(toStd(text_(198)), toStd(text_(197)));
    sizeList_->clear();
    for (const std::string& item : sheet::BuildSizeListItems(*sizeTable_))
        sizeList_->addItem(fromStd(item));
    sizeList_->setCurrentIndex(0);
}

void SheetFields::SelectPredefinedSize()
{
    // The entry number is read back from the key at the end of the item text. An item without a
    // readable key, or a number out of range, does nothing.
    const std::optional<int> entry = sheet::SizeListItemEntry(toStd(sizeList_->currentText()));
    if (!entry || *entry < 0 || *entry > sheet::LabelSizeCount)
        return;
    // The predefined size's texts replace all eight fields in the unit now displayed. Any exact
    // lengths behind the fields are dropped.
    setLengthTexts(sheet::PredefinedSizeTexts(*sizeTable_, *entry, displayUnit(), decimalSeparator_));
    setStock({});
    ApplyLabelSize();
}

void SheetFields::ApplyStock(const sheet::LabelStock& stock)
{
    // A library stock is the physical sheet: a turned label takes its cells' height as width,
    // and its rows count from the bottom edge. The built-in stocks fill the fields as the size
    // list does.
    const bool vertical = verticalOrientation();
    sheet::SheetLayout layout = sheet::StockLayout(stock);
    if (!stock.builtIn)
        layout = std::get<sheet::SheetLayout>(
            sheet::FitLabelToStock(stock, vertical ? stock.labelHeight : stock.labelWidth,
                                   vertical ? stock.labelWidth : stock.labelHeight, vertical));
    // The layout's orientation follows the check box, as FitLabelToStock was told.
    layout.verticalOrientation = vertical;
    chosenStock_ = stock;
    const double factor = sheet::UnitFactor(displayUnit());
    // Stock lengths are in millimetres. They are divided by the display unit's factor because the
    // layout is then marked as being in that unit, which ShowLayout reads.
    sheet::CopySheetLengths(layout, layout, [factor](double mm) { return mm / factor; });
    layout.unit = displayUnit();
    // The size list goes back to its first item.
    setSizeListIndex(0);
    ShowLayout(layout);
    ApplyLabelSize();
}

void SheetFields::FollowOrientation()
{
    // Only a library stock still in use is refitted to the new orientation. The stock is dropped
    // when no stock name is set, when the last chosen stock has another name, or when it is a
    // built-in stock.
    if (stock_.stockName.empty() || !chosenStock_ || chosenStock_->Name() != stock_.stockName || chosenStock_->builtIn) {
        setStock({});   // the counts were those of the sheet as it was turned
        return;
    }
    ApplyStock(*chosenStock_);
}

void SheetFields::setStock(const sheet::SheetLayout& stock)
{
    // Only the stock parts are compared. The hook fires only on a real change, so repeated
    // setStock({}) calls stay silent.
    const bool changed = stock.fixedColumns != stock_.fixedColumns || stock.fixedRows != stock_.fixedRows ||
                         stock.stockName != stock_.stockName || stock.outline.shape != stock_.outline.shape ||
                         stock.outline.cornerRadius != stock_.outline.cornerRadius ||
                         stock.outline.holeRadius != stock_.outline.holeRadius;
    // Reset first, so the lengths, orientation and unit of `stock` are not kept: stock_ carries
    // only the stock parts.
    stock_ = sheet::SheetLayout{};
    stock_.fixedColumns = stock.fixedColumns;
    stock_.fixedRows = stock.fixedRows;
    stock_.outline = stock.outline;
    stock_.stockName = stock.stockName;
    if (changed && stockChanged)
        stockChanged();
}

void SheetFields::ChangeUnit(Unit target)
{
    // Does nothing while not ready (as while a project's layout is applied), or when the unit is
    // already the one shown.
    if (!ready_ || rulerUnit_ == target)
        return;
    const bool panel = panelFlag_;
    panelFlag_ = false;
    // The old unit is taken before ShowUnit changes rulerUnit_, because convertLengths needs both.
    const Unit from = rulerUnit_;
    ShowUnit(target);
    if (setOtherRulerUnits)
        setOtherRulerUnits(target);
    convertLengths(from, target);
    ApplyLabelSize();
    panelFlag_ = panel;
}

double SheetFields::lengthMillimetres(std::size_t i) const
{
    const QString text = lengths_[i]->text();
    // A field that still shows the text stored with its exact length gives that length. An edited
    // field is parsed in the displayed unit, and an unreadable one counts as 0 mm.
    if (exact_[i] && exact_[i]->shown == text)
        return exact_[i]->millimetres;
    return sheet::ParseLength(toStd(text), decimalSeparator_).value_or(0) * sheet::UnitFactor(displayUnit());
}

void SheetFields::convertLengths(Unit from, Unit to)
{
    for (std::size_t i = 0; i < lengths_.size(); ++i) {
        const QString text = lengths_[i]->text();
        const double millimetres = exact_[i] && exact_[i]->shown == text
            ? exact_[i]->millimetres
            : sheet::ParseLength(toStd(text), decimalSeparator_).value_or(0) * sheet::UnitFactor(from);
        const QString shown = fromStd(sheet::FormatLength(millimetres / sheet::UnitFactor(to), decimalSeparator_));
        lengths_[i]->setText(shown);
        // Example: a length held as m millimetres is shown as m divided by the new factor, and m
        // itself is kept. A change from mm to inch and back therefore shows the first text again,
        // not a value rounded twice.
        exact_[i] = ExactLength{millimetres, shown};
    }
}

void SheetFields::ShowUnit(Unit unit)
{
    (unit == Unit::Inch ? unitInch_ : unitMm_)->setChecked(true);
    rulerUnit_ = unit;
    if (setLabelRulerUnits)
        setLabelRulerUnits(unit);
}

void SheetFields::ApplyLabelSize()
{
    document::TdtpPage* page = document_ ? document_->CurrentPage() : nullptr;
    // Without a document or a current page, nothing is applied.
    if (!page)
        return;
    // Both label fields must parse; otherwise the page keeps its size.
    for (std::size_t i : {0u, 1u})
        if (!sheet::ParseLength(toStd(lengths_[i]->text()), decimalSeparator_))
            return;
    // Sizes at full precision in millimetres: a unit change alone leaves the label as it was.
    const auto size = sheet::LabelPageSizeFromTexts(exactText(lengthMillimetres(0)), exactText(lengthMillimetres(1)),
                                                    Unit::Millimetre, '.');
    // LabelPageSizeFromTexts may still refuse the values, and the page is then left alone.
    if (!size)
        return;
    page->SetPageSize(size->width, size->height);
    if (zoomToPage)
        zoomToPage();
}

void SheetFields::NormaliseField(QLineEdit* field)
{
    // When normalising changes the text, its stored exact length no longer matches, and from then
    // on the field is parsed.
    field->setText(fromStd(sheet::NormaliseLengthText(toStd(field->text()), decimalSeparator_)));
    if (field == lengths_[0] || field == lengths_[1])
        ApplyLabelSize();
}

Unit SheetFields::displayUnit() const
{
    return unitInch_->isChecked() ? Unit::Inch : Unit::Millimetre;
}

sheet::LengthTexts SheetFields::lengthTexts() const
{
    sheet::LengthTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = toStd(lengths_[i]->text());
    return texts;
}

void SheetFields::setLengthTexts(const sheet::LengthTexts& texts)
{
    exact_ = {};   // new values: nothing typed before lies behind them
    for (std::size_t i = 0; i < texts.size(); ++i)
        lengths_[i]->setText(fromStd(texts[i]));
}

sheet::SheetLayout SheetFields::layout() const
{
    // In the display unit, at full precision: a unit change alone does not move any length.
    sheet::LengthTexts exact;
    for (std::size_t i = 0; i < exact.size(); ++i)
        exact[i] = exactText(lengthMillimetres(i) / sheet::UnitFactor(displayUnit()));
    // The separator '.' matches exactText, not the locale.
    sheet::SheetLayout layout = sheet::ReadSheetLayout(exact, verticalOrientation(), displayUnit(), '.');
    // The stock parts come from stock_, since the fields do not hold them.
    layout.fixedColumns = stock_.fixedColumns;
    layout.fixedRows = stock_.fixedRows;
    layout.outline = stock_.outline;
    layout.stockName = stock_.stockName;
    return layout;
}

int SheetFields::LabelsPerPage() const
{
    // Counted by SheetGrid from layout(), so the exact lengths decide the count, not the rounded
    // texts.
    return sheet::SheetGrid(layout()).LabelsPerPage();
}

void SheetFields::ShowLayout(const sheet::SheetLayout& layout)
{
    // Texts come first: setLengthTexts clears exact_, which is then refilled with the lengths
    // given.
    setLengthTexts(sheet::FormatSheetLayout(layout, decimalSeparator_));
    // The fields show two decimals; the lengths behind them stay those given (a project saved in
    // inches gives back its millimetres exactly).
    const sheet::SheetLayout mm = sheet::InMillimetres(layout);
    const double lengths[] = {mm.labelWidth, mm.labelHeight, mm.pageWidth, mm.pageHeight,
                              mm.outerMarginX, mm.outerMarginY, mm.gapX, mm.gapY};
    for (std::size_t i = 0; i < lengths_.size(); ++i)
        exact_[i] = ExactLength{lengths[i], lengths_[i]->text()};
    setVerticalOrientation(layout.verticalOrientation);
    // setStock fires stockChanged only if the stock parts differ from those already held.
    setStock(layout);
}

void SheetFields::FollowLabelPage()
{
    const document::TdtpPage* page = document_ ? document_->CurrentPage() : nullptr;
    if (!page)
        return;
    const double size[] = {page->DocWidth(), page->DocHeight()};
    for (std::size_t i : {0u, 1u}) {
        // Compared as the page stores them: a length the page already has is left as typed.
        if (float(lengthMillimetres(i)) == float(size[i]))
            continue;
        // Only a length that differs is rewritten, in the displayed unit, and the page's value is
        // kept exactly behind the new text.
        const QString shown = fromStd(sheet::FormatLength(size[i] / sheet::UnitFactor(displayUnit()), decimalSeparator_));
        lengths_[i]->setText(shown);
        exact_[i] = ExactLength{size[i], shown};
    }
}

bool SheetFields::verticalOrientation() const { return orientation_->isChecked(); }
void SheetFields::setVerticalOrientation(bool vertical) { orientation_->setChecked(vertical); }

int SheetFields::sizeListIndex() const { return sizeList_->currentIndex(); }

void SheetFields::setSizeListIndex(int index)
{
    // An index outside the list gives -1, meaning no current item.
    sizeList_->setCurrentIndex(index >= 0 && index < sizeList_->count() ? index : -1);
}

void NormaliseIntegerField(QLineEdit* field)
{
    field->setText(QString::fromStdString(sheet::NormaliseIntegerText(field->text().toStdString())));
}

} // namespace tessaly::app
