#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <vector>

#include "DrawingFixture.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/WindowRenderBackend.h"
#include "engine/textures/Texture2D.h"
#include "engine/ui/ScrollView.h"

using namespace eng;

namespace {

struct RGBA {
    int r, g, b, a;
};

const RGBA kClear{0, 0, 0, 255};
const RGBA kRed{255, 0, 0, 255};
const RGBA kGreen{0, 255, 0, 255};
const RGBA kBlue{0, 0, 255, 255};
const RGBA kYellow{255, 255, 0, 255};

::testing::AssertionResult same(const RGBA& got, const RGBA& want) { return testing_support::colourNear(got, want, 2); }

// A flat sprite of the given size centred on `centre`.
Sprite* block(RGBA c, Size size, Vec2 centre) {
    std::vector<uint8_t> px;
    for (int i = 0; i < 16; ++i) px.insert(px.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a)});
    auto* tex = new Texture2D();
    tex->initWithRGBA("flat", 4, 4, std::move(px));
    tex->autorelease();
    Sprite* s = Sprite::createWithTexture(tex);
    s->setScale(size.width / 4, size.height / 4);
    s->setPosition(centre);
    return s;
}

// A scroll view whose view rect is exactly `rect` while its parent sits at
// the origin unscaled.
ScrollView* viewAt(const Rect& rect) {
    ScrollView* v = ScrollView::create();
    v->setAnchorPoint(Vec2(0, 0));
    v->setPosition(rect.origin);
    v->setContentSize(rect.size);
    return v;
}

struct Probe {
    Vec2 point;  // design point (pixel centres are at .5)
    RGBA want;
};

class ClippingTest : public testing_support::DrawingFixture {
protected:
    RGBA at(Vec2 p) const {
        const uint8_t* px = pixelAt(p.x, p.y);
        return RGBA{px[0], px[1], px[2], px[3]};
    }
    void expectAll(const std::vector<Probe>& probes) {
        for (const Probe& p : probes) {
            SCOPED_TRACE(::testing::Message() << "at (" << p.point.x << ", " << p.point.y << ")");
            EXPECT_TRUE(same(at(p.point), p.want));
        }
    }
};

}  // namespace

TEST_F(ClippingTest, ScrollViewShowsItsChildOnlyInsideTheViewRectWhileClipping) {
    // View [200, 500] x [150, 350]; the child covers far more than that.
    ScrollView* view = viewAt(Rect(200, 150, 300, 200));
    view->addChild(block(kRed, Size(800, 600), Vec2(150, 100)));
    scene->addChild(view);

    Renderer list;
    scene->visit(list, AffineTransform::IDENTITY);
    const auto& cmds = list.getCommands();
    ASSERT_GE(cmds.size(), 3u);
    EXPECT_EQ(cmds.front().kind, CommandKind::ClipBegin);
    EXPECT_EQ(cmds.front().clipRect, Rect(200, 150, 300, 200));
    EXPECT_EQ(cmds.back().kind, CommandKind::ClipEnd);

    frame();
    expectAll({
        {{200.5f, 150.5f}, kRed},  // the corner pixels of the view are inside
        {{499.5f, 349.5f}, kRed},
        {{350, 250}, kRed},
        {{199.5f, 250}, kClear},  // one pixel past each edge
        {{500.5f, 250}, kClear},
        {{350, 149.5f}, kClear},
        {{350, 350.5f}, kClear},
        {{100, 500}, kClear},
    });

    view->setClippingEnabled(false);
    frame();
    expectAll({{{350, 250}, kRed}, {{199.5f, 250}, kRed}, {{350, 350.5f}, kRed}, {{100, 500}, kRed}});
    list.clear();
    scene->visit(list, AffineTransform::IDENTITY);
    for (const RenderCommand& c : list.getCommands()) EXPECT_NE(c.kind, CommandKind::ClipBegin);
}

