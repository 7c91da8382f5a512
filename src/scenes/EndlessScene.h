#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// Endless mode: season after season on the endless board, the family's story between them,
// the season and best on a plate under the HUD, and at the run's end the initials and the
// endless score table.
void BuildEndlessScene(engine::Runtime& runtime_);

}  // namespace scenes
