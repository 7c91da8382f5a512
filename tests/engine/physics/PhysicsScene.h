/*
 * Fixture shared by the physics tests: it builds boxes in a runtime, steps them and records the
 * contacts they hear. The builders put a ContactLog on each box and keep a handle to it, which is
 * what Log and ClearScene rely on. The runtime owns the objects, so the references handed out last
 * until the object is destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::test {

// Remembers every contact its object hears of; a test may hook the first one.
class ContactLog : public Component {
public:
    void OnCollisionEnter2D(const Collision2D& collision_) override {
        m_collisions.push_back(collision_);
        // The hook runs on each collision, after the entry is stored, so it may deactivate its own
        // object without losing the record.
        if (m_onCollision) {
            m_onCollision(collision_);
        }
    }
    // Keeps a bare address, which must not be followed once the other collider is destroyed.
    void OnTriggerEnter2D(Collider2D& other_) override { m_triggers.push_back(&other_); }

    std::vector<Collision2D> m_collisions;
    std::vector<Collider2D*> m_triggers;
    std::function<void(const Collision2D&)> m_onCollision;
};

// A real runtime with a real Box2D world, and builders for the usual pieces.
class PhysicsScene : public ::testing::Test {
protected:
    Physics2D& Physics() { return m_runtime.Physics(); }

    GameObject& StaticBox(const std::string& name_, Vec2 position_, Vec2 size_ = {1, 1},
                          int layer_ = 0) {
        GameObject& object = m_runtime.CreateObject(name_);
        object.SetLayer(layer_);
        object.GetTransform().SetPosition(position_);
        // Without a Rigidbody2D the collider stays static.
        object.AddComponent<BoxCollider2D>()->SetSize(size_);
        object.AddComponent<ContactLog>();
        m_made.emplace_back(&object);
        return object;
    }

    GameObject& DynamicBox(const std::string& name_, Vec2 position_, Vec2 size_ = {0.5f, 0.5f}) {
        GameObject& object = StaticBox(name_, position_, size_);
        object.AddComponent<Rigidbody2D>();
        return object;
    }

    // Needs an object from the builders above; one without a ContactLog would dereference null.
    static ContactLog& Log(GameObject& object_) { return *object_.GetComponent<ContactLog>(); }
    static float Y(GameObject& object_) { return object_.GetTransform().Position().y; }

    // Takes out everything made so far, whatever handlers did to it meanwhile.
    void ClearScene() {
        // Handles rather than pointers, because an object destroyed during a test then yields null
        // here and is skipped.
        for (const Handle<GameObject>& made : m_made) {
            if (GameObject* object = made.Get()) {
                m_runtime.DestroyImmediate(*object);
            }
        }
        m_made.clear();
    }

    void Ticks(int count_) {
        for (int i = 0; i < count_; ++i) {
            m_runtime.Tick();
        }
    }

    // Declared before the handles, so it outlives them at teardown.
    Runtime m_runtime;
    std::vector<Handle<GameObject>> m_made;
};

}  // namespace engine::test
