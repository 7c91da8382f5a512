#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/edit/EditSession.h"
#include "lumenfold/edit/MadeLevels.h"
#include "lumenfold/edit/ProofRun.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/share/ShareCode.h"
#include "support/MenuFixture.h"

namespace {

using lf::EditKind;

const bool kEditorReset =
    (testsupport::ExtraStaticResets().push_back(&lf::EditSession::ResetStatics), true);

class EditorTest : public testsupport::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        lf::ProofRun::SolverPath = LUMENFOLD_SOLVE_BINARY;
    }
    void TearDown() override {
        lf::ProofRun::SolverPath.clear();
        MenuTest::TearDown();
    }

public:
    // The table of rule cases builds its boards with these.
    using MenuTest::Press;

    void LoadEditor() {
        Rt().LoadSceneNow(Rt().SceneIndex("LF_Editor"));
        Tick();
    }
    // The game as a player finds it after quitting and starting again on the same store.
    void Restart() {
        m_runtime.reset();
        engine::PlayerPrefs::Close();
        ResetExtraStatics();
        engine::ResetUIStatics();
        engine::PlayerPrefs::Open(PrefsPath());
        m_runtime = std::make_unique<engine::Runtime>();
        m_runtime->AddAfterTickHook([] { engine::PlayerPrefs::Save(); });
        Rt().AddBeforeTickHook([this] { engine::UpdateUIInput(Rt()); });
        scenes::RegisterAll(Rt());
    }

    std::string TextOf(const std::string& parent_, const std::string& name_) const {
        const engine::GameObject* o = Find(parent_, name_);
        if (o == nullptr) {
            ADD_FAILURE() << "no " << parent_ << "/" << name_;
            return "";
        }
        const engine::Text* text = o->GetComponentInChildren<engine::Text>();
        return text != nullptr ? text->m_text : "";
    }
    std::string Rule() const { return TextOf("Column", "Rule"); }
    std::string Stepped(const std::string& name_) const {
        const engine::GameObject* box = Find("Column", "Stepper" + name_);
        if (box == nullptr) {
            return "";
        }
        // The name, then the value.
        std::vector<engine::Text*> texts;
        for (engine::Transform* child : box->GetTransform().Find("Text")->Children()) {
            texts.push_back(child->GetGameObject().GetComponent<engine::Text>());
        }
        return texts.size() == 2 ? texts[1]->m_text : "";
    }
    void Step(const std::string& name_, bool more_, int times_ = 1) {
        for (int i = 0; i < times_; ++i) {
            Press("Stepper" + name_, more_ ? "More" : "Less");
        }
    }
    void Choose(EditKind kind_) { Press("Column", std::string("Kind") + static_cast<char>(kind_)); }
    void TapCell(int row_, int column_) {
        Press("Board", "Cell" + std::to_string(row_) + "_" + std::to_string(column_));
    }
    EditKind CellKind(int row_, int column_) const {
        return lf::EditSession::Instance().m_level.Cell(row_, column_);
    }
    bool Usable(const std::string& parent_, const std::string& name_) const {
        return ButtonOf(parent_, name_).IsInteractable();
    }

    // A pointer gesture as the window reports it, at a cell's centre.
    engine::Vec2 CellPoint(int row_, int column_) const {
        const engine::GameObject* cell =
            Find("Board", "Cell" + std::to_string(row_) + "_" + std::to_string(column_));
        const engine::Rect r = engine::RectTransform::PlacementOf(*cell).WindowRect();
        return {r.x + r.width * 0.5f, 1920.0f - (r.y + r.height * 0.5f)};
    }
    void Pointer(engine::InputEvent::Type type_, engine::Vec2 at_) {
        engine::InputEvent e;
        e.m_type = type_;
        e.m_position = at_;
        engine::Input::Queue(e);
        Tick();
    }

    // Waits, in real time, for the proof's search to answer.
    void AwaitProof() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (lf::EditSession::Instance().m_run.Running() &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Tick();
        }
        Tick();
    }
};

