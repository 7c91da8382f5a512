#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Image;
class Runtime;
}  // namespace engine

namespace lf {
class TypingSimulator;
}

namespace scenes {

// The card a story is read on, shared by the chapter screen and the endless seasons. In
// reference units (1080 x 1920).
constexpr float kStoryCardPadding = 64.0f;

// A dim wash over the whole of parent_ that takes a tap anywhere as press_.
engine::GameObject& AddStoryWash(engine::Runtime& runtime_, engine::GameObject& parent_,
                                 const std::string& name_, std::function<void()> press_);

struct StoryCard {
    engine::GameObject* m_card = nullptr;
    engine::Image* m_portrait = nullptr;  // the round badge's picture, no sprite yet
};

// The light card, popping in when shown, with a round badge over its top edge; the card
// lets taps through to the wash under it.
StoryCard AddStoryCard(engine::Runtime& runtime_, engine::GameObject& parent_, engine::Vec2 size_,
                       float y_, const std::string& portraitName_);

// The way back from a story before its level: a round back button in the card's top corner,
// which Escape, gamepad B and Back press too.
void AddStoryBack(engine::Runtime& runtime_, engine::GameObject& card_,
                  std::function<void()> back_);

// The passage, typed out from top_ below the card's top edge down to bottom_ above its bottom
// edge, and the continue control over the bottom edge once the passage is shown whole. The
// typist starts empty and draws nothing from the play generator. The passage moves down by as
// much as above_ (a box over it, when given) grows past its built height.
lf::TypingSimulator& AddStoryPassage(engine::Runtime& runtime_, engine::GameObject& card_,
                                     engine::Vec2 cardSize_, float top_, float bottom_,
                                     float fontSize_, std::function<void()> press_,
                                     engine::GameObject* above_ = nullptr);

}  // namespace scenes
