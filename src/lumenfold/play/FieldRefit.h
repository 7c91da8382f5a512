#pragma once

#include "engine/core/Component.h"

namespace lf {

// A desktop window may change shape mid-level. This refits the level camera's view to the new
// shape at once, through the camera fit on the same object, if any. The field, its walls and
// everything on it stay where they are in the world, so a move under way goes on unchanged.
class FieldRefit : public engine::Component {
public:
    void Start() override;
    void Update() override;

    // The screen size the view was last fitted to.
    int FittedWidth() const { return m_width; }
    int FittedHeight() const { return m_height; }

private:
    void Refit();

    int m_width = 0;
    int m_height = 0;
};

}  // namespace lf
