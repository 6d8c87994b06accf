// Bands are claimed from a shared counter. The helper task holds the shared state alive, so a task
// that starts after the caller has finished finds nothing left to claim and touches nothing else.
#include "document/core/ParallelBands.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

namespace tessaly::document {
namespace {

struct Bands {
    explicit Bands(int count, const std::function<void(int)>& work) : count(count), work(&work) {}
    const int count;
    const std::function<void(int)>* work;  // valid while unfinished bands remain
    std::atomic<int> next{0};
    std::atomic<int> finished{0};
    std::mutex failureLock;
    std::exception_ptr failure;  // the first band that threw; rethrown by the caller

    // A band that throws (out of memory while drawing, say) must neither escape a pool thread,
    // which ends the process, nor leave the other thread working on a job whose caller is gone:
    // it is recorded, the bands nobody has claimed are dropped, and the caller rethrows it once
    // every claimed band has finished.
    void RunClaimed()
    {
        for (int band = next.fetch_add(1); band < count; band = next.fetch_add(1)) {
            try {
                (*work)(band);
            } catch (...) {
                RecordFailure();
            }
            MarkFinished(1);
        }
    }

    void RecordFailure()
    {
        {
            std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
        const int unclaimed = count - std::min(count, next.exchange(count));
        if (unclaimed > 0)
            MarkFinished(unclaimed);
    }

    void MarkFinished(int bands)
    {
        if (finished.fetch_add(bands) + bands == count)
            finished.notify_all();
    }
};

}  // namespace

void ForEachBand(int bandCount, const std::function<void(int)>& work, bool useSecondThread)
{
    if (bandCount <= 0)
        return;
    if (!useSecondThread || bandCount == 1) {
        for (int band = 0; band < bandCount; ++band)
            work(band);
        return;
    }
    auto bands = std::make_shared<Bands>(bandCount, work);
    QThreadPool::globalInstance()->tryStart([bands] { bands->RunClaimed(); });
    bands->RunClaimed();
    // Bands the helper claimed may still be running.
    for (int done = bands->finished.load(); done < bandCount; done = bands->finished.load())
        bands->finished.wait(done);
    if (bands->failure)
        std::rethrow_exception(bands->failure);
}

}  // namespace tessaly::document
