/*
 * Follows a story from choice to screen: whether a piece fits the season and family, what
 * accepting it does to the family, and how its text and event reach the player. Build loads a
 * scene holding the manager, the generator and the canvas, and Family then puts the manager into a
 * known state. AddStory picks a piece, applies its change and hands the text to the canvas. The
 * piece's event is held back until StartGame, so tests must call them in that order to see it run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "lumenfold/endless/EndlessManager.h"
#include "lumenfold/endless/EndlessStoryGenerator.h"
#include "lumenfold/endless/LF_EndlessCanvas.h"
#include "lumenfold/menus/StandInNames.h"
#include "lumenfold/menus/TypingSimulator.h"
#include "support/EngineFixture.h"

namespace {

using lf::FamilyMember;
using lf::Season;

// Unequal strengths make a swapped mate and calf show up in the total.
constexpr int kMate = 5;
constexpr int kBaby = 2;

// Builds a piece without an event; seasons not listed are left at their default.
lf::StoryPiece Piece(std::initializer_list<Season> seasons_, bool add_, bool remove_,
                     FamilyMember who_, const std::string& text_ = "") {
    lf::StoryPiece p;
    p.m_story = text_;
    for (const Season s : seasons_) {
        p.m_seasons[static_cast<size_t>(s)] = true;
    }
    p.m_addFamilyMember = add_;
    p.m_removeFamilyMember = remove_;
    p.m_familyMember = who_;
    return p;
}

class StoryGeneratorTest : public testsupport::EngineTest {
protected:
    // The endless scene's three parts: the family, the story teller and its screen.
    void Build(std::vector<lf::StoryPiece> pieces_) {
        // The pieces are captured by value, so the builder has its own list to hand over when the
        // scene loads. The fixture's pointers are filled only at that moment.
        Rt().RegisterScene("Endless", [this, pieces_] {
            engine::GameObject& o = Rt().CreateObject("Endless");
            m_manager = o.AddComponent<lf::EndlessManager>();
            m_manager->m_seasonLabels = {"Spring", "Summer", "Fall", "Winter"};
            m_manager->m_mateStrength = kMate;
            m_manager->m_babyStrength = kBaby;
            m_manager->m_maxFamilySize = 4;
            m_generator = o.AddComponent<lf::EndlessStoryGenerator>();
            m_generator->m_storyPieces = pieces_;
            engine::GameObject& screen = Rt().CreateObject("Screen");
            m_canvas = screen.AddComponent<lf::LF_EndlessCanvas>();
            engine::GameObject& panel = Rt().CreateObject("StoryPanel");
            // The typed passage sits under the story panel and the panel under the screen, so
            // hiding the panel hides the title and passage with it.
            panel.GetTransform().SetParent(&screen.GetTransform(), false);
            m_canvas->m_storyPanel = &panel;
            m_canvas->m_title = panel.AddComponent<engine::Text>();
            engine::GameObject& passage = Rt().CreateObject("Passage");
            passage.GetTransform().SetParent(&panel.GetTransform(), false);
            auto* typist = passage.AddComponent<lf::TypingSimulator>();
            typist->m_uiText = passage.AddComponent<engine::Text>();
            // Starts as a single empty line; once the screen has opened, the first entry holds the
            // story being shown.
            typist->m_text = {""};
            m_canvas->m_storyText = typist;
            engine::GameObject& score = Rt().CreateObject("ScorePanel");
            // Starts hidden; StartGame is what swaps the story panel for this one.
            score.SetActive(false);
            m_canvas->m_scorePanel = &score;
        });
        Rt().LoadSceneNow(Rt().SceneIndex("Endless"));
    }

    // The family: size counts the player, who brings one mate's strength.
    void Family(Season season_, int size_, bool mate_, int children_) {
        m_manager->m_season = season_;
        m_manager->m_familySize = size_;
        m_manager->m_hasMate = mate_;
        m_manager->m_children = children_;
        m_manager->m_strength = kMate * (1 + (mate_ ? 1 : 0)) + kBaby * children_;
    }

    lf::TypingSimulator& Typist() { return *m_canvas->m_storyText.Get(); }

    lf::EndlessManager* m_manager = nullptr;
    lf::EndlessStoryGenerator* m_generator = nullptr;
    lf::LF_EndlessCanvas* m_canvas = nullptr;
};

TEST_F(StoryGeneratorTest, PieceTestFollowsTheSeasonAndTheFamily) {
    // No pieces are needed in the generator, since TryPiece is static and is handed its piece and
    // manager.
    Build({});
    struct Case {
        const char* m_what;
        lf::StoryPiece m_piece;
        Season m_season;
        int m_size;
        bool m_mate;
        int m_children;
        bool m_accepted;
        int m_sizeAfter;
        bool m_mateAfter;
        int m_childrenAfter;
    };
    // Build set the largest family to 4. With both flags set, that limit picks the direction: a
    // full family loses the member, a smaller one gains it. Refused cases list the same family
    // before and after, because a refusal must change nothing.
    const Case cases[] = {
        {"summer piece in winter", Piece({Season::Summer}, false, false, FamilyMember::Player),
         Season::Winter, 2, true, 0, false, 2, true, 0},
        {"plain piece", Piece({Season::Winter}, false, false, FamilyMember::Player), Season::Winter,
         2, true, 0, true, 2, true, 0},
        {"a calf needs a mate", Piece({Season::Spring}, true, false, FamilyMember::Baby),
         Season::Spring, 1, false, 0, false, 1, false, 0},
        {"a calf joins", Piece({Season::Spring}, true, false, FamilyMember::Baby), Season::Spring,
         2, true, 0, true, 3, true, 1},
        {"a second mate never joins", Piece({Season::Fall}, true, false, FamilyMember::Mate),
         Season::Fall, 2, true, 0, false, 2, true, 0},
        {"a mate joins", Piece({Season::Fall}, true, false, FamilyMember::Mate), Season::Fall, 1,
         false, 0, true, 2, true, 0},
        {"the player alone loses no one", Piece({Season::Fall}, false, true, FamilyMember::Mate),
         Season::Fall, 1, false, 0, false, 1, false, 0},
        {"a mate leaves", Piece({Season::Fall}, false, true, FamilyMember::Mate), Season::Fall, 2,
         true, 0, true, 1, false, 0},
        {"no calf to lose", Piece({Season::Winter}, false, true, FamilyMember::Baby),
         Season::Winter, 2, true, 0, false, 2, true, 0},
        {"a calf is lost", Piece({Season::Winter}, false, true, FamilyMember::Baby), Season::Winter,
         3, true, 1, true, 2, true, 0},
        {"full family: a join is refused", Piece({Season::Spring}, true, false, FamilyMember::Baby),
         Season::Spring, 4, true, 2, false, 4, true, 2},
        {"full family: join or leave takes the mate",
         Piece({Season::Spring}, true, true, FamilyMember::Mate), Season::Spring, 4, true, 2, true,
         3, false, 2},
        {"room to grow: join or leave adds the mate",
         Piece({Season::Spring}, true, true, FamilyMember::Mate), Season::Spring, 1, false, 0, true,
         2, true, 0},
        {"a refused join does not fall back to leaving",
         Piece({Season::Spring}, true, true, FamilyMember::Mate), Season::Spring, 2, true, 0, false,
         2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        // Sets up the family afresh, so no case depends on the one before.
        Family(c.m_season, c.m_size, c.m_mate, c.m_children);
        EXPECT_EQ(lf::EndlessStoryGenerator::TryPiece(c.m_piece, *m_manager), c.m_accepted);
        EXPECT_EQ(m_manager->m_familySize, c.m_sizeAfter);
        EXPECT_EQ(m_manager->m_hasMate, c.m_mateAfter);
        EXPECT_EQ(m_manager->m_children, c.m_childrenAfter);
        // Strength always matches who is there.
        EXPECT_EQ(m_manager->m_strength,
                  kMate * (1 + (c.m_mateAfter ? 1 : 0)) + kBaby * c.m_childrenAfter);
    }
}

TEST_F(StoryGeneratorTest, StoryToldIsOneThatFitsWithItsChangeApplied) {
    Build({Piece({Season::Summer}, false, false, FamilyMember::Player, "summer"),
           Piece({Season::Winter}, true, false, FamilyMember::Baby, "calf"),
           Piece({Season::Spring}, false, false, FamilyMember::Player, "spring")});
    // Repeated so that a single lucky draw cannot pass the test: the calf piece is the only one
    // for winter and must come up each time.
    for (int round = 0; round < 10; ++round) {
        // Resetting the family each round is essential. Otherwise two calves would fill it to the
        // limit of 4, and the third round would refuse the piece.
        Family(Season::Winter, 2, true, 0);
        m_generator->AddStory();
        EXPECT_EQ(m_generator->LastPiece(), 1);
        EXPECT_EQ(m_canvas->ShownStory(), "calf");
        EXPECT_EQ(m_manager->m_children, 1);
    }
}

// Every piece refused: the last one drawn is told anyway, and the family stays as it was.
TEST_F(StoryGeneratorTest, AllRefusedTellsTheLastDrawnWithoutAChange) {
    Build({Piece({Season::Summer}, false, false, FamilyMember::Player, "a"),
           Piece({Season::Summer}, true, false, FamilyMember::Baby, "b"),
           Piece({Season::Summer}, false, true, FamilyMember::Mate, "c")});
    Family(Season::Winter, 2, true, 0);
    m_generator->AddStory();
    // Has to stop the test on failure, as a -1 cast to size_t below would index far outside the
    // list.
    ASSERT_GE(m_generator->LastPiece(), 0);
    // Which piece is drawn last is not fixed, so the expected text is looked up through the
    // generator's own index.
    EXPECT_EQ(m_canvas->ShownStory(),
              m_generator->m_storyPieces[static_cast<size_t>(m_generator->LastPiece())].m_story);
    EXPECT_EQ(m_manager->m_familySize, 2);
    EXPECT_TRUE(m_manager->m_hasMate);
    EXPECT_EQ(m_manager->m_strength, 2 * kMate);
}

TEST_F(StoryGeneratorTest, ScreenOpensWithTheOpeningStoryAndFillsInTheName) {
    // Registered before Build, because the opening story gets its name filled in as the scene
    // loads.
    lf::StandInNames::AddName("Tuva");
    Build({});
    std::string opening = lf::LF_EndlessCanvas::OpeningStory();
    const size_t name = opening.find("<NAME>");
    ASSERT_NE(name, std::string::npos) << opening;
    // The 6 is the length of the placeholder itself, so all of it is replaced.
    opening.replace(name, 6, "Tuva");
    EXPECT_EQ(m_canvas->m_title->GetText(), "Endless Mode");
    EXPECT_EQ(m_canvas->ShownStory(), opening);
    EXPECT_EQ(Typist().m_text.front(), m_canvas->ShownStory());
    // An empty list has nothing new: the opening line again, and no event.
    m_generator->m_currentEvent = {[] { FAIL() << "no event after an empty list"; }};
    m_generator->AddStory();
    EXPECT_EQ(m_generator->LastPiece(), -1);
    EXPECT_TRUE(m_generator->m_currentEvent.empty());
    EXPECT_EQ(m_canvas->ShownStory(), opening);
}

// The story types out; its event waits for the player to start the round.
TEST_F(StoryGeneratorTest, StoryTypesOutAndItsEventRunsWhenTheRoundStarts) {
    lf::StoryPiece piece =
        Piece({Season::Spring, Season::Summer}, false, false, FamilyMember::Player, "<NAME> ran.");
    // The event holds a reference to this counter, so it has to be declared outside the piece and
    // live as long as the canvas can start rounds.
    int runs = 0;
    piece.m_event = {[&runs] { ++runs; }};
    Build({piece});
    m_canvas->StartGame();
    EXPECT_FALSE(m_canvas->m_storyPanel->ActiveSelf());
    EXPECT_TRUE(m_canvas->m_scorePanel->ActiveSelf());
    EXPECT_EQ(runs, 0);  // the opening story has no event

    // Moves from spring to summer, which the piece also allows; being the only piece and a plain
    // one, it is sure to be told.
    m_manager->AdvanceSeason();
    m_generator->AddStory();
    EXPECT_TRUE(m_canvas->m_storyPanel->ActiveSelf());
    EXPECT_EQ(m_canvas->ShownStory(), "Lumi ran.");  // nobody registered: the story's own name
    EXPECT_EQ(runs, 0);
    Tick(10);
    EXPECT_TRUE(Typist().Typing());
    m_canvas->Press();  // the whole line at once, once its start delay is over
    Tick(60);
    EXPECT_TRUE(Typist().Complete());
    // Looks for the sentence within the displayed text rather than demanding an exact match.
    EXPECT_NE(Typist().m_uiText->GetText().find("Lumi ran."), std::string::npos);
    m_canvas->StartGame();
    EXPECT_EQ(runs, 1);
    m_canvas->StartGame();  // each start runs the story's event
    EXPECT_EQ(runs, 2);
}

}  // namespace
