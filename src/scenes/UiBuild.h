#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RichTextLayout.h"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Runtime;
class Text;
}  // namespace engine

namespace scenes {

// The UI's shared look: palette and sizes in reference units (1080 x 1920).
namespace ui {
constexpr engine::Color kPanel = engine::Color::FromBytes(22, 40, 66, 215);
constexpr engine::Color kPanelLight = engine::Color::FromBytes(244, 248, 252, 240);
// Opaque, so nothing behind a card shows through it.
constexpr engine::Color kCard = engine::Color::FromBytes(244, 248, 252);
constexpr engine::Color kButton = engine::Color::FromBytes(38, 150, 196);
constexpr engine::Color kButtonWarm = engine::Color::FromBytes(246, 166, 72);
constexpr engine::Color kPrimary = engine::Color::FromBytes(224, 122, 40);
constexpr engine::Color kText = engine::Color::FromBytes(250, 252, 255);
constexpr engine::Color kTextDark = engine::Color::FromBytes(24, 38, 58);
constexpr engine::Color kSubText = engine::Color::FromBytes(70, 86, 108);
constexpr engine::Color kTextMuted = engine::Color::FromBytes(120, 136, 156);
constexpr engine::Color kHeading = engine::Color::FromBytes(24, 62, 96);
// Coin amounts on light cards.
constexpr engine::Color kCoinText = engine::Color::FromBytes(150, 84, 0);
// Stars earned and not, on a light card; the science line in the science button's teal.
constexpr engine::Color kStarGold = engine::Color::FromBytes(240, 170, 30);
constexpr engine::Color kStarUnearned = engine::Color::FromBytes(200, 210, 222);
constexpr engine::Color kScienceText = engine::Color::FromBytes(20, 110, 120);
constexpr engine::Color kBadge = engine::Color::FromBytes(201, 217, 232);
// The night blue behind every dim wash and plate, at the alpha each one needs.
constexpr engine::Color kBackdrop = engine::Color::FromBytes(12, 24, 44);
constexpr engine::Color kCaptionPlate = engine::Color::FromBytes(12, 24, 44, 170);
constexpr engine::Color kWash = engine::Color::FromBytes(12, 24, 44, 150);
// The menus' buttons: deep enough under white labels to pass 4.5:1.
constexpr engine::Color kBlue = engine::Color::FromBytes(26, 112, 160);
constexpr engine::Color kWarm = engine::Color::FromBytes(196, 92, 22);
constexpr engine::Color kTeal = engine::Color::FromBytes(14, 122, 136);
constexpr engine::Color kRed = engine::Color::FromBytes(178, 58, 58);
constexpr engine::Color kSlate = engine::Color::FromBytes(72, 88, 112);
constexpr float kTitleSize = 96.0f;
constexpr float kBodySize = 52.0f;
constexpr float kSmallSize = 40.0f;
constexpr float kShadow = 10.0f;
// The menus' own sizes.
constexpr float kMenuTitleSize = 80.0f;
constexpr float kMenuLabelSize = 56.0f;
constexpr float kWideHeight = 150.0f;
constexpr float kRound = 150.0f;

// The high-contrast look: solid near-black and white with deep button colours, every text on
// its background at 7:1 or more.
constexpr engine::Color kContrastInk = engine::Color::FromBytes(8, 12, 20);
constexpr engine::Color kContrastPaper = engine::Color::FromBytes(255, 255, 255);
constexpr float kContrastFocusWeight = 2.0f;
// The colour a builder gives color_ (as text when text_): itself, or its high-contrast stand-in
// while the player asks for that look.
engine::Color Shown(engine::Color color_, bool text_);
// Every (text, background) pair the high-contrast look puts together.
std::vector<std::pair<engine::Color, engine::Color>> ContrastPairs();
}  // namespace ui

// Sets every text at the size the player chose (or the system asks for).
void ApplyTextSize();
// Gives every panel and label the builders made the look the player chose now, the focus
// halo its width and every text its size, so a change of look shows at once.
void RestyleAll(engine::Runtime& runtime_);
// The focus halo's width and the one-switch scan as the player chose them.
void ApplyPlayerLook();
// An image a builder coloured itself: shown in the chosen look now and after each restyle.
void KeepStyled(engine::Image& image_, engine::Color asked_);

engine::GameObject& AddCanvas(engine::Runtime& runtime_, const std::string& name_, int sortOrder_);
// A child placed at anchor_ of its parent, its centre offset by position_.
engine::GameObject& AddRect(engine::Runtime& runtime_, engine::GameObject& parent_,
                            const std::string& name_, engine::Vec2 anchor_, engine::Vec2 size_,
                            engine::Vec2 position_ = {});
engine::Image& AddPanel(engine::Runtime& runtime_, engine::GameObject& parent_,
                        const std::string& name_, engine::Vec2 anchor_, engine::Vec2 size_,
                        engine::Vec2 position_, engine::Color color_);
// A text filling its parent, inset by padding_.
engine::Text& AddLabel(engine::Runtime& runtime_, engine::GameObject& parent_,
                       const std::string& text_, float size_, engine::Color color_,
                       engine::TextAlign align_, bool bold_ = false, float padding_ = 0.0f);
// A rounded button with a label or an icon (an SVG under assets/) and a click action.
engine::Button& AddButton(engine::Runtime& runtime_, engine::GameObject& parent_,
                          const std::string& name_, engine::Vec2 anchor_, engine::Vec2 size_,
                          engine::Vec2 position_, engine::Color color_, const std::string& label_,
                          const std::string& icon_, std::function<void()> onClick_);
// The box text_ sits in (its parent) grows, about its pivot, to hold it at the chosen text size:
// taller for a text that wraps, wider for one that does not (when widen_). Never smaller than
// built.
void FitBoxToText(engine::Text& text_, bool widen_ = true);
// text_ hangs from the top of its box (its parent) as tall as it is, and the box scrolls it
// (drag, wheel) while it is taller than the box, at a large text size.
void ScrollWhenLong(engine::Text& text_);
engine::InputField& AddInputField(engine::Runtime& runtime_, engine::GameObject& parent_,
                                  const std::string& name_, engine::Vec2 anchor_,
                                  engine::Vec2 size_, engine::Vec2 position_,
                                  const std::string& placeholder_, int limit_);

}  // namespace scenes
