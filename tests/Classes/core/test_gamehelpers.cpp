/*
 * Tests the scale effects, sprite, label and particle makers, skeleton queries and Box2D body
 * builder of the game helpers against a running scene. Before each test the fixture starts an
 * empty scene and hangs a new layer on it, which serves as the parent for the nodes. Checks come
 * either straight after the call or after an exact number of frames advanced by step, at 60 frames
 * a second. Those frame counts are therefore part of the expected behaviour, not waiting time.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "GameFixture.h"
#include "core/GameHelpers.h"
#include "engine/core/Layer.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/textures/TextureCache.h"

using namespace eng;
using namespace testing_support;

namespace {

class GameHelpers : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // This must come before the layer is made, because the layer is added to whatever
        // getRunningScene returns.
        runEmptyScene();
        layer = Layer::create();
        Director::getInstance()->getRunningScene()->addChild(layer);
    }

    // A cat with two animations built in code; the node is added to the layer.
    SkeletonAnimation* makeSkeleton() {
        // The skeleton data is built here, so the names and lengths the tests expect, such as 1 s
        // for idle and 0.5 s for walk, are set in one place.
        SkeletonBuilder b;
        b.bone("root");
        b.animation("idle", 1.0f);
        b.animation("walk", 0.5f);
        b.animation("jump", 0.3f);
        b.animation("jump", 0.9f);  // a second of the name: the first counts
        SkeletonAnimation* s = SkeletonAnimation::createWithData(b.build(), true);
        layer->addChild(s);
        return s;
    }

    // Set in SetUp and not retained, so it relies on the scene to keep the layer alive.
    Layer* layer = nullptr;
};

// The three start scales must give the same curve, so the effect has to aim at absolute scales: a
// relative one starting from 0 would stay at 0.
TEST_F(GameHelpers, PressBounceEndsAtFullScaleAfterTwelveFramesFromAnyScale) {
    for (float start : {0.0f, 0.5f, 1.3f}) {
        SCOPED_TRACE(start);
        Node* n = Node::create();
        layer->addChild(n);
        n->setScale(start);
        ScaleInOutEffectOnce(n);
        step(1);  // the start step (t = 0)
        // Six frames are 0.1 s, half of the effect, where the scale reaches its low point of 0.9.
        step(6);
        EXPECT_FLOAT_EQ(n->getScaleX(), 0.9f);
        // Frame 11 must still be short of full size; together with the next step this pins the end
        // to frame 12 exactly.
        step(5);
        EXPECT_LT(n->getScaleX(), 1.0f);
        step(1);  // 0.2 s after the start step
        EXPECT_FLOAT_EQ(n->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(n->getScaleY(), 1.0f);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(GameHelpers, TapEffectCarriesItsTagAndSettlesAtOne) {
    Node* n = Node::create();
    layer->addChild(n);
    TapEffect(n);
    ASSERT_NE(n->getActionByTag(kTapEffectTag), nullptr);
    // One start step plus 24 frames, which is 0.4 s. By then the action must be gone, so looking
    // up its tag gives null again.
    step(1 + 24);
    EXPECT_FLOAT_EQ(n->getScale(), 1.0f);
    EXPECT_EQ(n->getActionByTag(kTapEffectTag), nullptr);
}

TEST_F(GameHelpers, SpritesArePlacedTaggedAndFoundAtOnce) {
    struct Case {
        bool withAnchor;
        Vec2 anchor;
    };
    // The first case calls the overload without an anchor and expects the centre; the second
    // passes the top left corner.
    const Case cases[] = {{false, Vec2(0.5f, 0.5f)}, {true, Vec2(0, 1)}};
    int tag = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withAnchor);
        // Both sprites stay on the layer, so each needs its own tag (41, then 42) for the lookup
        // to be unambiguous.
        ++tag;
        Sprite* s = c.withAnchor ? createSprite(layer, "pic.png", Vec2(100, 200), c.anchor, tag, 7)
                                 : createSprite(layer, "pic.png", Vec2(100, 200), tag, 7);
        EXPECT_EQ(layer->getChildByTag(tag), s);
        EXPECT_EQ(s->getParent(), layer);
        EXPECT_EQ(s->getLocalZOrder(), 7);
        EXPECT_EQ(s->getPosition(), Vec2(100, 200));
        EXPECT_EQ(s->getAnchorPoint(), c.anchor);
        EXPECT_EQ(s->getFileName(), "pic.png");
    }
}

TEST_F(GameHelpers, TtfLabelIsPlacedTaggedAndSizedByItsText) {
    Label* l = createLabelWithTTF(layer, "1234", "Amaranth-Regular.otf", Vec2(30, 40), 35, Color3B::YELLOW, 3, 101);
    EXPECT_EQ(layer->getChildByTag(3), l);
    EXPECT_EQ(l->getLocalZOrder(), 101);
    EXPECT_EQ(l->getPosition(), Vec2(30, 40));
    // No fixed box: a longer text makes a wider label, a bigger size a taller one.
    Label* shorter = createLabelWithTTF(layer, "1", "Amaranth-Regular.otf", Vec2(30, 40), 35, Color3B::YELLOW, 4, 101);
    Label* bigger = createLabelWithTTF(layer, "1234", "Amaranth-Regular.otf", Vec2(30, 40), 70, Color3B::YELLOW, 5, 101);
    EXPECT_GT(shorter->getContentSize().width, 0.0f);
    // Only relations are compared, since exact glyph sizes depend on the font.
    EXPECT_GT(l->getContentSize().width, shorter->getContentSize().width);
    EXPECT_GT(bigger->getContentSize().height, l->getContentSize().height);
}

TEST_F(GameHelpers, ParticleFlagsDecideEmissionAndSelfRemoval) {
    struct Case {
        bool stopNow, autoRemove;
        // Expected state after ten frames: still emitting, and still a child of the layer.
        bool activeAfter, stillThereAfter;
    };
    const Case cases[] = {
        {true, true, false, false},   // nothing out yet, so it is finished at once
        {true, false, false, true},
        {false, true, true, true},    // endless emitter never finishes
        {false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stop=" << c.stopNow << " remove=" << c.autoRemove);
        ParticleSystemQuad* p = AddParticle(layer, "particles/endless.plist", Vec2(5, 6), c.stopNow, c.autoRemove, 4);
        ASSERT_NE(p, nullptr);
        // An emitter that removes itself drops the layer's reference during step. This extra one
        // keeps it alive for the checks that follow, and the release at the end of the loop gives
        // it back.
        p->retain();
        EXPECT_EQ(p->getParent(), layer);
        EXPECT_EQ(p->getLocalZOrder(), 4);
        EXPECT_EQ(p->getPosition(), Vec2(5, 6));
        EXPECT_EQ(p->isAutoRemoveOnFinish(), c.autoRemove);
        EXPECT_EQ(p->isActive(), !c.stopNow);
        step(10);
        EXPECT_EQ(p->isActive(), c.activeAfter);
        EXPECT_EQ(p->getParent() == layer, c.stillThereAfter);
        // An emitter stopped before its first frame never lets a particle out, while a running one
        // must have some after ten frames.
        if (!c.stopNow) EXPECT_GT(p->getParticleCount(), 0);
        else EXPECT_EQ(p->getParticleCount(), 0);
        p->removeFromParent();
        p->release();
    }
}

TEST_F(GameHelpers, RunningAnimationIsTheCurrentEntryOfTrackZeroOnly) {
    SkeletonAnimation* cat = makeSkeleton();
    EXPECT_FALSE(CompareRunningAnimation(cat, "idle"));  // empty track
    cat->setAnimation(1, "walk", true);
    EXPECT_FALSE(CompareRunningAnimation(cat, "walk"));  // another track

    cat->setAnimation(0, "idle", false);
    // Walk is queued with no delay behind an idle that does not loop. While idle plays, walk must
    // not count as running.
    cat->addAnimation(0, "walk", true, 0);
    const struct {
        const char* name;
        // Names must match whole and by case, so "Idle", the prefix "idl" and the empty name are
        // all refused.
        bool expected;
    } asked[] = {{"idle", true}, {"walk", false}, {"Idle", false}, {"idl", false}, {"", false}};
    for (const auto& a : asked) {
        SCOPED_TRACE(a.name);
        EXPECT_EQ(CompareRunningAnimation(cat, a.name), a.expected);
    }

    step(61);  // idle (1 s) has ended; walk took over
    EXPECT_TRUE(CompareRunningAnimation(cat, "walk"));
    EXPECT_FALSE(CompareRunningAnimation(cat, "idle"));
    // A null skeleton is answered with false.
    EXPECT_FALSE(CompareRunningAnimation(nullptr, "walk"));
}

TEST_F(GameHelpers, DurationIsLookedUpByNameNotByWhatPlays) {
    SkeletonAnimation* cat = makeSkeleton();
    // Walk plays throughout, so a lookup that read the current track would give 0.5 for every
    // name. Unknown names give 0, and "WALK" is unknown because case counts.
    cat->setAnimation(0, "walk", true);
    const struct {
        const char* name;
        float seconds;
    } cases[] = {{"idle", 1.0f}, {"walk", 0.5f}, {"jump", 0.3f}, {"run", 0.0f}, {"WALK", 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(GetAnimationDuration(cat, c.name), c.seconds);
    }
}

TEST_F(GameHelpers, BoxBodyMatchesItsPictureAtThirtyTwoPointsAMetre) {
    PictureSizes::getInstance().set("runner.png", 64, 32);
    // The world owns the body and frees it when the test ends; the picture belongs to the layer.
    b2World world(b2Vec2(0, -10));
    b2Body* body = AddBox(&world, layer, "runner.png", Vec2(64, 96));
    ASSERT_NE(body, nullptr);

    // The body leads to its picture, which hangs on the layer.
    auto* sprite = reinterpret_cast<Sprite*>(body->GetUserData().pointer);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), layer);

    // Points divided by 32 give metres: 64 / 32 = 2 and 96 / 32 = 3.
    EXPECT_FLOAT_EQ(body->GetPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 3.0f);

    b2Fixture* f = body->GetFixtureList();
    ASSERT_NE(f, nullptr);
    // The body has exactly one fixture, so the box measured below is its whole shape.
    EXPECT_EQ(f->GetNext(), nullptr);
    // Box2D pads a polygon's bounds with a thin skin, hence the tolerance of 0.05 m on both sizes.
    b2AABB box = f->GetAABB(0);
    EXPECT_NEAR(box.upperBound.x - box.lowerBound.x, 2.0f, 0.05f);  // 64 pt wide
    EXPECT_NEAR(box.upperBound.y - box.lowerBound.y, 1.0f, 0.05f);  // 32 pt high

    // Weighs 1 kg without turning, so it falls under gravity and never spins.
    EXPECT_FLOAT_EQ(body->GetMass(), 1.0f);
    EXPECT_FLOAT_EQ(body->GetInertia(), 0.0f);
    // Half a second of simulation with nothing underneath, enough for a clear drop from 3 m.
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60, 8, 3);
    EXPECT_LT(body->GetPosition().y, 3.0f);
}

}  // namespace
