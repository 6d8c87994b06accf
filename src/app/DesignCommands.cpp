// The design tab's tools and pop-up menu.
#include "app/DesignCommands.h"

#include "app/DesignTab.h"
#include "document/raster/RasterRegistry.h"
#include "document/shapes/BitmapShape.h"
#include "document/shapes/PolygonText.h"
#include "labelshapes/BarcodeShape.h"
#include "labelshapes/CurvedTextShape.h"
#include "labelshapes/DatamatrixShape.h"
#include "labelshapes/ExtendedTextShape.h"
#include "labelshapes/PictureShape.h"
#include "view/ViewEditing.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace tessaly::app {
namespace {

constexpr int kEditHintText = 67;  // "Double clic pour éditer la zone"
constexpr int kSelectPictureText = 68;  // "Sélectionner une image"

}  // namespace

// Builds the tools first, then the pop-up menu, then the enabled states. The order matters:
// BuildPopupMenu finds the z-order buttons by object name, and SetDesignEnabled dereferences
// FForward, FBackward and FPopup, which BuildPopupMenu creates.
DesignCommands::DesignCommands(DesignTab& tab, std::function<QString(int)> text)
    : QObject(&tab), FTab(tab), FText(std::move(text))
{
    auto* bar = static_cast<QHBoxLayout*>(FTab.ZoomBar()->layout());
    // Take the layout as DesignTab builds it, with nothing else added: three zoom buttons, a
    // spacing, undo, redo and the stretch make seven items. Then at is 6, the eight tools land at
    // 6 to 13, the spacing at 14, and the stretch moves to 15.
    const int at = bar->count() - 1;  // before the stretch
    QToolButton* textTool = AddTool("spTexte", QStringLiteral("T"), &DesignCommands::InsertText);
    FTextKinds = new QMenu(textTool);
    FTextKinds->setObjectName(QStringLiteral("PopupTexte"));
    QAction* normal = FTextKinds->addAction(QStringLiteral("Normal"), this, &DesignCommands::InsertText);
    normal->setObjectName(QStringLiteral("mmenutextenormal"));
    FTextKinds->addAction(QStringLiteral("Courbe"), this, &DesignCommands::InsertCurvedText)
        ->setObjectName(QStringLiteral("mmenutextecourbe"));
    FTextKinds->addAction(QStringLiteral("Multiligne"), this, &DesignCommands::InsertMultiLineText)
        ->setObjectName(QStringLiteral("mmenuMultiligne1"));
    textTool->setMenu(FTextKinds);
    // With MenuButtonPopup, a click on the button body runs InsertText and the arrow opens the
    // three kinds; the Normal item runs the same command.
    textTool->setPopupMode(QToolButton::MenuButtonPopup);
    // The z-order buttons get no command here; BuildPopupMenu wires them to the menu's actions.
    // The indices 6 and 7 below depend on this list's order.
    const QList<QToolButton*> tools{
        textTool,
        AddTool("SpLigne", QStringLiteral("\u2571"), &DesignCommands::InsertLine),
        AddTool("SpCadre", QStringLiteral("\u25AD"), &DesignCommands::InsertFrame),
        PictureTool(),
        AddTool("spcodebarre", QStringLiteral("\u2016\u2016"), &DesignCommands::InsertBarcode),
        AddTool("spdatamatrix", QStringLiteral("\u2637"), &DesignCommands::InsertDatamatrix),
        AddTool("sppremierplan", QString(), nullptr),
        AddTool("sparriereplan", QString(), nullptr),
    };
    // The z-order buttons show the style's arrows: every theme has them.
    tools[6]->setIcon(FTab.style()->standardIcon(QStyle::SP_ArrowUp));
    tools[7]->setIcon(FTab.style()->standardIcon(QStyle::SP_ArrowDown));
    for (int i = 0; i < tools.size(); ++i)
        bar->insertWidget(at + i, tools[i]);
    bar->insertSpacing(at + int(tools.size()), 12);
    BuildPopupMenu();
    SetDesignEnabled(true);
}

DesignCommands::~DesignCommands() = default;

QToolButton* DesignCommands::AddTool(const char* name, const QString& symbol, void (DesignCommands::*command)())
{
    auto* button = new QToolButton(FTab.ZoomBar());
    button->setObjectName(QString::fromLatin1(name));
    button->setText(symbol);
    button->setAutoRaise(true);
    button->setMinimumSize(24, 24);
    // A null command leaves the button unconnected.
    if (command)
        connect(button, &QToolButton::clicked, this, command);
    return button;
}

