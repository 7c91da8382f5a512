/*
 * Plays taps, typed text and keys into an input field and checks its text, focus, callbacks and
 * drawn caret. The helpers queue an event and then tick, so that the field has handled it when
 * they return. A tap on the field must come before typing, while SetText and Paste work without
 * focus. The text-input and clipboard hooks belong to the InputField class, not to one field, so
 * what one test leaves in them is still there for the next.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "UiScene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace {

using engine::DrawCommand;
using engine::InputEvent;
using engine::InputField;
using engine::Key;

class InputFieldTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Assigned before each test, which replaces the closure over the previous fixture. m_hook
        // then holds the on and off calls in order.
        InputField::TextInputHook = [this](bool on_) { m_hook.push_back(on_); };
        engine::GameObject& canvas = MakeCanvas();
        engine::GameObject& box = MakeRect(canvas, "field", {0.5f, 0.5f}, {600, 120});
        box.AddComponent<engine::Image>();
        m_field = box.AddComponent<InputField>();
        m_text = MakeRect(box, "text", {0.5f, 0.5f}, {560, 100}).AddComponent<engine::Text>();
        m_placeholder =
            MakeRect(box, "placeholder", {0.5f, 0.5f}, {560, 100}).AddComponent<engine::Text>();
        m_placeholder->SetText("Name");
        m_field->m_textComponent = m_text;
        m_field->m_placeholder = m_placeholder;
        m_field->m_characterLimit = 4;
        m_field->AddEndEditAction([this](const std::string& text_) { m_ended.push_back(text_); });
        Tick();
    }

    void Type(const std::string& text_) {
        InputEvent e;
        e.m_type = InputEvent::Type::Text;
        e.m_text = text_;
        engine::Input::Queue(e);
        Tick();
    }
    // Down and up go into separate ticks, so the key is held for one tick and two PressKey calls
    // read as two presses.
    void PressKey(Key key_) {
        InputEvent e;
        e.m_type = InputEvent::Type::KeyDown;
        e.m_key = key_;
        engine::Input::Queue(e);
        Tick();
        e.m_type = InputEvent::Type::KeyUp;
        engine::Input::Queue(e);
        Tick();
    }
    // The caret is the only thin rounded rect in the scene.
    std::optional<DrawCommand> Caret() const {
        for (const DrawCommand& c : Draw().m_commands) {
            if (c.m_kind == DrawCommand::Kind::RoundedRect && c.m_dest.width < 10.0f) {
                return c;
            }
        }
        return std::nullopt;
    }

    // The centre of the 1080 x 1920 window, where the 600 x 120 field covers x 240..840 and y
    // 900..1020; kElsewhere lies outside it.
    static constexpr engine::Vec2 kOnField{540, 960};
    static constexpr engine::Vec2 kElsewhere{100, 100};

    InputField* m_field = nullptr;
    engine::Text* m_text = nullptr;
    engine::Text* m_placeholder = nullptr;
    std::vector<bool> m_hook;
    std::vector<std::string> m_ended;
};

TEST_F(InputFieldTest, EditsWithinALimitCountedInCodePoints) {
    Type("x");  // not focused yet
    EXPECT_EQ(m_field->GetText(), "");
    EXPECT_TRUE(m_placeholder->Enabled());

    Tap(kOnField);
    EXPECT_TRUE(m_field->IsFocused());
    EXPECT_EQ(m_hook, std::vector<bool>{true});

    Type("a\xC3\xB1");  // "añ": three bytes, two letters
    EXPECT_EQ(m_field->GetText(), "a\xC3\xB1");
    EXPECT_EQ(m_text->GetText(), "a\xC3\xB1");
    EXPECT_FALSE(m_placeholder->Enabled());
    // Two of the four letters are used, so b and c fit and d is cut off; the part that fits is not
    // refused with it.
    Type("bcd");
    // The literal is split because a hex escape takes in the hex digits after it, and b and c are
    // hex digits.
    EXPECT_EQ(m_field->GetText(),
              "a\xC3\xB1"
              "bc");

    PressKey(Key::Backspace);
    PressKey(Key::Backspace);
    EXPECT_EQ(m_field->GetText(), "a\xC3\xB1");
    PressKey(Key::Backspace);  // the two-byte letter goes whole
    EXPECT_EQ(m_field->GetText(), "a");
    PressKey(Key::Backspace);
    PressKey(Key::Backspace);
    EXPECT_EQ(m_field->GetText(), "");
    EXPECT_TRUE(m_placeholder->Enabled());

    Type("h\ti\n");  // control characters are not text
    EXPECT_EQ(m_field->GetText(), "hi");
    Type("\xE2\x80\xAE\xE2\x80\x8B");  // nor is a right-to-left override or a zero-width space
    EXPECT_EQ(m_field->GetText(), "hi");
    // The newline typed above did not end the edit. The Return key does: it hands the text to the
    // end-edit action and turns text input off.
    PressKey(Key::Return);
    EXPECT_FALSE(m_field->IsFocused());
    EXPECT_EQ(m_ended, std::vector<std::string>{"hi"});
    EXPECT_EQ(m_hook, (std::vector<bool>{true, false}));

    // SetText obeys the limit too: five two-byte letters become four, cut between letters and not
    // inside one.
    m_field->SetText("\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1");
    EXPECT_EQ(m_field->GetText(), "\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1");
}

// A paste adds the clipboard's text as typing would: controls (a copied line's break) left out,
// cut at the limit; with no clipboard to read it adds nothing.
TEST_F(InputFieldTest, PasteAddsTheClipboardAsTyped) {
    struct Case {
        const char* m_clipboard;  // nullptr: no clipboard hook
        const char* m_before;
        const char* m_after;
    };
    const Case cases[] = {
        {"b\nc\r", "a", "abc"},
        {"bcdef", "a", "abcd"},
        {nullptr, "a", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_clipboard != nullptr ? c.m_clipboard : "no clipboard");
        // Cleared first, so the nullptr case does not read the previous case's clipboard.
        InputField::ClipboardHook = nullptr;
        if (c.m_clipboard != nullptr) {
            InputField::ClipboardHook = [text = std::string(c.m_clipboard)] { return text; };
        }
        m_field->SetText(c.m_before);
        m_field->Paste();
        EXPECT_EQ(m_field->GetText(), c.m_after);
    }
    InputField::ClipboardHook = nullptr;
}

TEST_F(InputFieldTest, PressElsewhereEndsTheEditAndTypingStops) {
    Tap(kOnField);
    Type("ab");
    Tap(kOnField);  // pressing the field again keeps editing
    EXPECT_TRUE(m_field->IsFocused());
    EXPECT_TRUE(m_ended.empty());

    // The press alone ends the edit, before the release.
    Press(kElsewhere);
    EXPECT_FALSE(m_field->IsFocused());
    EXPECT_EQ(m_ended, std::vector<std::string>{"ab"});
    // A single true: tapping the focused field did not announce text input again.
    EXPECT_EQ(m_hook, (std::vector<bool>{true, false}));
    Release(kElsewhere);
    Type("c");
    EXPECT_EQ(m_field->GetText(), "ab");
}

TEST_F(InputFieldTest, CaretBlinksAtTheEndOfTheText) {
    EXPECT_FALSE(Caret().has_value());
    Tap(kOnField);
    Type("ab");
    ASSERT_TRUE(Caret().has_value());
    const DrawCommand caret = *Caret();
    const engine::DrawList list = Draw();
    const DrawCommand* run = nullptr;
    // The placeholder is hidden once there is text, so the text run found here is the typed one.
    for (const DrawCommand& c : list.m_commands) {
        if (c.m_kind == DrawCommand::Kind::Text) {
            run = &c;
        }
    }
    ASSERT_NE(run, nullptr);
    EXPECT_NEAR(caret.m_dest.x + caret.m_dest.width * 0.5f, run->m_dest.x + run->m_dest.width,
                0.01f);
    EXPECT_EQ(list.m_commands.back().m_dest, caret.m_dest);  // drawn over the text

    Tick(40);  // past half a second: the off half of the blink
    EXPECT_FALSE(Caret().has_value());
    Type("c");  // typing shows it again at once
    EXPECT_TRUE(Caret().has_value());
}

}  // namespace
