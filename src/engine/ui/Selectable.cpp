/*
 * Cancels a press in progress on disabling, clearing its flags before OnPointerCancel runs.
 */
#include "engine/ui/Selectable.h"

namespace engine {

void Selectable::OnDisable() {
    if (m_pressed) {
        m_pressed = m_pointerInside = false;
        OnPointerCancel();
    }
}

}  // namespace engine
