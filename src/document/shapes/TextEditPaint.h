// TdtpBorderPainter: the dotted frame drawn 1 mm round a text shape while its text is edited.
#pragma once

class QPainter;

namespace tessaly::document {

class TdtpTextBaseShape;

class TdtpBorderPainter {
public:
    explicit TdtpBorderPainter(const TdtpTextBaseShape* shape) : FShape(shape) {}
    // Draws the frame in viewport pixels with the document's HandleEdgeColor; throws
    // "TextShape object must be assigned" without a shape.
    void Paint(QPainter& canvas) const;

private:
    const TdtpTextBaseShape& CheckedShape() const;
    const TdtpTextBaseShape* FShape;
};

}  // namespace tessaly::document
