// The skeleton node: boxes in the parent's space, skins, advancing in the
// frame loop, drawing, parse caches and bad files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/TextureCache.h"
#include "hosts/TreeDump.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/textures/Texture2D.h"

using namespace eng;

namespace {

// Gives the node tests a ready cat, a way to draw it without a scene and a way to put files in the
// test's own folder. The tests compare boxes in the parent's space, drawn vertices and track times
// against the cat's geometry: with skin c1 its body spans x -30..50 and y 0..40, the dress reaches
// down to y -10 and the pupils up to y 54.
class SkeletonNodeTest : public testing_support::EngineFixture {
protected:
    // A null skin leaves the new node without a chosen skin, so just the default skin's
    // attachments show. A test that runs frames must add the node to the scene or hold a reference
    // to it, or the pool's drain releases it.
    static SkeletonAnimation* cat(const char* skin = "c1", const char* json = "skeleton/cat.json") {
        auto* n = SkeletonAnimation::createWithJsonFile(json, "skeleton/cat.atlas");
        if (skin) n->setSkin(skin);
        return n;
    }
    // Each call uses a fresh renderer, so the result holds this one draw's commands and nothing
    // from earlier draws. The transform goes straight to draw, with no scene or frame involved.
    static std::vector<RenderCommand> drawn(SkeletonAnimation* n, const AffineTransform& t = AffineTransform::IDENTITY) {
        Renderer r;
        n->draw(r, t);
        return r.getCommands();
    }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned.
    std::string writeFile(const std::string& name, const std::string& text) {
        std::string path = (dataDir / name).string();
        std::ofstream(path) << text;
        return path;
    }
};

// Compares within 0.001 because scales such as 0.35 have no exact float form. The label tells
// which case of a table failed.
void expectRect(const Rect& r, const Rect& want, const std::string& label = "") {
    EXPECT_NEAR(r.origin.x, want.origin.x, 1e-3f) << label;
    EXPECT_NEAR(r.origin.y, want.origin.y, 1e-3f) << label;
    EXPECT_NEAR(r.size.width, want.size.width, 1e-3f) << label;
    EXPECT_NEAR(r.size.height, want.size.height, 1e-3f) << label;
}

// The box runs from the dress at y -10 to the top of the body at y 40, hence 50 high; the pupils,
// which would raise it to 64, are absent. It is valid straight after creation, before any update,
// although the content size stays zero.
TEST_F(SkeletonNodeTest, NewNodeIsInSetUpPoseWithAValidBox) {
    SkeletonAnimation* n = cat(nullptr);
    EXPECT_EQ(n->getContentSize(), Size::ZERO);
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(n->isCascadeOpacityEnabled());
    EXPECT_EQ(n->getChildrenCount(), 0u);
    EXPECT_EQ(n->getCurrent(0), nullptr);
    EXPECT_EQ(n->getDescriptionExtra(), " anim=\"\"");
    // No skin: the pupils' attachments exist only in the skins.
    expectRect(n->getBoundingBox(), Rect(-30, -10, 80, 50));
    // A slot without an attachment is still found and returns null for its attachment, while an
    // unknown slot name gives no slot at all. Callers have to tell the two apart.
    EXPECT_EQ(n->findSlot("cat/c_pupil_1_l")->getAttachment(), nullptr);
    EXPECT_EQ(n->findSlot("cat/pupil"), nullptr);
}

// One row of the box table. Position and scales are set first, then change runs on the node if
// there is one, and expected is the box read after that.
struct BoxCase {
    const char* label;
    Vec2 position;
    float scaleX, scaleY;
    std::function<void(SkeletonAnimation*)> change;
    Rect expected;
};

// The expected boxes are the skeleton's own edges scaled and then moved: at scale 0.35 and
// position (100, 50) the left edge is 100 - 30 × 0.35 = 89.5 and the width 80 × 0.35 = 28. With x
// scale -1 at 200 the edges -30 and 50 land on 230 and 150, so the origin must become the lower
// one, 150, and the width stay positive.
TEST_F(SkeletonNodeTest, BoundingBoxInTheParentsSpace) {
    // Hides one pupil through the colour reference and the other through the setter, so both ways
    // are covered. The box counts attachments whatever their alpha, so its height stays 64.
    auto hidePupils = [](SkeletonAnimation* n) {
        n->findSlot("cat/c_pupil_1_l")->getColor().a = 0;
        n->findSlot("cat/c_pupil_1_r")->setColor(1, 1, 1, 0);
    };
    const BoxCase cases[] = {
        {"scale 1", {0, 0}, 1, 1, nullptr, Rect(-30, -10, 80, 64)},
        {"scale 0.35 moved", {100, 50}, 0.35f, 0.35f, nullptr, Rect(89.5f, 46.5f, 28, 22.4f)},
        {"negative x scale", {200, 0}, -1, 1, nullptr, Rect(150, -10, 80, 64)},
        {"negative x scale 0.35", {0, 0}, -0.35f, 0.35f, nullptr, Rect(-17.5f, -3.5f, 28, 22.4f)},
        {"slots hidden by alpha 0 keep the box", {0, 0}, 1, 1, hidePupils, Rect(-30, -10, 80, 64)},
        {"attachments removed shrink it", {0, 0}, 1, 1,
         [](SkeletonAnimation* n) {
             // An empty name takes the attachment out of the slot. Without pupils and dress the
             // body alone is left, which is why the box shrinks to y 0..40.
             n->setAttachment("cat/c_pupil_1_l", "");
             n->setAttachment("cat/c_pupil_1_r", "");
             n->setAttachment("cloth/dress_1", "");
         },
         Rect(-30, 0, 80, 40)},
        {"posed by an animation", {0, 0}, 1, 1,
         [](SkeletonAnimation* n) {
             // walk moves the root from x 0 to 20 in one step at 0.3 s, so after this update the
             // left edge is -30 + 20 = -10 and the size is unchanged.
             n->setAnimation(0, "walk", false);
             n->update(0.3f);
         },
         Rect(-10, -10, 80, 64)},
    };
    for (const auto& c : cases) {
        // A new cat for each row, because the changes to slots and tracks would otherwise carry
        // over into the next one.
        SkeletonAnimation* n = cat();
        n->setPosition(c.position);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        // An empty std::function throws when called, so rows that have no change must skip the
        // call.
        if (c.change) c.change(n);
        expectRect(n->getBoundingBox(), c.expected, c.label);
    }
}

// Skin c2 brings a wider body, x -40..60, and other pupils. The dress still has to be found, since
// a slot that the chosen skin does not cover takes its attachment from the default skin.
TEST_F(SkeletonNodeTest, SkinsSwitchAndFallBackToTheDefaultSkin) {
    SkeletonAnimation* n = cat("c2");
    Slot* pupil = n->findSlot("cat/c_pupil_1_l");
    ASSERT_NE(pupil->getAttachment(), nullptr);
    EXPECT_EQ(pupil->getAttachment()->path, "pupil2");
    // c2 has its own body; the dress only exists in the default skin.
    expectRect(n->getBoundingBox(), Rect(-40, -10, 100, 64));
    ASSERT_NE(n->findSlot("cloth/dress_1")->getAttachment(), nullptr);

    // Empties the log so that the check for the name can match just the line from the failed call
    // below.
    LogSink::getInstance().take();
    EXPECT_FALSE(n->setSkin("c9"));
    EXPECT_TRUE(LogSink::getInstance().contains("c9"));
    // The refused skin must leave the previous one in place, not fall back to the bare default
    // skin.
    EXPECT_EQ(pupil->getAttachment()->path, "pupil2");

    // Switching to and fro must swap attachments fully each time. Leftovers of c2's body would
    // keep the box 100 wide under c1, where 80 is expected. The slot pointer fetched at the start
    // stays usable through all the switches.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(n->setSkin("c1"));
        EXPECT_EQ(pupil->getAttachment()->path, "pupil");
        expectRect(n->getBoundingBox(), Rect(-30, -10, 80, 64));
        EXPECT_TRUE(n->setSkin("c2"));
        expectRect(n->getBoundingBox(), Rect(-40, -10, 100, 64));
    }
}

