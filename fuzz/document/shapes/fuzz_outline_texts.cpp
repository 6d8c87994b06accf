// libFuzzer target: the XML reader of the outline texts (polygon text and memo, curved, wavy and
// projective texts; see PageRoundTrip.h).
// Run with LSAN_OPTIONS=suppressions=fuzz/document/shapes/lsan-fonts.supp (fontconfig's caches).
#include "PageRoundTrip.h"

#include "document/shapes/TransformText.h"

#include <QGuiApplication>

// Glyph outlines come from the installed fonts: the font database needs an application object.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (tessaly::document::RegisterTransformTextClasses(), true);
    (void)registered;
    tessaly::document::fuzzing::RoundTripPage(data, size);
    return 0;
}
