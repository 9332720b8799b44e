/*
 * Checks how a sprite chooses its picture and size and turns them into one textured quad. Pictures
 * come from image files, textures, sub-rectangles or named frames of a sheet that the fixture
 * loads for the tests. Most checks read the sprite's state, while the drawing checks call draw()
 * with a transform of their choice and inspect the resulting command. Missing pictures are covered
 * too: they are replaced by a visible placeholder with a size of its own.
 */
#include <functional>

#include "EngineFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/TextureCache.h"

using namespace eng;

namespace {

class SpriteTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The folder has to be searchable before the sheet is loaded, because the sheet is given
        // by its bare file name.
        FileUtils::getInstance().addSearchPath(fixture("textures"), true);
        SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet2.plist");
    }
    // Calls draw() and not visit(), so children add nothing, and the node's own position counts
    // only if the caller puts it into the transform.
    static std::vector<RenderCommand> drawn(Node* n, const AffineTransform& t = AffineTransform::IDENTITY) {
        Renderer r;
        n->draw(r, t);
        return r.getCommands();
    }
};

void expectUV(const Tex2F& got, float u, float v, const char* what) {
    EXPECT_FLOAT_EQ(got.u, u) << what;
    EXPECT_FLOAT_EQ(got.v, v) << what;
}

TEST_F(SpriteTest, EmptySpriteHasNoPicture) {
    Sprite* s = Sprite::create();
    s->setPosition(40, 50);
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getContentSize(), Size::ZERO);
    // With no picture the box shrinks to a point at the sprite's position.
    EXPECT_EQ(s->getBoundingBox(), Rect(40, 50, 0, 0));
    EXPECT_TRUE(drawn(s).empty());
    EXPECT_EQ(s->getDescriptionExtra(), " file=\"\"");
}

// Each change starts from a fresh 3 x 5 sprite and may alter its size, rectangle and file name,
// but not its scale, position or anchor. For the trimmed frame key.png the size is the untrimmed
// box, 12 x 14, while the rectangle is the stored part, 8 x 12.
TEST_F(SpriteTest, PictureChangesReplaceSizeButKeepScaleAndPosition) {
    struct Case {
        const char* what;
        std::function<void(Sprite*)> change;
        Size size;
        Rect rect;
        std::string file;
    };
    Texture2D* jpg = Director::getInstance()->getTextureCache()->addImage("four_by_two.jpg");
    const Case cases[] = {
        {"file", [](Sprite* s) { s->setTexture("four_by_two.jpg"); }, Size(4, 2), Rect(0, 0, 4, 2), "four_by_two.jpg"},
        {"texture", [&](Sprite* s) { s->setTexture(jpg); }, Size(4, 2), Rect(0, 0, 4, 2), "four_by_two.jpg"},
        {"rect", [](Sprite* s) { s->setTextureRect(Rect(1, 1, 2, 3)); }, Size(2, 3), Rect(1, 1, 2, 3), "three_by_five.png"},
        {"frame name", [](Sprite* s) { s->setSpriteFrame("key.png"); }, Size(12, 14), Rect(10, 0, 8, 12), "key.png"},
        {"frame", [](Sprite* s) { s->setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName("gem.png")); },
         Size(10, 6), Rect(0, 0, 10, 6), "gem.png"},
        {"missing file", [](Sprite* s) { s->setTexture("ghost.png"); }, Size(120, 80), Rect(0, 0, 120, 80), "ghost.png"},
        {"missing frame", [](Sprite* s) { s->setSpriteFrame("frame_ghost"); }, Size(30, 40), Rect(0, 0, 30, 40), "frame_ghost"},
    };
    for (const Case& c : cases) {
        Sprite* s = Sprite::create("three_by_five.png");
        // The two scales differ, so mixing up the axes would be noticed.
        s->setScale(2.0f, 3.0f);
        s->setPosition(100, 200);
        c.change(s);
        EXPECT_EQ(s->getContentSize(), c.size) << c.what;
        EXPECT_EQ(s->getTextureRect(), c.rect) << c.what;
        EXPECT_EQ(s->getFileName(), c.file) << c.what;
        EXPECT_EQ(s->getScaleX(), 2.0f) << c.what;
        EXPECT_EQ(s->getScaleY(), 3.0f) << c.what;
        EXPECT_EQ(s->getPosition(), Vec2(100, 200)) << c.what;
        EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f)) << c.what;
        // A sprite must offer a frame even when its picture came from a file or a rectangle, and
        // must report that frame as the one displayed.
        SpriteFrame* f = s->getSpriteFrame();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(s->isFrameDisplayed(f)) << c.what;
    }
}

// A placeholder for a missing frame has a size chosen by the frame's name: frame_ghost is known as
// 30 x 40, and a name without an entry gets 64 x 64.
TEST_F(SpriteTest, MissingFramePlaceholderSizedByFrameName) {
    Sprite* known = Sprite::createWithSpriteFrameName("frame_ghost");
    Sprite* unknown = Sprite::createWithSpriteFrameName("no_frame_here");
    ASSERT_NE(known->getTexture(), nullptr);
    EXPECT_TRUE(known->getTexture()->isPlaceholder());
    EXPECT_EQ(known->getContentSize(), Size(30, 40));
    EXPECT_EQ(unknown->getContentSize(), Size(64, 64));
    EXPECT_TRUE(logged("no_frame_here"));
    EXPECT_EQ(drawn(unknown).size(), 1u);  // placeholders stay visible
}

