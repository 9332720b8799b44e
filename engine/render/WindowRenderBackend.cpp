/*
 * Draws command lists into an SDL window along one of two paths, chosen at init. With an
 * accelerated renderer, or one handed in by the caller, drawFrame passes the commands to Target,
 * which turns each into a rectangle copy, a fill, triangles or lines and uploads textures on first
 * use. Otherwise _cpu exists, draws the whole frame in memory, and the result goes through one
 * streaming texture. Both paths only fill the back buffer; present shows it, and only when a frame
 * was drawn since the last present. Textures belong to the renderer, so they are released before
 * it is.
 */
#include "engine/render/WindowRenderBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/Placeholder.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/TextRasterizer.h"
#include "engine/textures/Texture2D.h"

namespace eng {

namespace {

using Blend = RenderTarget::Blend;

// Window textures are ARGB8888: SDL's software fallback has fast paths for
// it, RGBA byte order would be several times slower.
constexpr uint32_t kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

// DstAlpha would fall into the default branch and look like Normal, so callers replace it before
// they get here.
SDL_BlendMode sdlMode(Blend b) {
    switch (b) {
        case Blend::Additive: return SDL_BLENDMODE_ADD;
        case Blend::Modulate: return SDL_BLENDMODE_MOD;
        case Blend::Multiply: return SDL_BLENDMODE_MUL;
        case Blend::None: return SDL_BLENDMODE_NONE;
        default: return SDL_BLENDMODE_BLEND;
    }
}

SDL_FPoint sdlPoint(const Vec2& p) { return SDL_FPoint{p.x, p.y}; }

// Window pixels beyond which a vertex is not handed to SDL (a thousand
// screens away: only a broken transform gets there). Renderers' triangle
// setup overflows on such values and on non-finite ones; zero-area
// triangles draw nothing anyway.
constexpr float kMaxWindowCoord = float(1 << 22);

// True for a triangle that can go to SDL: every corner within reach and the area not zero.
bool saneTriangle(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c) {
    // The comparisons are written as "not within the limit" rather than "beyond it", because any
    // comparison with NaN is false and this form rejects NaN too.
    for (const SDL_FPoint* p : {&a, &b, &c})
        if (!(std::fabs(p->x) <= kMaxWindowCoord) || !(std::fabs(p->y) <= kMaxWindowCoord)) return false;
    // This is twice the signed area; the sign only tells the winding, so both windings pass.
    // Corners (0,0), (10,0), (0,10) give 100, while (0,0), (5,5), (10,10) give 0 and are dropped.
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    return area != 0.0f;
}

// One uploaded texture. Only the picture cache uses version, to notice changed pixels; lastUse is
// stamped with the current frame at each lookup.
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
    // Sizes grow in two steps: a 4 x 4 picture tiled in u becomes 8 x 4, and with the pad 9 x 5.
    const int tw = tileU ? w * 2 : w, th = tileV ? h * 2 : h;
    const int pw = pad ? tw + 1 : tw, ph = pad ? th + 1 : th;
    SDL_Texture* t = SDL_CreateTexture(r, kPixelFormat, SDL_TEXTUREACCESS_STATIC, pw, ph);
    if (!t) return nullptr;
    // Converted, tiled and padded a band of rows at a time, so a big picture
    // never has a whole second copy beside the texture's own.
    const int bandRows = std::max(1, int((size_t(1) << 18) / size_t(pw)));
    // A band holds at most 2^18 pixels, or one row if that is wider: at 1024 pixels across that is
    // 256 rows, 1 MiB. The buffer is no taller than the texture itself, so small pictures stay
    // cheap.
    std::vector<uint32_t> band(size_t(pw) * size_t(std::min(bandRows, ph)));
    for (int y0 = 0; y0 < ph; y0 += bandRows) {
        const int rows = std::min(bandRows, ph - y0);
        for (int y = 0; y < rows; ++y) {
            // min() maps the pad row to the last real row and the modulo folds the second tile
            // back onto the source. With h = 4 tiled (th = 8), row 5 reads source row 1 and pad
            // row 8 reads row 3.
            const uint8_t* src = rgba + size_t(std::min(y0 + y, th - 1) % h) * size_t(w) * 4;
            uint32_t* out = band.data() + size_t(y) * size_t(pw);
            for (int x = 0; x < pw; ++x) {
                const uint8_t* p = src + size_t(std::min(x, tw - 1) % w) * 4;
                // ARGB8888 is a packed 32-bit format, so building the value with shifts gives the
                // right byte order on any machine.
                out[x] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
        }
        const SDL_Rect rect{0, y0, pw, rows};
        SDL_UpdateTexture(t, &rect, band.data(), pw * 4);
    }
    SDL_SetTextureScaleMode(t, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return t;
}

}  // namespace

// Pictures, placeholders and label images are uploaded as SDL textures and
// kept while they are in use.
struct WindowRenderBackend::Target : RenderTarget {
    SDL_Renderer* renderer = nullptr;
    bool padTextures = true;  // SDL's software renderer (see uploadRGBA)
    std::unordered_map<uint64_t, CachedTex> textures;  // Texture2D id * 2 + tiled
    std::unordered_map<std::string, CachedTex> placeholders;
    std::unordered_map<uint64_t, CachedTex> texts;
    bool loggedCpuBlend = false;

