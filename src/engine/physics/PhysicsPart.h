#pragma once

#include "engine/core/Component.h"

namespace engine {

class PhysicsProxy;

// What a collider and a body share: each joins its object's physics proxy at Awake (so the
// settings of a build apply at once), takes part while enabled, and leaves the proxy when
// destroyed.
class PhysicsPart : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Joins the object's proxy unless it is in one already, or being destroyed.
    void Attach();
    // Derived destructors call this: by the base's destructor the part has lost its type.
    void Detach();

    virtual void JoinProxy(PhysicsProxy& proxy_) = 0;
    virtual void LeaveProxy(PhysicsProxy& proxy_) = 0;
    // After going live or stopping, before the proxy refreshes what is enabled.
    virtual void LiveChanged() {}

    PhysicsProxy* m_proxy = nullptr;
    bool m_live = false;  // between OnEnable and OnDisable
};

}  // namespace engine
