// The trim pass: only the ten most recently used resources keep their decoded bitmaps, a locked
// resource is never released, and the pass is due only after enough touches.
#include "document/raster/BitmapResource.h"
#include "document/raster/ResourceThread.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tessaly::document {
namespace {

std::vector<std::unique_ptr<TdtpBitmapResource>> Decoded(int count)
{
    std::vector<std::unique_ptr<TdtpBitmapResource>> resources;
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(qRgb(1, 2, 3));
    for (int i = 0; i < count; ++i) {
        resources.push_back(std::make_unique<TdtpBitmapResource>());
        resources.back()->SetBitmap(&image);
    }
    for (auto& resource : resources)
        resource->GetBitmap();   // used in turn: the first one is now the least recent
    return resources;
}

TEST(ResourceThread, LeastRecentlyUsedResourceLosesItsBitmapAndKeepsItsBytes)
{
    auto resources = Decoded(11);
    TdtpResourceThread::Instance().TrimPass();
    EXPECT_FALSE(resources[0]->HasBitmap());
    for (int i = 1; i < 11; ++i)
        EXPECT_TRUE(resources[i]->HasBitmap()) << i;
    // Embedded bytes stay: the picture decodes again on demand.
    ASSERT_NE(resources[0]->GetBitmap(), nullptr);
    EXPECT_EQ(resources[0]->GetBitmap()->pixel(3, 3), qRgb(1, 2, 3));
}

TEST(ResourceThread, LockedResourceIsLeftAloneAndUnmatchedUnlockIsRefused)
{
    auto resources = Decoded(12);
    {
        TResourceLocker locker(*resources[0]);
        TdtpResourceThread::Instance().TrimPass();
        EXPECT_TRUE(resources[0]->HasBitmap());
        EXPECT_FALSE(resources[1]->HasBitmap());
    }
    EXPECT_THROW(resources[0]->Unlock(), EResourceError);
}

TEST(ResourceThread, BackgroundPassKeepsBytesNotYetWrittenToTheirPlace)
{
    auto resources = Decoded(12);
    // External storage under a bare ".hck" name is never written: its bytes exist only here.
    resources[0]->SetStorage(TdtpResourceStorage::External);
    for (int i = 1; i < 12; ++i)
        resources[i]->GetBitmap();
    TdtpResourceThread::Instance().TrimPass(false);
    EXPECT_FALSE(resources[0]->HasBitmap());
    EXPECT_GT(resources[0]->DataSize(), 0);
    ASSERT_NE(resources[0]->GetBitmap(), nullptr);
    EXPECT_EQ(resources[0]->GetBitmap()->pixel(0, 0), qRgb(1, 2, 3));
}

TEST(ResourceThread, TenOrFewerResourcesAreNeverTrimmed)
{
    auto resources = Decoded(10);
    TdtpResourceThread::Instance().TrimPass();
    for (auto& resource : resources)
        EXPECT_TRUE(resource->HasBitmap());
    EXPECT_FALSE(TdtpResourceThread::Instance().TrimDue());   // counters reset by the pass
}

} // namespace
} // namespace tessaly::document