// The picture tool inserts a picture of the label (a fixed file or a record field, chosen on its
// page); its menu also inserts a picture file as it is.
QToolButton* DesignCommands::PictureTool()
{
    QToolButton* tool = AddTool("Spimageetendu", QStringLiteral("\u25A3"), &DesignCommands::InsertExtendedPicture);
    auto* kinds = new QMenu(tool);
    kinds->setObjectName(QStringLiteral("PopupImage"));
    // Without FText the item has an empty caption.
    QAction* file = kinds->addAction(FText ? FText(kSelectPictureText) : QString(), this, &DesignCommands::InsertPicture);
    file->setObjectName(QStringLiteral("mmenuimagefichier"));
    tool->setMenu(kinds);
    tool->setPopupMode(QToolButton::MenuButtonPopup);
    return tool;
}

void DesignCommands::BuildPopupMenu()
{
    view::TdtpDocumentView* view = FTab.Fdocument();
    FPopup = new QMenu(&FTab);
    FPopup->setObjectName(QStringLiteral("PopupMenu1"));
    // The generic slot parameter accepts both member functions and capturing lambdas, all
    // connected with this as context.
    const auto add = [this](const char* name, const QString& caption, auto slot) {
        QAction* action = FPopup->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // Re-reads view->Document() at each trigger instead of holding a reference taken now.
    const auto document = [view]() -> document::TdtpDocument& { return view->Document(); };
    FForward = add("mmettreanvantplan", FText ? FText(40) : QString(), [document] { document().BringSelectionForward(); });
    FBackward = add("mmettreenarriereplan", FText ? FText(39) : QString(), [document] { document().SendSelectionBackward(); });
    FSeparator = FPopup->addSeparator();
    FSeparator->setObjectName(QStringLiteral("mb1"));
    add("msupprimerelement", FText ? FText(218) : QString(),
        [view] { view->EditingInteraction().Editing().DeleteSelection(); });
    FPopup->addSeparator();
    add("mzoomplus", FText ? FText(41) : QString(), [view] { view->ZoomIn(); });
    add("mzoommoins", FText ? FText(44) : QString(), [view] { view->ZoomOut(); });
    add("mzoompleinepage", FText ? FText(45) : QString(), [view] { view->ZoomToPage(); });
    // Connected after the z-order slots added above, so Qt runs the reordering first and then
    // repaints the viewport.
    for (QAction* zOrder : {FForward, FBackward})
        connect(zOrder, &QAction::triggered, view->viewport(), qOverload<>(&QWidget::update));
    // Clicking sppremierplan or sparriereplan triggers the same action as the menu item, so it
    // reorders and repaints too; a button that is not found is skipped.
    const auto zOrderButton = [this](const char* name, QAction* action) {
        if (auto* button = FTab.ZoomBar()->findChild<QToolButton*>(QLatin1String(name)))
            connect(button, &QToolButton::clicked, action, &QAction::trigger);
    };
    zOrderButton("sppremierplan", FForward);
    zOrderButton("sparriereplan", FBackward);
    // CustomContextMenu makes the viewport emit customContextMenuRequested with a viewport-local
    // point, which is mapped to screen coordinates.
    view->viewport()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view->viewport(), &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& at) { ShowPopupMenu(view->viewport()->mapToGlobal(at)); });
}

void DesignCommands::ShowPopupMenu(const QPoint& globalPosition)
{
    const document::TdtpDocument& document = FTab.Fdocument()->Document();
    const document::TdtpShape* focused = document.FocusedShape();
    // The z-order items and their separator appear only when the focused shape is also selected;
    // with no focused shape all three are hidden.
    const bool selected = focused && focused->Selected();
    FForward->setVisible(selected);
    FBackward->setVisible(selected);
    FSeparator->setVisible(selected);
    // A null point updates visibility without opening the menu.
    if (!globalPosition.isNull())
        FPopup->popup(globalPosition);
}

void DesignCommands::SetDesignEnabled(bool enabled)
{
    // Stored first because the tool lambda below, Insert and InsertPicture all read FEnabled.
    FEnabled = enabled;
    for (const char* name : {"spTexte", "spcodebarre", "spdatamatrix", "sppremierplan", "sparriereplan"})
        if (auto* button = FTab.ZoomBar()->findChild<QToolButton*>(QLatin1String(name)))
            button->setEnabled(enabled);
    const auto tool = [this](const char* name, bool available) {
        if (auto* button = FTab.ZoomBar()->findChild<QToolButton*>(QLatin1String(name)))
            button->setEnabled(FEnabled && available);
    };
    // Line and frame also need their creator. The constructor's call runs before newLine and
    // newFrame can be set, so they stay disabled until SetDesignEnabled is called again.
    tool("SpLigne", bool(newLine));
    tool("SpCadre", bool(newFrame));
    tool("Spimageetendu", true);
    FForward->setEnabled(enabled);
    FBackward->setEnabled(enabled);
    if (QAction* erase = FPopup->findChild<QAction*>(QStringLiteral("msupprimerelement")))
        erase->setEnabled(enabled);
}

