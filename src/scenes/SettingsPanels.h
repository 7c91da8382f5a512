#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class GameObject;
class Runtime;
}  // namespace engine
namespace lf {
class ExternalLinks;
class SettingsMenu;
}  // namespace lf

namespace scenes {

// The shared menu's canvas and panels: pause, settings (with the data reset, the credits and
// the links), how-to-play. Built in every scene; GameSet keeps the first scene's.
void BuildSettingsPanels(engine::Runtime& runtime_, lf::SettingsMenu& menu_);

// The rolling credits on a wash of their own under parent_, hidden; Back shows backTo_ again.
engine::GameObject& BuildCreditsRoll(engine::Runtime& runtime_, engine::GameObject& parent_,
                                     engine::Handle<engine::GameObject> backTo_);

// Closing panel_ (by its back button or its own choice) gives the keyboard and gamepad focus
// back to the button that opened it, not to the top of the card under it.
void FocusOnClose(engine::GameObject& panel_, engine::Button& opener_);

// On the panel that holds a control opening the links panel: the control shows only while
// the links panel has something to offer, and m_relayout closes the gap it leaves.
class LinksEntry : public engine::Component {
public:
    engine::Handle<engine::GameObject> m_entry;
    std::function<void(bool shown_)> m_relayout;

    void OnEnable() override { Refresh(); }
    // The links may be set again while the panel shows.
    void Update() override { Refresh(); }
    // Also called once built, so the panel is laid out before it first shows.
    void Refresh();

private:
    engine::Handle<lf::ExternalLinks> m_links;
    bool m_shown = true;
};

}  // namespace scenes
