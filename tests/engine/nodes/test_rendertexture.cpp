/*
 * Tests drawing into an off-screen texture: its row order, saving it to a file, blending inside
 * it, and the mapping from node positions to its pixels. Nodes are visited between begin() and
 * end(), and renderNow() then carries out the recorded drawing, after which the texels can be
 * read. Saving is deferred to a later frame, so those tests call step() before they look at the
 * file. Small helpers build two-colour pictures and read single pixels with y counted from the
 * top.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>

#include "DrawingFixture.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/textures/Texture2D.h"

using namespace eng;
using testing_support::EngineFixture;

namespace {

struct RGBA {
    int r, g, b, a;
};

// w x h picture, top half `top`, bottom half `bottom` (rows top first).
Texture2D* twoTone(int w, int h, RGBA top, RGBA bottom) {
    // With an odd height the middle row goes to the bottom colour, since h / 2 rounds down.
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const RGBA& c = y < h / 2 ? top : bottom;
            px.insert(px.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a)});
        }
    auto* t = new Texture2D();
    t->initWithRGBA("two-tone", w, h, std::move(px));
    // The caller does not own the result; a sprite made from it has to hold it beyond the current
    // frame.
    t->autorelease();
    return t;
}

RGBA surfacePixel(SDL_Surface* s, int x, int y) {
    // Converting to RGBA32 fixes the byte order as r, g, b, a whatever format the file was loaded
    // in. The copy is freed here, while the surface passed in stays with the caller.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // Rows are found through pitch, because a surface row may be padded beyond its width times 4
    // bytes.
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch + size_t(x) * 4;
    RGBA out{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return out;
}

// Texture pixel at (x, y) counted from the top, whatever the row order.
RGBA texel(Texture2D* t, int x, int y) {
    // In a bottom-up texture 32 rows high, y 0 is stored in row 31.
    int row = t->isBottomUp() ? t->getPixelsHigh() - 1 - y : y;
    const uint8_t* p = &t->getPixels()[(size_t(row) * t->getPixelsWide() + x) * 4];
    return RGBA{p[0], p[1], p[2], p[3]};
}

class RenderTextureTest : public testing_support::DrawingFixture {};

}  // namespace

TEST_F(RenderTextureTest, SavedJpegHasTheSizeAndIsUprightAndTheSpriteShowsItUpright) {
    RenderTexture* rt = RenderTexture::create(64, 32);
    // The target has no parent until late in the test, so this reference keeps it alive through
    // the frames stepped before then.
    RefGuard keepRt(rt);
    Sprite* cat = Sprite::createWithTexture(twoTone(16, 8, {255, 0, 0, 255}, {0, 0, 255, 255}));
    // The picture is 16 x 8, so a scale of 4 makes it 64 x 32, and centring it at (32, 16) covers
    // the target exactly.
    cat->setScale(4);
    cat->setPosition(32, 16);  // fills the target
    rt->begin();
    rt->visitNode(cat);
    rt->end();
    Director::getInstance()->renderNow();

    int calls = 0;
    std::string savedPath;
    rt->saveToFile("my_image.jpg", RenderTexture::ImageFormat::JPEG, true,
                   [&](RenderTexture* who, const std::string& path) {
                       EXPECT_EQ(who, rt);
                       savedPath = path;
                       ++calls;
                   });
    EXPECT_EQ(calls, 0);  // written when the renderer next runs
    step(1);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(savedPath, (dataDir / "my_image.jpg").string());
    SDL_Surface* img = IMG_Load(savedPath.c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 64);
    EXPECT_EQ(img->h, 32);
    // Rows 4 and 28 lie well inside the upper and lower halves. JPEG is lossy, so the colours are
    // compared with wide limits instead of exact values.
    RGBA top = surfacePixel(img, 32, 4), bottom = surfacePixel(img, 32, 28);
    SDL_FreeSurface(img);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 60);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 60);
    // Further frames must not write the file or call back again, since one request is served once.
    step(2);
    EXPECT_EQ(calls, 1);

    // Stored bottom-up: the texture's first row is the picture's bottom.
    ASSERT_TRUE(rt->getTexture()->isBottomUp());
    // Byte 2 is the blue channel of the first stored texel. It is 255 because the first stored row
    // belongs to the blue lower half.
    EXPECT_EQ(rt->getTexture()->getPixels()[2], 255);  // blue of the bottom row

    // A sprite of the texture, flipped as the games do, shows it upright; so does getSprite().
    Sprite* photo = Sprite::createWithTexture(rt->getTexture());
    // The rows are stored bottom first, so an unflipped sprite of this texture would show the
    // picture upside down.
    photo->setFlippedY(true);
    photo->setPosition(300, 300);
    scene->addChild(photo);
    ASSERT_NE(rt->getSprite(), nullptr);
    EXPECT_TRUE(rt->getSprite()->isFlippedY());
    rt->setPosition(600, 300);
    scene->addChild(rt);
    step(1);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(backend.readFrame(w, h, px));
    auto at = [&](int x, int y) {  // design point, y up
        const uint8_t* p = &px[(size_t(h - 1 - y) * w + x) * 4];
        return RGBA{p[0], p[1], p[2], p[3]};
    };
    // Both pictures are 32 high and centred at y 300, so they span 284 to 316, and 10 above or
    // below the centre falls clearly within one half.
    for (int cx : {300, 600}) {
        SCOPED_TRACE(cx);
        EXPECT_GT(at(cx, 300 + 10).r, 200);  // upper half red
        EXPECT_GT(at(cx, 300 - 10).b, 200);  // lower half blue
    }

    // Saving again replaces the file and calls back again.
    rt->saveToFile("my_image.jpg", RenderTexture::ImageFormat::JPEG, true, [&](RenderTexture*, const std::string&) {
        ++calls;
    });
    step(1);
    EXPECT_EQ(calls, 2);
}

// The outline is copied into the target with its alpha, then the picture is multiplied by the
// alpha already there. Where the outline is opaque, green 200 stays 200; where its alpha is 0,
// colour and alpha both become 0. The outline must be visited first, because the picture's blend
// reads what it left behind.
TEST_F(RenderTextureTest, MaskBlendKeepsThePictureUnderTheOutlineAlpha) {
    // Outline: opaque cross on a transparent 4 x 4; picture: opaque green.
    std::vector<uint8_t> cross;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // The cross is column 1 together with row 1, so (1, 2) is on it and (3, 3) is off it.
            bool on = x == 1 || y == 1;
            cross.insert(cross.end(), {10, 10, 10, uint8_t(on ? 255 : 0)});
        }
    auto* outlineTex = new Texture2D();
    outlineTex->initWithRGBA("outline", 4, 4, cross);
    outlineTex->autorelease();
    Sprite* outline = Sprite::createWithTexture(outlineTex);
    Sprite* picture = Sprite::createWithTexture(twoTone(4, 4, {0, 200, 0, 255}, {0, 200, 0, 255}));
    // Centring the 4 x 4 sprites at (2, 2) lines their texels up one to one with those of the
    // target.
    outline->setPosition(2, 2);
    picture->setPosition(2, 2);
    outline->setBlendFunc(gl::ONE, gl::ZERO);
    picture->setBlendFunc(gl::DST_ALPHA, gl::ZERO);

    RenderTexture* rt = RenderTexture::create(4, 4);
    RefGuard keep(rt);
    rt->begin();
    rt->visitNode(outline);
    rt->visitNode(picture);
    rt->end();
    Director::getInstance()->renderNow();
    Texture2D* t = rt->getTexture();
    RGBA on = texel(t, 1, 2), off = texel(t, 3, 3);
    EXPECT_EQ(on.g, 200);
    EXPECT_EQ(on.a, 255);
    EXPECT_EQ(off.a, 0);
    EXPECT_EQ(off.g, 0);

    // PNG keeps the alpha.
    bool saved = false;
    rt->saveToFile("piece.png", RenderTexture::ImageFormat::PNG, true,
                   [&](RenderTexture*, const std::string&) { saved = true; });
    step(1);
    ASSERT_TRUE(saved);
    SDL_Surface* img = IMG_Load((dataDir / "piece.png").string().c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(surfacePixel(img, 3, 3).a, 0);
    EXPECT_EQ(surfacePixel(img, 1, 2).a, 255);
    SDL_FreeSurface(img);
}

// By default one unit is one target pixel. Keeping the matrix squeezes the whole window into the
// target, so (512, 384) becomes (512 * 256 / 1024, 384 * 192 / 768) = (128, 96). A virtual
// viewport instead subtracts its origin, so (600, 300) becomes (100, 100).
TEST_F(RenderTextureTest, ProjectionOptionsMoveTheCapturedDrawing) {
    struct Case {
        const char* name;
        bool keepMatrix, viewport;
        Vec2 nodeAt, expectedCentre;
    };
    const Case cases[] = {
        {"1:1", false, false, Vec2(100, 50), Vec2(100, 50)},
        {"keep matrix", true, false, Vec2(512, 384), Vec2(128, 96)},       // window 1024x768 onto 256x192
        {"virtual viewport", true, true, Vec2(600, 300), Vec2(100, 100)},  // from (500, 200), 1:1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTexture* rt = RenderTexture::create(256, 192);
        RefGuard keep(rt);
        // The projection options are set before begin(), so they are in place when the capture
        // starts.
        rt->setKeepMatrix(c.keepMatrix);
        if (c.viewport) rt->setVirtualViewport(Vec2(500, 200), Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768));
        Sprite* s = Sprite::createWithTexture(twoTone(4, 4, {255, 255, 255, 255}, {255, 255, 255, 255}));
        s->setPosition(c.nodeAt);
        rt->begin();
        visitIntoCurrentTarget(s);
        rt->end();
        ASSERT_EQ(rt->getLastCapture().size(), 1u);
        // The capture holds one quad, and the mean of its four corners is the sprite's centre in
        // target pixels.
        Vec2 sum;
        for (const Vertex& v : rt->getLastCapture()[0].vertices) sum += v.pos;
        EXPECT_NEAR(sum.x / 4, c.expectedCentre.x, 1e-3);
        EXPECT_NEAR(sum.y / 4, c.expectedCentre.y, 1e-3);
    }
    // Outside begin/end there is nothing to draw into.
    visitIntoCurrentTarget(Node::create());
    EXPECT_TRUE(logged("no render texture"));
}
