#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A press and release over the same interactable button is a click. Its
// state shows on the target graphic: pressed darker and a little smaller,
// disabled greyed and faded. Other graphics under the button (its label)
// follow the grey and the fade but not the darkening, so text stays legible.
class Button : public Selectable {
public:
    Handle<Graphic> m_targetGraphic;  // the Graphic on this object when unset
    Color m_normalColor = Color::White();
    Color m_pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color m_disabledColor{0.85f, 0.85f, 0.85f, 0.5f};
    float m_disabledGrey = 1.0f;
    float m_pressedScale = 0.95f;
    bool m_held = false;         // shown pressed though no pointer holds it (a key does, say)
    float m_fadeSeconds = 0.1f;  // 0 switches states at once
    // The back button of its panel: Escape or gamepad B presses it (UiNavigation).
    bool m_cancel = false;
    // Takes the keyboard focus first when its panel shows.
    bool m_firstFocus = false;
    // Return or gamepad A presses it even before any focus shows (a title's Play).
    bool m_default = false;

    void AddClickAction(std::function<void()> action_) {
        m_clickActions.push_back(std::move(action_));
    }
    void ClearClickActions() { m_clickActions.clear(); }
    // Runs the click actions, unless the button is not interactable.
    void Click();

    void SetInteractable(bool interactable_) override;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerUp(const PointerEventData& event_, bool releasedOver_) override;

    // Moves the shown state toward the current one; snap_ jumps there.
    void ApplyVisualState(bool snap_);

private:
    struct Look {
        Color m_tint = Color::White();
        float m_grey = 0.0f;
        float m_scale = 1.0f;
        bool operator==(const Look&) const = default;
    };
    Look TargetLook() const;
    void Show(const Look& look_);

    std::vector<std::function<void()>> m_clickActions;
    Look m_shown;
};

}  // namespace engine
