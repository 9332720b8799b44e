// Reading skeleton JSON and text atlases: both skin layouts, the fixture's
// known geometry and durations, curves, and refusal of malformed input.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

using namespace eng;

namespace {

// Reads in binary so that the text reaches the parser unchanged. A file that cannot be opened
// gives an empty string, and the parser then refuses it.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(ZB_FIXTURES) + "/skeleton/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Parses the text anew on each call, so no test sees an atlas that another has used.
std::shared_ptr<Atlas> fixtureAtlas() { return Atlas::parse(readFixture("cat.atlas"), "", nullptr); }

// Parses text with the fixture atlas; the caller releases.
SkeletonData* parse(const std::string& text) {
    // The reader ends with this function while the data lives on, so the result has to stand
    // without it.
    SkeletonJson reader(fixtureAtlas());
    return reader.readSkeletonData(text, "test.json");
}

// Releases the data at the end of the scope, also when an ASSERT leaves the test early. Declare it
// before any Skeleton that uses the data, so that the skeleton is destroyed first. Do not copy it:
// each copy would release the same reference again.
struct DataRef {
    explicit DataRef(SkeletonData* d) : data(d) {}
    ~DataRef() { data->release(); }
    SkeletonData* data;
};

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3f);
    EXPECT_NEAR(r.origin.y, y, 1e-3f);
    EXPECT_NEAR(r.size.width, w, 1e-3f);
    EXPECT_NEAR(r.size.height, h, 1e-3f);
}

class BothSkinLayouts : public ::testing::TestWithParam<const char*> {};

// Runs the same checks on a file with skins as an object and one with skins as an array, so both
// layouts must end up as the same bones, slots, skins and durations.
TEST_P(BothSkinLayouts, ReadsBonesSlotsSkinsAndDurations) {
    DataRef d(parse(readFixture(GetParam())));
    SkeletonData& data = *d.data;
    ASSERT_FALSE(data.isEmpty());
    ASSERT_EQ(data.bones.size(), 2u);
    // Parents are stored as an index into the bone list, here the root at 0.
    EXPECT_EQ(data.bones[1].parent, 0);
    EXPECT_FLOAT_EQ(data.bones[1].y, 50);
    std::vector<std::string> slots;
    for (const auto& s : data.slots) slots.push_back(s.name);
    // The order matters beyond the names: it is the set-up draw order, and a slot's place in it is
    // the index used to look up attachments in a skin.
    EXPECT_EQ(slots, (std::vector<std::string>{"body", "cat/c_pupil_1_l", "cat/c_pupil_1_r", "cloth/dress_1"}));
    ASSERT_NE(data.getDefaultSkin(), nullptr);
    ASSERT_NE(data.findSkin("c1"), nullptr);
    ASSERT_NE(data.findSkin("c2"), nullptr);
    EXPECT_EQ(data.findSkin("c3"), nullptr);

    // Duration = latest key of any timeline; walk's last key is an event.
    const std::pair<const char*, float> durations[] = {{"still1", 1.0f}, {"angry1", 0.5f}, {"walk", 0.4f}};
    for (const auto& [name, seconds] : durations) {
        ASSERT_NE(data.findAnimation(name), nullptr) << name;
        EXPECT_FLOAT_EQ(data.findAnimation(name)->getDuration(), seconds) << name;
    }
    EXPECT_EQ(data.findAnimation("run"), nullptr);

    Skeleton skel(d.data);
    ASSERT_TRUE(skel.setSkin("c1"));
    std::vector<Vec2> v;
    ASSERT_EQ(skel.computeWorldVertices(*skel.findSlot("body"), v), 4u);
    // Corners come in the order bottom left, bottom right, top right, top left. The texture
    // coordinate checks further down rely on the same order.
    const Vec2 body[4] = {{-30, 0}, {50, 0}, {50, 40}, {-30, 40}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].x, body[i].x, 1e-4f);
        EXPECT_NEAR(v[i].y, body[i].y, 1e-4f);
    }
    ASSERT_EQ(skel.computeWorldVertices(*skel.findSlot("cat/c_pupil_1_r"), v), 4u);
    // The pupil starts 4 below the head's height of 50 and ends 4 above it, at 54, which is the
    // top of the whole box: -10 + 64.
    EXPECT_NEAR(v[0].x, 6, 1e-4f);
    EXPECT_NEAR(v[0].y, 46, 1e-4f);
    Rect box;
    ASSERT_TRUE(skel.getBounds(box));
    expectRect(box, -30, -10, 80, 64);
}

