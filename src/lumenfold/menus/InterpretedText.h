#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace lf {

// A fixed text with "<NAME>" in it, shown with the first registered name put in.
class InterpretedText : public engine::Component {
public:
    static constexpr const char* kNameToken = "<NAME>";

    std::string m_text;
    engine::Handle<engine::Text> m_textField;  // the text element of this object

    void Awake() override;
    void Start() override { Interpret(); }

    // Without a registered name the text element keeps what it shows. Replaced tokens are
    // gone from m_text, so a later call changes nothing.
    void Interpret();

    // Every "<NAME>" in text_ replaced by name_.
    static std::string FillName(std::string text_, const std::string& name_);
};

}  // namespace lf
