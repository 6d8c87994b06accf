#include "document/core/ParallelBands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>
#include <vector>

namespace tessaly::document {
namespace {

// Several callers at once (as print threads may be), each with many short bands: every band of
// every caller runs exactly once, and each call returns only after its own bands are done.
TEST(ParallelBands, EveryBandRunsOnceEvenWithSeveralCallers)
{
    constexpr int kCallers = 3, kBands = 500;
    std::vector<std::atomic<int>> runs(kCallers * kBands);
    std::vector<std::thread> callers;
    std::atomic<int> unfinishedOnReturn{0};
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            ForEachBand(kBands, [&](int band) { runs[std::size_t(c * kBands + band)].fetch_add(1); });
            for (int band = 0; band < kBands; ++band)
                if (runs[std::size_t(c * kBands + band)].load() != 1)
                    unfinishedOnReturn.fetch_add(1);
        });
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(unfinishedOnReturn.load(), 0);
    for (const auto& count : runs)
        ASSERT_EQ(count.load(), 1);
}

TEST(ParallelBands, OneThreadRunsTheBandsInOrder)
{
    std::vector<int> order;
    ForEachBand(5, [&](int band) { order.push_back(band); }, false);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    ForEachBand(0, [&](int) { order.clear(); });
    EXPECT_EQ(order.size(), 5u);
}

// Drawing a band can run out of memory on either thread. The failure reaches the caller as the
// same exception, whichever thread met it, the process goes on, and no band of the failed job is
// still running (or starts later) once the call has returned.
TEST(ParallelBands, AFailingBandReachesTheCallerAndStopsTheJob)
{
    for (int failing : {0, 1, 7, 63}) {
        for (int round = 0; round < 50; ++round) {
            std::atomic<int> running{0}, started{0};
            const auto work = [&](int band) {
                running.fetch_add(1);
                started.fetch_add(1);
                std::this_thread::sleep_for(std::chrono::microseconds(band % 3 * 20));
                running.fetch_sub(1);
                if (band == failing)
                    throw std::bad_alloc();
            };
            EXPECT_THROW(ForEachBand(64, work), std::bad_alloc) << failing;
            EXPECT_EQ(running.load(), 0) << failing;
            const int startedOnReturn = started.load();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            EXPECT_EQ(started.load(), startedOnReturn) << failing;
        }
    }
}

}  // namespace
}  // namespace tessaly::document
