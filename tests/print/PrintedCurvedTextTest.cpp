// A database run of 100 records whose label holds a curved text of field 2, printed to PDF:
// every record's text is in the file as text (pdftotext finds it), bent along its arc.
#include "RecordingSink.h"
#include "PrintedRunSupport.h"

#include "labelshapes/CurvedTextShape.h"
#include "labelshapes/LabelShapes.h"
#include "print/LabelShapeHooks.h"
#include "print/SheetSinks.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaly::print {
namespace {

// Record j holds "REC-j" in field 2 (three digits) and something else in field 1.
class NumberedRecords final : public RecordCursor {
public:
    // The cursor's only record; MoveTo and Restore just set its number, so Current() always shows
    // the record at Position(), and number 0 means there is no current record.
    class Record final : public data::CurrentRecordSource {
    public:
        int number = 0;
        bool hasCurrentRecord() const override { return number > 0; }
        // Field 1 gets a fixed text so that only field 2 differs between records; any other field
        // number gives an empty string.
        std::string fieldValue(int n) const override
        {
            if (n == 1) return "field one";
            if (n != 2) return {};
            char text[16];
            // The %03d pads the number to three digits, so record 7 gives "REC-007" and record 100
            // gives "REC-100".
            std::snprintf(text, sizeof text, "REC-%03d", number);
            return text;
        }
        std::int64_t recordNumber() const override { return number; }
        // Each record asks for a single copy, so the 100 records make exactly 100 labels.
        std::optional<std::int64_t> quantity() const override { return 1; }
    };
    explicit NumberedRecords(int count) : FCount(count) {}
    int RecordCount() const override { return FCount; }
    void MoveTo(int j) override { FRecord.number = j; }
    const data::CurrentRecordSource& Current() const override { return FRecord; }
    int Position() const override { return FRecord.number; }
    void Restore(int position) override { FRecord.number = position; }

private:
    int FCount;
    Record FRecord;
};

TEST(PrintedCurvedText, EveryRecordsFieldIsPrintedAsTextAlongTheArc)
{
    labelshapes::RegisterLabelShapes();
    document::TdtpDocument label;
    label.SetPageWidth(66.67f);
    label.SetPageHeight(25.4f);
    label.SetUndoEnabled(false);
    auto curved = std::make_unique<labelshapes::TdtpTextecourbeetenduShape>();
    auto* text = curved.get();
    label.Pages(0)->AddChild(std::move(curved));
    values::ValueSource source;
    source.valueType = 2;
    // The source reads field 2, the field whose value is REC-nnn.
    source.fieldNumber = 2;
    text->SetSource(source);
    text->SetFontName(QStringLiteral("Arial"));
    text->SetFontHeight(5);
    // The [*2*] placeholder must be replaced by each record's value; the check near the end makes
    // sure it never reaches the PDF as it is.
    text->SetText(QStringLiteral("[*2*]"));
    text->SetCurveAngle(10);
    text->SetPosition(5, 5);

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("curved.pdf"));
    values::Tvaleurspeciale calculator;
    RunSetup setup = testing::LabelRunSetup(label.Pages(0), testing::Avery5160(), calculator);
    NumberedRecords records(100);
    {
        PdfSheetSink sink(pdf);
        const RunResult result = PrintDatabase(setup, sink, records, {1, {}});
        ASSERT_TRUE(result.Completed()) << result.error.toStdString();
        // 100 labels at 30 per sheet fill three sheets and put 10 on a fourth.
        EXPECT_EQ(result.sheetsPrinted, 4);  // 30 labels a sheet
        // Finish is called inside the block, before the sink is destroyed and before pdftotext
        // reads the file.
        sink.Finish();
    }
    QProcess extract;
    // Passing "-" as the output file makes pdftotext write the text to standard output.
    extract.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(extract.waitForFinished(60000));
    // Characters turned along the arc may come out with spaces or breaks between them.
    QString found = QString::fromUtf8(extract.readAllStandardOutput());
    // Removing every whitespace character joins the letters that the arc split apart, so each
    // REC-nnn can be searched for whole.
    found.remove(QRegularExpression(QStringLiteral("\\s")));
    // Checking the first record first stops the test with a sample of the extracted text when
    // nothing was found, instead of reporting 100 failures.
    ASSERT_TRUE(found.contains(QStringLiteral("REC-001"))) << found.left(300).toStdString();
    for (int j = 1; j <= 100; ++j) {
        // The padding matches the %03d in fieldValue: j = 5 gives "REC-005".
        const QString expected = QStringLiteral("REC-%1").arg(j, 3, 10, QLatin1Char('0'));
        EXPECT_TRUE(found.contains(expected)) << expected.toStdString();
    }
    EXPECT_FALSE(found.contains(QStringLiteral("[*2*]")));
    // The sheet shows ink where the first label's text is.
    const QImage page = testing::RasterisePage(pdf, 1, folder.path());
    ASSERT_FALSE(page.isNull());
    // The cell's rectangle is worked out at 300 DPI, the same resolution RasterisePage uses by
    // default.
    const QRect cell = testing::CellRectPx(sheet::SheetGrid(sheet::GeometryOf(setup.layout)),
                                           sheet::GeometryOf(setup.layout), 1);
    int dark = 0;
    const QImage first = page.copy(cell);
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            dark += qGray(first.pixel(x, y)) < 128;
    // More than 100 pixels darker than mid-grey show that the text was drawn inside the first
    // cell.
    EXPECT_GT(dark, 100);
}

} // namespace
} // namespace tessaly::print
