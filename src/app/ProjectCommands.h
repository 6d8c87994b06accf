// The project commands of the main window: New, Open and Save of ".tly" label projects, and the
// default label opened at start-up.
#pragma once

#include "project/LayoutRecord.h"
#include "project/ProjectFile.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tessaly::document {
class TdtpDocument;
}

namespace tessaly::app {

class SheetFields;

class ProjectCommands {
public:
    // `programFolder` ends with '/'. The label document is the one given to `fields`
    // (setLabelDocument); `text` returns interface text n.
    ProjectCommands(QString programFolder, SheetFields& fields, std::function<QString(int)> text);

    // Handlers of the buttons spbuttonnouveau, spcharge and spsauve. Open first asks what to do
    // with a changed label (ConfirmLabelMayBeDropped).
    void NewProject();
    void OpenProjectDialog();
    // Opens `path` as the open command does after its dialog (a project given on the command
    // line or dropped on the window): asks about a changed label first; a missing file is said.
    void OpenProjectFile(const QString& path);
    void SaveProject();

    // Whether the label may be replaced or closed: true when nothing was changed since it was
    // made, opened or saved, or when the user saves it (through the Save dialog) or discards it.
    // False when the user cancels, or the save was cancelled or failed.
    bool ConfirmLabelMayBeDropped();
    // Whether the label or its layout differ from what was last made, opened or saved.
    bool LabelChanged() const;
    // The label as it is now counts as unchanged.
    void MarkLabelUnchanged();

    // Opens a project without a dialog: true when the archive could be read and applied. A file
    // that is missing gives false silently; an unreadable archive, or one whose "sv1.tp" does
    // not load, gives a message and keeps the current label and layout.
    bool OpenProject(const QString& path);
    // Saves to `path` without asking: true when the project file was written. A failure leaves
    // an existing file as it was and shows a message.
    bool SaveProjectTo(const QString& path);
    // One empty default page of the label size, default margins 0, preview page emptied.
    void ResetLabelDocument();

    const QString& programFolder() const { return programFolder_; }
    const QString& currentProjectFile() const { return currentProjectFile_; }
    QString scratchFolder() const;   // program folder + "tempsv"
    QString documentFolder() const;  // program folder + "doc/", made when missing; the dialogs start there

    // Dialogs and messages, replaceable by tests. The file choosers return an empty text when
    // cancelled; by default they are file dialogs over "Tessaly (*.tly)".
    std::function<QString(const QString& title, const QString& folder)> chooseOpenFile;
    std::function<QString(const QString& title, const QString& folder)> chooseSaveFile;
    std::function<bool(const QString& caption, const QString& text)> askYesNo;
    enum class UnsavedChoice { Save, Discard, Cancel };
    std::function<UnsavedChoice()> askUnsavedChanges;
    std::function<void(const QString& text)> showError;
    // Shows a notice that does not stop the work (by default a warning box): the fonts an
    // opened label names that are not installed.
    std::function<void(const QString& text)> showWarning;
    QWidget* dialogParent = nullptr;

    // Follows the window's design lock: while set, a project opened stays read-only whatever it
    // stored.
    bool designLocked = false;

    // Hooks into the rest of the window (unset hooks do nothing): empty the preview document's
    // current page; show the print-mode tabs the label needs (Pactiveonglettypesourceimpression);
    // read and set the barcode quality buttons (racbfin checked = fine).
    std::function<void()> clearPreview;
    std::function<void()> updatePrintModeTabs;
    std::function<bool()> fineBarcodeQuality;
    std::function<void(bool fine)> setFineBarcodeQuality;

private:
    void openConfirmed(const QString& file);
    bool applyProjectFiles(const project::ProjectFiles& files, bool errorShown);
    void applyLayoutRecord(const project::LayoutRecord& record);
    bool saveThroughDialog();
    project::LayoutRecord currentLayoutRecord() const;
    void reportMissingFonts(const document::TdtpDocument& document);

    QString programFolder_;
    SheetFields& fields_;
    std::function<QString(int)> text_;
    QString currentProjectFile_;
    // The layout as last made, opened or saved; a label's own changes are in its document.
    std::optional<project::LayoutRecord> unchangedLayout_;
};

// The start-up step "default label": opens "deflabb.tly" when present, else "deflab.tly" when
// present. True when "deflabb.tly" was opened successfully: the window then locks the design.
// Never throws.
bool OpenDefaultLabel(ProjectCommands& commands);

} // namespace tessaly::app
