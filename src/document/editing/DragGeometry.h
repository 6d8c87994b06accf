// The geometry a drag of one handle gives a shape: new position, size and angle, and where each of
// the shape's handles moves to (for the outline preview).
#pragma once

#include "document/core/Shape.h"

namespace tessaly::document {

struct TdtpDragInput {
    int Code = hcNone;        // the handle dragged
    float Dx = 0, Dy = 0;     // document offset in mm (current point minus origin)
    bool AltHeld = false;     // the Alt state recorded when the preview was first drawn
    float StepAngle = 0;      // the document's StepAngle
};

// Fills shape.Drag() (Left, Top, Width, Height, Angle) and the drag positions of its handles.
void ComputeDragGeometry(TdtpShape& shape, const TdtpDragInput& input);

// Resets every handle's drag position to its position (no drag running).
void ResetDragPositions(TdtpShape& shape);

}  // namespace tessaly::document
