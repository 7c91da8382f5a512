#pragma once

// Internal to engine/platform: turns a draw list into pixels on any SDL renderer, so the
// window and the headless backend draw alike.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/LruCache.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/render/DrawList.h"

namespace engine {

class SdlDrawer {
public:
    // Rasterising beyond this many pixels in one frame reuses a cached size of the same art,
    // stretched, so a scaling animation never stalls a frame.
    static constexpr long kRasterPixelsPerFrame = 2'000'000;
    // With one thread to draw on, art this large is first shown from a quarter of its pixels
    // and rasterised at full size the frame after, so a screen's first frame is not held up.
    static constexpr long kQuickLookPixels = 1'000'000;

    explicit SdlDrawer(SDL_Renderer* renderer_);
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    // exact_ rasterises everything at the size it is drawn, whatever the budget, and always
    // draws (screenshots). Otherwise false, with nothing drawn, when the list is the one drawn
    // last and the picture on screen is still right.
    bool Draw(const DrawList& list_, bool exact_);
    // The window lost its pixels (exposed, restored): the next frame draws in full.
    void Invalidate();

    size_t CachedBytes() const { return m_sprites.Bytes() + m_shapes.Bytes() + m_texts.Bytes(); }

    // How many threads rasterise the art a frame needs first (1: all on the drawing thread).
    static void SetRasterThreads(int threads_);
    // Keeps the art those threads rasterise in folder_, and takes it from there when it is
    // kept already; empty (the default) keeps nothing.
    static void SetArtCacheFolder(const std::string& folder_);

    // How the text images are kept, for benchmarks and tests.
    struct TextCacheStats {
        size_t m_entries = 0;
        size_t m_bytes = 0;
        size_t m_budget = 0;
        uint64_t m_hits = 0;
        uint64_t m_misses = 0;
        uint64_t m_texturesMade = 0;
    };
    TextCacheStats TextStats() const;

    // What the last drawn frame cost, for benchmarks and tests.
    struct FrameStats {
        // Pixels copied from textures (into the kept layer too), in window areas.
        double m_windowAreas = 0.0;
        size_t m_layerCommands = 0;  // of the frame's commands, those the kept layer drew
        bool m_layerBuilt = false;   // the layer was drawn anew for this frame
    };
    const FrameStats& LastFrame() const { return m_frame; }
    // Off draws every frame whole, as the picture to compare the layered drawing with.
    void SetLayerKept(bool kept_) { m_layerKept = kept_; }

private:
    struct SvgSource {
        std::string m_bytes;
        std::array<uint8_t, 16> m_digest{};
        bool m_usable = false;
        float m_aspect = 0.0f;  // natural width / height, once known
        std::string m_lastKey;  // the size rasterised last, for the over-budget fallback
        bool m_quick = false;   // m_lastKey is a quick first look, the full size yet to come
    };
    // A texture and where it sits from the point it is drawn at.
    struct CachedTexture {
        TexturePtr m_texture;
        int m_offsetX = 0;
        int m_offsetY = 0;
    };
    // A run of text in its colour. A line being typed keeps its image and room to grow, so each
    // new character merges into it in place instead of making a new texture per prefix.
    struct CachedText {
        TexturePtr m_texture;
        int m_offsetX = 0;
        int m_offsetY = 0;
        int m_width = 0;  // of the image, from the texture's left
        int m_height = 0;
        SurfacePtr m_surface;  // the growing image, as wide as the texture
        int m_minX = 0;
        size_t m_glyphs = 0;  // merged into m_surface so far
    };
    struct Target {
        SDL_FRect m_rect;
        SDL_FPoint m_centre;  // of rotation, relative to m_rect
    };

    // The pixels a command may touch, in whole pixels; empty when it draws nothing.
    struct Reach {
        int m_x0 = 0;
        int m_y0 = 0;
        int m_x1 = 0;
        int m_y1 = 0;
        bool Empty() const { return m_x1 <= m_x0 || m_y1 <= m_y0; }
        bool Meets(const Reach& other_) const {
            return !Empty() && !other_.Empty() && m_x0 < other_.m_x1 && other_.m_x0 < m_x1 &&
                   m_y0 < other_.m_y1 && other_.m_y0 < m_y1;
        }
    };

