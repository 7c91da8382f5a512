#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "lumenfold/play/PlaySound.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace lf {

// The caption strip of the play screen: while the player asks for captions, each sound that
// tells what happened on the field shows as a short line for a while, the newest in place of
// the one showing.
class SoundCaptions : public engine::Component {
public:
    float m_seconds = 0.0f;  // how long a line stays
    engine::Handle<engine::GameObject> m_strip;
    engine::Handle<engine::Text> m_label;
    // While this shows in the strip's place, the strip sits this much higher.
    engine::Handle<engine::GameObject> m_makeWayFor;
    float m_makeWay = 0.0f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Show(FieldSound sound_);
    // The line's key in data/texts.toml.
    static const char* KeyOf(FieldSound sound_);

private:
    int64_t m_ticksLeft = 0;
    float m_baseY = 0.0f;
};

}  // namespace lf
