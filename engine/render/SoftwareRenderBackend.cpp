/*
 * Turns render commands into pixels in a memory buffer. Each command is sorted by kind, its
 * vertices are mapped to target pixels and appended to a draw list, and flush replays that list
 * onto the buffer. The list keeps bare pointers to texels, so whatever it samples must outlive the
 * flush; label images are held and placeholder pictures are cached for that reason. Frames and
 * render textures share the same Target code, but a render texture uses a temporary one whose rows
 * are copied back bottom-up.
 */
#include "engine/render/SoftwareRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/Placeholder.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/textures/Texture2D.h"

namespace eng {

namespace {

// None becomes Replace, which overwrites the target's alpha too. Normal and any value not listed
// end in the default branch.
raster::Blend rasterBlend(RenderTarget::Blend b) {
    using Blend = RenderTarget::Blend;
    switch (b) {
        case Blend::Additive: return raster::Blend::Additive;
        case Blend::Modulate: return raster::Blend::Modulate;
        case Blend::Multiply: return raster::Blend::Multiply;
        case Blend::None: return raster::Blend::Replace;
        case Blend::DstAlpha: return raster::Blend::DstAlpha;
        default: return raster::Blend::Normal;
    }
}

struct CachedPicture {
    PlaceholderImage image;
    uint64_t lastUse = 0;
};

}  // namespace

// Pending drawing is recorded in a draw list and runs at once before a
// callback, a read-out, or the end of a frame.
struct SoftwareRenderBackend::Target : RenderTarget {
    std::vector<uint32_t> pixels;  // RGBA8, rows top first
    raster::DrawList list;
    // Pending operations point into these pictures, so an entry may go only when no recorded
    // operation still samples it. Adding further entries does not move the pixels of existing
    // ones.
    std::unordered_map<std::string, CachedPicture> placeholders;
    // Label images drawn by the pending list stay alive until it runs.
    std::vector<std::shared_ptr<const TextImage>> heldTexts;
    // Reused from one draw to the next to save allocations. The draw list has its own vertex pool,
    // so overwriting these is fine once addTriangles returns.
    std::vector<raster::Vert> vertScratch;
    std::vector<int> triScratch;

    bool init(int w, int h) {
        width = std::max(1, w);
        height = std::max(1, h);
        pixels.assign(size_t(width) * size_t(height), 0u);
        return true;
    }

    // Only records a fill, so the buffer is unchanged until flush, and a clip in force limits the
    // fill as well.
    void clear(const Color4B& c) override { list.addFill(c); }

    void applyClip() override {
        const PixelRect* c = currentClip();
        // The draw list takes exclusive right and bottom edges: x = 10 with w = 5 passes 10 and
        // 15, covering pixels 10 to 14.
        if (c) list.setClip(c->x, c->y, c->x + c->w, c->y + c->h);
        else list.clearClip();
    }

    void evict() override {
        sweep(placeholders, [](CachedPicture&) {});
    }

    void flush() override {
        raster::Canvas canvas{pixels.data(), width, height};
        list.execute(canvas);
        // Must follow execute, because the operations just replayed sample these images through
        // raw pointers.
        heldTexts.clear();
    }

    raster::Image placeholderImage(const std::string& name, int w, int h) {
        const std::string& key = placeholderKey(name, w, h);
        auto it = placeholders.find(key);
        if (it == placeholders.end()) {
            CachedPicture c;
            c.image = makePlaceholderImage(name, w, h);
            it = placeholders.emplace(key, std::move(c)).first;
        }
        // Stamped on hits and misses alike, so a picture still in use carries the current frame
        // number.
        it->second.lastUse = frame;
        raster::Image out;
        out.rgba = it->second.image.rgba.data();
        out.width = it->second.image.width;
        out.height = it->second.image.height;
        return out;
    }

    // False when the texture has nothing to draw with.
    bool image(Texture2D* texture, raster::Image& out) {
        // A texture without pixels is drawn as a placeholder of its own size, with the default
        // clamping and bilinear sampling; its texture parameters are not consulted.
        if (!hasPixels(texture)) {
            out = placeholderImage(texture->getName(), texture->getPixelsWide(), texture->getPixelsHigh());
            return true;
        }
        int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        const auto& px = texture->getPixels();
        // Four bytes per texel are needed, so a 2 x 2 texture must hold at least 16. A shorter
        // buffer would let the sampler read past its end.
        if (w <= 0 || h <= 0 || px.size() < size_t(w) * size_t(h) * 4) return false;
        const TexParams& params = texture->getTexParameters();
        out.rgba = px.data();
        out.width = w;
        out.height = h;
        out.repeatU = params.wrapS == gl::REPEAT;
        out.repeatV = params.wrapT == gl::REPEAT;
        out.nearest = params.magFilter == gl::NEAREST;
        return true;
    }

