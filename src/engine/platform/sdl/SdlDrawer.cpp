/*
 * Draws lists of sprites, rounded rectangles and text runs through an SDL renderer and avoids
 * repeating work for what has not changed. Draw skips a list equal to the last one; otherwise
 * UpdateLayer marks in m_pick the settled commands, which come from one window-sized texture, and
 * the others are drawn over it. Images come from caches keyed by size or content and are
 * rasterised on a miss, sprites on several threads where that pays, though textures are made on
 * the drawing thread. The marks, reaches and raster budget hold for one frame and are set up at
 * its start, so the later steps depend on that order.
 */
#include "engine/platform/sdl/SdlDrawer.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/audio/Workers.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/platform/ArtCache.h"
#include "engine/platform/Digest.h"
#include "engine/platform/sdl/ShapeRaster.h"
#include "engine/platform/sdl/TextRaster.h"

namespace engine {
namespace {

// Clamping comes first, so 1.2 gives 255 and -0.5 gives 0 instead of wrapping round in the byte.
// In between lround takes halves away from zero: 0.5 becomes 127.5 and then 128.
Uint8 Channel(float value_) {
    return static_cast<Uint8>(std::lround(std::clamp(value_, 0.0f, 1.0f) * 255.0f));
}

// Rounding both edges (not the size) keeps neighbouring tiles seamless.
SDL_Rect PixelRect(const Rect& rect_) {
    // A tile at x 10.4 with width 10.2 runs from 10 to 21 and is 11 wide; its neighbour starting
    // at 20.6 begins at 21 too, so there is neither gap nor overlap.
    const int x0 = static_cast<int>(std::lround(rect_.x));
    const int y0 = static_cast<int>(std::lround(rect_.y));
    const int x1 = static_cast<int>(std::lround(rect_.x + rect_.width));
    const int y1 = static_cast<int>(std::lround(rect_.y + rect_.height));
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string SizeKey(const std::string& path_, int width_, int height_) {
    return path_ + '|' + std::to_string(width_) + 'x' + std::to_string(height_);
}

std::atomic<int> g_rasterThreads{0};  // 0: one per core, up to four

// hardware_concurrency may answer 0 when the count is unknown, and the clamp turns that into 1. A
// number set by hand is taken as it is, above four as well.
int RasterThreads() {
    const int set = g_rasterThreads.load();
    return set > 0 ? set : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
}

// The stream reads straight from bytes_ without a copy, so the string has to outlive the call. The
// loader leaves the stream open, hence the close here whether or not a surface came back.
SurfacePtr RasterSvgAt(const std::string& bytes_, int width_, int height_) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    SurfacePtr surface(rw != nullptr ? IMG_LoadSizedSVG_RW(rw, width_, height_) : nullptr);
    if (rw != nullptr) {
        SDL_RWclose(rw);
    }
    return surface;
}

// The rasteriser keeps the art's proportions; a sprite drawn squashed or stretched is
// rasterised to cover its rect and then scaled down along one axis. aspect_ (natural width /
// height) is learnt from the first rasterising; it stays 0 when the bytes are no readable SVG.
// Touches nothing shared, so several threads may rasterise at once.
SurfacePtr RasterSvgBytes(const std::string& bytes_, float& aspect_, int width_, int height_) {
    if (aspect_ <= 0.0f) {
        SurfacePtr surface = RasterSvgAt(bytes_, width_, height_);
        if (!surface || surface->w <= 0 || surface->h <= 0) {
            return nullptr;
        }
        aspect_ = static_cast<float>(surface->w) / static_cast<float>(surface->h);
        // Within a pixel on both sides the first rasterising already fills the wanted box, which
        // spares a second one.
        if (std::abs(surface->w - width_) <= 1 && std::abs(surface->h - height_) <= 1) {
            return surface;
        }
    }
    const float wanted = static_cast<float>(width_) / static_cast<float>(height_);
    // One percent of slack: art with an aspect of 2 counts as undistorted from 1.98 to 2.02 and is
    // fitted into the box as it is.
    if (std::fabs(wanted - aspect_) <= aspect_ * 0.01f) {
        return RasterSvgAt(bytes_, width_, height_);
    }
    // A side given as 0 follows from the other. Art of aspect 2 wanted at 100x100 has its height
    // fixed and comes out 200x100, so it covers the box and is later squeezed across, which loses
    // less than stretching a 100x50 image up.
    return wanted > aspect_ ? RasterSvgAt(bytes_, width_, 0) : RasterSvgAt(bytes_, 0, height_);
}

// A few screens at a few window sizes; the least used go first.
constexpr uintmax_t kArtCacheBytes = 256u << 20;
std::mutex g_artCacheMutex;
std::shared_ptr<const ArtCache> g_artCache;

// Handing out a shared_ptr copy keeps the cache alive for a raster pass under way even when
// SetArtCacheFolder replaces it meanwhile; the lock is held just for the copy.
std::shared_ptr<const ArtCache> CurrentArtCache() {
    std::lock_guard lock(g_artCacheMutex);
    return g_artCache;
}

// As RasterSvgBytes, from the disk cache when it holds the same art at the same size.
// store_: false while the window is being resized, when every frame asks for new sizes that
// are not worth keeping.
SurfacePtr RasterSvgKept(const ArtCache* cache_, bool store_, const std::string& path_,
                         const std::string& bytes_, const std::array<uint8_t, 16>& digest_,
                         float& aspect_, int width_, int height_) {
    if (cache_ == nullptr) {
        return RasterSvgBytes(bytes_, aspect_, width_, height_);
    }
    // The key carries the aspect known so far, 0 before a first rasterising, because
    // RasterSvgBytes may choose another way of fitting the same size once the aspect is known.
    const ArtKey key{path_, digest_, width_, height_, aspect_};
    ArtPixels kept;
    SurfacePtr loaded;
    // Read straight into the surface: a full-window art is megabytes, each copy page faults.
    const bool found = cache_->LoadInto(key, kept, [&loaded](const ArtPixels& found_) {
        loaded.reset(SDL_CreateRGBSurfaceWithFormat(0, found_.m_width, found_.m_height, 32,
                                                    found_.m_format));
        // The cache fills one block of four bytes per pixel with no gaps between rows, so the
        // surface is offered only when its layout is the same: a width of 100 needs a pitch of
        // exactly 400.
        const bool packed = loaded && loaded->format->BytesPerPixel == 4 &&
                            loaded->pitch == found_.m_width * 4 && SDL_MUSTLOCK(loaded.get()) == 0;
        return packed ? static_cast<uint8_t*>(loaded->pixels) : nullptr;
    });
    if (found) {
        // A hit teaches the proportions as well, so later sizes of this art need no rasterising
        // just to learn them.
        aspect_ = kept.m_aspect;
        return loaded;
    }
    SurfacePtr surface = RasterSvgBytes(bytes_, aspect_, width_, height_);
    if (store_ && surface && surface->format->BytesPerPixel == 4 &&
        SDL_MUSTLOCK(surface.get()) == 0) {
        ArtPixels fresh;
        fresh.m_width = surface->w;
        fresh.m_height = surface->h;
        fresh.m_format = surface->format->format;
        fresh.m_aspect = aspect_;
        const size_t row = static_cast<size_t>(surface->w) * 4;
        fresh.m_bytes.resize(row * surface->h);
        // The surface's pitch may be larger than its row of pixels, so rows are copied one at a
        // time. The kept bytes then have no gaps, which is the layout the loading above relies on.
        for (int y = 0; y < surface->h; ++y) {
            std::memcpy(fresh.m_bytes.data() + y * row,
                        static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch, row);
        }
        cache_->Store(key, fresh);
    }
    return surface;
}

void WarnUnreadable(const std::string& path_) {
    LogWarning("sprite art " + ResolveAssetPath(path_) + " cannot be read as SVG; it is not drawn");
}

// Blended at an alpha that rounds to nothing, it leaves every pixel as it was.
bool Invisible(const DrawCommand& command_) {
    return Channel(command_.m_color.a) == 0;
}

// Folds one value into the seed. The seed's own shifted bits take part in the sum, so the order of
// the values matters, and swapping x and y of a rect normally gives another hash.
template <typename T>
void Mix(size_t& seed_, const T& value_) {
    seed_ ^= std::hash<T>{}(value_) + 0x9e3779b97f4a7c15u + (seed_ << 6) + (seed_ >> 2);
}

// Takes in the kind, the rect, the rotation, the colour, the sprite and the text, but not the
// font, the clip or the corners. Commands that differ in those alone hash alike, so equal hashes
// make a candidate and MarkUnchanged still compares the commands themselves.
size_t CommandHash(const DrawCommand& command_) {
    size_t seed = static_cast<size_t>(command_.m_kind);
    const Rect& d = command_.m_dest;
    for (float value : {d.x, d.y, d.width, d.height, command_.m_rotation, command_.m_color.r,
                        command_.m_color.g, command_.m_color.b, command_.m_color.a}) {
        Mix(seed, value);
    }
    Mix(seed, command_.m_sprite);
    Mix(seed, command_.m_text);
    return seed;
}

}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer_) : m_renderer(renderer_) {
}

