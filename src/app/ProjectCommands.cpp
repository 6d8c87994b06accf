// New, Open and Save of label projects through the scratch folder "tempsv".
#include "app/ProjectCommands.h"

#include "app/SheetFields.h"
#include "app/WaitCursor.h"
#include "document/core/Document.h"
#include "document/shapes/FontResolver.h"
#include "labelshapes/StoredFonts.h"

#include <QFile>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>

namespace tessaly::app {
namespace {

// The only filter of both file dialogs. setDefaultSuffix below adds the extension when the user
// types a bare name.
const QString kFilter = QStringLiteral("Tessaly (*.tly)");

// Archive errors of the table.
constexpr int kCannotReadArchiveText = 312;
constexpr int kCannotReadFileText = 313;
constexpr int kCannotWriteArchiveText = 314;
// The question before a changed label is dropped.
constexpr int kUnsavedCaptionText = 427;
constexpr int kUnsavedQuestionText = 428;
// Interface text numbers passed to `text_`. kMissingFontsText takes two arguments, the quoted font
// names and the fallback family; kNoSuchProjectText takes the path. Other numbers (1, 2, 125, 126,
// 248) are passed inline.
constexpr int kMissingFontsText = 487;
constexpr int kNoSuchProjectText = 532;

// Paths go between Qt and std::filesystem through Qt's local file-name encoding in both
// directions, so toPath and fromPath undo each other for names that encoding can hold.
std::filesystem::path toPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString fromPath(const std::filesystem::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.string())); }

