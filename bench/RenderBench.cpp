#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontNames.h"

namespace {

// A busy play screen: a board of 200 bricks in a few kinds and sizes, 30 short labels.
engine::DrawList BusyFrame(const std::vector<std::string>& art_) {
    engine::DrawList list;
    list.m_clearColor = engine::Color::FromBytes(30, 50, 80);
    for (int i = 0; i < 200; ++i) {
        engine::DrawCommand cmd;
        cmd.m_kind = engine::DrawCommand::Kind::Sprite;
        cmd.m_sprite = art_[i % art_.size()];
        const float size = 96.0f + static_cast<float>(i % 3) * 16.0f;
        cmd.m_dest = {static_cast<float>((i % 10) * 108), static_cast<float>(200 + (i / 10) * 80),
                      size, size};
        cmd.m_rotation = i % 7 == 0 ? 15.0f : 0.0f;
        cmd.m_flipX = i % 5 == 0;
        cmd.m_color = engine::Color{1.0f, 1.0f, 1.0f, i % 4 == 0 ? 0.8f : 1.0f};
        list.m_commands.push_back(cmd);
    }
    for (int i = 0; i < 30; ++i) {
        engine::DrawCommand cmd;
        cmd.m_kind = engine::DrawCommand::Kind::Text;
        cmd.m_font = i % 3 == 0 ? engine::kBoldFont : engine::kDefaultFont;
        cmd.m_fontSize = 40.0f;
        cmd.m_text = "Level " + std::to_string(i + 1) + " moves";
        cmd.m_dest = {static_cast<float>(40 + (i % 3) * 340), static_cast<float>(40 + (i / 3) * 60),
                      0, 0};
        cmd.m_color = engine::Color::FromBytes(244, 248, 252);
        list.m_commands.push_back(cmd);
    }
    return list;
}

void BM_DrawFrame200Sprites30Texts(benchmark::State& state_) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumenfold-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state_.SkipWithError("no temp dir");
        return;
    }
    const std::filesystem::path dir = pattern;
    const char* fills[] = {"#F4F8FC", "#9ED8F0", "#6E727C", "#A9B7C6"};
    std::vector<std::string> art;
    for (const char* fill : fills) {
        const std::string path = (dir / (std::string("brick") + (fill + 1) + ".svg")).string();
        std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
                               "<rect x='4' y='4' width='92' height='92' rx='16' fill='"
                            << fill << "' stroke='#2E6F93' stroke-width='4'/>"
                            << "<ellipse cx='32' cy='26' rx='14' ry='6' fill='#FFFFFF'/></svg>";
        art.push_back(path);
    }
    engine::Screen::SetSize(1080, 1920);
    engine::PlatformOptions options;
    options.m_headless = true;
    std::unique_ptr<engine::Platform> platform = engine::Platform::Create(options);
    const engine::DrawList list = BusyFrame(art);
    // Warm-up: every texture rasterised and cached.
    platform->RequestScreenshot();
    platform->Render(list);
    for (auto _ : state_) {
        platform->RequestScreenshot();
        platform->Render(list);
    }
    state_.SetItemsProcessed(static_cast<int64_t>(state_.iterations()));
    platform.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_DrawFrame200Sprites30Texts)->Unit(benchmark::kMillisecond);

}  // namespace