INSTANTIATE_TEST_SUITE_P(Fixture, BothSkinLayouts, ::testing::Values("cat.json", "cat_skins_array.json"));

TEST(SkeletonJsonCurves, BezierSteppedAndBothBezierForms) {
    DataRef older(parse(readFixture("cat.json")));
    DataRef newer(parse(readFixture("cat_skins_array.json")));
    // Poses a new skeleton for each time, so no earlier pose can leak into the value. It reads the
    // bone's local y, which is why no world transform has to be updated first.
    auto headYAt = [](SkeletonData* data, float t) {
        Skeleton s(data);
        s.applyAnimation(*data->findAnimation("still1"), t, true);
        return s.findBone("head")->y;
    };
    // Ease in and out from 0 to 10 over 0.5 s: slower than linear early, and
    // the array and c2/c3/c4 forms agree.
    float early = headYAt(older.data, 0.1f);
    EXPECT_GT(early, 50.0f);
    // Linear movement would be at 50 + 10 × 0.1 / 0.5 = 52 here. The margin of 0.3 makes a curve
    // read as linear fail.
    EXPECT_LT(early, 52.0f - 0.3f);
    EXPECT_NEAR(headYAt(newer.data, 0.1f), early, 1e-4f);
    EXPECT_NEAR(headYAt(older.data, 0.25f), 55.0f, 1e-3f);  // symmetric handles: half way
    EXPECT_NEAR(headYAt(older.data, 0.75f), 55.0f, 1e-3f);  // linear way back

    // Stepped: holds the first key until the second.
    Skeleton s(older.data);
    const AnimationClip& walk = *older.data->findAnimation("walk");
    // A key counts from its own time on: at 0.29 s the first value still holds, at exactly 0.3 s
    // the second is in force with nothing in between.
    s.applyAnimation(walk, 0.29f, true);
    EXPECT_FLOAT_EQ(s.findBone("root")->x, 0);
    s.applyAnimation(walk, 0.3f, true);
    EXPECT_FLOAT_EQ(s.findBone("root")->x, 20);
}

TEST(SkeletonJsonCurves, NewerLayoutKeysAndAbsoluteCurves) {
    // 4.x: omitted times are 0, "value" keys, handles in time and value units,
    // one-axis and alpha-only timelines.
    const char* text = R"({"skeleton": {"spine": "4.0.64"},
      "bones": [{"name": "root"}, {"name": "head", "parent": "root", "x": 5}],
      "slots": [{"name": "body", "bone": "head", "color": "ff8000ff"}],
      "animations": {"nod": {
        "bones": {"head": {
          "rotate": [{"curve": [0.25, 0, 0.75, 90]}, {"time": 1, "value": 90}],
          "translatex": [{"value": 10}, {"time": 1, "value": 30}]}},
        "slots": {"body": {"alpha": [{"value": 1}, {"time": 2, "value": 0}]}}}}})";
    DataRef d(parse(text));
    ASSERT_FALSE(d.data->isEmpty());
    const AnimationClip& nod = *d.data->findAnimation("nod");
    // The bones stop at 1 s, but the alpha timeline runs to 2 s and the latest key sets the
    // length.
    EXPECT_FLOAT_EQ(nod.getDuration(), 2);
    Skeleton s(d.data);
    s.applyAnimation(nod, 0.5f, true);
    Bone* head = s.findBone("head");
    // The curve's handles lie at (0.25 s, 0) and (0.75 s, 90), mirror images of each other around
    // the middle, so half the time gives half the angle.
    EXPECT_NEAR(head->rotation, 45, 1e-3f);
    // Half way from 10 to 30 is 20, added to the set-up x of 5. With no translatey timeline, y
    // keeps its set-up value.
    EXPECT_NEAR(head->x, 25, 1e-4f);  // set-up 5 + 20
    EXPECT_FLOAT_EQ(head->y, 0);
    const Color4F& c = s.findSlot("body")->getAppliedColor();
    // A quarter of the way from 1 to 0 over 2 s. Just the alpha changes; green keeps 80 in
    // hexadecimal, or 128, from the slot's set-up colour.
    EXPECT_NEAR(c.a, 0.75f, 1e-4f);
    EXPECT_NEAR(c.g, 128 / 255.f, 1e-4f);  // rgb untouched by an alpha timeline
}

