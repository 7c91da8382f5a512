/*
 * Compares the engine's drawing of made-up frames with plain SDL calls that draw the same picture.
 * BenchArt writes a few SVG files, and BusyFrame turns their paths into a draw list used by both
 * the engine benchmarks and the raw one, so those are compared by their separate results. The
 * moving crowd benchmark instead times both ways in each iteration and reports the ratio itself.
 * The art folder has to exist for as long as its paths are drawn from, and textures, drawer,
 * renderer and target surface are released in that order.
 */
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>

#include "engine/core/Assets.h"
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlDrawer.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontNames.h"

namespace {

// A busy play screen: a board of 200 blocks in a few kinds and sizes, 30 short labels.
engine::DrawList BusyFrame(const std::vector<std::string>& art_) {
    engine::DrawList list;
    list.m_clearColor = engine::Color::FromBytes(30, 50, 80);
    // Ten columns 108 apart fill a width of 1080, and twenty rows 80 apart start at y 200 and end
    // at 1720. Sizes of 96, 112 and 128 make neighbours overlap, so blending is exercised. Block
    // 35, for example, lands at (540, 440) with size 128, turned by 15 degrees and mirrored, at
    // full opacity.
    for (int i = 0; i < 200; ++i) {
        engine::DrawCommand cmd;
        cmd.m_kind = engine::DrawCommand::Kind::Sprite;
        // The remainder needs at least one path, so callers check that the art was written before
        // they build a frame.
        cmd.m_sprite = art_[i % art_.size()];
        const float size = 96.0f + static_cast<float>(i % 3) * 16.0f;
        cmd.m_dest = {static_cast<float>((i % 10) * 108), static_cast<float>(200 + (i / 10) * 80),
                      size, size};
        cmd.m_rotation = i % 7 == 0 ? 15.0f : 0.0f;
        cmd.m_flipX = i % 5 == 0;
        cmd.m_color = engine::Color{1.0f, 1.0f, 1.0f, i % 4 == 0 ? 0.8f : 1.0f};
        list.m_commands.push_back(cmd);
    }
    // Three columns of ten labels, the first column in bold. They come after the sprites in the
    // list and reach down to y 580, over the top rows of blocks.
    for (int i = 0; i < 30; ++i) {
        engine::DrawCommand cmd;
        cmd.m_kind = engine::DrawCommand::Kind::Text;
        cmd.m_font = i % 3 == 0 ? engine::kBoldFont : engine::kDefaultFont;
        cmd.m_fontSize = 40.0f;
        // The number makes each label a different string, so no two of them can share a rendered
        // picture.
        cmd.m_text = "Level " + std::to_string(i + 1) + " moves";
        // Width and height stay 0 because a label's size follows from its text and font; the raw
        // benchmark takes it from the rendered surface.
        cmd.m_dest = {static_cast<float>(40 + (i % 3) * 340), static_cast<float>(40 + (i / 3) * 60),
                      0, 0};
        cmd.m_color = engine::Color::FromBytes(244, 248, 252);
        list.m_commands.push_back(cmd);
    }
    return list;
}

// The bench's block art, written to a folder of its own.
struct BenchArt {
    // When no folder can be made, m_paths stays empty, and that is how the benchmarks recognise
    // the failure.
    BenchArt() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumenfold-bench-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so pattern holds the real
        // folder afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        m_dir = pattern;
        for (const char* fill : {"#F4F8FC", "#9ED8F0", "#6E727C", "#A9B7C6"}) {
            // Adding 1 to the pointer skips the '#', so the first file is brickF4F8FC.svg.
            const std::string path =
                (m_dir / (std::string("brick") + (fill + 1) + ".svg")).string();
            // The stream is a temporary that closes at the end of this statement, so the file is
            // complete before its path is handed out.
            std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
                                   "<rect x='4' y='4' width='92' height='92' rx='16' fill='"
                                << fill << "' stroke='#2E6F93' stroke-width='4'/>"
                                << "<ellipse cx='32' cy='26' rx='14' ry='6' fill='#FFFFFF'/></svg>";
            m_paths.push_back(path);
        }
    }
    ~BenchArt() {
        // The overload with an error code is used because a destructor must not throw; a folder
        // that cannot be removed is left behind.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    std::filesystem::path m_dir;
    std::vector<std::string> m_paths;
};

// Our drawing of the frame through the headless platform, read back as a screenshot is.
// moving_ shifts every command each frame, so nothing can be kept from the frame before.
void DrawOurs(benchmark::State& state_, bool moving_) {
    // Declared before the platform so that the files are removed after the platform is gone.
    BenchArt art;
    if (art.m_paths.empty()) {
        state_.SkipWithError("no temp dir");
        return;
    }
    engine::Screen::SetSize(1080, 1920);
    engine::PlatformOptions options;
    options.m_headless = true;
    std::unique_ptr<engine::Platform> platform = engine::Platform::Create(options);
    engine::DrawList list = BusyFrame(art.m_paths);
    // Warm-up: every texture rasterised and cached.
    platform->RequestScreenshot();
    platform->Render(list);
    // The shift changes sign after each frame, so a block at y 200 goes to 201 and back to 200.
    // Each frame differs from the one before, but the layout does not drift out of the window over
    // a long run.
    float shift = 1.0f;
    for (auto _ : state_) {
        if (moving_) {
            for (engine::DrawCommand& cmd : list.m_commands) {
                cmd.m_dest.y += shift;
            }
            shift = -shift;
        }
        // Requested before each Render, so reading the picture back is part of the measured time
        // here as in the raw benchmark.
        platform->RequestScreenshot();
        platform->Render(list);
    }
    // One item is one frame, so the reported items per second are frames per second.
    state_.SetItemsProcessed(static_cast<int64_t>(state_.iterations()));
}

void BM_DrawFrame200Sprites30Texts(benchmark::State& state_) {
    DrawOurs(state_, false);
}
BENCHMARK(BM_DrawFrame200Sprites30Texts)->Unit(benchmark::kMillisecond);

void BM_DrawFrame200Sprites30TextsMoving(benchmark::State& state_) {
    DrawOurs(state_, true);
}
BENCHMARK(BM_DrawFrame200Sprites30TextsMoving)->Unit(benchmark::kMillisecond);

// The pair: the same frame drawn by raw SDL calls from textures prepared beforehand, on the
// same kind of software target, read back the same way.
void BM_RawSdlFrame200Sprites30Texts(benchmark::State& state_) {
    BenchArt art;
    if (art.m_paths.empty() || TTF_Init() != 0) {
        state_.SkipWithError("no temp dir or no fonts");
        return;
    }
    const engine::DrawList list = BusyFrame(art.m_paths);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    struct Prepared {
        SDL_Texture* m_texture = nullptr;
        SDL_Rect m_rect{};
    };
    // One entry for each draw command, in the same order; the draw loop pairs the two by index.
    std::vector<Prepared> prepared;
    TTF_Font* regular = TTF_OpenFont(engine::AssetPath(engine::kDefaultFont).c_str(), 40);
    TTF_Font* bold = TTF_OpenFont(engine::AssetPath(engine::kBoldFont).c_str(), 40);
    for (const engine::DrawCommand& cmd : list.m_commands) {
        SDL_Surface* surface = nullptr;
        Prepared p;
        p.m_rect = {static_cast<int>(cmd.m_dest.x), static_cast<int>(cmd.m_dest.y),
                    static_cast<int>(cmd.m_dest.width), static_cast<int>(cmd.m_dest.height)};
        if (cmd.m_kind == engine::DrawCommand::Kind::Sprite) {
            SDL_RWops* rw = SDL_RWFromFile(cmd.m_sprite.c_str(), "rb");
            // The SVG is rasterised at its destination size, so the later copy needs no scaling.
            // The loader leaves the stream open, so it is closed here.
            surface = IMG_LoadSizedSVG_RW(rw, p.m_rect.w, p.m_rect.h);
            SDL_RWclose(rw);
        } else {
            TTF_Font* font = cmd.m_font == engine::kBoldFont ? bold : regular;
            // The colour is baked into the text and has to match the one BusyFrame gives its
            // labels.
            surface =
                TTF_RenderUTF8_Blended(font, cmd.m_text.c_str(), SDL_Color{244, 248, 252, 255});
            p.m_rect.w = surface != nullptr ? surface->w : 0;
            p.m_rect.h = surface != nullptr ? surface->h : 0;
        }
        if (surface != nullptr) {
            p.m_texture = SDL_CreateTextureFromSurface(renderer, surface);
            SDL_SetTextureBlendMode(p.m_texture, SDL_BLENDMODE_BLEND);
            // The same picture as ours: turned art is filtered.
            SDL_SetTextureScaleMode(
                p.m_texture, cmd.m_rotation != 0.0f ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            // Opacity goes from 0..1 to 0..255, so 0.8 becomes 204.
            SDL_SetTextureAlphaMod(p.m_texture, static_cast<Uint8>(cmd.m_color.a * 255.0f));
            // The texture holds its own copy of the pixels, so the surface can go.
            SDL_FreeSurface(surface);
        }
        // Added even when the picture could not be made, because leaving an entry out would pair
        // the following textures with the wrong commands.
        prepared.push_back(p);
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 24, SDL_PIXELFORMAT_RGB24);
    for (auto _ : state_) {
        // The same background as the list's m_clearColor, written out again because the raw path
        // does not read it from the list.
        SDL_SetRenderDrawColor(renderer, 30, 50, 80, 255);
        SDL_RenderClear(renderer);
        for (size_t i = 0; i < prepared.size(); ++i) {
            const engine::DrawCommand& cmd = list.m_commands[i];
            // A null centre turns the sprite about the middle of its rectangle.
            SDL_RenderCopyEx(renderer, prepared[i].m_texture, nullptr, &prepared[i].m_rect,
                             cmd.m_rotation, nullptr,
                             cmd.m_flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        }
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch);
        benchmark::DoNotOptimize(shot->pixels);
    }
    state_.SetItemsProcessed(static_cast<int64_t>(state_.iterations()));
    // Textures belong to the renderer and must be destroyed before it; the renderer draws into
    // target, so that surface goes after it. Fonts have to be closed before TTF_Quit.
    for (Prepared& p : prepared) {
        SDL_DestroyTexture(p.m_texture);
    }
    TTF_CloseFont(regular);
    TTF_CloseFont(bold);
    SDL_FreeSurface(shot);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    TTF_Quit();
}
BENCHMARK(BM_RawSdlFrame200Sprites30Texts)->Unit(benchmark::kMillisecond);

// Where sprite i_ of a moving crowd is in frame frame_: every one moves every frame.
SDL_Rect CrowdPlace(int i_, int frame_, int width_, int height_) {
    constexpr int kSize = 48;
    // The place depends on nothing but the arguments, so both drawings get identical positions. In
    // a 540 by 960 window, sprite 10 in frame 4 is at x = 542 % 540 - 24 = -22 and y = 100 + 378 =
    // 478. Sprites may hang half over the left or right edge but stay inside vertically, and the
    // height must be more than 200 for the remainder to work.
    return {(i_ * 53 + frame_ * 3) % width_ - kSize / 2,
            100 + (i_ * 37 + frame_ * (1 + i_ % 3)) % (height_ - 200), kSize, kSize};
}

// The pair: a full-window picture and N sprites moving every frame, drawn by our drawer and by
// raw SDL calls from textures made beforehand, on the same software target. Both are timed in
// one run, so their ratio holds on any machine. Args: sprites, window width (9:16).
void BM_MovingSpritesOursOverRawSdl(benchmark::State& state_) {
    const int count = static_cast<int>(state_.range(0));
    const int width = static_cast<int>(state_.range(1));
    const int height = width * 16 / 9;
    BenchArt art;
    if (art.m_paths.empty()) {
        state_.SkipWithError("no temp dir");
        return;
    }
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (renderer == nullptr) {
        state_.SkipWithError("no software renderer");
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    auto drawer = std::make_unique<engine::SdlDrawer>(renderer);
    engine::DrawList list;
    list.m_clearColor = engine::Color::FromBytes(30, 50, 80);
    engine::DrawCommand back;
    // The first picture is the background; the crowd uses the others.
    back.m_sprite = art.m_paths[0];
    back.m_dest = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    list.m_commands.push_back(back);
    auto load = [](const std::string& path_, int w_, int h_, SDL_Renderer* renderer_) {
        SDL_RWops* rw = SDL_RWFromFile(path_.c_str(), "rb");
        SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w_, h_);
        SDL_RWclose(rw);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(surface);
        return texture;
    };
    SDL_Texture* rawBack = load(art.m_paths[0], width, height, renderer);
    std::vector<SDL_Texture*> rawSprites;
    for (size_t k = 1; k < art.m_paths.size(); ++k) {
        rawSprites.push_back(load(art.m_paths[k], 48, 48, renderer));
    }
    auto place = [&](int frame_) {
        // Cuts the list back to the background and adds the crowd again, so the list does not grow
        // from frame to frame.
        list.m_commands.resize(1);
        for (int i = 0; i < count; ++i) {
            const SDL_Rect r = CrowdPlace(i, frame_, width, height);
            engine::DrawCommand cmd;
            // Picks the same art as the raw loop: sprite 4 uses m_paths[2], which was loaded as
            // rawSprites[1].
            cmd.m_sprite = art.m_paths[1 + static_cast<size_t>(i) % rawSprites.size()];
            cmd.m_dest = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                          static_cast<float>(r.h)};
            list.m_commands.push_back(cmd);
        }
    };
    int frame = 0;
    for (; frame < 3; ++frame) {  // art rasterised, the still picture kept
        place(frame);
        drawer->Draw(list, false);
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{};
    Clock::duration raw{};
    // The list is built before the clock is read, so its cost is not counted as drawing. The
    // benchmark's own time covers both drawings and the list, which is why the results are in the
    // counters.
    for (auto _ : state_) {
        place(++frame);
        const Clock::time_point start = Clock::now();
        drawer->Draw(list, false);
        const Clock::time_point between = Clock::now();
        // The raw drawing clears and repaints the same target that the drawer has just used, so
        // both work on the same memory.
        SDL_SetRenderDrawColor(renderer, 30, 50, 80, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, rawBack, nullptr, nullptr);
        for (int i = 0; i < count; ++i) {
            const SDL_Rect r = CrowdPlace(i, frame, width, height);
            SDL_RenderCopy(renderer, rawSprites[static_cast<size_t>(i) % rawSprites.size()],
                           nullptr, &r);
        }
        raw += Clock::now() - between;
        ours += between - start;
        benchmark::DoNotOptimize(target->pixels);
    }
    // At least 1, so the divisions below hold even when no iteration ran.
    const double n = static_cast<double>(std::max<int64_t>(state_.iterations(), 1));
    const double oursMs = std::chrono::duration<double, std::milli>(ours).count() / n;
    const double rawMs = std::chrono::duration<double, std::milli>(raw).count() / n;
    state_.counters["ours_ms"] = oursMs;
    state_.counters["raw_sdl_ms"] = rawMs;
    // Above 1 means the drawer is slower than the raw calls: 3 ms against 2 ms gives 1.5.
    state_.counters["ratio"] = rawMs > 0.0 ? oursMs / rawMs : 0.0;
    // The drawer works on this renderer, so it has to go before the renderer is destroyed.
    drawer.reset();
    for (SDL_Texture* texture : rawSprites) {
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyTexture(rawBack);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_MovingSpritesOursOverRawSdl)
    ->ArgNames({"sprites", "width"})
    ->Args({200, 540})
    ->Args({2000, 540})
    ->Args({200, 1080})
    ->Args({2000, 1080})
    ->Unit(benchmark::kMillisecond);

}  // namespace
