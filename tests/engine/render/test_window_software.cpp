// A window without a GPU draws with our rasteriser and shows it through one
// streaming texture; the renderer path is kept from geometry SDL cannot take.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/WindowRenderBackend.h"
#include "engine/textures/Texture2D.h"

using namespace eng;

namespace {

// Red grows to the right and green downwards, so a shifted or turned picture changes the pixels.
// The left quarter is clear and the rest has alpha 200, which brings blending into play.
Texture2D* gradient(int w, int h) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.insert(px.end(), {uint8_t(x * 255 / w), uint8_t(y * 255 / h), 90, uint8_t(x < w / 4 ? 0 : 200)});
    auto* t = new Texture2D();
    t->initWithRGBA("gradient", w, h, std::move(px));
    t->autorelease();
    return t;
}

// The parameter names the SDL video driver. The TEST_F below shares this fixture without a
// parameter, so GetParam() belongs in the TEST_P body and not in the helpers.
class WindowSoftwareTest : public testing_support::DrawingFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // Upright, turned, tinted and stretched sprites, plus two whose transform
    // has gone wrong (far off, not finite).
    void buildScene() {
        Texture2D* tex = gradient(32, 32);
        // The last place makes a sprite 32 * 4e5 = 12.8 million units wide, centred 50 million to
        // the left, so no part of it reaches the frame.
        struct Place {
            float x, y, scale, rotation;
            Color3B tint;
        } places[] = {
            {200, 300, 1, 0, Color3B::WHITE},   {500, 400, 2.5f, 20, Color3B::WHITE},
            {800, 200, 1.5f, -35, {255, 128, 0}}, {300, 600, 0.25f, 20, Color3B::WHITE},
            {-5e7f, 3e7f, 4e5f, 20, Color3B::WHITE},
        };
        for (const Place& p : places) {
            Sprite* s = Sprite::createWithTexture(tex);
            s->setPosition(p.x, p.y);
            s->setScale(p.scale);
            s->setRotation(p.rotation);
            s->setColor(p.tint);
            scene->addChild(s);
        }
        Sprite* broken = Sprite::createWithTexture(tex);
        broken->setPosition(400, 300);
        // A NaN scale spreads to the corners of the quad. Comparisons with NaN are false, so a
        // test for "too far out" alone would let it through.
        broken->setScale(std::numeric_limits<float>::quiet_NaN());
        scene->addChild(broken);
    }
    // Returns the list by value, so it outlives the local Renderer and can be given to several
    // backends.
    std::vector<RenderCommand> commands() {
        Renderer r;
        scene->visit(r, AffineTransform::IDENTITY);
        return r.getCommands();
    }
};

// The window's pixels are exactly those of the off-screen backend.
TEST_P(WindowSoftwareTest, WindowWithoutGpuDrawsOurPixelsExactly) {
    const std::string driver = GetParam();
    if (driver == "x11" && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display server (run under xvfb-run)";
    const char* was = std::getenv("SDL_VIDEODRIVER");
    // Copied, since changing the environment may invalidate the pointer from getenv; after that,
    // was only tells whether the variable was set.
    const std::string before = was ? was : "";
    // SDL picks its video driver when the subsystem starts, so it has to be shut down before
    // another can be chosen.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The variable is put back before the result is checked, so a failed start does not leave the
    // driver set for later tests.
    if (was) SDL_setenv("SDL_VIDEODRIVER", before.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(up) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("sw", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The inner scope ends the backend before its window is destroyed below.
        WindowRenderBackend onWindow;
        ASSERT_TRUE(onWindow.initWithWindow(window));
        if (!onWindow.isSoftwareFallback()) GTEST_SKIP() << "this display has an accelerated renderer";
        buildScene();
        auto cmds = commands();
        SoftwareRenderBackend offScreen;
        // Takes the size from the window backend, as the frames can match only at equal
        // dimensions.
        ASSERT_TRUE(offScreen.init(onWindow.getWidth(), onWindow.getHeight()));
        // Both backends get the same design size and the same command list, so a difference can
        // come only from how they draw or show it.
        for (RenderBackend* b : {static_cast<RenderBackend*>(&onWindow), static_cast<RenderBackend*>(&offScreen)}) {
            b->setDesignSize(Size(1024, 768));
            b->drawFrame(cmds);
            b->present();
        }
        int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
        std::vector<uint8_t> a, b;
        ASSERT_TRUE(onWindow.readFrame(w1, h1, a));
        ASSERT_TRUE(offScreen.readFrame(w2, h2, b));
        EXPECT_EQ(w1, w2);
        EXPECT_EQ(h1, h2);
        EXPECT_TRUE(a == b);
        // Turned sprites did land on the frame.
        size_t lit = 0;
        // Counts pixels with some red or green. Without this check two equally empty frames would
        // pass as a match.
        for (size_t i = 0; i < a.size(); i += 4) lit += a[i] || a[i + 1];
        EXPECT_GT(lit, 300u);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Each driver becomes a test of its own; x11 is skipped where DISPLAY is not set.
INSTANTIATE_TEST_SUITE_P(Drivers, WindowSoftwareTest, ::testing::Values("dummy", "x11"));

// SDL's own software renderer, fed the same list through the renderer path,
// survives the far-off and non-finite geometry and still draws the rest.
TEST_F(WindowSoftwareTest, RendererPathDropsGeometryItCannotTake) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        WindowRenderBackend backend;
        ASSERT_TRUE(backend.initWithRenderer(sdl));
        // A renderer handed in from outside must really be used; with the fallback on, this test
        // would not reach the geometry filter.
        EXPECT_FALSE(backend.isSoftwareFallback());
        buildScene();
        backend.setDesignSize(Size(1024, 768));
        backend.drawFrame(commands());
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        ASSERT_TRUE(backend.readFrame(w, h, px));
        size_t lit = 0;
        for (size_t i = 0; i < px.size(); i += 4) lit += px[i] || px[i + 1];
        // The ordinary sprites must still appear, so dropping the whole list because of one bad
        // quad would fail here.
        EXPECT_GT(lit, 300u);
    }
    // The renderer draws into this surface, so it is freed only after the backend's scope has
    // closed.
    SDL_FreeSurface(surface);
}

}  // namespace
