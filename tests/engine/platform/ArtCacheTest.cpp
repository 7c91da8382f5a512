/*
 * Checks a disk cache that keeps rasterised pixels under a key describing the art. Tests store a
 * fixed key and fixed pixels in a temporary folder, then change the key, the build or the file's
 * bytes and see whether loading still succeeds. The rest cover trimming by last use, a folder that
 * cannot be made and the choice of default folder. Since every call to the key and pixel helpers
 * gives equal values, a single changed field or byte decides the result.
 */
#include "engine/platform/ArtCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace engine {
namespace {

ArtKey Key() {
    ArtKey key;
    key.m_path = "art/caribou.svg";
    key.m_content.fill(7);
    key.m_width = 3;
    key.m_height = 2;
    key.m_aspect = 1.5f;
    return key;
}

// The 3 x 2 image takes 24 bytes of value i * 11. The last is 23 * 11 = 253, so none wraps and all
// differ, and a byte lost or moved would show in a comparison.
ArtPixels Pixels() {
    ArtPixels pixels;
    pixels.m_width = 3;
    pixels.m_height = 2;
    pixels.m_format = 376840196u;  // any 32-bit format
    pixels.m_aspect = 1.5f;
    for (int i = 0; i < 3 * 2 * 4; ++i) {
        pixels.m_bytes.push_back(static_cast<uint8_t>(i * 11));
    }
    return pixels;
}

// A negative offset counts back from the end of the file, so -1 is the last byte. Opening for both
// reading and writing keeps the rest of the contents, where writing alone would empty the file
// first.
void Overwrite(const std::string& path_, std::streamoff at_, char byte_) {
    std::fstream file(path_, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(at_, at_ < 0 ? std::ios::end : std::ios::beg);
    file.put(byte_);
}

class ArtCacheTest : public testsupport::EngineTest {
protected:
    testsupport::TempDir m_dir;
};

// An entry gives back exactly what was kept, and nothing when it was kept for other art, a
// changed file, another build, or was damaged on disk since.
TEST_F(ArtCacheTest, GivesBackOnlyTheSameArtKeptWhole) {
    const std::string folder = m_dir.File("art");
    struct Case {
        const char* m_what;
        std::function<void(ArtKey&, const std::string& entry_)> m_change;
        const char* m_build;
        bool m_hit;
    };
    const Case cases[] = {
        {"the same art", [](ArtKey&, const std::string&) {}, "1", true},
        {"the file changed", [](ArtKey& k_, const std::string&) { k_.m_content[3] = 8; }, "1",
         false},
        {"another size", [](ArtKey& k_, const std::string&) { k_.m_width = 4; }, "1", false},
        {"proportions not yet known", [](ArtKey& k_, const std::string&) { k_.m_aspect = 0.0f; },
         "1", false},
        {"another build", [](ArtKey&, const std::string&) {}, "2", false},
        {"a pixel damaged", [](ArtKey&, const std::string& e_) { Overwrite(e_, -5, 'x'); }, "1",
         false},
        {"the header damaged", [](ArtKey&, const std::string& e_) { Overwrite(e_, 2, 'x'); }, "1",
         false},
        {"cut short",
         [](ArtKey&, const std::string& e_) {
             std::filesystem::resize_file(e_, std::filesystem::file_size(e_) - 1);
         },
         "1", false},
        {"cut within the header",
         [](ArtKey&, const std::string& e_) { std::filesystem::resize_file(e_, 20); }, "1", false},
        {"bytes added after it",
         [](ArtKey&, const std::string& e_) { std::ofstream(e_, std::ios::app) << "more"; }, "1",
         false},
        {"emptied", [](ArtKey&, const std::string& e_) { std::ofstream(e_).close(); }, "1", false},
    };
    for (const Case& c : cases) {
        // Each row starts from an empty folder, so damage done by one row cannot reach the next.
        std::filesystem::remove_all(folder);
        const ArtCache writer(folder, "1");
        writer.Store(Key(), Pixels());
        ArtKey key = Key();
        // The path is that of the key used for storing, while the change goes to the key used for
        // loading. A row therefore alters either the file on disk or the question asked of it.
        c.m_change(key, writer.EntryPath(Key()));
        // A second cache object does the loading, so a hit has to come from the folder and not
        // from anything the writer holds.
        const ArtCache reader(folder, c.m_build);
        ArtPixels got;
        EXPECT_EQ(reader.Load(key, got), c.m_hit) << c.m_what;
        if (c.m_hit) {
            const ArtPixels kept = Pixels();
            EXPECT_EQ(got.m_width, kept.m_width);
            EXPECT_EQ(got.m_height, kept.m_height);
            EXPECT_EQ(got.m_format, kept.m_format);
            EXPECT_EQ(got.m_aspect, kept.m_aspect);
            EXPECT_EQ(got.m_bytes, kept.m_bytes);
        }
    }
}

// A stale or damaged entry is rebuilt in place: the next keep of that art replaces it.
TEST_F(ArtCacheTest, KeepingAgainReplacesAStaleEntry) {
    const ArtCache cache(m_dir.File("art"), "1");
    cache.Store(Key(), Pixels());
    // The change leaves the file's length as it was, so the miss below has to come from the
    // contents.
    Overwrite(cache.EntryPath(Key()), -1, 'x');
    ArtPixels got;
    ASSERT_FALSE(cache.Load(Key(), got));
    cache.Store(Key(), Pixels());
    EXPECT_TRUE(cache.Load(Key(), got));
    EXPECT_EQ(got.m_bytes, Pixels().m_bytes);
    // No half-written files are left beside the entries.
    int files = 0;
    // Counting the files as well as checking their extension shows that the second store reused
    // the entry's name.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.File("art"))) {
        EXPECT_EQ(entry.path().extension(), ".art") << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// Over its budget the folder loses the entries used least lately, not the one just shown.
TEST_F(ArtCacheTest, TrimmingDropsTheLeastLatelyUsed) {
    const ArtCache cache(m_dir.File("art"), "1");
    ArtKey keys[3] = {Key(), Key(), Key()};
    const auto now = std::filesystem::file_time_type::clock::now();
    for (int i = 0; i < 3; ++i) {
        // Widths 10, 11 and 12 make three separate entries, and their file times are set 10, 9 and
        // 8 hours back, so the order of use does not hang on how fast the stores ran.
        keys[i].m_width = 10 + i;
        cache.Store(keys[i], Pixels());
        std::filesystem::last_write_time(cache.EntryPath(keys[i]),
                                         now - std::chrono::hours(10 - i));
    }
    ArtPixels got;
    // Loading has to renew the entry's time. The order from oldest to newest then becomes 1, 2, 0.
    ASSERT_TRUE(cache.Load(keys[0], got));  // the oldest, used again now
    const auto entryBytes = std::filesystem::file_size(cache.EntryPath(keys[0]));
    // All three entries hold the same pixels, so one entry's size serves for each. Room for two
    // means one must go, and that is entry 1.
    cache.Trim(entryBytes * 2);
    EXPECT_TRUE(std::filesystem::exists(cache.EntryPath(keys[0])));
    EXPECT_FALSE(std::filesystem::exists(cache.EntryPath(keys[1])));
    EXPECT_TRUE(std::filesystem::exists(cache.EntryPath(keys[2])));
}

TEST_F(ArtCacheTest, AFolderThatCannotBeWrittenWarnsOnceAndKeepsNothing) {
    std::ofstream(m_dir.File("file")) << "not a folder";
    SetLogCapture(true);
    // A plain file stands where the parent folder should be, so the folder cannot be created
    // whatever rights the user has.
    const ArtCache cache(m_dir.File("file") + "/art", "1");
    ArtKey other = Key();
    other.m_width = 5;
    cache.Store(Key(), Pixels());
    cache.Store(other, Pixels());
    ArtPixels got;
    EXPECT_FALSE(cache.Load(Key(), got));
    const std::string log(CapturedLog());
    EXPECT_NE(log.find("cannot keep rasterised art"), std::string::npos) << log;
    // The first and last match being at the same place means the message appears once, though two
    // different keys were stored.
    EXPECT_EQ(log.find("cannot keep rasterised art"), log.rfind("cannot keep rasterised art"))
        << log;
}

TEST_F(ArtCacheTest, LivesInTheUsersCacheFolder) {
    struct Case {
        const char* m_cacheHome;  // null: unset
        const char* m_expected;
    };
    const Case cases[] = {
        {"/tmp/cachehome", "/tmp/cachehome/lumenfold/art"},
        {"relative/cache", "/home/player/.cache/lumenfold/art"},
        {nullptr, "/home/player/.cache/lumenfold/art"},
    };
    const char* home = std::getenv("HOME");
    // The text is copied because setenv may change or free what getenv pointed to.
    const std::string savedHome = home != nullptr ? home : "";
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    const std::string savedCache = cacheHome != nullptr ? cacheHome : "";
    setenv("HOME", "/home/player", 1);
    for (const Case& c : cases) {
        if (c.m_cacheHome != nullptr) {
            setenv("XDG_CACHE_HOME", c.m_cacheHome, 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
        // A failed expectation lets the loop go on, so the variables are still restored below.
        EXPECT_EQ(ArtCache::DefaultFolder(), c.m_expected)
            << (c.m_cacheHome ? c.m_cacheHome : "unset");
    }
    setenv("HOME", savedHome.c_str(), 1);
    // An unset variable and an empty one are different states, so the earlier null check decides
    // between setting and unsetting.
    if (cacheHome != nullptr) {
        setenv("XDG_CACHE_HOME", savedCache.c_str(), 1);
    } else {
        unsetenv("XDG_CACHE_HOME");
    }
}

}  // namespace
}  // namespace engine
