/*
 * Small value types for 2D work that own no memory and are copied freely. Their defaults are
 * usable as they stand: zero points and sizes, white, normal alpha blending and the identity
 * transform. Short operations are inline, while parsing, rect union, transform inversion and the
 * shared constants are defined in Geometry.cpp. A transform maps single points through apply(),
 * and a rect by way of its corners.
 */
#pragma once
// Points, sizes, rects, colours and the 2D affine transform used by every node.
#include <cmath>
#include <cstdint>
#include <string>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact float comparison, so values that differ by rounding are not equal.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // A zero vector stays zero instead of dividing by 0. Otherwise (3, 4) has length 5 and gives
    // (0.6, 0.8).
    Vec2 getNormalized() const { float l = length(); return l > 0 ? Vec2(x / l, y / l) : Vec2(); }
    // In radians, rising from +x towards +y, so (0, 1) gives about 1.571; with y up this runs
    // against rotationCW().
    float getAngle() const { return std::atan2(y, x); }
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
};
using Point = Vec2;

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    Size operator*(float s) const { return {width * s, height * s}; }
    Size operator/(float s) const { return {width / s, height / s}; }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    static const Size ZERO;
};

// Width and height may be negative; the min and max getters sort the edges, and the tests below go
// through them.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}
    // With x 10 and width -4 the edges are 6 and 10.
    float getMinX() const { return std::fmin(origin.x, origin.x + size.width); }
    float getMaxX() const { return std::fmax(origin.x, origin.x + size.width); }
    float getMinY() const { return std::fmin(origin.y, origin.y + size.height); }
    float getMaxY() const { return std::fmax(origin.y, origin.y + size.height); }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMidY() const { return origin.y + size.height / 2; }
    // Edges included: a zero-size rect still contains its own point.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Inclusive: touching rects intersect.
    bool intersectsRect(const Rect& r) const {
        // Looks for a gap on either axis; spans 0..10 and 10..20 leave none on x, as neither
        // comparison holds.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() ||
                 getMaxY() < r.getMinY() || r.getMaxY() < getMinY());
    }
    Rect unionWithRect(const Rect& r) const;
    // Compares the stored fields, so x 10 width -4 differs from x 6 width 4 though both cover the
    // same span.
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    static const Rect ZERO;
};

// "{x, y}", "{w, h}", "{{x, y}, {w, h}}"; malformed text gives zeros.
Vec2 PointFromString(const std::string& s);
Size SizeFromString(const std::string& s);
// Brace balance and the count of numbers are checked but not the nesting, so {1, 2, 3, 4} is
// accepted too.
Rect RectFromString(const std::string& s);

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY, ORANGE, MAGENTA;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
    static const Color4B WHITE, BLACK, RED, GREEN, BLUE;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Byte 255 becomes 1 and 51 becomes 0.2. Being explicit, the conversion cannot happen
    // unnoticed in a call.
    explicit Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static const Color4F WHITE, BLACK, RED, GREEN, BLUE;
};

struct Tex2F { float u = 0, v = 0; };

// GL blend factors, stored as their GL enum values.
namespace gl {
constexpr uint32_t ZERO = 0, ONE = 1, SRC_COLOR = 0x0300, ONE_MINUS_SRC_COLOR = 0x0301,
    SRC_ALPHA = 0x0302, ONE_MINUS_SRC_ALPHA = 0x0303, DST_ALPHA = 0x0304,
    ONE_MINUS_DST_ALPHA = 0x0305, DST_COLOR = 0x0306, ONE_MINUS_DST_COLOR = 0x0307;
// Texture parameters.
constexpr uint32_t NEAREST = 0x2600, LINEAR = 0x2601, REPEAT = 0x2901, CLAMP_TO_EDGE = 0x812F,
    LINEAR_MIPMAP_LINEAR = 0x2703, LINEAR_MIPMAP_NEAREST = 0x2701;
}

// The blended colour is source times src plus destination times dst, and the default equals
// ALPHA_NON_PREMULTIPLIED.
struct BlendFunc {
    uint32_t src = gl::SRC_ALPHA, dst = gl::ONE_MINUS_SRC_ALPHA;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    static const BlendFunc ALPHA_NON_PREMULTIPLIED, ALPHA_PREMULTIPLIED, ADDITIVE, DISABLE;
};

// Column-vector affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // (a, b) is where the x axis goes and (c, d) the y axis, with tx and ty added last. The
    // defaults form the identity.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this * o (o applied first).
    AffineTransform operator*(const AffineTransform& o) const {
        // translation(10, 0) * scale(2, 2) takes x 3 to 6 and then 16; the other order gives 26.
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // The factor by which areas grow; negative when the transform mirrors.
    float determinant() const { return a * d - b * c; }
    // Very small scales fail as well: scale(1e-7, 1e-7) has a determinant of about 1e-14.
    bool invertible() const { return std::fabs(determinant()) > 1e-12f; }
    // Returns the identity when invertible() is false, so check that first where the difference
    // matters.
    AffineTransform inverse() const;
    Rect applyToRect(const Rect& r) const;
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise positive, in degrees.
    static AffineTransform rotationCW(float degrees);
    static const AffineTransform IDENTITY;
};

constexpr float kPi = 3.14159265358979323846f;
inline float degToRad(float d) { return d * kPi / 180.f; }
inline float radToDeg(float r) { return r * 180.f / kPi; }
// Expects lo <= hi. NaN fails both comparisons and comes back unchanged.
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace eng