void DesignCommands::Insert(std::unique_ptr<document::TdtpShape> shape, bool byDrag)
{
    // When design is locked, the shape is null or the document is read-only, the shape is dropped
    // without any message.
    if (!FEnabled || !shape || FTab.Fdocument()->Document().ReadOnly())
        return;
    // Runs while this function still owns the shape; after the move below, shape is null.
    if (showPageFor)
        showPageFor(*shape);
    document::TdtpInteraction& editing = FTab.Fdocument()->EditingInteraction().Editing();
    // byDrag picks the interaction: line, frame, both pictures, barcode and DataMatrix are dragged
    // out, and the three text kinds are placed by a click.
    try {
        if (byDrag)
            editing.InsertShapeByDrag(std::move(shape));
        else
            editing.InsertShapeByClick(std::move(shape));
    } catch (const document::DocumentError&) {
        QApplication::beep();  // refused while the label is loading, saving or printing
    }
    // Focus returns to the view whether or not the insertion was accepted.
    FTab.Fdocument()->setFocus();
}

void DesignCommands::InsertText()
{
    auto shape = std::make_unique<labelshapes::TdtpTexteetenduShape>();
    values::ValueSource source;
    // Both single-line text kinds start with a Fixed value source and the word Text; only this
    // kind gets auto size.
    source.valueType = int(values::ValueType::Fixed);
    shape->SetSource(source);
    shape->SetAutoSize(true);
    shape->SetText(QStringLiteral("Text"));
    shape->SetName(FText ? FText(kEditHintText) : QString());
    Insert(std::move(shape), false);
}

void DesignCommands::InsertCurvedText()
{
    auto shape = std::make_unique<labelshapes::TdtpTextecourbeetenduShape>();
    values::ValueSource source;
    source.valueType = int(values::ValueType::Fixed);
    shape->SetSource(source);
    shape->SetText(QStringLiteral("Text"));
    shape->SetCurveAngle(10);
    Insert(std::move(shape), false);
}

void DesignCommands::InsertMultiLineText()
{
    auto shape = std::make_unique<document::TdtpPolygonMemo>();
    // The multi-line kind is a document polygon memo with a 12-point font; no value source is set
    // here.
    shape->SetFontHeightPoints(12);
    shape->SetText(QStringLiteral("Text"));
    Insert(std::move(shape), false);
}

void DesignCommands::InsertLine()
{
    // Without a creator nothing happens; SetDesignEnabled keeps this button disabled in that case.
    if (newLine)
        Insert(newLine(), true);
}

void DesignCommands::InsertFrame()
{
    if (newFrame)
        Insert(newFrame(), true);
}

void DesignCommands::InsertBarcode()
{
    auto shape = std::make_unique<labelshapes::TdtpBarCodeShape>();
    shape->SetInsertionDefaults();
    Insert(std::move(shape), true);
}

void DesignCommands::InsertPicture()
{
    // Checked before the file dialog so a locked design never opens it; Insert checks the lock
    // again.
    if (!FEnabled)
        return;
    // When set, choosePicture replaces the dialog; either way an empty path ends the command.
    const QString path = choosePicture ? choosePicture()
                                       : QFileDialog::getOpenFileName(&FTab, FText ? FText(kSelectPictureText) : QString(),
                                                                      QString(), document::GraphicFilter());
    if (path.isEmpty())
        return;
    auto shape = std::make_unique<document::TdtpBitmapShape>();
    // A load or decode error goes to warn, if set, with the exception's message, and the shape is
    // discarded.
    try {
        shape->Resource().LoadFromFile(path);
        shape->Resource().GetBitmap();  // a file that does not decode is refused here, not on the label
    } catch (const std::exception& error) {
        if (warn)
            warn(FText ? FText(kSelectPictureText) : QString(), QString::fromUtf8(error.what()));
        return;
    }
    Insert(std::move(shape), true);
}

void DesignCommands::InsertExtendedPicture()
{
    if (!FEnabled)
        return;
    auto shape = std::make_unique<labelshapes::TdtpBitmapShapeetendu>();
    // No file is asked for here, unlike InsertPicture; the shape starts as the FixedFile kind with
    // its placeholder hidden.
    shape->SetPictureKind(labelshapes::TdtpBitmapShapeetendu::FixedFile);
    shape->ShowPlaceholder(false);
    Insert(std::move(shape), true);
}

void DesignCommands::InsertDatamatrix()
{
    auto shape = std::make_unique<labelshapes::TdtpBDatamatrixShape>();
    // Barcode and DataMatrix both take their class's insertion defaults before being dragged out.
    shape->SetInsertionDefaults();
    Insert(std::move(shape), true);
}

}  // namespace tessaly::app
