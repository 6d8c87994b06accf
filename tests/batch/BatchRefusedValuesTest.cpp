// Runs that print with errors, status 8: a database run of 50 records of which four hold values
// the engines refuse (a letter in an EAN-13 value, an empty DataMatrix value), where the other
// symbols read right and standard error names exactly those four labels; and a label holding
// content of a class this version does not know, which warns once.
#include "BatchFixture.h"

#include "data/csv/ImportSettings.h"
#include "document/core/ShapeRegistry.h"
#include "document/shapes/BitmapShape.h"
#include "labelshapes/DatamatrixShape.h"

#include <QRegularExpression>

#include <pugixml.hpp>

#include <set>

namespace tessaly::batch {
namespace {

constexpr int kRecords = 50;
const std::set<int> kBadEan{7, 23};
const std::set<int> kEmptyMatrix{31, 44};

// Thirteen digits with a right check digit, different for every record.
QString EanOf(int record)
{
    const QString twelve = QStringLiteral("400123%1").arg(record, 6, 10, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelve[i].digitValue() * (i % 2 ? 3 : 1);
    return twelve + QString::number((10 - sum % 10) % 10);
}

QString MatrixOf(int record) { return QStringLiteral("DM-%1").arg(record); }

template <class Shape>
void AddFieldShape(document::TdtpDocument& label, std::unique_ptr<Shape> shape, int field, QRectF bounds)
{
    values::ValueSource source;
    source.valueType = 2;
    source.fieldNumber = field;
    shape->SetSource(source);
    shape->SetBounds(float(bounds.x()), float(bounds.y()), float(bounds.width()), float(bounds.height()));
    label.Pages(0)->AddChild(std::move(shape));
}

TEST_F(BatchCommand, RefusedValuesPrintWithoutTheirSymbolAndAreNamedWithStatus8)
{
    document::TdtpDocument label;
    label.SetUndoEnabled(false);
    label.SetPageWidth(60);
    label.SetPageHeight(30);
    auto ean = std::make_unique<labelshapes::TdtpBarCodeShape>();
    ean->SetInsertionDefaults();
    ean->Barcode().SetTyp(barcode::bcCodeEAN13);
    ean->SetTextAff("[*1*]");
    AddFieldShape(label, std::move(ean), 1, {2, 2, 36, 26});
    auto matrix = std::make_unique<labelshapes::TdtpBDatamatrixShape>();
    matrix->SetInsertionDefaults();
    matrix->SetTextAff("[*2*]");
    AddFieldShape(label, std::move(matrix), 2, {42, 8, 14, 14});
    const QString project = SaveProject(label, "refused.tly");

    WriteTwoFieldImportSettings();
    QByteArray csv;
    for (int r = 1; r <= kRecords; ++r) {
        const QString code = kBadEan.count(r) ? EanOf(r).left(12) + "A" : EanOf(r);
        csv += (code + "," + (kEmptyMatrix.count(r) ? QString() : MatrixOf(r)) + "\n").toUtf8();
    }
    WriteFile("articles.csv", csv);

    const Outcome r = Run({project, "--import", Path("articles.csv"), "--png", Path("png")});
    EXPECT_EQ(r.status, 8) << r.errors.toStdString();

    // Every label printed, two a sheet; the refused symbols are missing, the others read right.
    for (int record = 1; record <= kRecords; ++record) {
        const QImage sheet(Path("png/sheet-%1.png").arg((record + 1) / 2, 4, 10, QChar('0')));
        ASSERT_FALSE(sheet.isNull()) << "record " << record;
        const int half = sheet.height() / 2, top = (record % 2 ? 0 : half);
        const QImage left = sheet.copy(0, top, sheet.width() * 2 / 3, half);
        // The DataMatrix (42, 8 mm, about 4 mm wide) with a close quiet zone: ZXing misses a small
        // one in a wide crop.
        const double dpm = sheet.width() / 60.0;
        const QImage right = sheet.copy(int(39 * dpm), top + int(5 * dpm), int(12 * dpm), int(12 * dpm));
        EXPECT_EQ(Decode(left, ZXing::BarcodeFormat::EAN13),
                  kBadEan.count(record) ? "<not decoded>" : EanOf(record).toStdString())
            << "record " << record;
        EXPECT_EQ(Decode(right, ZXing::BarcodeFormat::DataMatrix),
                  kEmptyMatrix.count(record) ? "<not decoded>" : MatrixOf(record).toStdString())
            << "record " << record;
    }
    EXPECT_FALSE(QFile::exists(Path("png/sheet-0026.png")));

    // One line per refused label: sheet, cell, record, shape and the engine's message.
    std::set<int> named;
    int lines = 0;
    const QRegularExpression line(QStringLiteral("^tessaly-batch: sheet (\\d+), cell (\\d+), record (\\d+), (\\w+): .+$"),
                                  QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(r.errors); match.hasNext(); ++lines) {
        const QRegularExpressionMatch m = match.next();
        const int record = m.captured(3).toInt();
        named.insert(record);
        EXPECT_EQ(m.captured(1).toInt(), (record + 1) / 2);
        EXPECT_EQ(m.captured(2).toInt(), record % 2 ? 1 : 2);
        EXPECT_EQ(m.captured(4), kBadEan.count(record) ? "TdtpBarCodeShape" : "TdtpBDatamatrixShape");
    }
    EXPECT_EQ(lines, 4) << r.errors.toStdString();
    EXPECT_EQ(named, (std::set<int>{7, 23, 31, 44})) << r.errors.toStdString();
}

TEST_F(BatchCommand, ContentOfUnknownClassesPrintsWithAWarningAndStatus8)
{
    document::TdtpDocument label;
    label.SetUndoEnabled(false);
    label.SetPageWidth(60);
    label.SetPageHeight(30);
    auto code = std::make_unique<labelshapes::TdtpBarCodeShape>();
    code->SetInsertionDefaults();
    code->SetBounds(2, 2, 56, 26);
    label.Pages(0)->AddChild(std::move(code));
    // As a newer version wrote it.
    pugi::xml_document newer;
    pugi::xml_node element = newer.append_child("Shape");
    element.append_child("ClassName").text().set("TdtpHologramShape");
    element.append_child("Foil").text().set("gold");
    std::unique_ptr<document::TdtpShape> unknown = document::CreateShape(QStringLiteral("TdtpHologramShape"));
    unknown->LoadFromXml(element);
    label.Pages(0)->AddChild(std::move(unknown));
    const QString project = SaveProject(label, "newer.tly");

    const Outcome r = Run({project, "--pdf", Path("out.pdf")});
    EXPECT_EQ(r.status, 8) << r.errors.toStdString();
    EXPECT_TRUE(QFile::exists(Path("out.pdf")));
    EXPECT_EQ(r.errors.count(QStringLiteral("cannot draw")), 1) << r.errors.toStdString();
}

// A picture stored in the label whose bytes do not decode is reported like a picture a record
// names: a line naming the label and the shape, status 8, the label printed without it.
TEST_F(BatchCommand, UndecodablePictureStoredInTheLabelIsNamedWithStatus8)
{
    const struct {
        const char* file;
        QByteArray bytes;
    } cases[] = {
        {"start.jpg", QByteArray::fromHex("FFD8FF")},
        {"cut.hck", QByteArray(24, '\x01')},
        {"noise.bmp", QByteArray("BM") + QByteArray(40, '\x7F')},
    };
    for (const auto& c : cases) {
        WriteFile(c.file, c.bytes);
        document::TdtpDocument label;
        label.SetUndoEnabled(false);
        label.SetPageWidth(60);
        label.SetPageHeight(30);
        auto picture = std::make_unique<document::TdtpBitmapShape>();
        picture->Resource().LoadFromFile(Path(c.file));
        picture->SetBounds(2, 2, 20, 20);
        label.Pages(0)->AddChild(std::move(picture));
        const QString project = SaveProject(label, "picture.tly");

        const Outcome r = Run({project, "--mode", "labels", "--count", "1", "--pdf", Path("out.pdf")});
        EXPECT_EQ(r.status, 8) << c.file << "\n" << r.errors.toStdString();
        EXPECT_TRUE(QFile::exists(Path("out.pdf")));
        EXPECT_TRUE(r.errors.contains(QRegularExpression(
            "^tessaly-batch: sheet 1, cell 1, record 1, TdtpBitmapShape: the picture stored in the label cannot be "
            "read: .+$", QRegularExpression::MultilineOption)))
            << c.file << "\n" << r.errors.toStdString();
    }
}

} // namespace
} // namespace tessaly::batch
