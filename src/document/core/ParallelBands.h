// Runs independent pieces of one job on the calling thread and, when the pool has a thread to
// spare, on a second one. The caller always works too, so a busy pool never makes it wait for a
// piece nobody has started.
#pragma once

#include <functional>

namespace tessaly::document {

// Calls `work(band)` once for every band in [0, bandCount), in no set order and possibly on two
// threads at once; returns when all have finished. With `useSecondThread` false, or a single
// band, everything runs on the calling thread in order.
void ForEachBand(int bandCount, const std::function<void(int)>& work, bool useSecondThread = true);

}  // namespace tessaly::document
