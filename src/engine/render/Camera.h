#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// An orthographic camera looking down the view axis at its transform's position.
// Screen points are pixels with the origin at the bottom left; window points
// (what the draw list uses) have it at the top left.
class Camera : public Component {
public:
    float m_orthographicSize = 5.0f;  // half the visible height, in world units
    Color m_backgroundColor = Color::FromBytes(30, 50, 80);
    // Moves the picture only (a shake): points read from the screen and the view keep still.
    Vec2 m_drawOffset;

    // The first active camera, as Unity's main camera.
    static Camera* Main();

    float Aspect() const;  // screen width / height
    float PixelsPerUnit() const;
    Vec2 ScreenToWorldPoint(Vec2 screen_) const;
    Vec2 WorldToScreenPoint(Vec2 world_) const;
    Vec2 WorldToWindowPoint(Vec2 world_) const;
    // The visible world rectangle (x, y at the bottom left).
    Rect WorldBounds() const;
};

}  // namespace engine
