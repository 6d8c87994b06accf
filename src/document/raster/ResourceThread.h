// TdtpResourceThread: the list of live image resources, most recently used first, and the trim
// pass that drops the decoded bitmaps of all but the most recently used ones. A background thread
// (started by the program, not by tests) runs the pass when enough resources were touched; the
// pass holds the global resource lock, which painting holds while it uses a bitmap, so a bitmap is
// never released under a painter.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <thread>
#include <unordered_map>

namespace tessaly::document {

class TdtpBitmapResource;

class TdtpResourceThread {
public:
    // Resources kept decoded at most, and the memory they may hold together.
    static constexpr int kKeptResources = 10;
    static constexpr std::int64_t kKeptBytes = 104857600;
    static constexpr int kTouchesBeforeTrim = 20;
    static constexpr std::int64_t kTrimIntervalMs = 2000;

    // The one list of the program (never destroyed, so resources freed at exit still find it).
    static TdtpResourceThread& Instance();

    void Register(TdtpBitmapResource* resource);
    void Unregister(TdtpBitmapResource* resource);
    // Moves the resource to the front of the list (a bitmap was asked for).
    void Touch(TdtpBitmapResource* resource);
    // Releases every resource beyond the tenth, or beyond 100 MiB counted from the front;
    // nothing while ten or fewer exist. The background thread passes `mayWrite` false: it then
    // only drops what needs no encoding or writing (see ReleaseClean).
    void TrimPass(bool mayWrite = true);
    // True when more than 2 s passed since the last pass and more than 20 touches were counted.
    bool TrimDue() const;
    int ResourceCount() const;

    // The background thread: checks every 10 ms whether a pass is due. Stop joins it.
    void Start();
    void Stop();

private:
    TdtpResourceThread();
    static std::int64_t NowMs();

    // Guarded by the global resource lock; the index finds an entry without walking the list (a
    // sheet of label copies registers thousands of page backgrounds).
    std::list<TdtpBitmapResource*> resources_;
    std::unordered_map<TdtpBitmapResource*, std::list<TdtpBitmapResource*>::iterator> index_;
    std::atomic<int> touches_{0};
    std::atomic<std::int64_t> lastTrimMs_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace tessaly::document
