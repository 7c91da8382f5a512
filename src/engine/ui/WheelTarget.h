#pragma once

namespace engine {

// Something that scrolls under the mouse wheel. The UI hands each tick's wheel to the nearest
// enabled target at or above the topmost thing under the pointer.
class WheelTarget {
public:
    // Layout units one notch of the wheel scrolls: a few lines of text.
    static constexpr float kNotchStep = 150.0f;

    virtual ~WheelTarget() = default;
    // notches_: positive rolled away from the player, toward the top. False leaves the roll to
    // what lies around this.
    virtual bool OnWheel(float notches_) = 0;
};

}  // namespace engine
