#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One thing to draw, in window pixels with the origin at the TOP left (as
// the backends draw). Built each frame from the scene; backends only read it.
struct DrawCommand {
    enum class Kind { Sprite, RoundedRect, Text };
    Kind m_kind = Kind::Sprite;
    Rect m_dest;              // x, y: top left corner; width, height in pixels
    float m_rotation = 0.0f;  // degrees, clockwise on screen, about the dest rect's centre
    Color m_color = Color::White();
    bool m_flipX = false;
    bool m_clipped = false;
    Rect m_clip;  // top-left origin pixels, when m_clipped
    // Sprite: the SVG, relative to assets/ (an absolute path is used as it is).
    std::string m_sprite;
    // RoundedRect: corner radius in pixels; a soft shadow below when m_shadow > 0 (pixels).
    float m_cornerRadius = 0.0f;
    float m_shadow = 0.0f;
    // Text: one run of one style, UTF-8, drawn with its baseline at m_dest.y + ascent.
    std::string m_text;
    std::string m_font;       // asset path of the font (relative to assets/)
    float m_fontSize = 0.0f;  // pixels

    bool operator==(const DrawCommand&) const = default;
};

struct DrawList {
    Color m_clearColor = Color::Black();
    std::vector<DrawCommand> m_commands;

    void Clear() { m_commands.clear(); }
};

}  // namespace engine