// Read anew at the next PrepareSprites. A value of 1 leaves all rasterising to the drawing thread,
// and 0 or less goes back to the number of cores.
void SdlDrawer::SetRasterThreads(int threads_) {
    g_rasterThreads = threads_;
}

void SdlDrawer::SetArtCacheFolder(const std::string& folder_) {
    std::lock_guard lock(g_artCacheMutex);
    // Another version of the game or of the rasteriser may make other pixels.
    const SDL_version* image = IMG_Linked_Version();
    const std::string build = std::string(AppVersion()) + " SDL_image " +
                              std::to_string(image->major) + '.' + std::to_string(image->minor) +
                              '.' + std::to_string(image->patch);
    // An empty folder switches the disk cache off. The old cache goes once the last pass still
    // using it lets go of its pointer.
    g_artCache = folder_.empty() ? nullptr : std::make_shared<const ArtCache>(folder_, build);
    if (g_artCache) {
        g_artCache->Trim(kArtCacheBytes);
    }
}

// Entries and bytes describe the cache as it is now, while hits, misses and textures made are
// running totals that a new frame does not reset.
SdlDrawer::TextCacheStats SdlDrawer::TextStats() const {
    TextCacheStats stats;
    stats.m_entries = m_texts.Count();
    stats.m_bytes = m_texts.Bytes();
    stats.m_budget = m_texts.Budget();
    stats.m_hits = m_textHits;
    stats.m_misses = m_textMisses;
    stats.m_texturesMade = m_textTextures;
    return stats;
}

// Makes the next Draw treat its output as new: the same list is then drawn again and the kept
// layer is dropped, to be picked again over the following frames. Cached textures stay.
void SdlDrawer::Invalidate() {
    m_lastValid = false;
}

bool SdlDrawer::Draw(const DrawList& list_, bool exact_) {
    SDL_GetRendererOutputSize(m_renderer, &m_outputW, &m_outputH);
    const bool sameOutput = m_lastValid && m_outputW == m_lastW && m_outputH == m_lastH &&
                            list_.m_clearColor == m_last.m_clearColor;
    // When the last frame showed a half-size look, an unchanged list must still be drawn, or the
    // full size would not follow. The flag is cleared here, and QuickLook sets it again if it
    // steps in during this frame.
    const bool quickShown = m_quickShown;
    m_quickShown = false;
    if (!exact_ && sameOutput && !quickShown && list_.m_commands == m_last.m_commands) {
        return false;
    }
    m_exact = exact_;
    // One budget serves both passes of the frame, the one into the layer and the one to the
    // window.
    m_rasterBudget = kRasterPixelsPerFrame;
    m_frame = FrameStats{};
    m_sprites.BeginFrame();
    m_shapes.BeginFrame();
    // Two screens of text images: more than any screen shows at once, and no more.
    constexpr size_t kMinTextBytes = 4u << 20;
    // Four bytes a pixel, two screens: 1920x1080 gives 16,588,800 bytes, while 800x600 would give
    // 3,840,000 and so gets the minimum of 4,194,304.
    m_texts.SetBudget(std::max(
        kMinTextBytes, static_cast<size_t>(m_outputW) * static_cast<size_t>(m_outputH) * 4 * 2));
    m_texts.BeginFrame();
    m_textSlots.BeginFrame();

    UpdateLayer(list_, sameOutput);
    // A clip left over from earlier drawing would cut the layer's copy too. m_clipOn has to change
    // along with it, since ApplyClip trusts it to say what the renderer has set.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_clipOn = false;
    // The layer is opaque and was cleared to the same colour, so copying it stands in for the
    // clear.
    if (!m_layerCommands.empty()) {
        SDL_RenderCopy(m_renderer, m_layer.get(), nullptr, nullptr);
        m_frame.m_windowAreas += 1.0;
        m_frame.m_layerCommands = m_layerCommands.size();
    } else {
        Clear(list_.m_clearColor);
    }
    // The rest goes on top in list order. That is right only because no picked command is left
    // that should lie over an unpicked one it meets.
    DrawPicked(list_, false);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_clipOn = false;

    m_last = list_;
    m_lastValid = true;
    m_lastW = m_outputW;
    m_lastH = m_outputH;
    return true;
}

