/*
 * Draws a recorded list of fills, lines, rectangles and triangles into a canvas of 32-bit RGBA
 * words. The add functions of DrawList store operations and vertices with the clip then in force,
 * and turn two triangles that tile an upright rectangle into one. execute() finds the rows an
 * operation may touch, picks a kernel instantiated for its blend, sampling and tint, and cuts the
 * canvas into horizontal bands. Bands run on a shared thread pool or in the caller. Within a band
 * the operations run in list order, so draw order holds while threads write to separate rows. The
 * list is emptied afterwards.
 */
#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
// Defined as 0 or 1, not left undefined, because it also stands in ordinary expressions such as
// the `vec` constants and pickVector().
#define ZB_RASTER_SSE2 1
#else
#define ZB_RASTER_SSE2 0
#endif
#if ZB_RASTER_SSE2 && defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
// Needs the GNU target attribute and __builtin_cpu_supports, since these functions are compiled
// for AVX2 inside a build that does not assume it.
#define ZB_RASTER_AVX2 1
#else
#define ZB_RASTER_AVX2 0
#endif

namespace eng::raster {

// load() copies four bytes straight into a word while pack() puts red in the low byte; the two
// agree only if the low byte comes first in memory.
static_assert(std::endian::native == std::endian::little, "pixels are handled as little-endian RGBA words");

namespace {

// ---------------------------------------------------------------- pixels

// Two 16-bit lanes per word: R and B (or G and A after >> 8).
constexpr uint32_t kLanes = 0x00FF00FF;

// The copy through memcpy allows any byte address, so texel rows need no four-byte alignment.
inline uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline uint32_t pack(const Color4B& c) {
    return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
}

// x / 255 rounded, for x <= 255 * 255.
inline uint32_t div255(uint32_t x) {
    // Exact rounding without a division. For 255 * 128 = 32640, adding 128 gives 32768, plus its
    // own upper byte 128 gives 32896, and the shift leaves 128.
    x += 128;
    return (x + (x >> 8)) >> 8;
}
// div255() on two lanes at once. A lane reaches at most 255 * 255 + 128 + 254 = 65407, so nothing
// carries into its neighbour; the inner mask drops the bits the upper lane shifts down.
inline uint32_t div255Lanes(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

// a + (b - a) * w / 256 per channel, w in 0..256.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {
    // The two weights add to 256, so a lane peaks at 255 * 256 and cannot spill. R and B are
    // shifted down; G and A already lie in their final bits and only need the mask. With a = 100,
    // b = 200, w = 64: (19200 + 12800) / 256 = 125.
    uint32_t iw = 256 - w;
    uint32_t rb = (((a & kLanes) * iw + (b & kLanes) * w) >> 8) & kLanes;
    uint32_t ga = (((a >> 8) & kLanes) * iw + ((b >> 8) & kLanes) * w) & ~kLanes;
    return rb | ga;
}

// Per channel s * c / 255.
inline uint32_t modulate(uint32_t s, uint32_t c) {
    // A factor of 255 gives the channel back unchanged, which is why a white tint can skip this
    // step. 200 * 128 gives 100.
    uint32_t r = div255((s & 255) * (c & 255));
    uint32_t g = div255(((s >> 8) & 255) * ((c >> 8) & 255));
    uint32_t b = div255(((s >> 16) & 255) * ((c >> 16) & 255));
    uint32_t a = div255((s >> 24) * (c >> 24));
    return r | g << 8 | b << 16 | a << 24;
}

// Two texel rows blended byte by byte, (a * (256 - w) + b * w) / 256 like
// lerp(); written plainly so that the compiler vectorises it.
void lerpRow(const uint8_t* __restrict a, const uint8_t* __restrict b, uint32_t w, uint8_t* __restrict out,
             size_t bytes) {
    // __restrict promises that `out` overlaps neither input row; the callers write into scratch
    // memory for that reason. With w = 0 the result is row `a` exactly.
    const uint32_t iw = 256 - w;
    for (size_t k = 0; k < bytes; ++k) out[k] = uint8_t((uint32_t(a[k]) * iw + uint32_t(b[k]) * w) >> 8);
}

// modulate() over a row of texels.
void tintRow(uint8_t* __restrict p, uint32_t color, size_t texels) {
    // The colour is split in memory order (r, g, b, a) so that byte k of a texel meets channel k.
    // The formula is div255() written out, to keep results equal to modulate().
    const uint8_t c[4] = {uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), uint8_t(color >> 24)};
    for (size_t i = 0; i < texels; ++i)
        for (size_t k = 0; k < 4; ++k) {
            uint32_t x = uint32_t(p[i * 4 + k]) * c[k] + 128;
            p[i * 4 + k] = uint8_t((x + (x >> 8)) >> 8);
        }
}

// Bilinear blend of four texels, weights wx, wy in 0..255 (of 256).
inline uint32_t bilerp(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t wx, uint32_t wy) {
    // Only w11 is rounded and the others are derived from it, so the four add up to exactly 256
    // and an even area keeps its colour. For wx = 128, wy = 64: w11 = 32, w10 = 96, w01 = 32, w00
    // = 96.
    const uint32_t w11 = (wx * wy + 128) >> 8, w10 = wx - w11, w01 = wy - w11, w00 = 256 - wx - wy + w11;
    uint32_t rb = (p00 & kLanes) * w00 + (p10 & kLanes) * w10 + (p01 & kLanes) * w01 + (p11 & kLanes) * w11;
    uint32_t ga = ((p00 >> 8) & kLanes) * w00 + ((p10 >> 8) & kLanes) * w10 + ((p01 >> 8) & kLanes) * w01 +
                  ((p11 >> 8) & kLanes) * w11;
    return ((rb >> 8) & kLanes) | (ga & ~kLanes);
}

// Blends where a fully transparent source changes nothing.
constexpr bool skipsClear(Blend b) { return b == Blend::Normal || b == Blend::Additive; }

// The formula is chosen at compile time, so the pixel loops carry no switch. Source colour is not
// premultiplied: Normal and Additive multiply it by its alpha here.
template <Blend B>
inline void blendPixel(uint32_t& dst, uint32_t s) {
    uint32_t d = dst;
    if constexpr (B == Blend::Replace) {
        dst = s;
    } else if constexpr (B == Blend::Normal) {
        uint32_t sa = s >> 24;
        // An opaque source gives itself under the full formula too; leaving here only saves the
        // arithmetic.
        if (sa == 255) {
            dst = s;
            return;
        }
        // The weights sa and 255 - sa add to 255, which keeps each lane within the range
        // div255Lanes() accepts. Source 200 at alpha 128 over 100: (25600 + 12700) / 255 gives
        // 150.
        uint32_t ia = 255 - sa;
        uint32_t rb = div255Lanes((s & kLanes) * sa + (d & kLanes) * ia);
        // The alpha lane computes 255 * sa + da * (1 - sa).
        uint32_t ga = div255Lanes((((s >> 8) & 255) | 0x00FF0000u) * sa + ((d >> 8) & kLanes) * ia);
        dst = rb | ga << 8;
    } else if constexpr (B == Blend::Additive) {
        uint32_t sa = s >> 24;
        uint32_t rb = div255Lanes((s & kLanes) * sa) + (d & kLanes);
        // A lane sum above 255 sets bit 8 of that lane. Subtracting the bit shifted down by eight
        // turns 0x100 into 0xFF, which is then or-ed in: 200 + 100 = 0x12C becomes 0x1FF, and the
        // mask leaves 255. The destination's alpha is kept.
        uint32_t over = rb & 0x01000100u;
        rb = (rb | (over - (over >> 8))) & kLanes;
        uint32_t g = std::min(255u, div255(((s >> 8) & 255) * sa) + ((d >> 8) & 255));
        dst = rb | g << 8 | (d & 0xFF000000u);
    } else if constexpr (B == Blend::Modulate) {
        // Source alpha plays no part and the destination keeps its own. A fully transparent source
        // can therefore still darken the picture, so skipsClear() leaves this blend out.
        uint32_t r = div255((s & 255) * (d & 255));
        uint32_t g = div255(((s >> 8) & 255) * ((d >> 8) & 255));
        uint32_t b = div255(((s >> 16) & 255) * ((d >> 16) & 255));
        dst = r | g << 8 | b << 16 | (d & 0xFF000000u);
    } else if constexpr (B == Blend::Multiply) {
        // Computes dst * src + dst * (1 - src alpha) per colour channel. The sum passes 255 when
        // the source colour is brighter than its alpha, for instance 200 + 200 for white at alpha
        // 0, hence the limit.
        uint32_t ia = 255 - (s >> 24);
        uint32_t out = d & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
            out |= std::min(255u, div255(sc * dc) + div255(dc * ia)) << shift;
        }
        dst = out;
    } else {  // DstAlpha
        // The result is the source scaled by the alpha already in the canvas, in all four
        // channels. The old colour drops out, and where the canvas alpha is 0 the pixel becomes 0.
        uint32_t da = d >> 24;
        dst = div255Lanes((s & kLanes) * da) | div255Lanes(((s >> 8) & kLanes) * da) << 8;
    }
}

// ---------------------------------------------------------------- sampling

enum class Sample : uint8_t { None, Nearest, Bilinear };
// White needs no multiplication, Const multiplies by one colour for the whole shape, and Varying
// interpolates a colour for each pixel.
enum class Tint : uint8_t { White, Const, Varying };

// Bounds texel positions so fixed-point values stay far from overflow.
constexpr float kMaxTexel = float(1 << 28);

// At 2^28 texels a 16.16 position is about 2^44, which an int64_t holds easily.
inline float boundTexel(float s) { return s > kMaxTexel ? kMaxTexel : (s < -kMaxTexel ? -kMaxTexel : s); }

// ceil(f) limited to [lo, hi]; NaN gives lo.
inline int ceilClamped(float f, int lo, int hi) {
    // Both tests are negated so that NaN takes the first exit, and both come before the
    // conversion, so a float outside the int range is not converted.
    if (!(f > float(lo))) return lo;
    if (!(f < float(hi))) return hi;
    return int(std::ceil(f));
}

