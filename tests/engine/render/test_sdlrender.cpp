/*
 * Draws small scenes with the engine and reads the finished frame back, so sprites, placeholders,
 * progress bars, blending and labels are judged by the pixels they leave. A test builds nodes
 * under the fixture's scene, calls frame() and then samples points, so a change to a node shows up
 * only after the next frame(). Most probes sit a few units inside or outside an expected edge,
 * which leaves room for rounding. Positions are design coordinates with y pointing up, except
 * where a test reads target pixels directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>

#include "DrawingFixture.h"
#include "engine/labels/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Placeholder.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/TextRasterizer.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/ProgressTimer.h"

using namespace eng;
using testing_support::EngineFixture;

namespace {

struct RGBA {
    int r, g, b, a;
};

::testing::AssertionResult near(const RGBA& got, const RGBA& want, int tol = 3) {
    return testing_support::colourNear(got, want, tol, false);
}

// A texture from pixels given row by row, top row first.
Texture2D* memoryTexture(int w, int h, const std::vector<RGBA>& px) {
    // The texture comes back autoreleased, so the caller holds no reference of its own; a test
    // that uses it across several frames has to keep it alive.
    std::vector<uint8_t> rgba;
    for (const RGBA& p : px) rgba.insert(rgba.end(), {uint8_t(p.r), uint8_t(p.g), uint8_t(p.b), uint8_t(p.a)});
    auto* t = new Texture2D();
    t->initWithRGBA("memory", w, h, std::move(rgba));
    t->autorelease();
    return t;
}

Texture2D* solid(int w, int h, RGBA c) { return memoryTexture(w, h, std::vector<RGBA>(size_t(w) * h, c)); }

class SdlRenderTest : public testing_support::DrawingFixture {
protected:
    RGBA at(float x, float y) const {
        const uint8_t* p = pixelAt(x, y);
        return RGBA{p[0], p[1], p[2], p[3]};
    }
    // Sprites are centred on pos. Those added later are drawn over earlier ones, which the blend
    // test relies on for its background.
    Sprite* add(Texture2D* tex, Vec2 pos, Vec2 scale = Vec2(1, 1)) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setPosition(pos);
        s->setScale(scale.x, scale.y);
        scene->addChild(s);
        return s;
    }
};

}  // namespace

TEST_F(SdlRenderTest, SpriteIsTintedAndDimmedByItsColourAndOpacity) {
    // 8 x 8 texels at scale 8 cover 64 x 64 units, so the edge lies 32 from the centre: the probe
    // at 29 is inside, the one at 34 outside.
    Sprite* s = add(solid(8, 8, {255, 255, 255, 255}), Vec2(200, 300), Vec2(8, 8));
    s->setColor(Color3B(255, 128, 0));
    frame();
    EXPECT_TRUE(near(at(200, 300), {255, 128, 0, 255}));
    EXPECT_TRUE(near(at(200 + 29, 300 - 29), {255, 128, 0, 255}));
    EXPECT_TRUE(near(at(200 + 34, 300), {0, 0, 0, 255}));
    // Over black, half opacity halves the tint: 255 * 128 / 255 = 128 and 128 * 128 / 255 = 64.
    // The frame itself stays opaque.
    s->setOpacity(128);
    frame();
    EXPECT_TRUE(near(at(200, 300), {128, 64, 0, 255}));
}

TEST_F(SdlRenderTest, RotatedAndFlippedSpritesPutTheirCornersWhereTheTransformSays) {
    // 2 x 1 picture: left red, right blue, drawn 40 x 20 (each texel must
    // cover its own half, also on the triangle path).
    Texture2D* tex = memoryTexture(2, 1, {{255, 0, 0, 255}, {0, 0, 255, 255}});
    // One texture serves all the cases while each sprite is removed at the end of its own, so the
    // guard holds it in between.
    RefGuard keep(tex);
    struct Case {
        float rotation;
        bool flipX;
        RGBA cornerColor;  // just inside the quad's top-left corner
    };
    // The colour belongs to the picture's own top-left corner, wherever the rotation carries it.
    // Flipping swaps the halves, so that corner turns blue.
    const Case cases[] = {
        {0, false, {255, 0, 0, 255}},  {90, false, {255, 0, 0, 255}}, {30, false, {255, 0, 0, 255}},
        {-45, false, {255, 0, 0, 255}}, {30, true, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        Sprite* s = add(tex, Vec2(500, 400), Vec2(20, 20));
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipX);
        frame();
        float th = degToRad(c.rotation);
        // Node offsets from the centre, rotated clockwise.
        auto world = [&](float x, float y) {
            // With y up, a clockwise turn takes (x, y) to (x cos + y sin, -x sin + y cos). At 90
            // degrees the inside point (-17, 7) becomes (7, 17), so the probe is at (507, 417).
            return Vec2(500 + x * std::cos(th) + y * std::sin(th), 400 - x * std::sin(th) + y * std::cos(th));
        };
        // The quad reaches 20 by 10 from its centre. The probes lie 3 units within the top-left
        // corner, 3 beyond it, and 3 within the opposite corner, which must show the other half's
        // colour.
        Vec2 inside = world(-20 + 3, 10 - 3), outside = world(-20 - 3, 10 + 3), far = world(20 - 3, -10 + 3);
        EXPECT_TRUE(near(at(inside.x, inside.y), c.cornerColor));
        EXPECT_TRUE(near(at(outside.x, outside.y), {0, 0, 0, 255}));
        RGBA other = c.cornerColor.r ? RGBA{0, 0, 255, 255} : RGBA{255, 0, 0, 255};
        EXPECT_TRUE(near(at(far.x, far.y), other));
        // A sprite left behind would still be drawn in the next case and could cover its outside
        // probe.
        s->removeFromParent();
    }
}

TEST_F(SdlRenderTest, PlaceholderShowsItsNameColourAndOutline) {
    // The size is registered before the sprite is created, because no picture exists to supply
    // one. At 120 x 80 around (600, 200) the placeholder spans x 540 to 660 and y 160 to 240.
    PictureSizes::getInstance().set("missing_chair.png", 120, 80);
    Sprite* s = Sprite::create("missing_chair.png");
    ASSERT_TRUE(s->getTexture()->isPlaceholder());
    s->setPosition(600, 200);
    scene->addChild(s);
    frame();
    Color4B fill = placeholderFillColor("missing_chair.png");
    Color4B line = placeholderOutlineColor("missing_chair.png");
    // Inside, away from the centred name.
    EXPECT_TRUE(near(at(600 - 55, 200 + 35), {fill.r, fill.g, fill.b, 255}));
    EXPECT_TRUE(near(at(600 + 55, 200 - 35), {fill.r, fill.g, fill.b, 255}));
    // The outline on the left edge.
    EXPECT_TRUE(near(at(540.5f, 200 + 30), {line.r, line.g, line.b, 255}));
    // Another name, another colour; the same name, the same colour.
    EXPECT_NE(placeholderFillColor("missing_table.png"), fill);
    EXPECT_EQ(placeholderFillColor("missing_chair.png"), fill);
    // The colour checks above need no font, so they run before the test can be skipped.
    if (TextRasterizer::resolveFont("").empty()) GTEST_SKIP() << "no system font";
    // The name is written in the middle: some pixels there differ from the fill.
    int ink = 0;
    for (int x = 545; x < 655; ++x) {
        RGBA p = at(float(x), 200);
        // The wide tolerance keeps slight deviations from the fill from counting as ink; a pixel
        // has to differ clearly.
        if (!near(p, {fill.r, fill.g, fill.b, 255}, 40)) ++ink;
    }
    EXPECT_GT(ink, 5);
}

// Placeholder pictures are made once and kept while they are drawn: a steady
// frame makes none, also past the age at which unused ones are dropped.
TEST_F(SdlRenderTest, PlaceholderPicturesAreMadeOnceWhileDrawn) {
    PictureSizes::getInstance().set("missing_lamp.png", 90, 60);
    PictureSizes::getInstance().set("missing_rug.png", 200, 40);
    for (const char* name : {"missing_lamp.png", "missing_rug.png"}) {
        Sprite* s = Sprite::create(name);
        ASSERT_TRUE(s->getTexture()->isPlaceholder());
        // The character at index 8 is the first letter after "missing_", so the lamp goes to y 500
        // and the rug to y 200, and the two pictures do not overlap.
        s->setPosition(300, name[8] == 'l' ? 500 : 200);
        scene->addChild(s);
    }
    frame();
    const std::vector<uint8_t> first = pixels;
    // Read after the first frame, which has to make both pictures. From here on any growth means
    // that one was made again.
    const uint64_t made = placeholderImagesMade();
    for (int i = 0; i < 720; ++i) step(1);
    frame();
    EXPECT_EQ(placeholderImagesMade(), made);
    EXPECT_TRUE(pixels == first);
}

TEST_F(SdlRenderTest, HalfFilledProgressBarDrawsOnlyItsLeftHalf) {
    Sprite* bar = Sprite::createWithTexture(solid(100, 20, {255, 255, 255, 255}));
    ProgressTimer* p = ProgressTimer::create(bar);
    p->setType(ProgressTimer::Type::BAR);
    // The midpoint at x 0 pins the bar to its left end, and the change rate lets only the width
    // follow the percentage. At 50 the 100-wide bar, spanning 462 to 562, is filled up to 512.
    p->setMidpoint(Vec2(0, 0.5f));
    p->setBarChangeRate(Vec2(1, 0));
    p->setPercentage(50);
    p->setPosition(512, 100);
    scene->addChild(p);
    frame();
    EXPECT_TRUE(near(at(512 - 45, 100), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(512 - 5, 100 + 8), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(512 + 5, 100), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(512 + 45, 100), {0, 0, 0, 255}));
}

TEST_F(SdlRenderTest, BlendFunctionsMapToTheirModes) {
    struct Case {
        BlendFunc blend;
        RGBA background, color, expected;
    };
    // Each expected value is source times first factor plus background times second. In the first
    // case red at alpha 128 over white leaves 255 * 127 / 255 = 127 in green and blue; in the
    // second 100 + 255 is clamped to 255.
    const Case cases[] = {
        {{gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA}, {255, 255, 255, 255}, {255, 0, 0, 128}, {255, 127, 127, 255}},
        {{gl::SRC_ALPHA, gl::ONE}, {100, 100, 100, 255}, {255, 0, 0, 255}, {255, 100, 100, 255}},
        {{gl::DST_COLOR, gl::ZERO}, {200, 200, 200, 255}, {128, 255, 0, 255}, {100, 200, 0, 255}},
        {{gl::ONE, gl::ZERO}, {255, 255, 255, 255}, {255, 0, 0, 128}, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blend.src * 100000 + c.blend.dst);
        // The background reaches 40 units from the centre and the top sprite 20, so the probe at
        // 30 sees the background alone.
        Sprite* bg = add(solid(4, 4, c.background), Vec2(300, 300), Vec2(20, 20));
        Sprite* top = add(solid(4, 4, c.color), Vec2(300, 300), Vec2(10, 10));
        top->setBlendFunc(c.blend);
        frame();
        EXPECT_TRUE(near(at(300, 300), c.expected));
        EXPECT_TRUE(near(at(300 + 30, 300), c.background));
        bg->removeFromParent();
        top->removeFromParent();
    }
}

TEST_F(SdlRenderTest, DesignSpaceIsStretchedOntoTheTarget) {
    ASSERT_TRUE(backend.init(512, 192));  // half wide, a quarter high
    add(solid(4, 4, {0, 255, 0, 255}), Vec2(200, 300), Vec2(16, 16));  // 64 x 64 design
    frame();
    ASSERT_EQ(width, 512);
    ASSERT_EQ(height, 192);
    // Reads by target pixel with the top row first, since the expected places below are worked out
    // in target pixels and not in design units.
    auto px = [&](int x, int y) {
        const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
        return RGBA{p[0], p[1], p[2], p[3]};
    };
    // Centre at (100, 192 - 75); half size 16 x 8 pixels.
    EXPECT_TRUE(near(px(100, 117), {0, 255, 0, 255}));
    EXPECT_TRUE(near(px(100 + 14, 117 + 6), {0, 255, 0, 255}));
    EXPECT_TRUE(near(px(100 + 18, 117), {0, 0, 0, 255}));
    EXPECT_TRUE(near(px(100, 117 + 10), {0, 0, 0, 255}));
}

TEST_F(SdlRenderTest, LabelTextIsDrawnInItsColourInsideItsBox) {
    if (TextRasterizer::resolveFont("").empty()) GTEST_SKIP() << "no system font";
    // No font has this name, so the label must fall back to another one and still draw.
    Label* label = Label::createWithTTF("HHHH", "no-such-font.ttf", 40);
    label->setColor(Color3B(255, 255, 0));
    label->setPosition(300, 600);
    scene->addChild(label);
    frame();
    Size box = label->getContentSize();
    ASSERT_GT(box.width, 40);
    int inside = 0, outside = 0;
    for (int y = 500; y < 700; ++y) {
        for (int x = 100; x < 500; ++x) {
            RGBA p = at(float(x), float(y));
            // Skips the black background and the faint rims of the letters.
            if (p.r < 128) continue;
            // Yellow smoothed against black keeps red and green equal and blue at 0, so the
            // pixel's own red gives the expected colour at any coverage.
            EXPECT_TRUE(near(p, {p.r, p.r, 0, 255}, 2)) << "text pixel not yellow at " << x << "," << y;
            // The box is centred on the label's position; one unit of slack allows for letters
            // that end on a partly covered pixel.
            bool inBox = std::fabs(x - 300.f) <= box.width / 2 + 1 && std::fabs(y - 600.f) <= box.height / 2 + 1;
            (inBox ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}
