/*
 * Keeps rasterised pixels in a folder, one file per entry: a fixed header, then the raw bytes.
 * Store writes a temporary file and renames it into place; LoadInto accepts an entry only if its
 * header matches the key and build and its pixels match their checksum. Load is LoadInto with a
 * buffer of its own. A successful load renews the file's time, and Trim deletes by that time,
 * oldest first.
 */
#include "engine/platform/ArtCache.h"

#include <unistd.h>
#include <zlib.h>
#include <bit>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/platform/Digest.h"
#include "engine/platform/UserFolders.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr char kMagic[8] = {'L', 'F', 'A', 'R', 'T', '0', '1', '\n'};

// Laid out as written: fixed-size fields only, so a short file is a short header.
struct Header {
    // The fields add up to 80 bytes with m_size at offset 72, so no padding is needed. The struct
    // is written and read as raw memory; a change of layout needs a new kMagic, or old files would
    // be misread.
    char m_magic[8];
    uint8_t m_build[16];
    uint8_t m_content[16];
    // The asked size and the aspect before come from the key and only serve to match it. m_width
    // and m_height are the size of the stored pixels, which may differ.
    int32_t m_askedWidth;
    int32_t m_askedHeight;
    float m_aspectBefore;
    float m_aspectAfter;
    int32_t m_width;
    int32_t m_height;
    uint32_t m_format;
    uint32_t m_checksum;
    uint64_t m_size;
};

// A CRC-32 of the pixel bytes alone; the header is checked field by field instead. crc32_z takes a
// size_t length, so large images need no splitting.
uint32_t Checksum(const uint8_t* bytes_, size_t size_) {
    return static_cast<uint32_t>(crc32_z(crc32_z(0, nullptr, 0), bytes_, size_));
}

std::string HexDigest(const std::string& text_) {
    static const char* kHex = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : Md5Digest(text_)) {
        // High half first: 0x3f becomes "3f", and 16 bytes become 32 characters.
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

}  // namespace

ArtCache::ArtCache(std::string folder_, const std::string& build_) : m_folder(std::move(folder_)) {
    // Kept as a digest so that a build name of any length fits the header's 16 bytes.
    m_build = Md5Digest(build_);
}

void ArtCache::WarnWriteOnce() const {
    // exchange returns the old value, so when several threads fail together just one of them sees
    // false and logs.
    if (!m_warned.exchange(true)) {
        LogWarning("cannot keep rasterised art in " + m_folder +
                   "; it is rasterised again next time");
    }
}

std::string ArtCache::DefaultFolder() {
    // Relative values are to be ignored, as the XDG rules say.
    return (fs::path(XdgFolder("XDG_CACHE_HOME", ".cache")) / std::string(AppName()) / "art")
        .string();
}

// The name covers the path, asked size and aspect, but not the content or build. Changed art or a
// new build therefore lands on the same file and replaces the stale entry.
std::string ArtCache::EntryPath(const ArtKey& key_) const {
    uint32_t aspectBits = 0;
    // The aspect's bits go into the name, as decimal digits would round: 1.0 gives 1065353216.
    // LoadInto compares the same bits.
    std::memcpy(&aspectBits, &key_.m_aspect, sizeof aspectBits);
    const std::string name = key_.m_path + '|' + std::to_string(key_.m_width) + 'x' +
                             std::to_string(key_.m_height) + '|' + std::to_string(aspectBits);
    return (fs::path(m_folder) / (HexDigest(name) + ".art")).string();
}

bool ArtCache::Load(const ArtKey& key_, ArtPixels& pixels_) const {
    std::vector<uint8_t> bytes;
    // place_ runs once the header is accepted, so the vector gets its size from checked numbers.
    // On failure pixels_ is left as it was.
    const bool found = LoadInto(key_, pixels_, [&bytes](const ArtPixels& found_) {
        bytes.resize(static_cast<size_t>(found_.m_width) * found_.m_height * 4);
        return bytes.data();
    });
    if (found) {
        pixels_.m_bytes = std::move(bytes);
    }
    return found;
}