// The remainder takes the sign of the dividend in C++, so it is moved up when negative: -1 with n
// = 8 gives -1, then 7.
inline int wrapIndex(int64_t i, int n) {
    int64_t r = i % n;
    return int(r < 0 ? r + n : r);
}

// One axis of a sample: texel indices and the weight of the second.
struct AxisSample {
    // Texel i1 has weight w / 256 and i0 the rest. Nearest sampling fills i0 alone and leaves the
    // others at 0.
    int i0 = 0, i1 = 0;
    uint32_t w = 0;
};

// Fixed-point texel position (16.16): for bilinear, s - 0.5 plus half a
// weight step so the 8-bit weight is rounded, not truncated; for nearest, s.
template <Sample S>
inline int64_t toFixed(float s) {
    // Texel centres lie at halves, hence the 0.5 taken off. For s = 2.75 the result is 147456 +
    // 128: the upper part gives texel 2 and the eight bits below it give weight 64, a quarter of
    // the way to texel 3. floor() keeps negative positions from rounding towards zero.
    if constexpr (S == Sample::Bilinear) return int64_t(std::floor((double(s) - 0.5) * 65536.0)) + 128;
    else return int64_t(std::floor(double(s) * 65536.0));
}

// The texels one axis of a primitive may read: clamped, only those its
// texture coordinates span, so a frame of a sheet never picks up its
// neighbour's edge; repeated, all of them.
struct AxisRange {
    int n = 1;          // texels along the axis
    int lo = 0, hi = 0;  // clamp: first and last texel readable
    bool repeat = false;
};

// `a` and `b` may come in either order, as mirrored pictures have them. Coordinates 0.25 to 0.5 on
// 64 texels span 16 to 32 and give lo = 16, hi = 31. The small eps keeps float noise, such as
// 15.9999 for 16, from letting in the neighbouring texel.
inline AxisRange axisRange(float a, float b, int n, bool repeat) {
    AxisRange r;
    r.n = n;
    r.repeat = repeat;
    r.hi = n - 1;
    if (repeat) return r;
    const float lo = std::min(a, b) * float(n), hi = std::max(a, b) * float(n);
    const float eps = 1e-3f;
    r.lo = ceilClamped(std::floor(lo + eps), 0, n - 1);
    // The maximum keeps at least one texel readable when the coordinates span nothing.
    r.hi = std::max(r.lo, ceilClamped(hi - eps, 1, n) - 1);
    return r;
}

// Turns a position from toFixed() into texels. The right shift rounds down for negative positions
// too, so wrapIndex() gets the true texel number.
template <Sample S>
inline AxisSample axisAt(int64_t f, const AxisRange& r) {
    AxisSample a;
    const int n = r.n;
    if (r.repeat) {
        a.i0 = wrapIndex(f >> 16, n);
        if constexpr (S == Sample::Bilinear) {
            a.w = uint32_t(f >> 8) & 255;
            // When the texture repeats, the neighbour of the last texel is texel 0, which makes
            // the seam blend smoothly.
            a.i1 = a.i0 + 1 == n ? 0 : a.i0 + 1;
        }
        return a;
    }
    if constexpr (S == Sample::Bilinear) {
        // Clamping the whole position, not just the index, also brings the weight to 0 at both
        // ends. The border texel then shows unmixed, and i1 stays inside the range.
        int64_t c = std::clamp<int64_t>(f, int64_t(r.lo) << 16, int64_t(r.hi) << 16);
        a.i0 = int(c >> 16);
        a.w = uint32_t(c >> 8) & 255;
        a.i1 = a.i0 + (a.i0 < r.hi ? 1 : 0);
    } else {
        a.i0 = int(std::clamp<int64_t>(f >> 16, r.lo, r.hi));
    }
    return a;
}

// The pixels k of a row, within [first, last), whose texel position
// f + k * step (16.16) lies in [lo, hi]: narrows first and last.
inline void insideRun(int64_t f, int64_t step, int64_t lo, int64_t hi, int& first, int& last) {
    // Integer division in C++ rounds towards zero, but the bounds need true floor and ceiling when
    // either side is negative.
    auto floorDiv = [](int64_t a, int64_t b) {
        int64_t q = a / b;
        return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
    };
    auto ceilDiv = [&](int64_t a, int64_t b) { return -floorDiv(-a, b); };
    // A position that does not move is inside for all pixels or for none, and there must be no
    // division by the zero step.
    if (step == 0) {
        if (f < lo || f > hi) last = first;
        return;
    }
    // Solves lo <= f + k * step <= hi for k; a negative step swaps the two bounds. With f = -2,
    // step = 3, lo = 0, hi = 10, kmin = 1 and kmax = 4, that is the positions 1, 4, 7 and 10.
    int64_t kmin = step > 0 ? ceilDiv(lo - f, step) : ceilDiv(hi - f, step);
    int64_t kmax = step > 0 ? floorDiv(hi - f, step) : floorDiv(lo - f, step);
    first = int(std::max<int64_t>(first, kmin));
    last = int(std::min<int64_t>(last, kmax + 1));
    if (last < first) last = first;
}

// ---------------------------------------------------------------- SSE2

// Whether the vectorised kernels may be chosen (tests switch them off to
// compare with the scalar ones, which stay the reference).
std::atomic<bool> gVectorKernels{true};

// Blends the vectorised kernels handle; the rest are rare enough to stay
// scalar.
constexpr bool vectorBlend(Blend b) { return b == Blend::Normal || b == Blend::Additive; }

#if ZB_RASTER_SSE2
// Every formula below is the scalar one in 16-bit lanes (one channel a
// lane, two pixels a register), so results match bit for bit: no product or
// sum in them exceeds 255 * 256.
namespace sse {

// Lanes are unsigned here: values go up to 65407, so the shifts must be the logical ones that
// bring in zeros.
inline __m128i div255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Widens pixels 0 and 1 to 16-bit lanes, hi16() pixels 2 and 3. _mm_packus_epi16(lo, hi) puts them
// back in the same order.
inline __m128i lo16(__m128i p) { return _mm_unpacklo_epi8(p, _mm_setzero_si128()); }
inline __m128i hi16(__m128i p) { return _mm_unpackhi_epi8(p, _mm_setzero_si128()); }

// Each pixel's alpha in all four of its lanes.
inline __m128i alphas(__m128i p16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p16, 0xFF), 0xFF); }

// Per channel s * c / 255 over four pixels; `c16` is the colour in 16-bit
// lanes, twice.
inline __m128i modulate4(__m128i s, __m128i c16) {
    // The low 16 bits of each product are the whole product, because 255 * 255 still fits.
    return _mm_packus_epi16(div255(_mm_mullo_epi16(lo16(s), c16)), div255(_mm_mullo_epi16(hi16(s), c16)));
}

inline __m128i colour16(uint32_t c) { return lo16(_mm_set1_epi32(int(c))); }

// Handles two pixels. For Normal the result is the finished pixel; for Additive it is only the
// term that blend4() then adds with saturation.
template <Blend B>
inline __m128i blendHalf(__m128i s16, __m128i d16) {
    const __m128i sa = alphas(s16);
    if constexpr (B == Blend::Normal) {
        // The alpha lane computes 255 * sa + da * (1 - sa).
        const __m128i s255 = _mm_or_si128(s16, _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255));
        const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), sa);
        return div255(_mm_add_epi16(_mm_mullo_epi16(s255, sa), _mm_mullo_epi16(d16, ia)));
    } else {  // Additive: the term added; alpha adds nothing
        // Clearing the alpha lane of the added term leaves the destination's alpha as it was, as
        // blendPixel() does.
        const __m128i rgb = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
        return _mm_and_si128(div255(_mm_mullo_epi16(s16, sa)), rgb);
    }
}

// Four source pixels onto d[0..3].
template <Blend B>
inline void blend4(uint32_t* d, __m128i s) {
    // `d` can be any column, so loads and stores are the unaligned ones.
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i sa = _mm_and_si128(s, alphaMask);
    // Four clear pixels change nothing under the two blends that reach this function. The test
    // could not stay if a blend outside skipsClear() were added to vectorBlend().
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, _mm_setzero_si128())) == 0xFFFF) return;
    if constexpr (B == Blend::Normal) {
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), s);
            return;
        }
    }
    // Mixed groups go through the full formula. Alpha 0 then gives the destination back and alpha
    // 255 the source, so the result equals the scalar shortcuts.
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i lo = blendHalf<B>(lo16(s), lo16(dv)), hi = blendHalf<B>(hi16(s), hi16(dv));
    if constexpr (B == Blend::Normal)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_adds_epu8(dv, _mm_packus_epi16(lo, hi)));
}

// (a * (256 - w) + b * w) / 256 per channel, w16 the weights in 16-bit
// lanes (four a pixel).
inline __m128i lerpHalf(__m128i a16, __m128i b16, __m128i w16) {
    // The weights add to 256, so a lane holds at most 65280 before the shift and does not wrap.
    const __m128i iw = _mm_sub_epi16(_mm_set1_epi16(256), w16);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a16, iw), _mm_mullo_epi16(b16, w16)), 8);
}

// Spreads lanes 0..3 of w (one weight a pixel) to four lanes a pixel: pixels
// 0 and 1 in `lo`, 2 and 3 in `hi`.
inline void spread(__m128i w, __m128i& lo, __m128i& hi) {
    const __m128i twice = _mm_unpacklo_epi16(w, w);
    lo = _mm_unpacklo_epi32(twice, twice);
    hi = _mm_unpackhi_epi32(twice, twice);
}

