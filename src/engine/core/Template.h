#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

// A recipe for an object tree: the function adds components, sets their
// fields and makes children. Instantiate runs it, then Awake and OnEnable.
struct Template {
    std::string m_name;
    std::function<void(GameObject& root_)> m_build;

    explicit operator bool() const { return static_cast<bool>(m_build); }
};

}  // namespace engine
