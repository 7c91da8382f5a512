#pragma once

#include <string>

namespace engine {

struct DrawList;

// Draws kept frames off screen, at the Screen's size and with the window's own drawing, and
// writes them as PNG: how a backend without a window takes screenshots.
class FrameCapture {
public:
    virtual ~FrameCapture() = default;
    virtual void RequestScreenshot() = 0;
    // Draws the list only when a screenshot was asked for.
    virtual void Render(const DrawList& list_) = 0;
    // False, with one line of warning, when there is no kept frame or it cannot be written.
    virtual bool SaveScreenshot(const std::string& path_) = 0;
};

}  // namespace engine