// The bound mesh has 4 uv numbers but 14 vertex numbers, which marks it as weighted: each vertex
// is a count followed by bone, x, y and weight for each influence. The first vertex has two
// influences of 0.5, the second hangs fully on the head at (4, 0).
TEST(SkeletonJsonMeshes, PlainAndWeightedVerticesAndRegionUVs) {
    // Two vertices bound to both bones half and half: they sit half way
    // between their two bone-space places.
    const char* text = R"({"bones": [{"name": "root"}, {"name": "head", "parent": "root", "y": 50}],
      "slots": [{"name": "body", "bone": "root", "attachment": "plain"},
                {"name": "cloth/dress_1", "bone": "root", "attachment": "bound"}],
      "skins": {"default": {
        "body": {"plain": {"type": "mesh", "path": "body", "uvs": [0, 1, 1, 1, 1, 0, 0, 0],
                 "triangles": [0, 1, 2, 2, 3, 0], "vertices": [-10, 0, 10, 0, 10, 20, -10, 20], "hull": 4}},
        "cloth/dress_1": {"bound": {"type": "mesh", "path": "pupil", "uvs": [0, 0, 1, 1], "triangles": [],
                 "vertices": [2, 0, 0, 0, 0.5, 1, 0, -40, 0.5,  1, 1, 4, 0, 1]}}}}})";
    DataRef d(parse(text));
    ASSERT_FALSE(d.data->isEmpty());
    Skeleton s(d.data);
    std::vector<Vec2> v;
    ASSERT_EQ(s.computeWorldVertices(*s.findSlot("cloth/dress_1"), v), 2u);
    EXPECT_NEAR(v[0].x, 0, 1e-4f);
    EXPECT_NEAR(v[0].y, 5, 1e-4f);   // 0.5 × 0 + 0.5 × (50 − 40)
    EXPECT_NEAR(v[1].x, 4, 1e-4f);
    EXPECT_NEAR(v[1].y, 50, 1e-4f);
    Rect box;
    ASSERT_TRUE(s.getBounds(box));
    // The plain mesh gives x -10..10 and the bottom at 0, while the bound vertex at (4, 50) gives
    // the top. Bounds therefore have to use the weighted result, not the raw numbers.
    expectRect(box, -10, 0, 20, 50);
    // Slot 0 is body. The cast relies on the attachment being declared as a mesh in the text
    // above.
    auto* plain = static_cast<MeshAttachment*>(d.data->getDefaultSkin()->find(0, "plain"));
    ASSERT_EQ(plain->uvs.size(), 8u);
    EXPECT_FLOAT_EQ(plain->uvs[0], 0);    // region "body": 0..0.5 on the page
    // The file gives uvs within the region, from 0 to 1. The reader maps them onto the page, so 1
    // becomes 0.5 for a region that ends half way down.
    EXPECT_FLOAT_EQ(plain->uvs[1], 0.5f);
    EXPECT_FLOAT_EQ(plain->uvs[2], 0.5f);
}