// An animation the skeleton lacks, such as run, has length 0, and so does a question about a null
// node, so callers need no check of their own before asking.
TEST_F(SkeletonNodeTest, NamesDurationsAndUnknownAnimations) {
    SkeletonAnimation* n = cat();
    const std::pair<const char*, float> durations[] = {{"still1", 1.0f}, {"angry1", 0.5f}, {"walk", 0.4f}, {"run", 0}};
    for (const auto& [name, seconds] : durations) EXPECT_FLOAT_EQ(getAnimationDuration(n, name), seconds) << name;
    EXPECT_FLOAT_EQ(getAnimationDuration(nullptr, "walk"), 0);

    ASSERT_NE(n->setAnimation(0, "still1", true), nullptr);
    // Queues walk behind the looping still1 so that the test can see whether a failed request
    // disturbs the current entry or the queue.
    n->addAnimation(0, "walk", false);
    LogSink::getInstance().take();
    EXPECT_EQ(n->setAnimation(0, "run", true), nullptr);
    EXPECT_EQ(n->addAnimation(0, "run", true), nullptr);
    // One line for each of the two failed calls. Taking the log also empties it, so the count
    // covers just those calls.
    EXPECT_EQ(LogSink::getInstance().take().size(), 2u);
    // Nothing changed.
    EXPECT_EQ(n->getCurrent(0)->getAnimation()->getName(), "still1");
    // Had the failed setAnimation cleared the track before looking up the name, still1 and the
    // queued walk would be gone.
    ASSERT_NE(n->getCurrent(0)->getNext(), nullptr);
    EXPECT_EQ(n->getDescriptionExtra(), " anim=\"still1\"");
}

