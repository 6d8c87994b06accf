// Content a newer version wrote that this one cannot draw: an element or an effect whose class is
// not registered. It is kept as its exact XML and written back unchanged in its place, so opening
// and saving a project never drops it.
#pragma once

#include "document/core/EffectShape.h"
#include "document/core/Shape.h"

#include <pugixml.hpp>

namespace tessaly::document {

// The attributes and children of one stored element, copied as they were read.
class TKeptXml {
public:
    void Keep(const pugi::xml_node& element);
    // Writes the kept attributes (replacing those `node` already has, such as its index) and
    // appends the kept children.
    void WriteInto(const XmlOut& node) const;
    bool Empty() const { return !FCopy.first_child(); }

private:
    pugi::xml_document FCopy;
};

// An element or effect of an unregistered class: it reads what its base class knows (an element
// keeps its place on the page), draws and does nothing of its own, and saves exactly what was read.
template <class Base>
class TdtpUnknown final : public Base {
public:
    explicit TdtpUnknown(QString className) : FClassName(std::move(className)) {}
    QString ClassName() const override { return FClassName; }
    // Made but never read (nothing kept): what the base class knows, under the class name.
    void SaveToXml(const XmlOut& node) const override
    {
        if (FKept.Empty())
            Base::SaveToXml(node);
        else
            FKept.WriteInto(node);
    }
    void LoadFromXml(const pugi::xml_node& node) override
    {
        FKept.Keep(node);
        Base::LoadFromXml(node);
    }

private:
    QString FClassName;
    TKeptXml FKept;
};

using TdtpUnknownShape = TdtpUnknown<TdtpShape>;
using TdtpUnknownEffect = TdtpUnknown<TdtpEffect>;

// True when `shape` or any shape below it, or any of their effects, is unknown content.
bool HoldsUnknownContent(const TdtpShape& shape);

}  // namespace tessaly::document