// Four pixels of a triangle's row from `px` on, while four fit before
// `end`, every texel position of the run inside its texture (so no clamp
// or wrap is needed: see insideRun); returns where the scalar loop goes on,
// with the positions advanced to match.
template <Blend B, Sample S, Tint T>
int triangleRun(uint32_t* d, int px, int end, int64_t& fs, int64_t& ft, int64_t stepS, int64_t stepT,
                const Image& img, uint32_t color) {
    const uint8_t* texels = img.rgba;
    const size_t stride = size_t(img.width) * 4;
    [[maybe_unused]] const __m128i c16 = colour16(color);
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    // Positions of four pixels in 32-bit lanes (they fit: see insideRun).
    const int32_t s32 = int32_t(stepS), t32 = int32_t(stepT);
    // The caller guarantees that at least four pixels of the run lie inside the texture, so all
    // four starting positions are valid.
    __m128i vs = _mm_setr_epi32(int32_t(fs), int32_t(fs) + s32, int32_t(fs) + 2 * s32, int32_t(fs) + 3 * s32);
    __m128i vt = _mm_setr_epi32(int32_t(ft), int32_t(ft) + t32, int32_t(ft) + 2 * t32, int32_t(ft) + 3 * t32);
    // The caller keeps a step below 2^26, so four steps stay below 2^28 and fit a lane.
    const __m128i step4s = _mm_set1_epi32(4 * s32), step4t = _mm_set1_epi32(4 * t32);
    // Texel indices v * width + u in one multiply-add: inside the run both
    // are below 32768 and not negative, as is the width.
    const __m128i rowStep = _mm_set1_epi32(int32_t(uint32_t(img.width) << 16 | 1u));
    // Counted in the loop header, so that groups left early by `continue` count as well; the
    // positions handed back depend on it.
    int groups = 0;
    for (; px + 4 <= end; px += 4, ++groups, vs = _mm_add_epi32(vs, step4s), vt = _mm_add_epi32(vt, step4t)) {
        alignas(16) int32_t index[4];
        // Packs u into the lower and v into the upper 16 bits of a lane, to match the factors 1
        // and width in rowStep. With width 64, u = 5 and v = 2, the index is 5 + 128 = 133.
        const __m128i uv = _mm_or_si128(_mm_srli_epi32(vs, 16), _mm_slli_epi32(_mm_srli_epi32(vt, 16), 16));
        _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_madd_epi16(uv, rowStep));
        const uint8_t* at[4];
        for (int k = 0; k < 4; ++k) at[k] = texels + size_t(uint32_t(index[k])) * 4;
        __m128i src;
        if constexpr (S == Sample::Bilinear) {
            // One eight-byte load takes a texel and its right neighbour. The run ends before the
            // last readable texel on each axis, so the neighbour and the row below both exist.
            auto pair = [](const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
            // [p00, p10] of pixels 0 and 1, of 2 and 3; then the row below.
            const __m128i top01 = _mm_unpacklo_epi64(pair(at[0]), pair(at[1]));
            const __m128i top23 = _mm_unpacklo_epi64(pair(at[2]), pair(at[3]));
            const __m128i bot01 = _mm_unpacklo_epi64(pair(at[0] + stride), pair(at[1] + stride));
            const __m128i bot23 = _mm_unpacklo_epi64(pair(at[2] + stride), pair(at[3] + stride));
            // Sixteen clear texels blend to clear.
            const __m128i any = _mm_or_si128(_mm_or_si128(top01, top23), _mm_or_si128(bot01, bot23));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(any, alphaMask), _mm_setzero_si128())) == 0xFFFF)
                continue;
            const __m128i byte = _mm_set1_epi32(255);
            // Bits 8 to 15 of the position are the weight, the same bits axisAt() takes.
            const __m128i wx32 = _mm_and_si128(_mm_srli_epi32(vs, 8), byte);
            const __m128i wy32 = _mm_and_si128(_mm_srli_epi32(vt, 8), byte);
            const __m128i wx = _mm_packs_epi32(wx32, wx32), wy = _mm_packs_epi32(wy32, wy32);
            // The same derivation as in bilerp(): w11 is rounded and the other three follow from
            // it, so the sum stays 256 and the pixels match.
            const __m128i w11 = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(wx, wy), _mm_set1_epi16(128)), 8);
            const __m128i w10 = _mm_sub_epi16(wx, w11), w01 = _mm_sub_epi16(wy, w11);
            const __m128i w00 = _mm_add_epi16(_mm_sub_epi16(_mm_sub_epi16(_mm_set1_epi16(256), wx), wy), w11);
            // 32-bit element k: (w00, w10) of pixel k; (w01, w11) below.
            const __m128i wTop = _mm_unpacklo_epi16(w00, w10), wBot = _mm_unpacklo_epi16(w01, w11);
            // k * 0x55 is the shuffle constant that repeats element k four times (0xAA for k = 2).
            // It must be known at compile time, so k comes in as a type. The second step gives the
            // left weight to the lower four lanes and the right weight to the upper four.
            auto weightsOf = [](__m128i w, auto k) {
                const __m128i both = _mm_shuffle_epi32(w, decltype(k)::value * 0x55);
                return _mm_shufflehi_epi16(_mm_shufflelo_epi16(both, 0x00), 0x55);
            };
            auto pixel = [&](__m128i top16, __m128i bot16, auto k) {
                // The lower half of `sum` holds the left column's share of the pixel and the upper
                // half the right column's.
                const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(top16, weightsOf(wTop, k)),
                                                  _mm_mullo_epi16(bot16, weightsOf(wBot, k)));
                // Moving the upper half down by eight bytes adds the two columns. Only the lower
                // four lanes mean anything afterwards, and the unpacking below takes just those.
                return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_si128(sum, 8)), 8);
            };
            using K0 = std::integral_constant<int, 0>;
            using K1 = std::integral_constant<int, 1>;
            using K2 = std::integral_constant<int, 2>;
            using K3 = std::integral_constant<int, 3>;
            const __m128i p0 = pixel(lo16(top01), lo16(bot01), K0{}), p1 = pixel(hi16(top01), hi16(bot01), K1{});
            const __m128i p2 = pixel(lo16(top23), lo16(bot23), K2{}), p3 = pixel(hi16(top23), hi16(bot23), K3{});
            src = _mm_packus_epi16(_mm_unpacklo_epi64(p0, p1), _mm_unpacklo_epi64(p2, p3));
        } else {
            src = _mm_setr_epi32(int(load(at[0])), int(load(at[1])), int(load(at[2])), int(load(at[3])));
        }
        if constexpr (T != Tint::White) src = modulate4(src, c16);
        blend4<B>(d + px, src);
    }
    // Advances by whole groups with the 64-bit steps, so the scalar loop goes on from the same
    // positions it would have reached by itself.
    fs += int64_t(groups) * 4 * stepS;
    ft += int64_t(groups) * 4 * stepT;
    return px;
}

}  // namespace sse
#endif

#if ZB_RASTER_AVX2
// Eight pixels a register for the upright pictures, where CPUs have AVX2
// (asked at run time; the build targets plain x86-64). The same lane
// formulas as above, so the same pixels.
namespace avx2 {

// Lets the compiler use AVX2 in these functions alone. They may run only after hasAvx2() has said
// yes, which `wide` in RectKernel ensures.
#define ZB_AVX2 __attribute__((target("avx2")))

ZB_AVX2 inline __m256i div255(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}
// Unpacking works within 128-bit halves: this gives pixels 0, 1, 4, 5 and hi16() gives 2, 3, 6, 7.
// Packing works in halves too, so the order comes out right again.
ZB_AVX2 inline __m256i lo16(__m256i p) { return _mm256_unpacklo_epi8(p, _mm256_setzero_si256()); }
ZB_AVX2 inline __m256i hi16(__m256i p) { return _mm256_unpackhi_epi8(p, _mm256_setzero_si256()); }
// Joins two separate 16-byte loads, because the weights of pixels 0, 1 and 4, 5 do not lie next to
// each other in memory.
ZB_AVX2 inline __m256i both(const void* lo, const void* hi) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(static_cast<const __m128i*>(lo))),
        _mm_loadu_si128(static_cast<const __m128i*>(hi)), 1);
}

template <Blend B>
ZB_AVX2 inline __m256i blendHalf(__m256i s16, __m256i d16) {
    const __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
    if constexpr (B == Blend::Normal) {
        // 255 << 48 sets the alpha lane of each pixel, the counterpart of the 255 in the fourth
        // lane of the SSE2 version.
        const __m256i s255 = _mm256_or_si256(s16, _mm256_set1_epi64x(int64_t(255) << 48));
        const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), sa);
        return div255(_mm256_add_epi16(_mm256_mullo_epi16(s255, sa), _mm256_mullo_epi16(d16, ia)));
    } else {
        return _mm256_and_si256(div255(_mm256_mullo_epi16(s16, sa)), _mm256_set1_epi64x(0x0000FFFFFFFFFFFFll));
    }
}

template <Blend B>
ZB_AVX2 inline void blend8(uint32_t* d, __m256i s) {
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i sa = _mm256_and_si256(s, alphaMask);
    // The mask has one bit for each of 32 bytes, so all bytes equal reads as -1 in an int.
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, _mm256_setzero_si256())) == -1) return;
    if constexpr (B == Blend::Normal) {
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, alphaMask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), s);
            return;
        }
    }
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i out = _mm256_packus_epi16(blendHalf<B>(lo16(s), lo16(dv)), blendHalf<B>(hi16(s), hi16(dv)));
    if constexpr (B == Blend::Normal)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), out);
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_adds_epu8(dv, out));
}

ZB_AVX2 inline __m256i modulate8(__m256i s, __m256i c16) {
    return _mm256_packus_epi16(div255(_mm256_mullo_epi16(lo16(s), c16)), div255(_mm256_mullo_epi16(hi16(s), c16)));
}

ZB_AVX2 inline __m256i lerpHalf(__m256i a16, __m256i b16, __m256i w16) {
    const __m256i iw = _mm256_sub_epi16(_mm256_set1_epi16(256), w16);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a16, iw), _mm256_mullo_epi16(b16, w16)), 8);
}

