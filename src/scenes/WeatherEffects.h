#pragma once

namespace engine {
class GameObject;
}

namespace scenes {

// Dresses a weather effect copy of the level scene by its name ("Rain", "Slush", "Avalanche",
// "HeavySnow"; other names are left alone): particles falling from the top of the view, and
// rain drops for the wet ones. Every copy removes itself once it is done.
void DecorateWeatherEffect(engine::GameObject& root_);

}  // namespace scenes