    // Target owns the renderer. Textures go first, because destroying an SDL renderer also frees
    // its textures and the cached pointers would then dangle.
    ~Target() override {
        dropTextures();
        if (renderer) SDL_DestroyRenderer(renderer);
    }

    void dropTextures() {
        for (auto& t : textures) SDL_DestroyTexture(t.second.tex);
        for (auto& t : placeholders) SDL_DestroyTexture(t.second.tex);
        for (auto& t : texts) SDL_DestroyTexture(t.second.tex);
        textures.clear();
        placeholders.clear();
        texts.clear();
    }

    void evict() override {
        auto destroy = [](CachedTex& c) { SDL_DestroyTexture(c.tex); };
        sweep(textures, destroy);
        sweep(placeholders, destroy);
        sweep(texts, destroy);
    }

    void flush() override { SDL_RenderFlush(renderer); }

    // The rectangle is in window pixels, which matches SDL's viewport-relative clipping because
    // drawFrame resets the viewport to the whole output first. No current clip means clipping is
    // switched off.
    void applyClip() override {
        const PixelRect* c = currentClip();
        if (!c) {
            SDL_RenderSetClipRect(renderer, nullptr);
            return;
        }
        SDL_Rect r{c->x, c->y, c->w, c->h};
        SDL_RenderSetClipRect(renderer, &r);
    }

    void clear(const Color4B& c) override {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        // SDL_RenderClear ignores the clip rectangle, so the whole output gets the colour whatever
        // clip was left set.
        SDL_RenderClear(renderer);
    }

    // --- textures ---
    struct Resolved {
        // Null means untextured to drawResolved, so callers must stop earlier when a wanted
        // texture could not be made.
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;  // of the uploaded image
        bool tileU = false, tileV = false;
    };

