#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

// A store of the given number of keys in a fresh folder, removed at the end.
class StoreFolder {
public:
    explicit StoreFolder(int keys_) {
        std::string pattern = (fs::temp_directory_path() / "lumenfold-bench-XXXXXX").string();
        m_folder = mkdtemp(pattern.data());
        m_path = (m_folder / "prefs.sqlite").string();
        engine::PlayerPrefs::Open(m_path);
        for (int i = 0; i < keys_; ++i) {
            engine::PlayerPrefs::SetString("Lumenfold.key" + std::to_string(i),
                                           std::string(24, 'v'));
        }
        engine::PlayerPrefs::Close();
    }
    ~StoreFolder() { fs::remove_all(m_folder); }
    const std::string& Path() const { return m_path; }

private:
    fs::path m_folder;
    std::string m_path;
};

// The whole open as the game does it at start: file checks, integrity_check, loading.
void PrefsOpen(benchmark::State& state_) {
    engine::SetLogCapture(true);
    StoreFolder store(static_cast<int>(state_.range(0)));
    for (auto _ : state_) {
        engine::PlayerPrefs::Open(store.Path());
        engine::PlayerPrefs::Close();
    }
    engine::SetLogCapture(false);
}
BENCHMARK(PrefsOpen)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The check alone, beside the quick one it replaced.
void PrefsCheck(benchmark::State& state_) {
    engine::SetLogCapture(true);
    StoreFolder store(10000);
    sqlite3* db = nullptr;
    sqlite3_open_v2(store.Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const char* sql = state_.range(0) == 0 ? "PRAGMA quick_check" : "PRAGMA integrity_check";
    for (auto _ : state_) {
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
    state_.SetLabel(state_.range(0) == 0 ? "quick_check, 10000 keys"
                                         : "integrity_check, 10000 keys");
    engine::SetLogCapture(false);
}
BENCHMARK(PrefsCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A tick that changes a few keys, as play does: one short transaction at Save.
void PrefsTickSave(benchmark::State& state_) {
    engine::SetLogCapture(true);
    StoreFolder store(100);
    engine::PlayerPrefs::Open(store.Path());
    int tick = 0;
    for (auto _ : state_) {
        engine::PlayerPrefs::SetInt("Lumenfold.score", ++tick);
        engine::PlayerPrefs::SetInt("Lumenfold.coins", tick / 2);
        engine::PlayerPrefs::Save();
    }
    engine::PlayerPrefs::Close();
    engine::SetLogCapture(false);
}
BENCHMARK(PrefsTickSave)->Unit(benchmark::kMicrosecond);

}  // namespace
