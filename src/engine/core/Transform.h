#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Told when a transform (or one of its ancestors) moves, so a static collider
// can follow at once.
class TransformListener {
public:
    virtual ~TransformListener() = default;
    virtual void OnTransformChanged() = 0;
};

// Position, rotation about the view axis and scale, local to the parent.
class Transform {
public:
    explicit Transform(GameObject& owner_) : m_gameObject(owner_) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return m_gameObject; }

    Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 position_);
    Vec3 Position() const;
    void SetPosition(Vec3 position_);
    void Translate(Vec3 delta_) { SetPosition(Position() + delta_); }

    float LocalEulerZ() const { return m_localDegrees; }
    void SetLocalEulerZ(float degrees_);
    float EulerZ() const;  // degrees, world
    void SetEulerZ(float degrees_);
    Quaternion Rotation() const { return Quaternion::FromDegrees(EulerZ()); }
    void SetRotation(Quaternion rotation_) { SetEulerZ(rotation_.Degrees()); }
    Quaternion LocalRotation() const { return Quaternion::FromDegrees(m_localDegrees); }
    void SetLocalRotation(Quaternion rotation_) { SetLocalEulerZ(rotation_.Degrees()); }
    // Turns about a world point, moving the position with it.
    void RotateAround(Vec2 point_, float degrees_);

    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec3 scale_);
    Vec3 LossyScale() const;

    Vec2 TransformPoint(Vec2 local_) const;
    Vec2 InverseTransformPoint(Vec2 world_) const;
    Vec2 Right() const;  // world x axis of this transform
    Vec2 Up() const;

    Transform* Parent() const { return m_parent; }
    // Keeps the world position, rotation and scale when worldPositionStays_ is set.
    void SetParent(Transform* parent_, bool worldPositionStays_ = true);
    size_t ChildCount() const { return m_children.size(); }
    Transform* GetChild(size_t index_) const { return m_children[index_]; }
    const std::vector<Transform*>& Children() const { return m_children; }
    Transform* Find(std::string_view name_) const;  // direct child by name
    bool IsChildOf(const Transform& other_) const;

    void SetListener(TransformListener* listener_) { m_listener = listener_; }
    // Physics writes back the solver's pose without echoing the change to itself.
    void SetPoseFromPhysics(Vec2 position_, float degrees_);

private:
    friend class Runtime;
    void NotifyChanged();

    GameObject& m_gameObject;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition;
    float m_localDegrees = 0.0f;
    Vec3 m_localScale{1.0f, 1.0f, 1.0f};
    TransformListener* m_listener = nullptr;
};

}  // namespace engine
