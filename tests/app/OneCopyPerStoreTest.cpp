// Two copies of the game on one store: each would spend the coins it loaded at its start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "lumenfold/shop/ScienceManager.h"
#include "lumenfold/shop/ShopInventory.h"
#include "support/GameProcess.h"
#include "support/MenuFixture.h"

namespace {

using testsupport::GameRun;
using testsupport::RunGame;

class OneCopyPerStoreTest : public testsupport::MenuTest {
protected:
    // Where the player taps a shelf item of the first shop page, in input-script points.
    std::string TapOn(int tick_, const std::string& item_) {
        const engine::GameObject* item = Find("Shelf", item_);
        EXPECT_NE(item, nullptr) << item_;
        if (item == nullptr) {
            return "";
        }
        const engine::Rect r = engine::RectTransform::PlacementOf(*item).WindowRect();
        char line[96];
        std::snprintf(line, sizeof line, "%d tap %.4f %.4f\n", tick_, r.x + r.width * 0.5f,
                      1920.0f - (r.y + r.height * 0.5f));
        return line;
    }
    std::string Script(const std::string& name_, const std::string& text_) {
        const std::string path = TempPath() + "/" + name_;
        std::ofstream(path) << text_;
        return path;
    }
};

TEST_F(OneCopyPerStoreTest, ASecondCopyOnTheSameStoreStopsAndNoCoinIsSpentTwice) {
    LoadMenu();
    Press("MainPanel", "Shop");
    const lf::ShopInventory& shelf = *Find("ShopPanel", "Shelf")->GetComponent<lf::ShopInventory>();
    const std::string page = shelf.m_group.at(0).m_category;
    const std::string first = page + "0";
    const std::string second = page + "1";
    const int firstCost = lf::ScienceManager::Articles().at(0).m_cost;
    const int secondCost = lf::ScienceManager::Articles().at(1).m_cost;
    // The first copy buys long after both have loaded the store; the second at once. A tap
    // counts when it is let go, on the tick after it.
    const std::string firstScript = Script("first.txt", TapOn(60000, first)) + " --frames 60060";
    const std::string secondScript = Script("second.txt", TapOn(30, second)) + " --frames 90";
    engine::PlayerPrefs::Close();

    const std::string store = TempPath() + "/shared.sqlite";
    const int coins = firstCost + secondCost;
    engine::PlayerPrefs::Open(store);
    engine::PlayerPrefs::SetInt("LF_Money", coins);
    engine::PlayerPrefs::Close();

    const std::string args = "--headless --size 1080x1920 --shop --prefs " + store;
    std::future<GameRun> firstRun = std::async(
        std::launch::async, [&] { return RunGame(args + " --input-script " + firstScript); });
    // The first copy has the store open once SQLite's shared-memory file is there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(store + "-shm") &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const GameRun secondRun = RunGame(args + " --input-script " + secondScript);
    const GameRun firstDone = firstRun.get();

    EXPECT_EQ(firstDone.m_status, 0) << firstDone.m_output;
    EXPECT_EQ(secondRun.m_status, 4) << secondRun.m_output;
    EXPECT_EQ(secondRun.m_output,
              "lumenfold: the game is already running with the saved progress in " + store +
                  "; this copy stops so the two do not undo each other's coins and progress\n");

    engine::PlayerPrefs::Open(store);
    const bool firstOwned = engine::PlayerPrefs::GetInt("LF_" + first) == 1;
    const bool secondOwned = engine::PlayerPrefs::GetInt("LF_" + second) == 1;
    const int left = engine::PlayerPrefs::GetInt("LF_Money");
    EXPECT_EQ(left + (firstOwned ? firstCost : 0) + (secondOwned ? secondCost : 0), coins)
        << "coins left " << left << ", first bought " << firstOwned << ", second bought "
        << secondOwned;
    EXPECT_TRUE(firstOwned);
    EXPECT_FALSE(secondOwned);
}

}  // namespace
