#pragma once

#include <vector>

#include "lumenfold/effects/OrthoSize.h"

namespace lf {

// What every screen must show of a level, in world units: the 8-column board
// (x -13.15 .. 13.15 block edges, 26.3 wide) with about 0.6 to spare each side so
// blocks never touch the walls, and 16 rows of 1.4 over the grass with the HUD bars
// and the aimer's room (3:4 is the tallest fit this leaves, at half height 18.4).
inline constexpr float kLevelFitWidth = 27.5f;
inline constexpr float kLevelFitHeight = 36.8f;

// Half height that shows a fitWidth_ x fitHeight_ area on a screen of aspect_ (w / h).
inline float FitOrthoSize(float aspect_, float fitWidth_, float fitHeight_) {
    if (!(aspect_ > 0.0f)) {
        return fitHeight_ * 0.5f;
    }
    const float forWidth = fitWidth_ / (2.0f * aspect_);
    const float forHeight = fitHeight_ * 0.5f;
    return forWidth > forHeight ? forWidth : forHeight;
}

// The level camera's table: FitOrthoSize of each shape, rounded up to 0.1. Ratios are
// written as the float division a screen of that shape gives, since matching is exact.
// A 540 x 960 desktop window is 9:16; landscape windows get the height fit, with the
// board centred in a wider field.
inline std::vector<OrthoSize> LevelAspectTable() {
    return {
        {9.0f / 16.0f, 24.5f},   // 1080 x 1920 phones, 540 x 960 desktop window
        {2.0f / 3.0f, 20.7f},    // 640 x 960
        {3.0f / 4.0f, 18.4f},    // 1536 x 2048 tablets
        {9.0f / 19.5f, 29.8f},   // 1080 x 2340 tall phones
        {10.0f / 16.0f, 22.0f},  // 1600 x 2560 tablets
        {16.0f / 9.0f, 18.4f},   // 1920 x 1080 desktop
        {4.0f / 3.0f, 18.4f},    // 1024 x 768 desktop
    };
}

}  // namespace lf