// Returns the first selected file, or an empty text when the dialog is cancelled or gives no file.
// Callers treat an empty text as a cancel.
QString runFileDialog(QWidget* parent, const QString& title, const QString& folder, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, title, folder, kFilter);
    dialog.setAcceptMode(mode);
    dialog.setDefaultSuffix(QStringLiteral("tly"));
    if (mode == QFileDialog::AcceptOpen)
        dialog.setFileMode(QFileDialog::ExistingFile);
    else
        dialog.setOption(QFileDialog::DontConfirmOverwrite);   // the command asks with its own text
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// Whether "sv1.tp" loads whole, tried on a document of its own so that a damaged file cannot
// leave the label half replaced.
bool documentLoads(const QString& file)
{
    // Any std::exception during loading counts as failure, and so does a load that yields no page.
    // The probe is thrown away either way, so the caller loads the file a second time into the
    // real document.
    try {
        document::TdtpDocument probe;
        probe.LoadFromFile(file);
        return probe.PageCount() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Called after every reset and every load, so neither a new document's defaults nor the margins
// stored in a project remain.
void setDefaultMarginsToZero(document::TdtpDocument& document)
{
    document.SetDefaultMarginBottom(0);
    document.SetDefaultMarginTop(0);
    document.SetDefaultMarginLeft(0);
    document.SetDefaultMarginRight(0);
}

} // namespace

// The default dialogs read `dialogParent` when they are called, so the window can set it after
// construction. Tests may overwrite any of these functions.
ProjectCommands::ProjectCommands(QString programFolder, SheetFields& fields, std::function<QString(int)> text)
    : programFolder_(std::move(programFolder)), fields_(fields), text_(std::move(text))
{
    chooseOpenFile = [this](const QString& title, const QString& folder) {
        return runFileDialog(dialogParent, title, folder, QFileDialog::AcceptOpen);
    };
    chooseSaveFile = [this](const QString& title, const QString& folder) {
        return runFileDialog(dialogParent, title, folder, QFileDialog::AcceptSave);
    };
    askYesNo = [this](const QString& caption, const QString& message) {
        return QMessageBox::question(dialogParent, caption, message, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    };
    showError = [this](const QString& message) { QMessageBox::critical(dialogParent, QString(), message); };
    // Save is the default button. Any answer other than Save or Discard, such as closing the box,
    // counts as Cancel.
    askUnsavedChanges = [this] {
        const auto answer = QMessageBox::warning(dialogParent, text_(kUnsavedCaptionText), text_(kUnsavedQuestionText),
                                                 QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                                 QMessageBox::Save);
        return answer == QMessageBox::Save ? UnsavedChoice::Save
            : answer == QMessageBox::Discard ? UnsavedChoice::Discard
                                             : UnsavedChoice::Cancel;
    };
    showWarning = [this](const QString& message) { QMessageBox::warning(dialogParent, QString(), message); };
}

// The scratch folder's location comes from the project module, given the program folder; here it
// is only converted back to a QString.
QString ProjectCommands::scratchFolder() const { return fromPath(project::ScratchProjectFiles(toPath(programFolder_)).folder); }
QString ProjectCommands::documentFolder() const
{
    // Made when missing, and named as a folder: a file dialog given a path that is not an existing
    // folder starts in its parent with the last name typed in as the file name.
    const QString folder = programFolder_ + QStringLiteral("doc/");
    QDir().mkpath(folder);
    return folder;
}

void ProjectCommands::NewProject()
{
    // Asks with texts 126 and 125. A No leaves the label and the current project file untouched;
    // unlike Open, this does not go through ConfirmLabelMayBeDropped.
    if (!askYesNo(text_(126), text_(125)))
        return;
    ResetLabelDocument();
    currentProjectFile_.clear();
}

void ProjectCommands::ResetLabelDocument()
{
    // Without a label document, only the preview is cleared and the baseline taken.
    if (document::TdtpDocument* document = fields_.labelDocument()) {
        try {
            document->ResetDocument();
            document->NewDocument();
            // The window's design settings, which a reset returns to the document's defaults;
            // the preview takes this print quality.
            document->SetPrintQuality(document::TdtpPrintQualityType::pqMedium);
            document->SetRenderDPI(300);
            document->SetShowMargins(false);
            setDefaultMarginsToZero(*document);
            fields_.ApplyLabelSize();
        } catch (const std::exception&) {
            // A reset that fails half way leaves what it did; the user can try New again.
        }
    }
    // The preview is cleared even when the document reset failed. An exception from the hook is
    // swallowed so that the baseline below is still taken.
    try {
        if (clearPreview)
            clearPreview();
    } catch (const std::exception&) {
    }
    // The fresh label becomes the baseline, so LabelChanged stays false until the user edits
    // something.
    MarkLabelUnchanged();
}

project::LayoutRecord ProjectCommands::currentLayoutRecord() const
{
    // With no quality hook set, the record counts as not fine.
    return project::MakeLayoutRecord(fields_.layout(), fields_.sizeListIndex(),
                                     fineBarcodeQuality && fineBarcodeQuality());
}

void ProjectCommands::MarkLabelUnchanged()
{
    if (document::TdtpDocument* document = fields_.labelDocument())
        document->SetModified(false);
    // Taken after the document flag is cleared. Together, the flag and this record form the
    // baseline that LabelChanged compares against.
    unchangedLayout_ = currentLayoutRecord();
}

bool ProjectCommands::LabelChanged() const
{
    const document::TdtpDocument* document = fields_.labelDocument();
    if (document && document->ReadOnly())
        return false;   // a locked label cannot have been changed by the user
    // Before the first MarkLabelUnchanged the stored record is empty, so it differs from any
    // record and the label counts as changed. A layout field edited while the document itself is
    // untouched also counts as a change.
    return (document && document->Modified()) || unchangedLayout_ != currentLayoutRecord();
}

bool ProjectCommands::ConfirmLabelMayBeDropped()
{
    if (!LabelChanged())
        return true;
    // Without an asking hook, a changed label is dropped as if Discard were chosen. Save returns
    // the dialog save's result, so cancelling the Save dialog also cancels the drop.
    switch (askUnsavedChanges ? askUnsavedChanges() : UnsavedChoice::Discard) {
    case UnsavedChoice::Save:
        return saveThroughDialog();
    case UnsavedChoice::Discard:
        return true;
    case UnsavedChoice::Cancel:
        break;
    }
    return false;
}

void ProjectCommands::OpenProjectDialog()
{
    if (!ConfirmLabelMayBeDropped())
        return;
    // A cancelled dialog gives an empty path. openConfirmed still refreshes the tabs and the zoom.
    const QString file = chooseOpenFile(text_(1), documentFolder());
    openConfirmed(file);
}

void ProjectCommands::OpenProjectFile(const QString& path)
{
    // A path that is not a file is reported before the question about a changed label, so the user
    // is not asked to save for nothing.
    if (!QFileInfo(path).isFile()) {
        showError(text_(kNoSuchProjectText).arg(path));
        return;
    }
    // The absolute path is what becomes the current project file.
    if (ConfirmLabelMayBeDropped())
        openConfirmed(QFileInfo(path).absoluteFilePath());
}

void ProjectCommands::openConfirmed(const QString& file)
{
    // The current file changes only on a successful open. The print-mode tabs and the zoom are
    // refreshed whether or not anything was opened.
    if (!file.isEmpty() && OpenProject(file))
        currentProjectFile_ = file;
    if (updatePrintModeTabs)
        updatePrintModeTabs();
    if (fields_.zoomToPage)
        fields_.zoomToPage();
}

bool ProjectCommands::OpenProject(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    WaitCursor wait;
    project::TBackupFile archive;
    bool errorShown = false;
    // Archive errors are shown at once and remembered, so that applyProjectFiles does not add its
    // own generic message.
    archive.OnError = [&](int, const std::string& message) {
        errorShown = true;
        showError(QString::fromStdString(message));
    };
    const std::optional<project::ProjectFiles> files =
        project::RestoreProject(toPath(path), toPath(programFolder_), archive);
    // A nullopt result always adds the generic archive text, even when OnError has already shown a
    // message.
    if (!files) {
        showError(text_(kCannotReadArchiveText));
        return false;
    }
    return applyProjectFiles(*files, errorShown);
}

bool ProjectCommands::applyProjectFiles(const project::ProjectFiles& files, bool errorShown)
{
    document::TdtpDocument* document = fields_.labelDocument();
    const QString documentFile = fromPath(files.document);
    // The file is probed before the reset, so a document that does not load leaves the current
    // label and layout as they were.
    if (!document || !documentLoads(documentFile)) {
        if (!errorShown)
            showError(text_(kCannotReadFileText));
        return false;
    }
    // The reset comes only once the file is known to load. It gives the load an empty document
    // with a new label's design settings.
    ResetLabelDocument();
    try {
        document->LoadFromFile(documentFile);
        // A stored read-only flag may lock the label; it never unlocks a locked design.
        if (designLocked)
            document->SetReadOnly(true);
        setDefaultMarginsToZero(*document);
        // The page keeps the size stored in "sv1.tp": the label fields are not applied to it.
        if (const auto record = project::ReadLayoutRecord(files.layout))
            applyLayoutRecord(*record);
    } catch (const std::exception&) {
        // What was applied so far stays.
    }
    // The baseline is taken even after a partial failure inside the try, so whatever was loaded
    // counts as unchanged.
    MarkLabelUnchanged();
    // Warned after the load, so the list concerns the fonts of the newly loaded label.
    reportMissingFonts(*document);
    return true;
}

void ProjectCommands::reportMissingFonts(const document::TdtpDocument& document)
{
    const QStringList missing = labelshapes::NewlyMissingFonts(document);
    // NewlyMissingFonts decides which names count. An empty list, or no warning hook, shows
    // nothing.
    if (missing.isEmpty() || !showWarning)
        return;
    QStringList quoted;
    for (const QString& name : missing)
        quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
    // Example: with fonts A and B missing, the first argument reads "A", "B" (each quoted, joined
    // by a comma and a space); the second names the family used instead.
    showWarning(text_(kMissingFontsText).arg(quoted.join(QStringLiteral(", ")), document::FallbackFontFamily()));
}

void ProjectCommands::applyLayoutRecord(const project::LayoutRecord& record)
{
    // The stored lengths are already in the stored unit: selecting it must not convert them.
    fields_.setReady(false);
    if (const std::optional<sheet::Unit> unit = project::RecordUnit(record))
        fields_.ShowUnit(*unit);
    fields_.setReady(true);
    fields_.setSizeListIndex(record.sizeListIndex);
    // The record is read in the unit now displayed. The lines above switched the display to the
    // stored unit when the record had one.
    fields_.ShowLayout(project::ToSheetLayout(record, fields_.displayUnit()));
    // A stored 1 means fine; any other value means not fine.
    if (setFineBarcodeQuality)
        setFineBarcodeQuality(record.fineBarcodeQuality == 1);
}

void ProjectCommands::SaveProject()
{
    saveThroughDialog();
}

bool ProjectCommands::saveThroughDialog()
{
    // The Save dialog is shown every time, even when a current project file is known.
    QString target = chooseSaveFile(text_(2), documentFolder());
    if (target.isEmpty())
        return false;
    // Example: "label" becomes "label.tly", while "label.txt" keeps its own suffix.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".tly");
    // Overwriting is asked here with texts 126 and 248, because the dialog's own confirmation is
    // switched off. A No cancels the whole save.
    if (QFileInfo::exists(target) && !askYesNo(text_(126), text_(248)))
        return false;
    return SaveProjectTo(target);
}

bool ProjectCommands::SaveProjectTo(const QString& path)
{
    document::TdtpDocument* document = fields_.labelDocument();
    if (!document)
        return false;
    WaitCursor wait;
    project::TBackupFile archive;
    // Archive errors are only shown. SaveProject's return value alone decides whether the save
    // counts as done.
    archive.OnError = [this](int, const std::string& message) { showError(QString::fromStdString(message)); };
    const project::LayoutRecord record = currentLayoutRecord();
    bool saved = false;
    try {
        // SaveProject calls back with the file the document must write itself to. It receives the
        // layout record and the archive for the rest.
        saved = project::SaveProject(
            toPath(programFolder_), toPath(path),
            [document](const std::filesystem::path& file) { document->SaveToFile(fromPath(file)); }, record, archive);
    } catch (const std::exception& error) {
        // The archive is only written once both scratch files exist: the target is untouched.
        showError(text_(kCannotWriteArchiveText) + QLatin1Char('\n')
                  + QString::fromUtf8(error.what()));
        return false;
    }
    // Only a written project becomes the current file and the new baseline. A false result keeps
    // the label counted as changed.
    if (saved) {
        currentProjectFile_ = path;
        MarkLabelUnchanged();
    }
    return saved;
}

bool OpenDefaultLabel(ProjectCommands& commands)
{
    const QString& programFolder = commands.programFolder();
    try {
        const QString locked = programFolder + QStringLiteral("deflabb.tly");
        // The locked default wins: when "deflabb.tly" exists, "deflab.tly" is never looked at,
        // even if opening the locked one fails.
        if (QFileInfo(locked).isFile())
            return commands.OpenProject(locked);
        const QString editable = programFolder + QStringLiteral("deflab.tly");
        // Its result is ignored. Opening the editable default never makes the function return
        // true, so the design stays unlocked.
        if (QFileInfo(editable).isFile())
            commands.OpenProject(editable);
    } catch (...) {
        // Start-up goes on without a default label.
    }
    return false;
}

} // namespace tessaly::app
