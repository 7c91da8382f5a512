#pragma once

namespace engine {

// The screen as the game sees it: its size in pixels (set by the backend;
// headless default is a 1080 x 1920 phone) and the orientations the device
// may turn to on its own.
class Screen {
public:
    static int Width() { return s_width; }
    static int Height() { return s_height; }
    static void SetSize(int width_, int height_) {
        s_width = width_ > 0 ? width_ : 1;
        s_height = height_ > 0 ? height_ : 1;
    }

    static inline bool AutorotateToPortrait = true;
    static inline bool AutorotateToPortraitUpsideDown = true;
    static inline bool AutorotateToLandscapeLeft = false;
    static inline bool AutorotateToLandscapeRight = false;

    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static void Reset() {
        SetSize(kDefaultWidth, kDefaultHeight);
        AutorotateToPortrait = AutorotateToPortraitUpsideDown = true;
        AutorotateToLandscapeLeft = AutorotateToLandscapeRight = false;
    }

private:
    static inline int s_width = kDefaultWidth;
    static inline int s_height = kDefaultHeight;
};

}  // namespace engine
