// The element panel: filling it from the selected element and writing its parts back.
#include "app/ElementPanel.h"

#include "app/BarcodePanel.h"
#include "app/DatamatrixPage.h"
#include "app/OutlinePages.h"
#include "app/OutlineTextPages.h"
#include "app/PicturePage.h"
#include "labelshapes/PictureShape.h"
#include "app/TextPage.h"
#include "document/core/Document.h"
#include "document/shapes/LineShape.h"
#include "document/shapes/PolygonText.h"
#include "document/shapes/RectangleShapes.h"
#include "labelshapes/BarcodeShape.h"
#include "labelshapes/CurvedTextShape.h"
#include "labelshapes/DatamatrixShape.h"
#include "labelshapes/ExtendedTextShape.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace tessaly::app {
namespace {

// Object names and captions of the four length edits, in the order of the Length enum: X, Y,
// Width, Height; index i of each array belongs to the same field.
constexpr const char* kLengthNames[] = {"eshapex", "eshapey", "eshapexx", "eshapeyy"};
constexpr const char* kLengthCaptions[] = {"X=", "Y=", "XX=", "YY="};

// Restores a flag when the scope ends.
class FlagScope {
public:
    // std::exchange stores the new value and keeps the old one, which the destructor puts back on
    // every exit path, early returns included; nested scopes on the same flag restore in reverse
    // order.
    FlagScope(bool& flag, bool value) : FFlag(flag), FSaved(std::exchange(flag, value)) {}
    ~FlagScope() { FFlag = FSaved; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& FFlag;
    bool FSaved;
};

}  // namespace

// Builds the common block first, then the pages, into the one vertical layout; the panel stays
// hidden until LoadElementPanel finds a selected element.
ElementPanel::ElementPanel(Services services, QWidget* parent) : QWidget(parent), FServices(std::move(services))
{
    setObjectName(QStringLiteral("panelcarshape"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    BuildCommonBlock();
    BuildPages();
    hide();
}

ElementPanel::~ElementPanel() = default;

void ElementPanel::BuildCommonBlock()
{
    auto* form = new QFormLayout;
    for (int i = 0; i < 4; ++i) {
        FLengths[size_t(i)] = NewNamedEdit(this, kLengthNames[i]);
        form->addRow(QString::fromLatin1(kLengthCaptions[i]), FLengths[size_t(i)]);
        // i is captured by value, so each edit reports its own field when the user leaves it.
        connect(FLengths[size_t(i)], &QLineEdit::editingFinished, this, [this, i] { LengthLeft(Length(i)); });
    }
    FAngle = NewNamedCombo(this, "eshapeorientation",
                           {"0", "45", "90", "135", "180", "-45", "-90", "-135", "-180"}, true);
    form->addRow(QStringLiteral("\u2220"), FAngle);
    // Both a list entry picked and an angle typed into the combo's line edit write the common
    // block back.
    connect(FAngle, &QComboBox::activated, this, [this] { ApplyElementPanel(kCommonBlock); });
    connect(FAngle->lineEdit(), &QLineEdit::editingFinished, this, [this] { ApplyElementPanel(kCommonBlock); });
    FAlpha = NewAlphaSlider(this, "trbAlpha");
    FAlphaLabel = NewNamedLabel(this, "labvaleurtransparence", QStringLiteral("255"));
    // Wide enough for four digits, so the row does not shift as the value changes between one and
    // three digits.
    FAlphaLabel->setMinimumWidth(FAlphaLabel->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    auto* alphaRow = new QHBoxLayout;
    alphaRow->addWidget(FAlpha, 1);
    alphaRow->addWidget(FAlphaLabel);
    form->addRow(QStringLiteral("\u25D0"), alphaRow);
    // During LoadElementPanel setValue also fires this; the cleared panel flag makes that
    // ApplyElementPanel call return without writing.
    connect(FAlpha, &QSlider::valueChanged, this, [this](int value) {
        FAlphaLabel->setText(QString::number(value));
        ApplyElementPanel(kCommonBlock);
    });
    // layout() is the QVBoxLayout made in the constructor, so this cast holds only while that
    // layout is created before BuildCommonBlock runs.
    static_cast<QVBoxLayout*>(this->layout())->addLayout(form);
}

void ElementPanel::BuildPages()
{
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("pagecontrolcarshape"));
    FPages->tabBar()->hide();  // the program chooses the page
    const auto& text = FServices.text;
    FText = new TextPage(text, *FServices.records, *FServices.calculator, FServices.inches, FPages);
    FBarcode = new BarcodePanel(text, *FServices.records, *FServices.calculator, FPages);
    FDatamatrix = new DatamatrixPage(text, *FServices.records, *FServices.calculator, FPages);
    FCurved = new CurvedTextPage(text, FServices.inches, FPages);
    FMemo = new MemoPage(text, FServices.inches, FPages);
    // Line and frame pages ask for the factor when they need it, so a change of unit is seen
    // without rebuilding them.
    const auto factor = [this] { return Factor(); };
    FLine = new LinePage(text, factor, [this] { ApplyElementPanel(kLineKind); }, FPages);
    FFrame = new FramePage(text, factor, [this] { ApplyElementPanel(kFrameKind); }, FPages);
    FPicture = new PicturePage(text, [this] { ApplyElementPanel(kPictureKind); }, FPages);
    FPages->addTab(FLine, QString());
    FPages->addTab(FFrame, QString());
    FPages->addTab(FText, QString());
    FPages->addTab(FBarcode, QString());
    FPages->addTab(FDatamatrix, QString());
    FPages->addTab(FCurved, QString());
    FPages->addTab(FMemo, QString());
    FPages->addTab(FPicture, QString());
    // The hook is tested on every call, so an unset modified service makes each page's
    // notification do nothing.
    const auto modified = [this] { if (FServices.modified) FServices.modified(); };
    FText->OnShapeApplied = modified;
    FCurved->OnShapeApplied = modified;
    FMemo->OnShapeApplied = modified;
    FDatamatrix->OnShapeApplied = modified;
    FBarcode->OnShapeApplied = [modified](labelshapes::TdtpBarCodeShape&) { modified(); };
    // Generic lambda shared by the three value-bound pages: each page's field and special dialog
    // hooks forward that page's PanelKind to the services, if they are set.
    const auto dialogs = [this](auto* page, values::PanelKind kind) {
        page->OnFieldDialog = [this, kind] { if (FServices.fieldDialog) FServices.fieldDialog(kind); };
        page->OnSpecialDialog = [this, kind] { if (FServices.specialDialog) FServices.specialDialog(kind); };
    };
    dialogs(FText, values::PanelKind::Text);
    dialogs(FBarcode, values::PanelKind::Barcode);
    dialogs(FDatamatrix, values::PanelKind::DataMatrix);
    // No page is shown until ShowPageFor picks one for a selected element.
    FPages->hide();
    layout()->addWidget(FPages);
}

// Document lengths are millimetres; with inches shown the factor is 25.4, so 50.8 mm appears as
// 2.00 and a typed 2 is written back as 50.8 mm.
double ElementPanel::Factor() const { return FServices.inches && FServices.inches() ? 25.4 : 1.0; }

document::TdtpShape* ElementPanel::SelectedElement() const
{
    if (!FServices.document)
        return nullptr;
    document::TdtpShape* focused = FServices.document().FocusedShape();
    return focused && focused->Selected() ? focused : nullptr;
}

void ElementPanel::LoadElementPanel()
{
    // While an edit is written into the element its change notifications do not refill the
    // panel: the controls being read would be overwritten (and a fixed value's key type lost).
    if (FBusy || FText->Applying() || FBarcode->Applying() || FDatamatrix->Applying())
        return;
    // The controls set below would fire write-backs; with the panel flag cleared ApplyElementPanel
    // returns at once, and the flag is restored however this method returns.
    FlagScope quiet(FPanelFlag, false);
    document::TdtpShape* shape = SelectedElement();
    // With nothing selected the three value-bound pages drop their shape, so none keeps pointing
    // at an element that is no longer selected.
    if (!shape) {
        hide();
        FText->SetShape(nullptr);
        FBarcode->SetShape(nullptr);
        FDatamatrix->SetShape(nullptr);
        return;
    }
    LoadCommonBlock(*shape);
    ShowPageFor(*shape);
    setEnabled(!shape->Document() || !shape->Document()->ReadOnly());   // shown, never edited, when locked
    show();
}

void ElementPanel::LoadCommonBlock(const document::TdtpShape& shape)
{
    // Same order as FLengths and the Length enum.
    const double values[] = {shape.DocLeft(), shape.DocTop(), shape.DocWidth(), shape.DocHeight()};
    for (size_t i = 0; i < 4; ++i) {
        // The shown text is kept so that ApplyCommonBlock can tell which fields the user changed.
        FShownLengths[i] = FormatFixed2(values[i] / Factor());
        FLengths[i]->setText(FShownLengths[i]);
    }
    FShownAlpha = shape.MasterAlpha();
    FAlpha->setValue(FShownAlpha);
    FAlphaLabel->setText(QString::number(FShownAlpha));
    FShownAngle = FormatFixed2(shape.DocAngle());
    FAngle->setCurrentText(FShownAngle);
}

// Chooses the page by class name; each static_cast relies on that name matching the element's real
// class.
void ElementPanel::ShowPageFor(document::TdtpShape& shape)
{
    const QString name = shape.ClassName();
    // The five SetShape pages are cleared first so only the matching one holds the element; line,
    // frame and picture pages copy values with LoadFromShape and are not cleared here.
    FText->SetShape(nullptr);
    FBarcode->SetShape(nullptr);
    FDatamatrix->SetShape(nullptr);
    FCurved->SetShape(nullptr);
    FMemo->SetShape(nullptr);
    QWidget* page = nullptr;
    if (name == QLatin1String("TdtpTexteetenduShape")) {
        FText->SetShape(static_cast<labelshapes::TdtpTexteetenduShape*>(&shape));
        page = FText;
    } else if (name == QLatin1String("TdtpBarCodeShape")) {
        FBarcode->SetShape(static_cast<labelshapes::TdtpBarCodeShape*>(&shape));
        page = FBarcode;
    } else if (name == QLatin1String("TdtpBDatamatrixShape")) {
        FDatamatrix->SetShape(static_cast<labelshapes::TdtpBDatamatrixShape*>(&shape));
        page = FDatamatrix;
    } else if (name == QLatin1String("TdtpTextecourbeetenduShape")) {
        FCurved->SetShape(static_cast<labelshapes::TdtpTextecourbeetenduShape*>(&shape));
        page = FCurved;
    } else if (name == QLatin1String("TdtpPolygonMemo")) {
        FMemo->SetShape(static_cast<document::TdtpPolygonMemo*>(&shape));
        page = FMemo;
    } else if (name == QLatin1String("TdtpLineShape")) {
        FLine->LoadFromShape(static_cast<document::TdtpLineShape&>(shape));
        page = FLine;
    } else if (name == QLatin1String("TdtpRectangleShape")) {
        FFrame->LoadFromShape(static_cast<document::TdtpRectangleShape&>(shape));
        page = FFrame;
    } else if (name == QLatin1String("TdtpBitmapShapeetendu")) {
        FPicture->LoadFromShape(static_cast<labelshapes::TdtpBitmapShapeetendu&>(shape));
        page = FPicture;
    } else if (name == QLatin1String("TdtpBitmapShape")) {
        // A plain bitmap has no page: the page area is hidden and only the common block stays.
        FPages->hide();
        return;
    }
    if (!page)
        return;  // other classes leave the pages as they are
    FPages->setCurrentWidget(page);
    FPages->show();
}

void ElementPanel::LengthLeft(Length which)
{
    QLineEdit* edit = FLengths[size_t(which)];
    const std::optional<double> value = ParseLocaleNumber(edit->text());
    // The text is reformatted with two decimals before writing, and text that does not parse
    // becomes 0 formatted the same way; if the result equals the shown text, ApplyCommonBlock
    // writes nothing for that field.
    edit->setText(FormatFixed2(value.value_or(0)));
    ApplyElementPanel(kCommonBlock);
}

void ElementPanel::ApplyElementPanel(int kind)
{
    // The panel flag is cleared during a fill and during another write-back, so calls triggered by
    // either return here.
    if (!FPanelFlag)
        return;
    // Busy makes LoadElementPanel ignore the change notifications that the writes below raise.
    FlagScope busy(FBusy, true);
    FlagScope quiet(FPanelFlag, false);
    document::TdtpShape* shape = SelectedElement();
    if (!shape || FServices.document().ReadOnly())
        return;   // a locked label is never written into
    const QString name = shape->ClassName();
    // Page kinds write only when the element's class matches the page; the common block fits every
    // class.
    if (kind == kCommonBlock)
        ApplyCommonBlock(*shape);
    else if (kind == kTextKind && name == QLatin1String("TdtpTexteetenduShape"))
        FText->ApplyToShape(static_cast<labelshapes::TdtpTexteetenduShape&>(*shape));
    else if (kind == kCurvedTextKind && name == QLatin1String("TdtpTextecourbeetenduShape"))
        FCurved->ApplyToShape(static_cast<labelshapes::TdtpTextecourbeetenduShape&>(*shape));
    else if (kind == kMemoKind && name == QLatin1String("TdtpPolygonMemo"))
        FMemo->ApplyToShape(static_cast<document::TdtpPolygonMemo&>(*shape));
    else if (kind == kLineKind && name == QLatin1String("TdtpLineShape"))
        FLine->ApplyToShape(static_cast<document::TdtpLineShape&>(*shape));
    else if (kind == kFrameKind && name == QLatin1String("TdtpRectangleShape"))
        FFrame->ApplyToShape(static_cast<document::TdtpRectangleShape&>(*shape));
    else if (kind == kBarcodeKind && name == QLatin1String("TdtpBarCodeShape"))
        FBarcode->ApplyToShape(static_cast<labelshapes::TdtpBarCodeShape&>(*shape));
    else if (kind == kPictureKind && name == QLatin1String("TdtpBitmapShapeetendu"))
        FPicture->ApplyToShape(static_cast<labelshapes::TdtpBitmapShapeetendu&>(*shape));
    else if (kind == kDatamatrixKind && name == QLatin1String("TdtpBDatamatrixShape"))
        FDatamatrix->ApplyToShape(static_cast<labelshapes::TdtpBDatamatrixShape&>(*shape));
    // After the dispatch the element's cache, constraints, screen area and built form are renewed
    // in this order, and then the modified hook runs.
    shape->InvalidateCache();
    shape->ApplyConstraintsAgain();
    shape->InvalidateScreen();
    shape->Rebuild();
    if (FServices.modified)
        FServices.modified();
}

void ElementPanel::ApplyCommonBlock(document::TdtpShape& shape)
{
    // Only the fields whose text the user changed are written: writing every length back from
    // its two-decimal text would move or resize what the user did not touch.
    document::TdtpDocument* document = shape.Document();
    // The setters below sit between BeginUndo and EndUndo of the element's document; an element
    // without a document is changed without that bracket.
    if (document) document->BeginUndo();
    const double factor = Factor();
    for (size_t i = 0; i < 4; ++i) {
        const QString text = FLengths[i]->text();
        if (text == FShownLengths[i])
            continue;
        // The shown text is updated even when it does not parse, so an unparseable entry is
        // skipped once and the element keeps its old value.
        FShownLengths[i] = text;
        const std::optional<double> value = ParseLocaleNumber(text);
        if (!value)
            continue;
        // The typed value times the factor: 3 inches gives 76.2 mm, which is narrowed to float for
        // the setters.
        const float mm = float(*value * factor);
        switch (Length(i)) {
        case X: shape.SetDocLeft(mm); break;
        case Y: shape.SetDocTop(mm); break;
        case Width: shape.SetDocWidth(mm); break;
        case Height: shape.SetDocHeight(mm); break;
        }
    }
    // Opacity and angle follow the same rule: each is written only when it differs from the value
    // last shown.
    if (FAlpha->value() != FShownAlpha) {
        FShownAlpha = FAlpha->value();
        shape.SetMasterAlpha(FShownAlpha);
    }
    if (const QString angle = FAngle->currentText(); angle != FShownAngle) {
        FShownAngle = angle;
        // An angle that does not parse is recorded as shown but never written.
        if (const std::optional<double> degrees = ParseLocaleNumber(angle))
            shape.SetDocAngle(float(*degrees));
    }
    if (document) document->EndUndo();
}

}  // namespace tessaly::app
