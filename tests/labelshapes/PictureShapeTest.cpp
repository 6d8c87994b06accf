// The extended picture shape: fitting, the picture path (with the empty-folder and backslash
// cases), reduction to the needed pixels, the placeholder for missing and damaged files, the
// per-record load and the stored keys.
#include "LabelTestSupport.h"

#include "document/raster/RasterRegistry.h"
#include "labelshapes/LabelShapes.h"
#include "labelshapes/PictureShape.h"
#include "labelshapes/ResolvePage.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaly::labelshapes {
namespace {

// Fit scales the picture to the largest size inside the box that keeps its proportions. With a
// 40x30 box and a 100x200 picture, the height 30 fits and the width becomes 15. Half values round
// to even: a 10x10 box with a 4x1 picture gives a height of 2.5, which becomes 2, and a 4x3
// picture gives 7.5, which becomes 8.
TEST(PictureFit, LargestSizeWithThePicturesProportions)
{
    struct Case {
        float boxW, boxH;
        int picW, picH;
        QSize expected;
    };
    const Case cases[] = {
        {40, 30, 100, 200, {15, 30}},    // landscape box, portrait picture: height fitted
        {30, 40, 200, 100, {30, 15}},    // portrait box, landscape picture: width fitted
        {40, 30, 400, 100, {40, 10}},    // both landscape, picture wider: width fitted
        {40, 30, 110, 100, {33, 30}},    // both landscape, picture squarer: height fitted
        {30, 40, 100, 110, {30, 33}},    // both portrait, picture squarer: width fitted
        {30, 40, 100, 400, {10, 40}},    // both portrait, picture taller: height fitted
        {50, 50, 3, 1, {50, 17}},        // 16.67 rounds to 17
        {10, 10, 4, 1, {10, 2}},         // 2.5 rounds to even: 2
        {10, 10, 4, 3, {10, 8}},         // 7.5 rounds to even: 8
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fit(c.boxW, c.boxH, c.picW, c.picH), c.expected) << c.boxW << "x" << c.boxH << " " << c.picW << "x" << c.picH;
}

// PicturePath trims spaces, turns backslashes into slashes and puts exactly one slash between
// folder and file. An empty folder returns the file as it is, and an empty file leaves a trailing
// slash.
TEST(PicturePath, FolderAndFileJoinWithOneSlash)
{
    EXPECT_EQ(PicturePath("", "/photos/a.jpg"), "/photos/a.jpg");           // fixed pictures: no folder
    EXPECT_EQ(PicturePath(" /photos ", " a.jpg "), "/photos/a.jpg");
    EXPECT_EQ(PicturePath("/photos/", "a.jpg"), "/photos/a.jpg");
    EXPECT_EQ(PicturePath("/photos\\", "sub\\a.jpg"), "/photos/sub/a.jpg");  // written on Windows
    EXPECT_EQ(PicturePath("/photos", ""), "/photos/");
}

class PictureShapeTest : public ::testing::Test {
protected:
    // Screen resolution is 10 pixels per mm, so the 40x30 mm shape needs 400x300 pixels, the size
    // the reduction tests expect.
    PictureShapeTest() : document(test::LabelDocument(100, 80))
    {
        RegisterLabelShapes();
        document->SetScreenDpm(10);
        auto owned = std::make_unique<TdtpBitmapShapeetendu>();
        shape = owned.get();
        document->CurrentPage()->AddChild(std::move(owned));
        shape->SetBounds(5, 5, 40, 30);
    }

    // Writes a single-colour picture in the given format into the temporary folder and returns its
    // path.
    QString WriteImage(const QString& name, int width, int height, QRgb colour, const char* format = "JPG")
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        image.save(path, format);
        return path;
    }

    // Marks the picture as a fixed file with no folder and requests a load, then loads it; reduce
    // and keep are passed on to LoadPicture unchanged.
    void LoadFixed(const QString& path, bool reduce = true, bool keep = false)
    {
        shape->SetPictureKind(TdtpBitmapShapeetendu::FixedFile);
        shape->SetPictureFolder(QString());
        shape->SetPictureFile(path);
        shape->SetLoadRequest(true);
        shape->LoadPicture(reduce, keep);
    }

    // Members are destroyed in reverse order, so the document goes before the temporary folder is
    // removed.
    QTemporaryDir dir;
    std::unique_ptr<document::TdtpDocument> document;
    TdtpBitmapShapeetendu* shape = nullptr;
};

TEST_F(PictureShapeTest, LargePhotoIsStoredAtTheNeededPixelsSmallOneUnchanged)
{
    // A 4000x3000 photo is reduced to 400x300, the shape's 40x30 mm at 10 pixels per mm, and is
    // kept under a ".hck" name instead of the original file.
    LoadFixed(WriteImage("big.jpg", 4000, 3000, qRgb(200, 40, 40)));
    ASSERT_NE(shape->Resource().GetBitmap(), nullptr);
    EXPECT_EQ(shape->Resource().GetBitmap()->size(), QSize(400, 300));
    EXPECT_TRUE(shape->Resource().FileName.endsWith(".hck"));
    EXPECT_FALSE(shape->EmptyPicture());
    EXPECT_EQ(shape->PictureSize(), QSize(400, 300));

    // A 200x150 picture is already below the needed 400x300, so it is kept pixel for pixel and the
    // shape keeps its 40 mm width.
    LoadFixed(WriteImage("small.bmp", 200, 150, qRgb(1, 2, 3), "BMP"));
    EXPECT_EQ(shape->Resource().GetBitmap()->size(), QSize(200, 150));
    EXPECT_EQ(shape->Resource().GetBitmap()->pixel(10, 10), qRgb(1, 2, 3));
    EXPECT_FLOAT_EQ(shape->DocWidth(), 40);
}

