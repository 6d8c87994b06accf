// Loading a project for a headless print run.
#include "batch/PrintJobInput.h"

#include "batch/BatchError.h"
#include "labelshapes/ResolvePage.h"
#include "project/ProjectFile.h"

#include <QString>
#include <QTemporaryDir>

#include <exception>
#include <new>
#include <system_error>

namespace tessaly::batch {

namespace {

// Every fault in the project's content ends here, with ExitCode::Project and the project's path in
// the message.
[[noreturn]] void Damaged(const std::filesystem::path& projectFile, const std::string& why)
{
    throw BatchError(ExitCode::Project, "cannot open project " + projectFile.string() + ": " + why);
}

// Running out of memory is the machine's state, not a fault of the project.
[[noreturn]] void OutOfMemory(const std::filesystem::path& projectFile)
{
    throw BatchError(ExitCode::Output, "cannot open project " + projectFile.string() + ": out of memory");
}

// Loads the label from the restored document file. Only the first shape error the document reports
// is kept, and a document without pages is refused.
std::unique_ptr<document::TdtpDocument> LoadLabel(const std::filesystem::path& projectFile,
                                                  const std::filesystem::path& documentFile)
{
    // The error_code overload keeps a file system error from throwing; such an error reads as a
    // missing label document.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(documentFile, ec))
        Damaged(projectFile, "it holds no label document");
    auto label = std::make_unique<document::TdtpDocument>();
    QString shapeError;
    label->OnLoadError = [&shapeError](document::TdtpDocument*, document::TdtpShape*, const QString& error) {
        if (shapeError.isEmpty())
            shapeError = error;
    };
    try {
        label->LoadFromFile(QString::fromStdString(documentFile.string()));
    } catch (const std::bad_alloc&) {
        OutOfMemory(projectFile);
    } catch (const std::exception& error) {
        Damaged(projectFile, std::string("the label document is damaged (") + error.what() + ")");
    }
    if (!shapeError.isEmpty())
        Damaged(projectFile, "a shape of the label cannot be read (" + shapeError.toStdString() + ")");
    if (label->PageCount() < 1)
        Damaged(projectFile, "the label document has no page");
    // A loaded document with no current page is set to its first page, which exists after the page
    // count check.
    if (!label->CurrentPage())
        label->SetCurrentPageIndex(0);
    return label;
}

} // namespace

// Restores the project archive into a temporary folder, then loads the label and the sheet layout
// from it and checks the layout. Each failure throws BatchError.
PrintJobInput LoadPrintJob(const std::filesystem::path& projectFile)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(projectFile, ec))
        throw BatchError(ExitCode::Project, "project file not found: " + projectFile.string());

    // The temporary folder is removed when scratch goes out of scope at return, so everything
    // needed must be loaded from it before then.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw BatchError(ExitCode::Output, "cannot create a temporary folder: " + scratch.errorString().toStdString());
    const std::filesystem::path scratchRoot = scratch.path().toStdString();

    std::string archiveError;
    project::TBackupFile archive;
    // Only the first archive error is kept. It is checked after the restore, even when the restore
    // returned files.
    archive.OnError = [&archiveError](int, const std::string& text) {
        if (archiveError.empty())
            archiveError = text;
    };
    std::optional<project::ProjectFiles> files;
    try {
        files = project::RestoreProject(projectFile, scratchRoot, archive);
    } catch (const std::bad_alloc&) {
        OutOfMemory(projectFile);
    } catch (const std::exception& error) {
        Damaged(projectFile, error.what());
    }
    if (!files)
        Damaged(projectFile, "it is not a project archive");
    if (!archiveError.empty())
        Damaged(projectFile, archiveError);

    PrintJobInput input;
    input.label = LoadLabel(projectFile, files->document);
    const auto record = project::ReadLayoutRecord(files->layout);
    if (!record)
        Damaged(projectFile, "it holds no sheet layout");
    input.layout = project::ToSheetLayout(*record, sheet::Unit::Millimetre);
    // Lengths no window could have saved (not a number, none, negative, endless) print blank pages.
    if (const std::string problem = sheet::SheetLayoutProblem(input.layout); !problem.empty())
        Damaged(projectFile, "its sheet layout is damaged: " + problem);
    input.fineBarcodeQuality = record->fineBarcodeQuality == 1;
    // usesRecordFields decides the mode Print uses when no mode is given.
    input.usesRecordFields = labelshapes::PageUsesSource(*input.label->CurrentPage(), 2);
    return input;
}

} // namespace tessaly::batch