// Decides which commands this frame takes from the layer. On return m_pick is 1 for just the
// commands the layer holds, and an empty m_layerCommands means that everything is drawn directly.
// With one thing moving over a still screen, the first frame has nothing to compare with, the
// second picks the still commands and notes their signature, and the third finds the same pick and
// builds the layer.
void SdlDrawer::UpdateLayer(const DrawList& list_, bool sameOutput_) {
    const size_t count = list_.m_commands.size();
    m_pick.assign(count, 0);
    m_reach.assign(count, Reach{});
    m_reachKnown.assign(count, 0);
    // A layer from an ordinary frame is not reused for an exact one, nor one made for another size
    // or clear colour.
    if (!m_layerKept || !sameOutput_ || (m_exact && !m_layerExact)) {
        m_layerCommands.clear();
    }
    if (!m_layerKept) {
        return;
    }
    if (LayerStillFits(list_)) {
        // Commands that were moving when it was built may have settled since; drawing them
        // into it anew pays for itself once they cover enough of the window.
        if (sameOutput_) {
            // The pick that matches the existing layer is set aside while a larger one is tried in
            // m_pick. Unless the layer is rebuilt, it must be put back, or commands missing from
            // the layer would not be drawn at all.
            m_held = m_pick;
            MarkUnchanged(list_);
            DropReached(list_);
            const size_t signature = PickSignature(list_);
            const bool settled = signature == m_candidate;
            m_candidate = signature;
            long gained = 0;
            for (size_t i = 0; i < count; ++i) {
                if (m_pick[i] != 0 && m_held[i] == 0) {
                    const Reach& r = m_reach[i];
                    gained += static_cast<long>(r.m_x1 - r.m_x0) * (r.m_y1 - r.m_y0);
                }
            }
            // Rebuilding has to wait until the larger pick was the same in two frames and its new
            // commands cover more than one part in kRepickShare of the window. The areas are
            // summed by reach, so overlapping commands count twice.
            if (settled && gained * kRepickShare > static_cast<long>(m_outputW) * m_outputH) {
                BuildLayer(list_);  // when it cannot keep the layer, all is drawn as it is
                return;
            }
            m_pick = m_held;
        }
        return;
    }
    // The held commands are all still there and marked, so the ones now covered are taken out and
    // the others go into a new layer at once, without the two-frame wait.
    if (!m_layerCommands.empty() && m_layerConflict) {
        // Only something moving came over part of it: the rest is still settled.
        DropReached(list_);
        BuildLayer(list_);
        return;
    }
    m_layerCommands.clear();
    // After a resize, a new clear colour or Invalidate, the last list says nothing about what is
    // settled, so the candidate is forgotten and the count of frames begins again.
    if (!sameOutput_) {
        m_pick.assign(count, 0);
        m_candidate = 0;
        return;
    }
    // LayerStillFits may have marked some commands before it gave up. The reaches it filled in
    // stay valid, as they belong to equal commands at the same output size.
    m_pick.assign(count, 0);
    MarkUnchanged(list_);
    DropReached(list_);
    // The same pick over two frames is settled; drawing it once saves every later frame.
    const size_t signature = PickSignature(list_);
    const bool settled =
        signature == m_candidate && std::count(m_pick.begin(), m_pick.end(), 1) >=
                                        static_cast<std::ptrdiff_t>(kMinLayerCommands);
    m_candidate = signature;
    if (settled) {
        BuildLayer(list_);
    } else {
        m_pick.assign(count, 0);
    }
}

// The index is mixed in along with the hash, so a command inserted before the picked ones changes
// the signature although they themselves are the same. An empty pick gives 0.
size_t SdlDrawer::PickSignature(const DrawList& list_) const {
    size_t signature = 0;
    for (size_t i = 0; i < list_.m_commands.size(); ++i) {
        if (m_pick[i] != 0) {
            Mix(signature, CommandHash(list_.m_commands[i]) + i);
        }
    }
    return signature;
}

// Walks the list and the held commands side by side, so the held ones must turn up complete and in
// their old order. With A and B held and the list A, M, B, the layer puts B beneath M though it
// belongs above; that is a conflict only if the two meet. In the list A, B, M nothing is wrong, as
// M is drawn over the layer anyway.
bool SdlDrawer::LayerStillFits(const DrawList& list_) {
    m_layerConflict = false;
    if (m_layerCommands.empty()) {
        return false;
    }
    m_after.clear();
    size_t held = 0;
    for (size_t i = 0; i < list_.m_commands.size(); ++i) {
        if (held < m_layerCommands.size() && list_.m_commands[i] == m_layerCommands[held]) {
            m_pick[i] = 1;
            // Taken from the layer's own record instead of being worked out again, which for text
            // would mean a lookup in the cache.
            m_reach[i] = m_layerReach[held];
            m_reachKnown[i] = 1;
            ++held;
            for (const Reach& over : m_after) {
                if (over.Meets(m_reach[i])) {
                    m_layerConflict = true;
                    break;
                }
            }
        } else if (const Reach& reach = ReachAt(list_, i); !reach.Empty()) {
            m_after.push_back(reach);
        }
    }
    if (held < m_layerCommands.size()) {
        m_layerConflict = false;  // a held command changed or went: pick anew
        return false;
    }
    return !m_layerConflict;
}

// Pairs commands with equal ones of the last frame while keeping their order, since next moves
// past each match. From A, B, C to X, A, B, C the last three are marked. From A, B to B, A only B
// is: it matches place 1, and A would have to be found at 2 or later.
void SdlDrawer::MarkUnchanged(const DrawList& list_) {
    // Where each of last frame's commands was, by a hash of it, to match across insertions.
    std::unordered_map<size_t, std::vector<size_t>> places;
    const std::vector<DrawCommand>& last = m_last.m_commands;
    for (size_t k = 0; k < last.size(); ++k) {
        places[CommandHash(last[k])].push_back(k);
    }
    size_t next = 0;
    for (size_t i = 0; i < list_.m_commands.size(); ++i) {
        const DrawCommand& command = list_.m_commands[i];
        const auto found = places.find(CommandHash(command));
        if (found == places.end()) {
            continue;
        }
        const std::vector<size_t>& at = found->second;
        for (auto k = std::lower_bound(at.begin(), at.end(), next); k != at.end(); ++k) {
            // Equal hashes are not proof, so the whole command is compared; if it differs, the
            // next place with that hash is tried.
            if (last[*k] == command) {
                m_pick[i] = 1;
                next = *k + 1;
                break;
            }
        }
    }
}

// A picked command that meets an earlier unpicked one has to be drawn after it and so cannot come
// from the layer. Once dropped it joins m_after itself, and the effect carries on: if A lies over
// a moving M and B over A, both go even where B does not touch M. Only earlier commands matter, so
// one pass forward is enough.
void SdlDrawer::DropReached(const DrawList& list_) {
    m_after.clear();
    for (size_t i = 0; i < list_.m_commands.size(); ++i) {
        const Reach& reach = ReachAt(list_, i);
        if (m_pick[i] != 0) {
            for (const Reach& over : m_after) {
                if (over.Meets(reach)) {
                    m_pick[i] = 0;
                    break;
                }
            }
        }
        if (m_pick[i] == 0 && !reach.Empty()) {
            m_after.push_back(reach);
        }
    }
}

// Draws the picked commands into the layer's texture and records them. Wherever it gives up,
// m_pick is all 0 and m_layerCommands is empty, so Draw falls back to clearing the window and
// drawing the whole list.
void SdlDrawer::BuildLayer(const DrawList& list_) {
    m_layerCommands.clear();
    const size_t picked = static_cast<size_t>(std::count(m_pick.begin(), m_pick.end(), 1));
    if (picked < kMinLayerCommands || SDL_RenderTargetSupported(m_renderer) != SDL_TRUE) {
        m_pick.assign(m_pick.size(), 0);
        return;
    }
    int w = 0;
    int h = 0;
    if (m_layer) {
        SDL_QueryTexture(m_layer.get(), nullptr, nullptr, &w, &h);
    }
    // The texture is reused while the window keeps its size. It needs no alpha and is copied
    // without blending, as it replaces the whole window.
    if (!m_layer || w != m_outputW || h != m_outputH) {
        m_layer.reset(SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888,
                                        SDL_TEXTUREACCESS_TARGET, m_outputW, m_outputH));
        if (m_layer) {
            SDL_SetTextureBlendMode(m_layer.get(), SDL_BLENDMODE_NONE);
        }
    }
    if (!m_layer || SDL_SetRenderTarget(m_renderer, m_layer.get()) != 0) {
        m_pick.assign(m_pick.size(), 0);
        return;
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_clipOn = false;
    Clear(list_.m_clearColor);
    // Cleared here so that after the pass it speaks for this layer's sprites alone; SpriteTexture
    // and QuickLook set it.
    m_standInUsed = false;
    DrawPicked(list_, true);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_clipOn = false;
    // Back to the window before any return below, because the rest of Draw goes to the current
    // target.
    SDL_SetRenderTarget(m_renderer, nullptr);
    m_frame.m_layerBuilt = true;
    // Art drawn from a stand-in size this frame must not stay in the layer.
    if (m_standInUsed) {
        m_pick.assign(m_pick.size(), 0);
        return;
    }
    // m_layerReach runs parallel to m_layerCommands, entry for entry; LayerStillFits uses one
    // index for both.
    m_layerReach.clear();
    for (size_t i = 0; i < list_.m_commands.size(); ++i) {
        if (m_pick[i] != 0) {
            m_layerCommands.push_back(list_.m_commands[i]);
            m_layerReach.push_back(ReachAt(list_, i));
        }
    }
    m_layerExact = m_exact;
}

