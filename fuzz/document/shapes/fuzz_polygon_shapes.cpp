// libFuzzer target: the XML reader of the line, frame and polygon shapes (see PageRoundTrip.h).
#include "PageRoundTrip.h"

#include "document/shapes/PolygonShape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (tessaly::document::RegisterPolygonShapeClasses(), true);
    (void)registered;
    tessaly::document::fuzzing::RoundTripPage(data, size);
    return 0;
}
