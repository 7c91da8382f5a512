// The high-contrast look as the scenes build it: the palette, the settings row and the board.
#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/play/Block.h"
#include "scenes/UiBuild.h"
#include "support/GameSceneFixture.h"

namespace {

// Relative luminance of a colour as the web's accessibility guidelines define it.
double Luminance(engine::Color color_) {
    const auto channel = [](float c_) {
        const double c = c_;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color_.r) + 0.7152 * channel(color_.g) + 0.0722 * channel(color_.b);
}

double Ratio(engine::Color a_, engine::Color b_) {
    const double la = Luminance(a_), lb = Luminance(b_);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(HighContrastPalette, EveryTextOnItsGroundReachesSevenToOne) {
    const auto pairs = scenes::ui::ContrastPairs();
    ASSERT_FALSE(pairs.empty());
    for (const auto& [text, back] : pairs) {
        SCOPED_TRACE(testing::Message() << "text " << text.r << "," << text.g << "," << text.b
                                        << " on " << back.r << "," << back.g << "," << back.b);
        EXPECT_EQ(back.a, 1.0f) << "a ground for text is solid";
        EXPECT_GE(Ratio(text, back), 7.0);
    }
}

class HighContrastTest : public testsupport::GameSceneTest {
protected:
    // How far the focus halo reaches out of the focused control, in window pixels.
    float HaloReach(const engine::GameObject& control_) {
        engine::DrawList list;
        engine::EmitUI(Rt(), list);
        const engine::Rect r = control_.GetComponent<engine::RectTransform>()->WindowRect();
        float reach = 0.0f;
        for (const engine::DrawCommand& c : list.m_commands) {
            if (c.m_kind == engine::DrawCommand::Kind::RoundedRect && c.m_dest.width > r.width &&
                std::abs(c.m_dest.x + c.m_dest.width * 0.5f - (r.x + r.width * 0.5f)) < 1.0f &&
                std::abs(c.m_dest.y + c.m_dest.height * 0.5f - (r.y + r.height * 0.5f)) < 1.0f) {
                reach = std::max(reach, (c.m_dest.width - r.width) * 0.5f);
            }
        }
        return reach;
    }
};

// Pressing the row keeps the choice and shows it at once: the open panel takes the solid
// palette and the focus halo grows; pressing it again brings the usual look back.
TEST_F(HighContrastTest, TheSettingsRowSwitchesThePanelsLookAtOnce) {
    LoadLevel(1);
    engine::GameObject* row = AccessRow("Contrast");
    ASSERT_NE(row, nullptr);
    engine::Text* label = row->GetComponentInChildren<engine::Text>(true);
    const engine::Image* back = row->GetComponent<engine::Image>();
    const engine::Image* card =
        row->GetTransform().Parent()->GetGameObject().GetComponent<engine::Image>();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(label->GetText(), "High contrast: off");
    const engine::Color usualBack = back->m_color;
    const engine::Color usualText = label->m_color;
    EXPECT_EQ(card->m_color, scenes::ui::kCard);

    // Down the panel by keys to the row, as a keyboard player gets there.
    for (int i = 0; i < 8 && engine::UiNavigation::Focused() != row->GetComponent<engine::Button>();
         ++i) {
        PressKey(engine::Key::Down);
    }
    ASSERT_EQ(engine::UiNavigation::Focused(), row->GetComponent<engine::Button>());
    const float usualReach = HaloReach(*row);
    ASSERT_GT(usualReach, 0.0f);

    PressKey(engine::Key::Return);
    EXPECT_TRUE(lf::PlayOptions::HighContrast());
    EXPECT_EQ(label->GetText(), "High contrast: on");
    EXPECT_FALSE(back->m_color == usualBack);
    EXPECT_GE(Ratio(label->m_color, back->m_color), 7.0);
    EXPECT_EQ(card->m_color, scenes::ui::kContrastPaper);
    EXPECT_GE(HaloReach(*row), usualReach * 1.5f);

    PressKey(engine::Key::Return);
    EXPECT_FALSE(lf::PlayOptions::HighContrast());
    EXPECT_EQ(back->m_color, usualBack);
    EXPECT_EQ(label->m_color, usualText);
    EXPECT_EQ(card->m_color, scenes::ui::kCard);
    EXPECT_FLOAT_EQ(HaloReach(*row), usualReach);

    // Clearing all data takes the look back with it, at once.
    PressKey(engine::Key::Return);
    ASSERT_TRUE(lf::PlayOptions::HighContrast());
    Anywhere("AccessMenu", "Back")->GetComponent<engine::Button>()->Click();
    Tick();
    Anywhere("Card", "ClearData")->GetComponent<engine::Button>()->Click();
    Tick();
    engine::GameObject* clear = Anywhere("ClearConfirm", "Clear");
    ASSERT_NE(clear, nullptr);
    ASSERT_TRUE(clear->ActiveInHierarchy());
    clear->GetComponent<engine::Button>()->Click();
    Tick();
    Press(*Anywhere("Card", "Access"));
    Tick();
    EXPECT_FALSE(lf::PlayOptions::HighContrast());
    EXPECT_EQ(label->GetText(), "High contrast: off");
    EXPECT_EQ(back->m_color, usualBack);
    EXPECT_EQ(card->m_color, scenes::ui::kCard);
}

// A board built in the high-contrast look outlines every block, each kind its own way, and a
// block that changes kind changes outline; the usual look draws none.
TEST_F(HighContrastTest, EveryBlockHasTheOutlineOfItsKind) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        lf::PlayOptions::SetHighContrast(on);
        LoadLevel(1);
        Tick();
        // The HUD's bars carry the moves and the grass: solid in the high-contrast look.
        for (const char* bar : {"TopBar", "BottomBar"}) {
            const engine::GameObject* hud = Anywhere("Field", bar);
            ASSERT_NE(hud, nullptr) << bar;
            EXPECT_EQ(hud->GetComponent<engine::Image>()->m_color.a == 1.0f, on) << bar;
        }
        const auto& blocks = lf::GameManager::Instance->Blocks();
        ASSERT_FALSE(blocks.empty());
        for (const lf::Block* block : blocks) {
            engine::Transform* outline = block->GetTransform().Find("Outline");
            ASSERT_EQ(outline != nullptr, on) << block->GetGameObject().Name();
            if (!on) {
                continue;
            }
            const auto* drawn = outline->GetGameObject().GetComponent<engine::SpriteRenderer>();
            ASSERT_NE(drawn, nullptr);
            EXPECT_EQ(drawn->m_sprite, block->m_outlines[static_cast<size_t>(block->m_state)]);
        }
        if (!on) {
            continue;
        }
        const lf::Block& first = *blocks.front();
        for (size_t a = 0; a < first.m_outlines.size(); ++a) {
            for (size_t b = a + 1; b < first.m_outlines.size(); ++b) {
                EXPECT_NE(first.m_outlines[a], first.m_outlines[b]) << a << " and " << b;
            }
        }
        lf::Block& changed = *blocks.front();
        changed.SetState(lf::BlockState::Stone);
        EXPECT_EQ(changed.GetTransform()
                      .Find("Outline")
                      ->GetGameObject()
                      .GetComponent<engine::SpriteRenderer>()
                      ->m_sprite,
                  changed.m_outlines[static_cast<size_t>(lf::BlockState::Stone)]);
    }
}

}  // namespace
