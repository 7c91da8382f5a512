#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace app {

// One line of an input script: what happens on which tick (counted from 0, 60 a second).
struct ScriptStep {
    enum class Kind { Tap, Press, Move, Release, Wheel, Key, Text, Button, Screenshot };
    int m_tick = 0;
    Kind m_kind = Kind::Tap;
    engine::Vec2 m_position;  // screen pixels, origin at the bottom left (pointer steps)
    engine::Key m_key = engine::Key::Space;
    engine::GamepadButton m_button = engine::GamepadButton::A;
    std::string m_text;    // what is typed (Text) or the PNG to write (Screenshot)
    float m_wheel = 0.0f;  // notches, positive rolled away from the player (Wheel)
};

// Lines "TICK tap X Y", "TICK press X Y", "TICK move X Y", "TICK release X Y" (a drag), "TICK
// wheel DY" (at the pointer), "TICK key NAME", "TICK text STRING", "TICK button NAME", "TICK
// screenshot FILE"; blank lines and lines starting with # are skipped. Ticks may not go back. False
// with "NAME:LINE: reason" for the first line that does not read.
bool ParseInputScript(std::string_view text_, const std::string& name_,
                      std::vector<ScriptStep>& steps_, std::string& error_);
bool ReadInputScript(const std::string& path_, std::vector<ScriptStep>& steps_,
                     std::string& error_);

// Feeds a script to the input queue, tick by tick.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(std::vector<ScriptStep> steps_) : m_steps(std::move(steps_)) {}

    // Queues what happens on tick_ (and the releases of the tick before).
    void BeforeTick(int tick_);
    // The screenshots due after tick_ has run.
    std::vector<std::string> ScreenshotsAfter(int tick_) const;
    // The tick after which nothing is left to do.
    int LastTick() const { return m_steps.empty() ? 0 : m_steps.back().m_tick + 1; }

private:
    std::vector<ScriptStep> m_steps;
    size_t m_next = 0;
    std::vector<engine::InputEvent> m_releases;  // queued on the tick after the press
};

}  // namespace app
