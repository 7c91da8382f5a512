/*
 * Stores poses relative to the parent and works out world values on request by walking up the
 * parent chain, with nothing cached. World setters convert through the parent's inverse and store
 * local values. Changes then run down the tree through NotifyChanged, so listeners on descendants
 * hear of them too. The upward walks end only at a null parent, so the links must never form a
 * loop.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
// Positive angles turn x towards y: (1, 0) by 90 degrees gives about (0, 1).
Vec2 Rotate(Vec2 v_, float degrees_) {
    if (degrees_ == 0.0f) {
        return v_;
    }
    const float rad = degrees_ * kDegToRad;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    return {v_.x * c - v_.y * s, v_.x * s + v_.y * c};
}
}  // namespace

void Transform::SetLocalPosition(Vec3 position_) {
    m_localPosition = position_;
    NotifyChanged();
}

Vec3 Transform::Position() const {
    if (m_parent == nullptr) {
        return m_localPosition;
    }
    const Vec2 xy = m_parent->TransformPoint(m_localPosition.XY());
    const Vec3 parentPos = m_parent->Position();
    // Depth takes no part in the rotation: parent z 5, parent scale z 2 and local z 3 give 11.
    return {xy.x, xy.y, parentPos.z + m_localPosition.z * m_parent->LossyScale().z};
}

void Transform::SetPosition(Vec3 position_) {
    if (m_parent == nullptr) {
        m_localPosition = position_;
    } else {
        const Vec2 xy = m_parent->InverseTransformPoint(position_.XY());
        const float sz = m_parent->LossyScale().z;
        // A parent with zero z scale has no inverse, so local z becomes 0 whatever depth was asked
        // for.
        const float z = sz != 0.0f ? (position_.z - m_parent->Position().z) / sz : 0.0f;
        m_localPosition = {xy.x, xy.y, z};
    }
    NotifyChanged();
}

void Transform::SetLocalEulerZ(float degrees_) {
    m_localDegrees = degrees_;
    NotifyChanged();
}

float Transform::EulerZ() const {
    return m_parent == nullptr ? m_localDegrees : m_parent->EulerZ() + m_localDegrees;
}

void Transform::SetEulerZ(float degrees_) {
    m_localDegrees = m_parent == nullptr ? degrees_ : degrees_ - m_parent->EulerZ();
    NotifyChanged();
}

void Transform::RotateAround(Vec2 point_, float degrees_) {
    const Vec3 pos = Position();
    const Vec2 turned = point_ + Rotate(pos.XY() - point_, degrees_);
    // The world angle is a plain sum up the chain, so the turn can go straight onto the local
    // angle. SetPosition then notifies once, with both values in place.
    m_localDegrees += degrees_;
    SetPosition({turned.x, turned.y, pos.z});
}

void Transform::SetLocalScale(Vec3 scale_) {
    m_localScale = scale_;
    NotifyChanged();
}

Vec3 Transform::LossyScale() const {
    if (m_parent == nullptr) {
        return m_localScale;
    }
    const Vec3 p = m_parent->LossyScale();
    return {p.x * m_localScale.x, p.y * m_localScale.y, p.z * m_localScale.z};
}

Vec2 Transform::TransformPoint(Vec2 local_) const {
    // Scale, then rotate, then move: local (2, 0) with scale 1, angle 90 and position (1, 1) lands
    // at about (1, 3) in the parent's frame.
    const Vec2 scaled{local_.x * m_localScale.x, local_.y * m_localScale.y};
    const Vec2 inParent = m_localPosition.XY() + Rotate(scaled, m_localDegrees);
    return m_parent == nullptr ? inParent : m_parent->TransformPoint(inParent);
}

Vec2 Transform::InverseTransformPoint(Vec2 world_) const {
    // Undoes TransformPoint from the root downwards, so the outermost parent's pose comes off
    // first. An axis with zero scale yields 0.
    const Vec2 inParent = m_parent == nullptr ? world_ : m_parent->InverseTransformPoint(world_);
    const Vec2 unrotated = Rotate(inParent - m_localPosition.XY(), -m_localDegrees);
    return {m_localScale.x != 0.0f ? unrotated.x / m_localScale.x : 0.0f,
            m_localScale.y != 0.0f ? unrotated.y / m_localScale.y : 0.0f};
}

Vec2 Transform::Right() const {
    return Rotate({1.0f, 0.0f}, EulerZ());
}
Vec2 Transform::Up() const {
    return Rotate({0.0f, 1.0f}, EulerZ());
}

void Transform::SetParent(Transform* parent_, bool worldPositionStays_) {
    // Parenting to itself or to a descendant would close a loop, so such calls change nothing.
    if (parent_ == m_parent || parent_ == this ||
        (parent_ != nullptr && parent_->IsChildOf(*this))) {
        return;
    }
    // Activity and world pose depend on the old parent, so they are read before the links change.
    const bool wasActive = m_gameObject.ActiveInHierarchy();
    const Vec3 pos = Position();
    const float deg = EulerZ();
    const Vec3 scale = LossyScale();
    if (m_parent != nullptr) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent_;
    if (m_parent != nullptr) {
        m_parent->m_children.push_back(this);
    }
    if (worldPositionStays_) {
        const Vec3 ps = m_parent != nullptr ? m_parent->LossyScale() : Vec3{1, 1, 1};
        m_localScale = {ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0,
                        ps.z != 0 ? scale.z / ps.z : 0};
        m_localDegrees = m_parent != nullptr ? deg - m_parent->EulerZ() : deg;
        // Comes last so that its notification finds scale and angle already set.
        SetPosition(pos);
    } else {
        NotifyChanged();
    }
    m_gameObject.OnParentChanged(wasActive);
}

Transform* Transform::Find(std::string_view name_) const {
    for (Transform* child : m_children) {
        if (child->GetGameObject().Name() == name_) {
            return child;
        }
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other_) const {
    for (const Transform* t = this; t != nullptr; t = t->m_parent) {
        if (t == &other_) {
            return true;
        }
    }
    return false;
}

void Transform::SetPoseFromPhysics(Vec2 position_, float degrees_) {
    if (m_parent == nullptr) {
        m_localPosition = {position_.x, position_.y, m_localPosition.z};
        m_localDegrees = degrees_;
    } else {
        const Vec2 xy = m_parent->InverseTransformPoint(position_);
        m_localPosition = {xy.x, xy.y, m_localPosition.z};
        m_localDegrees = degrees_ - m_parent->EulerZ();
    }
    // This transform's own listener is skipped; the children are told because their world poses
    // moved too.
    for (Transform* child : m_children) {
        child->NotifyChanged();
    }
}

void Transform::NotifyChanged() {
    if (m_listener != nullptr) {
        m_listener->OnTransformChanged();
    }
    for (Transform* child : m_children) {
        child->NotifyChanged();
    }
}

}  // namespace engine
