#include "lumenfold/menus/TypingSimulator.h"

#include "engine/core/Random.h"
#include "engine/ui/Text.h"

namespace lf {
namespace {

constexpr const char* kHideOpen = "<color=#00000000>";
constexpr const char* kHideClose = "</color>";

// Byte offsets of the UTF-8 characters of text_, so a typed character is never split.
std::vector<size_t> CharStarts(const std::string& text_) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text_.size(); ++i) {
        if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {
            starts.push_back(i);
        }
    }
    return starts;
}

void SetShown(engine::GameObject* object_, bool shown_) {
    if (object_ != nullptr) {
        object_->SetActive(shown_);
    }
}

}  // namespace

void TypingSimulator::BeginTyping() {
    if (m_index < 0 || m_index >= static_cast<int>(m_text.size())) {
        return;
    }
    StopAllRoutines();
    m_typing = true;
    StartRoutine(TypeLine());
}

void TypingSimulator::EndLine() {
    // A line still typing, or the next one in its start delay, shows whole at once: a second
    // routine typing over the first would garble it.
    if (!m_complete || (!m_finished && m_typing)) {
        m_skipLine = true;
    } else if (m_finished) {
        // Copied: an action may change the list (or remove this object).
        const std::vector<std::function<void()>> actions = m_endEvent;
        for (const auto& action : actions) {
            action();
        }
    } else {
        BeginTyping();
    }
}

void TypingSimulator::Reset() {
    m_index = 0;
    m_finished = false;
    m_skipLine = false;
    m_skip = false;
}

void TypingSimulator::Show(const std::string& text_) {
    if (engine::Text* text = m_uiText.Get()) {
        text->SetText(text_);
    }
}

std::string TypingSimulator::AddTags(int index_) const {
    const size_t at = index_ < static_cast<int>(m_charStarts.size())
                          ? m_charStarts[static_cast<size_t>(index_)]
                          : m_incomingText.size();
    std::string out = m_incomingText;
    out += kHideClose;
    out.insert(at, kHideOpen);
    return out;
}

engine::Routine TypingSimulator::TypeLine() {
    co_await engine::WaitSeconds{m_startDelay};
    if (m_index >= static_cast<int>(m_text.size())) {
        // The lines were changed during the start delay.
        m_typing = false;
        co_return;
    }
    m_complete = false;
    SetShown(m_skipButton.Get(), false);
    m_incomingText = m_text[static_cast<size_t>(m_index)];
    m_charStarts = CharStarts(m_incomingText);
    Show("");
    const int length = static_cast<int>(m_charStarts.size());
    for (int i = 0; i < length; ++i) {
        if (m_skipLine) {
            m_skipLine = false;
            break;
        }
        Show(AddTags(i));
        if (!m_skip) {
            float wait = m_delayTime;
            if (m_incomingText[m_charStarts[static_cast<size_t>(i)]] == '\n') {
                wait = m_newLineDelay;
            } else if (m_delayRandomizer != 0.0f) {
                // From the effects' generator: a player who skips the typing must meet the
                // same boards after it as a replay of their launches does.
                wait += engine::Random::Effects().Range(-m_delayRandomizer, m_delayRandomizer);
            }
            co_await engine::WaitSeconds{wait};
        }
    }
    Show(m_incomingText);
    co_await engine::WaitSeconds{m_newLineDelay};
    ++m_index;
    if (m_index == static_cast<int>(m_text.size())) {
        m_finished = true;
    }
    // A press after the line showed whole has done its work; it must not skip the next line.
    m_skipLine = false;
    SetShown(m_skipButton.Get(), true);
    m_complete = true;
    m_typing = false;
}

}  // namespace lf
