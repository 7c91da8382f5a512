#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "scenes/UiBuild.h"

namespace engine {
class Button;
class GameObject;
class Runtime;
class Text;
}  // namespace engine

namespace scenes {

// A control action that shows or hides object_, if it is still there.
std::function<void()> ShowAction(engine::Handle<engine::GameObject> object_, bool shown_);

// A full-screen dim wash that blocks what is behind it and holds the keyboard focus.
engine::GameObject& AddModalWash(engine::Runtime& runtime_, engine::GameObject& parent_,
                                 const std::string& name_, engine::Color color_ = ui::kWash);
// A light rounded card with a bold title at its top; title_ may be empty.
engine::GameObject& AddMenuCard(engine::Runtime& runtime_, engine::GameObject& parent_,
                                const std::string& name_, engine::Vec2 size_,
                                engine::Vec2 position_, const std::string& title_,
                                engine::Text** titleOut_ = nullptr);
// A wide button: icon at the left, label beside it. A label longer than its line at the chosen
// text size wraps, and the button grows as tall as it needs.
engine::Button& AddWideButton(engine::Runtime& runtime_, engine::GameObject& parent_,
                              const std::string& name_, engine::Vec2 anchor_, engine::Vec2 size_,
                              engine::Vec2 position_, engine::Color color_,
                              const std::string& label_, const std::string& icon_,
                              std::function<void()> onClick_);
// A round icon button with a small caption under it (empty: none).
engine::Button& AddRoundButton(engine::Runtime& runtime_, engine::GameObject& parent_,
                               const std::string& name_, engine::Vec2 anchor_, float size_,
                               engine::Vec2 position_, engine::Color color_,
                               const std::string& icon_, const std::string& caption_,
                               engine::Color captionColor_, std::function<void()> onClick_);
// Keeps the top-anchored rows of card_ whose tops lie rowsTop_ or more below its top in their
// order and built spacing as they grow with the text, and the card as tall as they need (a
// hidden row gives its room back); rows built overlapping that grow are set pushedGap_ apart.
// A card taller than wash_ (when given) scrolls in it, by drag, wheel, and to the focused
// control.
void KeepRowsStacked(engine::GameObject* wash_, engine::GameObject& card_, float rowsTop_,
                     float pushedGap_ = 12.0f);
// Text in a rect of its own.
engine::Text& AddTextRect(engine::Runtime& runtime_, engine::GameObject& parent_,
                          const std::string& name_, engine::Vec2 anchor_, engine::Vec2 size_,
                          engine::Vec2 position_, const std::string& text_, float fontSize_,
                          engine::Color color_, bool bold_);

}  // namespace scenes