// A step is one frame of 1/60 s, so 6 steps give 0.1 s. After the pause 15 more give 0.1 + 0.25 =
// 0.35 s, past walk's key at 0.3 s, and the root has jumped to x 20.
TEST_F(SkeletonNodeTest, AdvancesInItsUpdateOnlyWhileRunningAndNotPaused) {
    Scene* scene = runEmptyScene();
    SkeletonAnimation* n = cat();
    SkeletonAnimation* offStage = cat();
    RefGuard keep(offStage);  // never added: the frame's drain would take it
    offStage->setAnimation(0, "walk", true);
    n->setAnimation(0, "walk", true);
    scene->addChild(n);
    step(6);
    EXPECT_NEAR(n->getCurrent(0)->getTrackTime(), 0.1f, 1e-4f);
    EXPECT_NEAR(n->findBone("root")->x, 0, 1e-4f);  // stepped key holds
    // The six paused frames must not count at all: the track time stays at 0.1 instead of catching
    // up after resume.
    n->pause();
    step(6);
    EXPECT_NEAR(n->getCurrent(0)->getTrackTime(), 0.1f, 1e-4f);
    n->resume();
    step(15);
    EXPECT_NEAR(n->getCurrent(0)->getTrackTime(), 0.35f, 1e-4f);
    EXPECT_NEAR(n->findBone("root")->x, 20, 1e-3f);
    // This node plays the same animation but is in no running scene, so the frame loop has not
    // advanced it. It moves on when update is called by hand, as below.
    EXPECT_FLOAT_EQ(offStage->getCurrent(0)->getTrackTime(), 0);

    // update(0) poses at time 0: angry1 keys the left pupil red from its start.
    offStage->findSlot("cat/c_pupil_1_l")->getColor().a = 0;
    offStage->setAnimation(0, "angry1", false);
    offStage->update(0);
    EXPECT_EQ(offStage->findSlot("cat/c_pupil_1_l")->getAppliedColor(), Color4F(1, 0, 0, 1));
    offStage->setAnimation(0, "still1", true);
    offStage->update(0);
    EXPECT_FLOAT_EQ(offStage->findSlot("cat/c_pupil_1_l")->getAppliedColor().a, 0);
    // Going back to the set-up pose leaves the slot's written colour alone, so a slot hidden by
    // the game stays hidden.
    offStage->setToSetupPose();
    EXPECT_FLOAT_EQ(offStage->findSlot("cat/c_pupil_1_l")->getColor().a, 0);
}

