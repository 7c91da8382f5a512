/*
 * Moves pictures between disk and memory through SDL_image. One path decodes a file into tightly
 * packed RGBA bytes that can then be read pixel by pixel; the other rasterises an SVG and writes
 * the result straight to a PNG without keeping it.
 */
#include "engine/platform/sdl/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

Color RgbaImage::At(int x_, int y_) const {
    if (x_ < 0 || y_ < 0 || x_ >= m_width || y_ >= m_height) {
        return Color::Clear();
    }
    // Rows are stored without padding, so in an image 10 pixels wide the pixel (3, 2) starts at
    // byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y_) * m_width + x_) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

bool LoadImageFile(const std::string& path_, RgbaImage& image_) {
    SDL_Surface* loaded = IMG_Load(path_.c_str());
    if (loaded == nullptr) {
        LogWarning("cannot read image " + path_ + ": " + IMG_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        LogWarning("cannot convert image " + path_ + ": " + SDL_GetError());
        return false;
    }
    // The output is first touched here, so a failed read or conversion leaves image_ as it was
    // passed in.
    image_.m_width = rgba->w;
    image_.m_height = rgba->h;
    image_.m_pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because the surface's pitch may be larger than w * 4; the padding
        // stays behind.
        std::memcpy(
            &image_.m_pixels[static_cast<size_t>(y) * rgba->w * 4],
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool RenderSvgToPng(const std::string& svgPath_, int size_, const std::string& pngPath_) {
    SDL_RWops* rw = SDL_RWFromFile(svgPath_.c_str(), "rb");
    if (rw == nullptr) {
        LogWarning("cannot read image " + svgPath_ + ": " + SDL_GetError());
        return false;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, size_, size_);
    // The loader leaves the stream open, so it is closed here, ahead of the null check, for
    // success and failure alike.
    SDL_RWclose(rw);
    if (surface == nullptr) {
        LogWarning("cannot rasterise " + svgPath_ + ": " + IMG_GetError());
        return false;
    }
    const bool saved = IMG_SavePNG(surface, pngPath_.c_str()) == 0;
    if (!saved) {
        LogWarning("cannot write " + pngPath_ + ": " + IMG_GetError());
    }
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine
