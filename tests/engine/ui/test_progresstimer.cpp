/*
 * Checks which part of a picture a bar-type progress timer shows and what it sends to the
 * renderer. The fixture registers a 200 by 40 picture, and makeBar builds a bar from it with a
 * given midpoint, change rate and percentage. The first test compares visible rectangles, the
 * second compares drawn corners and texture coordinates with that rectangle, and the last covers
 * stored settings and the radial type.
 */
#include "EngineFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/ProgressTimer.h"

using namespace eng;

namespace {

class ProgressTimerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Set before makeBar creates a sprite; the expected rectangles and texture coordinates are
        // worked out from this size.
        PictureSizes::getInstance().set("bar.png", 200, 40);
    }
    ProgressTimer* makeBar(const Vec2& mid, const Vec2& rate, float percent) {
        ProgressTimer* p = ProgressTimer::create(Sprite::create("bar.png"));
        p->setType(ProgressTimer::Type::BAR);
        p->setMidpoint(mid);
        p->setBarChangeRate(rate);
        p->setPercentage(percent);
        return p;
    }
};

// The rows fit size = full * (1 - rate + rate * percent / 100) and origin = midpoint * (full -
// size) on each axis. For midpoint x 1, rate x 1 at 25 percent, the width is 50 and x is 1 * (200
// - 50) = 150, so the right edge stays put.
TEST_F(ProgressTimerTest, VisibleRectPerMidpointAndRate) {
    struct Case { Vec2 mid, rate; float percent; Rect visible; };
    const Case cases[] = {
        // Vertical bar growing from the bottom, centred across.
        {{0.5f, 0}, {0, 1}, 25, Rect(0, 0, 200, 10)},
        {{0.5f, 0}, {0, 1}, 100, Rect(0, 0, 200, 40)},
        // Horizontal bar growing from the left.
        {{0, 0.5f}, {1, 0}, 30, Rect(0, 0, 60, 40)},
        {{0, 0.5f}, {1, 0}, 0, Rect(0, 0, 0, 40)},
        {{0, 0}, {0, 1}, 50, Rect(0, 0, 200, 20)},
        {{0, 0}, {1, 0}, 75, Rect(0, 0, 150, 40)},
        // Midpoints away from the edges grow from inside.
        {{1, 0}, {1, 0}, 25, Rect(150, 0, 50, 40)},
        {{0.5f, 0.5f}, {1, 1}, 50, Rect(50, 10, 100, 20)},
        // Clamped on set.
        {{0, 0}, {1, 0}, 140, Rect(0, 0, 200, 40)},
        {{0, 0}, {1, 0}, -5, Rect(0, 0, 0, 40)},
    };
    for (const Case& c : cases) {
        ProgressTimer* p = makeBar(c.mid, c.rate, c.percent);
        // Names the failing row, as all rows share the same checks.
        SCOPED_TRACE(testing::Message() << "mid (" << c.mid.x << "," << c.mid.y << ") rate (" << c.rate.x << ","
                                        << c.rate.y << ") p " << c.percent);
        EXPECT_GE(p->getPercentage(), 0);
        EXPECT_LE(p->getPercentage(), 100);
        // Layout size stays that of the full picture, however little of it shows.
        EXPECT_EQ(p->getContentSize(), Size(200, 40));
        Rect r = p->getVisibleRect();
        EXPECT_FLOAT_EQ(r.origin.x, c.visible.origin.x);
        EXPECT_FLOAT_EQ(r.origin.y, c.visible.origin.y);
        EXPECT_FLOAT_EQ(r.size.width, c.visible.size.width);
        EXPECT_FLOAT_EQ(r.size.height, c.visible.size.height);
    }
}

TEST_F(ProgressTimerTest, DrawsOnlyTheVisiblePartWithCroppedUVs) {
    ProgressTimer* p = makeBar({0, 0.5f}, {1, 0}, 30);
    p->setPosition(500, 300);
    Renderer r;
    // The bar's own position of (500, 300) must not appear in the vertices: only the passed
    // transform moves them.
    p->draw(r, AffineTransform::translation(10, 20));
    ASSERT_EQ(r.getCommands().size(), 1u);
    const auto& v = r.getCommands()[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].pos, Vec2(10, 20));
    // Vertex 0 is the bottom left corner and 3 the top right: 30 percent of 200 is 60, so (10 +
    // 60, 20 + 40).
    EXPECT_EQ(v[3].pos, Vec2(70, 60));
    EXPECT_FLOAT_EQ(v[0].tex.u, 0);
    EXPECT_FLOAT_EQ(v[0].tex.v, 1);
    EXPECT_FLOAT_EQ(v[3].tex.u, 0.3f);
    EXPECT_FLOAT_EQ(v[3].tex.v, 0);
    EXPECT_EQ(r.getCommands()[0].texture, p->getSprite()->getTexture());

    // Vertical, half: the bottom half of the picture (v from 0.5 to 1).
    ProgressTimer* up = makeBar({0.5f, 0}, {0, 1}, 50);
    Renderer r2;
    up->draw(r2, AffineTransform::IDENTITY);
    ASSERT_EQ(r2.getCommands().size(), 1u);
    const auto& w = r2.getCommands()[0].vertices;
    EXPECT_EQ(w[3].pos, Vec2(200, 20));
    EXPECT_FLOAT_EQ(w[0].tex.v, 1);
    // v runs downwards from 0 at the top, so a height of 20 out of 40 ends at 1 - 0.5.
    EXPECT_FLOAT_EQ(w[3].tex.v, 0.5f);

    // An empty visible part must give no command at all, not one with a flat quad.
    Renderer none;
    makeBar({0, 0}, {1, 0}, 0)->draw(none, AffineTransform::IDENTITY);
    EXPECT_TRUE(none.getCommands().empty());
}

TEST_F(ProgressTimerTest, StoresSettings) {
    ProgressTimer* p = makeBar({0, 0}, {1, 0}, 10);
    p->setReverseDirection(true);
    EXPECT_TRUE(p->isReverseDirection());
    EXPECT_EQ(p->getType(), ProgressTimer::Type::BAR);
    EXPECT_EQ(p->getSprite()->getFileName(), "bar.png");
    EXPECT_EQ(p->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Radial still draws something for a partial sweep.
    p->setType(ProgressTimer::Type::RADIAL);
    p->setMidpoint({0.5f, 0.5f});
    p->setPercentage(30);
    Renderer r;
    p->draw(r, AffineTransform::IDENTITY);
    ASSERT_EQ(r.getCommands().size(), 1u);
    // Indices come in threes, one triangle each, and a partial sweep needs at least one.
    EXPECT_EQ(r.getCommands()[0].indices.size() % 3, 0u);
    EXPECT_GE(r.getCommands()[0].indices.size(), 3u);
}

}  // namespace
