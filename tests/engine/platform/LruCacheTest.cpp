/*
 * Pins down how the LRU cache weighs its byte budget against values used in the current frame:
 * sizes are given by hand to Insert, and BeginFrame ends the protection of earlier values.
 */
#include "engine/platform/LruCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine {
namespace {

TEST(LruCacheTest, ManySizesStayWithinTheBudget) {
    LruCache<std::unique_ptr<int>> cache(10);
    for (int i = 0; i < 100; ++i) {
        cache.BeginFrame();
        cache.Insert("size" + std::to_string(i), std::make_unique<int>(i), 3);
        EXPECT_LE(cache.Bytes(), 10u);
    }
    // Three entries of 3 bytes make 9, and a fourth would make 12, over the budget of 10.
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_EQ(cache.Find("size0"), nullptr);
    ASSERT_NE(cache.Find("size99"), nullptr);
    EXPECT_EQ(**cache.Find("size99"), 99);
}

TEST(LruCacheTest, DropsTheLeastRecentlyUsedButNeverThisFramesValues) {
    LruCache<int> cache(3);
    cache.Insert("a", 1, 1);
    cache.Insert("b", 2, 1);
    cache.Insert("c", 3, 1);
    cache.BeginFrame();
    ASSERT_NE(cache.Find("a"), nullptr);  // a is now newer than b
    cache.Insert("d", 4, 1);
    EXPECT_EQ(cache.Find("b"), nullptr);
    EXPECT_NE(cache.Find("a"), nullptr);
    EXPECT_NE(cache.Find("c"), nullptr);

    // Everything is in use this frame: over budget until the frame ends.
    cache.Insert("e", 5, 2);
    // a, c and d hold one byte each and e two, which makes 5 against a budget of 3.
    EXPECT_EQ(cache.Count(), 4u);
    EXPECT_EQ(cache.Bytes(), 5u);
    cache.BeginFrame();
    EXPECT_LE(cache.Bytes(), 3u);
    EXPECT_NE(cache.Find("e"), nullptr);

    cache.Insert("e", 6, 1);  // replacing keeps one entry
    EXPECT_EQ(*cache.Find("e"), 6);
}

}  // namespace
}  // namespace engine
