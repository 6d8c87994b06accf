// Unknown elements and effects, kept as their XML.
#include "document/core/UnknownContent.h"

#include "document/storage/XmlStreamWriter.h"

namespace tessaly::document {

// Reset first, so after repeated calls only the latest element is kept, as the single child of
// FCopy.
void TKeptXml::Keep(const pugi::xml_node& element)
{
    FCopy.reset();
    FCopy.append_copy(element);
}

void TKeptXml::WriteInto(const XmlOut& node) const
{
    // The first child of FCopy is the element Keep copied.
    node.CopyFrom(FCopy.first_child());
}

// Depth first, stopping at the first hit: the shape's own class, then its effects, then each child
// in turn.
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
