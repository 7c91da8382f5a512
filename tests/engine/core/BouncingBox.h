#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace testsupport {

// A box of walls with a field of blocks and snowballs bouncing through it, built of engine
// parts only: the physics, contacts, routines and removals of the engine at work.
// The same seed always plays out the same way.
enum class BouncingBoxPart { Wall, Block, Sweeper, Snowball };
using BouncingBoxDecorator =
    std::function<void(engine::GameObject& object_, BouncingBoxPart part_)>;
void BuildBouncingBox(engine::Runtime& runtime_, uint32_t seed_,
                      const BouncingBoxDecorator& decorate_ = {});

// How many blocks are left (a figure for hashes and tests).
int BouncingBoxBlocksLeft(const engine::Runtime& runtime_);

}  // namespace testsupport
