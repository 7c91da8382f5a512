#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/StepPhase.h"
#include "engine/core/Template.h"
#include "engine/core/TypeIndex.h"

namespace engine {

class Physics2D;

// Builds a scene's objects; Awake and OnEnable run once it returns.
using SceneBuilder = std::function<void()>;

// Owns every object and runs the tick. One per run (tests make a fresh one
// per case); reached through Runtime::Instance.
class Runtime {
public:
    static inline Runtime* Instance = nullptr;

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // An empty active object at the origin (inside a scene build or a template, or on its own).
    GameObject& CreateObject(std::string name_);
    // Builds the template, places it and runs Awake and OnEnable before it returns.
    GameObject& Instantiate(const Template& template_, Vec3 position_ = {},
                            Quaternion rotation_ = {}, Transform* parent_ = nullptr);

    // Removed at the end of this tick, or after delaySeconds_ of game time.
    void Destroy(GameObject& object_, float delaySeconds_ = 0.0f);
    void Destroy(Component& component_);
    // Removed now: hooks run, handles read absent, it leaves searches and physics.
    void DestroyImmediate(GameObject& object_);
    void DontDestroyOnLoad(GameObject& object_);

    // The first (in creation order) or all components of type T on active objects.
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    GameObject* FindByName(const std::string& name_) const;

    // One fixed tick: input, Start, physics, contacts, Update, routines,
    // removals, a pending scene load, then the end-of-tick hooks.
    void Tick();
    uint64_t TickCount() const { return m_tickCount; }
    // The window gained or lost focus: every active component hears it.
    void BroadcastFocus(bool focused_);
    // Holds the play world still: no physics step, and pausable objects get no Update and run
    // no routine, while the interface goes on. Loading a scene ends it.
    void SetPlayPaused(bool paused_) { m_playPaused = paused_; }
    bool PlayPaused() const { return m_playPaused; }

    // Scenes, in build order.
    void RegisterScene(std::string name_, SceneBuilder builder_);
    int SceneCount() const { return static_cast<int>(m_scenes.size()); }
    int ActiveSceneIndex() const { return m_activeScene; }
    const std::string& ActiveSceneName() const;
    int SceneIndex(const std::string& name_) const;  // -1 when unknown
    const std::string& SceneName(int index_) const;
    // Requests a load for the end of this tick; the last request of a tick wins.
    bool LoadScene(const std::string& name_);
    bool LoadScene(int index_);
    // Loads at once; for start-up and tests.
    void LoadSceneNow(int index_);

    // Systems hooked into the tick: before Start (input, web polling) and at its end (saving).
    void AddBeforeTickHook(std::function<void()> hook_) {
        m_beforeTick.push_back({std::move(hook_), {}, false});
    }
    void AddAfterTickHook(std::function<void()> hook_) {
        m_afterTick.push_back({std::move(hook_), {}, false});
    }
    // Hooks of one component: dropped once it is gone, so a scene that adds them on every
    // load leaves none behind.
    void AddBeforeTickHook(const Component& owner_, std::function<void()> hook_) {
        m_beforeTick.push_back({std::move(hook_), &owner_, true});
    }
    void AddAfterTickHook(const Component& owner_, std::function<void()> hook_) {
        m_afterTick.push_back({std::move(hook_), &owner_, true});
    }
    size_t TickHookCount() const { return m_beforeTick.size() + m_afterTick.size(); }

    // Made on first use (engine/physics defines it); the tick steps it between Start and Update.
    Physics2D& Physics();
    size_t ObjectCount() const;
    // Every object not yet removed, in creation order (removed ones read as null).
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_owned; }

    // Used by GameObject and Component; not for game code.
    void OnComponentAttached(Component& component_);
    void OnObjectActivated(GameObject& object_);
    void OnObjectDeactivated(GameObject& object_);
    void RetireRoutines(std::vector<Routine>&& routines_);
    void ListRoutineOwner(Component& component_);
    bool InBuild() const { return m_buildDepth > 0; }

private:
    struct DelayedDestroy {
        Handle<GameObject> m_object;
        uint64_t m_dueTick;
    };
    struct SceneEntry {
        std::string m_name;
        SceneBuilder m_builder;
    };

    void BeginBuild();
    void EndBuild();
    void AwakeAndEnable(Component& component_);
    void RunStarts();
    void RunUpdates();
    void RunRoutines();
    void ProcessDestroys();
    void DestroyTree(GameObject& object_);
    void FreeDestroyed();
    void Compact();
    void UnloadScene();
    void IndexComponent(Component& component_);
    void UnindexComponent(Component& component_);

    std::vector<std::unique_ptr<GameObject>> m_owned;  // creation order; null once removed
    std::vector<Component*> m_components;              // creation order; null once removed
    std::vector<Component*> m_updatables;              // those that update, same order
    std::vector<Handle<Component>> m_pendingStart;
    std::vector<Handle<Component>> m_routineOwners;
    mutable TypeIndex m_typeIndex{m_components};
    std::vector<Component*> m_pendingAwake;
    std::vector<Handle<GameObject>> m_destroyQueue;
    std::vector<Handle<Component>> m_componentDestroyQueue;
    std::vector<DelayedDestroy> m_delayed;
    std::vector<std::unique_ptr<GameObject>> m_graveyard;
    std::vector<std::unique_ptr<Component>> m_componentGraveyard;
    std::vector<Routine> m_retiredRoutines;
    std::vector<SceneEntry> m_scenes;
    struct TickHook {
        std::function<void()> m_run;
        Handle<Component> m_owner;
        bool m_owned = false;  // dropped once m_owner is gone
    };
    static void RunHooks(std::vector<TickHook>& hooks_);
    std::vector<TickHook> m_beforeTick;
    std::vector<TickHook> m_afterTick;
    std::unique_ptr<StepPhase> m_physics;
    int m_activeScene = -1;
    int m_pendingScene = -1;
    int m_buildDepth = 0;
    bool m_inTick = false;
    bool m_playPaused = false;
    bool m_needsCompact = false;
    uint64_t m_tickCount = 0;
    size_t m_nextOrder = 0;
};

template <class T>
T* Runtime::FindObjectOfType() const {
    static_assert(std::is_base_of_v<Component, T>);
    for (Component* c : m_typeIndex.Of<T>()) {
        if (!c->IsBeingDestroyed() && c->GetGameObject().ActiveInHierarchy()) {
            return static_cast<T*>(c);
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType() const {
    static_assert(std::is_base_of_v<Component, T>);
    std::vector<T*> out;
    for (Component* c : m_typeIndex.Of<T>()) {
        if (!c->IsBeingDestroyed() && c->GetGameObject().ActiveInHierarchy()) {
            out.push_back(static_cast<T*>(c));
        }
    }
    return out;
}

}  // namespace engine
