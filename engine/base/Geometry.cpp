/*
 * Holds the shared constants, the parsing of brace-style text, and the longer rect and transform
 * calculations. The three parsers share numbers(), which collects the floats, and each then
 * insists on its own count. Rects made by union or transform are rebuilt from their smallest and
 * largest edges.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace eng {

// The constexpr constructors let these be set before any dynamic initialisation, so statics in
// other files can read them.
const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};
const Color3B Color3B::WHITE{255, 255, 255}, Color3B::BLACK{0, 0, 0}, Color3B::RED{255, 0, 0},
    Color3B::GREEN{0, 255, 0}, Color3B::BLUE{0, 0, 255}, Color3B::YELLOW{255, 255, 0},
    Color3B::GRAY{166, 166, 166}, Color3B::ORANGE{255, 127, 0}, Color3B::MAGENTA{255, 0, 255};
const Color4B Color4B::WHITE{255, 255, 255, 255}, Color4B::BLACK{0, 0, 0, 255},
    Color4B::RED{255, 0, 0, 255}, Color4B::GREEN{0, 255, 0, 255}, Color4B::BLUE{0, 0, 255, 255};
const Color4F Color4F::WHITE{1, 1, 1, 1}, Color4F::BLACK{0, 0, 0, 1}, Color4F::RED{1, 0, 0, 1},
    Color4F::GREEN{0, 1, 0, 1}, Color4F::BLUE{0, 0, 1, 1};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA},
    BlendFunc::ALPHA_PREMULTIPLIED{gl::ONE, gl::ONE_MINUS_SRC_ALPHA},
    BlendFunc::ADDITIVE{gl::SRC_ALPHA, gl::ONE}, BlendFunc::DISABLE{gl::ONE, gl::ZERO};
const AffineTransform AffineTransform::IDENTITY{};

// An empty rect counts too: a zero rect at the origin stretches the result to include (0, 0).
Rect Rect::unionWithRect(const Rect& r) const {
    float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
    float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
// Pulls every number out of a "{..}" string; the shape is checked by the caller.
bool numbers(const std::string& s, std::vector<float>& out) {
    out.clear();
    size_t i = 0;
    int depth = 0;
    bool sawBrace = false;
    while (i < s.size()) {
        char ch = s[i];
        if (ch == '{') { ++depth; sawBrace = true; ++i; continue; }
        if (ch == '}') { --depth; ++i; continue; }
        // Separators are simply skipped, so {1 2} reads the same as {1, 2}.
        if (ch == ',' || ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') { ++i; continue; }
        char* end = nullptr;
        float v = std::strtof(s.c_str() + i, &end);
        // No number here means bad text; going on would leave i unchanged and loop forever.
        if (end == s.c_str() + i) return false;
        out.push_back(v);
        i = static_cast<size_t>(end - s.c_str());
    }
    return sawBrace && depth == 0;
}
}  // namespace

Vec2 PointFromString(const std::string& s) {
    std::vector<float> v;
    if (!numbers(s, v) || v.size() != 2) return {};
    return {v[0], v[1]};
}
Size SizeFromString(const std::string& s) {
    std::vector<float> v;
    if (!numbers(s, v) || v.size() != 2) return {};
    return {v[0], v[1]};
}
Rect RectFromString(const std::string& s) {
    std::vector<float> v;
    if (!numbers(s, v) || v.size() != 4) return {};
    return {v[0], v[1], v[2], v[3]};
}

AffineTransform AffineTransform::inverse() const {
    float det = determinant();
    // A transform that flattens the plane has no inverse; the limit matches invertible().
    if (std::fabs(det) <= 1e-12f) return IDENTITY;
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is the inverted matrix applied to (-tx, -ty). For scale 2 and tx 10, ia is 0.5
    // and the new offset -5, so 14 maps back to 2.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// Gives the upright box around the four moved corners, so a rect turned by 45 degrees gets a box
// larger than itself.
Rect AffineTransform::applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    // Started from a real corner, not zero, or the box would always reach to the origin.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// At 90 degrees (1, 0) goes to about (0, -1).
AffineTransform AffineTransform::rotationCW(float degrees) {
    float r = degToRad(degrees);
    float cs = std::cos(r), sn = std::sin(r);
    // Clockwise in a y-up space: (x, y) -> (x cos + y sin, -x sin + y cos).
    return {cs, -sn, sn, cs, 0, 0};
}

}  // namespace eng
