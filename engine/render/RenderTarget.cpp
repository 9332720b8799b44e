/*
 * Walks a frame's command list and does the work that does not depend on how pixels are put down.
 * drawFrame sets the scale, clears, passes each command to draw and flushes; draw handles clips
 * itself and hands the rest to the subclass through drawCommand. The clip stack is shared state,
 * and each change to it is announced through applyClip. The remaining functions are helpers for
 * subclasses: blend modes, placeholder keys, text images and triangle indices.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/render/TextRasterizer.h"
#include "engine/textures/Texture2D.h"

namespace eng {

RenderTarget::Blend RenderTarget::classify(const BlendFunc& b) {
    if (b.src == gl::ONE && b.dst == gl::ZERO) return Blend::None;
    if (b.src == gl::DST_ALPHA && b.dst == gl::ZERO) return Blend::DstAlpha;
    // The source factor does not matter here, so both ONE, ONE and SRC_ALPHA, ONE count as
    // additive.
    if (b.dst == gl::ONE) return Blend::Additive;
    if ((b.src == gl::DST_COLOR && b.dst == gl::ZERO) || (b.src == gl::ZERO && b.dst == gl::SRC_COLOR))
        return Blend::Modulate;
    if (b.src == gl::DST_COLOR && b.dst == gl::ONE_MINUS_SRC_ALPHA) return Blend::Multiply;
    if (b.src == gl::ONE && b.dst == gl::ONE_MINUS_SRC_COLOR) return Blend::Additive;  // screen, near enough
    return Blend::Normal;
}

// Treats 255 as one, so white leaves the other colour unchanged; 128 × 128 / 255 gives 64, rounded
// down.
Color4B RenderTarget::mul(const Color4B& a, const Color4B& b) {
    return Color4B(uint8_t(a.r * b.r / 255), uint8_t(a.g * b.g / 255), uint8_t(a.b * b.b / 255),
                   uint8_t(a.a * b.a / 255));
}

void RenderTarget::drawFrame(const std::vector<RenderCommand>& commands, const Size& design,
                             const Color4B& clearColor) {
    // The axes scale separately: a 960 × 640 design on 1920 × 1080 pixels gives 2 and 1.6875. Both
    // design sides must be non-zero.
    sx = float(width) / design.width;
    sy = float(height) / design.height;
    ++frame;
    if (frame % 120 == 0) evict();
    // Comes before clear so that no clip is open while the target is cleared.
    resetClip();
    clear(clearColor);
    for (const RenderCommand& cmd : commands) draw(cmd);
    // A list cut short leaves no clip behind.
    resetClip();
    flush();
}

void RenderTarget::draw(const RenderCommand& cmd) {
    if (cmd.kind == CommandKind::ClipBegin) {
        pushClip(cmd.clipRect);
        return;
    }
    if (cmd.kind == CommandKind::ClipEnd) {
        popClip();
        return;
    }
    // Clip commands are handled above this test, so the stack stays balanced inside an empty clip.
    // Custom commands go through even when nothing would show.
    if (clippedAway() && cmd.kind != CommandKind::Custom) return;
    drawCommand(cmd);
}

// --- clipping ---

// The pixels whose centres lie in a design-space rect, as for filled shapes,
// so a sprite filling the view exactly is drawn whole.
RenderTarget::PixelRect RenderTarget::clipPixels(const Rect& r) const {
    // Finds the first pixel whose centre is at or past f: 10.4 gives 10 and 10.6 gives 11. Rects
    // that share an edge therefore share no pixel. The negated tests also send NaN to 0, and both
    // limits apply before the cast to int.
    auto edge = [](float f, int hi) {
        f -= 0.5f;
        if (!(f > 0)) return 0;
        if (!(f < float(hi))) return hi;
        return int(std::ceil(f));
    };
    int x0 = edge(r.getMinX() * sx, width), x1 = edge(r.getMaxX() * sx, width);
    // y is flipped, so the rect's top gives the smaller row: 20 to 60 on a target 100 high at
    // scale 1 becomes rows 40 to 79.
    int y0 = edge(float(height) - r.getMaxY() * sy, height), y1 = edge(float(height) - r.getMinY() * sy, height);
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The top of the stack is already cut by those below, so cutting by it alone is enough. An empty
// result is pushed too, so that its own ClipEnd removes it.
void RenderTarget::pushClip(const Rect& r) {
    PixelRect c = clipPixels(r);
    if (!_clips.empty()) {
        const PixelRect& outer = _clips.back();
        int x0 = std::max(c.x, outer.x), y0 = std::max(c.y, outer.y);
        int x1 = std::min(c.x + c.w, outer.x + outer.w), y1 = std::min(c.y + c.h, outer.y + outer.h);
        c = PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    _clips.push_back(c);
    applyClip();
}

void RenderTarget::popClip() {
    if (_clips.empty()) return;  // an unmatched end
    _clips.pop_back();
    applyClip();
}

void RenderTarget::resetClip() {
    _clips.clear();
    applyClip();
}

bool RenderTarget::clippedAway() const { return !_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0); }

// --- sources ---

const std::string& RenderTarget::placeholderKey(const std::string& name, int w, int h) {
    // The control character parts the name from the size. The returned reference points at the
    // shared buffer and holds only until the next call.
    char size[32];
    const int n = std::snprintf(size, sizeof size, "\x1f%dx%d", w, h);
    _placeholderKey.assign(name);
    _placeholderKey.append(size, size_t(std::max(0, n)));
    return _placeholderKey;
}

bool RenderTarget::hasPixels(Texture2D* texture) {
    if (texture->isPlaceholder()) return false;
    // Pixels are loaded on first use, so a texture that is never drawn is not decoded from here.
    if (!texture->hasPixels() && !texture->loadPixels()) {
        if (_loggedUndecodable.insert(texture->getName()).second)
            log("render: cannot decode %s, drawn as a placeholder", texture->getName().c_str());
        return false;
    }
    return true;
}

std::shared_ptr<const TextImage> RenderTarget::renderText(const RenderCommand& cmd) {
    if (cmd.text.text.empty() || cmd.color.a == 0) return nullptr;
    TextInfo info = cmd.text;
    // Bitmap fonts come as .fnt files, which SDL_ttf cannot open.
    if (info.bitmapFont) info.fontFile.clear();
    return TextRasterizer::getInstance().render(info);
}

// Indices count from `base`, which is non-zero only for a strip drawn from the middle of the
// vertices.
void RenderTarget::triangleIndices(const RenderCommand& cmd, int& base, int& vcount, std::vector<int>& out) {
    out.clear();
    base = 0;
    vcount = int(cmd.vertices.size());
    if (cmd.kind == CommandKind::TriangleStrip) {
        // `first`/`count` select part of the vertices; a list holding just
        // the drawn part (count of them) is taken whole.
        int first = cmd.first, count = cmd.count;
        if (count <= 0) count = vcount - std::max(0, first);
        if (first < 0) first = 0;
        // With first 100, count 4 and just 4 vertices, the list is the drawn part, so it is read
        // from 0.
        if (first + count > vcount) {
            first = 0;
            count = std::min(count, vcount);
        }
        base = first;
        vcount = count;
        for (int i = 0; i + 2 < count; ++i) {
            // Odd triangles swap their first two corners to keep the same winding: four vertices
            // give (0, 1, 2) and (2, 1, 3).
            if (i % 2 == 0) out.insert(out.end(), {i, i + 1, i + 2});
            else out.insert(out.end(), {i + 1, i, i + 2});
        }
        return;
    }
    if (!cmd.indices.empty()) {
        for (uint16_t idx : cmd.indices)
            if (idx < vcount) out.push_back(idx);
        // Cuts a trailing incomplete triangle: 8 indices become 6.
        out.resize(out.size() / 3 * 3);
    } else {
        for (int i = 0; i + 2 < vcount; i += 3) out.insert(out.end(), {i, i + 1, i + 2});
    }
}

}  // namespace eng
