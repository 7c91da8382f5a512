#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace lf {

// Marks the board's science block: the caribou passing through finds the level's article.
class ScienceBlock : public engine::Component {
public:
    // Heard once an article is found here; the scene opens the level's science button with it.
    static inline std::function<void()> Found;

    std::string m_sciencePref;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other_) override;
};

}  // namespace lf
