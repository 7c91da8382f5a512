// Bare SDL programs the game's start-up, memory and drawing figures are measured against.
//   lumenfold-anchor first-frame [WxH]          one window, one cleared frame, then exit
//   lumenfold-anchor clear SECONDS [WxH]        clear and present at the display's pace
//   lumenfold-anchor background SECONDS [WxH]   one full-window texture per frame
//   lumenfold-anchor sprites SECONDS [WxH]      one full-window texture and 40 sprites per frame
//   lumenfold-anchor info [WxH]                 prints the renderer and the GL driver, then exit
// The window is 540 x 960 unless WxH says otherwise.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Defaults that main overwrites from the WxH argument before the window and the textures are made
// from them.
int kWidth = 540;
int kHeight = 960;

using GetStringFn = const unsigned char* (*)(unsigned int);
// The GL enum values are written out because glGetString is looked up through SDL and no GL header
// is included.
constexpr unsigned int kGlRenderer = 0x1F01;
constexpr unsigned int kGlVersion = 0x1F02;

void PrintDriver(SDL_Renderer* renderer_) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    std::printf("renderer: %s\n", info.name);
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    // glGetString needs a current GL context, which SDL's OpenGL renderers provide. Comparing six
    // characters lets "opengl", "opengles" and "opengles2" through.
    if (getString != nullptr && std::strncmp(info.name, "opengl", 6) == 0) {
        const unsigned char* name = getString(kGlRenderer);
        const unsigned char* version = getString(kGlVersion);
        std::printf("gl: %s, %s\n", name != nullptr ? reinterpret_cast<const char*>(name) : "?",
                    version != nullptr ? reinterpret_cast<const char*>(version) : "?");
    }
}

// Makes a patterned, opaque texture that is still drawn through the blending path. The surface can
// be freed once the texture has been created from it; the texture itself belongs to the renderer.
SDL_Texture* Filled(SDL_Renderer* renderer_, int w_, int h_, Uint32 seed_) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            // The pitch is in bytes, hence the division by 4 to step in pixels. The sum wraps at
            // 32 bits, and the OR forces the top byte, which is alpha on little-endian machines:
            // seed 1 at (0, 0) gives 0xFF3779B1.
            pixels[y * (surface->pitch / 4) + x] =
                0xFF000000u | (seed_ * 2654435761u + x * 97u + y * 131u);
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(surface);
    return texture;
}

}  // namespace

int main(int argc_, char** argv_) {
    if (argc_ < 2) {
        std::fprintf(stderr,
                     "usage: lumenfold-anchor first-frame | info | clear SECONDS | background "
                     "SECONDS | sprites SECONDS, then WxH if not 540x960\n");
        return 2;
    }
    const char* mode = argv_[1];
    const bool once = std::strcmp(mode, "first-frame") == 0 || std::strcmp(mode, "info") == 0;
    // The one-frame modes take no SECONDS, so their size comes one place earlier: "info 1080x1920"
    // but "clear 10 1080x1920".
    const int sizeArg = once ? 2 : 3;
    const double seconds = !once && argc_ > 2 ? std::atof(argv_[2]) : 0.0;
    if (argc_ > sizeArg && std::sscanf(argv_[sizeArg], "%dx%d", &kWidth, &kHeight) != 2) {
        std::fprintf(stderr, "lumenfold-anchor: a size is WxH, such as 1080x1920\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "lumenfold-anchor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Creating a renderer fails on a null window, so both results can be checked together here.
    if (window == nullptr || renderer == nullptr) {
        std::fprintf(stderr, "lumenfold-anchor: %s\n", SDL_GetError());
        return 1;
    }
    if (std::strcmp(mode, "info") == 0) {
        PrintDriver(renderer);
    }
    const bool sprites = std::strcmp(mode, "sprites") == 0;
    // The sprites mode draws the background too, so its cost adds to that of the background mode.
    const bool background = sprites || std::strcmp(mode, "background") == 0;
    SDL_Texture* back = background ? Filled(renderer, kWidth, kHeight, 1) : nullptr;
    std::vector<SDL_Texture*> small;
    for (int i = 0; sprites && i < 4; ++i) {
        small.push_back(Filled(renderer, 48, 48, static_cast<Uint32>(i + 2)));
    }
    // The clock starts after the textures are built, so SECONDS covers drawing alone.
    const Uint64 start = SDL_GetTicks64();
    int frame = 0;
    for (;;) {
        SDL_Event event;
        // Events are drained and dropped to keep the window responsive; closing it does not end
        // the run.
        while (SDL_PollEvent(&event) != 0) {
        }
        SDL_SetRenderDrawColor(renderer, 30, 50, 80, 255);
        SDL_RenderClear(renderer);
        if (background) {
            SDL_RenderCopy(renderer, back, nullptr, nullptr);
        }
        if (sprites) {
            for (int i = 0; i < 40; ++i) {
                // Each sprite moves one pixel right per frame and wraps at the window's width. The
                // rows run from 100 to 820, four sprites to a row: at width 540, sprites 0, 10, 20
                // and 30 start at x = 0, 530, 520 and 510. Consecutive sprites use different
                // textures.
                const SDL_Rect dest{(i * 53 + frame) % kWidth, 100 + (i % 10) * 80, 48, 48};
                SDL_RenderCopy(renderer, small[static_cast<size_t>(i) % small.size()], nullptr,
                               &dest);
            }
        }
        SDL_RenderPresent(renderer);
        ++frame;
        // Tested after the present, so at least one frame is shown even when SECONDS is left out
        // and counts as 0. With vsync the present itself paces the loop.
        if (once || static_cast<double>(SDL_GetTicks64() - start) >= seconds * 1000.0) {
            break;
        }
    }
    // Destroying the renderer also frees its textures, so back and small need no calls of their
    // own.
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
