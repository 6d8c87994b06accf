// The design tab put together: the label view with its commands and the element panel beside it,
// kept in step with the document's events (selection, focus, changes, the end of an insertion).
#pragma once

#include "values/SpecialValueCalculator.h"
#include "values/ValueDialogs.h"

#include <QSet>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace tessaly::app {

class DesignCommands;
class DesignTab;
class ElementPanel;

class DesignWorkspace {
public:
    struct Hooks {
        std::function<QString(int)> text;
        std::function<bool()> inches;
        std::function<void()> modified;  // an edit changed the label (the project is modified)
        std::function<void(const QString& caption, const QString& text)> warn;
    };

    // `designTab` shows the label; the element panel is made with `panelParent`.
    DesignWorkspace(DesignTab& designTab, QWidget* panelParent, Hooks hooks);
    ~DesignWorkspace();

    ElementPanel* elementPanel() const { return FPanel; }
    DesignCommands* commands() const { return FCommands; }
    values::ValueSettingsRecords& records() { return FRecords; }
    void SetDesignEnabled(bool enabled);

    // Shows the error box of every symbol on the label that could not be drawn, once per shape
    // and value (the screen repaints often; one box is enough).
    void ReportPaintErrors();

private:
    void ConnectDocumentEvents();

    DesignTab& FTab;
    Hooks FHooks;
    values::ValueSettingsRecords FRecords;
    values::Tvaleurspeciale FCalculator;
    ElementPanel* FPanel = nullptr;
    DesignCommands* FCommands = nullptr;
    QSet<QString> FReportedErrors;
    QTimer FErrorTimer;
};

}  // namespace tessaly::app