bool ArtCache::LoadInto(const ArtKey& key_, ArtPixels& pixels_,
                        const std::function<uint8_t*(const ArtPixels&)>& place_) const {
    std::ifstream in(EntryPath(key_), std::ios::binary);
    Header header{};
    if (!in || !in.read(reinterpret_cast<char*>(&header), sizeof header)) {
        return false;
    }
    // Widened to 64 bits before multiplying, so the product cannot overflow an int. The limits
    // below cap it at 16384 x 16384 x 4, which is 1 GiB, before a buffer is asked for.
    const uint64_t expected =
        static_cast<uint64_t>(header.m_width) * static_cast<uint64_t>(header.m_height) * 4u;
    const bool matches =
        std::memcmp(header.m_magic, kMagic, sizeof kMagic) == 0 &&
        std::memcmp(header.m_build, m_build.data(), m_build.size()) == 0 &&
        std::memcmp(header.m_content, key_.m_content.data(), key_.m_content.size()) == 0 &&
        header.m_askedWidth == key_.m_width && header.m_askedHeight == key_.m_height &&
        // The very bits: the ratio decides the pixels.
        std::bit_cast<uint32_t>(header.m_aspectBefore) == std::bit_cast<uint32_t>(key_.m_aspect) &&
        header.m_width > 0 && header.m_height > 0 && header.m_width <= 16384 &&
        header.m_height <= 16384 && header.m_size == expected;
    if (!matches) {
        return false;
    }
    ArtPixels found;
    found.m_width = header.m_width;
    found.m_height = header.m_height;
    found.m_format = header.m_format;
    found.m_aspect = header.m_aspectAfter;
    uint8_t* bytes = place_(found);
    // The order matters: the buffer must exist, then be filled, before the checksum reads it. The
    // peek turns down a file with bytes left over after the pixels.
    if (bytes == nullptr ||
        !in.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(expected)) ||
        in.peek() != std::char_traits<char>::eof() ||
        Checksum(bytes, static_cast<size_t>(expected)) != header.m_checksum) {
        return false;
    }
    // A use counts as fresh, so the art shown every run is the last to be trimmed.
    std::error_code ignored;
    fs::last_write_time(EntryPath(key_), fs::file_time_type::clock::now(), ignored);
    // m_bytes in found is empty, so this also clears any old bytes in pixels_; the pixels are in
    // the caller's buffer.
    pixels_ = std::move(found);
    return true;
}

void ArtCache::Store(const ArtKey& key_, const ArtPixels& pixels_) const {
    // Pixels that do not fill their stated size are not stored, since LoadInto would reject the
    // entry.
    if (pixels_.m_bytes.size() != static_cast<size_t>(pixels_.m_width) * pixels_.m_height * 4) {
        return;
    }
    Header header{};
    std::memcpy(header.m_magic, kMagic, sizeof kMagic);
    std::memcpy(header.m_build, m_build.data(), m_build.size());
    std::memcpy(header.m_content, key_.m_content.data(), key_.m_content.size());
    header.m_askedWidth = key_.m_width;
    header.m_askedHeight = key_.m_height;
    header.m_aspectBefore = key_.m_aspect;
    header.m_aspectAfter = pixels_.m_aspect;
    header.m_width = pixels_.m_width;
    header.m_height = pixels_.m_height;
    header.m_format = pixels_.m_format;
    header.m_checksum = Checksum(pixels_.m_bytes.data(), pixels_.m_bytes.size());
    header.m_size = pixels_.m_bytes.size();

    std::error_code error;
    // A failure here is not tested: without the folder the file below cannot open, and that is
    // reported.
    fs::create_directories(m_folder, error);
    const std::string path = EntryPath(key_);
    // Another run or thread may write the same entry; each writes its own file, then renames.
    std::ostringstream suffix;
    suffix << ".tmp" << getpid() << '-' << std::this_thread::get_id();
    const std::string temp = path + suffix.str();
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(pixels_.m_bytes.data()),
                  static_cast<std::streamsize>(pixels_.m_bytes.size()));
        // Closing flushes the last bytes, so the test after it catches a failed open, write or
        // flush alike.
        out.close();
        if (!out) {
            fs::remove(temp, error);
            WarnWriteOnce();
            return;
        }
    }
    // The rename replaces an older entry in one step, so a reader finds either the old file or the
    // new one, never half of one.
    fs::rename(temp, path, error);
    if (error) {
        fs::remove(temp, error);
        WarnWriteOnce();
    }
}

void ArtCache::Trim(uintmax_t maxBytes_) const {
    struct Entry {
        fs::path m_path;
        fs::file_time_type m_used;
        uintmax_t m_bytes;
    };
    std::vector<Entry> entries;
    uintmax_t total = 0;
    std::error_code error;
    // A missing folder sets error, and the loop ends with nothing to trim.
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code ignored;
        const uintmax_t bytes = it->file_size(ignored);
        // Files that vanish meanwhile are passed over, and so are temporary files, whose extension
        // starts with ".tmp".
        if (ignored || it->path().extension() != ".art") {
            continue;
        }
        entries.push_back({it->path(), it->last_write_time(ignored), bytes});
        total += bytes;
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a_, const Entry& b_) { return a_.m_used < b_.m_used; });
    // With 30, 50 and 40 bytes, oldest first, and a limit of 70, the total goes from 120 to 90 to
    // 40 and the newest file stays.
    for (const Entry& entry : entries) {
        if (total <= maxBytes_) {
            break;
        }
        std::error_code ignored;
        if (fs::remove(entry.m_path, ignored)) {
            total -= entry.m_bytes;
        }
    }
}

}  // namespace engine