// A bilinear row of an upright picture from its blended texel row `tmp`:
// columns' texels i0, i1 and their weights, four lanes a column. Returns
// the pixels done (a multiple of eight).
template <Blend B>
ZB_AVX2 size_t rectBilinearRow(uint32_t* d, const uint32_t* tmp, const int32_t* i0, const int32_t* i1,
                               const uint64_t* weights, size_t n) {
    // Indices count from the start of `tmp`, not from the first texel used; the caller fills only
    // the part its columns read.
    const int* base = reinterpret_cast<const int*>(tmp);
    size_t x = 0;
    for (; x + 8 <= n; x += 8) {
        // The last argument is the byte size of a texel, by which the gather scales its indices.
        const __m256i a = _mm256_i32gather_epi32(base, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(i0 + x)), 4);
        const __m256i c = _mm256_i32gather_epi32(base, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(i1 + x)), 4);
        // Unpacking works in 128-bit halves: pixels 0, 1, 4, 5 then 2, 3, 6, 7.
        const __m256i wl = both(weights + x, weights + x + 4), wh = both(weights + x + 2, weights + x + 6);
        blend8<B>(d + x, _mm256_packus_epi16(lerpHalf(lo16(a), lo16(c), wl), lerpHalf(hi16(a), hi16(c), wh)));
    }
    // Returns the first column not drawn; the narrower loops of the caller finish the row from
    // there.
    return x;
}

// A nearest row: texels i0 of `row` (one after another when `runs`).
template <Blend B, Tint T>
ZB_AVX2 size_t rectNearestRow(uint32_t* d, const uint8_t* row, const int32_t* i0, bool runs, uint32_t color,
                              size_t n) {
    [[maybe_unused]] const __m256i c16 = lo16(_mm256_set1_epi32(int(color)));
    size_t x = 0;
    for (; x + 8 <= n; x += 8) {
        // With `runs` set the index of column x is i0[0] + x, so one plain load replaces eight
        // separate reads.
        __m256i s = runs ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + size_t(i0[0] + int(x)) * 4))
                         : _mm256_i32gather_epi32(reinterpret_cast<const int*>(row),
                                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(i0 + x)), 4);
        if constexpr (T != Tint::White) s = modulate8(s, c16);
        blend8<B>(d + x, s);
    }
    return x;
}

#undef ZB_AVX2

}  // namespace avx2
#endif

bool hasAvx2() {
#if ZB_RASTER_AVX2
    // The processor is asked once, and later calls reuse the answer.
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
#else
    return false;
#endif
}

// ---------------------------------------------------------------- kernels

struct Scratch {
    // Working memory for the rectangle kernel. runBand() makes its own, so threads share none of
    // it and the buffers keep their capacity from one operation to the next.
    std::vector<uint32_t> row;
    std::vector<AxisSample> cols;
    // One entry a column, with the column's weight repeated in four 16-bit lanes, ready to
    // multiply the channels of one pixel.
    std::vector<uint64_t> weights;
    std::vector<int32_t> i0, i1;  // the columns' texels, for gathers
};

using Op = DrawList::Op;
// Arguments: the canvas, the rows [y0, y1) and columns [x0, x1) it may touch
// (a band, cut by the clip), the operation, its vertices, scratch space.
using Kernel = void (*)(const Canvas&, int, int, int, int, const Op&, const Vert*, Scratch&);

// Scanline fill: sorts the corners, sets up gradients for texture and colour, then finds the left
// and right end of each row. V allows groups of four pixels within the same loop and does not
// alter the result.
template <Blend B, Sample S, Tint T, bool V = false>
struct TriangleKernel {
    static void run(const Canvas& cv, int bandY0, int bandY1, int colX0, int colX1, const Op& op, const Vert* tri,
                    Scratch&) {
        const Vert* v[3] = {&tri[0], &tri[1], &tri[2]};
        // Sorted by (y, x): a shared edge then has the same ends, in the same
        // order, in both triangles, so both find the same x on every row.
        auto before = [](const Vert* a, const Vert* b) { return a->y < b->y || (a->y == b->y && a->x < b->x); };
        // Three compare-and-swap steps are enough to order three corners.
        if (before(v[1], v[0])) std::swap(v[0], v[1]);
        if (before(v[2], v[1])) std::swap(v[1], v[2]);
        if (before(v[1], v[0])) std::swap(v[0], v[1]);
        const float x0 = v[0]->x, y0 = v[0]->y, x1 = v[1]->x, y1 = v[1]->y, x2 = v[2]->x, y2 = v[2]->y;
        // Twice the signed area; its sign tells on which side of the long edge v0-v2 the middle
        // corner lies.
        const float area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
        // The negated test also catches NaN. A non-zero area further means y2 > y0, because three
        // corners at one height give 0, so the divisions below have a usable divisor.
        if (!(area != 0) || !std::isfinite(area)) return;
        // A row belongs to the triangle when its centre lies at or after the top and before the
        // bottom. From y = 1.2 to 3.5 that is rows 1 and 2; row 3, centre 3.5, goes to a shape
        // that starts there. Shapes that meet thus neither overlap nor leave a gap.
        const int rowBegin = ceilClamped(y0 - 0.5f, bandY0, bandY1);
        const int rowEnd = ceilClamped(y2 - 0.5f, bandY0, bandY1);
        if (rowBegin >= rowEnd) return;

        // Attribute planes: value at v0 and gradients.
        const float invArea = 1.0f / area;
        // Gives the change of a value for one pixel right and one pixel down. With corners (0,0),
        // (4,0), (0,4) and values 0, 8, 4 the area is 16, ddx = 8 * 4 / 16 = 2 and ddy = 4 * 4 /
        // 16 = 1.
        auto plane = [&](float f0, float f1, float f2, float& ddx, float& ddy) {
            ddx = ((f1 - f0) * (y2 - y0) - (f2 - f0) * (y1 - y0)) * invArea;
            ddy = ((f2 - f0) * (x1 - x0) - (f1 - f0) * (x2 - x0)) * invArea;
        };
        const Image& img = op.image;
        float s0 = 0, t0 = 0, dsdx = 0, dsdy = 0, dtdx = 0, dtdy = 0;
        AxisRange rangeU, rangeV;
        if constexpr (S != Sample::None) {
            rangeU = axisRange(std::min({v[0]->u, v[1]->u, v[2]->u}), std::max({v[0]->u, v[1]->u, v[2]->u}),
                               img.width, img.repeatU);
            rangeV = axisRange(std::min({v[0]->v, v[1]->v, v[2]->v}), std::max({v[0]->v, v[1]->v, v[2]->v}),
                               img.height, img.repeatV);
            float su[3], tv[3];
            // Repeat: whole periods do not change the picture; taking them
            // off keeps the fixed-point positions small.
            float shiftU = img.repeatU ? std::floor(std::min({v[0]->u, v[1]->u, v[2]->u})) : 0.f;
            float shiftV = img.repeatV ? std::floor(std::min({v[0]->v, v[1]->v, v[2]->v})) : 0.f;
            for (int i = 0; i < 3; ++i) {
                su[i] = boundTexel((v[i]->u - shiftU) * float(img.width));
                tv[i] = boundTexel((v[i]->v - shiftV) * float(img.height));
            }
            s0 = su[0];
            t0 = tv[0];
            plane(su[0], su[1], su[2], dsdx, dsdy);
            plane(tv[0], tv[1], tv[2], dtdx, dtdy);
        }
        float c0[4] = {}, dcdx[4] = {}, dcdy[4] = {};
        // For White and Const any corner would do, since tintOf() found all three colours equal.
        uint32_t flat = pack(v[0]->color);
        if constexpr (T == Tint::Varying) {
            const Color4B* c[3] = {&v[0]->color, &v[1]->color, &v[2]->color};
            // The order r, g, b, a matches the shift of 8 * k with which the pixel loop puts the
            // colour together.
            const uint8_t Color4B::*ch[4] = {&Color4B::r, &Color4B::g, &Color4B::b, &Color4B::a};
            for (int k = 0; k < 4; ++k) {
                c0[k] = float(c[0]->*ch[k]);
                plane(float(c[0]->*ch[k]), float(c[1]->*ch[k]), float(c[2]->*ch[k]), dcdx[k], dcdy[k]);
            }
        }

        // A positive area means the middle corner lies right of the long edge: (0,0), (4,2), (0,4)
        // gives 16, and the long edge x = 0 is the left border.
        const bool longOnLeft = area > 0;
        const float slope02 = (x2 - x0) / (y2 - y0);
        // A level edge gets slope 0 to avoid dividing by zero. No row uses it: the test yc < y1
        // below then picks the other edge for all rows.
        const float slope01 = y1 > y0 ? (x1 - x0) / (y1 - y0) : 0.f;
        const float slope12 = y2 > y1 ? (x2 - x1) / (y2 - y1) : 0.f;
        // Steps are rounded to the nearest 1/65536 texel. The error builds up along one row only,
        // since each row starts again from the exact plane.
        const int64_t stepS = int64_t(std::floor(double(dsdx) * 65536.0 + 0.5));
        const int64_t stepT = int64_t(std::floor(double(dtdx) * 65536.0 + 0.5));
        // A sliver can have huge colour gradients; the limit of 1e4 keeps the 16.16 step, about
        // 6.6e8, within an int32_t.
        int32_t stepC[4] = {};
        for (int k = 0; k < 4; ++k) stepC[k] = int32_t(std::lround(std::clamp(dcdx[k], -1e4f, 1e4f) * 65536.f));

        // Vectorised runs keep texel positions in 32 bits.
        constexpr bool vec = ZB_RASTER_SSE2 && V && vectorBlend(B) && S != Sample::None && T != Tint::Varying;
        // Sizes below 32768 keep a 16.16 position below 2^31, and also fit the 16-bit
        // multiplication that finds the texel index. Larger textures or steps use the scalar loop.
        [[maybe_unused]] const bool runnable = img.width < 32768 && img.height < 32768 &&
                                               std::max(std::abs(stepS), std::abs(stepT)) < (int64_t(1) << 26);
        for (int py = rowBegin; py < rowEnd; ++py) {
            const float yc = float(py) + 0.5f;
            // Computed afresh from the corner on every row, not carried over from the row above. A
            // band that starts in the middle of the triangle therefore gets the same edges,
            // whatever the band height.
            const float xLong = x0 + (yc - y0) * slope02;
            // The short side consists of two edges and changes from one to the other at the middle
            // corner.
            const float xShort = yc < y1 ? x0 + (yc - y0) * slope01 : x1 + (yc - y1) * slope12;
            const float xl = longOnLeft ? xLong : xShort, xr = longOnLeft ? xShort : xLong;
            // The centre rule of the rows applied to columns, limited to the clip.
            const int px0 = ceilClamped(xl - 0.5f, colX0, colX1), px1 = ceilClamped(xr - 0.5f, colX0, colX1);
            if (px0 >= px1) continue;
            // Distance from the first corner to the centre of the first pixel drawn, where the
            // gradients are evaluated.
            const float dx = float(px0) + 0.5f - x0, dy = yc - y0;
            uint32_t* d = cv.pixels + size_t(py) * size_t(cv.width);

            int64_t fs = 0, ft = 0;
            if constexpr (S != Sample::None) {
                fs = toFixed<S>(boundTexel(s0 + dsdx * dx + dsdy * dy));
                ft = toFixed<S>(boundTexel(t0 + dtdx * dx + dtdy * dy));
            }
            int32_t fc[4] = {};
            // Adding 32768, half a unit in 16.16, makes the later shift by 16 round to the nearest
            // value instead of down.
            if constexpr (T == Tint::Varying) {
                for (int k = 0; k < 4; ++k)
                    fc[k] = int32_t(std::lround(std::clamp(c0[k] + dcdx[k] * dx + dcdy[k] * dy, -1e4f, 1e4f) *
                                                65536.f)) + 32768;
            }
            // The run of pixels whose texels need no clamp or wrap goes
            // four at a time.
            [[maybe_unused]] int runBegin = -1, runEnd = -1;
            if constexpr (vec) {
                if (runnable) {
                    int first = 0, last = px1 - px0;
                    // Bilinear must stop just short of texel hi, because it also reads the next
                    // one. Nearest may use the whole width of texel hi, up to its last 65536th.
                    const int64_t edge = S == Sample::Bilinear ? -1 : 0xFFFF;
                    // Both axes narrow the same interval, so what remains lies inside the texture
                    // in u and in v.
                    insideRun(fs, stepS, int64_t(rangeU.lo) << 16, (int64_t(rangeU.hi) << 16) + edge, first, last);
                    insideRun(ft, stepT, int64_t(rangeV.lo) << 16, (int64_t(rangeV.hi) << 16) + edge, first, last);
                    // A shorter run holds no full group. runBegin then stays -1, which no column
                    // equals, and the whole row is scalar.
                    if (last - first >= 4) {
                        runBegin = px0 + first;
                        runEnd = px0 + last;
                    }
                }
            }
            for (int px = px0; px < px1; ++px) {
#if ZB_RASTER_SSE2
                if constexpr (vec) {
                    // The scalar loop draws up to the run, moving fs and ft along, and hands over
                    // here. What triangleRun() leaves, at the end of the run and beyond, is drawn
                    // from the same iteration on.
                    if (px == runBegin) {
                        px = sse::triangleRun<B, S, T>(d, px, runEnd, fs, ft, stepS, stepT, img, flat);
                        if (px >= px1) break;
                    }
                }
#endif
                uint32_t color = flat;
                if constexpr (T == Tint::Varying) {
                    color = 0;
                    for (int k = 0; k < 4; ++k) {
                        // Interpolated colours can stray a little outside 0..255 near an edge, so
                        // each channel is limited before packing.
                        color |= uint32_t(std::clamp(fc[k] >> 16, 0, 255)) << (8 * k);
                        fc[k] += stepC[k];
                    }
                }
                uint32_t src;
                if constexpr (S == Sample::None) {
                    src = color;
                } else {
                    AxisSample a = axisAt<S>(fs, rangeU);
                    AxisSample b = axisAt<S>(ft, rangeV);
                    // Positions advance before any `continue` below; otherwise a skipped clear
                    // pixel would shift the texture for the rest of the row. The colour steps
                    // above come early for the same reason.
                    fs += stepS;
                    ft += stepT;
                    const uint8_t* row0 = img.rgba + size_t(b.i0) * size_t(img.width) * 4;
                    if constexpr (S == Sample::Bilinear) {
                        const uint8_t* row1 = img.rgba + size_t(b.i1) * size_t(img.width) * 4;
                        const uint32_t p00 = load(row0 + size_t(a.i0) * 4), p10 = load(row0 + size_t(a.i1) * 4),
                                       p01 = load(row1 + size_t(a.i0) * 4), p11 = load(row1 + size_t(a.i1) * 4);
                        // Four clear texels blend to clear: test before blending.
                        if constexpr (skipsClear(B))
                            if (((p00 | p10 | p01 | p11) >> 24) == 0) continue;
                        src = bilerp(p00, p10, p01, p11, a.w, b.w);
                    } else {
                        src = load(row0 + size_t(a.i0) * 4);
                    }
                    if constexpr (T != Tint::White) src = modulate(src, color);
                }
                // Also catches pixels that only became clear through the tint.
                if constexpr (skipsClear(B))
                    if ((src >> 24) == 0) continue;
                blendPixel<B>(d[px], src);
            }
        }
    }
};

