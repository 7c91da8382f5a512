#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace lf {

// Types lines (pages) of plain text into a text element one character at a time. The untyped
// rest of a line is in the text already but invisible, so the typed part never moves.
class TypingSimulator : public engine::Component {
public:
    engine::Handle<engine::Text> m_uiText;
    bool m_finished = false;           // the last line has been completed
    bool m_skipLine = false;           // show the rest of the current line at once
    bool m_skip = false;               // type without waits between characters
    int m_index = 0;                   // the line to type next
    float m_delayTime = 1.0f / 30.0f;  // seconds before each further character
    float m_newLineDelay = 0.5f;       // before a line break, and after a completed line
    float m_delayRandomizer = 0.0f;    // half-width of the spread added to m_delayTime
    float m_startDelay = 0.25f;        // before a line starts
    std::vector<std::string> m_text;
    // Hidden while a line types, shown again once it is complete.
    engine::Handle<engine::GameObject> m_skipButton;
    // Run when the reader continues past the last line.
    std::vector<std::function<void()>> m_endEvent;

    void Start() override { BeginTyping(); }
    // Hiding the object stops its routine.
    void OnDisable() override { m_typing = false; }

    // Types m_text[m_index]. One line types at a time: a line already under way starts over.
    // With every line typed (and no Reset since) there is nothing to type and nothing happens.
    void BeginTyping();
    // The reader's continue: finish the line, type the next one, or run the end event.
    void EndLine();
    // Back to the first line; does not start typing nor touch what is shown.
    void Reset();

    bool Complete() const { return m_complete; }
    bool Typing() const { return m_typing; }

private:
    engine::Routine TypeLine();
    void Show(const std::string& text_);
    // The current line with everything from character index_ on made invisible.
    std::string AddTags(int index_) const;

    bool m_complete = false;
    bool m_typing = false;  // a typing routine is under way, its start delay included
    std::string m_incomingText;
    std::vector<size_t> m_charStarts;  // byte offset of each character of m_incomingText
};

}  // namespace lf