TEST_F(ClippingTest, NestedClipsIntersectAndEachEndRestoresTheClipAround) {
    // Outer [100, 500] x [100, 400]; inner [400, 700] x [300, 600] (its
    // container sits at the outer container's origin); both: [400, 500] x [300, 400].
    ScrollView* outer = viewAt(Rect(100, 100, 400, 300));
    ScrollView* inner = viewAt(Rect(300, 200, 300, 300));
    inner->addChild(block(kGreen, Size(1000, 1000), Vec2(0, 0)));
    outer->addChild(inner);
    // Drawn after the inner view: clipped by the outer one only.
    outer->addChild(block(kBlue, Size(200, 100), Vec2(50, 100)));  // world [50, 250] x [150, 250]
    scene->addChild(outer);
    // Drawn after both: not clipped at all.
    scene->addChild(block(kYellow, Size(100, 100), Vec2(650, 150)));

    frame();
    expectAll({
        {{450, 350}, kGreen},
        {{400.5f, 399.5f}, kGreen},
        {{550, 350}, kClear},  // inside the inner view only
        {{450, 450}, kClear},
        {{350, 350}, kClear},  // inside the outer view only
        {{200, 200}, kBlue},
        {{75, 200}, kClear},
        {{650, 150}, kYellow},
    });
}

TEST_F(ClippingTest, GlobalZSortMovesAClipWithItsContents) {
    ScrollView* view = viewAt(Rect(200, 150, 300, 200));
    view->addChild(block(kRed, Size(800, 600), Vec2(150, 100)));
    view->setGlobalZOrder(1);
    scene->addChild(view);
    scene->addChild(block(kBlue, Size(1024, 768), Vec2(512, 384)));  // later, but global z 0

    frame();
    expectAll({{{350, 250}, kRed}, {{199.5f, 250}, kBlue}, {{350, 350.5f}, kBlue}, {{100, 500}, kBlue}});
}

TEST(RendererClipOrder, SortKeepsClipRangesWholeAndSortsInsideThem) {
    struct Item {
        CommandKind kind;
        float z;
        int id;
    };
    // A clip at z 2 holding z 1 and z -1 commands; the inside z never
    // leaves the clip.
    const std::vector<Item> given = {
        {CommandKind::Triangles, 0, 1}, {CommandKind::ClipBegin, 2, 2}, {CommandKind::Triangles, 1, 3},
        {CommandKind::ClipBegin, 0, 4}, {CommandKind::Triangles, 0, 5}, {CommandKind::ClipEnd, 0, 6},
        {CommandKind::Triangles, -1, 7}, {CommandKind::ClipEnd, 2, 8},  {CommandKind::Triangles, 1, 9},
        {CommandKind::Triangles, -3, 10},
    };
    Renderer r;
    for (const Item& it : given) {
        RenderCommand c;
        c.kind = it.kind;
        c.globalZ = it.z;
        c.count = it.id;
        r.addCommand(c);
    }
    r.sortByGlobalZ();
    std::vector<int> order;
    for (const RenderCommand& c : r.getCommands()) order.push_back(c.count);
    EXPECT_EQ(order, (std::vector<int>{10, 1, 9, 2, 7, 4, 5, 6, 3, 8}));
}

TEST_F(ClippingTest, RenderTextureCaptureIsClippedInTargetSpace) {
    RenderTexture* rt = RenderTexture::create(64, 64);
    RefGuard keepRt(rt);
    // View [8, 40] x [40, 56] in the target, y up: rows 8..23 from the top.
    ScrollView* view = viewAt(Rect(8, 40, 32, 16));
    RefGuard keepView(view);
    view->addChild(block(kRed, Size(200, 200), Vec2(0, 0)));
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(view);
    rt->end();
    Director::getInstance()->renderNow();

    Texture2D* tex = rt->getTexture();
    ASSERT_EQ(tex->getPixels().size(), size_t(64 * 64 * 4));
    auto texel = [&](int x, int yFromTop) {
        int row = tex->isBottomUp() ? 63 - yFromTop : yFromTop;
        const uint8_t* p = &tex->getPixels()[(size_t(row) * 64 + x) * 4];
        return RGBA{p[0], p[1], p[2], p[3]};
    };
    const RGBA none{0, 0, 0, 0};
    EXPECT_TRUE(same(texel(8, 8), kRed));
    EXPECT_TRUE(same(texel(39, 23), kRed));
    EXPECT_TRUE(same(texel(7, 16), none));
    EXPECT_TRUE(same(texel(40, 16), none));
    EXPECT_TRUE(same(texel(20, 7), none));
    EXPECT_TRUE(same(texel(20, 24), none));
    EXPECT_TRUE(same(texel(20, 44), none));  // the mirror image of the view
}