// An axis-aligned rectangle, u along x and v along y, one colour. Covers the
// same pixels as its two triangles would.
template <Blend B, Sample S, Tint T, bool V = false>
struct RectKernel {
    static void run(const Canvas& cv, int bandY0, int bandY1, int colX0, int colX1, const Op& op, const Vert* corners,
                    Scratch& sc) {
        const Vert& tl = corners[0];
        const Vert& br = corners[1];
        // The triangles' rule for pixel centres, so a rectangle and a triangle that share an edge
        // still meet exactly. If `br` is not below and to the right of `tl`, nothing is drawn.
        const int rowBegin = ceilClamped(tl.y - 0.5f, bandY0, bandY1);
        const int rowEnd = ceilClamped(br.y - 0.5f, bandY0, bandY1);
        if (rowBegin >= rowEnd) return;
        const int colBegin = ceilClamped(tl.x - 0.5f, colX0, colX1);
        const int colEnd = ceilClamped(br.x - 0.5f, colX0, colX1);
        if (colBegin >= colEnd) return;
        const size_t n = size_t(colEnd - colBegin);
        const uint32_t color = pack(tl.color);

        // The vectorised loops take four pixels at a time; `x` is where the
        // scalar ones go on.
        constexpr bool vec = ZB_RASTER_SSE2 && V && vectorBlend(B) && T != Tint::Varying;
        if constexpr (S == Sample::None) {
            if (skipsClear(B) && (color >> 24) == 0) return;
            for (int py = rowBegin; py < rowEnd; ++py) {
                uint32_t* d = cv.pixels + size_t(py) * size_t(cv.width) + colBegin;
                // The result does not depend on what lies beneath, so the row is simply filled. B
                // is a constant here, which lets the compiler drop the branch that does not apply.
                if (B == Blend::Replace || (B == Blend::Normal && (color >> 24) == 255)) {
                    std::fill_n(d, n, color);
                } else {
                    size_t x = 0;
#if ZB_RASTER_SSE2
                    if constexpr (vec)
                        for (; x + 4 <= n; x += 4) sse::blend4<B>(d + x, _mm_set1_epi32(int(color)));
#endif
                    // Draws the last pixels, up to three after the vectorised loop, or the whole
                    // row without it.
                    for (; x < n; ++x) blendPixel<B>(d[x], color);
                }
            }
            return;
        } else {
            const Image& img = op.image;
            // Neither divisor can be zero, as an empty row or column range has returned already. A
            // mirrored picture simply gets a negative step.
            const float du = (br.u - tl.u) / (br.x - tl.x), dv = (br.v - tl.v) / (br.y - tl.y);
            const float w = float(img.width), h = float(img.height);
            const AxisRange rangeU = axisRange(tl.u, br.u, img.width, img.repeatU);
            const AxisRange rangeV = axisRange(tl.v, br.v, img.height, img.repeatV);
            sc.cols.resize(n);
            // First and last texel any column reads. The bilinear path blends only this part of
            // the texture rows.
            int lo = INT_MAX, hi = INT_MIN;
            [[maybe_unused]] bool runs = true;  // nearest texels one after another (drawn 1:1)
            for (size_t x = 0; x < n; ++x) {
                // Worked out from the column's own centre, not by adding steps, so a clip that
                // cuts off the left part does not change the remaining pixels.
                float u = tl.u + (float(colBegin + int(x)) + 0.5f - tl.x) * du;
                AxisSample a = axisAt<S>(toFixed<S>(boundTexel(u * w)), rangeU);
                sc.cols[x] = a;
                lo = std::min({lo, a.i0, a.i1});
                hi = std::max({hi, a.i0, a.i1});
                // Holds while each column reads the texel right after the previous one: 5, 6, 7
                // keeps it, 5, 5, 6 or a mirrored 7, 6, 5 ends it. Such rows can be loaded without
                // looking up indices.
                runs = runs && a.i0 == sc.cols[0].i0 + int(x);
            }
            if constexpr (vec && S == Sample::Bilinear) {
                // Each column's weight in the four lanes of its pixel.
                sc.weights.resize(n);
                // The multiplication copies the weight into four 16-bit lanes: 0x40 becomes
                // 0x0040004000400040. Weights stay below 256, so the copies do not touch.
                for (size_t x = 0; x < n; ++x) sc.weights[x] = uint64_t(sc.cols[x].w) * 0x0001000100010001ull;
            }
            // Below eight columns not even one AVX2 group would fit, and filling the index arrays
            // would gain nothing.
            [[maybe_unused]] const bool wide = vec && hasAvx2() && n >= 8;
            if (wide) {
                sc.i0.resize(n);
                sc.i1.resize(n);
                for (size_t x = 0; x < n; ++x) {
                    sc.i0[x] = sc.cols[x].i0;
                    sc.i1[x] = sc.cols[x].i1;
                }
            }
            // Sized for the full texture width although only lo..hi is filled, so the columns can
            // use their texel indices unchanged.
            if constexpr (S == Sample::Bilinear) sc.row.resize(size_t(img.width));
            const size_t stride = size_t(img.width) * 4;
#if ZB_RASTER_SSE2
            [[maybe_unused]] const __m128i c16 = sse::colour16(color);
#endif
            for (int py = rowBegin; py < rowEnd; ++py) {
                float v = tl.v + (float(py) + 0.5f - tl.y) * dv;
                AxisSample b = axisAt<S>(toFixed<S>(boundTexel(v * h)), rangeV);
                const uint8_t* row0 = img.rgba + size_t(b.i0) * stride;
                uint32_t* d = cv.pixels + size_t(py) * size_t(cv.width) + colBegin;
                const AxisSample* cols = sc.cols.data();
                size_t x = 0;
                if constexpr (S == Sample::Bilinear) {
                    // The rows blended (and tinted) once per texel, then
                    // each pixel blends two neighbours of that.
                    const uint8_t* row1 = img.rgba + size_t(b.i1) * stride;
                    uint32_t* tmp = sc.row.data();
                    uint8_t* span = reinterpret_cast<uint8_t*>(tmp + lo);
                    const size_t texels = size_t(hi - lo + 1);
                    size_t done = 0;
#if ZB_RASTER_SSE2
                    // Sixteen bytes (four texels) at a time; the rest below.
                    if constexpr (vec) {
                        const __m128i wv = _mm_set1_epi16(int16_t(b.w));
                        for (; done + 4 <= texels; done += 4) {
                            // Byte offset into the texture rows, which start at texel 0, whereas
                            // `span` already starts at texel `lo`.
                            const size_t at = (size_t(lo) + done) * 4;
                            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + at));
                            const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + at));
                            __m128i m = _mm_packus_epi16(sse::lerpHalf(sse::lo16(p), sse::lo16(q), wv),
                                                         sse::lerpHalf(sse::hi16(p), sse::hi16(q), wv));
                            // Tinted after the vertical and before the horizontal blend, the order
                            // in which lerpRow() and tintRow() do it. Each step rounds, so another
                            // order would give slightly different pixels.
                            if constexpr (T != Tint::White) m = sse::modulate4(m, c16);
                            _mm_storeu_si128(reinterpret_cast<__m128i*>(span + done * 4), m);
                        }
                    }
#endif
                    // Handles the texels left over from the groups of four, or all of them when
                    // `done` is still 0.
                    lerpRow(row0 + (size_t(lo) + done) * 4, row1 + (size_t(lo) + done) * 4, b.w, span + done * 4,
                            (texels - done) * 4);
                    if constexpr (T != Tint::White) tintRow(span + done * 4, color, texels - done);
#if ZB_RASTER_AVX2
                    if constexpr (vec)
                        if (wide)
                            x = avx2::rectBilinearRow<B>(d, tmp, sc.i0.data(), sc.i1.data(), sc.weights.data(), n);
#endif
#if ZB_RASTER_SSE2
                    if constexpr (vec) {
                        const uint64_t* weights = sc.weights.data();
                        // Carries on from where the AVX2 row stopped, or from column 0 if it did
                        // not run.
                        for (; x + 4 <= n; x += 4) {
                            const __m128i a = _mm_setr_epi32(int(tmp[cols[x].i0]), int(tmp[cols[x + 1].i0]),
                                                             int(tmp[cols[x + 2].i0]), int(tmp[cols[x + 3].i0]));
                            const __m128i c = _mm_setr_epi32(int(tmp[cols[x].i1]), int(tmp[cols[x + 1].i1]),
                                                             int(tmp[cols[x + 2].i1]), int(tmp[cols[x + 3].i1]));
                            const __m128i wl = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + x));
                            const __m128i wh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + x + 2));
                            sse::blend4<B>(d + x, _mm_packus_epi16(sse::lerpHalf(sse::lo16(a), sse::lo16(c), wl),
                                                                   sse::lerpHalf(sse::hi16(a), sse::hi16(c), wh)));
                        }
                    }