TEST(SkeletonJsonMeshes, DeformKeysMoveVerticesUntilReplaced) {
    // Plain mesh: linear offsets from value 2 on (vertex 1). Weighted mesh:
    // a stepped key moving its first influence up by 10.
    const char* text = R"({"bones": [{"name": "root"}, {"name": "head", "parent": "root", "y": 50}],
      "slots": [{"name": "body", "bone": "root", "attachment": "plain"},
                {"name": "cloth/dress_1", "bone": "root", "attachment": "bound"}],
      "skins": {"default": {
        "body": {"plain": {"type": "mesh", "path": "body", "uvs": [0, 1, 1, 1, 1, 0, 0, 0],
                 "triangles": [0, 1, 2, 2, 3, 0], "vertices": [-10, 0, 10, 0, 10, 20, -10, 20], "hull": 4}},
        "cloth/dress_1": {"bound": {"type": "mesh", "path": "pupil", "uvs": [0, 0, 1, 1], "triangles": [],
                 "vertices": [2, 0, 0, 0, 0.5, 1, 0, -40, 0.5,  1, 1, 4, 0, 1]}}}},
      "animations": {
        "wobble": {"deform": {"default": {
          "body": {"plain": [{"time": 0}, {"time": 1, "offset": 2, "vertices": [4, 6]}]},
          "cloth/dress_1": {"bound": [{"time": 0, "vertices": [0, 10], "curve": "stepped"},
                                      {"time": 1, "vertices": [0, 30]}]}}}},
        "still": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}]}}}}})";
    DataRef d(parse(text));
    ASSERT_FALSE(d.data->isEmpty());
    Skeleton s(d.data);
    AnimationState state;
    std::vector<Vec2> plain, bound;
    // The order is needed: update moves the clock, apply writes bones and vertex offsets for that
    // time, and the world transform must follow before vertices are computed, because weighted
    // vertices are placed by the bones' world positions.
    auto pose = [&](float dt) {
        state.update(dt);
        state.apply(s);
        s.updateWorldTransform();
        s.computeWorldVertices(*s.findSlot("body"), plain);
        s.computeWorldVertices(*s.findSlot("cloth/dress_1"), bound);
    };
    state.setAnimation(0, d.data->findAnimation("wobble"), false);
    pose(0.5f);
    ASSERT_EQ(plain.size(), 4u);
    // Offset 2 skips the x and y of vertex 0, so the values 4 and 6 belong to vertex 1. Half way
    // between the keys they add 2 and 3 to (10, 0), giving (12, 3).
    EXPECT_NEAR(plain[1].x, 12, 1e-4f);
    EXPECT_NEAR(plain[1].y, 3, 1e-4f);
    EXPECT_NEAR(plain[0].x, -10, 1e-4f);  // before the offset: untouched
    EXPECT_NEAR(plain[2].y, 20, 1e-4f);   // past the keyed values: untouched
    ASSERT_EQ(bound.size(), 2u);
    EXPECT_NEAR(bound[0].y, 10, 1e-4f);  // 0.5 × 10 + 0.5 × (50 − 40), held by the step
    // Brings the track to 1 s, exactly on the last keys: the plain vertex gets its full 6, and the
    // bound one moves to 0.5 × 30 + 0.5 × 10 = 20.
    pose(0.5f);
    EXPECT_NEAR(plain[1].y, 6, 1e-4f);
    EXPECT_NEAR(bound[0].y, 20, 1e-4f);
    // An animation without deform keys puts the meshes back.
    state.setAnimation(0, d.data->findAnimation("still"), false);
    // No time passes here, so the old offsets must vanish on the first apply of the new animation
    // and not linger until something overwrites them.
    pose(0);
    EXPECT_NEAR(plain[1].x, 10, 1e-4f);
    EXPECT_NEAR(plain[1].y, 0, 1e-4f);
    EXPECT_NEAR(bound[0].y, 5, 1e-4f);
}

// Coordinates are pixels divided by the page size of 16, so pupil2 runs from 12 / 16 = 0.75 to the
// right edge. For a turned region width and height swap on the page: the 8 × 4 dress takes u
// 0..0.25 and v 0.5..1.
TEST(SkeletonAtlas, RegionsAndRotatedUVs) {
    auto atlas = fixtureAtlas();
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->getPages().size(), 1u);
    EXPECT_EQ(atlas->getPages()[0].name, "cat.png");
    EXPECT_EQ(atlas->getPages()[0].width, 16);
    const AtlasRegion* pupil2 = atlas->findRegion("pupil2");
    ASSERT_NE(pupil2, nullptr);
    EXPECT_FLOAT_EQ(pupil2->u, 0.75f);
    EXPECT_FLOAT_EQ(pupil2->u2, 1.0f);
    EXPECT_FLOAT_EQ(pupil2->v2, 0.25f);
    // An 8×4 picture stored turned: 4 wide and 8 high on the page.
    const AtlasRegion* dress = atlas->findRegion("dress");
    ASSERT_NE(dress, nullptr);
    EXPECT_TRUE(dress->rotate);
    EXPECT_FLOAT_EQ(dress->u2, 0.25f);
    EXPECT_FLOAT_EQ(dress->v, 0.5f);
    EXPECT_FLOAT_EQ(dress->v2, 1.0f);
    EXPECT_EQ(atlas->findRegion("tail"), nullptr);

    DataRef d(parse(readFixture("cat.json")));
    // Slot 3 is cloth/dress_1. The uvs hold two numbers per corner, so 0 and 1 belong to the
    // bottom left corner and 4 and 5 to the top right.
    auto* region = static_cast<RegionAttachment*>(d.data->getDefaultSkin()->find(3, "dress"));
    ASSERT_NE(region, nullptr);
    // The attachment's bottom-left corner samples the page's bottom-right.
    EXPECT_FLOAT_EQ(region->uvs[0], 0.25f);
    EXPECT_FLOAT_EQ(region->uvs[1], 1.0f);
    // Its top-right corner, the page's top-left.
    EXPECT_FLOAT_EQ(region->uvs[4], 0.0f);
    EXPECT_FLOAT_EQ(region->uvs[5], 0.5f);
}

