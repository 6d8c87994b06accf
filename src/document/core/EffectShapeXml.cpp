// The XML form of effects and of the effect list of an effect shape.
#include "document/core/EffectShape.h"

#include "document/core/XmlKeys.h"
#include "document/storage/XmlWriter.h"

namespace tessaly::document {

void TdtpEffect::SaveToXml(const XmlOut& node) const
{
    // The class name is written so loading can pick the factory through CreateEffect before the
    // effect reads its other values.
    WriteString(node, "ClassName", ClassName());
    WriteBool(node, "Enabled", FEnabled, false);
    WriteInteger(node, "Source", FSource, -2);
}

void TdtpEffect::LoadFromXml(const pugi::xml_node& node)
{
    XmlValueReader r(node);
    // A missing value loads as disabled and a missing Source as -2, the processed bitmap.
    FEnabled = r.Bool("Enabled", false);
    FSource = r.Int("Source", -2);
}

void TdtpEffectShape::SaveToXml(const XmlOut& node) const
{
    TdtpShape::SaveToXml(node);
    SaveEffects(node);
}

void TdtpEffectShape::LoadFromXml(const pugi::xml_node& node)
{
    TdtpShape::LoadFromXml(node);
    LoadEffects(node);
}

void TdtpEffectShape::SaveEffects(const XmlOut& node) const
{
    int index = 0;
    for (const auto& effect : FEffects) {
        const XmlOut element = AddElement(node, "Effect");
        // Indices written are 1-based: the first effect gets 1.
        SetIndexAttribute(element, ++index);
        effect->SaveToXml(element);
    }
}

void TdtpEffectShape::LoadEffects(const pugi::xml_node& node)
{
    // Loading replaces the list outright, without undo records; an unknown class name yields
    // TdtpUnknownEffect, so no element is dropped.
    FEffects.clear();
    ForEachElement(node, "Effect", [&](const pugi::xml_node& element) {
        FEffects.push_back(CreateEffect(ReadString(element, "ClassName")));
        // The shape is set before LoadFromXml so the effect already belongs to this shape while it
        // reads its values.
        FEffects.back()->SetShape(this);
        FEffects.back()->LoadFromXml(element);
    });
    InvalidateCache();
}

QByteArray TdtpEffectShape::SaveEffectToString(const TdtpEffect& effect)
{
    return SaveXmlText(effect, "Effect", XmlForm::Compact);
}

void TdtpEffectShape::LoadEffectFromString(TdtpEffect& effect, const QByteArray& text)
{
    pugi::xml_document xml;
    // Text that fails to parse or has no Effect root leaves the effect as created.
    if (ParseXml(xml, text))
        if (const pugi::xml_node root = xml.child("Effect"))
            effect.LoadFromXml(root);
}

}  // namespace tessaly::document
