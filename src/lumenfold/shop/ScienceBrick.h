#pragma once

#include <string>

#include "engine/core/Component.h"

namespace lf {

// Marks the board's science block: the caribou passing through unlocks the level's article.
class ScienceBrick : public engine::Component {
public:
    std::string m_sciencePref;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other_) override;
};

}  // namespace lf