// Replaces the first occurrence of `from` in the fixture text.
std::string fixtureWith(const std::string& from, const std::string& to) {
    std::string text = readFixture("cat_skins_array.json");
    size_t at = text.find(from);
    // A miss fails the test here, and the check below keeps replace from throwing on a position
    // outside the text. The unchanged text is then returned.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(SkeletonJsonMalformed, GivesAnEmptySkeletonAndALogLine) {
    const std::string good = readFixture("cat_skins_array.json");
    // Most cases change one spot and leave the rest well formed. Where a value has to turn into a
    // number, the old array or object is kept under a key such as x or unused, so the brackets
    // still match and the reader meets the wrong type instead of a syntax error.
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"empty text", ""},
        {"root is an array", "[1, 2]"},
        {"bones not an array", fixtureWith("\"bones\": [", "\"bones\": 3, \"x\": [")},
        {"bone name a number", fixtureWith("\"name\": \"root\"", "\"name\": 7")},
        {"bone x a string", fixtureWith("\"y\": 50", "\"y\": \"fifty\"")},
        {"unknown parent", fixtureWith("\"parent\": \"root\"", "\"parent\": \"tail\"")},
        {"slot on unknown bone", fixtureWith("\"bone\": \"head\"", "\"bone\": \"tail\"")},
        {"bad colour", fixtureWith("\"color\": \"ffffffff\"", "\"color\": \"fffffz\"")},
        {"skins a number", fixtureWith("\"skins\": [", "\"skins\": 5, \"unused\": [")},
        {"attachment not an object", fixtureWith("\"body\": {\n      \"x\"", "\"body\": 4, \"body_c2\": {\n      \"x\"")},
        {"timeline not an array", fixtureWith("\"translate\": [", "\"translate\": 5, \"shear\": [")},
        {"curve of a wrong type", fixtureWith("\"curve\": \"stepped\"", "\"curve\": true")},
    };
    for (const auto& [label, text] : cases) {
        LogSink::getInstance().take();
        // Uses a reader of its own instead of parse, because the error text is read from it
        // afterwards.
        SkeletonJson reader(fixtureAtlas());
        DataRef d(reader.readSkeletonData(text, "bad.json"));
        EXPECT_TRUE(d.data->isEmpty()) << label;
        // A mistake in a curve turns up when bones, slots and skins have been read already. The
        // result must still be fully empty, not a half-read skeleton.
        EXPECT_TRUE(d.data->animations.empty() && d.data->skins.empty()) << label;
        EXPECT_FALSE(reader.getError().empty()) << label;
        auto lines = LogSink::getInstance().take();
        ASSERT_EQ(lines.size(), 1u) << label;
        EXPECT_NE(lines[0].find("bad.json"), std::string::npos) << label;
        // The empty skeleton still poses and has no box.
        Skeleton s(d.data);
        // Starts with a box that is not empty, so the check proves that getBounds resets it even
        // when it returns false.
        Rect box(1, 1, 1, 1);
        EXPECT_FALSE(s.getBounds(box)) << label;
        EXPECT_EQ(box, Rect()) << label;
    }
}

