#include <gtest/gtest.h>

#include <string>

#include "engine/core/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/endless/EndlessScores.h"
#include "lumenfold/menus/LevelManager.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/HudView.h"
#include "lumenfold/play/LevelEndFlow.h"
#include "lumenfold/scores/HighScoreManager.h"
#include "support/MenuFixture.h"

namespace {

// The two places initials are entered, as the game builds them: the new-score screen and the
// panel that ends an endless run.
class InitialsEntryTest : public testsupport::MenuTest {
protected:
    enum class Where { NewScore, EndlessEnd };

    void SetUp() override {
        MenuTest::SetUp();
        lf::Globals::CurrentGame = "LF_";
    }

    void Open(Where where_) {
        if (where_ == Where::NewScore) {
            lf::Globals::CurrentScore = 2042;
            // The entry opens on the initials saved last.
            for (const char* key : {"LF_Initial", "LF_Initial1", "LF_Initial2"}) {
                engine::PlayerPrefs::SetString(key, "A");
            }
            Rt().LoadSceneNow(Rt().SceneIndex("LF_Scores"));
            Tick(2);
            return;
        }
        // Past every how-to-play page and the opening story, into play.
        lf::PrefManager::SetInt("FirstTime", 1);
        for (int page = 0; page <= 20; ++page) {
            lf::PrefManager::SetInt(std::string("HowToPlay") + std::to_string(page), 1);
        }
        lf::LevelManager::EnterLevel("LF_Endless");
        Tick(3);
        for (int i = 0; i < 40 && lf::GameManager::CurrentState() == lf::GameState::NOTSTARTED;
             ++i) {
            PressKey(engine::Key::Return);
            Tick(20);
        }
        ASSERT_EQ(lf::GameManager::CurrentState(), lf::GameState::GAME);
        // As play does when a run's last move is lost.
        engine::GameObject* hud = Rt().FindByName("GameCanvas");
        ASSERT_NE(hud, nullptr) << Rt().ActiveSceneName();
        hud->GetComponent<lf::LevelEndFlow>()->EndGame(false);
        Tick(90);
    }
    static const char* Panel(Where where_) {
        return where_ == Where::NewScore ? "NameEntry" : "EndlessEnd";
    }
    std::string Letters(Where where_) const {
        std::string out;
        for (int i = 0; i < 3; ++i) {
            const engine::GameObject* box = Find(Panel(where_), "Letter" + std::to_string(i));
            out += box != nullptr ? box->GetComponentInChildren<engine::Text>()->GetText() : "?";
        }
        return out;
    }
    // Each character typed on a tick of its own; '\b' is Backspace.
    void TypeKeys(const std::string& keys_) {
        for (const char c : keys_) {
            if (c == '\b') {
                PressKey(engine::Key::Backspace);
                continue;
            }
            engine::InputEvent e;
            e.m_type = engine::InputEvent::Type::Text;
            e.m_text = std::string(1, c);
            engine::Input::Queue(e);
            Tick();
        }
    }
    std::string Saved(Where where_) const {
        if (where_ == Where::NewScore) {
            return lf::HighScoreManager::Instance->Name();
        }
        return Rt().FindObjectOfType<lf::EndlessScores>()->Name();
    }
    // The table text in which the saved entry is to stand out.
    std::string Table(Where where_) const {
        if (where_ == Where::NewScore) {
            return lf::HighScoreManager::Instance->m_localName->GetText();
        }
        return Rt().FindObjectOfType<lf::EndlessScores>()->m_localScoreText->GetText();
    }
};

TEST_F(InitialsEntryTest, TypedInitialsFillTheBoxesReturnSavesAndTheEntryStandsOut) {
    struct Case {
        const char* m_keys;
        const char* m_saved;
    };
    const Case cases[] = {
        {"kit", "KIT"},   {"ab\bx", "AXA"},  // back onto the second box
        {"zoey", "ZOY"},                     // past the last box the last one is typed over
        {"a1-b", "ABA"},                     // only the arrows' alphabet
        {"\b\bm", "MAA"},                    // nothing before the first box
        {"q e", "Q E"},
    };
    for (const Where where : {Where::NewScore, Where::EndlessEnd}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(Panel(where)) + ": " + c.m_keys);
            Open(where);
            ASSERT_TRUE(Shown("", Panel(where)));
            ASSERT_EQ(Letters(where), "AAA");
            TypeKeys(c.m_keys);
            EXPECT_EQ(Letters(where), c.m_saved);
            PressKey(engine::Key::Return);
            Tick();
            EXPECT_EQ(Saved(where), c.m_saved);
            // The saved entry's row, and it alone, is coloured.
            const std::string table = Table(where);
            const size_t tag = table.find("<color=#");
            ASSERT_NE(tag, std::string::npos) << table;
            EXPECT_EQ(tag, table.rfind("<color=#")) << table;
            const std::string row = table.substr(tag, table.find('\n', tag) - tag);
            EXPECT_NE(row.find(c.m_saved), std::string::npos) << table;
            if (lf::HighScoreManager* m = lf::HighScoreManager::Instance) {
                m->Close();
            }
            engine::PlayerPrefs::DeleteAll();
        }
    }
}

TEST_F(InitialsEntryTest, OnceSavedTheEndOfARunKeepsItsLetters) {
    Open(Where::EndlessEnd);
    TypeKeys("ida");
    PressKey(engine::Key::Return);
    Tick();
    ASSERT_EQ(Saved(Where::EndlessEnd), "IDA");
    for (const char* arrow : {"Up0", "Down1", "Up2"}) {
        engine::Button& button = ButtonOf("EndlessEnd", arrow);
        EXPECT_FALSE(button.IsInteractable()) << arrow;
        button.Click();
        Tick();
    }
    TypeKeys("zz\bq");
    EXPECT_EQ(Letters(Where::EndlessEnd), "IDA");
}

}  // namespace
