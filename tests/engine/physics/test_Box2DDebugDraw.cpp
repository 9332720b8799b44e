/*
 * Draws a small Box2D world through the debug-draw adapter into a Renderer and inspects the
 * recorded commands instead of pixels. The adapter is registered nowhere: drawWorld takes the
 * world, the target renderer and the layer's transform, and the resulting commands are picked out
 * by kind and vertex count. Metres are scaled to points first and the transform is applied after
 * that. Primitives can also be drawn one at a time, but those land in a renderer only between
 * begin and end.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/physics/Box2DDebugDraw.h"
#include "engine/render/Renderer.h"

using namespace eng;

namespace {

// A static 1 m box centred at (2, 3) m and a dynamic circle of radius 1 m at (5, 5) m.
struct Scene2D {
    // There is no gravity and nothing steps the world, so both bodies stay exactly where the
    // constructor puts them.
    b2World world{b2Vec2(0, 0)};
    Scene2D() {
        b2BodyDef boxDef;
        boxDef.position.Set(2, 3);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        world.CreateBody(&boxDef)->CreateFixture(&box, 0);
        b2BodyDef ballDef;
        ballDef.type = b2_dynamicBody;
        ballDef.position.Set(5, 5);
        b2CircleShape ball;
        ball.m_radius = 1;
        world.CreateBody(&ballDef)->CreateFixture(&ball, 1);
    }
};

// The vertex count serves as the shape's fingerprint. The returned pointers refer to commands held
// by the renderer, so use them before it is changed or destroyed.
std::vector<const RenderCommand*> withVertices(const Renderer& r, CommandKind kind, size_t count) {
    std::vector<const RenderCommand*> out;
    for (const RenderCommand& c : r.getCommands())
        if (c.kind == kind && c.vertices.size() == count) out.push_back(&c);
    return out;
}

TEST(Box2DDebugDraw, ShapesBecomeHalfAlphaFillsAndOutlinesAt32PointsPerMetre) {
    Scene2D s;
    Box2DDebugDraw draw(32);
    draw.SetFlags(b2Draw::e_shapeBit);
    Renderer renderer;
    // The layer's transform is applied to everything drawn.
    draw.drawWorld(s.world, renderer, AffineTransform::translation(10, 20));

    auto boxFill = withVertices(renderer, CommandKind::Triangles, 4);
    auto boxLine = withVertices(renderer, CommandKind::Lines, 8);
    ASSERT_EQ(boxFill.size(), 1u);
    ASSERT_EQ(boxLine.size(), 1u);
    // Box centre (2, 3) m becomes (64, 96) points, and the translation moves it to (74, 116). Half
    // a metre is 16 points, giving x 58 to 90 and y 100 to 132.
    const Vec2 corners[4] = {{58, 100}, {90, 100}, {90, 132}, {58, 132}};
    for (const Vec2& corner : corners) {
        bool found = false;
        for (const Vertex& v : boxFill[0]->vertices) found = found || (std::fabs(v.pos.x - corner.x) < 1e-3f &&
                                                                         std::fabs(v.pos.y - corner.y) < 1e-3f);
        EXPECT_TRUE(found) << corner.x << "," << corner.y;
    }
    EXPECT_EQ(boxFill[0]->indices.size(), 6u);
    EXPECT_EQ(boxLine[0]->color.a, 255);
    EXPECT_EQ(boxFill[0]->color.a, 128);
    EXPECT_EQ(boxFill[0]->color.r, boxLine[0]->color.r);

    // The circle: 16 segments around (170, 180), plus its axis.
    auto ballFill = withVertices(renderer, CommandKind::Triangles, 16);
    // Each of the 16 segments stores both its ends, 32 vertices in all. The axis follows as
    // vertices 32 and 33, running from the centre to the rim at angle 0.
    auto ballLine = withVertices(renderer, CommandKind::Lines, 2 * 16 + 2);
    ASSERT_EQ(ballFill.size(), 1u);
    ASSERT_EQ(ballLine.size(), 1u);
    EXPECT_EQ(ballFill[0]->color.a, 128);
    for (const Vertex& v : ballFill[0]->vertices) EXPECT_NEAR(v.pos.distance(Vec2(170, 180)), 32, 1e-3);
    const auto& axis = ballLine[0]->vertices;
    EXPECT_NEAR(axis[32].pos.distance(Vec2(170, 180)), 0, 1e-3);
    EXPECT_NEAR(axis[33].pos.distance(Vec2(202, 180)), 0, 1e-3);
    EXPECT_EQ(renderer.getCommands().size(), 4u);
}

TEST(Box2DDebugDraw, PrimitivesSortWithTheLayerThatDrawsThem) {
    Scene2D s;
    Node* layer = Node::create();
    layer->setGlobalZOrder(5);
    Box2DDebugDraw draw;
    Renderer renderer;
    draw.drawWorld(s.world, renderer, AffineTransform::IDENTITY, layer);
    ASSERT_FALSE(renderer.getCommands().empty());
    for (const RenderCommand& c : renderer.getCommands()) {
        EXPECT_EQ(c.node, layer);
        EXPECT_EQ(c.globalZ, 5.0f);
    }
    // The layer has no parent, so the pool is drained only after the commands' node pointers have
    // been compared with it.
    AutoreleasePool::getInstance().drain();
}

TEST(Box2DDebugDraw, AllFiveFlagsAddBoxesAndCentresOfMass) {
    Scene2D s;
    Box2DDebugDraw draw;  // 32 and all five flags by default
    EXPECT_EQ(draw.GetFlags(), uint32(b2Draw::e_shapeBit | b2Draw::e_jointBit | b2Draw::e_aabbBit |
                                      b2Draw::e_pairBit | b2Draw::e_centerOfMassBit));
    Renderer renderer;
    draw.drawWorld(s.world, renderer, AffineTransform::IDENTITY);
    // Box outline + two bounding boxes; two axes per body.
    EXPECT_EQ(withVertices(renderer, CommandKind::Lines, 8).size(), 3u);
    auto axes = withVertices(renderer, CommandKind::Lines, 2);
    ASSERT_EQ(axes.size(), 4u);
    // Each axis is 0.4 m long, which makes 12.8 points at the default scale.
    for (const RenderCommand* c : axes) EXPECT_NEAR(c->vertices[0].pos.distance(c->vertices[1].pos), 0.4f * 32, 1e-3);

    // Primitives drawn outside a begin/end go nowhere.
    Renderer other;
    draw.DrawSegment(b2Vec2(0, 0), b2Vec2(1, 1), b2Color(1, 1, 1));
    EXPECT_TRUE(other.getCommands().empty());
    draw.begin(&other, AffineTransform::IDENTITY);
    draw.DrawPoint(b2Vec2(1, 1), 4, b2Color(1, 1, 1));
    draw.end();
    ASSERT_EQ(other.getCommands().size(), 1u);
    // The point (1, 1) m lies at (32, 32). Its size of 4 is in points and is not scaled, so the
    // first corner sits 2 points lower on both axes.
    EXPECT_NEAR(other.getCommands()[0].vertices[0].pos.distance(Vec2(30, 30)), 0, 1e-3);
}

}  // namespace
