#pragma once

#include <array>

#include "engine/core/Handle.h"

namespace engine {
class GameObject;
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

// Three letter boxes starting at "A", each with an arrow up and down that steps its letter,
// on panel_; the letters are handed out through letters_.
void AddInitials(engine::Runtime& runtime_, engine::GameObject& panel_, const InitialsLook& look_,
                 const std::array<engine::Handle<engine::Text>*, 3>& letters_);

}  // namespace scenes