#endif
                    for (; x < n; ++x) {
                        // The vertical blend is already in `tmp`, so one horizontal blend of two
                        // texels completes the bilinear sample.
                        uint32_t src = lerp(tmp[cols[x].i0], tmp[cols[x].i1], cols[x].w);
                        if constexpr (skipsClear(B))
                            if ((src >> 24) == 0) continue;
                        blendPixel<B>(d[x], src);
                    }
                } else {
#if ZB_RASTER_AVX2
                    if constexpr (vec)
                        if (wide) x = avx2::rectNearestRow<B, T>(d, row0, sc.i0.data(), runs, color, n);
#endif
#if ZB_RASTER_SSE2
                    if constexpr (vec) {
                        // Texels that follow one another are loaded four at a time; otherwise each
                        // is fetched through its column's index.
                        if (runs) {
                            const uint8_t* texel = row0 + size_t(cols[0].i0) * 4;
                            for (; x + 4 <= n; x += 4) {
                                __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texel + x * 4));
                                if constexpr (T != Tint::White) s = sse::modulate4(s, c16);
                                sse::blend4<B>(d + x, s);
                            }
                        } else {
                            for (; x + 4 <= n; x += 4) {
                                __m128i s = _mm_setr_epi32(
                                    int(load(row0 + size_t(cols[x].i0) * 4)), int(load(row0 + size_t(cols[x + 1].i0) * 4)),
                                    int(load(row0 + size_t(cols[x + 2].i0) * 4)), int(load(row0 + size_t(cols[x + 3].i0) * 4)));
                                if constexpr (T != Tint::White) s = sse::modulate4(s, c16);
                                sse::blend4<B>(d + x, s);
                            }
                        }
                    }
#endif
                    for (; x < n; ++x) {
                        uint32_t src = load(row0 + size_t(cols[x].i0) * 4);
                        if constexpr (T != Tint::White) src = modulate(src, color);
                        if constexpr (skipsClear(B))
                            if ((src >> 24) == 0) continue;
                        blendPixel<B>(d[x], src);
                    }
                }
            }
        }
    }
};

// Bresenham's line in whole pixels, both ends included, in the colour of the first end.
template <Blend B>
struct LineKernel {
    static void run(const Canvas& cv, int bandY0, int bandY1, int colX0, int colX1, const Op&, const Vert* ends,
                    Scratch&) {
        const uint32_t color = pack(ends[0].color);
        if (skipsClear(B) && (color >> 24) == 0) return;
        // Rounds down to the pixel that contains the point. The limit of a million keeps the
        // integer error terms far from overflow.
        auto toInt = [](float f) { return int(std::floor(std::clamp(f, -1e6f, 1e6f))); };
        // The sum is infinite or NaN as soon as one coordinate is, so a single test covers all
        // four before they are converted.
        if (!std::isfinite(ends[0].x + ends[0].y + ends[1].x + ends[1].y)) return;
        int x = toInt(ends[0].x), y = toInt(ends[0].y), x1 = toInt(ends[1].x), y1 = toInt(ends[1].y);
        if (std::max(y, y1) < bandY0 || std::min(y, y1) >= bandY1) return;
        const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y), sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
        int err = dx + dy;
        // Walks the whole line from its start in every band and tests each pixel, so the bands
        // agree on its course. From (0,0) to (4,2) it visits (0,0), (1,1), (2,1), (3,2), (4,2).
        for (;;) {
            if (x >= colX0 && x < colX1 && y >= bandY0 && y < bandY1)
                blendPixel<B>(cv.pixels[size_t(y) * size_t(cv.width) + size_t(x)], color);
            if (x == x1 && y == y1) break;
            // Taken once before both tests, so that one round can step in x and in y and make a
            // diagonal move.
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }
};

void fillKernel(const Canvas& cv, int bandY0, int bandY1, int colX0, int colX1, const Op& op, const Vert*, Scratch&) {
    uint32_t c = pack(op.color);
    // Full rows lie one after another in memory, so the band is filled in one go. A narrower clip
    // must leave the pixels beside it alone and goes row by row.
    if (colX0 == 0 && colX1 == cv.width) {
        std::fill(cv.pixels + size_t(bandY0) * size_t(cv.width), cv.pixels + size_t(bandY1) * size_t(cv.width), c);
        return;
    }
    for (int y = bandY0; y < bandY1; ++y) {
        uint32_t* row = cv.pixels + size_t(y) * size_t(cv.width);
        std::fill(row + colX0, row + colX1, c);
    }
}

// Kernel selection: one instance per blend, sampling and tint.
template <template <Blend, Sample, Tint, bool> class K, Blend B, Sample S>
Kernel pickTint(Tint t) {
    // The last of three nested switches that turn run-time values into template arguments. Each
    // combination thus has its own loop, without such decisions for each pixel.
    switch (t) {
        case Tint::White: return &K<B, S, Tint::White, false>::run;
        case Tint::Const: return &K<B, S, Tint::Const, false>::run;
        default: return &K<B, S, Tint::Varying, false>::run;
    }
}
template <template <Blend, Sample, Tint, bool> class K, Blend B>
Kernel pickSample(Sample s, Tint t) {
    switch (s) {
        case Sample::None: return pickTint<K, B, Sample::None>(t);
        case Sample::Nearest: return pickTint<K, B, Sample::Nearest>(t);
        default: return pickTint<K, B, Sample::Bilinear>(t);
    }
}
template <template <Blend, Sample, Tint, bool> class K>
Kernel pick(Blend b, Sample s, Tint t) {
    switch (b) {
        case Blend::Normal: return pickSample<K, Blend::Normal>(s, t);
        case Blend::Additive: return pickSample<K, Blend::Additive>(s, t);
        case Blend::Modulate: return pickSample<K, Blend::Modulate>(s, t);
        case Blend::Multiply: return pickSample<K, Blend::Multiply>(s, t);
        case Blend::Replace: return pickSample<K, Blend::Replace>(s, t);
        default: return pickSample<K, Blend::DstAlpha>(s, t);
    }
}
// The vectorised instance where there is one, else null.
template <template <Blend, Sample, Tint, bool> class K, Blend B>
Kernel pickVectorTint(Sample s, Tint t) {
    // A colour that changes across a triangle has no vectorised form; null tells execute() to use
    // the scalar kernel.
    if (t == Tint::Varying) return nullptr;
    const bool white = t == Tint::White;
    switch (s) {
        case Sample::None: return white ? &K<B, Sample::None, Tint::White, true>::run : &K<B, Sample::None, Tint::Const, true>::run;
        case Sample::Nearest:
            return white ? &K<B, Sample::Nearest, Tint::White, true>::run : &K<B, Sample::Nearest, Tint::Const, true>::run;
        default:
            return white ? &K<B, Sample::Bilinear, Tint::White, true>::run
                         : &K<B, Sample::Bilinear, Tint::Const, true>::run;
    }
}
template <template <Blend, Sample, Tint, bool> class K>
Kernel pickVector(Blend b, Sample s, Tint t) {
    // Read while the list is being prepared, so all bands draw an operation with the same kernel.
    if (!ZB_RASTER_SSE2 || !gVectorKernels.load(std::memory_order_relaxed)) return nullptr;
    switch (b) {
        case Blend::Normal: return pickVectorTint<K, Blend::Normal>(s, t);
        case Blend::Additive: return pickVectorTint<K, Blend::Additive>(s, t);
        default: return nullptr;
    }
}

