// A database run whose labels show the product photo their record names: 50 records over five
// photos, two of them missing and one damaged. Every label of a readable photo shows it (mean
// colour of its box on the rasterised PDF), the others an empty frame, and the run reports the
// records whose picture could not be shown.
#include "PrintedRunSupport.h"

#include "document/core/Document.h"
#include "labelshapes/PictureShape.h"
#include "print/LabelShapeHooks.h"
#include "print/PrintRun.h"
#include "print/SheetSinks.h"
#include "values/SpecialValueCalculator.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <set>

namespace tessaly::print {
namespace {

// Record j names photo (j - 1) % 5 + 1 in field 4.
class PhotoRecords final : public RecordCursor, public data::CurrentRecordSource {
public:
    int RecordCount() const override { return 50; }
    void MoveTo(int j) override { current_ = j; }
    const data::CurrentRecordSource& Current() const override { return *this; }
    bool hasCurrentRecord() const override { return current_ > 0; }
    std::string fieldValue(int n) const override
    {
        return n == 4 ? "product" + std::to_string(PhotoOf(current_)) + ".jpg" : std::string();
    }
    std::int64_t recordNumber() const override { return current_; }
    std::optional<std::int64_t> quantity() const override { return 1; }
    static int PhotoOf(int record) { return (record - 1) % 5 + 1; }

private:
    int current_ = 0;
};

bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

TEST(PrintedFieldPicture, EachLabelShowsItsRecordsPhotoOrAnEmptyFrame)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Photos 1 and 2 exist; 3 is damaged; 4 and 5 are missing.
    const QRgb colours[] = {0, qRgb(220, 30, 30), qRgb(30, 180, 40), 0, 0, 0};
    for (int photo : {1, 2}) {
        QImage image(1600, 1200, QImage::Format_RGB32);
        image.fill(colours[photo]);
        ASSERT_TRUE(image.save(folder.filePath(QStringLiteral("product%1.jpg").arg(photo)), "JPG", 90));
    }
    QFile damaged(folder.filePath(QStringLiteral("product3.jpg")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) + QByteArray(500, 'x'));
    damaged.close();

    document::TdtpDocument label;
    label.SetPageWidth(50);
    label.SetPageHeight(30);
    label.SetUndoEnabled(false);
    auto picture = std::make_unique<labelshapes::TdtpBitmapShapeetendu>();
    picture->SetPictureKind(labelshapes::TdtpBitmapShapeetendu::RecordField);
    picture->SetFieldNumber(4);
    picture->SetPictureFolder(folder.path());
    picture->SetBounds(5, 5, 40, 20);
    picture->ShowPlaceholder(false);
    label.AddShape(std::move(picture));

    values::Tvaleurspeciale calculator;
    // 2 x 5 labels a sheet: 5 sheets
    RunSetup setup = testing::LabelRunSetup(label.Pages(0), testing::PlainSheet(50, 30, 100, 150), calculator);
    PhotoRecords records;
    const QString pdf = folder.filePath(QStringLiteral("photos.pdf"));
    RunResult result;
    {
        PdfSheetSink sink(pdf);
        result = PrintDatabase(setup, sink, records, {});
        sink.Finish();
    }
    ASSERT_TRUE(result.Completed()) << result.error.toStdString();
    ASSERT_EQ(result.sheetsPrinted, 5);

    std::set<std::int32_t> reported;
    for (const LabelFailure& failure : result.failures) {
        reported.insert(failure.record);
        EXPECT_TRUE(failure.message.contains(QStringLiteral("product%1.jpg").arg(PhotoRecords::PhotoOf(failure.record))))
            << failure.message.toStdString();
    }
    std::set<std::int32_t> expectedReported;
    for (int record = 1; record <= 50; ++record)
        if (PhotoRecords::PhotoOf(record) >= 3)
            expectedReported.insert(record);
    EXPECT_EQ(reported, expectedReported);

    const sheet::GridGeometry geometry = sheet::GeometryOf(setup.layout);
    const sheet::SheetGrid grid(geometry);
    ASSERT_EQ(grid.LabelsPerPage(), 10);
    constexpr int kDpi = 100;
    const double dpm = kDpi / 25.4;
    for (int sheet = 1; sheet <= 5; ++sheet) {
        const QImage page = testing::RasterisePage(pdf, sheet, folder.path(), kDpi).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(page.isNull());
        for (int cell = 1; cell <= 10; ++cell) {
            const int record = (sheet - 1) * 10 + cell;
            const sheet::CellPlacement at = grid.Placement(cell);
            // The picture's box without its outer pixel rows.
            const QRect box(int((at.left + 6) * dpm), int((at.top + 6) * dpm), int(38 * dpm), int(18 * dpm));
            const QRgb mean = testing::MeanColour(page.copy(box));
            const int photo = PhotoRecords::PhotoOf(record);
            const QRgb expected = colours[photo] ? colours[photo] : qRgb(255, 255, 255);   // the empty frame is white
            EXPECT_TRUE(Near(mean, expected, 12)) << "record " << record << " mean " << std::hex << mean;
        }
    }
}

} // namespace
} // namespace tessaly::print
