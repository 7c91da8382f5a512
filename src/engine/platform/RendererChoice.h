#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Which renderer a display turned out to need, remembered between starts: finding out opens
// an OpenGL context that is thrown away when GL is rasterised on the CPU, and a first frame
// should not pay for that every time.
enum class RendererPick { Unknown, Accelerated, Software };

class RendererChoice {
public:
    // An answer is asked again after this long: drivers and displays change.
    static constexpr int64_t kKeepSeconds = 24 * 60 * 60;

    // path_: the file it lives in. display_: the video driver and display it is true for.
    RendererChoice(std::string path_, std::string display_);

    // Unknown when the file is missing, damaged, for another display or too old.
    RendererPick Read(int64_t now_) const;
    // False when the file cannot be written; the next start asks again.
    bool Write(RendererPick pick_, int64_t now_) const;

    // The file beside the rasterised art, in the user's cache folder.
    static std::string DefaultPath();

private:
    std::string m_path;
    std::string m_display;
};

}  // namespace engine