Kernel pickLine(Blend b) {
    switch (b) {
        case Blend::Normal: return &LineKernel<Blend::Normal>::run;
        case Blend::Additive: return &LineKernel<Blend::Additive>::run;
        case Blend::Modulate: return &LineKernel<Blend::Modulate>::run;
        case Blend::Multiply: return &LineKernel<Blend::Multiply>::run;
        case Blend::Replace: return &LineKernel<Blend::Replace>::run;
        default: return &LineKernel<Blend::DstAlpha>::run;
    }
}

// Compares every corner with the first. Rectangles pass a count of 1, so they come out as White or
// Const.
Tint tintOf(const Vert* v, int count) {
    for (int i = 1; i < count; ++i)
        if (v[i].color != v[0].color) return Tint::Varying;
    return v[0].color == Color4B(255, 255, 255, 255) ? Tint::White : Tint::Const;
}

// ---------------------------------------------------------------- threads

// A small pool running the bands of one canvas; the caller works too and
// returns when every band is done.
class BandPool {
public:
    // Starts one thread fewer than asked for, because the caller of run() draws as well. With 1
    // the pool has no threads.
    explicit BandPool(int threads) {
        for (int i = 1; i < threads; ++i) _threads.emplace_back([this] { work(); });
    }
    ~BandPool() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Set under the mutex, so a worker cannot miss it between testing its condition and
            // going to sleep.
            _stopping = true;
        }
        _wake.notify_all();
        for (auto& t : _threads) t.join();
    }
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    // Calls fn(ctx, i) once for each i below count. The pool holds one job at a time, so calls
    // must not overlap.
    void run(int count, void (*fn)(void*, int), void* ctx) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _fn = fn;
            _ctx = ctx;
            _count = count;
            _next.store(0);
            // Every worker has to report back, even one that finds no band left. Only then can
            // `ctx`, a local of the caller, go away and _next be reset for the next job.
            _pending = int(_threads.size());
            ++_generation;
        }
        _wake.notify_all();
        drain(fn, ctx, count);
        std::unique_lock<std::mutex> lock(_mutex);
        _finished.wait(lock, [this] { return _pending == 0; });
    }

private:
    void drain(void (*fn)(void*, int), void* ctx, int count) {
        // fetch_add hands each index to one thread only. Faster threads take more bands, so uneven
        // bands balance out.
        for (int i = _next.fetch_add(1); i < count; i = _next.fetch_add(1)) fn(ctx, i);
    }
    void work() {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(_mutex);
        for (;;) {
            // Comparing generations filters out spurious wake-ups and lets each worker take part
            // in a job once.
            _wake.wait(lock, [&] { return _stopping || _generation != seen; });
            if (_stopping) return;
            seen = _generation;
            // The job is copied while the mutex is held, then drawn with it released so that the
            // workers run side by side.
            auto fn = _fn;
            void* ctx = _ctx;
            int count = _count;
            lock.unlock();
            drain(fn, ctx, count);
            lock.lock();
            // The last worker to finish wakes run(), which waits for _pending to reach 0.
            if (--_pending == 0) _finished.notify_all();
        }
    }

    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _wake, _finished;
    void (*_fn)(void*, int) = nullptr;
    void* _ctx = nullptr;
    int _count = 0;
    std::atomic<int> _next{0};
    int _pending = 0;
    // A counter instead of a flag: each worker compares it with the last value it saw, so nobody
    // has to reset it between jobs.
    uint64_t _generation = 0;
    bool _stopping = false;
};

// Created on first use, so a program that draws only small canvases starts no threads.
BandPool& pool() {
    static BandPool p(workerThreads());
    return p;
}

}  // namespace

void setVectorKernels(bool on) { gVectorKernels.store(on, std::memory_order_relaxed); }

// False in a build without SSE2, whatever the switch is set to.
bool vectorKernels() { return ZB_RASTER_SSE2 && gVectorKernels.load(std::memory_order_relaxed); }

int workerThreads() {
    static const int n = [] {
        // The variable wins over the hardware count, up to 64. Text that is not a number reads as
        // 0 and falls through to the hardware count. The result is kept, so later changes to the
        // environment have no effect.
        if (const char* env = std::getenv("ZB_RENDER_THREADS")) {
            int v = std::atoi(env);
            if (v >= 1) return std::min(v, 64);
        }
        // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into
        // 1.
        unsigned hw = std::thread::hardware_concurrency();
        return int(std::clamp(hw, 1u, 8u));
    }();
    return n;
}

// ---------------------------------------------------------------- the list

void DrawList::clear() {
    // The clip is not reset here: the one set last also applies to operations added afterwards.
    _ops.clear();
    _verts.clear();
}

// Applies to operations added from now on, as each stores a copy. The upper limits are exclusive,
// and the box may reach beyond the canvas because runBand() cuts it.
void DrawList::setClip(int x0, int y0, int x1, int y1) { _clip = Clip{x0, y0, x1, y1}; }

void DrawList::clearClip() { _clip = Clip{}; }

void DrawList::addFill(const Color4B& color) {
    Op op;
    op.kind = Op::Fill;
    // A fill keeps its colour in the operation and has no vertices, so `vert` must not be used for
    // it.
    op.color = color;
    op.clip = _clip;
    _ops.push_back(op);
}

void DrawList::addLine(float x0, float y0, float x1, float y1, const Color4B& color, Blend blend) {
    Op op;
    op.kind = Op::Line;
    op.blend = blend;
    op.clip = _clip;
    // An index, not a pointer, since _verts may move as it grows.
    op.vert = uint32_t(_verts.size());
    _verts.push_back(Vert{x0, y0, 0, 0, color});
    _verts.push_back(Vert{x1, y1, 0, 0, color});
    _ops.push_back(op);
}

// `tl` must hold the smaller x and y. The image description is copied but not the texels, which
// have to stay in place until execute() has run.
void DrawList::addRect(const Image* image, const Vert& tl, const Vert& br, Blend blend) {
    Op op;
    op.kind = Op::Rect;
    op.blend = blend;
    op.clip = _clip;
    op.textured = image != nullptr;
    if (image) op.image = *image;
    op.vert = uint32_t(_verts.size());
    _verts.push_back(tl);
    _verts.push_back(br);
    _ops.push_back(op);
}

namespace {

// The tolerance is absolute up to 1 and grows with `a` beyond that, as float precision gets
// coarser.
bool sameCoord(float a, float b) { return std::fabs(a - b) <= 1e-6f * std::max(1.0f, std::fabs(a)); }

// Two triangles that tile an axis-aligned rectangle with u along x, v along y
// and one colour: its top-left and bottom-right corners.
bool asRect(const Vert* verts, const int* a, const int* b, Vert& tl, Vert& br) {
    // Works on indices, so triangles that repeat a position under another index do not count as
    // sharing it. A triangle that uses an index twice is no half of a rectangle.
    if (a[0] == a[1] || a[1] == a[2] || a[0] == a[2] || b[0] == b[1] || b[1] == b[2] || b[0] == b[2]) return false;
    int shared[2], ns = 0, onlyA = -1, onlyB = -1;
    // Splits the corners into the two shared ones and the one that is a's own. For 0, 1, 2 and 2,
    // 1, 3 the shared ones are 1 and 2, with 0 and 3 left over.
    for (int i = 0; i < 3; ++i) {
        bool inB = a[i] == b[0] || a[i] == b[1] || a[i] == b[2];
        if (inB) {
            // A third shared corner means the same triangle twice, not two halves.
            if (ns == 2) return false;
            shared[ns++] = a[i];
        } else {
            onlyA = a[i];
        }
    }
    if (ns != 2) return false;
    for (int i = 0; i < 3; ++i)
        if (b[i] != shared[0] && b[i] != shared[1]) onlyB = b[i];
    const Vert &s0 = verts[shared[0]], &s1 = verts[shared[1]], &p = verts[onlyA], &q = verts[onlyB];
    // The shared edge must be a diagonal, p and q the other two corners.
    if (s0.x == s1.x || s0.y == s1.y) return false;
    // p and q must take the two free corners, one each, in either arrangement. Positions are
    // compared exactly, so the rectangle covers what the triangles would.
    bool corners = (p.x == s0.x && p.y == s1.y && q.x == s1.x && q.y == s0.y) ||
                   (p.x == s1.x && p.y == s0.y && q.x == s0.x && q.y == s1.y);
    if (!corners) return false;
    if (s1.color != s0.color || p.color != s0.color || q.color != s0.color) return false;
    const Vert* all[4] = {&s0, &s1, &p, &q};
    float left = std::min(s0.x, s1.x), top = std::min(s0.y, s1.y);
    const Vert* atLeft[2];
    const Vert* atRight[2];
    const Vert* atTop[2];
    const Vert* atBottom[2];
    int nl = 0, nr = 0, nt = 0, nb = 0;
    for (const Vert* v : all) {
        (v->x == left ? atLeft[nl++] : atRight[nr++]) = v;
        (v->y == top ? atTop[nt++] : atBottom[nb++]) = v;
    }
    if (nl != 2 || nr != 2 || nt != 2 || nb != 2) return false;
    // u must be constant along both vertical sides and v along both horizontal ones. A picture
    // turned by 90 degrees fails here and is drawn as triangles.
    if (!sameCoord(atLeft[0]->u, atLeft[1]->u) || !sameCoord(atRight[0]->u, atRight[1]->u) ||
        !sameCoord(atTop[0]->v, atTop[1]->v) || !sameCoord(atBottom[0]->v, atBottom[1]->v))
        return false;
    // Positions are sorted but texture coordinates stay with their side, so a mirrored picture has
    // tl.u greater than br.u.
    tl = Vert{left, top, atLeft[0]->u, atTop[0]->v, s0.color};
    br = Vert{std::max(s0.x, s1.x), std::max(s0.y, s1.y), atRight[0]->u, atBottom[0]->v, s0.color};
    return true;
}

}  // namespace

