/*
 * Keeps image resources in most-recently-used order in a list, with a hash map from each resource
 * to its list node, so registering, unregistering and moving to the front need no walk. All list
 * work runs under the global resource lock. Touch counts uses. The background thread polls every
 * 10 ms and runs a pass without writing once one is due. Each pass resets the count and the clock,
 * whether or not it released anything.
 */
#include "document/raster/ResourceThread.h"

#include "document/raster/BitmapResource.h"

#include <QMutexLocker>
#include <QRecursiveMutex>

#include <algorithm>
#include <chrono>

namespace tessaly::document {

TdtpResourceThread::TdtpResourceThread()
    : lastTrimMs_(NowMs())
{
}

TdtpResourceThread& TdtpResourceThread::Instance()
{
    static auto* instance = new TdtpResourceThread; // outlives every resource, freed with the process
    return *instance;
}

std::int64_t TdtpResourceThread::NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TdtpResourceThread::Register(TdtpBitmapResource* resource)
{
    QMutexLocker locker(&ResourceLock());
    // A second Register of the same pointer is ignored, so the resource keeps its place and the
    // index stays one entry per resource.
    if (index_.count(resource))
        return;
    resources_.push_front(resource);
    index_.emplace(resource, resources_.begin());
}

void TdtpResourceThread::Unregister(TdtpBitmapResource* resource)
{
    QMutexLocker locker(&ResourceLock());
    const auto found = index_.find(resource);
    if (found == index_.end())
        return;
    resources_.erase(found->second);
    index_.erase(found);
}

void TdtpResourceThread::Touch(TdtpBitmapResource* resource)
{
    QMutexLocker locker(&ResourceLock());
    // Touching the resource already at the front returns before counting, so repeated use of one
    // picture never makes a pass due.
    if (resources_.empty() || resources_.front() == resource)
        return;
    const auto found = index_.find(resource);
    if (found != index_.end())
        resources_.splice(resources_.begin(), resources_, found->second);   // iterators stay valid
    ++touches_;
}

void TdtpResourceThread::TrimPass(bool mayWrite)
{
    QMutexLocker locker(&ResourceLock());
    if (int(resources_.size()) > kKeptResources) {
        std::int64_t total = 0;
        int index = 0;
        for (TdtpBitmapResource* resource : resources_) {
            // Walking from the front, each kept resource adds its sizes after the check. With 20
            // MiB resources, six are kept (the total reaches 120 MiB only after the sixth), and
            // every later one is released.
            if (total > kKeptBytes || index >= kKeptResources) {
                try {
                    if (mayWrite)
                        resource->Release();
                    else
                        resource->ReleaseClean();
                } catch (const std::exception&) {
                    // one that cannot be re-encoded or written keeps its bitmap until the next pass
                }
            } else {
                total += resource->DataSize() + resource->MemorySize();
            }
            ++index;
        }
    }
    // The reset also happens when ten or fewer exist, so the next pass again needs more than 20
    // new touches and 2 s.
    touches_ = 0;
    lastTrimMs_ = NowMs();
}

bool TdtpResourceThread::TrimDue() const
{
    // Reads only atomics, so the polling thread can call it without the lock.
    return NowMs() - lastTrimMs_ > kTrimIntervalMs && touches_ > kTouchesBeforeTrim;
}

int TdtpResourceThread::ResourceCount() const
{
    QMutexLocker locker(&ResourceLock());
    return int(resources_.size());
}

void TdtpResourceThread::Start()
{
    // A second Start while the thread runs does nothing.
    if (thread_.joinable())
        return;
    stop_ = false;
    thread_ = std::thread([this] {
        // stop_ is read after every 10 ms sleep, so Stop waits about one sleep plus any pass in
        // progress.
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (TrimDue())
                TrimPass(false);
        }
    });
}

void TdtpResourceThread::Stop()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

} // namespace tessaly::document