// An entry, a one-shot timer and an action of the same length, started
// together during a frame (as a handler or an action starts them), end in the
// same frame, however long the entry ran before.
struct HandOverCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores and must be
    // unique in the list.
    const char* label;
    float duration;
    bool loop;
    int queueAfter;   // frames played before "next" is queued behind the entry
    // For a looping entry this is the end of the loop that is running when next is queued, which
    // can lie several loops after the start.
    double handOver;  // seconds from the start
};

class HandOverTest : public SkeletonNodeTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOverTest, InTheFrameAnEqualOneShotAndActionEnd) {
    const HandOverCase& c = GetParam();
    Scene* scene = runEmptyScene();
    SkeletonBuilder b;
    b.bone("root").animation("first", c.duration).animation("next", 1);
    SkeletonAnimation* n = SkeletonAnimation::createWithData(b.build(), true);
    scene->addChild(n);
    int frame = 0, fired = -1, acted = -1, switched = -1;
    // Starting from inside an action puts the entry, the timer and the second action at the same
    // point of the same frame. The counter is captured by reference, so each callback records the
    // frame that is running when it fires.
    scene->runAction(CallFunc::create([&] {
        n->setAnimation(0, "first", c.loop);
        scene->scheduleOnce([&](float) { fired = frame; }, float(c.handOver), "oneShot");
        scene->runAction(
            Sequence::create(DelayTime::create(float(c.handOver)), CallFunc::create([&] { acted = frame; }), nullptr));
    }));
    // Frame 1 starts them all.
    const int expected = 1 + int(std::lround(c.handOver * 60));
    // Runs two frames past the expected one, so a late switch is recorded with its real frame
    // number instead of staying at -1.
    while (frame < expected + 2) {
        // Checked before the counter moves, so next is queued between two frames, after queueAfter
        // frames have played.
        if (frame == c.queueAfter) n->addAnimation(0, "next", false);
        ++frame;
        step();
        if (switched < 0 && n->getCurrent(0) && n->getCurrent(0)->getAnimation()->getName() == "next") switched = frame;
    }
    EXPECT_EQ(switched, expected);
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(acted, expected);
}

