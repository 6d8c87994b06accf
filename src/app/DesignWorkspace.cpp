// The design tab's parts wired together.
#include "app/DesignWorkspace.h"

#include "app/DesignCommands.h"
#include "app/DesignTab.h"
#include "app/ElementPanel.h"
#include "app/Tfparaspecial.h"
#include "app/Tfparazone.h"
#include "document/shapes/LineShape.h"
#include "document/shapes/RectangleShapes.h"
#include "labelshapes/BarcodeShape.h"
#include "labelshapes/DatamatrixShape.h"
#include "view/ViewEditing.h"

namespace tessaly::app {

DesignWorkspace::DesignWorkspace(DesignTab& designTab, QWidget* panelParent, Hooks hooks)
    : FTab(designTab), FHooks(std::move(hooks))
{
    ElementPanel::Services services;
    services.text = FHooks.text;
    services.document = [this]() -> document::TdtpDocument& { return FTab.Fdocument()->Document(); };
    services.inches = FHooks.inches;
    services.modified = FHooks.modified;
    services.records = &FRecords;
    services.calculator = &FCalculator;
    // Evaluated when a dialog opens, from the panel's current element; anything but a barcode
    // gives a default-constructed type.
    const auto barcodeType = [this] {
        const auto* shape = dynamic_cast<const labelshapes::TdtpBarCodeShape*>(FPanel->SelectedElement());
        return shape ? shape->Barcode().Typ() : barcode::TBarcodeType{};
    };
    // These lambdas use FPanel only when called, and that is after it is assigned below.
    services.fieldDialog = [this, barcodeType](values::PanelKind kind) {
        RunFieldDialog(FPanel, FHooks.text, FRecords, kind, barcodeType());
    };
    services.specialDialog = [this, barcodeType](values::PanelKind kind) {
        RunSpecialDialog(FPanel, FHooks.text, FRecords, FCalculator, kind, barcodeType());
    };
    FPanel = new ElementPanel(std::move(services), panelParent);
    FCommands = new DesignCommands(FTab, FHooks.text);
    FCommands->newLine = [] { return std::make_unique<document::TdtpLineShape>(); };
    FCommands->newFrame = [] {
        auto frame = std::make_unique<document::TdtpRectangleShape>();
        // A new frame draws its outline only: fill is switched off whatever its colour and alpha,
        // and the outline width is 0.5.
        frame->SetFillAlpha(255);
        frame->SetUseFill(false);
        frame->SetUseOutline(true);
        frame->SetFillColor(0xFF0000);
        frame->SetOutlineColor(0);
        frame->SetOutlineWidth(0.5f);
        return frame;
    };
    FCommands->warn = FHooks.warn;
    // DesignCommands' constructor enabled design before these creators existed; calling it again
    // here is what enables the line and frame tools.
    FCommands->SetDesignEnabled(true);
    ConnectDocumentEvents();
    QObject::connect(&FErrorTimer, &QTimer::timeout, [this] { ReportPaintErrors(); });
    // Polled every 250 ms; each tick rescans every shape on the label.
    FErrorTimer.start(250);
}

DesignWorkspace::~DesignWorkspace() = default;

void DesignWorkspace::SetDesignEnabled(bool enabled) { FCommands->SetDesignEnabled(enabled); }

void DesignWorkspace::ReportPaintErrors()
{
    const document::TdtpDocument& document = FTab.Fdocument()->Document();
    for (int i = 0; i < document.ShapeCount(); ++i) {
        const auto* shape = dynamic_cast<const labelshapes::TdtpCodeShape*>(document.Shapes(i));
        // Only code shapes carry LastPaintError; other shapes and code shapes with no error are
        // skipped.
        if (!shape || shape->LastPaintError().isEmpty())
            continue;
        const auto* matrix = dynamic_cast<const labelshapes::TdtpBDatamatrixShape*>(shape);
        const QString value = matrix ? matrix->Code() : static_cast<const labelshapes::TdtpBarCodeShape*>(shape)->Text();
        // The key joins address, current value and error. If the same shape fails again with a new
        // value, the key and the box are new; a failure repeated on every repaint is shown once.
        // The set is never cleared.
        const QString key = QString::number(quintptr(shape)) + QLatin1Char('|') + value + QLatin1Char('|') + shape->LastPaintError();
        if (FReportedErrors.contains(key))
            continue;
        FReportedErrors.insert(key);
        // DataMatrix errors get a fixed first line before the error; other code shapes show the
        // error alone, under the same caption.
        const QString text = matrix ? labelshapes::kDatamatrixPaintError + QLatin1Char('\n') + shape->LastPaintError()
                                    : shape->LastPaintError();
        if (FHooks.warn)
            FHooks.warn(labelshapes::kDatamatrixPaintErrorCaption, text);
    }
}

void DesignWorkspace::ConnectDocumentEvents()
{
    document::TdtpDocument& document = FTab.Fdocument()->Document();
    const auto reload = [this] { FPanel->LoadElementPanel(); };
    // Selection changes, focus on a shape, shape edits and list changes all reload the panel;
    // focus moving to no shape leaves the panel unchanged.
    document.OnSelectionChanged = [reload](document::TdtpDocument*) { reload(); };
    document.OnFocusShape = [reload](document::TdtpDocument*, document::TdtpShape* shape) {
        if (shape)
            reload();
    };
    document.OnShapeChanged = [this, reload](document::TdtpDocument*, document::TdtpShape*) {
        reload();
        // Only shape edits also report the project as modified.
        if (FHooks.modified)
            FHooks.modified();
    };
    document.OnShapeInsertClosed = [](document::TdtpDocument* sender, document::TdtpShape* shape) {
        // When an insertion ends, the new shape becomes the focused one.
        sender->SetFocusedShape(shape);
    };
    document.OnShapeListChanged = [reload](document::TdtpDocument*) { reload(); };
}

}  // namespace tessaly::app