TEST_F(SpriteTest, QuadHandlesRotationTrimAndFlips) {
    // key.png: 8×12 stored rotated at (10, 0) of a 32×16 page, offset (1, −1) in a 12×14 box.
    Sprite* s = Sprite::createWithSpriteFrameName("key.png");
    // Corners are ordered bottom left, bottom right, top left, top right. The trimmed part starts
    // at x (12 - 8) / 2 + 1 = 3 and y (14 - 12) / 2 - 1 = 0, giving (3, 0) to (11, 12). Flipping
    // in x mirrors it within the 12 wide box to 12 - 11 = 1 and 12 - 3 = 9; flipping in y gives 14
    // - 12 = 2 and 14 - 0 = 14.
    struct Case { bool fx, fy; float x1, y1, x2, y2; int bl, br, tl, tr; };
    // Unflipped corner texture coordinates, indexed below.
    const Tex2F base[4] = {{10 / 32.f, 0}, {10 / 32.f, 0.5f}, {22 / 32.f, 0}, {22 / 32.f, 0.5f}};
    const Case cases[] = {
        {false, false, 3, 0, 11, 12, 0, 1, 2, 3},
        {true, false, 1, 0, 9, 12, 1, 0, 3, 2},
        {false, true, 3, 2, 11, 14, 2, 3, 0, 1},
    };
    for (const Case& c : cases) {
        s->setFlippedX(c.fx);
        s->setFlippedY(c.fy);
        Vec2 q[4];
        Tex2F uv[4];
        ASSERT_TRUE(s->getQuad(q, uv));
        EXPECT_EQ(q[0], Vec2(c.x1, c.y1));
        EXPECT_EQ(q[3], Vec2(c.x2, c.y2));
        // A flip moves the rectangle and also swaps the texture corners. In x, left and right
        // trade places, so the bottom left corner takes the coordinates of index 1.
        expectUV(uv[0], base[c.bl].u, base[c.bl].v, "bl");
        expectUV(uv[1], base[c.br].u, base[c.br].v, "br");
        expectUV(uv[2], base[c.tl].u, base[c.tl].v, "tl");
        expectUV(uv[3], base[c.tr].u, base[c.tr].v, "tr");
        EXPECT_EQ(s->getContentSize(), Size(12, 14));  // flips leave the box alone
    }

    Sprite* gem = Sprite::createWithSpriteFrameName("gem.png");
    Vec2 q[4];
    Tex2F uv[4];
    ASSERT_TRUE(gem->getQuad(q, uv));
    // For an unrotated frame v grows down the page, so the bottom edge of the 6 high picture is at
    // 6 / 16 and its top at 0.
    expectUV(uv[0], 0, 6 / 16.f, "gem bl");
    expectUV(uv[3], 10 / 32.f, 0, "gem tr");
}

TEST_F(SpriteTest, DrawsOneTintedQuadInWorldSpace) {
    Sprite* parent = Sprite::create("three_by_five.png");
    Sprite* child = Sprite::create("four_by_two.jpg");
    parent->addChild(child);
    parent->setOpacity(100);
    child->setColor(Color3B(10, 20, 30));
    child->setOpacity(200);
    child->setBlendFunc(gl::ONE, gl::ONE);

    // The 4 x 2 picture moved by (5, 7) must span (5, 7) to (9, 9).
    auto cmds = drawn(child, AffineTransform::translation(5, 7));
    ASSERT_EQ(cmds.size(), 1u);
    const RenderCommand& c = cmds[0];
    EXPECT_EQ(c.texture, child->getTexture());
    EXPECT_EQ(c.blend, (BlendFunc{gl::ONE, gl::ONE}));
    ASSERT_EQ(c.vertices.size(), 4u);
    // A sprite's opacity does not dim its children.
    EXPECT_EQ(c.vertices[0].color, Color4B(10, 20, 30, 200));
    EXPECT_EQ(c.vertices[0].pos, Vec2(5, 7));
    EXPECT_EQ(c.vertices[3].pos, Vec2(9, 9));
    EXPECT_EQ(Sprite::create()->getBlendFunc(), (BlendFunc{gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(parent->getDescriptionExtra(), " file=\"three_by_five.png\"");
}

// The batch node keeps its texture and children but draws nothing itself; its sprites issue their
// own commands when visited.
TEST_F(SpriteTest, BatchNodeActsAsPlainNode) {
    SpriteBatchNode* batch = SpriteBatchNode::create("sheet.png", 50);
    batch->addChild(Sprite::createWithSpriteFrameName("gem.png"));
    EXPECT_EQ(batch->getTexture()->getName(), "sheet.png");
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_TRUE(drawn(batch).empty());
}

}  // namespace