    void drawCommand(const RenderCommand& cmd) override {
        switch (cmd.kind) {
            case CommandKind::Custom:
                // Runs what was recorded earlier, so the callback finds those pixels already in
                // the buffer.
                flush();
                if (cmd.custom) cmd.custom();
                return;
            case CommandKind::Text:
                drawText(cmd);
                return;
            case CommandKind::Lines:
                drawLines(cmd);
                return;
            case CommandKind::ClipBegin:
            case CommandKind::ClipEnd:
                return;  // handled by RenderTarget::draw
            case CommandKind::Triangles:
            case CommandKind::TriangleStrip: {
                raster::Image img;
                // An untextured command is drawn from its vertex colours alone, while one whose
                // texture has no usable pixels is dropped.
                if (cmd.texture && !image(cmd.texture, img)) return;
                drawGeometry(cmd, cmd.texture ? &img : nullptr, rasterBlend(classify(cmd.blend)));
                return;
            }
        }
    }

    void drawGeometry(const RenderCommand& cmd, const raster::Image* img, raster::Blend blend) {
        if (cmd.vertices.empty()) return;
        int base = 0, vcount = 0;
        triangleIndices(cmd, base, vcount, triScratch);
        if (triScratch.empty()) return;
        vertScratch.resize(size_t(vcount));
        for (int i = 0; i < vcount; ++i) {
            // Indices in triScratch count from base, so only that range is mapped: base 100 and
            // vcount 4 put vertices 100 to 103 into slots 0 to 3.
            const Vertex& v = cmd.vertices[size_t(base + i)];
            Vec2 p = map(v.pos);
            vertScratch[size_t(i)] = raster::Vert{p.x, p.y, v.tex.u, v.tex.v, v.color};
        }
        list.addTriangles(img, vertScratch.data(), vertScratch.size(), triScratch.data(), triScratch.size(), blend);
    }

    void drawLines(const RenderCommand& cmd) {
        Blend b = classify(cmd.blend);
        // DstAlpha would write source times target alpha, which leaves nothing where the target is
        // transparent, so lines blend normally instead.
        raster::Blend blend = rasterBlend(b == Blend::DstAlpha ? Blend::Normal : b);
        // Vertices are taken in pairs and an odd last one is ignored. Writing i + 1 < size, not i
        // < size - 1, keeps an empty list from wrapping around.
        for (size_t i = 0; i + 1 < cmd.vertices.size(); i += 2) {
            Vec2 a = map(cmd.vertices[i].pos), e = map(cmd.vertices[i + 1].pos);
            list.addLine(a.x, a.y, e.x, e.y, mul(cmd.vertices[i].color, cmd.color), blend);
        }
    }

    void drawText(const RenderCommand& cmd) {
        auto img = renderText(cmd);
        if (!img || img->rgba.empty()) return;
        heldTexts.push_back(img);
        // The image is the box rounded up to whole pixels, laid out from its
        // top-left: drawn at its own size it stays sharp. A bounded image of
        // a huge box is stretched to the box.
        float bw = cmd.text.box.width, bh = cmd.text.box.height;
        // A box 100.4 wide has a 101-pixel image, which matches the rounded-up box and is drawn
        // 101 wide. A box 5000 wide has an image capped at 4096, so the quad takes the box's 5000.
        // Below 1 the box sets no width and the image's own is used.
        float w = bw < 1 || img->width == int(std::ceil(bw)) ? float(img->width) : bw;
        float h = bh < 1 || img->height == int(std::ceil(bh)) ? float(img->height) : bh;
        // With y up, the image hangs from the top of the box: a height of 20.5 with a 21-row image
        // spans -0.5 to 20.5. Without a box height the bottom sits at 0.
        float top = bh >= 1 ? bh : h;
        RenderCommand quad;
        quad.kind = CommandKind::Triangles;
        const Vec2 corners[4] = {{0, top - h}, {w, top - h}, {0, top}, {w, top}};
        // Row 0 of the image is its top line, so v = 0 belongs to the upper corners.
        const Tex2F uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        for (int i = 0; i < 4; ++i) quad.vertices.push_back(Vertex{cmd.transform.apply(corners[i]), cmd.color, uv[i]});
        quad.indices = {0, 1, 2, 1, 3, 2};
        raster::Image text;
        text.rgba = img->rgba.data();
        text.width = img->width;
        text.height = img->height;
        Blend b = classify(cmd.blend);
        drawGeometry(quad, &text, rasterBlend(b == Blend::DstAlpha ? Blend::Normal : b));
    }

