// TdtpTextecourbeetenduShape: the label's text laid along an arc, whose value is fixed or a record
// field. While designing its text shows the field's placeholder ("[*2*]"); every printed copy
// shows the value of its label. No prefix, suffix or special value (those keys are only kept).
#pragma once

#include "document/shapes/TransformText.h"
#include "labelshapes/ValueShape.h"
#include "values/ValueSource.h"

namespace tessaly::labelshapes {

class TdtpTextecourbeetenduShape : public document::TdtpCurvedText, public TValueShape {
public:
    QString ClassName() const override { return QStringLiteral("TdtpTextecourbeetenduShape"); }

    const values::ValueSource& Source() const { return FSource; }
    void SetSource(const values::ValueSource& source) { FSource = source; }

    void SaveToXml(const document::XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;

    values::ShapeKind ValueShapeKind() const override { return values::ShapeKind::CurvedText; }
    values::ShapeValueInfo ValueInfo() const override;
    // The text becomes the field value (record-field source) with placeholders substituted.
    void ResolveValue(const values::ResolveContext& context) override;

private:
    values::ValueSource FSource;
    QString FTextFormatA;  // stored only, left empty
};

} // namespace tessaly::labelshapes