// The alpha is fixed at 255 whatever the colour says, which keeps the window and the layer opaque.
void SdlDrawer::Clear(const Color& colour_) {
    SDL_SetRenderDrawColor(m_renderer, Channel(colour_.r), Channel(colour_.g), Channel(colour_.b),
                           255);
    SDL_RenderClear(m_renderer);
}

// Draws one half of the list: the picked commands for the layer, or the others for the window.
// List order is kept, as later commands cover earlier ones. Sprites are prepared before the loop,
// so that most are found in the cache when their turn comes.
void SdlDrawer::DrawPicked(const DrawList& list_, bool layer_) {
    PrepareSprites(list_, layer_);
    for (size_t i = 0; i < list_.m_commands.size(); ++i) {
        const DrawCommand& command = list_.m_commands[i];
        if ((m_pick[i] != 0) != layer_ || Invisible(command) || !OnScreen(command)) {
            continue;
        }
        if (!ApplyClip(command)) {
            continue;
        }
        switch (command.m_kind) {
            case DrawCommand::Kind::Sprite:
                DrawSprite(command);
                break;
            case DrawCommand::Kind::RoundedRect:
                DrawRoundedRect(command);
                break;
            case DrawCommand::Kind::Text:
                // Looked up already when its reach was found.
                DrawText(command, m_reachKnown[i] == 0);
                break;
        }
    }
}

// Works a reach out once a frame at most; UpdateLayer clears the known marks. The first call for a
// text or a panel may rasterise its image, which the drawing then finds in the cache.
const SdlDrawer::Reach& SdlDrawer::ReachAt(const DrawList& list_, size_t index_) {
    if (m_reachKnown[index_] == 0) {
        m_reach[index_] = ReachOf(list_.m_commands[index_]);
        m_reachKnown[index_] = 1;
    }
    return m_reach[index_];
}