// Each rule the editor holds a level to, as the player breaks it with the controls, and the
// one line that says why it cannot be played yet.
TEST_F(EditorTest, EachBrokenRuleIsNamedInOneLineAndStopsTheTryOut) {
    struct Case {
        const char* m_name;
        std::function<void(EditorTest&)> m_build;
        const char* m_line;  // what the rule line holds
        bool m_playable;
    };
    const auto eatGrass = [](int count_) {
        return [count_](EditorTest& t_) {
            for (int c = 0; c < count_; ++c) {
                t_.Press("Board", "Grass" + std::to_string(c));
            }
        };
    };
    const Case cases[] = {
        {"a fresh board", [](EditorTest&) {}, "Ready to play.", true},
        {"one science block",
         [](EditorTest& t_) {
             t_.Choose(EditKind::Science);
             t_.TapCell(2, 3);
         },
         "Ready to play.", true},
        {"two science blocks",
         [](EditorTest& t_) {
             t_.Choose(EditKind::Science);
             t_.TapCell(0, 0);
             t_.TapCell(1, 4);
         },
         "Not playable yet: the board has 2 science blocks; a level has one at most", false},
        {"no grass left", eatGrass(8),
         "Not playable yet: the board has no grass for the caribou to reach", false},
        {"more grass needed than grows", eatGrass(7),
         "Not playable yet: the grass needed is 2; it must be 1 to 1", false},
        {"a wall of stone over the grass",
         [](EditorTest& t_) {
             t_.Choose(EditKind::Stone);
             for (int c = 0; c < 8; ++c) {
                 t_.TapCell(1, c);
             }
         },
         "Not playable yet: stone walls the grass off: 0 of the 2 needed can be reached", false},
        {"a wall with a gap",
         [](EditorTest& t_) {
             t_.Choose(EditKind::Stone);
             for (int c = 0; c < 7; ++c) {
                 t_.TapCell(1, c);
             }
         },
         "Ready to play.", true},
        {"more blocks than a code holds",
         [](EditorTest& t_) {
             t_.Step("rows", true, 11);
             t_.Choose(EditKind::Ice);
             for (int r = 0; r < 8; ++r) {
                 for (int c = 0; c < 8; ++c) {
                     t_.TapCell(r, c);
                 }
             }
         },
         "Not playable yet: the board holds too many blocks for a code of 64 characters", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        lf::EditSession::ResetStatics();
        LoadEditor();
        c.m_build(*this);
        EXPECT_EQ(Rule(), c.m_line);
        EXPECT_EQ(Usable("Column", "Test"), c.m_playable);
        EXPECT_EQ(Usable("Column", "Prove"), c.m_playable);
        EXPECT_EQ(Usable("Column", "Save"), c.m_playable);
    }
}

// The board's rows stay within the game's limit however often the arrows are pressed, and the
// board shows as many rows as it has.
TEST_F(EditorTest, RowsStayWithinTheBoardLimit) {
    LoadEditor();
    Step("rows", true, 20);
    EXPECT_EQ(Stepped("rows"), std::to_string(lf::GameManager::kMaxBoardRows));
    EXPECT_TRUE(Shown("Board", "Cell15_7"));
    Step("rows", false, 20);
    EXPECT_EQ(Stepped("rows"), "1");
    EXPECT_TRUE(Shown("Board", "Cell0_0"));
    EXPECT_FALSE(Shown("Board", "Cell1_0"));
    EXPECT_EQ(Rule(), "Ready to play.");
}

// Tap places, a tap on the same kind clears, a drag paints in one step, a long press clears;
// undo and redo walk those steps back and forth, and a new change ends what could be redone.
TEST_F(EditorTest, UndoAndRedoWalkThePlayersSteps) {
    LoadEditor();
    EXPECT_FALSE(Usable("Column", "Undo"));
    Choose(EditKind::Stone);
    TapCell(0, 0);
    TapCell(0, 1);
    TapCell(0, 1);  // the same kind again: cleared
    EXPECT_EQ(CellKind(0, 0), EditKind::Stone);
    EXPECT_EQ(CellKind(0, 1), EditKind::Snow);
    Step("moves", true);
    EXPECT_EQ(Stepped("moves"), "6");

    Press("Column", "Undo");
    EXPECT_EQ(Stepped("moves"), "5");
    Press("Column", "Undo");
    EXPECT_EQ(CellKind(0, 1), EditKind::Stone);
    Press("Column", "Redo");
    EXPECT_EQ(CellKind(0, 1), EditKind::Snow);
    Press("Column", "Undo");
    Press("Column", "Undo");
    Press("Column", "Undo");
    EXPECT_EQ(CellKind(0, 0), EditKind::Snow);
    EXPECT_FALSE(Usable("Column", "Undo"));
    Press("Column", "Redo");
    EXPECT_EQ(CellKind(0, 0), EditKind::Stone);
    Choose(EditKind::Ice);
    TapCell(3, 3);
    EXPECT_FALSE(Usable("Column", "Redo"));

    // A drag across a row: every cell it passes, undone at once.
    Choose(EditKind::Slush);
    Pointer(engine::InputEvent::Type::PointerDown, CellPoint(2, 1));
    for (int c = 2; c <= 5; ++c) {
        Pointer(engine::InputEvent::Type::PointerMove, CellPoint(2, c));
    }
    Pointer(engine::InputEvent::Type::PointerUp, CellPoint(2, 5));
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(CellKind(2, c), EditKind::Slush) << c;
    }
    Press("Column", "Undo");
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(CellKind(2, c), EditKind::Snow) << c;
    }
    EXPECT_EQ(CellKind(3, 3), EditKind::Ice);

    // Held down, a block goes, and letting go places nothing.
    Pointer(engine::InputEvent::Type::PointerDown, CellPoint(3, 3));
    Tick(40);
    Pointer(engine::InputEvent::Type::PointerUp, CellPoint(3, 3));
    EXPECT_EQ(CellKind(3, 3), EditKind::Snow);
    Press("Column", "Undo");
    EXPECT_EQ(CellKind(3, 3), EditKind::Ice);
}

