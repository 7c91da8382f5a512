#pragma once

#include <string>

#include "engine/core/Template.h"

// The level's play objects: components, colliders, bodies and their values, and, when dressed,
// their art and effects. Undressed they are the play parts alone, for tests that need no art.
namespace scenes::PlayTemplates {

engine::Template Caribou(bool dressed_);
engine::Template Block(bool dressed_);
engine::Template Grass(bool dressed_);
engine::Template DeadZone();
// A one-shot effect that removes itself after a while; dressed, it is a particle burst that
// goes once its particles are done.
engine::Template Effect(const std::string& name_, bool dressed_);

}  // namespace scenes::PlayTemplates
