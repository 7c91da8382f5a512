#pragma once

namespace engine {

class Runtime;
struct DrawList;

// Sets the clear colour from the main camera and appends every active, enabled world
// renderable, by sorting order and then creation order. Nothing is drawn without a camera.
void EmitWorld(const Runtime& runtime_, DrawList& list_);

}  // namespace engine
