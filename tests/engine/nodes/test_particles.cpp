/*
 * Runs particle emitters loaded from plist files through simulated frames of 1/60 s and checks
 * their life cycle, texture, random numbers and the space their particles live in. The fixture
 * puts a root node between the scene and the emitters, so tests can move an emitter's parent or
 * see whether an emitter has detached itself. Timing tests read the particle count and the active
 * flag after step(), while the position test measures the quads that are really drawn.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/base/Random.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/textures/Texture2D.h"

using namespace eng;
using testing_support::EngineFixture;

namespace {

class ParticleTest : public EngineFixture {
protected:
    Node* root = nullptr;
    void SetUp() override {
        // The base set-up must come first, because creating and running the scene relies on the
        // engine it prepares.
        EngineFixture::SetUp();
        Scene* scene = runEmptyScene();
        root = Node::create();
        scene->addChild(root);
    }
    // The returned pointer is held by root, so a test that expects the system to leave root needs
    // its own reference before stepping.
    ParticleSystemQuad* add(const std::string& plist) {
        auto* p = ParticleSystemQuad::create(plist);
        EXPECT_NE(p, nullptr);
        root->addChild(p);
        return p;
    }
};

// Centre of the first particle's quad in world space, as drawn.
Vec2 firstDrawnCenter(Node* scene) {
    // The scene is visited into a private renderer, so the drawn positions can be read without
    // running a frame or ageing the particles.
    Renderer r;
    scene->visit(r, AffineTransform::IDENTITY);
    for (const auto& c : r.getCommands()) {
        // Commands from other nodes, and batches too short to hold one quad, are skipped. The
        // average of the first quad's four corners is its centre.
        if (!dynamic_cast<const ParticleSystem*>(c.node) || c.vertices.size() < 4) continue;
        Vec2 sum;
        for (int i = 0; i < 4; ++i) sum += c.vertices[size_t(i)].pos;
        return sum / 4;
    }
    // Returned when no particle was drawn; it is far from the positions the tests expect, so their
    // comparisons fail.
    return Vec2(-1, -1);
}

}  // namespace

TEST_F(ParticleTest, FiniteSystemEmitsAtItsRateThenStopsAndEmpties) {
    // 10 particles over a 0.2 s life: one every 0.02 s, never more than 10.
    auto* p = add("particles/finite.plist");
    // The rate is the particle limit divided by the life: 10 / 0.2 = 50 per second.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 50.0f);
    EXPECT_EQ(p->getTotalParticles(), 10);
    step(1);  // 1/60 s < 0.02 s: nothing yet
    EXPECT_EQ(p->getParticleCount(), 0);
    step(1);  // 2/60 s: the first
    EXPECT_EQ(p->getParticleCount(), 1);
    step(1);  // 3/60 s: the second
    EXPECT_EQ(p->getParticleCount(), 2);
    step(15);  // ~0.3 s: life-limited, about 10 alive
    EXPECT_GE(p->getParticleCount(), 8);
    EXPECT_LE(p->getParticleCount(), 10);
    EXPECT_TRUE(p->isActive());
    // This makes 34 frames, about 0.57 s. Particles born just before emission ended at 0.5 s live
    // until about 0.7 s, so some must still be there.
    step(16);  // past 0.5 s of emission
    EXPECT_FALSE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0);  // the last ones live out
    // At 54 frames, 0.9 s, even the last particle is past its life.
    step(20);
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), root);  // not asked to remove itself
}

// A system with auto-remove set leaves its parent once it has stopped emitting and its last
// particle is gone. The unstopped case is still attached after 30 frames (0.5 s) and must be gone
// after 60 (1 s), as its particles end by about 0.7 s.
TEST_F(ParticleTest, AutoRemoveAfterDurationOrStop) {
    struct Case {
        const char* plist;
        bool stopAtOnce;
        int framesBefore, framesAfter;  // still there after the first, gone after the second
    };
    const Case cases[] = {
        {"particles/finite.plist", false, 30, 30},   // 0.5 s + 0.2 s life
        {"particles/finite.plist", true, 0, 2},      // stopped before any particle
        {"particles/endless.plist", true, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plist) + (c.stopAtOnce ? " stopped" : ""));
        auto* p = add(c.plist);
        p->setAutoRemoveOnFinish(true);
        if (c.stopAtOnce) p->stopSystem();
        // Without this reference the system could be destroyed when it removes itself, and the
        // checks on p below would read freed memory.
        RefGuard keep(p);
        step(c.framesBefore);
        // With no frames to run first, there is no earlier state worth checking.
        if (c.framesBefore > 0) {
            EXPECT_EQ(p->getParent(), root);
        }
        step(c.framesAfter);
        EXPECT_EQ(p->getParent(), nullptr);
        EXPECT_FALSE(p->isRunning());
    }
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(ParticleTest, EndlessSystemKeepsGoingAndResetRestarts) {
    auto* p = add("particles/endless.plist");
    EXPECT_EQ(p->getDuration(), ParticleSystem::DURATION_INFINITY);
    step(120);
    EXPECT_TRUE(p->isActive());
    EXPECT_GE(p->getParticleCount(), 8);
    // Stopping ends emission but leaves living particles to run out, which they do within the next
    // 30 frames (0.5 s).
    p->stopSystem();
    step(30);
    EXPECT_EQ(p->getParticleCount(), 0);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    step(10);
    EXPECT_GT(p->getParticleCount(), 0);
}

// The first number after seeding with 77 is noted and the seed is set again. If the emitter took
// even one number from the shared source while running, the final draw would be a later number of
// the sequence.
TEST_F(ParticleTest, EmissionLeavesTheGameRandomStreamAlone) {
    RandomSource::getInstance().seed(77);
    int expected = RandomSource::getInstance().uniformInt(0, 1000000);
    RandomSource::getInstance().seed(77);
    add("particles/endless.plist");  // uses position and angle variance
    step(30);
    EXPECT_EQ(RandomSource::getInstance().uniformInt(0, 1000000), expected);
}

TEST_F(ParticleTest, EmbeddedCompressedImageBecomesTheTexture) {
    auto* p = add("particles/embedded.plist");
    Texture2D* tex = p->getTexture();
    ASSERT_NE(tex, nullptr);
    EXPECT_FALSE(tex->isPlaceholder());
    ASSERT_EQ(tex->getPixelsWide(), 4);
    ASSERT_EQ(tex->getPixelsHigh(), 4);
    ASSERT_TRUE(tex->hasPixels());
    const auto& px = tex->getPixels();
    // top row red, bottom row green (rows stored top first)
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    // A row of four RGBA pixels is 16 bytes, so 3 * 16 is the start of the bottom row, and adding
    // 1 picks its green byte.
    EXPECT_EQ(px[3 * 16 + 1], 255);
    EXPECT_EQ(px[3 * 16 + 0], 0);
}

// create() must still return a usable node when the plist is absent or cut off in the middle, so
// callers can add it and step it like any other system.
TEST_F(ParticleTest, MissingOrBrokenPlistGivesAnInertSystem) {
    std::string broken = (dataDir / "broken.plist").string();
    FILE* f = fopen(broken.c_str(), "w");
    fputs("<plist><dict><key>maxParticles</key>", f);
    fclose(f);
    for (const std::string& name : {std::string("particles/nope.plist"), broken}) {
        SCOPED_TRACE(name);
        auto* p = add(name);
        ASSERT_NE(p, nullptr);
        step(10);
        EXPECT_EQ(p->getParticleCount(), 0);
        EXPECT_FALSE(p->isActive());
    }
    EXPECT_TRUE(logged("nope.plist"));
}

// FREE particles stay fixed in the world, RELATIVE ones follow the emitter's parent but not the
// emitter, and GROUPED ones follow both.
TEST_F(ParticleTest, PositionTypeDecidesWhatLiveParticlesFollow) {
    // finite.plist: no speed, no variance, so each particle sits where it was emitted.
    struct Case {
        ParticleSystem::PositionType type;
        bool moveParent;
        float expectedShift;  // of a live particle when the emitter or its parent moves by 100
    };
    const Case cases[] = {
        {ParticleSystem::PositionType::FREE, false, 0},
        {ParticleSystem::PositionType::FREE, true, 0},
        {ParticleSystem::PositionType::RELATIVE, false, 0},
        {ParticleSystem::PositionType::RELATIVE, true, 100},
        {ParticleSystem::PositionType::GROUPED, false, 100},
        {ParticleSystem::PositionType::GROUPED, true, 100},
    };
    Scene* scene = Director::getInstance()->getRunningScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type) * 10 + int(c.moveParent));
        // An earlier case may have left root at x 100, which would shift the starting position
        // expected below.
        root->setPosition(Vec2::ZERO);
        auto* p = add("particles/finite.plist");
        p->setPositionType(c.type);
        p->setPosition(Vec2(300, 200));
        // Four frames are about 0.067 s, enough for the first particles at 0.02 s intervals and
        // well inside their 0.2 s life.
        step(4);
        ASSERT_GT(p->getParticleCount(), 0);
        Vec2 before = firstDrawnCenter(scene);
        EXPECT_NEAR(before.x, 300, 0.01);
        EXPECT_NEAR(before.y, 200, 0.01);
        if (c.moveParent) root->setPosition(Vec2(100, 0));
        else p->setPosition(Vec2(400, 200));
        // No frame runs between the two measurements, so the same particle is measured twice and
        // its shift comes from the move alone.
        Vec2 after = firstDrawnCenter(scene);
        EXPECT_NEAR(after.x - before.x, c.expectedShift, 0.01);
        // The helper takes the first particle command in the scene, so a system left over from
        // this case would be measured in the next one.
        p->removeFromParent();
    }
}