// Finds the box of pixels a command can touch, cut to the window and to its clip. An empty reach
// means it changes nothing and can be left out of overlap tests. It must not come out too small,
// or a command would stay in the layer beneath something it should cover.
SdlDrawer::Reach SdlDrawer::ReachOf(const DrawCommand& command_) {
    if (Invisible(command_) || !OnScreen(command_)) {
        return {};
    }
    SDL_FRect rect{};
    SDL_FPoint centre{};
    const SDL_Rect px = PixelRect(command_.m_dest);
    switch (command_.m_kind) {
        case DrawCommand::Kind::Sprite:
            if (px.w <= 0 || px.h <= 0 || command_.m_sprite.empty()) {
                return {};
            }
            rect = {static_cast<float>(px.x), static_cast<float>(px.y), static_cast<float>(px.w),
                    static_cast<float>(px.h)};
            centre = {rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
            break;
        case DrawCommand::Kind::RoundedRect: {
            const CachedTexture* shape = px.w > 0 && px.h > 0 ? ShapeFor(px, command_) : nullptr;
            if (shape == nullptr) {
                return {};
            }
            // The image is larger than the panel by the pad on each side: with a pad of 6, a
            // 100x40 panel reaches over 112x52.
            const float pad = static_cast<float>(shape->m_offsetX);
            rect = {px.x - pad, px.y - pad, px.w + 2 * pad, px.h + 2 * pad};
            centre = {rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
            break;
        }
        case DrawCommand::Kind::Text: {
            if (TextFor(command_, rect, true) == nullptr) {
                return {};
            }
            const Rect& d = command_.m_dest;
            // The same turning point as in DrawText: the middle of the run's box when it has one,
            // else of its image. If the two differed, the reach of turned text would miss its
            // pixels.
            centre = d.width > 0.0f && d.height > 0.0f
                         ? SDL_FPoint{d.x + d.width * 0.5f, d.y + d.height * 0.5f}
                         : SDL_FPoint{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
            break;
        }
    }
    float x0 = rect.x;
    float y0 = rect.y;
    float x1 = rect.x + rect.w;
    float y1 = rect.y + rect.h;
    // The four corners are turned about the centre and boxed again. A 100x20 rect at the origin
    // turned by 90 degrees about (50, 10) gives x from 40 to 60 and y from -40 to 60.
    if (command_.m_rotation != 0.0f) {
        const float turn = command_.m_rotation * 3.14159265f / 180.0f;
        const float c = std::cos(turn);
        const float s = std::sin(turn);
        const std::array<SDL_FPoint, 4> corners{{{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}};
        x0 = y0 = std::numeric_limits<float>::max();
        x1 = y1 = std::numeric_limits<float>::lowest();
        for (const SDL_FPoint& p : corners) {
            const float dx = p.x - centre.x;
            const float dy = p.y - centre.y;
            const float x = centre.x + dx * c - dy * s;
            const float y = centre.y + dx * s + dy * c;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // A pixel's width beyond the rect on every side, for filtering and rounding.
    constexpr int kMargin = 2;
    // Rounded outwards before the margin is added: edges at 10.3 and 20.2 become 8 and 23.
    Reach reach{
        static_cast<int>(std::floor(x0)) - kMargin, static_cast<int>(std::floor(y0)) - kMargin,
        static_cast<int>(std::ceil(x1)) + kMargin, static_cast<int>(std::ceil(y1)) + kMargin};
    reach.m_x0 = std::max(reach.m_x0, 0);
    reach.m_y0 = std::max(reach.m_y0, 0);
    reach.m_x1 = std::min(reach.m_x1, m_outputW);
    reach.m_y1 = std::min(reach.m_y1, m_outputH);
    if (command_.m_clipped) {
        const SDL_Rect clip = PixelRect(command_.m_clip);
        reach.m_x0 = std::max(reach.m_x0, clip.x);
        reach.m_y0 = std::max(reach.m_y0, clip.y);
        reach.m_x1 = std::min(reach.m_x1, clip.x + clip.w);
        reach.m_y1 = std::min(reach.m_y1, clip.y + clip.h);
    }
    return reach.Empty() ? Reach{} : reach;
}

// Adds the share of the window a copy fills, after cutting it to the window and the clip: a
// full-window copy adds 1.0, half a window 0.5, so the sum shows the overdraw. A turned image is
// counted by its unturned rect.
void SdlDrawer::CountCopy(const SDL_FRect& rect_) {
    float x0 = std::max(rect_.x, 0.0f);
    float y0 = std::max(rect_.y, 0.0f);
    float x1 = std::min(rect_.x + rect_.w, static_cast<float>(m_outputW));
    float y1 = std::min(rect_.y + rect_.h, static_cast<float>(m_outputH));
    if (m_clipOn) {
        x0 = std::max(x0, static_cast<float>(m_clip.x));
        y0 = std::max(y0, static_cast<float>(m_clip.y));
        x1 = std::min(x1, static_cast<float>(m_clip.x + m_clip.w));
        y1 = std::min(y1, static_cast<float>(m_clip.y + m_clip.h));
    }
    if (x1 > x0 && y1 > y0 && m_outputW > 0 && m_outputH > 0) {
        m_frame.m_windowAreas += static_cast<double>((x1 - x0) * (y1 - y0)) /
                                 (static_cast<double>(m_outputW) * m_outputH);
    }
}

bool SdlDrawer::OnScreen(const DrawCommand& command_) const {
    if (command_.m_kind == DrawCommand::Kind::Text) {
        return true;  // its box may be unset; the clip of the renderer does the rest
    }
    const Rect& d = command_.m_dest;
    // The circle around the rect covers any rotation; the shadow adds its reach.
    const float reach =
        std::sqrt(d.width * d.width + d.height * d.height) * 0.5f + command_.m_shadow * 2.0f;
    const float cx = d.x + d.width * 0.5f;
    const float cy = d.y + d.height * 0.5f;
    return cx + reach >= 0.0f && cy + reach >= 0.0f && cx - reach <= m_outputW &&
           cy - reach <= m_outputH;
}

// m_clip and m_clipOn mirror what the renderer has set, so a run of commands with one clip sets it
// once. Any other place that changes the renderer's clip has to reset m_clipOn. False means that
// nothing of the command would show, and the clip set before stays.
bool SdlDrawer::ApplyClip(const DrawCommand& command_) {
    if (!command_.m_clipped) {
        if (m_clipOn) {
            SDL_RenderSetClipRect(m_renderer, nullptr);
            m_clipOn = false;
        }
        return true;
    }
    const SDL_Rect clip = PixelRect(command_.m_clip);
    if (clip.w <= 0 || clip.h <= 0) {
        return false;  // clipped away entirely
    }
    if (!m_clipOn || clip.x != m_clip.x || clip.y != m_clip.y || clip.w != m_clip.w ||
        clip.h != m_clip.h) {
        SDL_RenderSetClipRect(m_renderer, &clip);
        m_clip = clip;
        m_clipOn = true;
    }
    return true;
}

// Colour, alpha and scale mode stay with a texture after a copy, and one cached texture may serve
// commands of different looks, so they are set anew on each call. For an image rasterised in its
// own colour the modulation goes back to white, which leaves its pixels unchanged. The centre is
// counted from the target's corner, not from the window's.
void SdlDrawer::Blit(SDL_Texture* texture_, const DrawCommand& command_, const Target& target_,
                     bool coloured_, const SDL_Rect* source_) {
    const Color& c = command_.m_color;
    if (coloured_) {
        SDL_SetTextureColorMod(texture_, 255, 255, 255);
    } else {
        SDL_SetTextureColorMod(texture_, Channel(c.r), Channel(c.g), Channel(c.b));
    }
    SDL_SetTextureAlphaMod(texture_, Channel(c.a));
    const SDL_RendererFlip flip = command_.m_flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    // Art is rasterised at the size it is drawn: a pixel-for-pixel copy needs no filtering,
    // which software renderers do far more slowly.
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture_, nullptr, nullptr, &w, &h);
    if (source_ != nullptr) {
        w = source_->w;
        h = source_->h;
    }
    const bool exact = command_.m_rotation == 0.0f && static_cast<float>(w) == target_.m_rect.w &&
                       static_cast<float>(h) == target_.m_rect.h &&
                       target_.m_rect.x == std::floor(target_.m_rect.x) &&
                       target_.m_rect.y == std::floor(target_.m_rect.y);
    SDL_SetTextureScaleMode(texture_, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    CountCopy(target_.m_rect);
    if (command_.m_rotation == 0.0f && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(m_renderer, texture_, source_, &target_.m_rect);
    } else {
        SDL_RenderCopyExF(m_renderer, texture_, source_, &target_.m_rect, command_.m_rotation,
                          &target_.m_centre, flip);
    }
}

TexturePtr SdlDrawer::Upload(SDL_Renderer* renderer_, SDL_Surface& surface_) {
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, &surface_));
    if (texture) {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    }
    return texture;
}

void SdlDrawer::DrawSprite(const DrawCommand& command_) {
    const SDL_Rect px = PixelRect(command_.m_dest);
    if (px.w <= 0 || px.h <= 0 || command_.m_sprite.empty()) {
        return;
    }
    if (SDL_Texture* texture = SpriteTexture(command_.m_sprite, px.w, px.h)) {
        const SDL_FRect rect{static_cast<float>(px.x), static_cast<float>(px.y),
                             static_cast<float>(px.w), static_cast<float>(px.h)};
        Blit(texture, command_, {rect, {rect.w * 0.5f, rect.h * 0.5f}});
    }
}

// Reads and checks a file on first use and keeps the outcome, bad ones included, so a missing file
// is reported once and not opened again each frame. PrepareSprites holds pointers to these entries
// while it loads more, so m_svgs must be a container that does not move its elements.
SdlDrawer::SvgSource& SdlDrawer::Source(const std::string& path_) {
    auto it = m_svgs.find(path_);
    if (it != m_svgs.end()) {
        return it->second;
    }
    SvgSource source;
    const std::string file = ResolveAssetPath(path_);
    std::ifstream in(file, std::ios::binary);
    source.m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as no bytes, so this one test covers both missing and
    // empty.
    source.m_usable = !source.m_bytes.empty();
    if (!source.m_usable) {
        LogWarning("sprite art " + file + " is missing or empty; it is not drawn");
    } else if (std::string_view(source.m_bytes.data(), source.m_bytes.size()).find("<svg") ==
               std::string_view::npos) {
        // The SVG loader leaks on text that is no SVG at all, so such files never reach it.
        LogWarning("sprite art " + file + " cannot be read as SVG; it is not drawn");
        source.m_usable = false;
    }
    if (source.m_usable) {
        source.m_digest = Md5Digest(source.m_bytes);
    }
    return m_svgs.emplace(path_, std::move(source)).first->second;
}

SurfacePtr SdlDrawer::RasterSvg(SvgSource& source_, const std::string& path_, int width_,
                                int height_) {
    SurfacePtr surface = RasterSvgBytes(source_.m_bytes, source_.m_aspect, width_, height_);
    // Art is given up only if its proportions were never learnt, which means it was never read. A
    // failure after an earlier success leaves it usable, and the next draw tries again.
    if (!surface && source_.m_aspect <= 0.0f) {
        WarnUnreadable(path_);
        source_.m_usable = false;
    }
    return surface;
}

// Rasterises ahead of a pass the sprites it will miss in the cache, sharing the art out among
// threads. It is purely a head start: what it leaves out, SpriteTexture makes when the sprite is
// drawn.
void SdlDrawer::PrepareSprites(const DrawList& list_, bool layer_) {
    const int threads = RasterThreads();
    if (threads < 2) {
        return;
    }
    struct Job {
        std::string m_key;
        int m_width;
        int m_height;
        SurfacePtr m_surface;
    };
    // One art's sizes go in order on one thread, so its proportions are learnt as when drawn
    // one by one and the pixels are the same.
    struct Art {
        SvgSource* m_source;
        std::string m_path;
        float m_aspect;
        bool m_unreadable = false;
        std::vector<Job> m_jobs;
    };
    std::vector<Art> arts;
    std::unordered_map<std::string, size_t> artIndex;
    std::unordered_set<std::string> queued;
    long budget = m_rasterBudget;
    size_t busy = 0;
    for (size_t i = 0; i < list_.m_commands.size(); ++i) {
        const DrawCommand& command = list_.m_commands[i];
        // These tests follow those of DrawPicked, ApplyClip and DrawSprite, so that no time goes
        // into art that would not be drawn.
        if ((m_pick[i] != 0) != layer_ || command.m_kind != DrawCommand::Kind::Sprite ||
            command.m_sprite.empty() || Invisible(command) || !OnScreen(command)) {
            continue;
        }
        if (command.m_clipped) {
            const SDL_Rect clip = PixelRect(command.m_clip);
            if (clip.w <= 0 || clip.h <= 0) {
                continue;
            }
        }
        const SDL_Rect px = PixelRect(command.m_dest);
        if (px.w <= 0 || px.h <= 0) {
            continue;
        }
        std::string key = SizeKey(command.m_sprite, px.w, px.h);
        if (queued.count(key) != 0 || m_sprites.Find(key) != nullptr) {
            continue;
        }
        SvgSource& source = Source(command.m_sprite);
        if (!source.m_usable) {
            continue;
        }
        // emplace leaves a known path alone, so at->second is the art's place in arts whether it
        // is new or not.
        auto [at, fresh] = artIndex.emplace(command.m_sprite, arts.size());
        if (fresh) {
            arts.push_back({&source, command.m_sprite, source.m_aspect, false, {}});
        }
        Art& art = arts[at->second];
        // Over the frame's budget the drawing shows a size it has instead, as it would anyway.
        const long pixels = static_cast<long>(px.w) * px.h;
        const bool standIn = !art.m_jobs.empty() || (!source.m_lastKey.empty() &&
                                                     m_sprites.Find(source.m_lastKey) != nullptr);
        if (!m_exact && budget < pixels && standIn) {
            continue;
        }
        budget -= pixels;
        // Counts arts, not sizes, because all the sizes of one art are one thread's work.
        busy += art.m_jobs.empty() ? 1 : 0;
        queued.insert(key);
        art.m_jobs.push_back({std::move(key), px.w, px.h, nullptr});
    }
    // The budget was counted down in a local copy, so leaving here charges nothing and
    // SpriteTexture takes off its own pixels later.
    if (busy < 2) {
        return;  // nothing to share out
    }
    m_rasterBudget = budget;

    // The largest art first: it is the longest wait, and the small ones fill in around it.
    std::vector<size_t> order(arts.size());
    std::vector<long> pixels(arts.size(), 0);
    for (size_t a = 0; a < arts.size(); ++a) {
        order[a] = a;
        for (const Job& job : arts[a].m_jobs) {
            pixels[a] += static_cast<long>(job.m_width) * job.m_height;
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [&pixels](size_t a_, size_t b_) { return pixels[a_] > pixels[b_]; });
    const std::shared_ptr<const ArtCache> cache = CurrentArtCache();
    // m_lastW and m_lastH still hold the previous frame's size, since Draw updates them at its
    // end. A first frame counts as steady.
    const bool store = !m_lastValid || (m_outputW == m_lastW && m_outputH == m_lastH);
    std::atomic<size_t> next{0};
    // Each thread takes the next free place from the shared counter, so an art has one thread and
    // its aspect and jobs need no lock. The sources are only read here; the sprite cache and the
    // warnings are left to the drawing thread.
    auto work = [&arts, &order, &next, &cache, store] {
        for (size_t n = next++; n < order.size(); n = next++) {
            Art& art = arts[order[n]];
            for (Job& job : art.m_jobs) {
                job.m_surface =
                    RasterSvgKept(cache.get(), store, art.m_path, art.m_source->m_bytes,
                                  art.m_source->m_digest, art.m_aspect, job.m_width, job.m_height);
                if (!job.m_surface && art.m_aspect <= 0.0f) {
                    art.m_unreadable = true;
                    break;
                }
            }
        }
    };
    // SDL threads, not std::thread: SDL frees what it keeps per thread (its error text, set by
    // a file that does not read) only for threads of its own.
    std::vector<SDL_Thread*> workers;
    // The calling thread works too: four threads and three arts make two workers and the caller.
    const size_t wanted = std::min(static_cast<size_t>(threads), busy) - 1;
    while (workers.size() < wanted) {
        // The workers get a pointer to work, which itself refers to locals of this method, so the
        // method must not return before they have finished.
        SDL_Thread* worker = SDL_CreateThread(
            [](void* work_) {
                (*static_cast<decltype(work)*>(work_))();
                return 0;
            },
            "art", &work);
        if (worker == nullptr) {
            break;  // no more threads to be had: the ones running and this one share the work
        }
        workers.push_back(worker);
    }
    work();
    // Joining comes before the results are read, and it also releases SDL's thread objects.
    for (SDL_Thread* worker : workers) {
        SDL_WaitThread(worker, nullptr);
    }

    // Textures belong to the drawing thread.
    for (Art& art : arts) {
        SvgSource& source = *art.m_source;
        // The learnt proportions go back to the shared source here, when no worker is running any
        // more.
        source.m_aspect = art.m_aspect;
        if (art.m_unreadable) {
            WarnUnreadable(art.m_path);
            source.m_usable = false;
            continue;
        }
        for (Job& job : art.m_jobs) {
            if (!job.m_surface) {
                continue;
            }
            TexturePtr texture = Upload(m_renderer, *job.m_surface);
            if (!texture) {
                continue;
            }
            source.m_lastKey = job.m_key;
            m_sprites.Insert(job.m_key, std::move(texture),
                             static_cast<size_t>(job.m_surface->w) * job.m_surface->h * 4);
        }
    }
}

// Tries the cheapest way first: the cached size, then another size when the budget is short, then
// a half-size look at large art not seen before, and at last the full rasterising. Null means
// there is nothing to draw, because the art is unusable or making its image failed.
SDL_Texture* SdlDrawer::SpriteTexture(const std::string& path_, int width_, int height_) {
    const std::string key = SizeKey(path_, width_, height_);
    if (TexturePtr* hit = m_sprites.Find(key)) {
        return hit->get();
    }
    SvgSource& source = Source(path_);
    if (!source.m_usable) {
        return nullptr;
    }
    const long pixels = static_cast<long>(width_) * height_;
    // A quick first look is followed by the full size at once, whatever the budget.
    if (!m_exact && m_rasterBudget < pixels && !source.m_lastKey.empty() && !source.m_quick) {
        // The last size may have left the cache since; then the art is rasterised in spite of the
        // budget.
        if (TexturePtr* stand = m_sprites.Find(source.m_lastKey)) {
            m_standInUsed = true;
            return stand->get();
        }
    }
    // Meant for the first sight of large art where no worker threads can share the wait. An exact
    // frame skips it, as its pixels must be the full ones.
    if (!m_exact && source.m_lastKey.empty() && pixels >= kQuickLookPixels && !HasWorkerThreads()) {
        if (SDL_Texture* quick = QuickLook(source, path_, width_, height_)) {
            return quick;
        }
        // The quick look may just have found that the file does not read; going on would rasterise
        // it and warn a second time.
        if (!source.m_usable) {
            return nullptr;
        }
    }
    m_rasterBudget -= pixels;
    SurfacePtr surface = RasterSvg(source, path_, width_, height_);
    if (!surface) {
        return nullptr;
    }
    TexturePtr texture = Upload(m_renderer, *surface);
    if (!texture) {
        return nullptr;
    }
    source.m_lastKey = key;
    source.m_quick = false;
    return m_sprites
        .Insert(key, std::move(texture), static_cast<size_t>(surface->w) * surface->h * 4)
        .get();
}

// Half of each side is a quarter of the work: 400x300 for 800x600, or 120,000 pixels instead of
// 480,000. Three flags see to the follow-up: m_quick lets the full size pass the budget,
// m_quickShown makes the next Draw run though the list is unchanged, and m_standInUsed stops a
// layer from keeping the coarse image.
SDL_Texture* SdlDrawer::QuickLook(SvgSource& source_, const std::string& path_, int width_,
                                  int height_) {
    const int w = std::max(1, width_ / 2);
    const int h = std::max(1, height_ / 2);
    m_rasterBudget -= static_cast<long>(w) * h;
    SurfacePtr surface = RasterSvg(source_, path_, w, h);
    TexturePtr texture = surface ? Upload(m_renderer, *surface) : nullptr;
    if (!texture) {
        return nullptr;
    }
    std::string key = SizeKey(path_, w, h);
    source_.m_lastKey = key;
    source_.m_quick = true;
    m_standInUsed = true;
    m_quickShown = true;
    return m_sprites
        .Insert(key, std::move(texture), static_cast<size_t>(surface->w) * surface->h * 4)
        .get();
}

void SdlDrawer::DrawRoundedRect(const DrawCommand& command_) {
    const SDL_Rect px = PixelRect(command_.m_dest);
    if (px.w <= 0 || px.h <= 0) {
        return;
    }
    const CachedTexture* shape = ShapeFor(px, command_);
    if (shape == nullptr) {
        return;
    }
    const int pad = shape->m_offsetX;
    const SDL_FRect rect{static_cast<float>(px.x - pad), static_cast<float>(px.y - pad),
                         static_cast<float>(px.w + 2 * pad), static_cast<float>(px.h + 2 * pad)};
    int w = 0;
    int h = 0;
    SDL_QueryTexture(shape->m_texture.get(), nullptr, nullptr, &w, &h);
    // A turned panel has its whole image, and a small one an image of its own size; both go out in
    // one copy. Otherwise the image is a cut-down one and is put together from pieces below.
    if (command_.m_rotation != 0.0f ||
        (w == static_cast<int>(rect.w) && h == static_cast<int>(rect.h))) {
        Blit(shape->m_texture.get(), command_, {rect, {rect.w * 0.5f, rect.h * 0.5f}});
        return;
    }
    // Corners and edges as they are, the middle row and column stretched: a copy of one pixel
    // over many, with no filtering, makes the pixels of the panel's whole image.
    struct Span {
        int m_from;
        int m_size;
        int m_to;
        int m_length;
    };
    // Splits one axis into edge, middle pixel and edge. For an image of 21 over a length of 100
    // placed at 10, the edge is 10: source 0 to 10 goes to 10, pixel 10 is stretched over 80 from
    // 20, and source 11 to 21 goes to 100. The image must have an odd size for the middle to be a
    // single pixel. An axis that is not cut down stays one span, so a panel may need three pieces
    // instead of nine.
    auto spans = [](int image_, int whole_, int at_, std::array<Span, 3>& out_) {
        if (image_ >= whole_) {
            out_[0] = {0, whole_, at_, whole_};
            return 1;
        }
        const int edge = image_ / 2;
        out_[0] = {0, edge, at_, edge};
        out_[1] = {edge, 1, at_ + edge, whole_ - 2 * edge};
        out_[2] = {image_ - edge, edge, at_ + whole_ - edge, edge};
        return 3;
    };
    std::array<Span, 3> columns{};
    std::array<Span, 3> rows{};
    const int across = spans(w, static_cast<int>(rect.w), px.x - pad, columns);
    const int down = spans(h, static_cast<int>(rect.h), px.y - pad, rows);
    SDL_Texture* texture = shape->m_texture.get();
    const Color& c = command_.m_color;
    // These copies do not go through Blit, so the colour, alpha and scale mode left by the last
    // use must be replaced here.
    SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(texture, Channel(c.a));
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    for (int j = 0; j < down; ++j) {
        for (int i = 0; i < across; ++i) {
            const SDL_Rect from{columns[i].m_from, rows[j].m_from, columns[i].m_size,
                                rows[j].m_size};
            const SDL_Rect to{columns[i].m_to, rows[j].m_to, columns[i].m_length, rows[j].m_length};
            // An image one pixel wide has an edge of 0, so its outer spans are empty and the
            // middle one covers the length.
            if (to.w <= 0 || to.h <= 0) {
                continue;
            }
            CountCopy({static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(to.w),
                       static_cast<float>(to.h)});
            SDL_RenderCopy(m_renderer, texture, &from, &to);
        }
    }
}

// Radius and shadow are rounded to whole pixels for the key, so 7.6 and 8.2 share an image. The
// colour is not part of the key, as it is put on when the image is copied.
SdlDrawer::CachedTexture* SdlDrawer::ShapeFor(const SDL_Rect& px_, const DrawCommand& command_) {
    const int radius = static_cast<int>(std::lround(std::max(command_.m_cornerRadius, 0.0f)));
    const int shadow = static_cast<int>(std::lround(std::max(command_.m_shadow, 0.0f)));
    // A rotated panel turns its whole image; any other is drawn from one no larger than its
    // corners and edges need, shared by every panel with the same corners.
    const int most =
        command_.m_rotation != 0.0f
            ? std::numeric_limits<int>::max()
            : 2 * RoundedRectEdgeDepth(static_cast<float>(radius), static_cast<float>(shadow)) + 1;
    // With an edge depth of 12 the limit is 25, so unturned panels of 300x40 and 500x60 with the
    // same corners both use one 25x25 image. Twice the depth plus one keeps a cut-down side odd,
    // as the split into spans needs.
    const int w = std::min(px_.w, most);
    const int h = std::min(px_.h, most);
    const std::string key = std::to_string(w) + 'x' + std::to_string(h) + 'r' +
                            std::to_string(radius) + 's' + std::to_string(shadow);
    if (CachedTexture* shape = m_shapes.Find(key)) {
        return shape;
    }
    ShapeImage image =
        RasterRoundedRect(w, h, static_cast<float>(radius), static_cast<float>(shadow));
    if (!image.m_surface) {
        return nullptr;
    }
    TexturePtr texture = Upload(m_renderer, *image.m_surface);
    if (!texture) {
        return nullptr;
    }
    const size_t bytes = static_cast<size_t>(image.m_surface->w) * image.m_surface->h * 4;
    return &m_shapes.Insert(key, {std::move(texture), image.m_pad, image.m_pad}, bytes);
}

// Rasterises the whole run into a texture of its own. No surface is kept beside it, so when such a
// run is extended, GrowText finds nothing to add to and makes a roomier image once.
SdlDrawer::CachedText* SdlDrawer::NewText(const std::string& key_, const DrawCommand& command_,
                                          uint32_t rgb_) {
    TextImage image = RasterText(command_.m_font, command_.m_fontSize, command_.m_text, rgb_);
    if (!image.m_surface) {
        return nullptr;
    }
    CachedText text;
    text.m_texture = Upload(m_renderer, *image.m_surface);
    if (!text.m_texture) {
        return nullptr;
    }
    ++m_textTextures;
    // The command's position is that of the pen, not of the image's corner: with the pen at column
    // 3 of the image, a run at x 100 has its image drawn from 97.
    text.m_offsetX = -image.m_penX;
    text.m_offsetY = image.m_top;
    text.m_width = image.m_surface->w;
    text.m_height = image.m_surface->h;
    const size_t bytes = static_cast<size_t>(text.m_width) * text.m_height * 4;
    return &m_texts.Insert(key_, std::move(text), bytes);
}

// Serves text that gets longer where it stands, such as a line being typed: going from "Hel" to
// "Hell", only the last glyph is added to the image used before. Null sends the caller on to
// NewText, whatever the reason.
SdlDrawer::CachedText* SdlDrawer::GrowText(const std::string& slot_, const std::string& key_,
                                           const DrawCommand& command_, uint32_t rgb_) {
    const std::string* last = m_textSlots.Find(slot_);
    // Keys of one slot differ only in their text, so a shorter key starting this one is a
    // shorter start of this run.
    if (last == nullptr || last->size() >= key_.size() ||
        key_.compare(0, last->size(), *last) != 0) {
        return nullptr;
    }
    CachedText text;
    // The shorter run's image moves into text, so a return before the Insert at the end frees it.
    if (!m_texts.Take(*last, text)) {
        return nullptr;
    }
    const TextPlacement placement =
        PlaceText(command_.m_font, command_.m_fontSize, command_.m_text);
    // There a new letter can move or change those drawn before, so it is drawn anew.
    if (placement.Empty() || placement.m_contextual) {
        return nullptr;
    }
    const int width = placement.m_maxX - placement.m_minX;
    // The old image can be kept if its columns still count from the same left edge, the height is
    // unchanged, the new width finds room and it holds no more glyphs than the new run has.
    const bool fits = text.m_surface && placement.m_minX == text.m_minX &&
                      placement.m_height == text.m_surface->h && width <= text.m_surface->w &&
                      text.m_glyphs <= placement.m_glyphs.size();
    if (!fits) {
        // Room for half as much again, up to the screen's width: a few textures per line.
        const int room = std::max(width, std::min(width + width / 2 + 32, m_outputW));
        // Starting from an empty entry also forgets the glyphs counted so far, so the whole run is
        // merged into the new image.
        text = CachedText{};
        text.m_surface.reset(SDL_CreateRGBSurfaceWithFormat(0, room, placement.m_height, 32,
                                                            SDL_PIXELFORMAT_ARGB8888));
        text.m_texture.reset(SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STATIC, room, placement.m_height));
        if (!text.m_surface || !text.m_texture) {
            return nullptr;
        }
        ++m_textTextures;
        SDL_SetTextureBlendMode(text.m_texture.get(), SDL_BLENDMODE_BLEND);
        // rgb_ has a zero alpha byte, so this fills with transparent pixels that already have the
        // text's colour. Filtering at the glyphs' edges then mixes in no other colour.
        SDL_FillRect(text.m_surface.get(), nullptr, rgb_);
        text.m_minX = placement.m_minX;
    }
    SDL_Surface& surface = *text.m_surface;
    const int left = MergeGlyphs(surface, placement, text.m_glyphs, rgb_);
    // A new texture takes the whole image; a grown one only what the new glyphs wrote.
    const int from = fits ? left : 0;
    const int to = fits ? width : surface.w;
    // With the first changed column at 80 and a run 95 wide, 15 columns are sent. A new glyph that
    // leaves no mark, such as a space, may send none.
    if (to > from) {
        const SDL_Rect changed{from, 0, to - from, surface.h};
        SDL_UpdateTexture(text.m_texture.get(), &changed,
                          static_cast<uint8_t*>(surface.pixels) + from * 4, surface.pitch);
    }
    text.m_glyphs = placement.m_glyphs.size();
    text.m_offsetX = placement.m_minX;
    text.m_offsetY = placement.m_top;
    text.m_width = width;
    text.m_height = placement.m_height;
    // The image and the texture alike.
    const size_t bytes = static_cast<size_t>(surface.w) * surface.h * 4 * 2;
    return &m_texts.Insert(key_, std::move(text), bytes);
}

void SdlDrawer::DrawText(const DrawCommand& command_, bool count_) {
    SDL_FRect rect{};
    const CachedText* text = TextFor(command_, rect, count_);
    if (text == nullptr) {
        return;
    }
    // Turned about the run's box when it has one, else about the image.
    SDL_FPoint centre{rect.w * 0.5f, rect.h * 0.5f};
    // Blit takes the centre relative to the image: for a box from 100 with width 200 and an image
    // at 110, it is 200 - 110 = 90.
    if (command_.m_dest.width > 0.0f && command_.m_dest.height > 0.0f) {
        centre = {command_.m_dest.x + command_.m_dest.width * 0.5f - rect.x,
                  command_.m_dest.y + command_.m_dest.height * 0.5f - rect.y};
    }
    // A grown texture is wider than its run, so just the part in use is copied; the whole would be
    // squeezed into the rect.
    const SDL_Rect source{0, 0, text->m_width, text->m_height};
    Blit(text->m_texture.get(), command_, {rect, centre}, true, &source);
}

// Finds or makes a run's image and works out where it goes: from the cache, else by extending the
// last image at this place, else from scratch. rect_ is filled in only on success. count_ is off
// for a second lookup of one command in a frame, which would count as a false hit.
SdlDrawer::CachedText* SdlDrawer::TextFor(const DrawCommand& command_, SDL_FRect& rect_,
                                          bool count_) {
    if (command_.m_text.empty() || command_.m_font.empty() || command_.m_fontSize <= 0.0f) {
        return nullptr;
    }
    // Keyed to 1/64 pixel of size, as finely as the advances are placed.
    const long size64 = std::lround(command_.m_fontSize * 64.0f);
    // Rasterised in its colour: a colour-modulated blit is much slower on software renderers,
    // and a text rarely changes colour.
    const Color& c = command_.m_color;
    // The alpha stays out of the key and is put on when copying, so text that fades keeps its one
    // image.
    const uint32_t rgb = static_cast<uint32_t>(Channel(c.r)) << 16 |
                         static_cast<uint32_t>(Channel(c.g)) << 8 | Channel(c.b);
    const std::string head =
        command_.m_font + '|' + std::to_string(size64) + '|' + std::to_string(rgb) + '|';
    const std::string key = head + command_.m_text;
    // Whole pixels, so an unturned run lands on the pixel grid and can be copied without
    // filtering.
    const long px = std::lround(command_.m_dest.x);
    const long py = std::lround(command_.m_dest.y);
    const std::string slot = head + std::to_string(px) + ',' + std::to_string(py);
    CachedText* text = m_texts.Find(key);
    if (count_) {
        ++(text != nullptr ? m_textHits : m_textMisses);
    }
    if (text == nullptr && command_.m_rotation == 0.0f) {
        text = GrowText(slot, key, command_, rgb);
    }
    if (text == nullptr) {
        text = NewText(key, command_, rgb);
    }
    if (text == nullptr) {
        return nullptr;
    }
    // Noted after a hit as well, so the place knows its latest run and the next longer one can
    // start from it. Slots cost 1 each, so that cache counts places, not bytes.
    if (std::string* last = m_textSlots.Find(slot)) {
        *last = key;
    } else {
        m_textSlots.Insert(slot, key, 1);
    }
    rect_ = {static_cast<float>(px + text->m_offsetX), static_cast<float>(py + text->m_offsetY),
             static_cast<float>(text->m_width), static_cast<float>(text->m_height)};
    return text;
}

}  // namespace engine
