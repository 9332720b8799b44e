// What a new town map holds before anyone touches it: the need hint and the
// music it picks on entry, its day or night look, the inset layout, the
// ambient motion, and how it copes with missing files.
#include "TownMapFixture.h"

#include "engine/base/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/MenuItem.h"

#include "core/SettingPanal.h"

using namespace eng;
using town_testing::TownMapTest;

namespace {

using Lines = std::vector<std::string>;

// The lists are compared whole, so the order and the number of lines matter: by day two loops
// start after the stop, by night one.
const Lines kMorning = {"music stop", "music play morning_bg.mp3 loop=1", "music play morning_birds.mp3 loop=1"};
const Lines kNight = {"music stop", "music play night_bg.mp3 loop=1"};
const Lines kDance3 = {"music play dance3.mp3 loop=1"};

class TownMapBuild : public TownMapTest {};

// A need of 14 raises a hint and 15 does not. Health is looked at first, then food, sleep and
// happiness: with sleep and happiness both at 10 the hint is 4, for sleep.
TEST_F(TownMapBuild, EntryPicksTheHintFromTheNeedsAndTheMusicFromDayNightAndTv) {
    struct Case {
        const char* name;
        int needs[4];  // health, food, happiness, sleep
        // The hint left from earlier. With no need low it stays as it was, and a 5 stays even when
        // all needs are 0.
        int hintBefore;
        bool night;
        // Channels 0 and 10 leave the choice to day or night; 3 plays its dance track in both.
        int tv;
        int hint;
        Lines music;
    };
    const Case cases[] = {
        {"health first, even with food at 0", {14, 0, 0, 0}, 0, false, 0, 1, kMorning},
        {"food", {20, 10, 20, 20}, 0, false, 10, 2, kMorning},
        {"sleep before happiness", {20, 20, 10, 10}, 0, true, 0, 4, kNight},
        {"happiness", {20, 20, 10, 20}, 0, true, 10, 3, kNight},
        {"15 is no hint: a stale one stays", {15, 15, 15, 15}, 3, false, 3, 3, kDance3},
        {"the hospital survives entry", {0, 0, 0, 0}, 5, true, 3, 5, kDance3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the state left by the one before. The framework's own SetUp and
        // TearDown enclose the loop, so the calls stay paired.
        TearDown();
        SetUp();
        setNeeds(c.needs[0], c.needs[1], c.needs[2], c.needs[3]);
        popUpNumber = c.hintBefore;
        IsNightView = c.night;
        CountTv = c.tv;
        Scene* scene = LavelScreen::createScene();  // built, no frame yet
        EXPECT_EQ(popUpNumber, c.hint);
        EXPECT_EQ(music(), c.music);
        EXPECT_TRUE(InLevelScreen);
        EXPECT_EQ(WhichLavel, 6);
        // The scene goes to the director only after the checks, which shows that building it is
        // enough to set the hint, the music and the flags.
        runScene(scene);
    }
}

TEST_F(TownMapBuild, TheMapIsBuiltInTheStateOfTheNightFlag) {
    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        TearDown();
        SetUp();
        // Has to be set before openMap(), since the look is checked as built, with no switch in
        // between.
        IsNightView = night;
        openMap();
        // The night sky shows from the first frame.
        EXPECT_EQ(map->sunSprite->getTag(), night ? LavelScreen::kMoonTag : LavelScreen::kSunTag);
        EXPECT_EQ(map->sunSprite->getFileName(), night ? "world_moon.png" : "world_sun.png");
        // The two backgrounds are complementary: one is fully opaque while the other is fully
        // transparent.
        EXPECT_EQ(map->nightBackground->getOpacity(), night ? 255 : 0);
        EXPECT_EQ(map->dayBackground->getOpacity(), night ? 0 : 255);
        EXPECT_EQ(map->nightOverlay->isVisible(), night);
        // These objects are seen at night only; object 29 below is the counterexample that stays
        // visible in both.
        for (int k : {31, 18, 39, 57, 58, 59, 60}) EXPECT_EQ(map->objects[k]->isVisible(), night) << k;
        EXPECT_TRUE(map->objects[29]->isVisible());
        // Hidden at night, the birds go on flying unseen.
        EXPECT_EQ(map->birdLayer1->isVisible(), !night);
        EXPECT_EQ(map->birdLayer2->isVisible(), !night);
        EXPECT_EQ(map->birdLayer1->getNumberOfRunningActions(), 1u);
        // The jets start hidden by day as well as by night.
        for (int j = 1; j <= LavelScreen::kFountainJets; ++j) EXPECT_FALSE(map->fountainEmitters[j]->isVisible());
    }
}

// The box of a node on the screen.
Rect onScreenBox(const Node* node) {
    return node->getNodeToWorldTransform().applyToRect(
        Rect(0, 0, node->getContentSize().width, node->getContentSize().height));
}

// Edges count as inside, so a box that ends exactly at 1024 or 768 passes.
bool insideScreen(const Rect& r) {
    return r.getMinX() >= 0 && r.getMaxX() <= 1024 && r.getMinY() >= 0 && r.getMaxY() <= 768;
}

TEST_F(TownMapBuild, TheInsetLayoutKeepsEveryPanelButtonAndTheCoinsOnTheScreen) {
    for (bool inset : {true, false}) {
        SCOPED_TRACE(inset ? "inset" : "no inset");
        TearDown();
        SetUp();
        // The picture sizes the game ships with.
        FileUtils::getInstance().addSearchPath(fixture("../../assets"));
        // The sizes are read again once the new search path is in place, and before the map lays
        // itself out with them.
        PictureSizes::getInstance().reload();
        isIphone = inset;
        I5Width = 44;
        openMap();
        // The inset narrows the map to 0.85 of its width. Backdrops are stretched by 1.25 to make
        // up for it: 0.85 x 1.25 = 1.0625, still wider than the screen.
        const float wide = inset ? 0.85f : 1.0f, backdrop = inset ? 1.25f : 1.0f;
        EXPECT_FLOAT_EQ(map->getScaleX(), wide);
        EXPECT_FLOAT_EQ(map->getScaleY(), 1);
        for (Sprite* s : {map->dayBackground, map->nightBackground, map->groundSprite})
            EXPECT_FLOAT_EQ(s->getScaleX(), backdrop);
        EXPECT_FLOAT_EQ(map->sunSprite->getScaleX(), 1);

        SettingPanal* panel = map->statusPanel;
        std::vector<const Node*> parts = {panel->coinBox, panel->coinLabel};
        // Button tags run from 1 to 10 and serve as the index, so slot 0 is not used here.
        for (int tag = 1; tag <= 10; ++tag) parts.push_back(panel->buttons[tag]);
        for (const Node* part : parts) {
            const Rect box = onScreenBox(part);
            // Without the inset the health button and the coins stick out.
            const bool cutOff = part == panel->buttons[1] || part == panel->coinBox || part == panel->coinLabel;
            // With the inset every part must fit. Without it the three named parts must stick out,
            // so the test also fails if one of them starts to fit.
            EXPECT_EQ(insideScreen(box), inset || !cutOff)
                << part->getTag() << " at " << box.getMinX() << ".." << box.getMaxX();
        }
        // The backdrops still fill the screen.
        EXPECT_TRUE(onScreenBox(map->dayBackground).containsPoint(Vec2(0, 0)));
        // Two opposite corners are enough, because an upright box that holds both holds the whole
        // screen.
        EXPECT_TRUE(onScreenBox(map->dayBackground).containsPoint(Vec2(1024, 768)));
    }
}

TEST_F(TownMapBuild, AmbientLifeTurnsAtItsOwnSpeedsAndOnlyTheMovingObjectsRunActions) {
    openMap();
    const float bird1 = map->birdLayer1->getRotation(), bird2 = map->birdLayer2->getRotation();
    const float cloud1 = map->cloudLayer1->getRotation(), cloud2 = map->cloudLayer2->getRotation();
    EXPECT_GE(bird1, -361);
    EXPECT_LE(bird1, 361);
    // 180 frames are 3 seconds, so -6 and 4 degrees mean -2 and about 1.33 degrees a second for
    // the birds.
    step(3 * 60);
    EXPECT_NEAR(map->birdLayer1->getRotation() - bird1, -6, 0.05);
    EXPECT_NEAR(map->birdLayer2->getRotation() - bird2, 4, 0.05);
    const float c1 = map->cloudLayer1->getRotation() - cloud1, c2 = map->cloudLayer2->getRotation() - cloud2;
    // Only the amount is fixed, about 1.71 and 1.09 degrees in 3 seconds. The direction may be
    // either, but the product below must be positive, so both cloud layers turn the same way.
    EXPECT_NEAR(std::fabs(c1), 3 * 2 / 3.5f, 0.05);
    EXPECT_NEAR(std::fabs(c2), 3 * 2 / 5.5f, 0.05);
    EXPECT_GT(c1 * c2, 0);  // one common sense

    // Only the squashing, bobbing and rocking objects and the two
    // two-frame animations run actions; the others take taps.
    for (int k = 1; k <= LavelScreen::kObjects; ++k) {
        const bool moving = k == 8 || k == 11 || k == 13 || k == 16 || k == 30 || k == 38;
        EXPECT_EQ(map->objects[k]->getNumberOfRunningActions(), moving ? 1u : 0u) << k;
    }
    EXPECT_EQ(map->objects[11]->getFileName(), "coloring_cat_1.png");
    // 36 frames bring the clock from 3.0 to 3.6 seconds, past the half-second change from the
    // first picture to the second.
    step(36);  // into the second half second
    EXPECT_EQ(map->objects[11]->getFileName(), "coloring_cat_2.png");
    EXPECT_EQ(map->objects[13]->getFileName(), "dancer_doded_speaker_2.png");
}

TEST_F(TownMapBuild, ParkedObjectsAndTheEleventhBirdsNeverComeIntoView) {
    openMap();
    const Rect screen(0, 0, 1024, 768);
    std::vector<const Node*> parked = {map->objects[9], map->objects[44], map->objects[45], map->objects[46],
                                       map->birds1[11], map->birds2[11]};
    // 120 steps of 3 degrees. Since 7 and 11 share no factor with 120, each bird layer also passes
    // through all 120 angles once, in a different order from the world's.
    for (int turn = 0; turn < 360; turn += 3) {
        map->worldLayer->setRotation(float(turn));
        map->birdLayer1->setRotation(float(turn * 7 % 360));
        map->birdLayer2->setRotation(float(turn * 11 % 360));
        for (const Node* item : parked) {
            // A bounding box is given in the parent's space, so it is the parent's transform that
            // carries it to the screen.
            const Rect box = item->getParent()->getNodeToWorldTransform().applyToRect(item->getBoundingBox());
            // Guards against an empty box, which could miss the screen without proving anything.
            ASSERT_GT(box.size.width, 0);
            EXPECT_FALSE(screen.intersectsRect(box)) << turn;
        }
    }
}

TEST_F(TownMapBuild, MissingBirdsAndJetsStillBuildAndTheBirdsAreParsedOncePerRun) {
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "bird files present" : "no bird files");
        TearDown();
        SetUp();
        // Replaces the whole list of search paths, so the bird files in other folders can no
        // longer be found.
        if (!present) FileUtils::getInstance().setSearchPaths({fixture("")});
        openMap();
        ASSERT_NE(map->birds2[11], nullptr);
        EXPECT_EQ(map->birds1[3]->getTag(), 1);
        // The second flock is mirrored, which shows as a negative horizontal scale.
        EXPECT_FLOAT_EQ(map->birds2[3]->getScaleX(), -1);
        // Without its files a bird is the placeholder skeleton, which flies too.
        EXPECT_EQ(map->birds1[3]->getSkeletonData()->isPlaceholder(), !present);
        EXPECT_NE(map->birds1[3]->findAnimation("fly"), nullptr);
        // No fountain plists: the jets are there and never emit.
        for (int j = 1; j <= LavelScreen::kFountainJets; ++j) {
            ASSERT_NE(map->fountainEmitters[j], nullptr);
            EXPECT_FALSE(map->fountainEmitters[j]->isActive());
            // The jets are children of object 20, so they turn and move with it.
            EXPECT_EQ(map->fountainEmitters[j]->getParent(), map->objects[20]);
        }
        SkeletonDataHolder* parsed = LavelScreen::birdCache().get("BirdName");
        ASSERT_NE(parsed, nullptr);
        // A second map in the same run parses nothing.
        openMap();
        // The same pointer as before means the cached skeleton was reused, the placeholder
        // included; the next check shows that the new map's birds draw on it too.
        EXPECT_EQ(LavelScreen::birdCache().get("BirdName"), parsed);
        EXPECT_EQ(map->birds1[1]->getSkeletonData(), parsed->getSkeletonData());
    }
}

}  // namespace
