#pragma once
// What the two backends share: a pixel target that walks a command list. It
// stretches the design space (y up) onto its pixels (exact fit, y down), keeps
// the clip stack, sorts blend functions into the few modes the targets draw
// and says when a picture is drawn as its placeholder. The software target
// (SoftwareRenderBackend.cpp) and the window target (WindowRenderBackend.cpp)
// put the pixels down.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace eng {

struct TextImage;

class RenderTarget {
public:
    enum class Blend { Normal, Additive, Modulate, Multiply, None, DstAlpha };
    static Blend classify(const BlendFunc& blend);

    // Target pixels, y down.
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };

    RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    virtual ~RenderTarget() = default;

    // A frame: `design` stretched onto the target, cleared to `clearColor`,
    // the commands in order, no clip left behind, everything drawn out.
    void drawFrame(const std::vector<RenderCommand>& commands, const Size& design, const Color4B& clearColor);
    // One command in the current mapping (clips are handled here).
    void draw(const RenderCommand& cmd);

    int width = 0, height = 0;
    float sx = 1, sy = 1;  // design (or target) space -> pixels

protected:
    // Uploads unused for this many frames are dropped.
    static constexpr uint64_t kEvictAfterFrames = 600;

    // A command that is neither a clip nor clipped away.
    virtual void drawCommand(const RenderCommand& cmd) = 0;
    virtual void clear(const Color4B& color) = 0;
    // The open clip changed (currentClip(), null when none).
    virtual void applyClip() = 0;
    // Every 120 frames: drop what has not been used for a while (see sweep).
    virtual void evict() {}
    // End of a frame: pending drawing goes to the pixels.
    virtual void flush() {}

    Vec2 map(const Vec2& p) const { return Vec2(p.x * sx, float(height) - p.y * sy); }
    const PixelRect* currentClip() const { return _clips.empty() ? nullptr : &_clips.back(); }
    void resetClip();

    // False when the picture is drawn as its placeholder: it is one, or its
    // pixels cannot be decoded (logged once per name).
    bool hasPixels(Texture2D* texture);
    // The label image of a Text command; null when there is nothing to draw
    // or no font.
    static std::shared_ptr<const TextImage> renderText(const RenderCommand& cmd);
    // Triangle indices of the command, strips unrolled; `base` and `vcount`
    // select the vertices they index.
    static void triangleIndices(const RenderCommand& cmd, int& base, int& vcount, std::vector<int>& out);
    static Color4B mul(const Color4B& a, const Color4B& b);
    // The cache key of a placeholder picture (name and size), built in a
    // buffer kept from call to call: looked up for every placeholder drawn,
    // it should cost no allocation.
    const std::string& placeholderKey(const std::string& name, int w, int h);

    // Drops the entries of a cache (values with `lastUse`) unused for
    // kEvictAfterFrames frames, calling drop(value) first.
    template <class Map, class Drop>
    void sweep(Map& map, Drop drop) {
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.lastUse + kEvictAfterFrames < frame) {
                drop(it->second);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    }

    uint64_t frame = 0;

private:
    PixelRect clipPixels(const Rect& r) const;
    void pushClip(const Rect& r);
    void popClip();
    bool clippedAway() const;

    // Open clips, each cut by the one before.
    std::vector<PixelRect> _clips;
    std::set<std::string> _loggedUndecodable;
    std::string _placeholderKey;
};

}  // namespace eng