// The window path (SDL's renderer, here its software one on the dummy video
// driver) and the off-screen target clip the same pixels, scaled by the fit.
TEST(ClippingTargets, WindowAndOffscreenTargetsClipAlike) {
    // Design 1024 x 768 onto 256 x 192: the clip [400, 600] x [300, 400]
    // covers pixels x 100..149 and rows 92..116 from the top.
    std::vector<RenderCommand> cmds;
    RenderCommand begin;
    begin.kind = CommandKind::ClipBegin;
    begin.clipRect = Rect(400, 300, 200, 100);
    cmds.push_back(begin);
    const Vec2 corners[4] = {{0, 0}, {1024, 0}, {0, 768}, {1024, 768}};
    const Tex2F uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    cmds.push_back(Renderer::makeQuad(nullptr, corners, uv, Color4B(255, 0, 0, 255), BlendFunc()));
    RenderCommand end;
    end.kind = CommandKind::ClipEnd;
    cmds.push_back(end);
    // After the clip: unclipped, a green strip along the bottom.
    const Vec2 strip[4] = {{0, 0}, {1024, 0}, {0, 40}, {1024, 40}};
    cmds.push_back(Renderer::makeQuad(nullptr, strip, uv, Color4B(0, 255, 0, 255), BlendFunc()));

    const struct {
        int x, y;  // target pixel, top row 0
        RGBA want;
    } probes[] = {
        {100, 92, kRed},   {149, 116, kRed},  {125, 104, kRed},   {99, 104, kClear},
        {150, 104, kClear}, {125, 91, kClear}, {125, 117, kClear}, {20, 190, kGreen},
    };

    bool sdlVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_Window* window = sdlVideo ? SDL_CreateWindow("clip", 0, 0, 256, 192, SDL_WINDOW_HIDDEN) : nullptr;
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "window" : "off-screen");
        SoftwareRenderBackend software;
        WindowRenderBackend onWindow;
        RenderBackend& backend = windowed ? static_cast<RenderBackend&>(onWindow) : software;
        backend.setDesignSize(Size(1024, 768));
        if (windowed) {
            if (!window || !onWindow.initWithWindow(window)) {
                ADD_FAILURE() << "no window renderer on the dummy driver: " << SDL_GetError();
                continue;
            }
        } else {
            ASSERT_TRUE(software.init(256, 192));
        }
        backend.drawFrame(cmds);
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        ASSERT_TRUE(backend.readFrame(w, h, px));
        ASSERT_EQ(w, 256);
        ASSERT_EQ(h, 192);
        for (const auto& p : probes) {
            SCOPED_TRACE(::testing::Message() << "pixel (" << p.x << ", " << p.y << ")");
            const uint8_t* q = &px[(size_t(p.y) * w + p.x) * 4];
            EXPECT_TRUE(same(RGBA{q[0], q[1], q[2], q[3]}, p.want));
        }
        // The next frame starts unclipped even after a list left a clip open.
        backend.drawFrame({begin});
        backend.drawFrame({cmds[1]});
        ASSERT_TRUE(backend.readFrame(w, h, px));
        EXPECT_EQ(px[0], 255);
        onWindow.shutdown();
    }
    if (window) SDL_DestroyWindow(window);
    if (sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
