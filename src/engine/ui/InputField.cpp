/*
 * Edits a string at its end only: typed or pasted characters are appended, Backspace takes the
 * last one off, and the caret is drawn after the text. One field at a time holds the focus through
 * s_focused; Focus takes it, EndEdit and OnDisable give it up, and each reports the switch to
 * TextInputHook. SetText and ProcessKeys store new text and then call Changed, which updates the
 * display before the value-changed actions run.
 */
#include "engine/ui/InputField.h"

#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace engine {

namespace {

// Held Backspace deletes again after a pause, as desktop text fields do.
constexpr double kRepeatDelay = 0.5;
constexpr double kRepeatInterval = 0.05;

// Filters typed and pasted input but not SetText, so pasting "a", a newline and "b" appends "ab".
bool IsControl(char32_t c_) {
    return c_ < 0x20 || c_ == 0x7F || (c_ >= 0x80 && c_ < 0xA0) || IsHiddenCharacter(c_);
}

// Counts code points, not UTF-8 bytes; a limit of 0 or less means none.
void Limit(std::u32string& text_, int limit_) {
    if (limit_ > 0 && text_.size() > static_cast<size_t>(limit_)) {
        text_.resize(static_cast<size_t>(limit_));
    }
}

template <class Actions>
void Run(const Actions& actions_, const std::string& text_) {
    // Copies: an action may add actions or remove the field.
    const Actions copy = actions_;    // NOLINT(performance-unnecessary-copy-initialization)
    // The argument is m_text itself, which an action may change through SetText; the rest of this
    // round still gets the value it began with.
    const std::string value = text_;  // NOLINT(performance-unnecessary-copy-initialization)
    for (const auto& action : copy) {
        if (action) {
            action(value);
        }
    }
}

void NotifyTextInput(bool on_) {
    if (InputField::TextInputHook) {
        InputField::TextInputHook(on_);
    }
}

}  // namespace

void InputField::SetText(const std::string& text_) {
    // Decoding and encoding again also replaces malformed bytes.
    std::u32string wide = Utf8ToUtf32(text_);
    Limit(wide, m_characterLimit);
    std::string clean = Utf32ToUtf8(wide);
    // Setting the same text again stops here, so an action that does so cannot recurse.
    if (clean == m_text) {
        return;
    }
    m_text = std::move(clean);
    Changed();
}

void InputField::Focus() {
    if (IsFocused()) {
        return;
    }
    // The other field's end-edit actions run before this one takes the focus, and the hook hears
    // false before true.
    if (InputField* other = Focused()) {
        other->EndEdit();
    }
    s_focused = this;
    m_caretEpoch = Time::Now();
    m_backspaceHeldSince = -1.0;
    NotifyTextInput(true);
}

void InputField::EndEdit() {
    if (!IsFocused()) {
        return;
    }
    // Released before the actions run, so an action calling EndEdit returns at the check above.
    s_focused.Reset();
    NotifyTextInput(false);
    Run(m_endEditActions, m_text);
}

bool InputField::CaretVisible() const {
    if (!IsFocused() || m_caretBlinkSeconds <= 0.0f) {
        return IsFocused();
    }
    // With 0.5 s blinks the period is 1 s: 1.3 s after the epoch the phase is 0.3 and the caret
    // shows, at 1.7 s it is hidden.
    const double phase = std::fmod(Time::Now() - m_caretEpoch, 2.0 * m_caretBlinkSeconds);
    return phase < m_caretBlinkSeconds;
}

void InputField::EmitCaret(DrawList& list_, const UiClip& clip_) const {
    const Text* text = m_textComponent.Get();
    if (text == nullptr || !text->IsActiveAndEnabled() || !CaretVisible()) {
        return;
    }
    const UiPlacement place = RectTransform::PlacementOf(text->GetGameObject());
    const float width = m_caretWidth * place.PixelScale();
    Rect caret = text->EndCaretRect(place, width);
    caret.x -= width * 0.5f;
    if (!clip_.Overlaps(caret)) {
        return;
    }
    DrawCommand cmd;
    cmd.m_kind = DrawCommand::Kind::RoundedRect;
    cmd.m_dest = caret;
    cmd.m_cornerRadius = width * 0.5f;
    cmd.m_color = text->DrawColor(text->m_color);
    cmd.m_clipped = clip_.m_on;
    cmd.m_clip = clip_.m_rect;
    list_.m_commands.push_back(std::move(cmd));
}

void InputField::ProcessKeys() {
    if (!IsInteractable()) {
        EndEdit();
        return;
    }
    std::u32string wide = Utf8ToUtf32(m_text);
    const size_t limit = m_characterLimit > 0 ? static_cast<size_t>(m_characterLimit) : SIZE_MAX;
    bool edited = false;
    for (char32_t c : Utf8ToUtf32(Input::TypedText())) {
        if (!IsControl(c) && wide.size() < limit) {
            wide.push_back(c);
            edited = true;
        }
    }
    const double now = Time::Now();
    bool erase = Input::GetKeyDown(Key::Backspace);
    if (erase) {
        m_backspaceHeldSince = m_lastRepeat = now;
    } else if (Input::GetKey(Key::Backspace) && m_backspaceHeldSince >= 0.0) {
        // Pressed at 10.0 s, the key erases at once, again from 10.5 s, then at most every 0.05 s.
        // One call erases once at most, so slow frames do not catch up.
        if (now - m_backspaceHeldSince >= kRepeatDelay && now - m_lastRepeat >= kRepeatInterval) {
            erase = true;
            m_lastRepeat = now;
        }
    } else {
        // Also reached when the key was already down as focus arrived: it must be pressed anew to
        // erase.
        m_backspaceHeldSince = -1.0;
    }
    if (erase && !wide.empty()) {
        wide.pop_back();
        edited = true;
    }
    if (edited) {
        m_caretEpoch = now;
        std::string next = Utf32ToUtf8(wide);
        if (next != m_text) {
            m_text = std::move(next);
            Changed();
        }
    }
    // Comes last, so the end-edit actions receive characters typed in the same tick.
    if (Input::GetButtonDown("Submit")) {
        EndEdit();
    }
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (IsFocused()) {
        // Quietly: the text stays as typed; the edit did not end by the player's choice.
        s_focused.Reset();
        NotifyTextInput(false);
    }
}

void InputField::Paste() {
    if (!ClipboardHook) {
        return;
    }
    std::u32string wide = Utf8ToUtf32(m_text);
    for (char32_t c : Utf8ToUtf32(ClipboardHook())) {
        if (!IsControl(c)) {
            wide.push_back(c);
        }
    }
    // SetText cuts the excess: with a limit of 6, "abcd" plus "xyz" becomes "abcdxy".
    SetText(Utf32ToUtf8(wide));
}

void InputField::OnPointerUp(const PointerEventData& /*event_*/, bool releasedOver_) {
    if (releasedOver_ && IsInteractable()) {
        Focus();
    }
}

void InputField::ResetStatics() {
    s_focused.Reset();
    TextInputHook = nullptr;
    ClipboardHook = nullptr;
}

void InputField::Refresh() {
    if (Text* text = m_textComponent.Get()) {
        text->m_richText = false;  // what the player types is shown as typed
        text->SetText(m_text);
    }
    if (Text* placeholder = m_placeholder.Get()) {
        placeholder->SetEnabled(m_text.empty());
    }
}

void InputField::Changed() {
    Refresh();
    Run(m_valueChangedActions, m_text);
}

}  // namespace engine
