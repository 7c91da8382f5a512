#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Rigidbody2D;
class RoutineHandle;

// What a solid contact tells each side, read after the physics step.
struct Collision2D {
    Collider2D* m_collider = nullptr;    // the other side's collider
    GameObject* m_gameObject = nullptr;  // the other side's object
    Rigidbody2D* m_rigidbody = nullptr;  // the other side's body, if it has one
    Vec2 m_relativeVelocity;             // this side's velocity minus the other's, after the step
    Vec2 m_point;                        // a world point of the contact
    Vec2 m_normal;                       // from this side towards the other
};

// Behaviour attached to a GameObject. Hooks run on the runtime's tick. Searches by type find
// a component as its own class and as each of its bases.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision_*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other_*/) {}
    virtual void OnApplicationFocus(bool /*focused_*/) {}

    GameObject& GetGameObject() const { return *m_owner; }
    Transform& GetTransform() const;

    bool Enabled() const { return m_enabledSelf; }
    void SetEnabled(bool enabled_);
    bool IsActiveAndEnabled() const;
    bool IsBeingDestroyed() const { return m_destroying; }

    // Runs the routine at once up to its first wait; the runtime resumes it after. The handle
    // stops that one routine or tells whether it has ended.
    RoutineHandle StartRoutine(Routine routine_);
    // Drops every routine of this component; their frames and locals are destroyed.
    void StopAllRoutines();
    bool HasRoutines() const { return !m_routines.empty(); }

private:
    friend class GameObject;
    friend class Runtime;
    friend class RoutineHandle;
    friend class TypeIndex;

    GameObject* m_owner = nullptr;
    bool m_enabledSelf = true;
    bool m_awakeDone = false;
    bool m_enableNotified = false;  // OnEnable ran and OnDisable has not
    bool m_startDone = false;
    bool m_destroying = false;
    bool m_wantsUpdate = true;  // false when the type keeps the empty Update
    size_t m_typeNumber = 0;    // TypeNumber of the class it was made as
    bool m_listedForRoutines = false;
    size_t m_order = 0;        // place in the runtime's creation-ordered list
    size_t m_updateOrder = 0;  // place in the runtime's update list
    std::vector<Routine> m_routines;
};

// One routine a component started. It reads as ended once the routine has finished or was
// stopped, by itself, by StopAllRoutines or with its owner.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool Ended() const;
    // Its frame and locals are destroyed after the routine phase, as StopAllRoutines does.
    void Stop();

private:
    friend class Component;
    RoutineHandle(Component& owner_, uint64_t id_) : m_owner(&owner_), m_id(id_) {}
    Routine* Find() const;

    Handle<Component> m_owner;
    uint64_t m_id = 0;
};

}  // namespace engine
