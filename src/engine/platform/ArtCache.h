#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// What an art was rasterised from: the file, its content, the size asked for and the
// proportions known beforehand (0: none), all of which decide the pixels.
struct ArtKey {
    std::string m_path;
    std::array<uint8_t, 16> m_content{};  // digest of the file's bytes
    int m_width = 0;
    int m_height = 0;
    float m_aspect = 0.0f;
};

// Rasterised pixels, rows packed top down, four bytes a pixel in the pixel format m_format.
struct ArtPixels {
    int m_width = 0;
    int m_height = 0;
    uint32_t m_format = 0;
    float m_aspect = 0.0f;  // the proportions known afterwards
    std::vector<uint8_t> m_bytes;
};

// Rasterised art kept on disk between runs, one file per art and size, so a screen shown
// before needs no rasterising. An entry from other content, another build, or damaged in any
// way is ignored (and written anew); writing is atomic, and a failure to write costs one line
// on stderr for the whole run and nothing else. Safe to use from several threads at once.
class ArtCache {
public:
    // build_ names what made the pixels (the game's version, the rasteriser's): entries of
    // another build are stale.
    ArtCache(std::string folder_, const std::string& build_);

    // $XDG_CACHE_HOME/<app name>/art, else ~/.cache/<app name>/art.
    static std::string DefaultFolder();

    bool Load(const ArtKey& key_, ArtPixels& pixels_) const;
    // As Load, but the pixels are read straight into the buffer place_ gives for the entry's
    // size and format (pixels_ gets all but m_bytes): no copy between. place_ returns null to
    // decline; on false the buffer's content is undefined.
    bool LoadInto(const ArtKey& key_, ArtPixels& pixels_,
                  const std::function<uint8_t*(const ArtPixels&)>& place_) const;
    void Store(const ArtKey& key_, const ArtPixels& pixels_) const;
    // Removes the entries used least lately until the folder holds at most maxBytes_ of them.
    void Trim(uintmax_t maxBytes_) const;
    // The file an entry lives in.
    std::string EntryPath(const ArtKey& key_) const;

private:
    void WarnWriteOnce() const;

    std::string m_folder;
    std::array<uint8_t, 16> m_build{};
    mutable std::atomic<bool> m_warned{false};
};

}  // namespace engine
