#pragma once

#include <vector>

#include "lumenfold/effects/OrthoSize.h"

namespace lf {

// What every screen must show of a level, in world units: the whole play field, from wall to
// wall and from the floor to the dead zone, the view of a 9:16 phone at half height 24.5 (the
// level scene lays its field out at this size). Other shapes show it whole, centred, with
// scenery beyond it on the longer side.
inline constexpr float kLevelFitWidth = 27.5625f;
inline constexpr float kLevelFitHeight = 49.0f;

// Half height that shows a fitWidth_ x fitHeight_ area on a screen of aspect_ (w / h).
inline float FitOrthoSize(float aspect_, float fitWidth_, float fitHeight_) {
    if (!(aspect_ > 0.0f)) {
        return fitHeight_ * 0.5f;
    }
    const float forWidth = fitWidth_ / (2.0f * aspect_);
    const float forHeight = fitHeight_ * 0.5f;
    return forWidth > forHeight ? forWidth : forHeight;
}

// The level camera's table. Ratios are written as the float division a screen of that shape
// gives, since matching is exact. Only the shape the field is laid out for is listed: every
// other one is fitted around the field.
inline std::vector<OrthoSize> LevelAspectTable() {
    return {
        {9.0f / 16.0f, 24.5f},  // 1080 x 1920 phones, 540 x 960 desktop window
    };
}

}  // namespace lf
