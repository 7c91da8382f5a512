#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace lf {

class TypingSimulator;

// The chapter screen of the game scene: "Chapter N:" with the title, and the passage typed out.
// A tap (through Press), Return or gamepad A finishes the line, then continues.
class LF_StoryCanvas : public engine::Component {
public:
    engine::Handle<engine::Text> m_title;
    engine::Handle<TypingSimulator> m_storyText;

    // Fills the heading and the typist for Globals::CurrentLevel, before the typist's start
    // delay has passed. "<NAME>" in the passage becomes the registered name, or the story's
    // name for an unnamed caribou.
    void Start() override;
    void Update() override;

    // The reader's press; one a tick, so a key and a control pressed together count once.
    void Press();

    static std::string Heading(int level_, const std::string& title_);

private:
    uint64_t m_pressTick = UINT64_MAX;
};

}  // namespace lf
