/*
 * Drives the rasteriser directly: primitives are collected in a DrawList, execute() draws them
 * onto a Canvas over a plain pixel array, and the tests compare that array with hand-worked values
 * or with a second run. Coverage of shared edges, independence from the band height, blending and
 * sampling are checked this way. The last part goes through whole scenes instead and compares the
 * vectorised kernels with the scalar ones. Images and vertices are handed over as pointers, so
 * their storage has to stay in place until execute() has returned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "DrawingFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "engine/render/SoftwareRasterizer.h"

using namespace eng;
using namespace eng::raster;

namespace {

struct Px {
    int r, g, b, a;
};

// Red sits in the lowest byte and alpha in the highest. The value is unsigned, so the shift by 24
// leaves alpha alone without a mask.
Px unpack(uint32_t p) { return Px{int(p & 255), int((p >> 8) & 255), int((p >> 16) & 255), int(p >> 24)}; }

// Channels must be within 0 to 255, or they spill into their neighbours. For example {255, 0, 0,
// 128} becomes 0x800000FF.
uint32_t pack(Px p) { return uint32_t(p.r) | uint32_t(p.g) << 8 | uint32_t(p.b) << 16 | uint32_t(p.a) << 24; }

::testing::AssertionResult near(Px got, Px want, int tol = 1) { return testing_support::colourNear(got, want, tol); }

// Owns the pixels that canvas() points into, so a Canvas is good only while its Target lives and
// is not assigned anew. Rows are stored top first without padding.
struct Target {
    int w, h;
    std::vector<uint32_t> px;
    Target(int w_, int h_, Px fill) : w(w_), h(h_), px(size_t(w_) * h_, pack(fill)) {}
    Canvas canvas() { return Canvas{px.data(), w, h}; }
    Px at(int x, int y) const { return unpack(px[size_t(y) * w + x]); }
};

Vert vert(float x, float y, float u = 0, float v = 0, Color4B c = Color4B(255, 255, 255, 255)) {
    return Vert{x, y, u, v, c};
}

// Texels given left to right, top row first.
std::vector<uint8_t> texels(const std::vector<Px>& px) {
    // An Image is built from this vector's data(), so the caller has to keep the vector for as
    // long as the image is drawn.
    std::vector<uint8_t> out;
    for (const Px& p : px) out.insert(out.end(), {uint8_t(p.r), uint8_t(p.g), uint8_t(p.b), uint8_t(p.a)});
    return out;
}

// A quad as two triangles from corners tl, tr, bl, br.
void addQuad(DrawList& list, const Image* img, const Vert q[4], Blend blend) {
    // Both triangles run the same way round and share the edge from tr to bl, where each pixel
    // must be drawn by one of them and not by both.
    const int idx[6] = {0, 1, 2, 2, 1, 3};
    list.addTriangles(img, q, 4, idx, 6, blend);
}

}  // namespace

TEST(SoftwareRasterizer, TrianglesSharingEdgesBlendEachPixelOnce) {
    // Half-transparent white on black: a pixel drawn twice would be 191, a
    // gap inside the shape 0.
    const Color4B half(255, 255, 255, 128);
    struct Case {
        const char* name;
        std::vector<Vert> verts;
        std::vector<int> indices;
        float area;
    };
    std::vector<Case> cases;
    {
        // A square turned by 30 degrees, split along a diagonal.
        Case c{"rotated quad", {}, {0, 1, 2, 2, 1, 3}, 30.f * 30.f};
        // 0.5236 is 30 degrees in radians. The corners below follow in the order tl, tr, bl, br
        // that the indices expect.
        float co = std::cos(0.5236f), si = std::sin(0.5236f);
        for (auto [x, y] : {std::pair{-15.f, -15.f}, {15.f, -15.f}, {-15.f, 15.f}, {15.f, 15.f}})
            c.verts.push_back(vert(32 + x * co - y * si, 32 + x * si + y * co, 0, 0, half));
        cases.push_back(c);
    }
    {
        // A fan of 13 triangles around a centre off the pixel grid.
        Case c{"fan", {vert(31.3f, 30.7f, 0, 0, half)}, {}, 0};
        const int n = 13;
        for (int i = 0; i < n; ++i) {
            float a = 6.2831853f * float(i) / n;
            c.verts.push_back(vert(31.3f + 25 * std::cos(a), 30.7f + 25 * std::sin(a), 0, 0, half));
            // Vertex 0 is the centre and 1 to 13 are the rim. The modulo closes the fan: the last
            // triangle is {0, 13, 1}.
            c.indices.insert(c.indices.end(), {0, 1 + i, 1 + (i + 1) % n});
        }
        // Area of a regular polygon, half of n * r * r * sin(2 pi / n): with 13 corners and radius
        // 25 about 1888 pixels.
        c.area = 0.5f * n * 25 * 25 * std::sin(6.2831853f / n);
        cases.push_back(c);
    }
    {
        // A strip of thin slivers (the terrain's kind of mesh).
        Case c{"slivers", {}, {}, 50.f * 20.f};
        // Eleven columns 5 apart, each with a top and a bottom vertex 20 apart and shifted by 0.37
        // from the column before. The shift slants the strip but leaves its area at 50 * 20.
        for (int i = 0; i <= 10; ++i) {
            c.verts.push_back(vert(7 + 5.f * i, 12.25f + 0.37f * i, 0, 0, half));
            c.verts.push_back(vert(7 + 5.f * i, 32.25f + 0.37f * i, 0, 0, half));
        }
        // Columns i and i + 1 form two triangles, {0, 1, 2} and {1, 3, 2} for the first pair, so
        // neighbouring slivers share every inner edge.
        for (int i = 0; i < 10; ++i) c.indices.insert(c.indices.end(), {2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 1, 2 * i + 3, 2 * i + 2});
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target t(64, 64, {0, 0, 0, 255});
        DrawList list;
        // Without an image the vertex colour alone is drawn.
        list.addTriangles(nullptr, c.verts.data(), c.verts.size(), c.indices.data(), c.indices.size(), Blend::Normal);
        list.execute(t.canvas());
        // The drawing is white on black, so red stands for the whole pixel. Covered once gives
        // 128; any other value but 0 is wrong, and uncovered pixels lower the count that is
        // compared with the area.
        int covered = 0, wrong = 0;
        for (int y = 0; y < t.h; ++y)
            for (int x = 0; x < t.w; ++x) {
                int v = t.at(x, y).r;
                if (v == 128) ++covered;
                else if (v != 0) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        // Pixel centres inside the shape: its area, give or take the rim.
        EXPECT_NEAR(covered, c.area, 0.05 * c.area);
    }
}

TEST(SoftwareRasterizer, ResultDoesNotDependOnTheBands) {
    // The fixed seed makes each run of the test use the same primitives, so a failure can be
    // repeated.
    std::mt19937 rng(3);
    // Positions reach beyond the 100 x 90 target on every side, and texture coordinates go outside
    // 0 to 1, so clipping, clamping and wrapping take part.
    std::uniform_real_distribution<float> pos(-20, 120), uv(-0.5f, 1.5f);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<Px> tex(9 * 7);
    for (Px& p : tex) p = {byte(rng), byte(rng), byte(rng), byte(rng)};
    std::vector<uint8_t> pixels = texels(tex);
    const Blend blends[] = {Blend::Normal, Blend::Additive, Blend::Modulate, Blend::Multiply, Blend::Replace,
                            Blend::DstAlpha};
    struct Prim {
        std::vector<Vert> v;
        Image img;
        bool textured;
        Blend blend;
    };
    std::vector<Prim> prims;
    for (int i = 0; i < 60; ++i) {
        Prim p;
        // The order in which the four arguments draw from rng is not fixed by the language. That
        // does no harm here, as the primitives are built once and shared by all the draws.
        auto color = [&] { return Color4B(uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng))); };
        if (i % 3 == 0) {  // axis-aligned rectangles take the fast path
            // uv yields -0.5 to 1.5, so the width is 1 to 81 and the height 1 to 61: a rectangle
            // is never empty or turned inside out.
            float x0 = pos(rng), y0 = pos(rng), x1 = x0 + 40 * uv(rng) + 21, y1 = y0 + 30 * uv(rng) + 16;
            Color4B c = color();
            p.v = {vert(x0, y0, 0, 0, c), vert(x1, y0, 1, 0, c), vert(x0, y1, 0, 1, c), vert(x1, y1, 1, 1, c)};
        } else {
            // Four random corners may give a quad that crosses itself or runs the other way round,
            // with a different colour at each corner.
            for (int k = 0; k < 4; ++k) p.v.push_back(vert(pos(rng), pos(rng), uv(rng), uv(rng), color()));
        }
        // The flags change with periods 4, 5 and 7, which mixes wrapping and filtering with the
        // shapes. The pixel pointer stays good because the vector is not touched again.
        p.img = Image{pixels.data(), 9, 7, i % 4 == 1, i % 5 == 2, i % 7 == 3};
        p.textured = i % 6 != 5;
        p.blend = blends[size_t(i) % 6];
        prims.push_back(p);
    }
    auto draw = [&](int bandRows) {
        Target t(100, 90, {10, 20, 30, 200});
        DrawList list;
        list.addFill(Color4B(40, 50, 60, 160));
        // p must be a reference: the list gets the address of its image, and that of a loop copy
        // would be gone before execute() runs.
        for (const Prim& p : prims) addQuad(list, p.textured ? &p.img : nullptr, p.v.data(), p.blend);
        // Starts left of the target and ends right of it, passing through many bands on the way.
        list.addLine(-5, 3, 140, 77, Color4B(255, 0, 0, 200), Blend::Normal);
        list.execute(t.canvas(), bandRows);
        return t.px;
    };
    // 1000 rows exceed the target's 90, so this run is a single band and serves as the reference.
    // Seven does not divide 90, so that run ends in a shorter band of 6 rows.
    std::vector<uint32_t> whole = draw(1000);
    EXPECT_EQ(draw(1), whole);
    EXPECT_EQ(draw(7), whole);
    EXPECT_EQ(draw(0), whole);
}

TEST(SoftwareRasterizer, BlendModesFollowTheirFormulas) {
    struct Case {
        Blend blend;
        Px dst, src, expected;
    };
    // Multiply adds dst * src to dst * (1 - src alpha): red 200 + 100 is clamped to 255, green is
    // 0 + 50 and blue 25 + 25. Additive weights the source by its alpha, 100 + 128 = 228, and
    // keeps the target's alpha of 77. Replace copies the source's alpha too.
    const Case cases[] = {
        {Blend::Normal, {255, 255, 255, 255}, {255, 0, 0, 128}, {255, 127, 127, 255}},
        {Blend::Normal, {0, 0, 0, 0}, {255, 0, 0, 128}, {128, 0, 0, 128}},  // alpha builds up
        {Blend::Normal, {9, 9, 9, 9}, {255, 0, 0, 0}, {9, 9, 9, 9}},
        {Blend::Additive, {100, 200, 100, 77}, {255, 255, 0, 128}, {228, 255, 100, 77}},
        {Blend::Modulate, {200, 200, 200, 255}, {128, 255, 0, 10}, {100, 200, 0, 255}},
        {Blend::Multiply, {200, 100, 50, 255}, {255, 0, 128, 128}, {255, 50, 50, 255}},
        {Blend::Replace, {1, 2, 3, 4}, {255, 0, 0, 128}, {255, 0, 0, 128}},
        {Blend::DstAlpha, {1, 2, 3, 128}, {0, 200, 100, 255}, {0, 100, 50, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.blend));
        for (bool textured : {false, true}) {
            SCOPED_TRACE(textured ? "textured" : "flat");
            Target t(4, 4, c.dst);
            std::vector<uint8_t> px = texels({c.src});
            Image img{px.data(), 1, 1};
            // The source colour comes either from the single texel under a white tint or from the
            // vertices, and both ways must give the same result.
            Color4B tint = textured ? Color4B(255, 255, 255, 255)
                                    : Color4B(uint8_t(c.src.r), uint8_t(c.src.g), uint8_t(c.src.b), uint8_t(c.src.a));
            // Turned a little, so the triangle path is checked as well as the rectangle one.
            for (float skew : {0.f, 0.3f}) {
                // With skew 0 the quad is the square from 1 to 3. With 0.3 its sides tilt, yet the
                // centre of pixel (2, 2) stays inside and that of (0, 0) outside.
                Vert q[4] = {vert(1, 1, 0, 0, tint), vert(3, 1 + skew, 1, 0, tint), vert(1 - skew, 3, 0, 1, tint),
                             vert(3 - skew, 3 + skew, 1, 1, tint)};
                DrawList list;
                addQuad(list, textured ? &img : nullptr, q, c.blend);
                // Refilled for each skew, since blending onto the previous result would change the
                // expected values.
                t = Target(4, 4, c.dst);
                list.execute(t.canvas());
                EXPECT_TRUE(near(t.at(2, 2), c.expected));
                EXPECT_TRUE(near(t.at(0, 0), c.dst, 0));
            }
        }
    }
}

TEST(SoftwareRasterizer, SamplingFiltersWrapsAndStaysInsideTheFrame) {
    const Px red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    std::vector<uint8_t> redBlue = texels({red, blue});
    // The frame tests draw the red half of this sheet. Plain filtering at the last pixel would
    // sample at texel 4 * 0.5 * 7.5 / 8 - 0.5 = 1.375 and mix in 3/8 green, so sampling has to
    // stop at the last texel of the frame.
    std::vector<uint8_t> sheet = texels({red, red, green, green});
    struct Case {
        const char* name;
        Image img;
        float u1;                // u runs 0..u1 over 8 pixels
        bool alongY;             // u along y instead of x (the triangle path)
        std::vector<Px> expected;
    };
    // Pixel 3 has its centre at u = 3.5 / 8, which is texel position 2 * 3.5 / 8 - 0.5 = 0.375.
    // Pixels 0 and 1 fall below 0 and are held at red.
    const Px mix{159, 0, 95, 255};  // 3/8 of the way from red to blue
    const Case cases[] = {
        {"bilinear", {redBlue.data(), 2, 1}, 1, false, {red, red, {223, 0, 31, 255}, mix, {95, 0, 159, 255}, {31, 0, 223, 255}, blue, blue}},
        {"bilinear, triangles", {redBlue.data(), 2, 1}, 1, true, {red, red, {223, 0, 31, 255}, mix, {95, 0, 159, 255}, {31, 0, 223, 255}, blue, blue}},
        {"nearest", {redBlue.data(), 2, 1, false, false, true}, 1, false, {red, red, red, red, blue, blue, blue, blue}},
        {"repeat", {redBlue.data(), 2, 1, true, false, true}, 2, false, {red, red, blue, blue, red, red, blue, blue}},
        {"frame of a sheet", {sheet.data(), 4, 1}, 0.5f, false, {red, red, red, red, red, red, red, red}},
        {"frame of a sheet, triangles", {sheet.data(), 4, 1}, 0.5f, true, {red, red, red, red, red, red, red, red}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target t(8, 8, {0, 0, 0, 255});
        Vert q[4];
        // Along y the corners tr and bl trade their texture coordinates, so the picture lies on
        // its side and its colours are read down column 4 instead of along row 4.
        if (!c.alongY) {
            q[0] = vert(0, 0, 0, 0);
            q[1] = vert(8, 0, c.u1, 0);
            q[2] = vert(0, 8, 0, 1);
            q[3] = vert(8, 8, c.u1, 1);
        } else {
            q[0] = vert(0, 0, 0, 0);
            q[1] = vert(8, 0, 0, 1);
            q[2] = vert(0, 8, c.u1, 0);
            q[3] = vert(8, 8, c.u1, 1);
        }
        DrawList list;
        addQuad(list, &c.img, q, Blend::Normal);
        list.execute(t.canvas());
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(near(c.alongY ? t.at(4, i) : t.at(i, 4), c.expected[size_t(i)], 2));
        }
    }
}

namespace {

// A picture with every kind of alpha: clear, opaque and partial texels.
Texture2D* patchy(int w, int h, uint32_t seed, bool nearest) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        for (size_t k = 0; k < 3; ++k) rgba[i + k] = uint8_t(rng());
        const uint32_t kind = rng() % 3;
        // About a third of the texels are clear and a third opaque, so the kernels meet both
        // extremes beside partial alpha.
        rgba[i + 3] = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(rng());
    }
    auto* t = new Texture2D();
    t->initWithRGBA("patchy", w, h, std::move(rgba));
    if (nearest) t->setAliasTexParameters();
    t->autorelease();
    return t;
}

// The kernel choice outlasts a single test, so TearDown switches the vectorised ones back on even
// when an assertion has ended the test early.
class VectorKernelsTest : public testing_support::DrawingFixture {
protected:
    void TearDown() override {
        setVectorKernels(true);
        DrawingFixture::TearDown();
    }
};

}  // namespace

TEST_F(VectorKernelsTest, DrawTheSamePixelsAsTheScalarOnes) {
    if (!vectorKernels()) GTEST_SKIP() << "no vectorised kernels on this CPU";
    // Upright and turned, magnified and shrunk, tinted, faded and added
    // sprites over each other and over the screen's edges.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-40, 1064), y(-40, 808), scale(0.4f, 3.5f), angle(0, 360);
    for (int i = 0; i < 120; ++i) {
        // Sizes vary from 13 to 35 by 9 to 25, so the drawn rows have many different lengths.
        Sprite* s = Sprite::createWithTexture(patchy(13 + i % 23, 9 + i % 17, uint32_t(i), i % 5 == 0));
        s->setPosition(x(rng), y(rng));
        s->setScale(scale(rng), scale(rng));
        if (i % 2 == 0) s->setRotation(angle(rng));
        if (i % 3 == 0) s->setColor(Color3B(uint8_t(rng()), uint8_t(rng()), uint8_t(rng())));
        if (i % 4 == 0) s->setOpacity(uint8_t(rng()));
        if (i % 6 == 0) s->setBlendFunc(BlendFunc::ADDITIVE);
        scene->addChild(s);
    }
    frame();
    // Copied, because the next frame() overwrites pixels. Between the two frames nothing but the
    // kernels changes.
    const std::vector<uint8_t> vectorised = pixels;
    setVectorKernels(false);
    frame();
    ASSERT_EQ(pixels.size(), vectorised.size());
    size_t differing = 0;
    // Counts differing bytes, so a failure tells how far the two results are apart; not even a
    // rounding difference of 1 is allowed.
    for (size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != vectorised[i];
    EXPECT_EQ(differing, 0u);
}
