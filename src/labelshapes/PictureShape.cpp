// The extended picture shape: its stored keys and its per-label picture.
#include "labelshapes/PictureShape.h"

#include "document/core/XmlKeys.h"

namespace tessaly::labelshapes {

using namespace tessaly::document;

void TdtpBitmapShapeetendu::SaveToXml(const XmlOut& node) const
{
    // Base bitmap keys come first. Each of the shape's own keys is left out at its default, and
    // the last-load problem and path are never written.
    TdtpBitmapShape::SaveToXml(node);
    WriteInteger(node, "Ptypeimage", FPictureType, 0);
    WriteString(node, "PCheminImage", FPictureFile, QString());
    WriteInteger(node, "PnuChamp", FFieldNumber, 0);
    WriteInteger(node, "PTypecheminimagebase", FFolderType, 0);
    WriteString(node, "PCheminbaseimage", FPictureFolder, QString());
    WriteBool(node, "Pproportion", FKeepProportions, false);
    WriteBool(node, "PCentre", FCentre, false);
    WriteBool(node, "PTopnerienaffichersierreur", FBlankOnError, false);
    WriteBool(node, "Ptopchargeimage", FLoadRequest, false);
    WriteInteger(node, "Flargeurimage", FPictureWidth, 0);
    WriteInteger(node, "Fhauteurimage", FPictureHeight, 0);
    WriteFloat(node, "Prenderdpm", FRenderDpm, 0.0);
    WriteBool(node, "PTopimagevide", FEmptyPicture, false);
}

void TdtpBitmapShapeetendu::LoadFromXml(const pugi::xml_node& node)
{
    // A key missing from the node reads as its default of 0 or false. A node without "Prenderdpm"
    // therefore gives 0, which RenderAgain takes as the screen resolution.
    TdtpBitmapShape::LoadFromXml(node);
    FPictureType = ReadInteger(node, "Ptypeimage", 0);
    FPictureFile = ReadString(node, "PCheminImage");
    FFieldNumber = ReadInteger(node, "PnuChamp", 0);
    FPictureWidth = ReadInteger(node, "Flargeurimage", 0);
    FPictureHeight = ReadInteger(node, "Fhauteurimage", 0);
    FFolderType = ReadInteger(node, "PTypecheminimagebase", 0);
    FPictureFolder = ReadString(node, "PCheminbaseimage");
    FKeepProportions = ReadBool(node, "Pproportion", false);
    FCentre = ReadBool(node, "PCentre", false);
    FRenderDpm = ReadSingle(node, "Prenderdpm", 0);
    FBlankOnError = ReadBool(node, "PTopnerienaffichersierreur", false);
    FLoadRequest = ReadBool(node, "Ptopchargeimage", false);
    FEmptyPicture = ReadBool(node, "PTopimagevide", false);
}

void TdtpBitmapShapeetendu::ApplyDragGeometry()
{
    // The size is taken before the base drag runs. Only a changed width or height clears keep
    // proportions, so a pure move keeps it.
    const float width = DocWidth(), height = DocHeight();
    TdtpBitmapShape::ApplyDragGeometry();
    if (DocWidth() != width || DocHeight() != height)
        FKeepProportions = false;
}

values::ShapeValueInfo TdtpBitmapShapeetendu::ValueInfo() const
{
    return {values::ShapeKind::ExtendedPicture, FPictureType, QString()};
}

void TdtpBitmapShapeetendu::ResolveValue(const values::ResolveContext& context)
{
    const auto file = values::ResolvePicturePath(FPictureType, FFieldNumber, context);
    // An empty result leaves the shape exactly as it was.
    if (!file)
        return;
    // Blank-on-error and the load request are forced on. LoadPicture then does not return early,
    // and a missing file gives an empty frame instead of the "IMAGE" text. The picture is always
    // reduced.
    FBlankOnError = true;
    FPictureFile = *file;
    FLoadRequest = true;
    LoadPicture(true, FKeepProportions);
}

} // namespace tessaly::labelshapes
