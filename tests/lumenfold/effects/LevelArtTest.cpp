/*
 * Checks that choosing the art for a level swaps the background and foreground sprites and leaves
 * one character active. The fixture makes four entries with their own sprites and characters and
 * wires them to the component by hand before the first SetArt. ExpectShowing then looks at both
 * renderers and all the characters, so one left on by an earlier call is caught as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "lumenfold/effects/LevelArt.h"
#include "support/GameFixture.h"

namespace {

class LevelArtTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_background = Rt().CreateObject("Background").AddComponent<engine::SpriteRenderer>();
        m_foreground = Rt().CreateObject("Foreground").AddComponent<engine::SpriteRenderer>();
        m_art = Rt().CreateObject("Level Art").AddComponent<lf::LevelArt>();
        m_art->m_cameraBackground = m_background;
        m_art->m_cameraForeground = m_foreground;
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i);
            // New objects are active, so the first SetArt has three characters to turn off.
            engine::GameObject& character = Rt().CreateObject("Character" + n);
            m_characters.push_back(&character);
            m_art->m_scenes.push_back({engine::MakeSprite("art/sky" + n + ".svg"),
                                       engine::MakeSprite("art/hills" + n + ".svg"), &character});
        }
    }

    // Which entry is on show, checked across both renderers and every character.
    void ExpectShowing(size_t entry_) const {
        EXPECT_EQ(m_background->m_sprite, m_art->m_scenes[entry_].m_background);
        EXPECT_EQ(m_foreground->m_sprite, m_art->m_scenes[entry_].m_foreground);
        for (size_t i = 0; i < m_characters.size(); ++i) {
            EXPECT_EQ(m_characters[i]->ActiveSelf(), i == entry_) << "character " << i;
        }
    }

    engine::SpriteRenderer* m_background = nullptr;
    engine::SpriteRenderer* m_foreground = nullptr;
    lf::LevelArt* m_art = nullptr;
    std::vector<engine::GameObject*> m_characters;
};

TEST_F(LevelArtTest, ShowsTheEntryAndTreatsAnythingBelowOneAsTheFirst) {
    // No case repeats the entry shown just before it, so a call that changed nothing would fail.
    const struct {
        int m_level;
        size_t m_entry;
    } cases[] = {{3, 3}, {-1, 0}, {2, 2}, {0, 0}, {1, 1}, {-40, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_level);
        m_art->SetArt(c.m_level);
        ExpectShowing(c.m_entry);
    }
}

TEST_F(LevelArtTest, AMissingEntryIsReportedAndShowsNoCharacter) {
    // Gives the missing entry something to act on: the background of entry 2 stays, while its
    // character is turned off.
    m_art->SetArt(2);
    engine::SetLogCapture(true);
    m_art->SetArt(4);
    // Index 4 is the first past the four entries; the report counts from one and so names level 5.
    EXPECT_NE(std::string(engine::CapturedLog()).find("level 5"), std::string::npos);
    EXPECT_EQ(m_background->m_sprite, m_art->m_scenes[2].m_background);
    for (const engine::GameObject* character : m_characters) {
        EXPECT_FALSE(character->ActiveSelf());
    }
}

}  // namespace
