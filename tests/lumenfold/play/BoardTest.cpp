#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/play/PlayLayers.h"
#include "lumenfold/shop/ScienceBrick.h"
#include "support/PlayFixture.h"

namespace {

using lf::BrickState;

class BoardTest : public testsupport::PlayTest {};

// Five block rows over a grass row: six map rows.
TEST_F(BoardTest, Level1HasFiveBlockRowsEightGrassAndItsScienceBlockAtRow2Column0) {
    lf::LF_GameManager& manager = Scene(1);
    manager.Begin();
    EXPECT_EQ(manager.Rows(), 6);
    EXPECT_EQ(manager.Columns(), 8);
    EXPECT_EQ(manager.Bricks().size(), 40u);
    EXPECT_EQ(Rt().FindObjectsOfType<lf::Grass>().size(), 8u);
    ASSERT_NE(BrickAt(2, 0), nullptr);
    EXPECT_TRUE(BrickAt(2, 0)->IsScienceBrick());
    EXPECT_EQ(BrickAt(0, 1)->m_state, BrickState::Stone);
    EXPECT_EQ(lf::LF_GameManager::CurrentState(), lf::GameState::GAME);
}

TEST_F(BoardTest, CellCodesMakeTheirKinds) {
    Board("0,1,2,3,4,5,9\nx,e,f,x,x,x,x");
    struct Case {
        int column;
        BrickState state;
        int hits;
    };
    const Case cases[] = {{0, BrickState::Snow, 0},    {1, BrickState::Ice, 0},
                          {2, BrickState::Slush, 0},   {3, BrickState::Stone, 0},
                          {4, BrickState::Cracked, 1}, {5, BrickState::Snow, 0},
                          {6, BrickState::Snow, 0}};
    for (const Case& c : cases) {
        lf::Brick* brick = BrickAt(0, c.column);
        ASSERT_NE(brick, nullptr) << c.column;
        EXPECT_EQ(brick->m_state, c.state) << c.column;
        EXPECT_EQ(brick->m_hits, c.hits) << c.column;
    }
    EXPECT_TRUE(BrickAt(0, 5)->IsScienceBrick());
    EXPECT_FALSE(BrickAt(0, 6)->IsScienceBrick());
    EXPECT_EQ(BrickAt(0, 3)->GetGameObject().Layer(), lf::PlayLayers::kStoneLayer);
    for (lf::Grass* grass : Rt().FindObjectsOfType<lf::Grass>()) {
        EXPECT_EQ(grass->m_eaten, grass->m_column == 1) << grass->m_column;
    }
}

TEST_F(BoardTest, CollectedArticleTurnsTheScienceCellIntoSnow) {
    lf::PrefManager::SetInt("science1", 1);
    Board("5,0\nx,x");
    EXPECT_FALSE(BrickAt(0, 0)->IsScienceBrick());
    EXPECT_EQ(BrickAt(0, 0)->m_state, BrickState::Snow);
}

TEST_F(BoardTest, CrLfMapBuildsTheSameBoardAsLf) {
    auto summary = [](const lf::LF_GameManager& manager_) {
        std::string out;
        for (lf::Brick* brick : manager_.Bricks()) {
            const engine::Vec3 p = brick->GetTransform().Position();
            out += brick->GetGameObject().Name() + ":" +
                   std::to_string(static_cast<int>(brick->m_state)) + "@" + std::to_string(p.x) +
                   "/" + std::to_string(p.y) + " ";
        }
        return out;
    };
    lf::LF_GameManager& manager = Board("0,3\n1,4\nx,x");
    const std::string withLf = summary(manager);
    manager.UseMap("0,3\r\n1,4\r\nx,x");
    manager.Reset();
    EXPECT_EQ(manager.Bricks().size(), 4u);
    EXPECT_EQ(summary(manager), withLf);
    EXPECT_EQ(Rt().FindObjectsOfType<lf::Grass>().size(), 2u);
}

// The field is a 9:16 phone's view: on that screen the board stands on the point (540, 240)
// and the dead zone runs along its top edge.
TEST_F(BoardTest, BaseLineAndDeadZoneOnAPhoneScreen) {
    lf::LF_GameManager& manager = Board("0\nx");
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Vec2 base = camera->ScreenToWorldPoint({540.0f, 240.0f});
    EXPECT_FLOAT_EQ(manager.m_brickStart.y, base.y + 3.5f);
    EXPECT_FLOAT_EQ(BrickAt(0, 0)->GetTransform().Position().y, base.y + 3.5f);
    const lf::Deadzone* zone = Rt().FindObjectOfType<lf::Deadzone>();
    ASSERT_NE(zone, nullptr);
    EXPECT_FLOAT_EQ(zone->GetTransform().Position().y,
                    camera->ScreenToWorldPoint({540.0f, 1920.0f}).y);
}

}  // namespace

namespace {

std::string Map(int rows_, int columns_) {
    std::string row;
    for (int c = 0; c < columns_; ++c) {
        row += c == 0 ? "0" : ",0";
    }
    std::string map;
    for (int r = 0; r < rows_; ++r) {
        map += row + "\n";
    }
    return map + "x";
}

// The column count comes from the first row and short rows are padded, so a short text can
// ask for an enormous board; beyond what the field shows a map is refused in one line.
TEST_F(BoardTest, MapsBeyondTheFieldAreRefusedInOneLine) {
    struct Case {
        const char* m_what;
        std::string m_map;
        size_t m_blocks;
    };
    std::string wide = "0";
    for (int c = 1; c < 600; ++c) {
        wide += ",0";
    }
    const Case cases[] = {
        {"the tallest and widest board", Map(lf::LF_GameManager::kMaxBoardRows, 8), 128u},
        {"a row too many", Map(lf::LF_GameManager::kMaxBoardRows + 1, 8), 0u},
        {"a column too many", Map(3, 9), 0u},
        {"a short text asking for 300,000 blocks", wide + std::string(500, '\n') + "x", 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        TearDown();
        SetUp();
        engine::SetLogCapture(true);
        lf::LF_GameManager& manager = Board(c.m_map);
        const std::string log(engine::CapturedLog());
        engine::SetLogCapture(false);
        EXPECT_EQ(manager.Bricks().size(), c.m_blocks);
        if (c.m_blocks == 0) {
            EXPECT_NE(log.find("is refused: the field shows at most 16 by 8"), std::string::npos)
                << log;
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        }
    }
}

}  // namespace
