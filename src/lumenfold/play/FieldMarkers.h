#pragma once

#include "engine/core/Component.h"

namespace lf {

// Marks a field edge; the caribou counts its contacts with these.
class Wall : public engine::Component {};

// Over the top of the view: whatever enters has left the field and ends the move.
class Deadzone : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other_) override;
};

// Entering it counts as eating a grass tile.
class Goal : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other_) override;
};

}  // namespace lf