// The kept levels: saved, renamed with the game's text field, copied, and deleted only once
// the confirmation says so; all of it still there after the game starts again.
TEST_F(EditorTest, KeptLevelsAreRenamedCopiedAndDeletedAcrossARestart) {
    LoadEditor();
    Choose(EditKind::Stone);
    TapCell(0, 2);
    Press("Column", "Save");
    const std::string first = lf::EditSession::Instance().m_level.Code();
    Press("Column", "Levels");
    Press("Content", "NewLevel");
    Choose(EditKind::Ice);
    TapCell(1, 1);
    Press("Column", "Save");
    const std::string second = lf::EditSession::Instance().m_level.Code();
    ASSERT_NE(first, second);

    Press("Column", "Levels");
    EXPECT_TRUE(Shown("Content", "Made0"));
    EXPECT_TRUE(Shown("Content", "Made1"));
    Press("Made0", "Rename");
    ASSERT_TRUE(Shown("", "RenamePanel"));
    Find("RenamePanel", "NameField")->GetComponent<engine::InputField>()->SetText("Stone Steps");
    Press("RenamePanel", "Keep");
    EXPECT_FALSE(Shown("", "RenamePanel"));
    Press("Made1", "Copy");
    EXPECT_TRUE(Shown("Content", "Made2"));

    // Kept at first, then gone.
    Press("Made1", "Delete");
    ASSERT_TRUE(Shown("", "DeleteConfirm"));
    EXPECT_EQ(TextOf("DeleteConfirm", "Line"), "\"My level 2\" will be gone for good.");
    Press("DeleteConfirm", "Keep");
    EXPECT_EQ(lf::MadeLevels::Count(), 3);
    Press("Made1", "Delete");
    Press("DeleteConfirm", "Delete");
    EXPECT_FALSE(Shown("", "DeleteConfirm"));
    EXPECT_FALSE(Shown("Content", "Made2"));

    Restart();
    LoadEditor();
    Press("Column", "Levels");
    const std::vector<lf::MadeLevel> kept = lf::MadeLevels::All();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].m_name, "Stone Steps");
    EXPECT_EQ(kept[0].m_code, first);
    EXPECT_EQ(kept[1].m_name, "My level 2 (copy)");
    EXPECT_EQ(kept[1].m_code, second);
    EXPECT_EQ(TextOf("Made0", "Open"), "Stone Steps");
    // Opened again, the board is the one kept.
    Press("Made0", "Open");
    EXPECT_EQ(CellKind(0, 2), EditKind::Stone);
    EXPECT_EQ(TextOf("Column", "Title"), "Stone Steps");
}

