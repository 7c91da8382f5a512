/*
 * Maps between canvas units and window pixels. ScaleFor gives the shared scale, RectFor divides
 * the window by it, and ToWindow multiplies by it and flips y.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Screen.h"

namespace engine {

float Canvas::ScaleFor(Vec2 reference_) {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // A reference size of zero or less counts as ratio 1 instead of being divided by.
    const float sx = reference_.x > 0.0f ? w / reference_.x : 1.0f;
    const float sy = reference_.y > 0.0f ? h / reference_.y : 1.0f;
    return std::min(sx, sy);
}

Rect Canvas::RectFor(Vec2 reference_) {
    const float scale = ScaleFor(reference_);
    return {0.0f, 0.0f, static_cast<float>(Screen::Width()) / scale,
            static_cast<float>(Screen::Height()) / scale};
}

// The rect's top edge, y + height, becomes the window y, since window y runs downward.
Rect Canvas::ToWindow(Rect canvasRect_, float scale_) {
    const float windowHeight = static_cast<float>(Screen::Height());
    return {canvasRect_.x * scale_, windowHeight - (canvasRect_.y + canvasRect_.height) * scale_,
            canvasRect_.width * scale_, canvasRect_.height * scale_};
}

}  // namespace engine
