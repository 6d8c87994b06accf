// Unknown elements and effects, kept as their XML.
#include "document/core/UnknownContent.h"

namespace tessaly::document {

void TKeptXml::Keep(const pugi::xml_node& element)
{
    FCopy.reset();
    FCopy.append_copy(element);
}

void TKeptXml::WriteInto(pugi::xml_node& node) const
{
    const pugi::xml_node kept = FCopy.first_child();
    for (const pugi::xml_attribute& attribute : kept.attributes()) {
        pugi::xml_attribute own = node.attribute(attribute.name());
        if (!own)
            own = node.append_attribute(attribute.name());
        own.set_value(attribute.value());
    }
    for (const pugi::xml_node& child : kept.children())
        node.append_copy(child);
}

bool HoldsUnknownContent(const TdtpShape& shape)
{
    if (dynamic_cast<const TdtpUnknownShape*>(&shape))
        return true;
    if (const auto* effects = dynamic_cast<const TdtpEffectShape*>(&shape))
        for (int i = 0; i < effects->EffectCount(); ++i)
            if (dynamic_cast<const TdtpUnknownEffect*>(effects->Effects(i)))
                return true;
    for (int i = 0; i < shape.ChildCount(); ++i)
        if (HoldsUnknownContent(*shape.GetChild(i)))
            return true;
    return false;
}

}  // namespace tessaly::document
