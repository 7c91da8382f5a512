/*
 * Works out where a UI object lands. PlacementOf climbs the parents until it meets a Canvas or
 * runs out, then PlaceChild applies anchors and scale on the way back down. Layout rects leave
 * scale out, while m_scale and m_offset gather it, so scaling an object does not change how its
 * children are laid out. CanvasRect applies that mapping and WindowRect goes on to pixels.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

UiPlacement CanvasPlacement(const Canvas* canvas_) {
    // An object under no canvas is laid out as if under one with the default reference size.
    const Vec2 reference =
        canvas_ != nullptr ? canvas_->m_referenceResolution : Canvas::kReferenceResolution;
    UiPlacement p;
    p.m_layout = Canvas::RectFor(reference);
    p.m_canvasScale = Canvas::ScaleFor(reference);
    p.m_canvas = canvas_;
    return p;
}

}  // namespace

Rect UiPlacement::CanvasRect() const {
    const Vec2 a = ToCanvas({m_layout.x, m_layout.y});
    const Vec2 b = ToCanvas({m_layout.x + m_layout.width, m_layout.y + m_layout.height});
    // A negative scale mirrors the rect; keep it a rect with a positive size.
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Rect UiPlacement::WindowRect() const {
    return Canvas::ToWindow(CanvasRect(), m_canvasScale);
}

float UiPlacement::PixelScale() const {
    // Under uneven scales, sizes such as corners follow the vertical one.
    return m_canvasScale * std::fabs(m_scale.y);
}

// Reads m_pivot, so set the pivot first. Insets of 10 left and 30 right in a parent 100 wide,
// pivot 0.5, give a size delta of -40 and position -10: the rect runs from 10 to 70.
void RectTransform::Stretch(float left_, float bottom_, float right_, float top_) {
    m_anchorMin = {0.0f, 0.0f};
    m_anchorMax = {1.0f, 1.0f};
    m_sizeDelta = {-(left_ + right_), -(bottom_ + top_)};
    // The pivot sits between the insets in proportion to its place in the rect.
    m_anchoredPosition = {left_ * (1.0f - m_pivot.x) - right_ * m_pivot.x,
                          bottom_ * (1.0f - m_pivot.y) - top_ * m_pivot.y};
}

void RectTransform::Place(Vec2 anchor_, Vec2 size_, Vec2 position_, Vec2 pivot_) {
    m_anchorMin = m_anchorMax = anchor_;
    m_sizeDelta = size_;
    m_anchoredPosition = position_;
    m_pivot = pivot_;
}

Rect RectTransform::LayoutIn(Rect parent_, Vec2 extraOffset_) const {
    const float x0 = parent_.x + m_anchorMin.x * parent_.width;
    const float x1 = parent_.x + m_anchorMax.x * parent_.width;
    const float y0 = parent_.y + m_anchorMin.y * parent_.height;
    const float y1 = parent_.y + m_anchorMax.y * parent_.height;
    // With both anchors at one point the region is empty and m_sizeDelta is the whole size.
    const float w = x1 - x0 + m_sizeDelta.x;
    const float h = y1 - y0 + m_sizeDelta.y;
    const float pivotX = Lerp(x0, x1, m_pivot.x) + m_anchoredPosition.x + extraOffset_.x;
    const float pivotY = Lerp(y0, y1, m_pivot.y) + m_anchoredPosition.y + extraOffset_.y;
    return {pivotX - m_pivot.x * w, pivotY - m_pivot.y * h, w, h};
}

UiPlacement RectTransform::PlaceChild(const GameObject& object_, const UiPlacement& parent_) {
    if (const Canvas* canvas = object_.GetComponent<Canvas>()) {
        return CanvasPlacement(canvas);
    }
    const Transform& t = object_.GetTransform();
    const RectTransform* rt = object_.GetComponent<RectTransform>();
    UiPlacement p = parent_;
    Vec2 pivot{0.5f, 0.5f};
    float feedback = 1.0f;
    // Without a RectTransform the parent's layout is kept and the local position is ignored, but
    // the local scale still applies, about the centre.
    if (rt != nullptr) {
        p.m_layout = rt->LayoutIn(parent_.m_layout, t.LocalPosition().XY());
        pivot = rt->m_pivot;
        feedback = rt->m_feedbackScale;
    }
    const Vec3 local = t.LocalScale();
    const Vec2 s{local.x * feedback, local.y * feedback};
    // p already carries the parent's scale and offset, so there is nothing to add.
    if (s.x == 1.0f && s.y == 1.0f) {
        return p;
    }
    // Scale about the pivot, then apply the parent's mapping.
    const Vec2 c{p.m_layout.x + pivot.x * p.m_layout.width,
                 p.m_layout.y + pivot.y * p.m_layout.height};
    // This offset keeps the pivot still: at 100 with scale 0.95 it is 5, and 100 * 0.95 + 5 is 100
    // again.
    const Vec2 innerOffset{c.x - c.x * s.x, c.y - c.y * s.y};
    p.m_scale = {s.x * parent_.m_scale.x, s.y * parent_.m_scale.y};
    p.m_offset = {innerOffset.x * parent_.m_scale.x + parent_.m_offset.x,
                  innerOffset.y * parent_.m_scale.y + parent_.m_offset.y};
    return p;
}

UiPlacement RectTransform::PlacementOf(const GameObject& object_) {
    if (const Canvas* canvas = object_.GetComponent<Canvas>()) {
        return CanvasPlacement(canvas);
    }
    // Nothing is cached: each call climbs the tree again, so the result reflects the current
    // anchors and scales.
    const Transform* parent = object_.GetTransform().Parent();
    const UiPlacement parentPlacement =
        parent != nullptr ? PlacementOf(parent->GetGameObject()) : CanvasPlacement(nullptr);
    return PlaceChild(object_, parentPlacement);
}

}  // namespace engine
