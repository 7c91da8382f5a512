/*
 * Converts between a value in 0..1 and a handle's place on its track, both ways. UpdateHandle
 * turns value and size into anchors; ValueAt does the reverse for a pointer, using the grab offset
 * stored at the press. A press or drag changes the value through SetValue, which runs the actions,
 * while ScrollRect uses the quiet setter so that its own updates do not.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

float Unit(float v_) {
    return std::isnan(v_) ? 0.0f : Clamp01(v_);
}

}  // namespace

// m_value can be written directly, so it is clamped on each read as well; GetSize does the same
// for m_size.
float Scrollbar::GetValue() const {
    return Unit(m_value);
}
float Scrollbar::GetSize() const {
    return Unit(m_size);
}

void Scrollbar::SetValue(float value_) {
    const float before = GetValue();
    SetValueWithoutNotify(value_);
    // Compares clamped values, so dragging on past an end runs no actions.
    if (GetValue() == before) {
        return;
    }
    // Works on a copy, because an action may add another and reallocate the list being walked. One
    // added this way first runs at the next change.
    const auto actions = m_valueChangedActions;
    const float value = GetValue();
    for (const auto& action : actions) {
        if (action) {
            action(value);
        }
    }
}

void Scrollbar::SetValueWithoutNotify(float value_) {
    m_value = Unit(value_);
    UpdateHandle();
}

void Scrollbar::SetSize(float size_) {
    m_size = Unit(size_);
    UpdateHandle();
}

bool Scrollbar::Vertical() const {
    return m_direction == Direction::BottomToTop || m_direction == Direction::TopToBottom;
}

void Scrollbar::UpdateHandle() {
    RectTransform* handle = m_handleRect.Get();
    if (handle == nullptr) {
        return;
    }
    const float size = GetSize();
    // The handle travels only the part of the track it does not cover: size 0.2 and value 0.5 span
    // 0.4 to 0.6.
    float start = GetValue() * (1.0f - size);
    float end = start + size;
    if (m_direction == Direction::TopToBottom || m_direction == Direction::RightToLeft) {
        // Mirrors the span for directions that start at the far end: 0.2 to 0.4 becomes 0.6 to
        // 0.8.
        const float flipped = 1.0f - end;
        end = 1.0f - start;
        start = flipped;
    }
    if (Vertical()) {
        handle->m_anchorMin = {0.0f, start};
        handle->m_anchorMax = {1.0f, end};
        // With no extra size or offset along the track, the anchors alone set the handle's extent;
        // the other axis is left as it was.
        handle->m_sizeDelta.y = 0.0f;
        handle->m_anchoredPosition.y = 0.0f;
    } else {
        handle->m_anchorMin = {start, 0.0f};
        handle->m_anchorMax = {end, 1.0f};
        handle->m_sizeDelta.x = 0.0f;
        handle->m_anchoredPosition.x = 0.0f;
    }
}

float Scrollbar::AlongTrack(Vec2 windowPoint_, float& length_) const {
    const Rect track = RectTransform::PlacementOf(GetGameObject()).WindowRect();
    length_ = Vertical() ? track.height : track.width;
    switch (m_direction) {
        case Direction::BottomToTop:
            return track.y + track.height - windowPoint_.y;  // window y grows downward
        case Direction::TopToBottom:
            return windowPoint_.y - track.y;
        case Direction::LeftToRight:
            return windowPoint_.x - track.x;
        case Direction::RightToLeft:
            return track.x + track.width - windowPoint_.x;
    }
    return 0.0f;
}

// With size 0.2 on a track of 200 the travel is 160, so a pointer at 100 with a grab of 20 gives
// 0.5. A handle filling the track has no travel and gives 0. The result may leave 0..1, which
// SetValue clamps.
float Scrollbar::ValueAt(float along_, float length_) const {
    const float travel = (1.0f - GetSize()) * length_;
    return travel > 0.0f ? (along_ - m_grab) / travel : 0.0f;
}

void Scrollbar::OnPointerDown(const PointerEventData& event_) {
    float length = 0.0f;
    const float along = AlongTrack(event_.m_position, length);
    const float handleStart = GetValue() * (1.0f - GetSize()) * length;
    const float handleLength = GetSize() * length;
    if (along >= handleStart && along <= handleStart + handleLength) {
        // Keeps the pointer's offset within the handle, so the first drag event does not make the
        // handle jump.
        m_grab = along - handleStart;
        return;
    }
    m_grab = handleLength * 0.5f;
    SetValue(ValueAt(along, length));
}

// Uses the m_grab left by OnPointerDown, so a press has to come first.
void Scrollbar::OnPointerDrag(const PointerEventData& event_) {
    float length = 0.0f;
    const float along = AlongTrack(event_.m_position, length);
    SetValue(ValueAt(along, length));
}

}  // namespace engine
