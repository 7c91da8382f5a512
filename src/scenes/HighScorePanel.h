#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Runtime;
class Text;
}  // namespace engine

namespace lf {
class HighScoreManager;
}

namespace scenes {

// The score manager on its own canvas (closed until opened): the initials
// entry, the local and world table, and the online score client.
lf::HighScoreManager& AddHighScoreManager(engine::Runtime& runtime_);

// How a row of three initials is laid out, in reference units.
struct InitialsLook {
    float m_box = 0.0f;  // a letter box's width; it is a tenth taller
    float m_gap = 0.0f;  // from one box's centre to the next
    float m_font = 0.0f;
    float m_arrow = 0.0f;     // the side of the round arrows over and under each box
    float m_arrowGap = 0.0f;  // between a box and its arrows
    float m_y = 0.0f;         // the boxes' centres, below the panel's top edge
    bool m_numbered = false;  // arrows named Up0, Down0, ... rather than all Up and Down
};

// The initials typed on a keyboard as well: a letter (or a space) fills the marked box and
// marks the next, Backspace marks the one before. While the panel shows the platform's text
// input is on. Lock() ends the entry once it is saved: arrows and keys change nothing more,
// until the panel shows again.
class TypedInitials : public engine::Component {
public:
    std::array<engine::Handle<engine::Text>, 3> m_letters;
    std::array<engine::Handle<engine::Image>, 3> m_boxes;
    std::vector<engine::Handle<engine::Button>> m_arrows;

    void Lock();
    bool Locked() const { return m_locked; }
    // The box the next typed letter goes to (0 to 2).
    int Marked() const { return m_next < 3 ? m_next : 2; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetLocked(bool locked_);
    void Mark();
    void TextInput(bool on_);

    int m_next = 0;
    bool m_locked = false;
    bool m_textInput = false;
};

// Three letter boxes starting at "A", each with an arrow up and down that steps its letter,
// on panel_, typed on a keyboard too; the letters are handed out through letters_.
TypedInitials& AddInitials(engine::Runtime& runtime_, engine::GameObject& panel_,
                           const InitialsLook& look_,
                           const std::array<engine::Handle<engine::Text>*, 3>& letters_);

}  // namespace scenes