// Puts the same unknown timeline kind into two places and an unknown attachment type beside the
// dress. The rest of the skeleton must load, and the kind is logged once although it occurs twice.
TEST(SkeletonJsonMalformed, UnknownKindsAreSkippedWithOneLineEach) {
    std::string text = fixtureWith("\"translate\": [", "\"wobble\": [{\"time\": 2}], \"translate\": [");
    // Searches again after the first change, since the inserted text has moved everything behind
    // it.
    size_t at = text.find("\"rotate\": [");
    ASSERT_NE(at, std::string::npos);
    text.insert(at, "\"wobble\": [{\"time\": 0.1}], ");
    at = text.find("\"dress\": {");
    ASSERT_NE(at, std::string::npos);
    text.insert(at, "\"hologram\": {\"type\": \"hologram\"}, ");
    LogSink::getInstance().take();
    DataRef d(parse(text));
    EXPECT_FALSE(d.data->isEmpty());
    auto lines = LogSink::getInstance().take();
    int wobble = 0, hologram = 0;
    for (const auto& l : lines) {
        wobble += l.find("wobble") != std::string::npos;
        hologram += l.find("hologram") != std::string::npos;
    }
    EXPECT_EQ(wobble, 1);
    EXPECT_EQ(hologram, 1);
    EXPECT_EQ(d.data->getDefaultSkin()->find(3, "hologram"), nullptr);
    // Still counted for the duration.
    EXPECT_FLOAT_EQ(d.data->findAnimation("still1")->getDuration(), 2.0f);
    EXPECT_FLOAT_EQ(d.data->findAnimation("walk")->getDuration(), 0.4f);
}

// Three slots a, b, c on one bone; `animations` and `skin` are spliced in.
std::string threeSlots(const std::string& animations, const std::string& skin = "{}") {
    return R"({"bones": [{"name": "root"}],
               "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "root"}, {"name": "c", "bone": "root"}],
               "skins": {"default": )" + skin + R"(}, "animations": )" + animations + "}";
}

// Each offset moves a slot from its set-up index: b at 1 with offset 1 goes to place 2, and a and
// c fill the free places in order, giving a, c, b. In the second case c at 2 goes to place 1, with
// the same result; a then comes after c in the list but before it in the set-up order, so it is
// skipped.
TEST(SkeletonJsonHardening, DrawOrderEntriesOutOfOrderOrTwiceAreSkipped) {
    // Offsets must name slots in set-up order; these once looped for ever.
    const std::pair<const char*, const char*> cases[] = {
        {"a slot twice", R"([{"slot": "b", "offset": 1}, {"slot": "b", "offset": 1}])"},
        {"out of order", R"([{"slot": "c", "offset": -1}, {"slot": "a", "offset": 1}])"},
    };
    for (const auto& [label, offsets] : cases) {
        LogSink::getInstance().take();
        SkeletonJson reader;
        DataRef d(reader.readSkeletonData(threeSlots(std::string(R"({"swap": {"drawOrder": [{"time": 0.5, "offsets": )") +
                                                     offsets + "}]}}"),
                                          "order.json"));
        ASSERT_FALSE(d.data->isEmpty()) << label;
        auto lines = LogSink::getInstance().take();
        // One line for the bad entry, and the key itself survives with its good entry.
        ASSERT_EQ(lines.size(), 1u) << label;
        EXPECT_NE(lines[0].find("order.json"), std::string::npos) << label;
        EXPECT_NE(lines[0].find("skipped"), std::string::npos) << label;
        // The good entry alone: a, c, b.
        const AnimationClip* swap = d.data->findAnimation("swap");
        ASSERT_EQ(swap->drawOrder.keys.size(), 1u) << label;
        EXPECT_EQ(swap->drawOrder.keys[0].order, (std::vector<int>{0, 2, 1})) << label;
        Skeleton s(d.data);
        s.applyAnimation(*swap, 0.5f, true);
        ASSERT_EQ(s.getDrawOrder().size(), 3u);
        EXPECT_EQ(s.getDrawOrder()[1]->getName(), "c") << label;
    }
}

