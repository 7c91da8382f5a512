#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace lf {

class ScienceButton;

// Marks the board's science block: the caribou passing through unlocks the level's article.
class ScienceBlock : public engine::Component {
public:
    engine::Handle<ScienceButton> m_scienceButton;  // the level's, found at creation
    std::string m_sciencePref;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other_) override;
};

}  // namespace lf
