#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace lf {

class ProfanityFilter;

// On the object of a name field and its background: checks the typed name with
// the scene's word filter, asks to confirm it and registers it as the caribou's.
class NameEntry : public engine::Component {
public:
    // Where the name screen was opened from, and so where it leads once the player is done.
    enum class From { Title, FirstChapter, Settings };
    static inline From OpenedFrom = From::Title;

    engine::Handle<engine::Text> m_resultText;
    engine::Handle<engine::GameObject> m_confirmation;
    // The field's background while idle, with a name to confirm, and after a refusal.
    engine::Color m_idleColor = engine::Color::White();
    engine::Color m_acceptedColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color m_rejectedColor{1.0f, 0.0f, 0.0f, 1.0f};

    void CheckWord();
    void ResetColor();
    // Registers the name and keeps it in the store, then refreshes the interpreted texts.
    void RegisterCurrentName();

    const std::string& CurrentName() const { return m_currentName; }

    // A story level's start from the list: before the first chapter a player has ever seen, the
    // name screen comes first and then leads into it. False: go straight on.
    static bool OfferBeforeChapter();
    // Loads the name screen.
    static void Open(From from_);
    // Leaves the name screen: on into the chapter (when opened before one and goingOn_), else
    // back where it was opened from. Skipping the naming on the way to a chapter counts as
    // offered.
    static void Leave(bool goingOn_);

    void Start() override;

private:
    std::string m_currentName;
    engine::Handle<ProfanityFilter> m_filter;
    engine::Handle<engine::Image> m_background;
    engine::Handle<engine::InputField> m_field;
};

}  // namespace lf
