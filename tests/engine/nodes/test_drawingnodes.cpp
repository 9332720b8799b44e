/*
 * Checks the geometry that four drawing helpers produce: a scrolling parent node, a fading trail,
 * a shape node and a textured triangle strip. The tests place nodes, run frames with step() where
 * time matters, then either read the node's own lists or collect render commands in a local
 * Renderer and inspect their vertices. The strip test goes one stage further and draws a command
 * with the software backend, so real pixels can be read back.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/MotionStreak.h"
#include "engine/nodes/ParallaxNode.h"
#include "engine/nodes/TexturedStrip.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

using namespace eng;
using testing_support::EngineFixture;

using DrawingNodesTest = EngineFixture;

// A child added with a ratio and an offset should appear at offset + position * ratio in world
// space, so its local position must be offset + position * ratio - position. For position (-250,
// 40), ratio (1, 0) and offset (1100, 300), world is (850, 300) and local is (1100, 260).
TEST_F(DrawingNodesTest, ParallaxChildrenFollowTheNodeAtTheirRatio) {
    Scene* scene = runEmptyScene();
    ParallaxNode* pipes = ParallaxNode::create();
    scene->addChild(pipes);
    Node* pipe = Node::create();
    Node* plain = Node::create();
    plain->setPosition(5, 5);
    pipes->addChild(pipe, 1, Vec2(1, 0), Vec2(1100, 300));
    pipes->addChild(plain, 1);
    struct Case {
        Vec2 p, local, world;
    };
    const Case cases[] = {
        {Vec2(0, 0), Vec2(1100, 300), Vec2(1100, 300)},
        {Vec2(-250, 0), Vec2(1100, 300), Vec2(850, 300)},    // ratio 1 in x: moves along
        {Vec2(-250, 40), Vec2(1100, 260), Vec2(850, 300)},   // ratio 0 in y: stays put on screen
    };
    for (const Case& c : cases) {
        pipes->setPosition(c.p);
        EXPECT_EQ(pipe->getPosition(), c.local);
        EXPECT_EQ(pipe->convertToWorldSpace(Vec2::ZERO), c.world);
    }
    EXPECT_EQ(plain->getPosition(), Vec2(5, 5));  // added without a ratio
    pipe->removeFromParent();
    // Moving the node after the removal makes it recompute its children, which would reach the
    // removed pipe if its ratio entry were still listed.
    pipes->setPosition(Vec2(10, 10));  // no stale entry is touched
    EXPECT_EQ(pipes->getChildrenCount(), 1u);

    // Removal by tag or name drops the ratio too.
    Vec2 ratio, offset;
    for (bool byTag : {true, false}) {
        Node* kid = Node::create();
        // Removal drops the parent's hold on the kid, so this extra reference keeps the pointer
        // valid for the getParallax() lookup below.
        kid->retain();
        pipes->addChild(kid, 1, Vec2(1, 0), Vec2(7, 7));
        kid->setTag(42);
        kid->setName("kid");
        if (byTag) pipes->removeChildByTag(42);
        else pipes->removeChildByName("kid");
        EXPECT_FALSE(pipes->getParallax(kid, ratio, offset)) << (byTag ? "by tag" : "by name");
        kid->release();
    }
}

// A point is recorded only when the node has moved at least the minimum segment, here 10, from the
// last recorded point. Moving from x 100 to 105 adds nothing, while 120 is 20 away and adds the
// second point.
TEST_F(DrawingNodesTest, MotionStreakRecordsSegmentsAndFadesThem) {
    Scene* scene = runEmptyScene();
    MotionStreak* streak = MotionStreak::create(0.5f, 10, 10, Color3B(255, 255, 0), "line.png");
    scene->addChild(streak);
    streak->setPosition(100, 100);
    step(1);
    ASSERT_EQ(streak->getPoints().size(), 1u);
    streak->setPosition(105, 100);  // less than the minimum segment
    step(1);
    EXPECT_EQ(streak->getPoints().size(), 1u);
    streak->setPosition(120, 100);
    step(1);
    ASSERT_EQ(streak->getPoints().size(), 2u);

    Renderer r;
    scene->visit(r, AffineTransform::IDENTITY);
    ASSERT_EQ(r.getCommands().size(), 1u);
    const RenderCommand& cmd = r.getCommands()[0];
    EXPECT_EQ(cmd.kind, CommandKind::TriangleStrip);
    // Two recorded points give four strip vertices, one on either side of the path for each point.
    // Vertices 0 and 1 belong to the older point at x 100, and 2 and 3 to the newer one.
    ASSERT_EQ(cmd.vertices.size(), 4u);
    // Stroke 10 across a horizontal path; the older point is more faded.
    EXPECT_NEAR(cmd.vertices[0].pos.y - cmd.vertices[1].pos.y, 10, 1e-4);
    EXPECT_NEAR(cmd.vertices[0].pos.x, 100, 1e-4);
    EXPECT_LT(cmd.vertices[0].color.a, cmd.vertices[2].color.a);
    EXPECT_EQ(cmd.vertices[2].color.r, 255);
    EXPECT_EQ(cmd.vertices[2].color.b, 0);

    // 31 frames of 1/60 s are about 0.517 s, just over the fade time of 0.5 s.
    step(31);  // 0.5 s later both points are gone, only the still head is re-added
    EXPECT_EQ(streak->getPoints().size(), 1u);
}

// The expected counts follow from the shapes. A 16-step circle outline has 16 lines, plus one for
// the axis, and a filled polygon of n corners splits into n - 2 triangles, so 14 for the circle
// and 2 for the square. An outline adds one line per edge, and a fill with zero alpha adds no
// triangles.
TEST_F(DrawingNodesTest, DrawNodePrimitivesBecomeTrianglesAndLines) {
    struct Case {
        const char* name;
        std::function<void(DrawNode*)> draw;
        size_t triangles, lines;
    };
    const Vec2 square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Color4F red(1, 0, 0, 1), clear(0, 0, 0, 0);
    const Case cases[] = {
        {"circle", [&](DrawNode* d) { d->drawCircle(Vec2(50, 50), 10, 0, 16, false, red); }, 0, 16},
        {"circle + axis", [&](DrawNode* d) { d->drawCircle(Vec2(50, 50), 10, 0, 16, true, red); }, 0, 17},
        {"solid circle", [&](DrawNode* d) { d->drawSolidCircle(Vec2(50, 50), 10, 0, 16, red); }, 14, 0},
        {"solid poly", [&](DrawNode* d) { d->drawSolidPoly(square, 4, red); }, 2, 0},
        {"polygon", [&](DrawNode* d) { d->drawPolygon(square, 4, Color4F(1, 0, 0, 0.5f), 1, red); }, 2, 4},
        {"outline only", [&](DrawNode* d) { d->drawPolygon(square, 4, clear, 1, red); }, 0, 4},
        {"segment", [&](DrawNode* d) { d->drawSegment(Vec2(0, 0), Vec2(10, 0), 2, red); }, 2 + 2 * 14, 0},
        {"line", [&](DrawNode* d) { d->drawLine(Vec2(0, 0), Vec2(10, 0), red); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawNode* d = DrawNode::create();
        c.draw(d);
        // The lists hold plain vertices, three to a triangle and two to a line.
        EXPECT_EQ(d->getTriangles().size(), c.triangles * 3);
        EXPECT_EQ(d->getLines().size(), c.lines * 2);
        d->setPosition(100, 0);
        Renderer r;
        d->visit(r, AffineTransform::IDENTITY);
        // Triangles and lines go out as separate commands, and an empty list sends none. The
        // filled polygon with an outline therefore gives two commands, the plain line one.
        size_t expectedCommands = (c.triangles ? 1 : 0) + (c.lines ? 1 : 0);
        ASSERT_EQ(r.getCommands().size(), expectedCommands);
        // No shape reaches past x 60 in its own space, so a first vertex at 88 or more shows that
        // the shift of 100 was applied.
        EXPECT_GE(r.getCommands()[0].vertices[0].pos.x, 100 - 12);  // in the node's transform
        d->clear();
        EXPECT_TRUE(d->getTriangles().empty() && d->getLines().empty());
    }
}

TEST_F(DrawingNodesTest, TexturedStripCommandKeepsFirstCountTextureAndTransform) {
    // A 4-point ground strip (8 vertices), the node moved by (-50, 0).
    std::vector<float> pos, uv;
    // Each point adds a bottom vertex at y 0 and a top vertex at y 100, so point i owns vertices
    // 2i and 2i + 1. The points lie at x 0, 50, 100 and 150.
    for (int i = 0; i < 4; ++i) {
        float x = 50.f * i;
        pos.insert(pos.end(), {x, 0, x, 100});
        uv.insert(uv.end(), {x / 64, 0, x / 64, 1});
    }
    Texture2D* ground = Director::getInstance()->getTextureCache()->addImage("ground.png");
    // The strip is given raw pointers into pos and uv, so both vectors must be filled before this
    // line and stay unchanged while strips built on them are in use. The last three numbers are 8
    // vertices in total, the first one to draw (2) and how many to draw (4).
    TexturedStrip strip{ground, pos.data(), uv.data(), 8, 2, 4};
    Node node;
    node.setPosition(-50, 0);
    RenderCommand cmd = makeTexturedStripCommand(&node, strip, node.getNodeToWorldTransform());
    EXPECT_EQ(cmd.kind, CommandKind::TriangleStrip);
    EXPECT_EQ(cmd.texture, ground);
    EXPECT_EQ(cmd.first, 2);
    EXPECT_EQ(cmd.count, 4);
    ASSERT_EQ(cmd.vertices.size(), 4u);
    EXPECT_EQ(cmd.vertices[0].pos, Vec2(0, 0));  // vertex 2: point 1 at x 50, moved by -50
    // The last of the four is vertex 5, the top of point 2 at x 100, which the node's shift moves
    // to 50.
    EXPECT_EQ(cmd.vertices[3].pos, Vec2(50, 100));
    EXPECT_EQ(cmd.vertices[3].color, Color4B::WHITE);
    EXPECT_FLOAT_EQ(cmd.vertices[3].tex.u, 100.f / 64);

    // A count past the arrays is cut at their end.
    TexturedStrip tail{ground, pos.data(), uv.data(), 8, 6, 1024};
    // Starting at vertex 6 of 8 leaves two, although 1024 were asked for.
    EXPECT_EQ(makeTexturedStripCommand(&node, tail, AffineTransform::IDENTITY).vertices.size(), 2u);

    // Drawn with repeat wrapping through the backend: the strip fills its band.
    std::vector<uint8_t> green(16 * 16 * 4);
    for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
    auto* tex = new Texture2D();
    tex->initWithRGBA("grass", 16, 16, green);
    tex->setTexParameters(TexParams{gl::NEAREST, gl::NEAREST, gl::REPEAT, gl::REPEAT});
    SoftwareRenderBackend backend;
    ASSERT_TRUE(backend.init(1024, 768));
    // The identity transform is passed below, so the node's shift does not apply and the strip
    // covers x 0 to 150 and y 0 to 100. Its u runs up to 150 / 64, about 2.3, which is why the
    // texture has to repeat.
    TexturedStrip full{tex, pos.data(), uv.data(), 8, 0, 8};
    backend.drawFrame({makeTexturedStripCommand(&node, full, AffineTransform::IDENTITY)});
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(backend.readFrame(w, h, px));
    // One sample falls in each of the strip's three sections. Frame rows are stored top first, so
    // height y is row h - 1 - y; height 50 is inside the band and 120 is above it.
    for (int x : {5, 70, 140}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(px[(size_t(h - 1 - 50) * w + x) * 4 + 1], 255);
        EXPECT_EQ(px[(size_t(h - 1 - 120) * w + x) * 4 + 1], 0);
    }
    tex->release();
}