TEST_F(PictureShapeTest, KeepProportionsTurnsASquareIntoThePicturesPortrait)
{
    // Keeping proportions fits a 100x200 picture into the 40x40 box, so the shape becomes 20x40
    // mm, the same result as Fit.
    shape->SetBounds(5, 5, 40, 40);
    LoadFixed(WriteImage("tall.jpg", 100, 200, qRgb(0, 0, 255)), true, true);
    EXPECT_FLOAT_EQ(shape->DocWidth(), 20);
    EXPECT_FLOAT_EQ(shape->DocHeight(), 40);
}

TEST_F(PictureShapeTest, MissingAndDamagedFilesShowThePlaceholder)
{
    // Writes a file whose content the loader has to report as damaged.
    QFile damaged(dir.filePath("damaged.jpg"));
    damaged.open(QIODevice::WriteOnly);
    damaged.write("\xFF\xD8\xFF\xE0 not really a photo");
    damaged.close();
    // Both a missing file and a damaged one give a 100x100 placeholder, a reported problem and an
    // unchanged shape size. After the loop, the last problem and path belong to the damaged file.
    for (const QString& name : {QStringLiteral("absent.jpg"), QStringLiteral("damaged.jpg")}) {
        LoadFixed(dir.filePath(name));
        EXPECT_TRUE(shape->EmptyPicture()) << name.toStdString();
        ASSERT_NE(shape->Resource().GetBitmap(), nullptr);
        EXPECT_EQ(shape->Resource().GetBitmap()->size(), QSize(100, 100));
        EXPECT_FALSE(shape->LastLoadProblem().isEmpty());
        EXPECT_FLOAT_EQ(shape->DocWidth(), 40);   // the shape keeps its size
    }
    EXPECT_EQ(shape->LastLoadProblem(), TdtpBitmapShapeetendu::kDamaged);
    EXPECT_EQ(shape->LastLoadPath(), dir.filePath("damaged.jpg"));
}

TEST_F(PictureShapeTest, RecordFieldNamesTheFileInTheFolder)
{
    WriteImage("p1.jpg", 80, 60, qRgb(0, 160, 0));
    shape->SetPictureKind(TdtpBitmapShapeetendu::RecordField);
    shape->SetFieldNumber(4);
    // The folder has no trailing separator, so PicturePath has to add one before the field's file
    // name.
    shape->SetPictureFolder(dir.path());   // no trailing separator
    test::FakeRecord record;
    record.values[4] = "p1.jpg";
    values::Tvaleurspeciale calculator = test::FixedCalculator();
    ASSERT_TRUE(ResolvePage(*document->CurrentPage(), {record, {1, 1, 1}, calculator}));
    EXPECT_FALSE(shape->EmptyPicture());
    EXPECT_TRUE(shape->BlankOnError());
    const QImage* picture = shape->Resource().GetBitmap();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(80, 60));
    // JPEG is lossy, so the green is checked within a small tolerance.
    EXPECT_NEAR(qGreen(picture->pixel(40, 30)), 160, 3);

    // An empty field is not a load problem; it only leaves the picture empty.
    record.values[4] = "";   // an empty field prints an empty frame
    ASSERT_TRUE(ResolvePage(*document->CurrentPage(), {record, {1, 1, 1}, calculator}));
    EXPECT_TRUE(shape->EmptyPicture());
    EXPECT_TRUE(shape->LastLoadProblem().isEmpty());
}

TEST_F(PictureShapeTest, StoredKeysAndPictureSurviveACopy)
{
    // Loaded without reduction, so the stored picture keeps the file's own bytes and its 30x20
    // pixel size.
    LoadFixed(WriteImage("a.jpg", 30, 20, qRgb(10, 20, 200)), false);
    shape->SetKeepProportions(true);
    shape->SetRenderDpm(11.811f);
    const QByteArray xml = test::ShapeXml(*shape);
    for (const char* key : {"<Ptypeimage>1</Ptypeimage>", "<Pproportion>True</Pproportion>",
                            "<Ptopchargeimage>True</Ptopchargeimage>", "<Flargeurimage>30</Flargeurimage>",
                            "<Prenderdpm>11.811</Prenderdpm>", "<Image>"})
        EXPECT_TRUE(xml.contains(key)) << key;
    // The clone has to keep the file, the size and every stored key, down to a byte-identical
    // save.
    auto copy = shape->CloneShape();
    auto* picture = dynamic_cast<TdtpBitmapShapeetendu*>(copy.get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->PictureFile(), shape->PictureFile());
    EXPECT_EQ(picture->PictureSize(), QSize(30, 20));
    EXPECT_EQ(test::ShapeXml(*picture), xml);
    // Without reduction the file's own bytes are kept.
    EXPECT_TRUE(picture->Resource().FileName.endsWith("a.jpg"));
}

TEST_F(PictureShapeTest, FixedPictureIsRenderedAgainAtThePrintResolution)
{
    // The picture is loaded unreduced at 1000x750. Preparing at 5 pixels per mm renders it again
    // for the 40x30 mm shape: 40x5 by 30x5 gives 200x150.
    LoadFixed(WriteImage("r.bmp", 1000, 750, qRgb(9, 9, 9), "BMP"), false);
    EXPECT_EQ(shape->Resource().GetBitmap()->size(), QSize(1000, 750));
    PreparePictures(*document->CurrentPage(), 5);
    EXPECT_EQ(shape->Resource().GetBitmap()->size(), QSize(200, 150));
}

} // namespace
} // namespace tessaly::labelshapes
