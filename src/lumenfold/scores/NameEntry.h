#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace lf {

class ProfanityFilter;

// On the object of a name field and its background: checks the typed name with
// the scene's word filter, asks to confirm it and registers it for the run.
class NameEntry : public engine::Component {
public:
    engine::Handle<engine::Text> m_resultText;
    engine::Handle<engine::GameObject> m_confirmation;

    void CheckWord();
    void ResetColor();
    void RegisterCurrentName();

    const std::string& CurrentName() const { return m_currentName; }

    void Start() override;

private:
    std::string m_currentName;
    engine::Handle<ProfanityFilter> m_filter;
    engine::Handle<engine::Image> m_background;
    engine::Handle<engine::InputField> m_field;
};

}  // namespace lf
