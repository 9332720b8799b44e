/*
 * Turns a command list into pixels by one of two routes: a window drawn directly through SDL's
 * renderer, or a software target whose drawing is queued in a raster list and run later into a
 * pixel buffer. Both share the nested Target, which holds the scale from design space to y-down
 * pixels, the clip stack and the picture caches. drawFrame sets the scale, advances the frame
 * counter that ages the caches, clears, and hands each command to Target::draw; drawToTexture runs
 * its list on a temporary software target and stores the result in the texture. initHeadless or
 * initWithWindow must succeed first, since drawFrame, readFrame and present do nothing without a
 * ready screen.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Placeholder.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/textures/Texture2D.h"

namespace eng {

namespace {

// Window textures are ARGB8888: SDL's software fallback has fast paths for
// it, RGBA byte order would be several times slower.
constexpr uint32_t kPixelFormat = SDL_PIXELFORMAT_ARGB8888;
// Uploads unused for this many frames are dropped.
constexpr uint64_t kEvictAfterFrames = 600;

enum class Blend { Normal, Additive, Modulate, Multiply, None, DstAlpha };

// Reduces a source/destination factor pair to the few modes both routes can draw. A destination of
// ONE means Additive whatever the source factor is, and a pair that no test matches, such as
// ordinary alpha blending, becomes Normal.
Blend classify(const BlendFunc& b) {
    if (b.src == gl::ONE && b.dst == gl::ZERO) return Blend::None;
    if (b.src == gl::DST_ALPHA && b.dst == gl::ZERO) return Blend::DstAlpha;
    if (b.dst == gl::ONE) return Blend::Additive;
    if ((b.src == gl::DST_COLOR && b.dst == gl::ZERO) || (b.src == gl::ZERO && b.dst == gl::SRC_COLOR))
        return Blend::Modulate;
    if (b.src == gl::DST_COLOR && b.dst == gl::ONE_MINUS_SRC_ALPHA) return Blend::Multiply;
    if (b.src == gl::ONE && b.dst == gl::ONE_MINUS_SRC_COLOR) return Blend::Additive;  // screen, near enough
    return Blend::Normal;
}

// DstAlpha has no case here and would come out as plain blending; the windowed callers replace it
// with Normal before they ask.
SDL_BlendMode sdlMode(Blend b) {
    switch (b) {
        case Blend::Additive: return SDL_BLENDMODE_ADD;
        case Blend::Modulate: return SDL_BLENDMODE_MOD;
        case Blend::Multiply: return SDL_BLENDMODE_MUL;
        case Blend::None: return SDL_BLENDMODE_NONE;
        default: return SDL_BLENDMODE_BLEND;
    }
}

raster::Blend rasterBlend(Blend b) {
    switch (b) {
        case Blend::Additive: return raster::Blend::Additive;
        case Blend::Modulate: return raster::Blend::Modulate;
        case Blend::Multiply: return raster::Blend::Multiply;
        case Blend::None: return raster::Blend::Replace;
        case Blend::DstAlpha: return raster::Blend::DstAlpha;
        default: return raster::Blend::Normal;
    }
}

// Multiplies channel by channel with 255 standing for one. The division truncates: 128 * 128 / 255
// gives 64, while a factor of 255 leaves the other colour unchanged.
Color4B mul(const Color4B& a, const Color4B& b) {
    return Color4B(uint8_t(a.r * b.r / 255), uint8_t(a.g * b.g / 255), uint8_t(a.b * b.b / 255),
                   uint8_t(a.a * b.a / 255));
}

struct CachedPicture {
    PlaceholderImage image;
    uint64_t lastUse = 0;
};

// One uploaded SDL texture. w and h are the size of the image, doubled on a tiled axis but without
// the padding column and row, so texture coordinates scale to real texels. lastUse is the frame
// number that evict compares.
struct CachedTex {
    SDL_Texture* tex = nullptr;
    uint64_t version = 0;
    int w = 0, h = 0;
    uint64_t lastUse = 0;
};

// RGBA rows (in memory order) into an ARGB texture, optionally tiled 2 x 2
// for repeat wrapping. `pad` adds a copy of the last column and row: SDL's
// software triangles sample u * (width - 1), so with the pad u * width picks
// the right texel and u = 1 still lands on the edge colour.
SDL_Texture* uploadRGBA(SDL_Renderer* r, const uint8_t* rgba, int w, int h, bool tileU, bool tileV, bool nearest,
                        bool pad) {
    if (w <= 0 || h <= 0) return nullptr;
    std::vector<uint32_t> argb(size_t(w) * h);
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint8_t* p = rgba + i * 4;
        // ARGB8888 is defined by the value of the 32-bit word, so shifting works on either byte
        // order: bytes 1, 2, 3, 4 become 0x04010203.
        argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    int tw = tileU ? w * 2 : w, th = tileV ? h * 2 : h;
    int pw = pad ? tw + 1 : tw, ph = pad ? th + 1 : th;
    std::vector<uint32_t> tiled;
    const uint32_t* data = argb.data();
    if (tileU || tileV || pad) {
        tiled.resize(size_t(pw) * ph);
        for (int y = 0; y < ph; ++y) {
            // The min keeps the padding row on the last real row, and the modulo then wraps the
            // tiled rows. With h = 2, tiled and padded, y = 0..4 reads source rows 0, 1, 0, 1, 1.
            // Columns follow the same rule.
            int sy = std::min(y, th - 1) % h;
            for (int x = 0; x < pw; ++x) tiled[size_t(y) * pw + x] = argb[size_t(sy) * w + (std::min(x, tw - 1) % w)];
        }
        data = tiled.data();
    }
    SDL_Texture* t = SDL_CreateTexture(r, kPixelFormat, SDL_TEXTUREACCESS_STATIC, pw, ph);
    if (!t) return nullptr;
    // The pitch is in bytes, four for each pixel of the padded width.
    SDL_UpdateTexture(t, nullptr, data, pw * 4);
    SDL_SetTextureScaleMode(t, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return t;
}

}  // namespace

// A window draws through SDL's renderer; software targets (the headless
// screen, render textures) through our own rasteriser into `pixels`.
struct SdlRenderBackend::Target {
    SDL_Renderer* renderer = nullptr;  // windowed only
    bool windowed = false;
    std::vector<uint32_t> pixels;      // software: RGBA8, rows top first
    // Software drawing queued since the last flush; `pixels` shows it only after flushSoft.
    raster::DrawList list;
    std::unordered_map<std::string, CachedPicture> softPlaceholders;
    // Label images drawn by the pending list stay alive until it runs.
    std::vector<std::shared_ptr<const TextImage>> heldTexts;
    std::vector<raster::Vert> vertScratch;
    bool padTextures = true;  // software rasteriser (see uploadRGBA)
    int width = 0, height = 0;
    // design (or target) space -> pixels
    float sx = 1, sy = 1;
    // Raised once per drawFrame. Cache entries are stamped with it on use.
    uint64_t frame = 0;
    std::unordered_map<uint64_t, CachedTex> textures;      // Texture2D id * 2 + tiled
    std::unordered_map<std::string, CachedTex> placeholders;
    std::unordered_map<uint64_t, CachedTex> texts;
    // Names already reported, so a picture that cannot be decoded is logged once and not on every
    // frame.
    std::set<std::string> loggedUndecodable;
    bool loggedCpuBlend = false;
    std::vector<int> triScratch;
    // Open clips in target pixels (y down), each cut by the one before.
    std::vector<SDL_Rect> clips;

    Target() = default;
    // The target owns its SDL renderer and textures through raw pointers, so a copy would destroy
    // them twice.
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // Sizes below 1 are raised to 1, so the buffer is never empty and isReady can use that as its
    // test. The pixels start as transparent black.
    bool initSoftware(int w, int h) {
        width = std::max(1, w);
        height = std::max(1, h);
        pixels.assign(size_t(width) * size_t(height), 0u);
        return true;
    }

    void dropTextures() {
        for (auto& t : textures) SDL_DestroyTexture(t.second.tex);
        for (auto& t : placeholders) SDL_DestroyTexture(t.second.tex);
        for (auto& t : texts) SDL_DestroyTexture(t.second.tex);
        textures.clear();
        placeholders.clear();
        texts.clear();
        softPlaceholders.clear();
    }

    // Textures go first: SDL_DestroyRenderer also frees the textures made by it, and destroying
    // them afterwards would use dead pointers.
    ~Target() {
        dropTextures();
        if (renderer) SDL_DestroyRenderer(renderer);
    }

    // Sweeps only on every 120th frame. A picture last used in frame 100 becomes stale after frame
    // 700 and is dropped by the sweep at 720. drawFrame calls this before it queues or draws
    // anything of the new frame, and a dropped picture is simply built again on its next use.
    void evict() {
        if (frame % 120 != 0) return;
        auto sweep = [this](auto& map) {
            for (auto it = map.begin(); it != map.end();) {
                if (it->second.lastUse + kEvictAfterFrames < frame) {
                    SDL_DestroyTexture(it->second.tex);
                    it = map.erase(it);
                } else {
                    ++it;
                }
            }
        };
        sweep(textures);
        sweep(placeholders);
        sweep(texts);
        for (auto it = softPlaceholders.begin(); it != softPlaceholders.end();) {
            if (it->second.lastUse + kEvictAfterFrames < frame) it = softPlaceholders.erase(it);
            else ++it;
        }
    }

    // Scales to pixels and turns y over, since design space runs upwards and pixel rows run
    // downwards. With height 600 and sy = 2, y = 100 lands on 400.
    SDL_FPoint map(const Vec2& p) const { return SDL_FPoint{p.x * sx, float(height) - p.y * sy}; }

    // --- textures ---
    struct Resolved {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;  // of the uploaded image
        bool tileU = false, tileV = false;
    };

    Resolved placeholderTexture(const std::string& name, int w, int h) {
        // The size belongs to the key because the image is made for it. The separator keeps a name
        // ending in digits apart from the width: "a1" at 2x3 and "a" at 12x3 stay different.
        std::string key = name + '\x1f' + std::to_string(w) + 'x' + std::to_string(h);
        auto it = placeholders.find(key);
        if (it == placeholders.end()) {
            PlaceholderImage img = makePlaceholderImage(name, w, h);
            CachedTex c;
            c.tex = uploadRGBA(renderer, img.rgba.data(), img.width, img.height, false, false, false, padTextures);
            c.w = img.width;
            c.h = img.height;
            it = placeholders.emplace(key, c).first;
        }
        it->second.lastUse = frame;
        return Resolved{it->second.tex, it->second.w, it->second.h};
    }

    // Finds or makes the SDL texture for a picture. Placeholders are answered first; a picture
    // without pixels gets one attempt to load them, and on failure a placeholder of the same size
    // takes its place. A null texture yields an empty result, which means flat colour to
    // drawResolved.
    Resolved resolve(Texture2D* texture) {
        if (!texture) return {};
        if (texture->isPlaceholder())
            return placeholderTexture(texture->getName(), texture->getPixelsWide(), texture->getPixelsHigh());
        if (!texture->hasPixels() && !texture->loadPixels()) {
            if (loggedUndecodable.insert(texture->getName()).second)
                log("render: cannot decode %s, drawn as a placeholder", texture->getName().c_str());
            return placeholderTexture(texture->getName(), texture->getPixelsWide(), texture->getPixelsHigh());
        }
        const TexParams& params = texture->getTexParameters();
        bool tileU = params.wrapS == gl::REPEAT, tileV = params.wrapT == gl::REPEAT;
        bool nearest = params.magFilter == gl::NEAREST;
        uint64_t key = texture->getId() * 2 + ((tileU || tileV) ? 1 : 0);
        CachedTex& c = textures[key];
        // Uploads on first use and again when the texture's version has moved on, destroying the
        // old upload first so it does not leak. A pixel buffer too short for its size leaves a
        // null entry, which is tried again on the next use.
        if (!c.tex || c.version != texture->getVersion()) {
            if (c.tex) SDL_DestroyTexture(c.tex);
            int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
            const auto& px = texture->getPixels();
            c.tex = px.size() >= size_t(w) * h * 4
                        ? uploadRGBA(renderer, px.data(), w, h, tileU, tileV, nearest, padTextures)
                        : nullptr;
            c.version = texture->getVersion();
            c.w = tileU ? w * 2 : w;
            c.h = tileV ? h * 2 : h;
        } else {
            // The filter is not part of the key or the version, so a cached upload has its scale
            // mode set again each time.
            SDL_SetTextureScaleMode(c.tex, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        }
        c.lastUse = frame;
        return Resolved{c.tex, c.w, c.h, tileU, tileV};
    }

    // Keyed by the image's id with no version check, so the pixels behind one id must not change
    // while its upload is cached.
    SDL_Texture* textTexture(const TextImage& img) {
        CachedTex& c = texts[img.id];
        if (!c.tex) {
            c.tex = uploadRGBA(renderer, img.rgba.data(), img.width, img.height, false, false, false, padTextures);
            c.w = img.width;
            c.h = img.height;
        }
        c.lastUse = frame;
        return c.tex;
    }

    // --- clipping ---
    // The pixels whose centres lie in a design-space rect, as for filled
    // shapes, so a sprite filling the view exactly is drawn whole.
    SDL_Rect clipPixels(const Rect& r) const {
        // Returns the first pixel whose centre is at or beyond the edge: 10.5 gives 10 and 10.6
        // gives 11. Used for both sides, it makes half-open ranges, so rects that share an edge
        // share no pixel. The negated comparisons send NaN to 0, and limiting to hi before the
        // cast keeps huge values from overflowing int.
        auto edge = [](float f, int hi) {
            f -= 0.5f;
            if (!(f > 0)) return 0;
            if (!(f < float(hi))) return hi;
            return int(std::ceil(f));
        };
        int x0 = edge(r.getMinX() * sx, width), x1 = edge(r.getMaxX() * sx, width);
        // Turning y over swaps the edges: the rect's largest y becomes its top pixel row.
        int y0 = edge(float(height) - r.getMaxY() * sy, height), y1 = edge(float(height) - r.getMinY() * sy, height);
        return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }

    // Passes the innermost clip to whichever route is in use. The top of the stack is enough,
    // because pushClip has already cut it by the clips around it.
    void applyClip() {
        if (clips.empty()) {
            if (windowed) SDL_RenderSetClipRect(renderer, nullptr);
            else list.clearClip();
            return;
        }
        const SDL_Rect& c = clips.back();
        if (windowed) SDL_RenderSetClipRect(renderer, &c);
        else list.setClip(c.x, c.y, c.x + c.w, c.y + c.h);
    }

    void pushClip(const Rect& r) {
        SDL_Rect c = clipPixels(r);
        if (!clips.empty()) {
            const SDL_Rect& outer = clips.back();
            int x0 = std::max(c.x, outer.x), y0 = std::max(c.y, outer.y);
            int x1 = std::min(c.x + c.w, outer.x + outer.w), y1 = std::min(c.y + c.h, outer.y + outer.h);
            // An outer clip covering x 10 to 50 and an inner one covering 40 to 80 leave 40 to 50,
            // width 10. Clips that do not meet would give a negative size, which is held at 0 so
            // clippedAway can recognise it.
            c = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        }
        clips.push_back(c);
        applyClip();
    }

    void popClip() {
        if (clips.empty()) return;  // an unmatched end
        clips.pop_back();
        applyClip();
    }

    void resetClip() {
        clips.clear();
        applyClip();
    }

    bool clippedAway() const { return !clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0); }

    // --- drawing ---
    void clear(const Color4B& c) {
        // The software fill goes into the list like any other drawing, so it keeps its place
        // before the commands that follow.
        if (!windowed) {
            list.addFill(c);
            return;
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer);
    }

    // Sends one command down the windowed or the software route. Clip commands are handled before
    // the clippedAway test: skipping a begin or an end inside an empty clip would unbalance the
    // stack for the rest of the list.
    void draw(const RenderCommand& cmd) {
        if (cmd.kind == CommandKind::ClipBegin) {
            pushClip(cmd.clipRect);
            return;
        }
        if (cmd.kind == CommandKind::ClipEnd) {
            popClip();
            return;
        }
        // Inside an empty clip nothing can show, so geometry and text are dropped before textures
        // are resolved or labels rendered. Callbacks still run.
        if (clippedAway() && cmd.kind != CommandKind::Custom) return;
        if (!windowed) {
            softDraw(cmd);
            return;
        }
        switch (cmd.kind) {
            case CommandKind::Custom:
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
                return;  // handled in draw()
            case CommandKind::Triangles:
            case CommandKind::TriangleStrip: {
                Blend b = classify(cmd.blend);
                if (b == Blend::DstAlpha) {
                    if (!loggedCpuBlend) {
                        loggedCpuBlend = true;
                        log("render: destination-alpha blending needs a software target; drawn normally");
                    }
                    b = Blend::Normal;
                }
                drawGeometry(cmd, b, false);
                return;
            }
        }
    }

    void drawLines(const RenderCommand& cmd) {
        SDL_SetRenderDrawBlendMode(renderer, sdlMode(classify(cmd.blend) == Blend::DstAlpha ? Blend::Normal
                                                                                           : classify(cmd.blend)));
        // Each pair makes one segment in the colour of its first vertex, tinted by the command's
        // colour; a leftover odd vertex is ignored. Writing the test as i + 1 < size avoids an
        // unsigned underflow on an empty list.
        for (size_t i = 0; i + 1 < cmd.vertices.size(); i += 2) {
            Color4B c = mul(cmd.vertices[i].color, cmd.color);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_FPoint a = map(cmd.vertices[i].pos), b = map(cmd.vertices[i + 1].pos);
            SDL_RenderDrawLineF(renderer, a.x, a.y, b.x, b.y);
        }
    }

    // Renders the label to an image, then draws it as a textured quad with the command's colour on
    // all four vertices. An unrotated label can therefore take the plain copy in tryCopy, while a
    // rotated one goes through triangles.
    void drawText(const RenderCommand& cmd) {
        if (cmd.text.text.empty() || cmd.color.a == 0) return;
        TextInfo info = cmd.text;
        // Bitmap fonts come as .fnt files, which SDL_ttf cannot open.
        if (info.bitmapFont) info.fontFile.clear();
        auto img = TextRasterizer::getInstance().render(info);
        if (!img) return;
        SDL_Texture* tex = textTexture(*img);
        if (!tex) return;
        // A box side below 1 counts as not given, and the image's own size is used for it.
        float w = info.box.width >= 1 ? info.box.width : float(img->width);
        float h = info.box.height >= 1 ? info.box.height : float(img->height);
        RenderCommand quad;
        quad.kind = CommandKind::Triangles;
        quad.blend = cmd.blend;
        const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
        // v = 0 is the image's top row, so the two upper corners take v = 0 and the lower ones v =
        // 1.
        const Tex2F uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        for (int i = 0; i < 4; ++i) quad.vertices.push_back(Vertex{cmd.transform.apply(corners[i]), cmd.color, uv[i]});
        quad.indices = {0, 1, 2, 1, 3, 2};
        Resolved r{tex, img->width, img->height};
        Blend b = classify(cmd.blend);
        drawResolved(quad, r, b == Blend::DstAlpha ? Blend::Normal : b, false);
    }

    void drawGeometry(const RenderCommand& cmd, Blend blend, bool coverageOnly) {
        Resolved r;
        if (cmd.texture && !coverageOnly) {
            r = resolve(cmd.texture);
            // A textured command whose upload failed is dropped. Passing the empty result on would
            // fill the shape with flat colour.
            if (!r.tex) return;
        }
        drawResolved(cmd, r, blend, coverageOnly);
    }

    // Triangle indices of the command (strips unrolled).
    static void triangleIndices(const RenderCommand& cmd, int& base, int& vcount, std::vector<int>& out) {
        // The indices written to `out` count from `base`, not from the start of the command's
        // vertices, and vcount is the number of vertices they may address. Callers have to add
        // base when they read a vertex.
        out.clear();
        base = 0;
        vcount = int(cmd.vertices.size());
        if (cmd.kind == CommandKind::TriangleStrip) {
            // `first`/`count` select part of the vertices; a list holding just
            // the drawn part (count of them) is taken whole.
            int first = cmd.first, count = cmd.count;
            if (count <= 0) count = vcount - std::max(0, first);
            if (first < 0) first = 0;
            // A range that runs past the end is read as a list holding just the drawn part: first
            // = 8, count = 4 with 4 vertices gives base 0 and all 4. The count is cut to the
            // vertices present, so reads stay in bounds.
            if (first + count > vcount) {
                first = 0;
                count = std::min(count, vcount);
            }
            base = first;
            vcount = count;
            for (int i = 0; i + 2 < count; ++i) {
                // Each odd triangle swaps its first two indices to keep the winding of the even
                // ones: four strip vertices give 0, 1, 2 and 2, 1, 3.
                if (i % 2 == 0) out.insert(out.end(), {i, i + 1, i + 2});
                else out.insert(out.end(), {i + 1, i, i + 2});
            }
            return;
        }
        if (!cmd.indices.empty()) {
            // Indices beyond the vertices are left out, and the tail is cut to whole triangles, so
            // 7 indices become 6.
            for (uint16_t idx : cmd.indices)
                if (idx < vcount) out.push_back(idx);
            out.resize(out.size() / 3 * 3);
        } else {
            // Without indices, each three vertices in turn form a triangle, and one or two left
            // over are ignored.
            for (int i = 0; i + 2 < vcount; i += 3) out.insert(out.end(), {i, i + 1, i + 2});
        }
    }

    // An axis-aligned quad with one colour is a plain (flipped) copy, far
    // faster in the software renderer than triangles.
    bool tryCopy(const RenderCommand& cmd, const Resolved& r, SDL_BlendMode mode, bool coverageOnly) {
        // The result tells whether the command is finished with: true also covers a quad too thin
        // to fill, and false sends it to the triangle path in drawResolved. Only four vertices
        // with six indices can qualify.
        if (cmd.kind != CommandKind::Triangles || cmd.vertices.size() != 4 || cmd.indices.size() != 6) return false;
        // A source rect cannot express wrapping, so repeating textures go to the triangle path.
        if (r.tileU || r.tileV) return false;
        const auto& v = cmd.vertices;
        for (int i = 1; i < 4; ++i)
            if (v[i].color != v[0].color) return false;
        SDL_FPoint p[4];
        for (int i = 0; i < 4; ++i) p[i] = map(v[i].pos);
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (int i = 1; i < 4; ++i) {
            minX = std::min(minX, p[i].x); maxX = std::max(maxX, p[i].x);
            minY = std::min(minY, p[i].y); maxY = std::max(maxY, p[i].y);
        }
        const float eps = 1e-3f;
        float umin = 1, umax = 0, vmin = 1, vmax = 0;
        bool uGrowsWithX = true, vGrowsWithY = true;
        for (int i = 0; i < 4; ++i) {
            // Every corner has to sit on an extreme in both x and y. A quad turned by 45 degrees
            // has corners halfway along a side of its bounds and is refused here.
            bool left = std::fabs(p[i].x - minX) < eps, right = std::fabs(p[i].x - maxX) < eps;
            bool top = std::fabs(p[i].y - minY) < eps, bottom = std::fabs(p[i].y - maxY) < eps;
            if (!(left || right) || !(top || bottom)) return false;
            umin = std::min(umin, v[i].tex.u); umax = std::max(umax, v[i].tex.u);
            vmin = std::min(vmin, v[i].tex.v); vmax = std::max(vmax, v[i].tex.v);
        }
        if (maxX - minX < eps || maxY - minY < eps) return true;  // nothing to fill
        // u must depend on x only and v on y only.
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                // Corners in one column must share u and corners in one row must share v; a
                // picture turned by 90 degrees inside an upright quad fails this.
                if (std::fabs(p[i].x - p[j].x) < eps && std::fabs(v[i].tex.u - v[j].tex.u) > 1e-6f) return false;
                if (std::fabs(p[i].y - p[j].y) < eps && std::fabs(v[i].tex.v - v[j].tex.v) > 1e-6f) return false;
                // If the corner further left has the larger u, the picture is mirrored, and the
                // copy below needs a horizontal flip. The next line does the same for rows.
                if (p[i].x < p[j].x - eps && v[i].tex.u > v[j].tex.u) uGrowsWithX = false;
                if (p[i].y < p[j].y - eps && v[i].tex.v > v[j].tex.v) vGrowsWithY = false;
            }
        }
        SDL_FRect dst{minX, minY, maxX - minX, maxY - minY};
        const Color4B& c = v[0].color;
        if (!r.tex) {
            SDL_SetRenderDrawBlendMode(renderer, mode);
            if (coverageOnly) SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
            else SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer, &dst);
            return true;
        }
        // Coordinates outside 0..1 reach past the image, and a source rect cannot do that. The
        // triangle path clamps them.
        if (umin < 0 || vmin < 0 || umax > 1 || vmax > 1) return false;
        SDL_Rect src;
        src.x = int(std::lround(umin * r.w));
        src.y = int(std::lround(vmin * r.h));
        // Both edges are rounded and the width is taken from the results, so neighbouring regions
        // of one sheet meet without a gap: u from 0.25 to 0.5 on 64 texels gives x = 16 and w =
        // 16.
        src.w = int(std::lround(umax * r.w)) - src.x;
        src.h = int(std::lround(vmax * r.h)) - src.y;
        // A region that rounds to no texels at all, such as a stretched single point, is still
        // drawn as triangles.
        if (src.w <= 0 || src.h <= 0) return false;
        int flip = SDL_FLIP_NONE;
        if (!uGrowsWithX) flip |= SDL_FLIP_HORIZONTAL;
        if (!vGrowsWithY) flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureBlendMode(r.tex, mode);
        // Colour and alpha modulation stay on the SDL texture, which is cached and shared, so they
        // are set anew before each copy.
        SDL_SetTextureColorMod(r.tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(r.tex, c.a);
        if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer, r.tex, &src, &dst);
        else SDL_RenderCopyExF(renderer, r.tex, &src, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
        return true;
    }

    // The last step of windowed drawing: the quick copy is tried first, then triangles, either
    // shifted for repeat or indexed as they are. r.tex may be null, in which case the vertex
    // colours fill the shape.
    void drawResolved(const RenderCommand& cmd, const Resolved& r, Blend blend, bool coverageOnly) {
        if (cmd.vertices.empty()) return;
        SDL_BlendMode mode = sdlMode(blend);
        if (tryCopy(cmd, r, mode, coverageOnly)) return;

        int base = 0, vcount = 0;
        std::vector<int> tris;
        triangleIndices(cmd, base, vcount, tris);
        if (tris.empty()) return;

        auto vertexAt = [&](int i) {
            const Vertex& v = cmd.vertices[size_t(base + i)];
            SDL_Vertex s;
            s.position = map(v.pos);
            if (coverageOnly) s.color = SDL_Color{255, 255, 255, 255};
            else s.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
            s.tex_coord = SDL_FPoint{v.tex.u, v.tex.v};
            return s;
        };

        std::vector<SDL_Vertex> verts;
        if (r.tex && (r.tileU || r.tileV)) {
            // Repeat: shift each triangle into the first tile of a 2 x 2 tiled
            // copy; a triangle spanning more than one repeat is clamped.
            verts.reserve(tris.size());
            // Vertices are written out per triangle and drawn without indices, since two triangles
            // sharing a vertex may have to shift its coordinates by different amounts.
            for (size_t t = 0; t + 2 < tris.size(); t += 3) {
                SDL_Vertex tri[3] = {vertexAt(tris[t]), vertexAt(tris[t + 1]), vertexAt(tris[t + 2])};
                // Whole repeats are removed by the triangle's smallest coordinate, then halved
                // because the copy is two tiles wide. For u from 1.25 to 2.0 the floor is 1,
                // giving 0.25 to 1.0 and finally 0.125 to 0.5. An axis that does not repeat is
                // only clamped.
                float mu = std::floor(std::min({tri[0].tex_coord.x, tri[1].tex_coord.x, tri[2].tex_coord.x}));
                float mv = std::floor(std::min({tri[0].tex_coord.y, tri[1].tex_coord.y, tri[2].tex_coord.y}));
                for (auto& s : tri) {
                    if (r.tileU) s.tex_coord.x = (s.tex_coord.x - mu) * 0.5f;
                    if (r.tileV) s.tex_coord.y = (s.tex_coord.y - mv) * 0.5f;
                    s.tex_coord.x = clampf(s.tex_coord.x, 0, 1);
                    s.tex_coord.y = clampf(s.tex_coord.y, 0, 1);
                    verts.push_back(s);
                }
            }
            if (r.tex) SDL_SetTextureBlendMode(r.tex, mode);
            SDL_RenderGeometry(renderer, r.tex, verts.data(), int(verts.size()), nullptr, 0);
            return;
        }
        verts.reserve(size_t(vcount));
        for (int i = 0; i < vcount; ++i) {
            SDL_Vertex s = vertexAt(i);
            // SDL2's geometry call refuses a textured draw with coordinates outside 0..1, so one
            // stray vertex would lose the whole command.
            s.tex_coord.x = clampf(s.tex_coord.x, 0, 1);
            s.tex_coord.y = clampf(s.tex_coord.y, 0, 1);
            verts.push_back(s);
        }
        // Untextured geometry blends by the renderer's draw blend mode.
        if (r.tex) SDL_SetTextureBlendMode(r.tex, mode);
        else SDL_SetRenderDrawBlendMode(renderer, mode);
        SDL_RenderGeometry(renderer, r.tex, verts.data(), int(verts.size()), tris.data(), int(tris.size()));
    }

    // --- software targets ---
    // Pending drawing runs at once: before a callback, a read-out, or the
    // end of a frame.
    void flushSoft() {
        // The list has to run before the held labels are released, because queued text quads read
        // those pixels.
        raster::Canvas canvas{pixels.data(), width, height};
        list.execute(canvas);
        heldTexts.clear();
    }

    // Borrows the pixel pointer and copies nothing, so the placeholder must stay in place for as
    // long as the image is used.
    raster::Image pictureImage(const PlaceholderImage& img) const {
        raster::Image out;
        out.rgba = img.rgba.data();
        out.width = img.width;
        out.height = img.height;
        return out;
    }

    raster::Image softPlaceholder(const std::string& name, int w, int h) {
        std::string key = name + '\x1f' + std::to_string(w) + 'x' + std::to_string(h);
        auto it = softPlaceholders.find(key);
        if (it == softPlaceholders.end()) {
            CachedPicture c;
            c.image = makePlaceholderImage(name, w, h);
            // Entries of an unordered_map do not move when it grows, so images handed out earlier
            // keep pointing at valid pixels while further placeholders are added.
            it = softPlaceholders.emplace(key, std::move(c)).first;
        }
        it->second.lastUse = frame;
        return pictureImage(it->second.image);
    }

    // False when the texture has nothing to draw with.
    bool softTexture(Texture2D* texture, raster::Image& out) {
        // The software counterpart of resolve, with the same order: placeholder, load attempt,
        // placeholder on failure. Nothing is uploaded or tiled here. The result points straight at
        // the texture's pixels, and the repeat and filter settings travel along as flags for the
        // rasteriser.
        if (texture->isPlaceholder()) {
            out = softPlaceholder(texture->getName(), texture->getPixelsWide(), texture->getPixelsHigh());
            return true;
        }
        if (!texture->hasPixels() && !texture->loadPixels()) {
            if (loggedUndecodable.insert(texture->getName()).second)
                log("render: cannot decode %s, drawn as a placeholder", texture->getName().c_str());
            out = softPlaceholder(texture->getName(), texture->getPixelsWide(), texture->getPixelsHigh());
            return true;
        }
        int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        const auto& px = texture->getPixels();
        // A size that is not positive or a buffer too short for it would make the rasteriser read
        // out of bounds, so the command is skipped.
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

    void softDraw(const RenderCommand& cmd) {
        switch (cmd.kind) {
            case CommandKind::Custom:
                flushSoft();
                // The flush above comes first so the callback finds everything drawn before it
                // already in `pixels`; later commands are queued after it.
                if (cmd.custom) cmd.custom();
                return;
            case CommandKind::Text:
                softText(cmd);
                return;
            case CommandKind::Lines:
                softLines(cmd);
                return;
            case CommandKind::ClipBegin:
            case CommandKind::ClipEnd:
                return;  // handled in draw()
            case CommandKind::Triangles:
            case CommandKind::TriangleStrip: {
                raster::Image image;
                if (cmd.texture && !softTexture(cmd.texture, image)) return;
                // Geometry is where DstAlpha reaches the rasteriser unchanged; lines and text turn
                // it into Normal.
                softGeometry(cmd, cmd.texture ? &image : nullptr, rasterBlend(classify(cmd.blend)));
                return;
            }
        }
    }

    void softGeometry(const RenderCommand& cmd, const raster::Image* image, raster::Blend blend) {
        if (cmd.vertices.empty()) return;
        int base = 0, vcount = 0;
        triangleIndices(cmd, base, vcount, triScratch);
        if (triScratch.empty()) return;
        // Both scratch vectors keep their capacity between commands. Only the selected vertices
        // are copied, starting from base, which matches the numbering of the triangle indices.
        vertScratch.resize(size_t(vcount));
        for (int i = 0; i < vcount; ++i) {
            const Vertex& v = cmd.vertices[size_t(base + i)];
            SDL_FPoint p = map(v.pos);
            vertScratch[size_t(i)] = raster::Vert{p.x, p.y, v.tex.u, v.tex.v, v.color};
        }
        list.addTriangles(image, vertScratch.data(), vertScratch.size(), triScratch.data(), triScratch.size(), blend);
    }

    void softLines(const RenderCommand& cmd) {
        Blend b = classify(cmd.blend);
        raster::Blend blend = rasterBlend(b == Blend::DstAlpha ? Blend::Normal : b);
        for (size_t i = 0; i + 1 < cmd.vertices.size(); i += 2) {
            SDL_FPoint a = map(cmd.vertices[i].pos), e = map(cmd.vertices[i + 1].pos);
            // As in the windowed route, the first vertex of a pair colours the segment, multiplied
            // by the command's colour.
            list.addLine(a.x, a.y, e.x, e.y, mul(cmd.vertices[i].color, cmd.color), blend);
        }
    }

    void softText(const RenderCommand& cmd) {
        if (cmd.text.text.empty() || cmd.color.a == 0) return;
        TextInfo info = cmd.text;
        if (info.bitmapFont) info.fontFile.clear();
        auto img = TextRasterizer::getInstance().render(info);
        if (!img || img->rgba.empty()) return;
        // The quad queued below refers to this image's pixels, so a shared reference is kept until
        // flushSoft has run the list.
        heldTexts.push_back(img);
        // The image is the box rounded up to whole pixels, laid out from its
        // top-left: drawn at its own size it stays sharp. A bounded image of
        // a huge box is stretched to the box.
        float bw = info.box.width, bh = info.box.height;
        // A box 99.4 wide with an image 100 wide passes the ceil test and is drawn at 100, one
        // texel for each unit. If the image is not the rounded-up box, the width is the box's own
        // and the picture is scaled to it.
        float w = bw < 1 || img->width == int(std::ceil(bw)) ? float(img->width) : bw;
        float h = bh < 1 || img->height == int(std::ceil(bh)) ? float(img->height) : bh;
        // The image hangs from the top of the box, so rounding shows only at the bottom: a box
        // 19.5 high with a 20-row image spans y from -0.5 to 19.5.
        float top = bh >= 1 ? bh : h;
        RenderCommand quad;
        quad.kind = CommandKind::Triangles;
        const Vec2 corners[4] = {{0, top - h}, {w, top - h}, {0, top}, {w, top}};
        const Tex2F uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        for (int i = 0; i < 4; ++i) quad.vertices.push_back(Vertex{cmd.transform.apply(corners[i]), cmd.color, uv[i]});
        quad.indices = {0, 1, 2, 1, 3, 2};
        raster::Image image;
        image.rgba = img->rgba.data();
        image.width = img->width;
        image.height = img->height;
        Blend b = classify(cmd.blend);
        softGeometry(quad, &image, rasterBlend(b == Blend::DstAlpha ? Blend::Normal : b));
    }

    // Software pixels as RGBA rows, top row first.
    void readSoft(std::vector<uint8_t>& rgba) {
        // Queued drawing has to reach the buffer before it is copied out.
        flushSoft();
        rgba.resize(pixels.size() * 4);
        std::memcpy(rgba.data(), pixels.data(), rgba.size());
    }
};

SdlRenderBackend::SdlRenderBackend() = default;
// Defaulted here, where Target is a complete type, so that _screen can destroy it.
SdlRenderBackend::~SdlRenderBackend() = default;

// The new target replaces the old screen only once it is ready. The old one goes with its pixels,
// caches and frame count.
bool SdlRenderBackend::initHeadless(int width, int height) {
    auto t = std::make_unique<Target>();
    if (!t->initSoftware(width, height)) {
        log("render: cannot create the off-screen target");
        return false;
    }
    _screen = std::move(t);
    return true;
}

bool SdlRenderBackend::initWithWindow(SDL_Window* window) {
    if (!window) return false;
    auto t = std::make_unique<Target>();
    t->windowed = true;
    t->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    // Falls back to SDL's software renderer when no accelerated one can be made. If both fail, the
    // target is discarded and an earlier screen stays in use.
    if (!t->renderer) t->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!t->renderer) {
        log("render: no renderer for the window: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    // Only SDL's software triangles need the padded textures. If the renderer's details cannot be
    // read, padding is chosen as well, and the short-circuit keeps info.flags from being read
    // unfilled.
    t->padTextures = SDL_GetRendererInfo(t->renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_GetRendererOutputSize(t->renderer, &t->width, &t->height);
    _screen = std::move(t);
    return true;
}

void SdlRenderBackend::shutdown() { _screen.reset(); }

bool SdlRenderBackend::isReady() const {
    return _screen && (_screen->windowed ? _screen->renderer != nullptr : !_screen->pixels.empty());
}
bool SdlRenderBackend::isHeadless() const { return _screen && !_screen->windowed; }
int SdlRenderBackend::getWidth() const { return _screen ? _screen->width : 0; }
int SdlRenderBackend::getHeight() const { return _screen ? _screen->height : 0; }
SDL_Renderer* SdlRenderBackend::getSdlRenderer() const { return _screen ? _screen->renderer : nullptr; }

// Applies to the headless screen only, as a window's size is read again in every drawFrame. A new
// size builds a fresh target, so the last frame and the caches are lost; the same size keeps them.
void SdlRenderBackend::resize(int width, int height) {
    if (!_screen || _screen->windowed) return;
    if (width == _screen->width && height == _screen->height) return;
    initHeadless(width, height);
}

// An explicit size comes first, then the director's view, then a fixed default. Both sides of the
// result are above zero, which drawFrame relies on when it divides by them.
Size SdlRenderBackend::getDesignSize() const {
    if (_designSize.width > 0 && _designSize.height > 0) return _designSize;
    if (GLView* view = Director::getInstance()->getOpenGLView()) {
        Size s = view->getDesignResolutionSize();
        if (s.width > 0 && s.height > 0) return s;
    }
    return Size(1024, 768);
}

// Frees the uploads and placeholders but keeps the renderer and the pixels. Pictures are built
// again when next drawn.
void SdlRenderBackend::dropCaches() {
    if (_screen) _screen->dropTextures();
}

void SdlRenderBackend::drawFrame(const std::vector<RenderCommand>& commands) {
    if (!isReady()) return;
    Target& t = *_screen;
    // The window may have changed size since the last frame. This must come before the scale is
    // worked out, and map also needs the new height to turn y over.
    if (t.windowed) SDL_GetRendererOutputSize(t.renderer, &t.width, &t.height);
    Size design = getDesignSize();
    // Each axis has its own scale: a 1024 x 768 design on a 2048 x 768 output gives sx = 2 and sy
    // = 1.
    t.sx = float(t.width) / design.width;
    t.sy = float(t.height) / design.height;
    ++t.frame;
    t.evict();
    if (t.windowed) SDL_RenderSetViewport(t.renderer, nullptr);
    // Starts the frame with an empty clip stack, so the clear and the first commands are not tied
    // to an earlier clip.
    t.resetClip();
    t.clear(_clearColor);
    for (const RenderCommand& cmd : commands) t.draw(cmd);
    // A list cut short leaves no clip behind.
    t.resetClip();
    // Both branches finish the frame's pending work: SDL's batched calls for a window, the queued
    // raster list for software.
    if (t.windowed) SDL_RenderFlush(t.renderer);
    else t.flushSoft();
    _drawnSincePresent = true;
}

// Draws into a temporary software target, leaving the screen's clips, scale and caches alone. The
// texture is written only at the very end, so a command that samples the target itself still sees
// its earlier pixels.
void SdlRenderBackend::drawToTexture(Texture2D* target, const std::vector<RenderCommand>& commands, bool clear,
                                     const Color4F& clearColor) {
    if (!target) return;
    int w = target->getPixelsWide(), h = target->getPixelsHigh();
    if (w <= 0 || h <= 0) return;
    Target t;
    if (!t.initSoftware(w, h)) {
        log("render: cannot create a %dx%d render target", w, h);
        return;
    }
    const auto& old = target->getPixels();
    // The old picture is kept only if no clear is asked for and its buffer is large enough;
    // without usable pixels the drawing starts from transparent black.
    if (!clear && old.size() >= size_t(w) * h * 4) {
        // Start from the texture's pixels: drawn rows are top first, memory
        // row r is drawn row h-1-r when stored bottom-up.
        for (int y = 0; y < h; ++y) {
            int src = target->isBottomUp() ? h - 1 - y : y;
            std::memcpy(&t.pixels[size_t(y) * w], &old[size_t(src) * w * 4], size_t(w) * 4);
        }
    } else {
        // Clamping comes before the cast, since a value outside 0..255 would not fit the byte. 0.5
        // becomes 127.5 and rounds to 128.
        auto to8 = [](float v) { return uint8_t(std::lround(clampf(v, 0, 1) * 255)); };
        t.clear(clear ? Color4B(to8(clearColor.r), to8(clearColor.g), to8(clearColor.b), to8(clearColor.a))
                      : Color4B(0, 0, 0, 0));
    }
    // One unit is one pixel here; the design size plays no part in render textures.
    t.sx = t.sy = 1;
    for (const RenderCommand& cmd : commands) t.draw(cmd);
    t.flushSoft();
    std::vector<uint8_t> bottomUp(size_t(w) * h * 4);
    // Turns the rows over so that row 0 in memory is the bottom one: with h = 3, rows 0, 1, 2 are
    // read from drawn rows 2, 1, 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(&bottomUp[size_t(y) * w * 4], &t.pixels[size_t(h - 1 - y) * w], size_t(w) * 4);
    target->setPixels(std::move(bottomUp), true);
}

// Width and height are written only on success. In a window a failed read may already have resized
// rgba, so its contents count only when the result is true.
bool SdlRenderBackend::readFrame(int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!isReady()) return false;
    Target& t = *_screen;
    if (!t.windowed) {
        width = t.width;
        height = t.height;
        t.readSoft(rgba);
        return true;
    }
    SDL_RenderFlush(t.renderer);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(t.renderer, &w, &h);
    if (w <= 0 || h <= 0) return false;
    rgba.resize(size_t(w) * h * 4);
    // RGBA32 names the byte order in memory on any platform, which gives the same layout as the
    // software branch.
    if (SDL_RenderReadPixels(t.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) return false;
    width = w;
    height = h;
    return true;
}

void SdlRenderBackend::present() {
    // After a present, the back buffer's contents are no longer defined in SDL, so presenting
    // again without a new frame could show garbage. The flag allows one present for each drawn
    // frame.
    if (!isReady() || !_screen->windowed || !_drawnSincePresent) return;
    SDL_RenderPresent(_screen->renderer);
    _drawnSincePresent = false;
}

bool saveRGBAImage(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                   ImageFileFormat format) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) return false;
    // The surface borrows the caller's pixels without copying, so it must be freed while rgba is
    // alive. The const_cast only satisfies SDL's signature; the surface is just read here.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                          width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!src) return false;
    // Starts as a failure, so a conversion that yields no surface is logged and reported like a
    // failed write.
    int rc = -1;
    if (format == ImageFileFormat::PNG) {
        rc = IMG_SavePNG(src, path.c_str());
    } else {
        // JPEG stores no alpha, so the picture is reduced to three channels first; the alpha
        // values are dropped, not blended in.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGB24, 0);
        if (rgb) {
            rc = IMG_SaveJPG(rgb, path.c_str(), 90);
            SDL_FreeSurface(rgb);
        }
    }
    SDL_FreeSurface(src);
    if (rc != 0) log("render: cannot write %s: %s", path.c_str(), SDL_GetError());
    return rc == 0;
}

}  // namespace eng
