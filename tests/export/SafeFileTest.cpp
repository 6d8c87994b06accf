// A failed export leaves nothing behind: a folder that does not exist, and a disk that fills
// up while the file is written (a file size limit stands in for the full disk, which works the
// same way for root), for every writer; an existing file stays as it was.
#include "ExportTestSupport.h"

#include "export/BarcodeFormats.h"
#include "export/ExportError.h"
#include "export/LabelImage.h"
#include "export/SafeFile.h"

#include "document/core/Document.h"

#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace tessaly::exporting {
namespace {

// Writes beyond `bytes` fail with "File too large" while the object lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

ExportBarcodeImage Drawn()
{
    ExportBarcodeRequest request;
    request.type = barcode::bcCode128B;
    request.value = "A failed export leaves nothing behind";
    request.height = 200;
    request.module = 4;
    return DrawExportBarcode(request);
}

QStringList Entries(const QTemporaryDir& folder)
{
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(SafeExport, BarcodeFilesInAMissingFolderFailAndCreateNothing)
{
    QTemporaryDir folder;
    const ExportBarcodeImage drawn = Drawn();
    for (const BarcodeFileFormat& format : BarcodeFileFormats()) {
        const QString file = folder.filePath(QStringLiteral("missing/code.") + format.extension);
        EXPECT_THROW(ExportBarcodeImageFile(format, file, drawn), ExportError) << format.item.toStdString();
        EXPECT_TRUE(Entries(folder).isEmpty());
    }
}

TEST(SafeExport, BarcodeFilesOnAFullDiskFailAndKeepTheOldFile)
{
    QTemporaryDir folder;
    const ExportBarcodeImage drawn = Drawn();
    for (const BarcodeFileFormat& format : BarcodeFileFormats()) {
        const QString file = folder.filePath(QStringLiteral("code.") + format.extension);
        WriteFileSafely(file, "earlier export");
        {
            FileSizeLimit limit(512);
            EXPECT_THROW(ExportBarcodeImageFile(format, file, drawn), ExportError) << format.item.toStdString();
        }
        EXPECT_EQ(test::ReadAll(file), QByteArray("earlier export")) << format.item.toStdString();
        EXPECT_EQ(Entries(folder), QStringList{QFileInfo(file).fileName()}) << format.item.toStdString();
        QFile::remove(file);
        // And with room enough the same export succeeds.
        ExportBarcodeImageFile(format, file, drawn);
        EXPECT_GT(QFileInfo(file).size(), 512) << format.item.toStdString();
        QFile::remove(file);
    }
}

TEST(SafeExport, LabelFilesOnAFullDiskOrInAMissingFolderLeaveNothing)
{
    document::TdtpDocument label;
    label.SetPageWidth(100);
    label.SetPageHeight(60);
    label.SetUndoEnabled(false);
    QTemporaryDir folder;
    for (const LabelFileFormat& format : LabelFileFormats()) {
        const QString name = format.name.toStdString().c_str();
        EXPECT_THROW(format.write(folder.filePath(QStringLiteral("missing/label.") + format.extension), *label.Pages(0), 8, nullptr),
                     ExportError) << name.toStdString();
        EXPECT_TRUE(Entries(folder).isEmpty()) << name.toStdString();
        const QString file = folder.filePath(QStringLiteral("label.") + format.extension);
        {
            FileSizeLimit limit(256);
            EXPECT_THROW(format.write(file, *label.Pages(0), 8, nullptr), ExportError) << name.toStdString();
        }
        EXPECT_TRUE(Entries(folder).isEmpty()) << name.toStdString();
    }
}

} // namespace
} // namespace tessaly::exporting