void DrawList::addTriangles(const Image* image, const Vert* verts, size_t vertCount, const int* indices,
                            size_t indexCount, Blend blend) {
    // A null image means plain colour, whereas an image without texels or size drops the whole
    // call.
    if (image && (!image->rgba || image->width <= 0 || image->height <= 0)) return;
    auto valid = [&](const int* t) {
        for (int i = 0; i < 3; ++i)
            if (t[i] < 0 || size_t(t[i]) >= vertCount) return false;
        return true;
    };
    const bool skipInvisible = skipsClear(blend);
    // One or two indices left over at the end form no triangle and are ignored.
    for (size_t t = 0; t + 2 < indexCount;) {
        const int* a = indices + t;
        // A bad index costs only its own triangle; the ones after it are still drawn.
        if (!valid(a)) {
            t += 3;
            continue;
        }
        // Only direct neighbours in the index list are paired, so merging does not change the draw
        // order.
        if (t + 5 < indexCount && valid(a + 3)) {
            Vert tl, br;
            if (asRect(verts, a, a + 3, tl, br)) {
                // An invisible rectangle is not recorded, but its six indices are still used up.
                if (!(skipInvisible && tl.color.a == 0)) addRect(image, tl, br, blend);
                t += 6;
                continue;
            }
        }
        t += 3;
        // Alpha 0 at all three corners stays 0 across the triangle, and a texture can only
        // multiply it.
        if (skipInvisible && verts[a[0]].color.a == 0 && verts[a[1]].color.a == 0 && verts[a[2]].color.a == 0)
            continue;
        Op op;
        op.kind = Op::Triangle;
        op.blend = blend;
        op.clip = _clip;
        op.textured = image != nullptr;
        if (image) op.image = *image;
        op.vert = uint32_t(_verts.size());
        // The corners are copied, so the caller's vertex and index arrays are free after this
        // call.
        for (int i = 0; i < 3; ++i) _verts.push_back(verts[a[i]]);
        _ops.push_back(op);
    }
}

namespace {

// An operation ready to run: its kernel and the rows it may touch.
struct Prepared {
    Kernel kernel;  // null: nothing of it can land on the canvas
    // Limits for skipping an operation quickly; they may be a little generous, since the kernels
    // work out the exact rows.
    int rowBegin, rowEnd;
};

// Points at locals of execute(), which stay valid because the pool returns only when all bands are
// done. The bands only read it.
struct BandJob {
    const Canvas* canvas;
    const std::vector<Op>* ops;
    const std::vector<Prepared>* prepared;
    const Vert* verts;
    int bandHeight;
};

void runBand(void* ctx, int band) {
    const BandJob& job = *static_cast<const BandJob*>(ctx);
    // The last band may be shorter than the others.
    int y0 = band * job.bandHeight, y1 = std::min(job.canvas->height, y0 + job.bandHeight);
    if (y0 >= y1) return;
    Scratch scratch;
    const auto& ops = *job.ops;
    const auto& prepared = *job.prepared;
    const int width = job.canvas->width;
    // Operations run in list order within a band, which is all that blending needs, since no pixel
    // depends on another band.
    for (size_t i = 0; i < ops.size(); ++i) {
        const Prepared& p = prepared[i];
        if (!p.kernel || p.rowEnd <= y0 || p.rowBegin >= y1) continue;
        const DrawList::Clip& clip = ops[i].clip;
        // Cuts the rows to band and clip, and the columns to canvas and clip. The kernels rely on
        // these limits and do not test against the canvas again.
        const int rows0 = std::max(y0, clip.y0), rows1 = std::min(y1, clip.y1);
        const int cols0 = std::max(0, clip.x0), cols1 = std::min(width, clip.x1);
        if (rows0 >= rows1 || cols0 >= cols1) continue;
        p.kernel(*job.canvas, rows0, rows1, cols0, cols1, ops[i],
                 ops[i].kind == Op::Fill ? nullptr : job.verts + ops[i].vert, scratch);
    }
}

// Rows [begin, end) an operation may touch (a row or so more is harmless);
// false when its box misses the canvas or its clip altogether, so it is
// dropped before any band looks at it.
bool rowsOf(const Op& op, const Vert* v, int width, int height, int& begin, int& end) {
    begin = std::clamp(op.clip.y0, 0, height);
    end = std::clamp(op.clip.y1, 0, height);
    const int colBegin = std::clamp(op.clip.x0, 0, width), colEnd = std::clamp(op.clip.x1, 0, width);
    if (begin >= end || colBegin >= colEnd) return false;
    if (op.kind == Op::Fill) return true;
    // Only triangles store three vertices; lines and rectangles store two.
    int n = op.kind == Op::Triangle ? 3 : 2;
    float lo = v[0].y, hi = v[0].y, left = v[0].x, right = v[0].x;
    for (int i = 1; i < n; ++i) {
        lo = std::min(lo, v[i].y);
        hi = std::max(hi, v[i].y);
        left = std::min(left, v[i].x);
        right = std::max(right, v[i].x);
    }
    if (!(lo == lo) || !(hi == hi) || !(left == left) || !(right == right)) return true;  // the kernels sort it out
    // The margin of 1.5 covers both the centre rule of the shapes and the rounding down of lines:
    // a line at y = 5.2 is drawn in row 5, and ceil(6.7) = 7 puts the end well past it.
    begin = std::max(begin, ceilClamped(lo - 1.5f, 0, height));
    end = std::min(end, ceilClamped(hi + 1.5f, 0, height));
    // Columns only decide whether the operation is dropped; runBand() takes the real column limits
    // from the clip.
    return begin < end && ceilClamped(right + 1.5f, 0, width) > colBegin &&
           ceilClamped(left - 1.5f, 0, width) < colEnd;
}

}  // namespace

void DrawList::execute(const Canvas& canvas, int bandRows) {
    // The list is emptied even when nothing can be drawn, so its operations do not turn up in the
    // next frame.
    if (_ops.empty() || !canvas.pixels || canvas.width <= 0 || canvas.height <= 0) {
        clear();
        return;
    }
    std::vector<Prepared> prepared(_ops.size());
    for (size_t i = 0; i < _ops.size(); ++i) {
        const Op& op = _ops[i];
        const Vert* v = op.kind == Op::Fill ? nullptr : _verts.data() + op.vert;
        Sample s = !op.textured ? Sample::None : (op.image.nearest ? Sample::Nearest : Sample::Bilinear);
        Kernel& kernel = prepared[i].kernel;
        // Stays null when rowsOf() finds nothing to draw, and runBand() skips the entry.
        kernel = nullptr;
        if (!rowsOf(op, v, canvas.width, canvas.height, prepared[i].rowBegin, prepared[i].rowEnd)) continue;
        switch (op.kind) {
            case Op::Fill: kernel = &fillKernel; break;
            case Op::Line: kernel = pickLine(op.blend); break;
            case Op::Triangle: {
                const Tint t = tintOf(v, 3);
                kernel = pickVector<TriangleKernel>(op.blend, s, t);
                // Takes the scalar kernel where there is no vectorised one or it is switched off.
                if (!kernel) kernel = pick<TriangleKernel>(op.blend, s, t);
                break;
            }
            // For example, u from 0.25 to 0.75 of a 64-texel image spans 32 texels; drawn from x =
            // 10.3 to 42.3 it is also 32 pixels wide. If the height matches too, nearest sampling
            // is used.
            case Op::Rect: {
                // Drawn 1:1, a picture is copied texel for texel: bilinear
                // sampling would only blur it at a fractional position.
                if (s == Sample::Bilinear &&
                    std::fabs(std::fabs((v[1].u - v[0].u) * float(op.image.width)) - (v[1].x - v[0].x)) < 1e-3f &&
                    std::fabs(std::fabs((v[1].v - v[0].v) * float(op.image.height)) - (v[1].y - v[0].y)) < 1e-3f)
                    s = Sample::Nearest;
                // The first corner alone settles the tint, as RectKernel takes its colour from
                // there.
                kernel = pickVector<RectKernel>(op.blend, s, tintOf(v, 1));
                if (!kernel) kernel = pick<RectKernel>(op.blend, s, tintOf(v, 1));
                break;
            }
        }
    }
    // Bands of about 128 KB: a band's pixels stay in the cache while every
    // operation is drawn into it, which matters more than anything else here.
    BandJob job{&canvas, &_ops, &prepared, _verts.data(), 0};
    // A caller's positive bandRows wins. Otherwise a canvas 1024 pixels wide has 4096 bytes a row
    // and gets 131072 / 4096 = 32 rows; very wide ones still get four.
    job.bandHeight = bandRows > 0 ? bandRows
                                  : std::clamp(int((128u << 10) / (size_t(canvas.width) * 4)), 4,
                                               std::max(4, canvas.height));
    // Rounds up so that a remainder gets its own band: 770 rows in bands of 32 make 25.
    const int bands = (canvas.height + job.bandHeight - 1) / job.bandHeight;
    const int threads = workerThreads();
    // Canvases under 65536 pixels, a single band or a single thread are drawn by the caller alone,
    // without waking the pool.
    if (threads > 1 && bands > 1 && size_t(canvas.width) * size_t(canvas.height) >= 256u * 256u) {
        pool().run(bands, &runBand, &job);
    } else {
        for (int b = 0; b < bands; ++b) runBand(&job, b);
    }
    // Only now, after all bands have finished, may the operations and vertices that the job points
    // at be discarded.
    clear();
}

}  // namespace eng::raster
