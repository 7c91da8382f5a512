#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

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
#include "lumenfold/config/ClearData.h"
#include "lumenfold/effects/LF_AspectZoom.h"
#include "lumenfold/play/LF_GameManager.h"

namespace {

using Components = std::vector<engine::Component*>;

// One class searched by a base it specialises.
struct Case {
    const char* m_name;
    std::function<std::unique_ptr<engine::Component>()> m_make;
    std::function<const Components&(engine::TypeIndex&)> m_byBase;
};

template <class Derived, class Base>
Case Row(const char* name_) {
    return {name_, [] { return std::make_unique<Derived>(); },
            [](engine::TypeIndex& index_) -> const Components& { return index_.Of<Base>(); }};
}

// Every base the engine and the game search by, with each class below it; a class is found
// whether its base's list was built before or after it came.
TEST(TypeIndexTest, EveryClassIsFoundByEachBaseInUse) {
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
        Row<lf::MusicManager, lf::AudioManager>("MusicManager"),
        Row<lf::SoundManager, lf::AudioManager>("SoundManager"),
        Row<lf::LF_GameManager, lf::GameManager>("LF_GameManager"),
        Row<lf::LF_AspectZoom, lf::AspectZoom>("LF_AspectZoom"),
        Row<lf::LF_ClearData, lf::ClearData>("LF_ClearData"),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        const std::unique_ptr<engine::Component> first = c.m_make();
        const std::unique_ptr<engine::Component> second = c.m_make();
        Components all{first.get()};
        engine::TypeIndex index(all);
        index.Add(*first);
        EXPECT_EQ(c.m_byBase(index), Components{first.get()});  // built from what is there
        all.push_back(second.get());
        index.Add(*second);
        EXPECT_EQ(c.m_byBase(index), (Components{first.get(), second.get()}));  // kept current
        EXPECT_EQ(index.Of<engine::Component>(), (Components{first.get(), second.get()}));
    }
}

}  // namespace
