// DesignTab: rulers around the label document and the zoom buttons wired to it.
#include "app/DesignTab.h"

#include "view/ViewEditing.h"

#include <QAction>
#include <QMessageBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>

namespace tessaly::app {
namespace {

constexpr int kZoomInText = 41;    // "Zoom en avant"
constexpr int kZoomOutText = 44;   // "Zoom en arriere"
constexpr int kWholePageText = 45;  // "Apercu plein ecran"
constexpr int kUndoText = 281;       // "Annuler"
constexpr int kRedoText = 282;       // "Rétablir"
constexpr int kUndoFailedText = 283;  // "Impossible d'annuler"

}  // namespace

DesignTab::DesignTab(std::function<QString(int)> uiText, QWidget* parent)
    : QWidget(parent),
      FUiText(std::move(uiText)),
      FView(new view::TdtpDocumentView(this)),
      FRulerTop(new view::TdtpRuler(Qt::Horizontal, this)),
      FRulerLeft(new view::TdtpRuler(Qt::Vertical, this)),
      FCorner(new view::TdtpRulerCorner(this)),
      FZoomBar(new QWidget(this))
{
    FView->setObjectName(QStringLiteral("Fdocument"));
    FRulerTop->setObjectName(QStringLiteral("RulerTop"));
    FRulerLeft->setObjectName(QStringLiteral("RulerLeft"));
    FCorner->setObjectName(QStringLiteral("RulerCorner"));
    FView->SetRulers(FRulerTop, FRulerLeft, FCorner);

    auto* bar = new QHBoxLayout(FZoomBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(2);
    bar->addWidget(AddZoomButton("spzoomplus", QStringLiteral("+"), &view::TdtpDocumentView::ZoomIn));
    bar->addWidget(AddZoomButton("spzoommoins", QStringLiteral("\u2212"), &view::TdtpDocumentView::ZoomOut));
    bar->addWidget(AddZoomButton("spzoompage", QStringLiteral("\u25A1"), &view::TdtpDocumentView::ZoomToPage));
    bar->addSpacing(12);
    // Undo uses Ctrl+Z; Redo takes Ctrl+Y and Ctrl+Shift+Z, and only the first of these appears in
    // its hint.
    bar->addWidget(AddCommandButton("spannuler", QStringLiteral("\u21B6"), &DesignTab::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}));
    bar->addWidget(AddCommandButton("spretablir", QStringLiteral("\u21B7"), &DesignTab::Redo,
                                    {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    // The stretch stays last; DesignCommands inserts its tools just before it.
    bar->addStretch();
    // Any message from the editing interaction shows the same warning and ignores its text;
    // without uiText an English fallback is shown.
    FView->EditingInteraction().Editing().OnMessage = [this](const QString&) {
        QMessageBox::warning(this, QString(), FUiText ? FUiText(kUndoFailedText) : QStringLiteral("Unable to execute Undo"));
    };
    connect(&FStateTimer, &QTimer::timeout, this, &DesignTab::UpdateCommandStates);
    // Polled every 200 ms rather than driven by a signal, so the Undo and Redo buttons follow the
    // document's counts within that delay.
    FStateTimer.start(200);

    // Row 0 holds the bar over both columns, row 1 the corner and top ruler, row 2 the left ruler
    // and the view. Only row 2 and column 1 stretch, so resizing goes to the view.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(FZoomBar, 0, 0, 1, 2);
    grid->addWidget(FCorner, 1, 0);
    grid->addWidget(FRulerTop, 1, 1);
    grid->addWidget(FRulerLeft, 2, 0);
    grid->addWidget(FView, 2, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    // Called last, once every button it looks up exists.
    RetranslateHints();
}

QToolButton* DesignTab::AddZoomButton(const char* objectName, const QString& symbol,
                                      void (view::TdtpDocumentView::*command)())
{
    auto* button = new QToolButton(FZoomBar);
    button->setObjectName(QLatin1String(objectName));
    button->setText(symbol);
    button->setAutoRaise(true);
    button->setFixedSize(24, 24);
    // Zoom buttons call the view's member directly, with the view as context.
    connect(button, &QToolButton::clicked, FView, command);
    return button;
}

QToolButton* DesignTab::AddCommandButton(const char* objectName, const QString& symbol, void (DesignTab::*command)(),
                                         const QList<QKeySequence>& keys)
{
    auto* button = new QToolButton(FZoomBar);
    button->setObjectName(QLatin1String(objectName));
    auto* action = new QAction(symbol, button);
    // The keys belong to the action, and UpdateCommandStates disables only the button, never the
    // action. So Undo and Redo check read-only themselves.
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);  // the keys work wherever the focus is on the design tab
    connect(action, &QAction::triggered, this, command);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setFixedSize(24, 24);
    return button;
}

void DesignTab::Undo()
{
    // In a read-only document nothing is undone, but afterUndo still runs and the states are
    // refreshed at once instead of at the next timer tick.
    if (!FView->Document().ReadOnly())
        FView->EditingInteraction().Editing().Undo();
    if (afterUndo)
        afterUndo();
    UpdateCommandStates();
}

void DesignTab::Redo()
{
    if (!FView->Document().ReadOnly())
        FView->EditingInteraction().Editing().Redo();
    if (afterUndo)
        afterUndo();
    UpdateCommandStates();
}

void DesignTab::UpdateCommandStates()
{
    const document::TdtpDocument& document = FView->Document();
    const auto enable = [this](const char* name, bool on) {
        if (auto* button = FZoomBar->findChild<QToolButton*>(QLatin1String(name)))
            button->setEnabled(on);
    };
    // Each button is enabled only when the document is writable and its count is above zero; a
    // missing button is skipped.
    enable("spannuler", !document.ReadOnly() && document.UndoCount() > 0);
    enable("spretablir", !document.ReadOnly() && document.RedoCount() > 0);
}

void DesignTab::RetranslateHints()
{
    const auto hint = [this](const char* name, int text) {
        if (auto* button = FZoomBar->findChild<QToolButton*>(QLatin1String(name)))
            button->setToolTip(FUiText ? FUiText(text) : QString());
    };
    hint("spzoomplus", kZoomInText);
    hint("spzoommoins", kZoomOutText);
    hint("spzoompage", kWholePageText);
    const auto withKeys = [this](const char* name, int text) {
        auto* button = FZoomBar->findChild<QToolButton*>(QLatin1String(name));
        if (!button || !button->defaultAction())
            return;
        const QString caption = FUiText ? FUiText(text) : QString();
        // shortcut() returns the first key only, so Redo shows Ctrl+Y. For example, a caption C
        // with Ctrl+Z gives the hint C (Ctrl+Z), in the platform's native key text.
        const QString keys = button->defaultAction()->shortcut().toString(QKeySequence::NativeText);
        // The hint goes on the action, which the button shows as its tooltip; with no keys only
        // the caption is used.
        button->defaultAction()->setToolTip(keys.isEmpty() ? caption : caption + QStringLiteral(" (") + keys + QLatin1Char(')'));
    };
    withKeys("spannuler", kUndoText);
    withKeys("spretablir", kRedoText);
}

}  // namespace tessaly::app
