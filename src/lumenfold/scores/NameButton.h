#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace lf {

// Steps one initial letter through space, A to Z, space.
class NameButton : public engine::Component {
public:
    bool m_decrease = false;
    engine::Handle<engine::Text> m_text;

    void ChangeLetter();
    char32_t Char() const { return m_char; }

private:
    char32_t m_char = U' ';
};

}  // namespace lf