    // RGBA rows, top row first.
    void read(std::vector<uint8_t>& rgba) {
        // Recorded operations are not in the buffer until they are replayed.
        flush();
        rgba.resize(pixels.size() * 4);
        std::memcpy(rgba.data(), pixels.data(), rgba.size());
    }
};

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// Target, which the header only declares.
SoftwareRenderBackend::SoftwareRenderBackend() = default;
SoftwareRenderBackend::~SoftwareRenderBackend() = default;

bool SoftwareRenderBackend::init(int width, int height) {
    auto t = std::make_unique<Target>();
    if (!t->init(width, height)) {
        log("render: cannot create the off-screen target");
        return false;
    }
    // Replaces the old screen only after the new one is set up; pointers from framePixels into the
    // old one dangle from here on.
    _screen = std::move(t);
    return true;
}

const uint32_t* SoftwareRenderBackend::framePixels() const { return isReady() ? _screen->pixels.data() : nullptr; }

bool SoftwareRenderBackend::isReady() const { return _screen && !_screen->pixels.empty(); }
int SoftwareRenderBackend::getWidth() const { return _screen ? _screen->width : 0; }
int SoftwareRenderBackend::getHeight() const { return _screen ? _screen->height : 0; }

void SoftwareRenderBackend::drawFrame(const std::vector<RenderCommand>& commands) {
    if (!isReady()) return;
    _screen->drawFrame(commands, getDesignSize(), _clearColor);
}

void SoftwareRenderBackend::drawToTexture(Texture2D* target, const std::vector<RenderCommand>& commands, bool clear,
                                          const Color4F& clearColor) {
    renderToTexture(target, commands, clear, clearColor);
}

void SoftwareRenderBackend::renderToTexture(Texture2D* target, const std::vector<RenderCommand>& commands,
                                            bool clear, const Color4F& clearColor) {
    if (!target) return;
    int w = target->getPixelsWide(), h = target->getPixelsHigh();
    if (w <= 0 || h <= 0) return;
    Target t;
    if (!t.init(w, h)) {
        log("render: cannot create a %dx%d render target", w, h);
        return;
    }
    const auto& old = target->getPixels();
    // Keeping the old content needs a full set of pixels; with fewer, drawing starts from
    // transparent black.
    if (!clear && old.size() >= size_t(w) * h * 4) {
        // Start from the texture's pixels: drawn rows are top first, memory
        // row r is drawn row h-1-r when stored bottom-up.
        for (int y = 0; y < h; ++y) {
            // For a bottom-up texture with h = 4, drawn row 0 comes from stored row 3.
            int src = target->isBottomUp() ? h - 1 - y : y;
            std::memcpy(&t.pixels[size_t(y) * w], &old[size_t(src) * w * 4], size_t(w) * 4);
        }
    } else {
        // Clamping first keeps out-of-range colours from wrapping in the byte; 0.5 gives 127.5,
        // rounded to 128.
        auto to8 = [](float v) { return uint8_t(std::lround(clampf(v, 0, 1) * 255)); };
        t.clear(clear ? Color4B(to8(clearColor.r), to8(clearColor.g), to8(clearColor.b), to8(clearColor.a))
                      : Color4B(0, 0, 0, 0));
    }
    t.sx = t.sy = 1;
    for (const RenderCommand& cmd : commands) t.draw(cmd);
    // The commands have only been recorded so far, so this must run before the rows are copied
    // out.
    t.flush();
    std::vector<uint8_t> bottomUp(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        std::memcpy(&bottomUp[size_t(y) * w * 4], &t.pixels[size_t(h - 1 - y) * w], size_t(w) * 4);
    // The rows were flipped just above, hence the true flag, whatever order the texture used
    // before.
    target->setPixels(std::move(bottomUp), true);
}

bool SoftwareRenderBackend::readFrame(int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!isReady()) return false;
    width = _screen->width;
    height = _screen->height;
    _screen->read(rgba);
    return true;
}

}  // namespace eng
