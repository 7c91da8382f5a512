#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Runtime;
class Text;
}  // namespace engine

namespace scenes {

// The menus' shared look, in reference units (1080 x 1920).
namespace menu {
constexpr engine::Color kCard = engine::Color::FromBytes(244, 248, 252);
constexpr engine::Color kCardText = engine::Color::FromBytes(24, 38, 58);
constexpr engine::Color kCardSubText = engine::Color::FromBytes(70, 86, 108);
constexpr engine::Color kCaptionPlate = engine::Color::FromBytes(12, 24, 44, 170);
constexpr engine::Color kWash = engine::Color::FromBytes(12, 24, 44, 150);
// Deep enough under white labels to pass 4.5:1.
constexpr engine::Color kBlue = engine::Color::FromBytes(26, 112, 160);
constexpr engine::Color kWarm = engine::Color::FromBytes(196, 92, 22);
constexpr engine::Color kTeal = engine::Color::FromBytes(14, 122, 136);
constexpr engine::Color kRed = engine::Color::FromBytes(178, 58, 58);
constexpr engine::Color kSlate = engine::Color::FromBytes(72, 88, 112);
constexpr float kWideHeight = 150.0f;
constexpr float kRound = 150.0f;
constexpr float kLabelSize = 56.0f;
constexpr float kTitleSize = 80.0f;
}  // namespace menu

// A control action that shows or hides object_, if it is still there.
std::function<void()> ShowAction(engine::Handle<engine::GameObject> object_, bool shown_);

// A full-screen dim wash that blocks what is behind it and holds the keyboard focus.
engine::GameObject& AddModalWash(engine::Runtime& runtime_, engine::GameObject& parent_,
                                 const std::string& name_, engine::Color color_ = menu::kWash);
// A light rounded card with a bold title at its top; title_ may be empty.
engine::GameObject& AddMenuCard(engine::Runtime& runtime_, engine::GameObject& parent_,
                                const std::string& name_, engine::Vec2 size_,
                                engine::Vec2 position_, const std::string& title_,
                                engine::Text** titleOut_ = nullptr);
// A wide button: icon at the left, label beside it.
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
// Text in a rect of its own.
engine::Text& AddTextRect(engine::Runtime& runtime_, engine::GameObject& parent_,
                          const std::string& name_, engine::Vec2 anchor_, engine::Vec2 size_,
                          engine::Vec2 position_, const std::string& text_, float fontSize_,
                          engine::Color color_, bool bold_);

}  // namespace scenes