// A 16-bit index reaches 65535, so a mesh can have at most 65536 vertices. The last two cases sit
// around the rule from the other side: an index must also lie below the mesh's own vertex count.
TEST(SkeletonJsonHardening, MeshesThatSixteenBitIndicesCannotDrawAreLeftOut) {
    // Writes two zeros per vertex and uses the same list for uvs and vertices. Equal lengths make
    // it a plain mesh, so the vertex count is exactly the one asked for.
    auto mesh = [](size_t vertices, const std::string& triangles) {
        std::string uvs;
        for (size_t i = 0; i < vertices * 2; ++i) uvs += i ? ",0" : "0";
        return R"({"type": "mesh", "uvs": [)" + uvs + R"(], "vertices": [)" + uvs + R"(], "triangles": [)" +
               triangles + "]}";
    };
    struct Case {
        const char* label;
        std::string mesh;
        bool kept;
    };
    // The first and last rows stand on either side of the limit: 65537 vertices are refused, while
    // 65536 with the highest index 65535 are kept.
    const Case cases[] = {
        {"65537 vertices", mesh(65537, "0, 1, 65536"), false},
        {"an index past the vertices", mesh(4, "0, 1, 9"), false},
        {"65536 vertices", mesh(65536, "0, 1, 65535"), true},
    };
    for (const Case& c : cases) {
        LogSink::getInstance().take();
        SkeletonJson reader;
        DataRef d(reader.readSkeletonData(
            threeSlots("{}", R"({"a": {"box": {"width": 10, "height": 10}, "net": )" + c.mesh + "}}"), "mesh.json"));
        ASSERT_FALSE(d.data->isEmpty()) << c.label;
        Skin* skin = d.data->getDefaultSkin();
        ASSERT_NE(skin, nullptr) << c.label;
        // The plain box in the same slot must survive each time, which shows that a refused mesh
        // takes neither its skin nor its neighbours with it.
        EXPECT_NE(skin->find(0, "box"), nullptr) << c.label;
        EXPECT_EQ(skin->find(0, "net") != nullptr, c.kept) << c.label;
        auto lines = LogSink::getInstance().take();
        EXPECT_EQ(lines.size(), c.kept ? 0u : 1u) << c.label;
        if (!c.kept && !lines.empty()) {
            EXPECT_NE(lines[0].find("\"net\""), std::string::npos) << lines[0];
        }
    }
}

// A refused atlas gives a null pointer and exactly one log line, whether the text holds no page,
// starts with a property or has numbers that cannot be read.
TEST(SkeletonAtlasMalformed, RefusedWithALogLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"empty", ""},
        {"only blank lines", "\n\n  \n"},
        {"property before any page", "size: 16,16\nbody\n  xy: 0, 0\n"},
        {"bad numbers", "\ncat.png\nsize: 16,16\nbody\n  xy: a, 0\n  size: 8, 8\n"},
        {"short size", "\ncat.png\nsize: 16\n"},
    };
    for (const auto& [label, text] : cases) {
        LogSink::getInstance().take();
        EXPECT_FALSE(Atlas::parse(text, "", nullptr)) << label;
        EXPECT_EQ(LogSink::getInstance().take().size(), 1u) << label;
    }
}

// bounds gives x, y, width and height in one line, and offsets gives the trimmed offset followed
// by the original size, so 10 and 6 are the untrimmed picture. Turned by 90, the 8 × 4 region is 4
// wide and 8 high on the page: u2 is (8 + 4) / 32 and v2 is 8 / 16.
TEST(SkeletonAtlas, NewerLayoutWithBoundsAndOffsets) {
    auto atlas = Atlas::parse("cat.png\n\tsize: 32, 16\n\tfilter: Nearest, Nearest\nbody\n\tbounds: 8, 0, 8, 4\n"
                              "\toffsets: 1, 2, 10, 6\n\trotate: 90\n",
                              "skel", nullptr);
    ASSERT_TRUE(atlas);
    // The folder passed to parse is put in front of the page's name, while the name itself stays
    // as written in the atlas.
    EXPECT_EQ(atlas->getPages()[0].path, "skel/cat.png");
    EXPECT_EQ(atlas->getPages()[0].minFilter, gl::NEAREST);
    const AtlasRegion* r = atlas->findRegion("body");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->rotate);
    EXPECT_EQ(r->originalWidth, 10);
    EXPECT_FLOAT_EQ(r->offsetY, 2);
    EXPECT_FLOAT_EQ(r->u2, 12 / 32.f);  // turned: 4 wide on the page
    EXPECT_FLOAT_EQ(r->v2, 8 / 16.f);
}

}  // namespace