// The try-out plays the board as a code plays, pays and unlocks nothing, and its way out
// leads back to the editor with the board as it was.
TEST_F(EditorTest, ATryOutLeavesTheStoreAndTheBoardAsTheyWere) {
    LoadEditor();
    Choose(EditKind::Stone);
    TapCell(0, 0);
    Step("moves", false, 4);
    const lf::EditedLevel before = lf::EditSession::Instance().m_level;
    const int coins = lf::Progress::Coins();
    Press("Column", "Test");
    Tick();
    ASSERT_NE(lf::GameManager::Instance, nullptr);
    EXPECT_EQ(lf::GameManager::CurrentState(), lf::GameState::GAME);  // no chapter first
    // Whatever the level's end keeps, the try-out forgets.
    lf::Progress::UnlockLevel(9);
    lf::Progress::SetCoins(coins + 50);
    PressKey(engine::Key::Space);
    const char* panel = nullptr;
    for (int t = 0; t < 3000 && panel == nullptr; ++t) {
        Tick();
        panel = Shown("WinPanel", "Menu")    ? "WinPanel"
                : Shown("LosePanel", "Menu") ? "LosePanel"
                                             : nullptr;
    }
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(lf::GameManager::CurrentState(), lf::GameState::LOST);
    Press(panel, "Menu");
    Tick();
    EXPECT_TRUE(Shown("Column", "Board"));
    EXPECT_TRUE(lf::EditSession::Instance().m_level == before);
    EXPECT_FALSE(lf::Progress::LevelUnlocked(9));
    EXPECT_EQ(lf::Progress::Coins(), coins);
    Restart();
    EXPECT_FALSE(lf::Progress::LevelUnlocked(9));
}

// A proof searches beside the game while the editor goes on; the code is shared only once
// proven, with the winning launches' count as its par, and Cancel stops a search.
TEST_F(EditorTest, AProofRunsBesideTheEditorAndOpensSharing) {
    LoadEditor();
    Step("grass", false);
    Step("moves", false, 2);
    EXPECT_FALSE(Usable("Column", "CopyCode"));
    EXPECT_FALSE(Usable("Column", "Watch"));

    Press("Column", "Prove");
    EXPECT_TRUE(lf::EditSession::Instance().m_run.Running());
    EXPECT_EQ(TextOf("Prove", "Label"), "Cancel");
    Press("Column", "Prove");
    EXPECT_FALSE(lf::EditSession::Instance().m_run.Running());
    EXPECT_EQ(TextOf("Column", "Status"), "Prove the level can be won to share it.");

    Press("Column", "Prove");
    EXPECT_TRUE(Shown("Column", "Spinner"));
    // The editor answers while the search runs.
    Choose(EditKind::Ice);
    EXPECT_EQ(TextOf("Column", "Status").rfind("Searching for a win...", 0), 0u);
    AwaitProof();
    ASSERT_EQ(lf::EditSession::Instance().m_run.GetState(), lf::ProofRun::State::Won);
    const int par = lf::EditSession::Instance().Par();
    // A win in one launch has nothing shorter to try: the search says it is the fewest.
    EXPECT_EQ(par, 1);
    EXPECT_EQ(TextOf("Column", "Status"), "Won. Par 1, proven: no fewer launches win.");
    const std::string code = lf::EditSession::Instance().m_level.Code();
    EXPECT_EQ(TextOf("Column", "Code"), "Share: " + code + "  Par " + std::to_string(par));
    Press("Column", "CopyCode");
    EXPECT_EQ(engine::Application::LastClipboardText(), code);

    // Any change is a new level, unproven until proven again.
    TapCell(0, 0);
    EXPECT_FALSE(Usable("Column", "Watch"));
    EXPECT_FALSE(Usable("Column", "CopyCode"));
    Press("Column", "Undo");
    EXPECT_TRUE(Usable("Column", "Watch"));
}

}  // namespace
