// Bands are claimed from a shared counter. The helper task holds the shared state alive, so a task
// that starts after the caller has finished finds nothing left to claim and touches nothing else.
#include "document/core/ParallelBands.h"

#include <QThreadPool>

#include <atomic>
#include <memory>

namespace tessaly::document {
namespace {

struct Bands {
    explicit Bands(int count, const std::function<void(int)>& work) : count(count), work(&work) {}
    const int count;
    const std::function<void(int)>* work;  // valid while unfinished bands remain
    std::atomic<int> next{0};
    std::atomic<int> finished{0};

    void RunClaimed()
    {
        for (int band = next.fetch_add(1); band < count; band = next.fetch_add(1)) {
            (*work)(band);
            if (finished.fetch_add(1) + 1 == count)
                finished.notify_all();
        }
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
}

}  // namespace tessaly::document
