/*
 * Turns map text and story levels into boards and checks the blocks and grass that result: their
 * kinds, number, placement and the size limit. A test hands its text to Board or loads a scene,
 * then reads blocks by row and column, with row 0 just above the grass line, and finds grass tiles
 * by type in the running scene. The size test goes further and rebuilds the fixture for each map,
 * so that blocks and log lines of one case cannot leak into the next.
 */
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/play/PlayLayers.h"
#include "lumenfold/play/ScienceBlock.h"
#include "support/PlayFixture.h"

namespace {

using lf::BlockState;

class BoardTest : public testsupport::PlayTest {};

// Five block rows over a grass row: six map rows.
TEST_F(BoardTest, Level1HasFiveBlockRowsEightGrassAndItsScienceBlockAtRow2Column0) {
    lf::GameManager& manager = Scene(1);
    manager.Begin();
    EXPECT_EQ(manager.Rows(), 6);
    EXPECT_EQ(manager.Columns(), 8);
    // Five rows of 8 columns make 40. Rows() counts the grass row as well, Blocks() does not.
    EXPECT_EQ(manager.Blocks().size(), 40u);
    EXPECT_EQ(Rt().FindObjectsOfType<lf::Grass>().size(), 8u);
    ASSERT_NE(BlockAt(2, 0), nullptr);
    EXPECT_TRUE(BlockAt(2, 0)->IsScienceBlock());
    EXPECT_EQ(BlockAt(0, 1)->m_state, BlockState::Stone);
    EXPECT_EQ(lf::GameManager::CurrentState(), lf::GameState::GAME);
}

TEST_F(BoardTest, CellCodesMakeTheirKinds) {
    Board("0,1,2,3,4,5,9\nx,e,f,x,x,x,x");
    struct Case {
        int column;
        BlockState state;
        int hits;
    };
    // Code 4 starts with one hit counted, code 5 is snow that is also the science block, and 9,
    // which names no kind, becomes plain snow.
    const Case cases[] = {{0, BlockState::Snow, 0},    {1, BlockState::Ice, 0},
                          {2, BlockState::Slush, 0},   {3, BlockState::Stone, 0},
                          {4, BlockState::Cracked, 1}, {5, BlockState::Snow, 0},
                          {6, BlockState::Snow, 0}};
    for (const Case& c : cases) {
        lf::Block* block = BlockAt(0, c.column);
        ASSERT_NE(block, nullptr) << c.column;
        EXPECT_EQ(block->m_state, c.state) << c.column;
        EXPECT_EQ(block->m_hits, c.hits) << c.column;
    }
    EXPECT_TRUE(BlockAt(0, 5)->IsScienceBlock());
    EXPECT_FALSE(BlockAt(0, 6)->IsScienceBlock());
    EXPECT_EQ(BlockAt(0, 3)->GetGameObject().Layer(), lf::PlayLayers::kStoneLayer);
    // Of the grass codes x, e and f, just e starts eaten, and it stands in column 1.
    for (lf::Grass* grass : Rt().FindObjectsOfType<lf::Grass>()) {
        EXPECT_EQ(grass->m_eaten, grass->m_column == 1) << grass->m_column;
    }
}

TEST_F(BoardTest, CollectedArticleTurnsTheScienceCellIntoSnow) {
    // Has to be stored before Board runs, because the cell's kind is settled while the board is
    // built.
    lf::PrefManager::SetInt("science1", 1);
    Board("5,0\nx,x");
    EXPECT_FALSE(BlockAt(0, 0)->IsScienceBlock());
    EXPECT_EQ(BlockAt(0, 0)->m_state, BlockState::Snow);
}

TEST_F(BoardTest, CrLfMapBuildsTheSameBoardAsLf) {
    // Joins name, kind and position in the order of Blocks(), so a block that is misread,
    // misplaced or out of order changes the text.
    auto summary = [](const lf::GameManager& manager_) {
        std::string out;
        for (lf::Block* block : manager_.Blocks()) {
            const engine::Vec3 p = block->GetTransform().Position();
            out += block->GetGameObject().Name() + ":" +
                   std::to_string(static_cast<int>(block->m_state)) + "@" + std::to_string(p.x) +
                   "/" + std::to_string(p.y) + " ";
        }
        return out;
    };
    // Codes 3 and 4 end their lines, where a carriage return left in the cell could spoil them.
    lf::GameManager& manager = Board("0,3\n1,4\nx,x");
    const std::string withLf = summary(manager);
    manager.UseMap("0,3\r\n1,4\r\nx,x");
    manager.Reset();
    // Four blocks, not eight, show that Reset removed the old board before building the new one.
    EXPECT_EQ(manager.Blocks().size(), 4u);
    EXPECT_EQ(summary(manager), withLf);
    EXPECT_EQ(Rt().FindObjectsOfType<lf::Grass>().size(), 2u);
}

// The field is a 9:16 phone's view: on that screen the board stands on the point (540, 240)
// and the dead zone runs along its top edge.
TEST_F(BoardTest, BaseLineAndDeadZoneOnAPhoneScreen) {
    lf::GameManager& manager = Board("0\nx");
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Vec2 base = camera->ScreenToWorldPoint({540.0f, 240.0f});
    // Row 0 stands 3.5 world units above the base point, and the first block sits exactly at the
    // manager's start height.
    EXPECT_FLOAT_EQ(manager.m_blockStart.y, base.y + 3.5f);
    EXPECT_FLOAT_EQ(BlockAt(0, 0)->GetTransform().Position().y, base.y + 3.5f);
    const lf::Deadzone* zone = Rt().FindObjectOfType<lf::Deadzone>();
    ASSERT_NE(zone, nullptr);
    EXPECT_FLOAT_EQ(zone->GetTransform().Position().y,
                    camera->ScreenToWorldPoint({540.0f, 1920.0f}).y);
}

}  // namespace

namespace {

// Map(2, 3) gives "0,0,0\n0,0,0\nx". The lone x leaves the grass row short, to be padded.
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
    // The limit is 16 rows by 8 columns, or 128 blocks. In the last case the first line has 600
    // cells and the 500 line breaks add 499 empty rows, so about 1,700 characters ask for 500 x
    // 600 = 300,000 blocks.
    const Case cases[] = {
        {"the tallest and widest board", Map(lf::GameManager::kMaxBoardRows, 8), 128u},
        {"a row too many", Map(lf::GameManager::kMaxBoardRows + 1, 8), 0u},
        {"a column too many", Map(3, 9), 0u},
        {"a short text asking for 300,000 blocks", wide + std::string(500, '\n') + "x", 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        // The framework has already run SetUp once and will run TearDown at the end, so tearing
        // down first keeps the calls paired.
        TearDown();
        SetUp();
        engine::SetLogCapture(true);
        lf::GameManager& manager = Board(c.m_map);
        // Copied before capture is switched off. Capture starts after SetUp, so the text holds
        // just what building this board logged.
        const std::string log(engine::CapturedLog());
        engine::SetLogCapture(false);
        EXPECT_EQ(manager.Blocks().size(), c.m_blocks);
        if (c.m_blocks == 0) {
            EXPECT_NE(log.find("is refused: the field shows at most 16 by 8"), std::string::npos)
                << log;
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        }
    }
}

}  // namespace
