#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace lf {

// Tint numbers TintFade takes; the weather picks them.
enum class WeatherTint { Snow = 0, Slush = 1, Rain = 2 };

// Gentle washes over the level: low alpha so the board always reads through.
inline std::vector<engine::Color> DefaultWeatherTints() {
    return {
        engine::Color::FromBytes(0xF4, 0xF8, 0xFC, 64),  // snow, avalanche, heavy snow: cool white
        engine::Color::FromBytes(0xA9, 0xB7, 0xC6, 70),  // slush: grey-blue
        engine::Color::FromBytes(0x4F, 0x7F, 0xB0, 56),  // rain: blue
    };
}

// The tint's canvas order: above the world, below the play HUD's canvas.
inline constexpr int kTintSortOrder = 0;

// Transparent white: fading back through it lightens instead of greying the view.
inline constexpr engine::Color kClearTint{1.0f, 1.0f, 1.0f, 0.0f};

}  // namespace lf
