/*
 * Translates SDL events into engine input events and queues them on Input, one SDL event giving at
 * most one. Handle is the way in: it converts pointer positions to screen pixels with y up, and
 * looks keys and gamepad buttons up in two constant tables, dropping what they lack. Mouse and
 * touch end up as the same pointer events, so the copies SDL makes of touches as mouse events are
 * filtered out. Between calls only the finger being followed and the open controllers are
 * remembered, the latter keyed by joystick instance id.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <optional>

#include "engine/core/Input.h"

namespace engine {

std::string ReadClipboard() {
    if (SDL_HasClipboardText() != SDL_TRUE) {
        return {};
    }
    // SDL hands over a copy that the caller must release with SDL_free, so the text is copied into
    // a string first. A null result becomes an empty string.
    char* text = SDL_GetClipboardText();
    std::string out = text != nullptr ? text : "";
    SDL_free(text);
    return out;
}

namespace {

struct KeyMapping {
    SDL_Keycode m_sdl;
    Key m_key;
};
// Matched on keycodes, which follow the keyboard layout, not on physical positions. Several SDL
// keys may share one engine key, as the back button and Escape do; an SDL key listed twice would
// only ever match its first row.
constexpr KeyMapping kKeys[] = {
    {SDLK_SPACE, Key::Space},
    {SDLK_ESCAPE, Key::Escape},
    {SDLK_AC_BACK, Key::Escape},  // Android's back button
    {SDLK_RETURN, Key::Return},
    {SDLK_KP_ENTER, Key::KeypadEnter},
    {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_DELETE, Key::Delete},
    {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},
    {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},
    {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},
    {SDLK_TAB, Key::Tab},
    {SDLK_f, Key::F},
    {SDLK_PAGEUP, Key::PageUp},
    {SDLK_PAGEDOWN, Key::PageDown},
};

struct ButtonMapping {
    SDL_GameControllerButton m_sdl;
    GamepadButton m_button;
};
constexpr ButtonMapping kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
    {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
    {SDL_CONTROLLER_BUTTON_X, GamepadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DPadRight},
};

// An unlisted key gives nullopt and Handle queues no key event for it; typed characters come
// through SDL_TEXTINPUT instead.
std::optional<Key> MapKey(SDL_Keycode key_) {
    for (const KeyMapping& m : kKeys) {
        if (m.m_sdl == key_) {
            return m.m_key;
        }
    }
    return std::nullopt;
}

// Held editing keys repeat, as in any text field; the rest act once per press.
bool Repeats(Key key_) {
    return key_ == Key::Backspace || key_ == Key::Delete || key_ == Key::Left || key_ == Key::Right;
}

std::optional<GamepadButton> MapButton(Uint8 button_) {
    for (const ButtonMapping& m : kButtons) {
        if (m.m_sdl == button_) {
            return m.m_button;
        }
    }
    return std::nullopt;
}

// The position must already be in screen pixels with y up, as fromWindow and fromTouch return it.
void QueuePointer(InputEvent::Type type_, Vec2 position_) {
    InputEvent event;
    event.m_type = type_;
    event.m_position = position_;
    Input::Queue(std::move(event));
}

}  // namespace

// The map holds raw pointers that this class owns, so they are closed here, which has to happen
// while SDL's controller support is still running.
SdlInput::~SdlInput() {
    for (auto& [id, controller] : m_controllers) {
        SDL_GameControllerClose(controller);
    }
}

// Takes a device index, which is valid only for the current list of devices. The pad is therefore
// stored under its instance id, which stays the same while it is connected and is what the removal
// event carries.
void SdlInput::OpenController(int deviceIndex_) {
    if (!SDL_IsGameController(deviceIndex_)) {
        return;
    }
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex_)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // When the id is present emplace changes nothing. SDL counts opens of the same pad, so
        // closing the second handle only gives back the extra count and the stored one stays
        // usable.
        if (!m_controllers.emplace(id, controller).second) {
            SDL_GameControllerClose(
                controller);  // already open: SDL reports attached pads twice at start
        }
    }
}

// Unknown ids are ignored, since a removed device may be a plain joystick that OpenController
// turned down.
void SdlInput::CloseController(SDL_JoystickID instance_) {
    if (auto it = m_controllers.find(instance_); it != m_controllers.end()) {
        SDL_GameControllerClose(it->second);
        m_controllers.erase(it);
    }
}

void SdlInput::Handle(const SDL_Event& event_, int windowW_, int windowH_, int drawW_, int drawH_) {
    // Mouse positions come in window points, which on a high-density display are larger than
    // pixels. With an 800x600 window drawn at 1600x1200 both factors are 2, so the point (100,
    // 150) becomes (200, 1200 - 300) = (200, 900). A window of zero size uses 1 to avoid dividing
    // by zero.
    const float sx = windowW_ > 0 ? static_cast<float>(drawW_) / windowW_ : 1.0f;
    const float sy = windowH_ > 0 ? static_cast<float>(drawH_) / windowH_ : 1.0f;
    // Window points, y down -> screen pixels, y up.
    auto fromWindow = [&](float x_, float y_) { return Vec2{x_ * sx, drawH_ - y_ * sy}; };
    // SDL gives finger positions as fractions of the window, so the window size plays no part: y
    // 0.25 on a height of 1200 becomes 900.
    auto fromTouch = [&](float x_, float y_) { return Vec2{x_ * drawW_, (1.0f - y_) * drawH_}; };

    switch (event_.type) {
        case SDL_MOUSEMOTION:
            // SDL can also report a touch as a mouse event under this id; letting it through would
            // move the pointer twice for one finger.
            if (event_.motion.which != SDL_TOUCH_MOUSEID) {
                QueuePointer(InputEvent::Type::PointerMove,
                             fromWindow(event_.motion.x, event_.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event_.button;
            if (b.which == SDL_TOUCH_MOUSEID) {
                break;  // touches arrive as finger events too
            }
            const bool down = event_.type == SDL_MOUSEBUTTONDOWN;
            if (b.button == SDL_BUTTON_LEFT) {
                QueuePointer(down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
                             fromWindow(b.x, b.y));
            } else if (b.button == SDL_BUTTON_RIGHT) {
                QueuePointer(down ? InputEvent::Type::SecondaryDown : InputEvent::Type::SecondaryUp,
                             fromWindow(b.x, b.y));
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            // A purely sideways scroll has a preciseY of zero and queues nothing.
            if (event_.wheel.which != SDL_TOUCH_MOUSEID && event_.wheel.preciseY != 0.0f) {
                InputEvent event;
                event.m_type = InputEvent::Type::Wheel;
                // Natural scrolling reports the roll the other way round.
                event.m_wheel = event_.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                    ? -event_.wheel.preciseY
                                    : event_.wheel.preciseY;
                Input::Queue(std::move(event));
            }
            break;
        case SDL_FINGERDOWN:
            // Only the first finger down acts as the pointer. Others are ignored until it lifts,
            // and one still resting then has to be lifted and put down again to take over.
            if (!m_fingerDown) {
                m_fingerDown = true;
                m_finger = event_.tfinger.fingerId;
                QueuePointer(InputEvent::Type::PointerDown,
                             fromTouch(event_.tfinger.x, event_.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (m_fingerDown && event_.tfinger.fingerId == m_finger) {
                QueuePointer(InputEvent::Type::PointerMove,
                             fromTouch(event_.tfinger.x, event_.tfinger.y));
            }
            break;
        case SDL_FINGERUP:
            if (m_fingerDown && event_.tfinger.fingerId == m_finger) {
                m_fingerDown = false;
                QueuePointer(InputEvent::Type::PointerUp,
                             fromTouch(event_.tfinger.x, event_.tfinger.y));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Ctrl+V (Cmd+V on a Mac) types the clipboard into the field being edited.
            if (event_.type == SDL_KEYDOWN && event_.key.keysym.sym == SDLK_v &&
                (event_.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0 &&
                SDL_IsTextInputActive() == SDL_TRUE) {
                InputEvent event;
                event.m_type = InputEvent::Type::Text;
                event.m_text = ReadClipboard();
                Input::Queue(std::move(event));
                // Leaves before the key lookup, so a paste yields a Text event and no KeyDown.
                break;
            }
            if (const auto key = MapKey(event_.key.keysym.sym)) {
                // Releases carry a repeat of zero, so this drops only the repeated presses of keys
                // outside Repeats.
                if (event_.key.repeat != 0 && !Repeats(*key)) {
                    break;
                }
                InputEvent event;
                event.m_type = event_.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown
                                                          : InputEvent::Type::KeyUp;
                event.m_key = *key;
                Input::Queue(std::move(event));
            }
            break;
        case SDL_TEXTINPUT: {
            InputEvent event;
            event.m_type = InputEvent::Type::Text;
            event.m_text = event_.text.text;
            Input::Queue(std::move(event));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For this event which is a device index, while for the removal below it is an
            // instance id; the two are not interchangeable.
            OpenController(event_.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(event_.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto button = MapButton(event_.cbutton.button)) {
                InputEvent event;
                event.m_type = event_.type == SDL_CONTROLLERBUTTONDOWN
                                   ? InputEvent::Type::GamepadDown
                                   : InputEvent::Type::GamepadUp;
                event.m_button = *button;
                Input::Queue(std::move(event));
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