// In the looping rows the queue point falls inside a later loop: with 0.5 s loops, 40 frames put
// the entry at 39 / 60 = 0.65 s, so next waits for the loop end at 1 s. The last row queues at
// about 600.5 s and expects 601 s, which shows that a long run of small time steps does not shift
// the frame.
INSTANTIATE_TEST_SUITE_P(
    Clock, HandOverTest,
    ::testing::Values(HandOverCase{"entry_of_2_s", 2, false, 1, 2}, HandOverCase{"entry_of_2_5_s", 2.5f, false, 1, 2.5},
                      HandOverCase{"entry_of_3_s", 3, false, 1, 3}, HandOverCase{"entry_of_4_s", 4, false, 1, 4},
                      HandOverCase{"second_loop_of_0_5_s", 0.5f, true, 40, 1},
                      HandOverCase{"second_loop_of_2_s", 2, true, 150, 4},
                      HandOverCase{"loop_of_1_s_after_ten_minutes", 1, true, 36030, 601}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SkeletonNodeTest, DrawsAttachmentsFromTheAtlasPage) {
    SkeletonAnimation* n = cat();
    n->setOpacity(128);
    // The tint must reach the vertices as it stands, with no multiplying by alpha: green stays 128
    // although the opacity is 128 too, matching the SRC_ALPHA blend checked below.
    n->setColor(Color3B(255, 128, 255));
    n->findSlot("cat/c_pupil_1_l")->getColor().a = 0;  // draws nothing
    // The shift of 100 turns the body's corner from x -30 to 70 and the right pupil's from 6 to
    // 106.
    auto cmds = drawn(n, AffineTransform::translation(100, 0));
    ASSERT_EQ(cmds.size(), 1u);  // one page, one blend: one batch
    const RenderCommand& c = cmds[0];
    EXPECT_EQ(c.kind, CommandKind::Triangles);
    ASSERT_NE(c.texture, nullptr);
    EXPECT_FALSE(c.texture->isPlaceholder());
    EXPECT_EQ(c.texture->getName(), "skeleton/cat.png");
    EXPECT_EQ(c.blend, (BlendFunc{gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA}));
    // Three quads of four corners and six indices each. They follow slot order, so the right pupil
    // starts at vertex 4, directly after the body, because the hidden left pupil adds no vertices.
    ASSERT_EQ(c.vertices.size(), 12u);  // body, right pupil, dress
    ASSERT_EQ(c.indices.size(), 18u);
    // Body first, bottom-left corner: its region's page corner.
    EXPECT_EQ(c.vertices[0].pos, Vec2(70, 0));
    EXPECT_FLOAT_EQ(c.vertices[0].tex.u, 0);
    // v grows downwards on the page, so the bottom edge of a region that fills the upper half has
    // v 0.5.
    EXPECT_FLOAT_EQ(c.vertices[0].tex.v, 0.5f);
    EXPECT_EQ(c.vertices[0].color, Color4B(255, 128, 255, 128));
    EXPECT_EQ(c.vertices[4].pos, Vec2(106, 46));  // right pupil
    EXPECT_FLOAT_EQ(c.vertices[4].tex.u, 0.5f);
}

// The data is built without an atlas, so each region has no picture and gets a placeholder texture
// of its own. The slots are added in the order of the modes, which lets the commands be compared
// by index.
TEST_F(SkeletonNodeTest, BlendModesAndPlaceholderBoxesWithoutPictures) {
    SkeletonBuilder b;
    b.bone("root");
    const std::pair<const char*, SlotBlend> modes[] = {
        {"normal", SlotBlend::Normal}, {"add", SlotBlend::Additive}, {"mul", SlotBlend::Multiply}, {"screen", SlotBlend::Screen}};
    for (const auto& [name, mode] : modes) {
        b.slot(name, "root", name, Color4F(1, 1, 1, 0.5f), mode);
        b.region("default", name, name, 0, 0, 10, 20);
    }
    SkeletonAnimation* n = SkeletonAnimation::createWithData(b.build(), true);
    // Changes the slot after creation, so its vertices must come out with alpha 255 while the
    // others keep 0.5, rounded to 128.
    n->findSlot("mul")->getColor().a = 1;
    auto cmds = drawn(n);
    const BlendFunc want[] = {{gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA}, {gl::SRC_ALPHA, gl::ONE},
                              {gl::DST_COLOR, gl::ONE_MINUS_SRC_ALPHA}, {gl::ONE, gl::ONE_MINUS_SRC_COLOR}};
    ASSERT_EQ(cmds.size(), 4u);  // a box per attachment
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cmds[i].blend, want[i]) << i;
        ASSERT_NE(cmds[i].texture, nullptr);
        EXPECT_TRUE(cmds[i].texture->isPlaceholder());
        ASSERT_EQ(cmds[i].vertices.size(), 4u);
        // A region sits centred on its bone, so a 10 × 20 one starts at (-5, -10). The texture
        // coordinates run from 0 to 1 because a placeholder is drawn whole, with no atlas region
        // to cut out.
        EXPECT_EQ(cmds[i].vertices[0].pos, Vec2(-5, -10));
        EXPECT_FLOAT_EQ(cmds[i].vertices[0].tex.v, 1);
        EXPECT_FLOAT_EQ(cmds[i].vertices[2].tex.u, 1);
        EXPECT_EQ(cmds[i].vertices[0].color.a, i == 2 ? 255 : 128);
    }
}

