// The PDF and image sinks: one page or image per sheet, the size of the sheet.
#include "print/PdfFileSink.h"
#include "print/PrintRun.h"
#include "RecordingSink.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

namespace tessaly::print {
namespace {

struct SinkFixture {
    document::TdtpPage label;
    values::Tvaleurspeciale calculator;
    RunSetup setup;
    SinkFixture()
    {
        label.SetSize(60, 20);
        setup.labelPage = &label;
        setup.layout.pageWidth = 200;
        setup.layout.pageHeight = 100;
        setup.layout.outerMarginX = 10;
        setup.layout.outerMarginY = 10;
        setup.calculator = &calculator;
    }
};

int PdfPageCount(const QString& file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = pdf.readAll();
    return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "));
}

TEST(PdfSink, WritesOnePagePerSheetInOneFile)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("run.pdf"));
    SinkFixture run;
    {
        PdfSheetSink sink(file);
        const RunResult result = PrintLabels(run.setup, sink, 20, 1);
        EXPECT_TRUE(result.Completed());
        EXPECT_EQ(result.sheetsPrinted, 2);
        sink.Finish();
        EXPECT_EQ(sink.PageCount(), 2);
    }
    EXPECT_EQ(PdfPageCount(file), 2);
}

// The window's runs leave ending the file to the sink going away: the file is whole.
TEST(PdfSink, EndsTheFileWhenLetGoUnfinished)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("run.pdf"));
    SinkFixture run;
    {
        PdfSheetSink sink(file);
        EXPECT_TRUE(PrintLabels(run.setup, sink, 1, 1).Completed());
    }
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.endsWith("%%EOF\n"));
    EXPECT_TRUE(bytes.contains("trailer"));
    EXPECT_EQ(PdfPageCount(file), 1);
}

// The window's and the batch's PDF file: an older file of the name stays whole until the run's
// own file is committed onto it; a run dropped, or one that printed nothing, leaves the old file
// and no file of its own behind.
TEST(PdfFileSink, ReplacesTheTargetOnlyWhenCommitted)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("run.pdf"));
    const auto writeOld = [&] {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    };
    const auto content = [&] {
        QFile pdf(file);
        return pdf.open(QIODevice::ReadOnly) ? pdf.readAll() : QByteArray();
    };
    const auto onlyTheTarget = [&] { return QDir(folder.path()).entryList(QDir::Files) == QStringList{"run.pdf"}; };
    SinkFixture run;
    writeOld();
    {
        PdfFileSink dropped(file);
        EXPECT_TRUE(PrintLabels(run.setup, dropped, 1, 1).Completed());
    }
    EXPECT_EQ(content(), "old");
    EXPECT_TRUE(onlyTheTarget());
    {
        PdfFileSink empty(file);
        EXPECT_THROW(empty.Commit(), std::runtime_error);
    }
    EXPECT_EQ(content(), "old");
    EXPECT_TRUE(onlyTheTarget());
    {
        PdfFileSink sink(file);
        EXPECT_TRUE(PrintLabels(run.setup, sink, 20, 1).Completed());
        EXPECT_EQ(content(), "old") << "replaced before the end";
        sink.Commit();
    }
    EXPECT_EQ(PdfPageCount(file), 2);
    EXPECT_TRUE(onlyTheTarget());
    EXPECT_THROW(PdfFileSink(folder.filePath(QStringLiteral("missing/run.pdf"))), std::runtime_error);
}

TEST(PrinterSink, StartsOneJobPerSheet)
{
    // A printer writing to a file: every job rewrites the file, so one page is left of two sheets.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("job.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    SinkFixture run;
    PrinterSheetSink sink(printer);
    const RunResult result = PrintLabels(run.setup, sink, 20, 1);
    EXPECT_TRUE(result.Completed()) << result.error.toStdString();
    EXPECT_EQ(result.sheetsPrinted, 2);
    EXPECT_EQ(PdfPageCount(file), 1);
}

TEST(ImageSink, DeliversAnImagePerSheetAtTheGivenResolution)
{
    SinkFixture run;
    std::vector<QSize> sizes;
    ImageSheetSink sink(4.0f, [&](const QImage& image, int number) {
        EXPECT_EQ(number, int(sizes.size()) + 1);
        sizes.push_back(image.size());
    });
    PrintFullSheets(run.setup, sink, 2);
    EXPECT_EQ(sizes, (std::vector<QSize>{QSize(800, 400), QSize(800, 400)}));
}

TEST(ImageSink, RefusesSheetsTooLargeToHold)
{
    struct Case { double width, height; };
    // Too many labels on one sheet; a sheet image beyond 2^28 pixels.
    for (const Case c : {Case{1e6, 1e6}, Case{200, 30000}}) {
        SinkFixture run;
        run.setup.layout.pageWidth = c.width;
        run.setup.layout.pageHeight = c.height;
        run.label.SetSize(200, 30000);
        if (c.width > 1e5)
            run.label.SetSize(1, 1);
        ImageSheetSink sink(11.8f, [](const QImage&, int) { FAIL(); });
        const RunResult result = PrintFullSheets(run.setup, sink, 1);
        EXPECT_FALSE(result.error.isEmpty());
    }
}

} // namespace
} // namespace tessaly::print
