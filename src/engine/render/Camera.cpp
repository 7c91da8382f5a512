/*
 * Converts between world units, screen pixels and window pixels, using one scale and the
 * transform's position as the centre of the view. ScreenToWorldPoint and WorldToScreenPoint mirror
 * each other, so a change to one needs the same change in the other.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"

namespace engine {

// Null when there is no runtime, so callers must check.
Camera* Camera::Main() {
    return Runtime::Instance != nullptr ? Runtime::Instance->FindObjectOfType<Camera>() : nullptr;
}

float Camera::Aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

// The screen height spans twice the orthographic size: 1080 pixels at size 5 give 108. The
// fallback of 1 avoids dividing by a zero size.
float Camera::PixelsPerUnit() const {
    return m_orthographicSize > 0.0f
               ? static_cast<float>(Screen::Height()) / (2.0f * m_orthographicSize)
               : 1.0f;
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen_) const {
    const Vec2 centre = GetTransform().Position().XY();
    const float ppu = PixelsPerUnit();
    return {centre.x + (screen_.x - Screen::Width() * 0.5f) / ppu,
            centre.y + (screen_.y - Screen::Height() * 0.5f) / ppu};
}

Vec2 Camera::WorldToScreenPoint(Vec2 world_) const {
    const Vec2 centre = GetTransform().Position().XY();
    const float ppu = PixelsPerUnit();
    return {(world_.x - centre.x) * ppu + Screen::Width() * 0.5f,
            (world_.y - centre.y) * ppu + Screen::Height() * 0.5f};
}

Vec2 Camera::WorldToWindowPoint(Vec2 world_) const {
    // Subtracting the offset shifts the picture the opposite way, as if the camera itself had
    // moved.
    const Vec2 screen = WorldToScreenPoint(world_ - m_drawOffset);
    return {screen.x, static_cast<float>(Screen::Height()) - screen.y};
}

Rect Camera::WorldBounds() const {
    const float halfH = m_orthographicSize;
    const float halfW = halfH * Aspect();
    const Vec2 centre = GetTransform().Position().XY();
    return {centre.x - halfW, centre.y - halfH, 2.0f * halfW, 2.0f * halfH};
}

}  // namespace engine
