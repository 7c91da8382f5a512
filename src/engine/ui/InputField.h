#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

// One line of typed text. A click focuses it; while focused it takes typed
// text and Backspace, and a blinking caret follows the last character. A
// press anywhere else, or Submit, ends the edit and runs the end-edit actions.
class InputField : public Selectable {
public:
    // Set by the app to the platform's start/stop of text input (the on-screen
    // keyboard on phones); told true on focus and false when focus goes.
    static inline std::function<void(bool)> TextInputHook;
    // Set by the app to read the system clipboard's text.
    static inline std::function<std::string()> ClipboardHook;

    Handle<Text> m_textComponent;  // shows the text
    Handle<Text> m_placeholder;    // shown while the text is empty
    int m_characterLimit = 0;      // in code points; 0: no limit
    float m_caretWidth = 4.0f;     // reference units
    float m_caretBlinkSeconds = 0.5f;

    // Cut to the character limit; runs the value-changed actions when it changes.
    void SetText(const std::string& text_);
    // Adds the clipboard's text as if typed (line breaks and other controls left out).
    void Paste();
    const std::string& GetText() const { return m_text; }

    void AddEndEditAction(std::function<void(const std::string&)> action_) {
        m_endEditActions.push_back(std::move(action_));
    }
    void AddValueChangedAction(std::function<void(const std::string&)> action_) {
        m_valueChangedActions.push_back(std::move(action_));
    }

    bool IsFocused() const { return s_focused.Get() == this; }
    // Takes focus from any other field (which ends its edit).
    void Focus();
    // Gives up focus and runs the end-edit actions; nothing when not focused.
    void EndEdit();
    // The field being edited, if any.
    static InputField* Focused() { return s_focused.Get(); }

    bool CaretVisible() const;
    void EmitCaret(DrawList& list_, const UiClip& clip_) const;
    // Applies this tick's typing and keys; UpdateUIInput calls it while focused.
    void ProcessKeys();

    void Start() override { Refresh(); }
    void OnDisable() override;
    void OnPointerUp(const PointerEventData& event_, bool releasedOver_) override;

    static void ResetStatics();

private:
    void Refresh();
    void Changed();

    std::string m_text;
    std::vector<std::function<void(const std::string&)>> m_endEditActions;
    std::vector<std::function<void(const std::string&)>> m_valueChangedActions;
    double m_caretEpoch = 0.0;
    double m_backspaceHeldSince = -1.0;
    double m_lastRepeat = 0.0;

    static inline Handle<InputField> s_focused;
};

}  // namespace engine
