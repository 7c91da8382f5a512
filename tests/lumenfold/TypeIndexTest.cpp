/*
 * Checks that a type index finds components when it is searched by one of their base classes. A
 * table pairs each concrete class with a base, and every row runs the same steps: add two
 * components of the class, build an index over the first, query it, add the second and query
 * again. The order of those steps matters, since it covers both a list built from components
 * already there and a list that must grow afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeIndex.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "lumenfold/audio/MusicManager.h"
#include "lumenfold/audio/SoundManager.h"
#include "lumenfold/config/CheckUnlocked.h"
#include "lumenfold/effects/FieldEdges.h"
#include "lumenfold/menus/LevelSelect.h"
#include "lumenfold/play/AimGuide.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/LF_AspectZoom.h"
#include "lumenfold/session/ClearData.h"
#include "lumenfold/shop/CurrencyCount.h"
#include "lumenfold/shop/ShopItem.h"
#include "support/GameFixture.h"

namespace {

using Components = std::vector<engine::Component*>;

// One class searched by a base it specialises.
struct Case {
    const char* m_name;
    // The types are wrapped in functions so that rows for unrelated classes can share one table
    // and one loop.
    std::function<engine::Component*(engine::GameObject&)> m_add;
    std::function<const Components&(engine::TypeIndex&)> m_byBase;
};

// The lambdas capture nothing, as both types are fixed by the template arguments. The second one
// must state its return type: without it the list would be returned by copy, and the reference
// handed on would point to a temporary that is already gone.
template <class Derived, class Base>
Case Row(const char* name_) {
    return {name_, [](engine::GameObject& object_) { return object_.AddComponent<Derived>(); },
            [](engine::TypeIndex& index_) -> const Components& { return index_.Of<Base>(); }};
}

class TypeIndexTest : public testsupport::EngineTest {};

// Every base the engine and the game search by, with each class below it; a class is found
// whether its base's list was built before or after it came.
TEST_F(TypeIndexTest, EveryClassIsFoundByEachBaseInUse) {
    const Case cases[] = {
        Row<engine::Button, engine::Selectable>("Button"),
        Row<engine::InputField, engine::Selectable>("InputField"),
        Row<engine::ScrollRect, engine::Selectable>("ScrollRect"),
        Row<engine::Scrollbar, engine::Selectable>("Scrollbar"),
        Row<engine::Image, engine::Graphic>("Image"),
        Row<engine::Text, engine::Graphic>("Text"),
        Row<engine::BoxCollider2D, engine::Collider2D>("BoxCollider2D"),
        Row<engine::SpriteRenderer, engine::WorldRenderable>("SpriteRenderer"),
        Row<engine::ParticleSystem, engine::WorldRenderable>("ParticleSystem"),
        Row<lf::FieldEdges, engine::WorldRenderable>("FieldEdges"),
        Row<lf::AimGuide, engine::WorldRenderable>("AimGuide"),
        Row<lf::MusicManager, lf::AudioManager>("MusicManager"),
        Row<lf::SoundManager, lf::AudioManager>("SoundManager"),
        Row<lf::LF_AspectZoom, lf::AspectZoom>("LF_AspectZoom"),
        Row<lf::LF_ClearData, lf::ClearData>("LF_ClearData"),
        Row<lf::CurrencyCount, lf::SavedStateView>("CurrencyCount"),
        Row<lf::DM_CheckUnlocked, lf::SavedStateView>("DM_CheckUnlocked"),
        Row<lf::LevelSelect, lf::SavedStateView>("LevelSelect"),
        Row<lf::ShopItem, lf::SavedStateView>("ShopItem"),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // Made as the game makes them, on an inactive object so none wakes up.
        engine::GameObject& holder = Rt().CreateObject(c.m_name);
        holder.SetActive(false);
        engine::Component* first = c.m_add(holder);
        engine::Component* second = c.m_add(holder);
        // Each row gets a list and an index of its own, so components from earlier rows cannot
        // turn up in its results even where rows share a base.
        Components all{first};
        engine::TypeIndex index(all);
        // The first component is already in the list given to the index. Adding it must not make
        // it appear twice, which the exact comparison below would show.
        index.Add(*first);
        EXPECT_EQ(c.m_byBase(index), Components{first});  // built from what is there
        all.push_back(second);
        index.Add(*second);
        // The list for this base was already built by the query above, so the second component can
        // only be here if Add reached that list. The order is that of adding.
        EXPECT_EQ(c.m_byBase(index), (Components{first, second}));  // kept current
        // This base is asked for here for the first time, after both components were added, so it
        // covers the list that is built late.
        EXPECT_EQ(index.Of<engine::Component>(), (Components{first, second}));
    }
}

}  // namespace
