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

// What the chapter screen and the endless story panel share: a title, a passage typed out, and
// the reader's press that finishes the line, then continues.
class StoryPage : public engine::Component {
public:
    engine::Handle<engine::Text> m_title;
    engine::Handle<TypingSimulator> m_storyText;

    // The reader's press; one a tick, so a key and a control pressed together count once.
    void Press();

protected:
    // Return or gamepad A presses too.
    void PressOnSubmit();
    void SetTitle(const std::string& title_);
    // text_ with "<NAME>" as the registered name, or the story's name for an unnamed caribou.
    static std::string WithReaderName(const std::string& text_);
    // Puts text_ in the typist as its one line, to be typed from its start.
    static void Retype(TypingSimulator& typist_, const std::string& text_);

private:
    uint64_t m_pressTick = UINT64_MAX;
};

}  // namespace lf
