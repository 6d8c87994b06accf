// TdtpBitmapShapeetendu: the label's picture, either a fixed file or a file named by a record
// field. It loads the file into its image resource reduced to the pixels it needs (kept as ".hck"),
// and shows a framed "IMAGE" placeholder when there is no picture. Every printed copy of a field
// picture loads the file its record names.
#pragma once

#include "document/shapes/BitmapShape.h"
#include "labelshapes/ValueShape.h"

#include <QSize>
#include <QString>

#include <cstdint>

namespace tessaly::labelshapes {

// The largest size with the picture's aspect ratio inside the box (ratios in single precision,
// rounded to nearest, halves to even).
QSize Fit(float boxWidth, float boxHeight, int pictureWidth, int pictureHeight);

// The picture folder and file joined with "/" (nothing between them when the folder is empty or
// already ends with a separator); "\" in either, as projects written on Windows have them, reads
// as "/".
QString PicturePath(const QString& folder, const QString& file);

class TdtpBitmapShapeetendu : public document::TdtpBitmapShape, public TValueShape {
public:
    enum PictureType : std::int32_t { FixedFile = 1, RecordField = 2 };

    QString ClassName() const override { return QStringLiteral("TdtpBitmapShapeetendu"); }

    std::int32_t PictureKind() const { return FPictureType; }
    void SetPictureKind(std::int32_t type) { FPictureType = type; }
    const QString& PictureFile() const { return FPictureFile; }
    void SetPictureFile(const QString& file) { FPictureFile = file; }
    std::int32_t FieldNumber() const { return FFieldNumber; }
    void SetFieldNumber(std::int32_t number) { FFieldNumber = number; }
    const QString& PictureFolder() const { return FPictureFolder; }
    void SetPictureFolder(const QString& folder) { FPictureFolder = folder; }
    bool BlankOnError() const { return FBlankOnError; }
    void SetBlankOnError(bool value) { FBlankOnError = value; }
    bool KeepProportions() const { return FKeepProportions; }
    void SetKeepProportions(bool value) { FKeepProportions = value; }
    bool Centre() const { return FCentre; }
    void SetCentre(bool value) { FCentre = value; }
    bool LoadRequest() const { return FLoadRequest; }
    void SetLoadRequest(bool value) { FLoadRequest = value; }
    QSize PictureSize() const { return {FPictureWidth, FPictureHeight}; }
    float RenderDpm() const { return FRenderDpm; }
    void SetRenderDpm(float dpm) { FRenderDpm = dpm; }
    bool EmptyPicture() const { return FEmptyPicture; }

    // Reads the picture file when a load is requested: with `reduce` shrunk to the pixels the
    // shape needs at the screen resolution (fitted to the picture with `keepProportions`), else
    // the file as it is. A missing or unreadable file gives the placeholder.
    void LoadPicture(bool reduce, bool keepProportions);
    // The shape's size (whole millimetres) fitted to the picture, unless there is none.
    void AdjustToPicture();
    // A 100 x 100 framed picture, with "IMAGE" (and the field's "[*n*]") unless `noText`.
    void ShowPlaceholder(bool noText);
    // A fixed picture redrawn from its resource at the render resolution (the screen's when 0).
    void RenderAgain(bool keepProportions);

    // Why the last load showed the placeholder (empty: it did not, or no file was named), and the
    // path it tried.
    static constexpr const char* kMissing = "missing";
    static constexpr const char* kDamaged = "damaged";
    const QString& LastLoadProblem() const { return FLastLoadProblem; }
    const QString& LastLoadPath() const { return FLastLoadPath; }

    // The shape keeps its size when new picture data arrive.
    void ResourceLoaded() override {}
    // Resizing by hand clears keep proportions: the user chose the shape's own proportions.
    void ApplyDragGeometry() override;
    void SaveToXml(const document::XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;

    values::ShapeKind ValueShapeKind() const override { return values::ShapeKind::ExtendedPicture; }
    values::ShapeValueInfo ValueInfo() const override;
    // A field picture loads the file its record names, reduced, empty frame on error.
    void ResolveValue(const values::ResolveContext& context) override;

private:
    // Shrinks `image` to `target` when it has more pixels, then makes it the resource.
    void StoreReduced(QImage image, QSize target);
    QSize TargetPixels(float dpm, bool keepProportions, QSize picture) const;
    void KeepSizeRounded();

    std::int32_t FPictureType = 0;
    QString FPictureFile;
    std::int32_t FFieldNumber = 0;
    std::int32_t FFolderType = 0;   // stored only
    QString FPictureFolder;
    bool FBlankOnError = false;
    bool FKeepProportions = false;
    bool FCentre = false;           // stored only
    bool FLoadRequest = false;
    std::int32_t FPictureHeight = 0, FPictureWidth = 0;
    float FRenderDpm = 0;
    bool FEmptyPicture = false;
    QString FLastLoadProblem;
    QString FLastLoadPath;
};

// Gives every fixed picture on the label copy the render resolution and re-renders it.
void PreparePictures(document::TdtpShape& labelCopy, float renderDpm);

} // namespace tessaly::labelshapes