    // The commands that have stayed the same from one frame to the next (the sky, the
    // board, the scenery, the HUD's bars) are drawn once into a layer and reused while they
    // stay so. Still commands drawn after moving ones join it when they share no pixel with
    // those: drawn first, they come out the same.
    static constexpr size_t kMinLayerCommands = 2;
    // The layer is drawn anew for settled commands covering 1/kRepickShare of the window.
    static constexpr long kRepickShare = 50;
    void DrawPicked(const DrawList& list_, bool layer_);
    void Clear(const Color& colour_);
    // Picks into m_pick the commands the layer draws, and builds or keeps it.
    void UpdateLayer(const DrawList& list_, bool sameOutput_);
    // True when the kept layer's commands are all in list_, in order, and none shares a pixel
    // with a command of list_ before it that is not in the layer; marks them in m_pick.
    bool LayerStillFits(const DrawList& list_);
    // Marks in m_pick the commands of list_ also in last frame's list, in order.
    void MarkUnchanged(const DrawList& list_);
    // Keeps in m_pick only the marked commands that no unmarked one before them reaches.
    void DropReached(const DrawList& list_);
    size_t PickSignature(const DrawList& list_) const;
    void BuildLayer(const DrawList& list_);
    const Reach& ReachAt(const DrawList& list_, size_t index_);
    Reach ReachOf(const DrawCommand& command_);
    void CountCopy(const SDL_FRect& rect_);

    // False when the clip leaves nothing to draw.
    bool ApplyClip(const DrawCommand& command_);
    // Rasterises, on several threads, the art the range draws that no texture holds yet.
    void PrepareSprites(const DrawList& list_, bool layer_);
    void DrawSprite(const DrawCommand& command_);
    void DrawRoundedRect(const DrawCommand& command_);
    // The panel's image, whose texture sits m_offsetX pixels out from the rect on every side.
    CachedTexture* ShapeFor(const SDL_Rect& px_, const DrawCommand& command_);
    // count_: false when the lookup was counted already this frame.
    void DrawText(const DrawCommand& command_, bool count_);
    // The run's image, found or made, and where it is drawn.
    CachedText* TextFor(const DrawCommand& command_, SDL_FRect& rect_, bool count_);
    CachedText* NewText(const std::string& key_, const DrawCommand& command_, uint32_t rgb_);
    // Null unless the slot showed a shorter start of this run last.
    CachedText* GrowText(const std::string& slot_, const std::string& key_,
                         const DrawCommand& command_, uint32_t rgb_);
    // coloured_: the texture holds its colour already; only the command's alpha applies.
    // source_: the part of the texture drawn, when not all of it.
    void Blit(SDL_Texture* texture_, const DrawCommand& command_, const Target& target_,
              bool coloured_ = false, const SDL_Rect* source_ = nullptr);
    bool OnScreen(const DrawCommand& command_) const;
    SvgSource& Source(const std::string& path_);
    SDL_Texture* SpriteTexture(const std::string& path_, int width_, int height_);
    // The art at half its size each way, standing in for the full size until the next frame.
    SDL_Texture* QuickLook(SvgSource& source_, const std::string& path_, int width_, int height_);
    SurfacePtr RasterSvg(SvgSource& source_, const std::string& path_, int width_, int height_);
    static TexturePtr Upload(SDL_Renderer* renderer_, SDL_Surface& surface_);

    SDL_Renderer* m_renderer;
    int m_outputW = 0;
    int m_outputH = 0;
    bool m_exact = false;
    long m_rasterBudget = 0;
    bool m_clipOn = false;
    SDL_Rect m_clip{};
    std::unordered_map<std::string, SvgSource> m_svgs;
    LruCache<TexturePtr> m_sprites{160u << 20};
    LruCache<CachedTexture> m_shapes{64u << 20};
    LruCache<CachedText> m_texts{32u << 20};
    // Per place on screen (and font, size, colour): the run drawn there last.
    LruCache<std::string> m_textSlots{256};  // one "byte" per place
    uint64_t m_textHits = 0;
    uint64_t m_textMisses = 0;
    uint64_t m_textTextures = 0;

    DrawList m_last;
    bool m_lastValid = false;
    int m_lastW = 0;
    int m_lastH = 0;
    TexturePtr m_layer;
    std::vector<DrawCommand> m_layerCommands;  // what it holds, in order; empty: none
    std::vector<Reach> m_layerReach;           // of each of them
    bool m_layerExact = false;
    bool m_standInUsed = false;
    bool m_quickShown = false;  // a quick first look is on screen: the next frame draws
    // Per command of the frame: 1 when the layer draws it.
    std::vector<char> m_pick;
    // Per command of the frame: its reach once known, for the conflict checks.
    std::vector<Reach> m_reach;
    std::vector<char> m_reachKnown;
    std::vector<char> m_held;      // scratch: the layer's own pick while another is weighed
    bool m_layerConflict = false;  // set by LayerStillFits
    std::vector<Reach> m_after;    // scratch: the reach of commands drawn over the layer
    size_t m_candidate = 0;  // the still commands picked last frame, made a layer if they hold
    FrameStats m_frame;
    bool m_layerKept = true;
};

}  // namespace engine
