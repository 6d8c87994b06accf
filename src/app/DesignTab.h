// DesignTab: the drawing area of the design tab, the label document `Fdocument` between its top
// and left rulers, with the zoom buttons `spzoomplus`, `spzoommoins` and `spzoompage`.
#pragma once

#include "view/DocumentView.h"

#include <QKeySequence>
#include <QTimer>
#include <QWidget>

#include <functional>

class QToolButton;

namespace tessaly::app {

class DesignTab : public QWidget {
    Q_OBJECT
public:
    // `uiText` gives interface text n (the button hints use texts 41, 44 and 45).
    explicit DesignTab(std::function<QString(int)> uiText, QWidget* parent = nullptr);

    view::TdtpDocumentView* Fdocument() const { return FView; }
    view::TdtpRuler* RulerTop() const { return FRulerTop; }
    view::TdtpRuler* RulerLeft() const { return FRulerLeft; }
    view::TdtpRulerCorner* RulerCorner() const { return FCorner; }
    QWidget* ZoomBar() const { return FZoomBar; }  // the three zoom buttons, for the tool bar

    // Re-reads the hints after a language change.
    void RetranslateHints();
    // Undo and Redo (Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z): one user action at a time.
    void Undo();
    void Redo();
    // Runs after every undo and redo (the window's label size fields follow the page).
    std::function<void()> afterUndo;

private:
    QToolButton* AddCommandButton(const char* objectName, const QString& symbol, void (DesignTab::*command)(),
                                  const QList<QKeySequence>& keys);
    void UpdateCommandStates();

    QToolButton* AddZoomButton(const char* objectName, const QString& symbol, void (view::TdtpDocumentView::*command)());

    std::function<QString(int)> FUiText;
    view::TdtpDocumentView* FView;
    view::TdtpRuler* FRulerTop;
    view::TdtpRuler* FRulerLeft;
    view::TdtpRulerCorner* FCorner;
    QWidget* FZoomBar;
    QTimer FStateTimer;  // keeps Undo and Redo enabled only when they have something to do
};

}  // namespace tessaly::app