// The atlas text parses but its picture does not exist, so the skeleton itself is real. Each
// attachment becomes a command of its own, and the texture coordinates must cover the whole
// placeholder, not the region's share of the page.
TEST_F(SkeletonNodeTest, MissingPagePictureDrawsPlaceholderBoxes) {
    std::string atlas = writeFile("nopic.atlas", "\nnopic.png\nsize: 16,16\nbody\n  xy: 0, 0\n  size: 8, 8\n"
                                                 "pupil\n  xy: 8, 0\n  size: 4, 4\ndress\n  xy: 0, 8\n  size: 8, 4\n");
    LogSink::getInstance().take();
    SkeletonAnimation* n = SkeletonAnimation::createWithJsonFile(fixture("skeleton/cat.json"), atlas);
    ASSERT_FALSE(n->getSkeletonData()->isEmpty());
    n->setSkin("c1");
    auto cmds = drawn(n);
    ASSERT_EQ(cmds.size(), 4u);  // body, two pupils, dress
    for (const auto& c : cmds) {
        ASSERT_NE(c.texture, nullptr);
        EXPECT_TRUE(c.texture->isPlaceholder());
        EXPECT_FLOAT_EQ(c.vertices[1].tex.u, 1);
        EXPECT_FLOAT_EQ(c.vertices[3].tex.v, 0);
    }
    // The box comes from the attachment geometry, so a missing picture does not change it.
    expectRect(n->getBoundingBox(), Rect(-30, -10, 80, 64));
}

// What is shared is the parsed data; skin and tracks belong to each node. That is why two nodes on
// the same data can show boxes 100 and 80 wide and play different things.
TEST_F(SkeletonNodeTest, CachesAreSeparateAndNodesShareTheirData) {
    SkeletonCache bedroom, kitchen;
    SkeletonDataHolder* a = bedroom.getOrLoad("CatName", "skeleton/cat.json", "skeleton/cat.atlas");
    // The key alone decides: the entry stored under this name comes back even though another JSON
    // path is given.
    EXPECT_EQ(bedroom.getOrLoad("CatName", "skeleton/other.json", "skeleton/cat.atlas"), a);
    SkeletonDataHolder* k = kitchen.getOrLoad("CatName", "skeleton/cat_skins_array.json", "skeleton/cat.atlas");
    EXPECT_NE(k, a);
    EXPECT_NE(k->getSkeletonData(), a->getSkeletonData());
    // Drops the references held by the pool, so an entry that lived on those alone would be gone
    // by the next check.
    AutoreleasePool::getInstance().drain();  // the caches keep their entries
    ASSERT_TRUE(bedroom.contains("CatName"));

    SkeletonAnimation* one = SkeletonAnimation::createWithHolder(a);
    SkeletonAnimation* two = SkeletonAnimation::createWithData(a->getSkeletonData());
    EXPECT_EQ(one->getSkeletonData(), a->getSkeletonData());
    EXPECT_EQ(two->getSkeletonData(), a->getSkeletonData());
    one->setSkin("c2");
    two->setSkin("c1");
    expectRect(one->getBoundingBox(), Rect(-40, -10, 100, 64));
    expectRect(two->getBoundingBox(), Rect(-30, -10, 80, 64));
    one->setAnimation(0, "walk", true);
    EXPECT_EQ(two->getCurrent(0), nullptr);
}

