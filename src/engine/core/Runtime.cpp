/*
 * Owns the game objects and drives them through a fixed sequence of phases each tick: input,
 * starts, physics, updates, routines, removals and a scene change. Callbacks may create or destroy
 * objects at nearly any point, so the lists are walked by index, new entries go at the end and
 * removed ones leave a null slot. Removal therefore has two stages: handlers run and handles go
 * dead at once, while Compact and FreeDestroyed close the gaps and release memory at the end of
 * the tick. Builds hold back Awake until everything in them exists.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Runtime::Runtime() {
    Instance = this;
    Time::SetTickCount(0);
}

Runtime::~Runtime() {
    // The size is read again on each pass, so objects that OnDestroy handlers create are torn down
    // too. Children go with their root.
    for (size_t i = 0; i < m_owned.size(); ++i) {
        if (m_owned[i] && m_owned[i]->GetTransform().Parent() == nullptr) {
            DestroyTree(*m_owned[i]);
        }
    }
    // Coroutine frames go first, while the objects they may refer to still exist.
    m_retiredRoutines.clear();
    m_graveyard.clear();
    m_componentGraveyard.clear();
    m_owned.clear();
    m_physics.reset();
    // A Runtime constructed later has taken over Instance, and that pointer must stay.
    if (Instance == this) {
        Instance = nullptr;
    }
    Time::SetTickCount(0);
}

GameObject& Runtime::CreateObject(std::string name_) {
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name_)));
    // m_order is the object's index in m_owned; DestroyTree uses it to find the owning pointer, so
    // the two must stay in step.
    object->m_order = m_owned.size();
    m_owned.push_back(std::move(object));
    return *m_owned.back();
}

GameObject& Runtime::Instantiate(const Template& template_, Vec3 position_, Quaternion rotation_,
                                 Transform* parent_) {
    // The build holds back Awake until the object has its components, parent, position and
    // rotation. Inside an outer build, such as a scene's, it waits for that one to end.
    BeginBuild();
    GameObject& object = CreateObject(template_.m_name);
    if (template_.m_build) {
        template_.m_build(object);
    }
    if (parent_ != nullptr) {
        object.GetTransform().SetParent(parent_, false);
    }
    object.GetTransform().SetPosition(position_);
    object.GetTransform().SetRotation(rotation_);
    EndBuild();
    return object;
}

void Runtime::Destroy(GameObject& object_, float delaySeconds_) {
    if (delaySeconds_ > 0.0f) {
        const int64_t ticks = Time::SecondsToTicks(delaySeconds_);
        // The delay counts every tick, paused ones included. The queue keeps a handle, so an
        // object that is gone before its due tick is simply skipped.
        m_delayed.push_back({object_.GetHandle(), m_tickCount + static_cast<uint64_t>(ticks)});
        return;
    }
    m_destroyQueue.push_back(object_.GetHandle());
}

void Runtime::Destroy(Component& component_) {
    m_componentDestroyQueue.emplace_back(&component_);
}

// Runs the handlers and kills the handles before returning, but the memory stays until
// FreeDestroyed, so code of this object still on the stack can finish.
void Runtime::DestroyImmediate(GameObject& object_) {
    DestroyTree(object_);
}

void Runtime::DontDestroyOnLoad(GameObject& object_) {
    // Only a root can outlive its scene, as a child dies with its parent.
    if (object_.GetTransform().Parent() != nullptr) {
        object_.GetTransform().SetParent(nullptr);
    }
    // UnloadScene tests this flag on roots only; descendants survive because their root is left
    // alone.
    object_.m_persistent = true;
}

// Returns the first match in creation order. Inactive objects are not found, and neither are those
// being destroyed.
GameObject* Runtime::FindByName(const std::string& name_) const {
    for (const auto& object : m_owned) {
        if (object && !object->m_destroying && object->Name() == name_ &&
            object->ActiveInHierarchy()) {
            return object.get();
        }
    }
    return nullptr;
}

size_t Runtime::ObjectCount() const {
    return static_cast<size_t>(std::count_if(
        m_owned.begin(), m_owned.end(), [](const auto& o_) { return o_ && !o_->m_destroying; }));
}

void Runtime::Tick() {
    m_inTick = true;
    ++m_tickCount;
    // Published before any callback runs, so waits begun in this tick are stamped with its number.
    Time::SetTickCount(m_tickCount);
    Input::BeginTick();
    RunHooks(m_beforeTick);
    // Starts come before updates because RunUpdates passes over a component whose Start has not
    // run.
    RunStarts();
    if (m_physics && !m_playPaused) {
        m_physics->RunStep(Time::kFixedDeltaTime);
    }
    RunUpdates();
    RunRoutines();
    ProcessDestroys();
    if (m_pendingScene >= 0) {
        // The request is cleared before loading, so a LoadScene call made by the new scene's
        // builder or an Awake is kept for the next tick.
        const int scene = std::exchange(m_pendingScene, -1);
        LoadSceneNow(scene);
    }
    // Slots may move only here, when the phases that walk the lists by index are over.
    Compact();
    FreeDestroyed();
    RunHooks(m_afterTick);
    m_inTick = false;
}

void Runtime::RunHooks(std::vector<TickHook>& hooks_) {
    std::erase_if(hooks_,
                  [](const TickHook& h_) { return h_.m_owned && h_.m_owner.Get() == nullptr; });
    // By index: a hook may add another, which runs from the next tick on.
    const size_t count = hooks_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!hooks_[i].m_owned || hooks_[i].m_owner.Get() != nullptr) {
            // Run from a copy, as a hook that adds another can reallocate the vector and move the
            // function being called.
            std::function<void()> run = hooks_[i].m_run;
            run();
        }
    }
}

void Runtime::RunStarts() {
    // New components made by a Start get theirs in this pass too; those not
    // yet active wait for a later tick.
    std::vector<Handle<Component>> waiting;
    for (size_t i = 0; i < m_pendingStart.size(); ++i) {
        Component* c = m_pendingStart[i].Get();
        if (c == nullptr || c->m_startDone) {
            continue;
        }
        // An inactive component stays on the waiting list. The flag is set before the call, so
        // Start runs once even if the component is listed again.
        if (c->m_awakeDone && c->IsActiveAndEnabled()) {
            c->m_startDone = true;
            c->Start();
        } else {
            waiting.push_back(m_pendingStart[i]);
        }
    }
    m_pendingStart = std::move(waiting);
}

void Runtime::RunUpdates() {
    // Components added by an Update lie beyond this count and wait for the next tick; ones removed
    // meanwhile read as null.
    const size_t count = m_updatables.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_updatables[i];
        if (c != nullptr && c->m_startDone && c->IsActiveAndEnabled() &&
            !(m_playPaused && c->GetGameObject().PausableInHierarchy())) {
            c->Update();
        }
    }
}

void Runtime::ListRoutineOwner(Component& component_) {
    // The flag marks the component as already listed; RunRoutines clears it when it drops an owner
    // that has no routines left.
    component_.m_listedForRoutines = true;
    m_routineOwners.emplace_back(&component_);
}

void Runtime::RunRoutines() {
    const size_t count = m_routineOwners.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_routineOwners[i].Get();
        if (c == nullptr || c->m_routines.empty() || c->m_destroying ||
            !c->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        if (m_playPaused && c->GetGameObject().PausableInHierarchy()) {
            // Pushing back timed waits on each paused tick keeps their remaining time unchanged
            // when play goes on.
            for (Routine& routine : c->m_routines) {
                routine.Hold();
            }
            continue;
        }
        // Routines started meanwhile already ran to their first wait.
        const size_t routines = c->m_routines.size();
        // The second bound matters when a running routine causes its owner's list to be emptied,
        // as RetireRoutines does.
        for (size_t j = 0; j < routines && j < c->m_routines.size(); ++j) {
            c->m_routines[j].Advance(m_tickCount);
        }
        // Finished routines leave after the loop, so no index shifts under it. The owner can still
        // be read even if a routine destroyed it, since its memory lasts until FreeDestroyed.
        std::erase_if(c->m_routines, [](const Routine& r_) { return r_.Done(); });
    }
    std::erase_if(m_routineOwners, [](const Handle<Component>& h_) {
        Component* c = h_.Get();
        if (c != nullptr && c->m_routines.empty()) {
            c->m_listedForRoutines = false;
        }
        return c == nullptr || !c->m_listedForRoutines;
    });
}

void Runtime::ProcessDestroys() {
    for (auto it = m_delayed.begin(); it != m_delayed.end();) {
        if (it->m_dueTick <= m_tickCount) {
            m_destroyQueue.push_back(it->m_object);
            it = m_delayed.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy handlers may ask for more removals; they happen in this tick too.
    while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
        // The batch is taken out first, so requests made by handlers land in a fresh queue and the
        // outer loop picks them up.
        auto objects = std::exchange(m_destroyQueue, {});
        for (auto& handle : objects) {
            // Empty when the object was queued twice or already went with its parent.
            if (GameObject* object = handle.Get()) {
                DestroyTree(*object);
            }
        }
        auto components = std::exchange(m_componentDestroyQueue, {});
        for (auto& handle : components) {
            Component* c = handle.Get();
            if (c == nullptr || c->m_destroying) {
                continue;
            }
            // OnDisable answers an earlier OnEnable, and OnDestroy an earlier Awake; a component
            // that never got the first does not get the second.
            if (c->m_enableNotified) {
                c->m_enableNotified = false;
                c->OnDisable();
            }
            c->StopAllRoutines();
            if (c->m_awakeDone) {
                c->OnDestroy();
            }
            c->m_destroying = true;
            UnindexComponent(*c);
            c->Invalidate();
            auto& list = c->m_owner->m_components;
            auto found = std::find_if(list.begin(), list.end(),
                                      [c](const auto& p_) { return p_.get() == c; });
            if (found != list.end()) {
                // Kept until FreeDestroyed, because the type index can still point at it before
                // its sweep.
                m_componentGraveyard.push_back(std::move(*found));
                list.erase(found);
            }
        }
    }
}

// Works in passes over the whole subtree: mark, disable, destroy, then invalidate. Every object is
// marked before a handler runs, so a handler that destroys part of the same tree returns at once,
// and all OnDisable calls come before the first OnDestroy.
void Runtime::DestroyTree(GameObject& object_) {
    if (object_.m_destroying) {
        return;
    }
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&object_};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->m_destroying) {
            continue;
        }
        o->m_destroying = true;
        subtree.push_back(o);
        const auto& children = o->GetTransform().Children();
        // Pushed in reverse so they pop in order: for A with children B and C, the subtree becomes
        // A, B, C.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(&(*it)->GetGameObject());
        }
    }
    for (GameObject* o : subtree) {
        for (auto& c : o->m_components) {
            if (c->m_enableNotified) {
                c->m_enableNotified = false;
                c->OnDisable();
            }
            c->StopAllRoutines();
        }
    }
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            if (c->m_awakeDone && !c->m_destroying) {
                c->OnDestroy();
            }
        }
    }
    // Only the top link is cut, as the parent outside the subtree lives on.
    if (Transform* parent = object_.GetTransform().Parent()) {
        auto& siblings = parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object_.GetTransform()),
                       siblings.end());
        object_.GetTransform().m_parent = nullptr;
    }
    // Memory goes at the end of the tick: a routine or handler of this very
    // object may still be on the stack.
    for (GameObject* o : subtree) {
        for (auto& c : o->m_components) {
            c->m_destroying = true;
            // Stopped a second time because an OnDestroy handler may have started new routines.
            c->StopAllRoutines();
            UnindexComponent(*c);
            c->Invalidate();
        }
        o->Invalidate();
        // Moving the pointer out leaves a null slot, so the other objects' m_order values still
        // hold until Compact.
        m_graveyard.push_back(std::move(m_owned[o->m_order]));
    }
    m_needsCompact = true;
}

void Runtime::FreeDestroyed() {
    // The sweep has to come before the component memory goes, as the type lists still hold
    // pointers to it.
    m_typeIndex.Sweep();
    m_retiredRoutines.clear();
    m_componentGraveyard.clear();
    m_graveyard.clear();
}

// Closes the gaps and renumbers: with slots A, null, C, the entry C moves from 2 to 1 and its
// stored index must follow, or later removals would look in the wrong slot.
void Runtime::Compact() {
    if (!m_needsCompact) {
        return;
    }
    m_needsCompact = false;
    std::erase_if(m_owned, [](const auto& o_) { return !o_; });
    for (size_t i = 0; i < m_owned.size(); ++i) {
        m_owned[i]->m_order = i;
    }
    std::erase(m_components, nullptr);
    for (size_t i = 0; i < m_components.size(); ++i) {
        m_components[i]->m_order = i;
    }
    std::erase(m_updatables, nullptr);
    for (size_t i = 0; i < m_updatables.size(); ++i) {
        m_updatables[i]->m_updateOrder = i;
    }
}

void Runtime::IndexComponent(Component& component_) {
    component_.m_order = m_components.size();
    m_components.push_back(&component_);
    if (component_.m_wantsUpdate) {
        component_.m_updateOrder = m_updatables.size();
        m_updatables.push_back(&component_);
    }
    m_pendingStart.emplace_back(&component_);
    m_typeIndex.Add(component_);
}

void Runtime::UnindexComponent(Component& component_) {
    // The slot is cleared only if it still holds this component, so a second call changes nothing.
    // It is nulled rather than erased because a loop may be walking the list.
    if (component_.m_order < m_components.size() &&
        m_components[component_.m_order] == &component_) {
        m_components[component_.m_order] = nullptr;
        m_needsCompact = true;
    }
    if (component_.m_wantsUpdate && component_.m_updateOrder < m_updatables.size() &&
        m_updatables[component_.m_updateOrder] == &component_) {
        m_updatables[component_.m_updateOrder] = nullptr;
    }
    // Searches already skip components being destroyed; they leave the type lists in one
    // sweep before their memory goes, so removing n objects stays linear.
    m_typeIndex.MarkRemoved();
}

void Runtime::OnComponentAttached(Component& component_) {
    IndexComponent(component_);
    // Outside a build, a component on an inactive object gets no Awake yet; OnObjectActivated
    // gives it one later.
    if (InBuild()) {
        m_pendingAwake.push_back(&component_);
    } else if (component_.GetGameObject().ActiveInHierarchy()) {
        AwakeAndEnable(component_);
    }
}

void Runtime::AwakeAndEnable(Component& component_) {
    if (component_.m_destroying) {
        return;
    }
    if (!component_.m_awakeDone) {
        // Both flags are set before their calls, so a callback that leads back here does not run
        // twice.
        component_.m_awakeDone = true;
        component_.Awake();
    }
    // Checked afresh, since Awake may have destroyed or disabled the component. A disabled
    // component still gets its Awake, just not OnEnable.
    if (!component_.m_destroying && !component_.m_enableNotified &&
        component_.IsActiveAndEnabled()) {
        component_.m_enableNotified = true;
        component_.OnEnable();
    }
}

void Runtime::OnObjectActivated(GameObject& object_) {
    for (size_t i = 0; i < object_.m_components.size(); ++i) {
        Component* c = object_.m_components[i].get();
        if (InBuild() && !c->m_awakeDone) {
            // A component may be queued twice in one build; the flags in AwakeAndEnable make the
            // second turn do nothing.
            m_pendingAwake.push_back(c);
        } else {
            AwakeAndEnable(*c);
        }
    }
}

void Runtime::OnObjectDeactivated(GameObject& object_) {
    for (size_t i = 0; i < object_.m_components.size(); ++i) {
        Component* c = object_.m_components[i].get();
        if (c->m_enableNotified) {
            c->m_enableNotified = false;
            c->OnDisable();
        }
        // Routines do not outlive their object's activity.
        c->StopAllRoutines();
    }
}

void Runtime::RetireRoutines(std::vector<Routine>&& routines_) {
    for (auto& r : routines_) {
        // Moved rather than destroyed, because the call may come from inside one of these
        // routines, and a running coroutine must not be destroyed. FreeDestroyed releases them.
        m_retiredRoutines.push_back(std::move(r));
    }
    routines_.clear();
}

void Runtime::BeginBuild() {
    ++m_buildDepth;
}

void Runtime::EndBuild() {
    // Builds nest: an Instantiate inside a scene builder drops the depth from 2 to 1 and wakes
    // nothing, and the scene's own EndBuild then wakes everything.
    if (--m_buildDepth > 0) {
        return;
    }
    // Creation order, so the app's selection object in front of a scene wakes first.
    auto pending = std::exchange(m_pendingAwake, {});
    for (Component* c : pending) {
        // A component destroyed during the build is still in memory, so its flags can be read. One
        // on an inactive object is dropped here and wakes on activation.
        if (c->IsValid() && !c->m_destroying && c->GetGameObject().ActiveInHierarchy()) {
            AwakeAndEnable(*c);
        }
    }
}

void Runtime::BroadcastFocus(bool focused_) {
    const size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_components[i];
        if (c != nullptr && c->m_awakeDone && c->IsActiveAndEnabled()) {
            c->OnApplicationFocus(focused_);
        }
    }
}

void Runtime::RegisterScene(std::string name_, SceneBuilder builder_) {
    m_scenes.push_back({std::move(name_), std::move(builder_)});
}

const std::string& Runtime::ActiveSceneName() const {
    static const std::string none;
    return m_activeScene >= 0 ? m_scenes[static_cast<size_t>(m_activeScene)].m_name : none;
}

// With duplicate names the scene registered first wins; -1 means none.
int Runtime::SceneIndex(const std::string& name_) const {
    for (size_t i = 0; i < m_scenes.size(); ++i) {
        if (m_scenes[i].m_name == name_) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string& Runtime::SceneName(int index_) const {
    static const std::string none;
    return index_ >= 0 && index_ < SceneCount() ? m_scenes[static_cast<size_t>(index_)].m_name
                                                : none;
}

bool Runtime::LoadScene(const std::string& name_) {
    const int index = SceneIndex(name_);
    if (index < 0) {
        LogWarning("no scene named \"" + name_ + "\"; staying in the current scene");
        return false;
    }
    return LoadScene(index);
}

bool Runtime::LoadScene(int index_) {
    if (index_ < 0 || index_ >= SceneCount()) {
        LogWarning("no scene at index " + std::to_string(index_) +
                   "; staying in the current scene");
        return false;
    }
    // Only records the request; Tick makes the change after removals. The last valid request in a
    // tick wins, and a refused one leaves an earlier request standing.
    m_pendingScene = index_;
    return true;
}

void Runtime::LoadSceneNow(int index_) {
    if (index_ < 0 || index_ >= SceneCount()) {
        return;
    }
    // Unloading comes before the index changes, so OnDestroy handlers still see the old scene's
    // name.
    UnloadScene();
    m_activeScene = index_;
    BeginBuild();
    if (m_scenes[static_cast<size_t>(index_)].m_builder) {
        m_scenes[static_cast<size_t>(index_)].m_builder();
    }
    EndBuild();
}

void Runtime::UnloadScene() {
    // A pause does not carry over into the next scene.
    m_playPaused = false;
    const size_t count = m_owned.size();
    for (size_t i = 0; i < count; ++i) {
        GameObject* o = m_owned[i].get();
        if (o != nullptr && !o->m_persistent && o->GetTransform().Parent() == nullptr) {
            DestroyTree(*o);
        }
    }
    // Delayed removals of objects that just went are dropped; those of persistent objects stay
    // due.
    std::erase_if(m_delayed, [](const DelayedDestroy& d_) { return !d_.m_object; });
}

}  // namespace engine
