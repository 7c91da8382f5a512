/*
 * Moves pixels between image files and memory through SDL_image. Loading converts whatever was
 * decoded to tightly packed RGBA rows, which At reads. Saving encodes the PNG into a string
 * through a custom SDL stream and then writes that string out in one go; RenderSvgToPng rasterises
 * first and ends in the same save.
 */
#include "engine/platform/sdl/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/platform/sdl/SdlHandles.h"

namespace engine {
namespace {

// An SDL stream that appends whatever is written to a string.
SDL_RWops* OpenMemoryOutput(std::string& bytes_) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream only borrows the string, which must outlive it.
    rw->hidden.unknown.data1 = &bytes_;
    rw->size = [](SDL_RWops* self_) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self_->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self_, Sint64 offset_, int whence_) -> Sint64 {
        const auto size =
            static_cast<Sint64>(static_cast<std::string*>(self_->hidden.unknown.data1)->size());
        // Only "where am I": the encoder writes straight through.
        return offset_ == 0 && (whence_ == RW_SEEK_CUR || whence_ == RW_SEEK_END)
                   ? size
                   : SDL_SetError("cannot seek in a PNG being encoded");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self_, const void* data_, size_t size_, size_t count_) -> size_t {
        static_cast<std::string*>(self_->hidden.unknown.data1)
            ->append(static_cast<const char*>(data_), size_ * count_);
        // SDL expects the number of items, not bytes: 10 items of 4 bytes append 40 and return 10.
        return count_;
    };
    rw->close = [](SDL_RWops* self_) -> int {
        SDL_FreeRW(self_);
        return 0;
    };
    return rw;
}

}  // namespace

bool SavePngFile(SDL_Surface* surface_, const std::string& path_, std::string& error_) {
    std::string png;
    SDL_RWops* out = OpenMemoryOutput(png);
    // The 1 lets SDL_image close the stream. Encoding finishes before path_ is touched, so a
    // failed encode leaves an existing file as it was.
    if (out == nullptr || IMG_SavePNG_RW(surface_, out, 1) != 0) {
        error_ = IMG_GetError();
        return false;
    }
    return WriteWholeFile(path_, png, error_);
}

Color RgbaImage::At(int x_, int y_) const {
    if (x_ < 0 || y_ < 0 || x_ >= m_width || y_ >= m_height) {
        return Color::Clear();
    }
    // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. Widening y_ first
    // keeps the product from overflowing an int.
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y_) * m_width + x_) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

bool LoadImageFile(const std::string& path_, RgbaImage& image_) {
    SDL_Surface* loaded = IMG_Load(path_.c_str());
    if (loaded == nullptr) {
        LogWarning("cannot read image " + path_ + ": " + IMG_GetError());
        return false;
    }
    // RGBA32 means R, G, B, A in memory order on either endianness, as At expects. image_ is not
    // changed until this conversion has succeeded.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        LogWarning("cannot convert image " + path_ + ": " + SDL_GetError());
        return false;
    }
    image_.m_width = rgba->w;
    image_.m_height = rgba->h;
    image_.m_pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Rows are copied one at a time because the surface may pad them: 3 pixels need 12 bytes, but
    // the pitch can be larger.
    for (int y = 0; y < rgba->h; ++y) {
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
    // The SVG loader leaves the stream open, so it is closed here, before the result is checked.
    SDL_RWclose(rw);
    if (surface == nullptr) {
        LogWarning("cannot rasterise " + svgPath_ + ": " + IMG_GetError());
        return false;
    }
    std::string error;
    const bool saved = SavePngFile(surface, pngPath_, error);
    if (!saved) {
        LogWarning("cannot write " + pngPath_ + ": " + error);
    }
    // Reached whether or not the save worked, so the surface is released either way.
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine
