// Prints, as JSON, where a player touches for the browser test's journey at a screen size: the
// controls as the scenes lay them out, the saved wins' aims, level by level from the first, and
// with --daily a daily run's aims, in screen pixels from the top left. The page lays out the same
// scenes, so these are its places too.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/EngineStatics.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/SceneNames.h"
#include "lumenfold/replay/LaunchRecord.h"
#include "scenes/Scenes.h"

namespace {

bool Place(const engine::Runtime& runtime_, const std::string& parent_, const std::string& name_,
           std::string& out_) {
    for (const auto& object : runtime_.Objects()) {
        if (!object || object->Name() != name_) {
            continue;
        }
        const engine::Transform* parent = object->GetTransform().Parent();
        if (parent == nullptr || parent->GetGameObject().Name() != parent_) {
            continue;
        }
        const engine::Rect r = engine::RectTransform::PlacementOf(*object).WindowRect();
        char line[128];
        std::snprintf(line, sizeof line, "\"%s\": [%.2f, %.2f], ", name_.c_str(),
                      r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        out_ += line;
        return true;
    }
    std::fprintf(stderr, "places: no control %s/%s\n", parent_.c_str(), name_.c_str());
    return false;
}

// The record's aims as "[tick, x, y]" items, through the camera of the scene loaded now.
bool Aims(const std::string& file_, int height_, std::string& out_) {
    lf::LaunchRecord record;
    std::string error;
    if (!lf::ReadRecordFile(file_, record, error)) {
        std::fprintf(stderr, "places: %s\n", error.c_str());
        return false;
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return false;
    }
    out_ += "[";
    for (size_t i = 0; i < record.m_launches.size(); ++i) {
        const engine::Vec2 at = camera->WorldToScreenPoint(record.m_launches[i].m_target);
        char line[128];
        // The camera's screen points have their origin at the bottom left.
        std::snprintf(line, sizeof line, "%s[%d, %.2f, %.2f]", i == 0 ? "" : ", ",
                      record.m_launches[i].m_tick, at.x, static_cast<float>(height_) - at.y);
        out_ += line;
    }
    out_ += "]";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT [--daily RECORD] REPLAY...\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    std::string daily;
    int first = 3;
    if (std::string(argv[3]) == "--daily" && argc > 4) {
        daily = argv[4];
        first = 5;
    }
    engine::ResetEngineStatics();
    engine::Screen::SetSize(width, height);
    engine::Runtime runtime;
    scenes::RegisterAll(runtime);
    std::string out = "{";
    runtime.LoadSceneNow(0);
    bool found = Place(runtime, "MainPanel", "Play", out) &&
                 Place(runtime, "MainPanel", "Daily", out) &&
                 Place(runtime, "Content", "Level1", out);
    lf::Globals::CurrentLevel = 1;
    runtime.LoadSceneNow(1);
    found =
        found && Place(runtime, "WinPanel", "Next", out) && Place(runtime, "Footer", "Done", out);
    runtime.LoadSceneNow(runtime.SceneIndex(lf::SceneNames::Registered(lf::SceneNames::kScores)));
    found = found && Place(runtime, "HighScoreTable", "GlobalButton", out);
    if (!found) {
        return 1;
    }
    if (!daily.empty()) {
        runtime.LoadSceneNow(
            runtime.SceneIndex(lf::SceneNames::Registered(lf::SceneNames::kEndless)));
        if (!Place(runtime, "Card", "Continue", out)) {
            return 1;
        }
        out += "\"daily\": ";
        if (!Aims(daily, height, out)) {
            return 1;
        }
        out += ", ";
    }
    out += "\"levels\": [";
    for (int level = 1; level + first - 1 < argc; ++level) {
        lf::Globals::CurrentLevel = level;
        runtime.LoadSceneNow(1);
        out += level == 1 ? "" : ", ";
        if (!Aims(argv[level + first - 1], height, out)) {
            return 1;
        }
    }
    out += "]}\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}