    Resolved placeholderTexture(const std::string& name, int w, int h) {
        const std::string& key = placeholderKey(name, w, h);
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

    // Finds or uploads the SDL copy of a picture. A texture without pixels gets a placeholder of
    // its name and size, and a null texture gives an empty result.
    Resolved resolve(Texture2D* texture) {
        if (!texture) return {};
        if (!hasPixels(texture))
            return placeholderTexture(texture->getName(), texture->getPixelsWide(), texture->getPixelsHigh());
        const TexParams& params = texture->getTexParameters();
        bool tileU = params.wrapS == gl::REPEAT, tileV = params.wrapT == gl::REPEAT;
        bool nearest = params.magFilter == gl::NEAREST;
        // The low bit keeps the tiled upload apart from the plain one: id 7 uses key 14 when
        // clamped and 15 when repeating. A picture drawn both ways holds two uploads.
        uint64_t key = texture->getId() * 2 + ((tileU || tileV) ? 1 : 0);
        CachedTex& c = textures[key];
        // A changed version means the pixels were edited since the upload, so the old texture is
        // replaced. A null texture from a failed upload is tried again here on each draw.
        if (!c.tex || c.version != texture->getVersion()) {
            if (c.tex) SDL_DestroyTexture(c.tex);
            int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
            const auto& px = texture->getPixels();
            // Guards against a pixel buffer shorter than its stated size, which the upload would
            // read past: 64 x 64 needs 16384 bytes. The texture then stays null and the geometry
            // is skipped.
            c.tex = px.size() >= size_t(w) * h * 4
                        ? uploadRGBA(renderer, px.data(), w, h, tileU, tileV, nearest, padTextures)
                        : nullptr;
            c.version = texture->getVersion();
            // The recorded size includes tiling but not the pad, so u = 1 maps to the picture's
            // edge and not to the copied column.
            c.w = tileU ? w * 2 : w;
            c.h = tileV ? h * 2 : h;
        } else {
            // The filter can change without a new version, so it is set again on a cached texture.
            SDL_SetTextureScaleMode(c.tex, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        }
        c.lastUse = frame;
        return Resolved{c.tex, c.w, c.h, tileU, tileV};
    }

    // No version check is needed here: an image's id is unique, so a changed label arrives as
    // another image under another key.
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

    // --- drawing ---
    void drawCommand(const RenderCommand& cmd) override {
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
                return;  // handled by RenderTarget::draw
            case CommandKind::Triangles:
            case CommandKind::TriangleStrip: {
                // Destination-alpha blending has no match in sdlMode, so such geometry is drawn
                // with normal blending.
                Blend b = classify(cmd.blend);
                if (b == Blend::DstAlpha) {
                    // The flag limits the message to one per Target, since this branch runs for
                    // each such command in each frame.
                    if (!loggedCpuBlend) {
                        loggedCpuBlend = true;
                        log("render: destination-alpha blending needs a software target; drawn normally");
                    }
                    b = Blend::Normal;
                }
                drawGeometry(cmd, b);
                return;
            }
        }
    }

    // Vertices are taken in pairs, one segment each. A segment has a single colour, its first
    // vertex's multiplied by the command's; the second vertex's colour is not read.
    void drawLines(const RenderCommand& cmd) {
        SDL_SetRenderDrawBlendMode(renderer, sdlMode(classify(cmd.blend) == Blend::DstAlpha ? Blend::Normal
                                                                                           : classify(cmd.blend)));
        // Testing i + 1 leaves out an unpaired last vertex: five vertices draw two segments.
        for (size_t i = 0; i + 1 < cmd.vertices.size(); i += 2) {
            Color4B c = mul(cmd.vertices[i].color, cmd.color);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            Vec2 a = map(cmd.vertices[i].pos), b = map(cmd.vertices[i + 1].pos);
            SDL_RenderDrawLineF(renderer, a.x, a.y, b.x, b.y);
        }
    }

    // Turns a label into a textured quad and sends it through drawResolved, so text follows the
    // same copy and triangle paths as pictures. Nothing is drawn when there is no image or its
    // upload fails.
    void drawText(const RenderCommand& cmd) {
        auto img = renderText(cmd);
        if (!img) return;
        SDL_Texture* tex = textTexture(*img);
        if (!tex) return;
        const Size& box = cmd.text.box;
        // The quad takes the box's exact size, not the image's whole pixels, so a box 100.4 wide
        // is drawn 100.4 wide. A side below 1 counts as unset and takes the image's size.
        float w = box.width >= 1 ? box.width : float(img->width);
        float h = box.height >= 1 ? box.height : float(img->height);
        RenderCommand quad;
        quad.kind = CommandKind::Triangles;
        quad.blend = cmd.blend;
        const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
        // Image rows run top first while the label's y runs upwards, so its bottom edge, y = 0,
        // takes v = 1, the last row.
        const Tex2F uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        // drawResolved only applies map() to positions and ignores the command's transform, so the
        // label's transform has to be applied here.
        for (int i = 0; i < 4; ++i) quad.vertices.push_back(Vertex{cmd.transform.apply(corners[i]), cmd.color, uv[i]});
        // Four vertices, six indices and one colour are the shape tryCopy looks for, so an upright
        // label ends up as a plain copy.
        quad.indices = {0, 1, 2, 1, 3, 2};
        Resolved r{tex, img->width, img->height};
        Blend b = classify(cmd.blend);
        drawResolved(quad, r, b == Blend::DstAlpha ? Blend::Normal : b);
    }

    // A command without a texture is filled with its vertex colours. One whose texture could not
    // be made draws nothing, rather than a solid block in its place.
    void drawGeometry(const RenderCommand& cmd, Blend blend) {
        Resolved r;
        if (cmd.texture) {
            r = resolve(cmd.texture);
            if (!r.tex) return;
        }
        drawResolved(cmd, r, blend);
    }

    // An axis-aligned quad with one colour is a plain (flipped) copy, far
    // faster in the software renderer than triangles.
    bool tryCopy(const RenderCommand& cmd, const Resolved& r, SDL_BlendMode mode) {
        // Returns true when the command is dealt with, even if there was nothing to fill, and
        // false when drawResolved must go on with triangles.
        if (cmd.kind != CommandKind::Triangles || cmd.vertices.size() != 4 || cmd.indices.size() != 6) return false;
        // Repeating textures need their coordinates shifted per tile, which only the triangle path
        // does.
        if (r.tileU || r.tileV) return false;
        const auto& v = cmd.vertices;
        // SDL takes one colour for a whole copy or fill, so a gradient needs triangles.
        for (int i = 1; i < 4; ++i)
            if (v[i].color != v[0].color) return false;
        Vec2 p[4];
        for (int i = 0; i < 4; ++i) p[i] = map(v[i].pos);
        // The bounding box of the mapped corners; the quad is upright only if each vertex sits on
        // a corner of this box.
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (int i = 1; i < 4; ++i) {
            minX = std::min(minX, p[i].x); maxX = std::max(maxX, p[i].x);
            minY = std::min(minY, p[i].y); maxY = std::max(maxY, p[i].y);
        }
        const float eps = 1e-3f;
        float umin = 1, umax = 0, vmin = 1, vmax = 0;
        bool uGrowsWithX = true, vGrowsWithY = true;
        for (int i = 0; i < 4; ++i) {
            bool left = std::fabs(p[i].x - minX) < eps, right = std::fabs(p[i].x - maxX) < eps;
            bool top = std::fabs(p[i].y - minY) < eps, bottom = std::fabs(p[i].y - maxY) < eps;
            // Turns away rotated and skewed quads. In a diamond, a vertex at (0, 5) of a 10 x 10
            // box is on the left side but on neither the top nor the bottom.
            if (!(left || right) || !(top || bottom)) return false;
            umin = std::min(umin, v[i].tex.u); umax = std::max(umax, v[i].tex.u);
            vmin = std::min(vmin, v[i].tex.v); vmax = std::max(vmax, v[i].tex.v);
        }
        if (maxX - minX < eps || maxY - minY < eps) return true;  // nothing to fill
        if (!(std::fabs(minX) <= kMaxWindowCoord && std::fabs(maxX) <= kMaxWindowCoord &&
              std::fabs(minY) <= kMaxWindowCoord && std::fabs(maxY) <= kMaxWindowCoord))
            return false;  // the triangle path drops what is out of reach
        // u must depend on x only and v on y only.
        for (int i = 0; i < 4; ++i) {
            // Compares every pair of corners. Two that share an x must share a u, or the picture
            // is turned or sheared. If a corner further left has the larger u, as with u = 1 at x
            // = 0 and u = 0 at x = 100, the picture is mirrored; v and y work alike.
            for (int j = 0; j < 4; ++j) {
                if (std::fabs(p[i].x - p[j].x) < eps && std::fabs(v[i].tex.u - v[j].tex.u) > 1e-6f) return false;
                if (std::fabs(p[i].y - p[j].y) < eps && std::fabs(v[i].tex.v - v[j].tex.v) > 1e-6f) return false;
                if (p[i].x < p[j].x - eps && v[i].tex.u > v[j].tex.u) uGrowsWithX = false;
                if (p[i].y < p[j].y - eps && v[i].tex.v > v[j].tex.v) vGrowsWithY = false;
            }
        }
        SDL_FRect dst{minX, minY, maxX - minX, maxY - minY};
        const Color4B& c = v[0].color;
        if (!r.tex) {
            SDL_SetRenderDrawBlendMode(renderer, mode);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer, &dst);
            return true;
        }
        // A source rectangle cannot reach outside the texture; the triangle path clamps such
        // coordinates instead.
        if (umin < 0 || vmin < 0 || umax > 1 || vmax > 1) return false;
        SDL_Rect src;
        // Both edges are rounded and then subtracted, so quads sharing a u also share a texel
        // edge. In a 64-pixel picture, u from 0.25 to 0.75 gives x = 16, right edge 48 and width
        // 32.
        src.x = int(std::lround(umin * r.w));
        src.y = int(std::lround(vmin * r.h));
        src.w = int(std::lround(umax * r.w)) - src.x;
        src.h = int(std::lround(vmax * r.h)) - src.y;
        // A quad that samples a single point, such as u = 0.5 at all corners, has no source area
        // to copy, but triangles can still draw it.
        if (src.w <= 0 || src.h <= 0) return false;
        int flip = SDL_FLIP_NONE;
        if (!uGrowsWithX) flip |= SDL_FLIP_HORIZONTAL;
        if (!vGrowsWithY) flip |= SDL_FLIP_VERTICAL;
        // Blend mode and colour stay on the SDL texture after the draw, and the texture is shared
        // by later commands, so they are set for each copy.
        SDL_SetTextureBlendMode(r.tex, mode);
        SDL_SetTextureColorMod(r.tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(r.tex, c.a);
        if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer, r.tex, &src, &dst);
        else SDL_RenderCopyExF(renderer, r.tex, &src, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
        return true;
    }

    // Tries the quick copy first, then filters the triangles and draws the rest with
    // SDL_RenderGeometry, per triangle for repeating textures and indexed for the others.
    void drawResolved(const RenderCommand& cmd, const Resolved& r, Blend blend) {
        if (cmd.vertices.empty()) return;
        SDL_BlendMode mode = sdlMode(blend);
        if (tryCopy(cmd, r, mode)) return;

        // The indices in tris count from base, so each vertex is read at base + i and only vcount
        // vertices have to be converted.
        int base = 0, vcount = 0;
        std::vector<int> tris;
        triangleIndices(cmd, base, vcount, tris);
        if (tris.empty()) return;
        {
            // Filters in place. The write position never passes the read position, so no unread
            // index is lost: if the second of three triangles is dropped, the third moves from
            // slots 6-8 to 3-5.
            size_t out = 0;
            for (size_t t = 0; t + 2 < tris.size(); t += 3) {
                auto at = [&](int i) { return sdlPoint(map(cmd.vertices[size_t(base + i)].pos)); };
                if (!saneTriangle(at(tris[t]), at(tris[t + 1]), at(tris[t + 2]))) continue;
                for (int k = 0; k < 3; ++k) tris[out++] = tris[t + size_t(k)];
            }
            tris.resize(out);
            if (tris.empty()) return;
        }

        auto vertexAt = [&](int i) {
            const Vertex& v = cmd.vertices[size_t(base + i)];
            SDL_Vertex s;
            s.position = sdlPoint(map(v.pos));
            s.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
            s.tex_coord = SDL_FPoint{v.tex.u, v.tex.v};
            return s;
        };

        std::vector<SDL_Vertex> verts;
        if (r.tex && (r.tileU || r.tileV)) {
            // Repeat: shift each triangle into the first tile of a 2 x 2 tiled
            // copy; a triangle spanning more than one repeat is clamped.
            verts.reserve(tris.size());
            for (size_t t = 0; t + 2 < tris.size(); t += 3) {
                SDL_Vertex tri[3] = {vertexAt(tris[t]), vertexAt(tris[t + 1]), vertexAt(tris[t + 2])};
                // The whole part of the smallest u is taken off all three corners, so they keep
                // their distances: 2.25 to 2.75 becomes 0.25 to 0.75, then 0.125 to 0.375 in the
                // doubled texture. A triangle from 0.5 to 1.5 becomes 0.25 to 0.75 and runs on
                // into the second tile.
                float mu = std::floor(std::min({tri[0].tex_coord.x, tri[1].tex_coord.x, tri[2].tex_coord.x}));
                float mv = std::floor(std::min({tri[0].tex_coord.y, tri[1].tex_coord.y, tri[2].tex_coord.y}));
                for (auto& s : tri) {
                    // The halving applies only to a doubled axis; the other one is just clamped.
                    if (r.tileU) s.tex_coord.x = (s.tex_coord.x - mu) * 0.5f;
                    if (r.tileV) s.tex_coord.y = (s.tex_coord.y - mv) * 0.5f;
                    s.tex_coord.x = clampf(s.tex_coord.x, 0, 1);
                    s.tex_coord.y = clampf(s.tex_coord.y, 0, 1);
                    verts.push_back(s);
                }
            }
            SDL_SetTextureBlendMode(r.tex, mode);
            // Drawn without indices: triangles sharing a vertex may need different shifts, so each
            // one has its own three vertices.
            SDL_RenderGeometry(renderer, r.tex, verts.data(), int(verts.size()), nullptr, 0);
            return;
        }
        verts.reserve(size_t(vcount));
        for (int i = 0; i < vcount; ++i) {
            // Clamping the coordinates here gives edge clamping at the vertices, as these textures
            // do not repeat.
            SDL_Vertex s = vertexAt(i);
            s.tex_coord.x = clampf(s.tex_coord.x, 0, 1);
            s.tex_coord.y = clampf(s.tex_coord.y, 0, 1);
            verts.push_back(s);
        }
        // Untextured geometry blends by the renderer's draw blend mode.
        if (r.tex) SDL_SetTextureBlendMode(r.tex, mode);
        else SDL_SetRenderDrawBlendMode(renderer, mode);
        SDL_RenderGeometry(renderer, r.tex, verts.data(), int(verts.size()), tris.data(), int(tris.size()));
    }
};

WindowRenderBackend::WindowRenderBackend() = default;
// _stream is a plain pointer that no member destructor frees, so shutdown has to run.
WindowRenderBackend::~WindowRenderBackend() { shutdown(); }

// Prefers an accelerated renderer and otherwise sets up the software path. Returns false for a
// null window or when neither kind of renderer can be created.
bool WindowRenderBackend::initWithWindow(SDL_Window* window) {
    if (!window) return false;
    // The stream was made by the old renderer, so it is released while that renderer still exists.
    dropStream();
    _cpu.reset();
    auto t = std::make_unique<Target>();
    t->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info;
    // The flags SDL reports decide, not the ones asked for; a renderer that cannot be queried
    // counts as not accelerated.
    bool accelerated = t->renderer && SDL_GetRendererInfo(t->renderer, &info) == 0 &&
                       (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    if (!accelerated) {
        // Only to show our frames: nothing else is drawn through it.
        if (t->renderer) SDL_DestroyRenderer(t->renderer);
        t->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!t->renderer) {
        log("render: no renderer for the window: %s", SDL_GetError());
        return false;
    }
    t->padTextures = !accelerated;
    SDL_GetRendererOutputSize(t->renderer, &t->width, &t->height);
    _screen = std::move(t);
    // The presence of _cpu is the switch that drawFrame, readFrame and isSoftwareFallback test.
    if (!accelerated) _cpu = std::make_unique<SoftwareRenderBackend>();
    return true;
}

// Takes ownership of the renderer, except when it is null. _cpu stays empty after shutdown, so
// even a software renderer gets its commands through Target.
bool WindowRenderBackend::initWithRenderer(SDL_Renderer* renderer) {
    if (!renderer) return false;
    shutdown();
    auto t = std::make_unique<Target>();
    t->renderer = renderer;
    SDL_RendererInfo info;
    // If the renderer cannot be queried, it is treated as software and textures are padded.
    t->padTextures = SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_GetRendererOutputSize(renderer, &t->width, &t->height);
    _screen = std::move(t);
    return true;
}

void WindowRenderBackend::dropStream() {
    if (_stream) SDL_DestroyTexture(_stream);
    _stream = nullptr;
    _streamW = _streamH = 0;
}

// The stream goes before _screen, whose destruction ends the renderer that made it. A repeated
// call finds nothing left to free.
void WindowRenderBackend::shutdown() {
    dropStream();
    _cpu.reset();
    _screen.reset();
}

// Draws the frame in memory at the window's size and copies it to the back buffer. Returns false
// when no streaming texture can be made, which keeps present from showing anything.
bool WindowRenderBackend::drawFrameInSoftware(const std::vector<RenderCommand>& commands) {
    Target& t = *_screen;
    // A window may report a zero size; at least one pixel keeps the buffers and the texture valid.
    const int w = std::max(1, t.width), h = std::max(1, t.height);
    if (!_cpu->isReady() || _cpu->getWidth() != w || _cpu->getHeight() != h) _cpu->init(w, h);
    if (!_stream || _streamW != w || _streamH != h) {
        dropStream();
        // RGBA bytes in memory, as our rasteriser writes them.
        _stream = SDL_CreateTexture(t.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!_stream) {
            log("render: no streaming texture for the window: %s", SDL_GetError());
            return false;
        }
        // The frame replaces what the window held, whatever alpha its pixels carry.
        SDL_SetTextureBlendMode(_stream, SDL_BLENDMODE_NONE);
        _streamW = w;
        _streamH = h;
    }
    _cpu->setDesignSize(getDesignSize());
    _cpu->setClearColor(_clearColor);
    _cpu->drawFrame(commands);
    SDL_UpdateTexture(_stream, nullptr, _cpu->framePixels(), w * 4);
    SDL_RenderSetViewport(t.renderer, nullptr);
    SDL_RenderCopy(t.renderer, _stream, nullptr, nullptr);
    return true;
}

bool WindowRenderBackend::isReady() const { return _screen && _screen->renderer; }
int WindowRenderBackend::getWidth() const { return _screen ? _screen->width : 0; }
int WindowRenderBackend::getHeight() const { return _screen ? _screen->height : 0; }
SDL_Renderer* WindowRenderBackend::getSdlRenderer() const { return _screen ? _screen->renderer : nullptr; }

// Nothing is lost for good: the textures and the stream are made again when the next draw needs
// them.
void WindowRenderBackend::dropCaches() {
    if (_screen) _screen->dropTextures();
    dropStream();
}

void WindowRenderBackend::drawFrame(const std::vector<RenderCommand>& commands) {
    if (!isReady()) return;
    Target& t = *_screen;
    // The window may have been resized since the last frame.
    SDL_GetRendererOutputSize(t.renderer, &t.width, &t.height);
    if (_cpu) {
        _drawnSincePresent = drawFrameInSoftware(commands);
        return;
    }
    // Custom commands may have changed the viewport, and clip rectangles depend on it.
    SDL_RenderSetViewport(t.renderer, nullptr);
    t.drawFrame(commands, getDesignSize(), _clearColor);
    _drawnSincePresent = true;
}

// Uses no member of this object, so it does not depend on the window or its renderer.
void WindowRenderBackend::drawToTexture(Texture2D* target, const std::vector<RenderCommand>& commands, bool clear,
                                        const Color4F& clearColor) {
    SoftwareRenderBackend::renderToTexture(target, commands, clear, clearColor);
}

// Reads back the last drawn frame. On the SDL path call it before present, after which the back
// buffer's contents are undefined. There width and height are written only on success, though rgba
// may already have been resized.
bool WindowRenderBackend::readFrame(int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!isReady()) return false;
    if (_cpu) return _cpu->readFrame(width, height, rgba);
    SDL_Renderer* r = _screen->renderer;
    SDL_RenderFlush(r);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    if (w <= 0 || h <= 0) return false;
    rgba.resize(size_t(w) * h * 4);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) return false;
    width = w;
    height = h;
    return true;
}

void WindowRenderBackend::present() {
    // After a present the back buffer's contents are undefined, so presenting again without a new
    // frame could show garbage.
    if (!isReady() || !_drawnSincePresent) return;
    SDL_RenderPresent(_screen->renderer);
    _drawnSincePresent = false;
}

}  // namespace eng
