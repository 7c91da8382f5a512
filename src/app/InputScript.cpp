/*
 * Reads an input script, a text with one timed step per line, and plays it into the game as input
 * events. ReadInputScript loads the file and ParseInputScript splits it into lines, which
 * ParseLine turns into steps, stopping at the first bad one with its line number. Parsing keeps
 * the ticks from going backwards, and InputScriptPlayer depends on that: it walks the steps once
 * with a single index. For each tick the caller runs BeforeTick, then the tick, then asks
 * ScreenshotsAfter for the pictures due.
 */
#include "app/InputScript.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/TextFile.h"

namespace app {
namespace {

std::string Lower(std::string_view text_) {
    std::string out(text_);
    for (char& c : out) {
        // The inner cast is needed because tolower is undefined for negative values, which a plain
        // char can hold for bytes outside ASCII.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Upper and lower case are the same here, so "Space" and "space" both match. An unknown name
// leaves out_ as it was.
bool ReadKey(std::string_view name_, engine::Key& out_) {
    using engine::Key;
    // Names in this table must be lower case, since the word is lowered before it is compared.
    static const std::pair<const char*, Key> kKeys[] = {
        {"space", Key::Space},
        {"escape", Key::Escape},
        {"return", Key::Return},
        {"enter", Key::Return},
        {"keypadenter", Key::KeypadEnter},
        {"backspace", Key::Backspace},
        {"delete", Key::Delete},
        {"left", Key::Left},
        {"right", Key::Right},
        {"up", Key::Up},
        {"down", Key::Down},
        {"home", Key::Home},
        {"end", Key::End},
        {"tab", Key::Tab},
        {"f", Key::F},
        {"pageup", Key::PageUp},
        {"pagedown", Key::PageDown},
    };
    const std::string name = Lower(name_);
    for (const auto& [text, key] : kKeys) {
        if (name == text) {
            out_ = key;
            return true;
        }
    }
    return false;
}

bool ReadButton(std::string_view name_, engine::GamepadButton& out_) {
    using engine::GamepadButton;
    // As with the keys, an entry must be in lower case to be found.
    static const std::pair<const char*, GamepadButton> kButtons[] = {
        {"a", GamepadButton::A},
        {"b", GamepadButton::B},
        {"x", GamepadButton::X},
        {"y", GamepadButton::Y},
        {"back", GamepadButton::Back},
        {"start", GamepadButton::Start},
        {"leftshoulder", GamepadButton::LeftShoulder},
        {"rightshoulder", GamepadButton::RightShoulder},
        {"dpadup", GamepadButton::DPadUp},
        {"dpaddown", GamepadButton::DPadDown},
        {"dpadleft", GamepadButton::DPadLeft},
        {"dpadright", GamepadButton::DPadRight},
    };
    const std::string name = Lower(name_);
    for (const auto& [text, button] : kButtons) {
        if (name == text) {
            out_ = button;
            return true;
        }
    }
    return false;
}

// The whole text has to be the number: "12px" stops at the p and is refused, and so is "+5",
// because from_chars takes no plus sign. out_ may already be changed when this returns false, so
// callers must drop it.
template <typename T>
bool ReadNumber(std::string_view text_, T& out_) {
    if (text_.empty()) {
        return false;
    }
    const auto [end, ec] = std::from_chars(text_.data(), text_.data() + text_.size(), out_);
    return ec == std::errc() && end == text_.data() + text_.size();
}

// The next word of line_ from pos_, spaces and tabs around it skipped.
std::string_view Word(std::string_view line_, size_t& pos_) {
    // At the end of the line this gives an empty word, which callers use to check that nothing is
    // left over. From position 0, "tap 10 20" gives "tap" and leaves pos_ at 3. The result points
    // into line_ and lives no longer than its text.
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) {
        ++pos_;
    }
    const size_t start = pos_;
    while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t') {
        ++pos_;
    }
    return line_.substr(start, pos_ - start);
}

// What is left of the line after one separating space.
std::string_view Rest(std::string_view line_, size_t pos_) {
    // Word leaves pos_ on the separator, and just that one character is skipped. Further spaces
    // belong to the text: "text  hi" with two spaces gives " hi".
    if (pos_ < line_.size()) {
        ++pos_;
    }
    return pos_ < line_.size() ? line_.substr(pos_) : std::string_view();
}

std::string Quoted(std::string_view text_) {
    std::string out;
    out.reserve(text_.size() + 2);
    out += '"';
    out += text_;
    out += '"';
    return out;
}

// Empty when the line reads; else why not.
std::string ParseLine(std::string_view line_, int previousTick_, ScriptStep& step_) {
    // step_ may be half filled when a reason is returned; the caller throws it away then.
    size_t pos = 0;
    const std::string_view tick = Word(line_, pos);
    if (!ReadNumber(tick, step_.m_tick) || step_.m_tick < 0) {
        return Quoted(tick) + " is not a tick (a whole number from 0)";
    }
    // Equal ticks are allowed, so several steps can share one: 5 after 5 passes, 4 after 5 does
    // not.
    if (step_.m_tick < previousTick_) {
        return "tick " + std::to_string(step_.m_tick) + " comes after tick " +
               std::to_string(previousTick_);
    }
    const std::string verb = Lower(Word(line_, pos));
    if (verb == "tap" || verb == "press" || verb == "move" || verb == "release") {
        const std::string_view x = Word(line_, pos);
        const std::string_view y = Word(line_, pos);
        // The extra Word call refuses trailing words, so "tap 10 20 30" is an error and the 30 is
        // not silently lost.
        if (!ReadNumber(x, step_.m_position.x) || !ReadNumber(y, step_.m_position.y) ||
            !Word(line_, pos).empty()) {
            return verb + " takes X Y in screen pixels";
        }
        step_.m_kind = verb == "tap"     ? ScriptStep::Kind::Tap
                       : verb == "press" ? ScriptStep::Kind::Press
                       : verb == "move"  ? ScriptStep::Kind::Move
                                         : ScriptStep::Kind::Release;
        return "";
    }
    if (verb == "key" || verb == "button") {
        const std::string_view name = Word(line_, pos);
        if (!Word(line_, pos).empty()) {
            return verb + " takes one name";
        }
        if (verb == "key") {
            // The kind is set before the name is looked up, which does no harm because an unknown
            // name rejects the whole step.
            step_.m_kind = ScriptStep::Kind::Key;
            return ReadKey(name, step_.m_key) ? "" : "no key named " + Quoted(name);
        }
        step_.m_kind = ScriptStep::Kind::Button;
        return ReadButton(name, step_.m_button) ? "" : "no gamepad button named " + Quoted(name);
    }
    if (verb == "wheel") {
        const std::string_view notches = Word(line_, pos);
        if (!ReadNumber(notches, step_.m_wheel) || !Word(line_, pos).empty()) {
            return "wheel takes DY in notches (positive rolls it away from you)";
        }
        step_.m_kind = ScriptStep::Kind::Wheel;
        return "";
    }
    if (verb == "text" || verb == "screenshot") {
        // The rest of the line is taken as it stands, so spaces inside and at the end are kept, as
        // is a # in the text.
        step_.m_text = std::string(Rest(line_, pos));
        if (step_.m_text.empty()) {
            return verb == "text" ? "text takes the string to type"
                                  : "screenshot takes a file name";
        }
        step_.m_kind = verb == "text" ? ScriptStep::Kind::Text : ScriptStep::Kind::Screenshot;
        return "";
    }
    return Quoted(verb) +
           " is not tap, press, move, release, wheel, key, text, button or screenshot";
}

}  // namespace

bool ParseInputScript(std::string_view text_, const std::string& name_,
                      std::vector<ScriptStep>& steps_, std::string& error_) {
    // On failure the list keeps the steps read before the bad line, so the result must be checked
    // before the steps are used.
    steps_.clear();
    int number = 0;
    int previous = 0;
    size_t start = 0;
    while (start < text_.size()) {
        size_t end = text_.find('\n', start);
        // The last line may lack its newline. It then ends at the end of the text, and start moves
        // past it, which ends the loop.
        if (end == std::string_view::npos) {
            end = text_.size();
        }
        std::string_view line = text_.substr(start, end - start);
        start = end + 1;
        // Blank and comment lines are counted too, so the number in a message matches the one an
        // editor shows.
        ++number;
        // Files with Windows line ends leave a carriage return here, which would otherwise become
        // part of a name or typed text.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // A # starts a comment only as the first visible character of a line.
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') {
            continue;
        }
        ScriptStep step;
        if (const std::string why = ParseLine(line.substr(first), previous, step); !why.empty()) {
            error_ = name_ + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        previous = step.m_tick;
        steps_.push_back(std::move(step));
    }
    return true;
}

bool ReadInputScript(const std::string& path_, std::vector<ScriptStep>& steps_,
                     std::string& error_) {
    // A script is a few hundred lines; a bigger file is not one.
    constexpr size_t kMaxScriptBytes = 1u << 20;
    std::string text;
    std::string reason;
    // The size limit is passed to the reader, and its reason for failing is put into the message
    // beside the path.
    if (!engine::ReadTextFile(path_, kMaxScriptBytes, text, reason)) {
        error_ = "cannot read the input script " + path_ + " (" + reason + ")";
        return false;
    }
    return ParseInputScript(text, path_, steps_, error_);
}

// A tap, key or button step is spread over two calls, so the game sees it held for a tick: a tap
// at tick 10 queues its down before tick 10 and its up before the next.
void InputScriptPlayer::BeforeTick(int tick_) {
    using engine::InputEvent;
    // Releases left from the last call go first, so a key pressed again on the next tick is let go
    // before it goes down.
    for (InputEvent& release : m_releases) {
        engine::Input::Queue(std::move(release));
    }
    // The events were moved from, and keeping them would queue them again.
    m_releases.clear();
    // Using <= also plays steps whose tick has already passed, so late ones are not lost. The
    // index does not go back, so ticks must be passed in rising order.
    for (; m_next < m_steps.size() && m_steps[m_next].m_tick <= tick_; ++m_next) {
        const ScriptStep& step = m_steps[m_next];
        InputEvent press;
        InputEvent release;
        switch (step.m_kind) {
            case ScriptStep::Kind::Tap:
                press.m_type = InputEvent::Type::PointerDown;
                release.m_type = InputEvent::Type::PointerUp;
                press.m_position = release.m_position = step.m_position;
                break;
            case ScriptStep::Kind::Press:
            case ScriptStep::Kind::Move:
            case ScriptStep::Kind::Release:
                press.m_type =
                    step.m_kind == ScriptStep::Kind::Press  ? InputEvent::Type::PointerDown
                    : step.m_kind == ScriptStep::Kind::Move ? InputEvent::Type::PointerMove
                                                            : InputEvent::Type::PointerUp;
                press.m_position = step.m_position;
                engine::Input::Queue(std::move(press));
                // Inside the switch, continue goes on with the loop and skips the shared ending
                // below, so no automatic release is added. A script that presses has to release by
                // itself.
                continue;
            case ScriptStep::Kind::Key:
                press.m_type = InputEvent::Type::KeyDown;
                release.m_type = InputEvent::Type::KeyUp;
                press.m_key = release.m_key = step.m_key;
                break;
            case ScriptStep::Kind::Button:
                press.m_type = InputEvent::Type::GamepadDown;
                release.m_type = InputEvent::Type::GamepadUp;
                press.m_button = release.m_button = step.m_button;
                break;
            case ScriptStep::Kind::Wheel:
                press.m_type = InputEvent::Type::Wheel;
                press.m_wheel = step.m_wheel;
                engine::Input::Queue(std::move(press));
                continue;
            case ScriptStep::Kind::Text:
                press.m_type = InputEvent::Type::Text;
                press.m_text = step.m_text;
                engine::Input::Queue(std::move(press));
                continue;
            // Nothing is queued for a picture; the index passes the step and ScreenshotsAfter
            // finds it by its tick.
            case ScriptStep::Kind::Screenshot:
                continue;
        }
        engine::Input::Queue(std::move(press));
        // Kept for the next call; a script that stops right after this tick never sends it.
        m_releases.push_back(std::move(release));
    }
}

std::vector<std::string> InputScriptPlayer::ScreenshotsAfter(int tick_) const {
    std::vector<std::string> out;
    // Searches all the steps and not from m_next, because BeforeTick has already moved past this
    // tick's steps. The tick must match exactly, so a tick that is not asked about loses its
    // pictures. Names come back in script order.
    for (const ScriptStep& step : m_steps) {
        if (step.m_kind == ScriptStep::Kind::Screenshot && step.m_tick == tick_) {
            out.push_back(step.m_text);
        }
    }
    return out;
}

}  // namespace app
