#pragma once

// Internal to engine/platform: owning pointers for SDL objects.
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface_) const { SDL_FreeSurface(surface_); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* texture_) const { SDL_DestroyTexture(texture_); }
};
struct FontDeleter {
    void operator()(TTF_Font* font_) const { TTF_CloseFont(font_); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer_) const { SDL_DestroyRenderer(renderer_); }
};
struct WindowDeleter {
    void operator()(SDL_Window* window_) const { SDL_DestroyWindow(window_); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

// Asset paths are relative to assets/; an absolute path (tests, tools) is taken as it is.
std::string ResolveAssetPath(const std::string& path_);

// Writes surface_ as a PNG file: encoded in memory first, so a FIFO or device at path_ is
// refused rather than waited on, and a short write (a full disk) is seen. False with the
// reason in error_.
bool SavePngFile(SDL_Surface* surface_, const std::string& path_, std::string& error_);

}  // namespace engine