// A missing skeleton stands in as a labelled box, like a missing picture.
class PlaceholderTest : public SkeletonNodeTest {
protected:
    // Puts the test's folder on the search path after the base set-up, so the table and other
    // files written there are found by bare name.
    void SetUp() override {
        SkeletonNodeTest::SetUp();
        FileUtils::getInstance().addSearchPath(dataDir.string());
    }
    // Lines of the picture-size table, read on the next lookup.
    void table(const std::string& lines) {
        writeFile("picture-sizes.txt", lines);
        PictureSizes::getInstance().reload();
    }
};

TEST_F(PlaceholderTest, MissingOrUnreadableFilesGiveABoxOfTheListedSize) {
    table("missing.json 210 315\ntruncated.json 240 300\n");
    std::string noPage = writeFile("nopage.atlas", "size: 16,16\nbody\n  xy: 0, 0\n  size: 8, 8\n");
    std::string truncated = writeFile("truncated.json", "{\"bones\": [{\"name\": \"root\"");
    struct Case {
        std::string json, atlas;
        float width, height;
    };
    const Case cases[] = {
        {"skeleton/missing.json", "skeleton/cat.atlas", 210, 315},
        {"skeleton/cat.json", "skeleton/missing.atlas", 128, 128},  // no line: the default
        {"skeleton/cat.json", noPage, 128, 128},
        {truncated, "skeleton/cat.atlas", 240, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json + " with " + c.atlas);
        LogSink::getInstance().take();
        SkeletonAnimation* n = SkeletonAnimation::createWithJsonFile(c.json, c.atlas);
        auto lines = LogSink::getInstance().take();
        // One failure gives one line, and it names the JSON even when the atlas is the file at
        // fault.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.json), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("placeholder"), std::string::npos) << lines[0];
        ASSERT_TRUE(n->getSkeletonData()->isPlaceholder());

        // Standing on its bottom centre, scaled and placed as a real skeleton.
        n->setPosition(10, 20);
        // A 210 wide box at x 10 starts at 10 - 105 = -95 and stands on y 20. Mirroring it around
        // its bottom centre maps it onto itself, so the scale of -0.5 below merely halves the
        // size.
        expectRect(n->getBoundingBox(), Rect(10 - c.width / 2, 20, c.width, c.height));
        n->setScale(-0.5f, 0.5f);
        expectRect(n->getBoundingBox(), Rect(10 - c.width / 4, 20, c.width / 2, c.height / 2));

        // Slots the game looks for are not there; skins are logged and ignored.
        EXPECT_EQ(n->findSlot("cat/c_pupil_1_l"), nullptr);
        // Any skin name is accepted here, and repeating it adds no second line, so a game that
        // sets a skin over and over does not flood the log.
        EXPECT_TRUE(n->setSkin("c3"));
        EXPECT_TRUE(n->setSkin("c3"));
        EXPECT_EQ(LogSink::getInstance().take().size(), 1u);

        // Any name plays, and the box says which.
        ASSERT_NE(n->setAnimation(0, "slap_hit", false), nullptr);
        EXPECT_EQ(n->getDescriptionExtra(), " anim=\"slap_hit\"");
        EXPECT_NE(host::describeNode(n).find(" anim=\"slap_hit\""), std::string::npos);
        auto cmds = drawn(n);
        ASSERT_EQ(cmds.size(), 1u);
        ASSERT_NE(cmds[0].texture, nullptr);
        EXPECT_TRUE(cmds[0].texture->isPlaceholder());
        // The playing animation is part of the texture's name, so a box for another animation gets
        // another texture with its own writing.
        EXPECT_EQ(cmds[0].texture->getName(), c.json + "\nslap_hit");
        EXPECT_EQ(cmds[0].texture->getContentSize(), Size(c.width, c.height));
        EXPECT_TRUE(LogSink::getInstance().take().empty());
    }
}

TEST_F(PlaceholderTest, QueuesHandOverAtTheTablesLengths) {
    table("# lengths\ncat_slot_hospital_room.json bye_bye 1.5s\ncat_slot_hospital_room.json still1 -1s\n");
    Scene* scene = runEmptyScene();
    SkeletonAnimation* n =
        SkeletonAnimation::createWithJsonFile("cat_slot_hospital_room.json", "cat_slot_hospital_room.atlas");
    scene->addChild(n);
    EXPECT_FLOAT_EQ(getAnimationDuration(n, "bye_bye"), 1.5f);
    EXPECT_FLOAT_EQ(getAnimationDuration(n, "still1"), 1.0f);  // no usable line: 1 s
    EXPECT_TRUE(logged("bad line 3"));
    int frame = 0;
    std::vector<std::pair<int, std::string>> completed, switched, fired;
    // The counter moves after step in this test, so callbacks that run inside a frame add 1 to
    // give that frame's number.
    n->setCompleteListener([&](TrackEntry* e) { completed.emplace_back(frame + 1, e->getAnimation()->getName()); });
    n->setAnimation(0, "still1", false);
    n->addAnimation(0, "bye_bye", false);
    n->addAnimation(0, "run_bored_ani", true);
    // These timers match the lengths in the queue: still1 ends at 1 s, bye_bye at 1 + 1.5 = 2.5 s.
    // All is started before the first frame, so the ends fall in frames 60 and 150.
    scene->scheduleOnce([&](float) { fired.emplace_back(frame + 1, "bye_bye"); }, 1.0f, "one");
    scene->scheduleOnce([&](float) { fired.emplace_back(frame + 1, "run_bored_ani"); }, 2.5f, "two");
    std::string current = "still1";
    // 160 frames take in the second hand-over but stop before the last, looping entry completes
    // for the first time, so completed holds two rows.
    for (; frame < 160;) {
        step();
        ++frame;
        const std::string& now = n->getCurrent(0)->getAnimation()->getName();
        // Records the change and remembers the new name in one go, so each switch is listed once.
        if (now != current) switched.emplace_back(frame, current = now);
    }
    const std::vector<std::pair<int, std::string>> want = {{60, "bye_bye"}, {150, "run_bored_ani"}};
    EXPECT_EQ(switched, want);
    EXPECT_EQ(fired, want);
    EXPECT_EQ(completed, (std::vector<std::pair<int, std::string>>{{60, "still1"}, {150, "bye_bye"}}));
}

TEST_F(PlaceholderTest, TheGamesTableReadsCleanAndSizesEverySkeleton) {
    // Replaces the search paths instead of adding to them, so the table is looked up in the game's
    // assets and not in the test's folder.
    FileUtils::getInstance().setSearchPaths({std::string(ZB_FIXTURES) + "/../../assets"});
    LogSink::getInstance().take();
    for (const char* json : {"cat_slot_bathroom.json", "cat_slot_bad_room.json", "cat_slot_kitchen.json",
                             "cat_slot_living_room.json", "cat_slot_hospital_room.json", "hospital.json",
                             "minigame.json", "Duck_hunter_bird_ps-01.json", "bed_dream_ps.json"}) {
        int w = 0, h = 0;
        // The && chain makes sure the lookup has filled w and h before they are compared.
        EXPECT_TRUE(PictureSizes::getInstance().lookup(json, w, h) && w > 0 && h > 0) << json;
    }
    float bye = 0;
    EXPECT_TRUE(PictureSizes::getInstance().lookupLength("cat_slot_hospital_room.json", "bye_bye", bye));
    EXPECT_FLOAT_EQ(bye, 1.5f);
    EXPECT_TRUE(LogSink::getInstance().take().empty()) << "a line of the table is not understood";
}

}  // namespace
