/*
 * Builds the town map as two large discs, the near world and the scenery behind it, which turn
 * about one centre below the screen while the cat stays near the middle. The cat actor drives the
 * walk and turns the discs through hooks. A touch is offered to birds, sun, hint and cat when it
 * begins, and to trees and objects when it ends. A tapped object's number is kept in tappedObject
 * and dispatched after a delay to a mini-game, a shop, the kitchen or a farm plot. The farm's
 * pictures follow the state in FarmPlots, with one scheduled check for each growing plot.
 */
#include "town/LavelScreen.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/ListenTouches.h"
#include "engine/core/Touch.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/nodes/Sprite.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/HomeMusic.h"
#include "core/ImageChange.h"
#include "core/MakeScene.h"
#include "core/NativeInterface.h"
#include "core/Screens.h"
#include "core/SettingPanal.h"
#include "home/CatActor.h"
#include "home/CatProfile.h"
#include "town/FarmPlots.h"
#include "town/FarmShop.h"

using namespace eng;

namespace {

// ---------------------------------------------------------------- geometry

// Both world layers turn about one centre, 1727 points below the screen.
const Size kWorldSize(4000, 4000);
// A disc's own centre (2000, 2000) lies on this point, so before any turning object 24 at (2070,
// 3844) shows at (512 + 70, -1727 + 1844) = (582, 117) on the map.
const Vec2 kWorldCentre(512, -1727);
const Vec2 kScreenCentre(512, 384);
const Vec2 kRimAnchor(0.5f, 0);       // rim items stand on their bottom centre
const Vec2 kSunPlace(512, 600);
const Vec2 kCatPlace(500, 48);

constexpr int kGroundZ = 4;
constexpr int kWorldZ = 5;
constexpr int kOverlayZ = 999;
constexpr int kBirdZ = 10;
constexpr int kCloudZ = 999;

// Horizontal inset on the wide layout: the map as a whole, and the sky and
// ground under it so they still fill the screen.
constexpr float kInsetScale = 0.85f;
// Multiplied with the map's own inset this gives 0.85 * 1.25 = 1.0625, a little wider than the
// unscaled pictures.
constexpr float kBackdropScale = 1.25f;

// ---------------------------------------------------------------- what stands on the disc

struct Placed {
    // Positions are in the disc's space. The rotation follows the place on the rim so that the
    // item stands upright when the disc brings it to the top: about 0 at the top, about 90 at the
    // right side, about 180 at the bottom.
    const char* picture;
    float rotation;
    Vec2 position;
};

// Object k is row k; row 0 makes nothing.
const Placed kObjectRows[LavelScreen::kObjects + 1] = {
    {"", 0, {0, 0}},
    {"fencing_1.png", 131, {3424.16f, 748.925f}},
    {"fencing_2.png", 160, {2638.123f, 177.46f}},
    {"fencing_brown.png", -97, {53.52f, 1758.6f}},
    {"big_tree.png", 85, {3917.322f, 2343.376f}},
    {"orange_plant_1.png", -115, {114.68f, 1572.08f}},
    {"building_1.png", 60, {3607.676f, 3033.801f}},
    {"car_racing.png", 184, {2020.014f, 170}},
    {"car.png", 184, {2020.014f, 170}},
    {"cauliflower_1.png", -95, {999956.3f, 1985.96f}},  // parked out of the world
    {"cloth_store.png", 217, {768.587f, 613.976f}},
    {"coloring_cat_1.png", 196, {1401.213f, 205}},
    {"dancer_doded.png", 231, {512.44f, 819}},
    {"dancer_doded_speaker_1.png", 231, {512.44f, 819}},
    {"farm_land_1.png", -80, {144.32f, 2396.88f}},
    {"farm_land_2.png", -92, {100.6f, 1905.76f}},
    {"balloons.png", 163, {2546.551f, -152.49f}},
    {"bella_builder.png", 117, {3688.934f, 1120.423f}},
    {"bella_builder_light_on.png", 117, {3688.934f, 1120.423f}},
    {"food_store.png", 140, {3099.944f, 433}},
    {"fountain.png", 153, {2804.77f, 383}},
    {"fruit_ninja.png", -45, {777.663f, 3365.72f}},
    {"hugry_kitten.png", 13, {2428.607f, 3817.906f}},
    {"jumper_lucy.png", -62, {368.034f, 2881.589f}},
    {"doded_house.png", 0, {2070, 3844}},
    {"lamp.png", 120, {3572.44f, 893.035f}},
    {"leo_d_juicer.png", -12, {1603.286f, 3769.036f}},
    {"light_tower.png", 107, {3756.736f, 1323.105f}},
    {"math_meow.png", 45, {3247.654f, 3402.825f}},
    {"memory_fun.png", 65, {3769.847f, 2780.761f}},
    {"memory_fun_char.png", 65, {3769.847f, 2780.761f}},
    {"memory_fun_light_on.png", 65, {3769.847f, 2780.761f}},
    {"milk_the_moo.png", -118, {321.344f, 1143}},
    {"mobile_shop.png", 105, {3822.849f, 1598.519f}},
    {"pond.png", 22, {2755.971f, 3634.415f}},
    {"pop_the_balloon.png", 163, {2550.124f, 185.62f}},
    {"pumkin_1.png", -80, {70.341f, 2334.4f}},
    {"space_station.png", -30, {1109.005f, 3700}},
    {"space_shuttle.png", 45, {3556.993f, 3521.046f}},
    {"space_station_light_on.png", -30, {1109.005f, 3700}},
    {"space_shooter.png", -45, {962.939f, 3644.455f}},
    {"stick_cat.png", 85, {3878.463f, 2151.154f}},
    {"table.png", 129, {3317.499f, 794.972f}},
    {"tomato_plant_1.png", -102, {55.76f, 1638.76f}},
    {"tree_1_big.png", -13, {112428.61f, 3817.906f}},  // parked out of the world
    {"tree_1_small.png", -13, {112428.61f, 3817.906f}},
    {"tree_2_big.png", -13, {112428.61f, 3817.906f}},
    {"whake_the_molly_hole.png", 23, {2946.266f, 3618.497f}},
    {"whake_the_molly.png", 23, {2949.593f, 3636.221f}},
    {"building_2.png", 80, {3835.056f, 2526.77f}},
    {"building_3.png", 190, {1661.351f, 118.998f}},
    {"lamp.png", 135, {3280.32f, 562.035f}},
    {"tomato_plant_1.png", -95, {73.76f, 1733.76f}},
    {"orange_plant_1.png", -80, {41.404f, 2233.54f}},
    {"pumkin_1.png", -80, {84.341f, 2420.4f}},
    {"pumkin_1.png", -80, {99.341f, 2494.4f}},
    {"tomato_plant_1.png", -75, {111.507f, 2554.76f}},
    {"lamp_light_on.png", 120, {3572.44f, 893.035f}},
    {"lamp_light_on.png", 135, {3280.32f, 562.035f}},
    {"light_tower_on.png", 107, {3756.736f, 1323.105f}},
    {"dancer_doded_speaker_light_on.png", 231, {512.44f, 819}},
    {"cauliflower_1.png", -95, {56.307f, 1985.96f}},
    {"cauliflower_1.png", -95, {56.307f, 1905.199f}},
    {"cauliflower_1.png", -95, {56.307f, 1825.699f}},
};

// Lit versions drawn over their day objects, in the order they are switched.
constexpr int kNightLights[] = {31, 18, 39, 57, 58, 59, 60};

// A row for items whose picture is chosen elsewhere. These tables start at 0 while the sprite
// arrays start at 1, so sprite i reads row i - 1.
struct Turned {
    float rotation;
    Vec2 position;
};

const Turned kBigTree2Rows[LavelScreen::kBigTrees2] = {
    {15, {2701.277f, 3825.48f}},  {45, {3455.799f, 3275.98f}},  {50, {3528.956f, 3192.98f}},
    {92, {3965.996f, 1997.512f}}, {95, {3901.152f, 1938.015f}}, {95, {3949.622f, 1860.3f}},
    {205, {1217.766f, 219.285f}}, {206, {1129.729f, 307.245f}}, {214, {1013.71f, 336.382f}},
    {215, {911.778f, 418.87f}},   {-9, {1783.777f, 3958.664f}},
};
const Turned kSmallTree2Rows[LavelScreen::kSmallTrees2] = {
    {15, {2754.59f, 3807.336f}},  {49, {3518.205f, 3260.646f}}, {205, {1141.909f, 213.79f}},
    {210, {1045.23f, 274.902f}},  {215, {937.025f, 346.182f}},  {-10, {1726.923f, 3941.52f}},
    {-7, {1843.59f, 3949.52f}},
};
const Turned kSmallTree1Rows[LavelScreen::kSmallTrees1] = {
    {-110, {137.233f, 1337.764f}}, {-106, {191.733f, 1388.427f}}, {-85, {68.341f, 2161.556f}},
    {-80, {143, 2635.986f}},       {-55, {505.306f, 3283.792f}},  {-55, {716.208f, 3215.797f}},
};
const Turned kBigTree1Rows[LavelScreen::kBigTrees1] = {
    {-106, {126.613f, 1439.053f}},
    {-87, {40.989f, 2088.689f}},
    {-75, {165.908f, 2703.932f}},
    {-55, {439.846f, 3192.852f}},
};

// Back picture i is row i; the names list has the empty entry 0 in front.
const Placed kBackRows[LavelScreen::kBackPictures + 1] = {
    {"", 0, {0, 0}},
    {"world_back_1.png", 0, {2120.542f, 3924.802f}},
    {"world_back_1.png", 20, {2653.551f, 3824.54f}},
    {"world_back_1.png", -16, {1537.503f, 3875.541f}},
    {"world_back_1.png", -35, {936.586f, 3620.822f}},
    {"world_back_2.png", 170, {2360.536f, 161.011f}},
    {"world_back_3.png", 200, {1232.988f, 307.481f}},
    {"world_back_3.png", 250, {376.481f, 1173.33f}},
    {"world_back_4.png", -90, {71.909f, 2035.653f}},
    {"world_back_4.png", -80, {132.962f, 2484.779f}},
    {"world_back_4.png", -60, {329.76f, 2988.203f}},
    {"world_back_4.png", 130, {3451.914f, 682.177f}},
    {"world_back_4.png", 120, {3821.674f, 1266.408f}},
    {"world_back_4.png", 90, {3913.75f, 1837.36f}},
    {"world_back_4.png", 65, {3786.63f, 2739.865f}},
    {"world_back_4.png", 50, {3492.63f, 3225.865f}},
};

// Birds 1 to 10 of each bird layer; bird 11 stays at its layer's origin.
const Turned kBirdRows[10] = {
    {0, {2003.064f, 4275.195f}},    {40, {3274.453f, 3809.662f}}, {53, {3898.874f, 3260.116f}},
    {90, {4293.395f, 2412.008f}},   {120, {3792.492f, 521.476f}}, {-166, {1946.89f, -347.733f}},
    {-145, {486.977f, 223.971f}},   {-122, {-21.73f, 1232.346f}}, {-72, {-143.185f, 2437.677f}},
    {-58, {346.926f, 3495.022f}},
};

const Turned kCloudRows[LavelScreen::kCloudsPerLayer] = {
    {0, {1558.508f, 4322.09f}},     {0, {1816.255f, 4244.39f}},     {0, {2148.672f, 4319.747f}},
    {23, {2529.137f, 4172.878f}},   {19, {2807.698f, 4115.442f}},   {21, {3007.464f, 4027.937f}},
    {43, {3328.587f, 3956.481f}},   {42, {3439.096f, 3734.413f}},   {43, {3705.062f, 3391.762f}},
    {67, {4071.317f, 3215.813f}},   {68, {4339.325f, 2658.674f}},   {90, {4268.349f, 2122.467f}},
    {90, {4368.007f, 1964.064f}},   {90, {4212.607f, 1647.579f}},   {119, {4258.207f, 1121.636f}},
    {120, {3861.744f, 670.743f}},   {143, {3640.917f, 284.381f}},   {145, {3268.193f, -112.635f}},
    {175, {2380.704f, -348.415f}},  {176, {2204.634f, -427.608f}},  {-165, {1739.576f, -417.103f}},
    {-166, {1271.775f, -251.376f}}, {-145, {862.027f, -180.246f}},  {-145, {711.608f, -9.049f}},
    {-121, {159.888f, 369.216f}},   {-121, {-24.551f, 716.414f}},   {-121, {-61.735f, 929.797f}},
    {-98, {-346.043f, 1713.18f}},   {-98, {-254.62f, 2014.52f}},    {-71, {-173.515f, 2659.356f}},
    {-48, {71.217f, 3194.218f}},    {-50, {156.733f, 3447.21f}},    {-48, {567.291f, 3718.428f}},
    {-23, {669.361f, 4005.227f}},   {-23, {1016.24f, 4143.655f}},   {-22, {1308.543f, 4173.995f}},
};
constexpr int kCloudPictures = 3;
constexpr int kBirdSkins = 5;

// ---------------------------------------------------------------- motion

constexpr float kBirdBob = 10, kBirdBobTime = 0.5f;
// The bird layers turn in opposite directions and at different speeds: 2 degrees a second one way,
// 2 degrees in 1.5 seconds the other.
constexpr float kBirdTurn1 = -2, kBirdTurn1Time = 1;
constexpr float kBirdTurn2 = 2, kBirdTurn2Time = 1.5f;
constexpr float kCloudTurn = 2, kCloud1Time = 3.5f, kCloud2Time = 5.5f;
constexpr float kFrameTime = 0.5f;

// Edge turning while the cat is held near a side: 2 degrees per 0.1 s.
constexpr float kEdgeRight = 880, kEdgeLeft = 135;
// This makes 20 degrees a second, so a full turn of the world takes 18 seconds.
constexpr float kEdgeTurn = 2, kEdgeTurnTime = 0.1f;

// The sun sinks, changes and rises; the sky fades in the second half.
constexpr float kSunDip = 400, kSunDipTime = 0.3f;
// The delay equals kSunDipTime, so the sky starts to change just as the sun reaches its lowest
// point and is done when the sun is back up.
constexpr float kSkyDelay = 0.3f, kSkyFade = 0.3f;

// Entry 0 is unused. The places are in the fountain's own space, because the jets are its
// children.
const Vec2 kJetPlaces[LavelScreen::kFountainJets + 1] = {{0, 0}, {195, 355}, {220, 170}, {240, 170}};

// ---------------------------------------------------------------- tap sounds

// Objects without a row play "btn.mp3"; a null sound is silence.
struct TapSound {
    // Both ends belong to the range, and no two ranges overlap, so the order of the rows doesn't
    // matter.
    int first, last;
    const char* sound;
};
const TapSound kTapSounds[] = {
    {6, 6, "building_touch.mp3"},   {49, 50, "building_touch.mp3"}, {7, 7, "car_start.mp3"},
    {10, 10, "cloth_shop.mp3"},     {11, 11, nullptr},              {12, 12, "music_game.mp3"},
    {14, 15, "farm.mp3"},           {16, 16, "balloon.mp3"},        {35, 35, "balloon.mp3"},
    {17, 18, "bell builder.mp3"},   {19, 19, "food_place.mp3"},     {21, 21, "fruit_ninja.mp3"},
    {22, 22, "hungry kitchen.mp3"}, {23, 23, "jumper_doded.mp3"},   {24, 24, nullptr},
    {34, 34, nullptr},              {26, 26, "juicer.mp3"},         {28, 28, "math meow.mp3"},
    {31, 31, "car_match.mp3"},      {32, 32, "cow.mp3"},            {33, 33, "phone_store.mp3"},
    {37, 40, "rocket_launch.mp3"},  {41, 41, "stick cat.mp3"},      {47, 48, "whack the molly.mp3"},
};
constexpr const char* kDefaultTapSound = "btn.mp3";
constexpr const char* kColoringCatSound = "coloring_cat.mp3";
constexpr int kColoringCat = 11;
constexpr int kFirstTappableObject = 4;  // the fences 1 to 3 take no taps

// A null result and a missing row differ: object 24 has a row with a null sound and stays silent,
// while object 42 has no row and gets "btn.mp3".
const char* tapSound(int k) {
    for (const TapSound& row : kTapSounds)
        if (k >= row.first && k <= row.last) return row.sound;
    return kDefaultTapSound;
}

// A 4000 x 4000 layer that shares the world's centre and turns about it.
Layer* worldSizedLayer(const Vec2& position) {
    Layer* layer = Layer::create();
    layer->setContentSize(kWorldSize);
    // With the anchor ignored, a layer's position would mean its lower left corner. Both this and
    // the middle anchor are needed for the position to be the point the layer turns about.
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    layer->setPosition(position);
    return layer;
}

Sprite* rimSprite(Node* parent, const char* picture) {
    Sprite* sprite = Sprite::create(picture);
    sprite->setAnchorPoint(kRimAnchor);
    parent->addChild(sprite, 0);
    return sprite;
}

// The squash of a tapped tree or object, 1.5 s in all.
void shake(Node* node) {
    // While this runs the node has an action more than at rest, and tapTree and tapObject use that
    // count to leave a shaking item alone. It ends at scale 1, so repeated taps don't add up.
    node->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.5f, 1, 0.9f)),
                                     EaseBounceOut::create(ScaleTo::create(1, 1, 1))));
}

Action* forever(FiniteTimeAction* there, FiniteTimeAction* back) {
    return RepeatForever::create(Sequence::create(there, back));
}

// Two pictures swapped every half second, without end, as one action.
void animateFrames(Sprite* sprite, const char* pattern) {
    // The number of actions matters: tapObject takes exactly one running action on the colouring
    // cat to mean that it is idle. Splitting the animation into two actions would make the cat
    // look busy for good.
    Animation* animation = Animation::create();
    for (int n = 1; n <= 2; ++n) animation->addSpriteFrameWithFile(numberedName(pattern, n));
    animation->setDelayPerUnit(kFrameTime);
    sprite->runAction(RepeatForever::create(Animate::create(animation)));
}

void fade(Sprite* sprite, float delay, float time, bool in) {
    // The cast is needed because the two branches create different action classes, and the
    // conditional expression must have one type.
    FiniteTimeAction* change = in ? static_cast<FiniteTimeAction*>(FadeIn::create(time)) : FadeOut::create(time);
    sprite->runAction(Sequence::create(DelayTime::create(delay), change));
}

}  // namespace

// ================================================================ build

LavelScreen::LavelScreen() : PanelScreen(ScreenKind::LavelScreen) {}
// Defined here, where CatActor is a complete type, as the owning pointer needs in order to delete
// it.
LavelScreen::~LavelScreen() = default;

Scene* LavelScreen::createScene() { return makeScene<LavelScreen>(); }

// One cache serves every map made during the run. addBirds looks in it first and loads the
// skeleton files only when the entry is absent.
SkeletonCache& LavelScreen::birdCache() {
    // Never destroyed: birds may outlive the statics at exit.
    static SkeletonCache* cache = new SkeletonCache();
    return *cache;
}

// The order of the steps carries dependencies. The world layer must exist before anything is put
// on the disc, the objects before restoreFarm changes their pictures and before the fountain gets
// its jets, and the overlay, lights and birds before buildNight switches them.
bool LavelScreen::init() {
    // The layer, WhichLavel 6 and the status panel at z 1000.
    if (!PanelScreen::init()) return false;
    NativeInterface::LoginToGameCenter();
    setName(kTownMapName);

    InLevelScreen = true;
    CatHooks hooks;
    // The hooks read the map's members when they are called. At this point the objects don't exist
    // yet, so passing the fountain sprite itself would hand over an empty pointer. Capturing the
    // map is fine because the map owns the actor.
    hooks.fountain = [this]() -> Node* { return objects[kFountainObject]; };
    hooks.fountainState = [this] { return fountainState; };
    hooks.turnWorld = [this](double degrees) { turnWorld(degrees); };
    hooks.stopWorld = [this] { stopWorld(); };
    _cat = std::make_unique<CatActor>(this, statusPanel, CatProfile::TownMap(), std::move(hooks));
    _cat->ApplyEntryRule();
    // At night buildNight starts the music later, so it is started once on either path.
    if (!IsNightView) playTownMapMusic();

    listenTouches(this, /*swallow=*/false);

    dayBackground = createSprite(this, "world_bg_day.png", kScreenCentre, 0, 0);
    nightBackground = createSprite(this, "world_bg_night.png", kScreenCentre, 0, 0);
    // The night sky lies over the day sky and is kept transparent, not hidden, because the change
    // between them is made by fading the opacity.
    nightBackground->setOpacity(0);

    backLayer = worldSizedLayer(kWorldCentre);
    addChild(backLayer, 0);
    addBackPictures();

    sunSprite = createSprite(this, "world_sun.png", kSunPlace, kSunTag, 0);
    groundSprite = createSprite(this, "world_ground.png", kScreenCentre, 0, kGroundZ);

    worldLayer = worldSizedLayer(kWorldCentre);
    addChild(worldLayer, kWorldZ);
    addAmbientLayers();
    addObjects();
    // Must follow addObjects: it reaches the plants through the objects array, and with empty
    // entries it would only log and leave each plot without its picture.
    restoreFarm();
    placeObjects();
    addTrees();

    _cat->Build();
    // The first walk starts from where the cat stands.
    _cat->walkPosition = kCatPlace;
    _cat->NormalAnimation();
    _cat->ScheduleIdleStep();
    schedule([this](float) { wheelRotate(); }, kWheelKey);

    nightOverlay = createSprite(this, "bdr_light_off_overlay.png", kScreenCentre, 0, kOverlayZ);
    nightOverlay->setScale(1);
    nightOverlay->setVisible(false);

    _cat->ArmHint();
    startFrameAnimations();
    addFountainEmitters();
    if (IsNightView) buildNight();

    // Scaling the map shrinks its children too, so the two skies and the ground are widened again
    // by themselves. Touches need no correction of their own, since toMap converts through this
    // scale.
    if (isIphone) {
        setScaleX(kInsetScale);
        for (Sprite* backdrop : {dayBackground, nightBackground, groundSprite}) backdrop->setScaleX(kBackdropScale);
    }
    return true;
}

void LavelScreen::addBackPictures() {
    // Entry 0 stays empty so that a picture's number, its name, its table row and its sprite share
    // one index.
    backNames.assign(kBackPictures + 1, "");
    for (int i = 1; i <= kBackPictures; ++i) backNames[size_t(i)] = kBackRows[i].picture;
    for (int i = 1; i <= kBackPictures; ++i) backSprites[i] = rimSprite(backLayer, backNames[size_t(i)].c_str());
    for (int i = 1; i <= kBackPictures; ++i) backSprites[i]->setRotation(kBackRows[i].rotation);
    for (int i = 1; i <= kBackPictures; ++i) backSprites[i]->setPosition(kBackRows[i].position);
}

void LavelScreen::addAmbientLayers() {
    // This is the world layer's own centre, (2000, 2000). The cloud and bird layers are placed on
    // it, so they are carried along as the world turns and also turn about the same centre by
    // themselves.
    const Vec2 middle(worldLayer->getContentSize().width / 2, worldLayer->getContentSize().height / 2);
    cloudLayer1 = worldSizedLayer(middle);
    worldLayer->addChild(cloudLayer1, 0);
    cloudLayer2 = worldSizedLayer(middle);
    worldLayer->addChild(cloudLayer2, 0);
    birdLayer1 = worldSizedLayer(middle);
    worldLayer->addChild(birdLayer1, 0);
    // A random start angle spreads the birds differently on each visit, although their places
    // within the layer are fixed.
    birdLayer1->setRotation(float(random(-360, 360)));
    birdLayer2 = worldSizedLayer(middle);
    worldLayer->addChild(birdLayer2, 0);
    birdLayer2->setRotation(float(random(-360, 360)));
    addBirds();
    addClouds();
}

void LavelScreen::addBirds() {
    SkeletonCache& cache = birdCache();
    SkeletonDataHolder* holder = cache.get("BirdName");
    if (!holder) {
        holder = SkeletonDataHolder::createWithFiles("Duck_hunter_bird_ps-01.json", "Duck_hunter_bird_ps-01.atlas", 1);
        cache.insert("BirdName", holder);
    }
    // Makes one bird that flaps without end and bobs 10 points down and up again, so it never
    // drifts from its place. The birds of the second layer are mirrored by a negative x scale, as
    // that layer turns the other way.
    auto makeBird = [holder](Layer* layer, bool mirrored) {
        SkeletonAnimation* bird = SkeletonAnimation::createWithHolder(holder);
        bird->addAnimation(0, "fly", true, 0);
        bird->setTag(1);
        // The remainder is 0 to 4, so the skins are b1 to b5; a random value of 12 gives 12 % 5 +
        // 1 = 3, skin b3. The remainder is taken before the cast, so it can't become negative.
        bird->setSkin(numberedName("b%d", int(RandomSource::getInstance().arc4random() % kBirdSkins) + 1));
        if (mirrored) bird->setScale(-1, 1);
        layer->addChild(bird, kBirdZ);
        bird->runAction(forever(MoveBy::create(kBirdBobTime, Vec2(0, -kBirdBob)),
                                MoveBy::create(kBirdBobTime, Vec2(0, kBirdBob))));
        return bird;
    };
    for (int i = 1; i <= kBirdsPerLayer; ++i) birds1[i] = makeBird(birdLayer1, false);
    for (int i = 1; i <= kBirdsPerLayer; ++i) birds2[i] = makeBird(birdLayer2, true);
    // Starts at 2 because the first row's rotation is 0, which a new bird already has. The loop
    // for the positions has to start at 1.
    for (int i = 2; i <= 10; ++i) {
        birds1[i]->setRotation(kBirdRows[i - 1].rotation);
        birds2[i]->setRotation(kBirdRows[i - 1].rotation);
    }
    for (int i = 1; i <= 10; ++i) {
        birds1[i]->setPosition(kBirdRows[i - 1].position);
        birds2[i]->setPosition(kBirdRows[i - 1].position);
    }
    birdLayer1->runAction(RepeatForever::create(RotateBy::create(kBirdTurn1Time, kBirdTurn1)));
    birdLayer2->runAction(RepeatForever::create(RotateBy::create(kBirdTurn2Time, kBirdTurn2)));
}

void LavelScreen::addClouds() {
    auto makeCloud = [](Layer* layer) {
        Sprite* cloud = Sprite::create(numberedName("world_cloud_%d.png", random(1, kCloudPictures)));
        layer->addChild(cloud, kCloudZ);
        cloud->setScale(1);
        cloud->setVisible(true);
        return cloud;
    };
    for (int i = 1; i <= kCloudsPerLayer; ++i) clouds1[i] = makeCloud(cloudLayer1);
    for (int i = 1; i <= kCloudsPerLayer; ++i) clouds2[i] = makeCloud(cloudLayer2);
    // The first three rows have rotation 0, so turning starts with cloud 4.
    for (int i = 4; i <= kCloudsPerLayer; ++i) {
        clouds1[i]->setRotation(kCloudRows[i - 1].rotation);
        clouds2[i]->setRotation(kCloudRows[i - 1].rotation);
    }
    for (int i = 1; i <= kCloudsPerLayer; ++i) {
        clouds1[i]->setPosition(kCloudRows[i - 1].position);
        clouds2[i]->setPosition(kCloudRows[i - 1].position);
    }
    // One coin toss decides the direction for both layers. They take the same step in 3.5 and 5.5
    // seconds, so they drift the same way but slide past each other.
    const float step = random(1, 2) == 1 ? kCloudTurn : -kCloudTurn;
    cloudLayer1->runAction(RepeatForever::create(RotateBy::create(kCloud1Time, step)));
    cloudLayer2->runAction(RepeatForever::create(RotateBy::create(kCloud2Time, step)));
}

void LavelScreen::addObjects() {
    objectNames.assign(kObjects + 1, "");
    for (int k = 1; k <= kObjects; ++k) objectNames[size_t(k)] = kObjectRows[k].picture;
    // The sprites are made in the order of their numbers and share one z, with a lit picture
    // always after its day object in the table.
    for (int k = 1; k < int(objectNames.size()); ++k) objects[k] = rimSprite(worldLayer, objectNames[size_t(k)].c_str());
}

void LavelScreen::placeObjects() {
    for (int k = 1; k <= kObjects; ++k) objects[k]->setRotation(kObjectRows[k].rotation);
    for (int k = 1; k <= kObjects; ++k) objects[k]->setPosition(kObjectRows[k].position);

    // These four objects now have an action that never ends, so tapObject finds them busy every
    // time and passes the tap on to later objects. Giving another object an endless action here
    // would take away its taps in the same way.
    objects[16]->runAction(forever(ScaleTo::create(0.5f, 1, 0.97f), ScaleTo::create(0.5f, 1, 1)));
    objects[8]->runAction(forever(ScaleTo::create(0.5f, 1, 0.97f), ScaleTo::create(0.5f, 1, 1)));
    objects[38]->runAction(forever(MoveBy::create(1, Vec2(0, 50)), MoveBy::create(1, Vec2(0, -50))));
    objects[30]->runAction(forever(RotateBy::create(1, -10), RotateBy::create(1, 10)));

    // The map is always built in its day look; buildNight shows the lights afterwards when the
    // night view is on.
    for (int k : kNightLights) objects[k]->setVisible(false);
}

void LavelScreen::addTrees() {
    // Describes one kind of tree, so that the same three loops can build the four kinds. The
    // sprites pointer leads to the member array that tapTree searches later.
    struct Group {
        const char* picture;
        Sprite** sprites;
        const Turned* rows;
        int count;
    };
    const Group groups[] = {
        {"tree_2_big.png", treeBig2, kBigTree2Rows, kBigTrees2},
        {"tree_2_small.png", treeSmall2, kSmallTree2Rows, kSmallTrees2},
        {"tree_1_small.png", treeSmall1, kSmallTree1Rows, kSmallTrees1},
        {"tree_1_big.png", treeBig1, kBigTree1Rows, kBigTrees1},
    };
    for (const Group& g : groups) {
        for (int i = 1; i <= g.count; ++i) g.sprites[i] = rimSprite(worldLayer, g.picture);
        for (int i = 1; i <= g.count; ++i) g.sprites[i]->setRotation(g.rows[i - 1].rotation);
        for (int i = 1; i <= g.count; ++i) g.sprites[i]->setPosition(g.rows[i - 1].position);
    }
}

void LavelScreen::startFrameAnimations() {
    animateFrames(objects[kColoringCat], "coloring_cat_%d.png");
    animateFrames(objects[13], "dancer_doded_speaker_%d.png");
}

// A jet that can't be created leaves its slot empty and the others still work; tapFountain tests
// each slot before using it.
void LavelScreen::addFountainEmitters() {
    for (int j = 1; j <= kFountainJets; ++j) {
        // A missing or damaged plist gives an emitter that never emits.
        ParticleSystemQuad* jet = ParticleSystemQuad::create(numberedName("Fountain%d.plist", j));
        if (!jet) {
            log("LavelScreen: no fountain jet %d", j);
            continue;
        }
        objects[kFountainObject]->addChild(jet, 0);
        // Live drops follow the fountain as the world turns.
        jet->setPositionType(ParticleSystem::PositionType::RELATIVE);
        jet->setPosition(kJetPlaces[j]);
        // The jets start hidden to match fountain state 0; tapFountain shows them by state.
        jet->setVisible(false);
        fountainEmitters[j] = jet;
    }
}

void LavelScreen::buildNight() {
    playTownMapMusic();
    // The tag, not the picture, is what switchDayNight reads to know which side it is on. Without
    // this line the first tap on the moon would switch to night again.
    sunSprite->setTag(kMoonTag);
    sunSprite->runAction(ImageChange::create("world_moon.png"));
    // No delay and no duration: the night sky shows from the first frame.
    fade(dayBackground, 0, 0, false);
    fade(nightBackground, 0, 0, true);
    showNightLook(true);
}

// Switches what has no fade: overlay, lights and birds change in one step, at the start of the
// sun's movement, while the skies still have 0.3 s to wait.
void LavelScreen::showNightLook(bool night) {
    nightOverlay->setVisible(night);
    for (int k : kNightLights) objects[k]->setVisible(night);
    birdLayer1->setVisible(!night);
    birdLayer2->setVisible(!night);
}

// ================================================================ walking

void LavelScreen::update(float) { _cat->WalkStep(); }

void LavelScreen::turnWorld(double degrees) {
    // Summed in double, kept as the float the node stores.
    for (Layer* layer : {worldLayer, backLayer}) layer->setRotation(float(double(layer->getRotation()) + degrees));
}

// Stops only the actions of the two discs themselves. Birds, clouds and animated objects run
// theirs on their own nodes and go on.
void LavelScreen::stopWorld() {
    worldLayer->stopAllActions();
    backLayer->stopAllActions();
}

// Runs on a schedule and acts on the last stored touch point, so the world keeps turning while the
// finger rests at the edge without moving. Points from 135 to 880, both included, stop it.
void LavelScreen::wheelRotate() {
    if (!_cat->IsPicked()) return;
    const float x = touchPoint.x;
    if (x >= kEdgeLeft && x <= kEdgeRight) {
        stopWorld();
        return;
    }
    // Right edge: the right side of the world comes towards the cat.
    const float turn = x > kEdgeRight ? -kEdgeTurn : kEdgeTurn;
    // A layer already turning keeps its one action, so the speed never adds up.
    for (Layer* layer : {worldLayer, backLayer})
        if (layer->getNumberOfRunningActions() == 0)
            layer->runAction(RepeatForever::create(RotateBy::create(kEdgeTurnTime, turn)));
    log("%f", double(worldLayer->getRotation()));
}

bool LavelScreen::isCatHeld() const { return _cat->IsPicked(); }

// Does nothing when no cat is held, so the touch handlers and the dispatch can call it without
// asking first.
void LavelScreen::dropHeldCat() {
    if (!_cat->IsPicked()) return;
    _cat->EndPick();
    _cat->DropOnFloor();
}

// ================================================================ touches

bool LavelScreen::popupOpen() const {
    return getChildByTag(kPopupTag) || (statusPanel && statusPanel->getChildByTag(kPopupTag));
}

Vec2 LavelScreen::toMap(Touch* touch) { return convertToNodeSpace(touch->getLocation()); }

// Claims the touch on every path, also under a popup. The later move and end handlers therefore
// test popupOpen again, since a popup may open or close while the finger is down.
bool LavelScreen::onTouchBegan(Touch* touch, Event*) {
    if (popupOpen()) return true;
    touchPoint = toMap(touch);
    touchStart = touchPoint;
    // The tests run from left to right and stop at the first that takes the touch, so a bird in
    // front of the sun wins. Birds get the raw location because their layers have rotations of
    // their own; the others work in map space.
    if (tapBird(touch->getLocation()) || tapSun(touchPoint) || _cat->HintTapped(touchPoint) ||
        _cat->TryPick(touchPoint))
        return true;
    // The whole map is ground: a walk, or the cat back on the ground line.
    _cat->FloorTap(touchPoint);
    return true;
}

void LavelScreen::onTouchMoved(Touch* touch, Event*) {
    if (popupOpen()) return;
    touchPoint = toMap(touch);
    _cat->DragTo(touchPoint);
}

// A held cat is dropped before the tap test, so it never stays in the air when the touch ends on
// something. The distance compares only the first and last points: a drag that comes back to its
// start still counts as a tap.
void LavelScreen::onTouchEnded(Touch* touch, Event*) {
    if (popupOpen()) return;
    touchPoint = toMap(touch);
    dropHeldCat();
    if (touchPoint.distance(touchStart) >= kTapDistance) return;
    // Converting into the turned world layer undoes its rotation, so the boxes of trees and
    // objects can be tested in the space they were placed in.
    const Vec2 onWorld = worldLayer->convertToNodeSpace(touch->getLocation());
    if (tapTree(onWorld) || tapObject(onWorld)) return;
    log("map point=%ld,%ld", std::lround(touchPoint.x), std::lround(touchPoint.y));
}

// Drops the cat like a normal end, but a cancelled touch never counts as a tap on the map.
void LavelScreen::onTouchCancelled(Touch* touch, Event*) {
    if (popupOpen()) return;
    touchPoint = toMap(touch);
    dropHeldCat();
}

void LavelScreen::Touch_Enable() { Director::getInstance()->getEventDispatcher()->setEnabled(true); }
// This switches off the whole event dispatcher, so popups and menus get no touches either until
// Touch_Enable is called.
void LavelScreen::Touch_Disable() { Director::getInstance()->getEventDispatcher()->setEnabled(false); }

// The two layers turn at different speeds, so the same touch is a different point in each and is
// converted once for each of them. The first bird hit takes the tap.
bool LavelScreen::tapBird(const Vec2& location) {
    // Bird i of the first layer, then bird i of the second, for i = 1, 2, ...
    const Vec2 on1 = birdLayer1->convertToNodeSpace(location);
    const Vec2 on2 = birdLayer2->convertToNodeSpace(location);
    for (int i = 1; i <= kBirdsPerLayer; ++i) {
        SkeletonAnimation* bird = nullptr;
        const char* sound = nullptr;
        if (hitsBoundingBox(birds1[i], on1)) {
            bird = birds1[i];
            sound = "out_bird_touch_ (1).mp3";
        } else if (hitsBoundingBox(birds2[i], on2)) {
            bird = birds2[i];
            sound = "out_bird_touch_ (2).mp3";
        }
        if (!bird) continue;
        AudioEngine::getInstance().playEffect(sound);
        // The touch animation replaces the flying one at once and plays a single time; the next
        // call queues the endless flight behind it, without which the bird would stay in its last
        // touch frame.
        bird->setAnimation(0, "touch", false);
        bird->addAnimation(0, "fly", true, 0);
        return true;
    }
    return false;
}

bool LavelScreen::tapSun(const Vec2& p) {
    // While the sun sinks and rises (0.6 s) a tap goes on to the next tests.
    if (!hitsBoundingBox(sunSprite, p) || sunSprite->getNumberOfRunningActions() > 0) return false;
    switchDayNight();
    return true;
}

void LavelScreen::switchDayNight() {
    // The direction comes from the sun's tag, and the tag changes right away, long before the
    // picture does. A second switch in between would start from a half-finished movement; tapSun
    // prevents it by refusing taps while the sun has an action.
    const bool night = sunSprite->getTag() == kSunTag;
    IsNightView = night;
    playTownMapMusic();
    sunSprite->setTag(night ? kMoonTag : kSunTag);
    // The picture is changed at the lowest point, 400 below the start, and the two moves cancel
    // out. The sun is back at its place after 0.3 + 0.3 = 0.6 s.
    sunSprite->runAction(Sequence::create(EaseBackInOut::create(MoveBy::create(kSunDipTime, Vec2(0, -kSunDip))),
                                          ImageChange::create(night ? "world_moon.png" : "world_sun.png"),
                                          EaseBackInOut::create(MoveBy::create(kSunDipTime, Vec2(0, kSunDip)))));
    fade(dayBackground, kSkyDelay, kSkyFade, !night);
    fade(nightBackground, kSkyDelay, kSkyFade, night);
    showNightLook(night);
}

// Tests the four kinds one after another and stops at the first tree that starts to shake. A tree
// already shaking counts as not hit, so the tap goes on to other trees and then to the objects.
bool LavelScreen::tapTree(const Vec2& onWorld) {
    auto shakes = [&](Sprite* tree) {
        if (!hitsBoundingBox(tree, onWorld) || tree->getNumberOfRunningActions() > 0) return false;
        AudioEngine::getInstance().playEffect(numberedName("tree_touch (%d).mp3", random(1, 3)));
        shake(tree);
        return true;
    };
    for (int i = 1; i <= kBigTrees2; ++i) {
        if (!shakes(treeBig2[i])) continue;
        // The cluster of four big trees is the tree-climbing game's building.
        if (i >= 7 && i <= 10) scheduleDispatch(kTreeClusterObject);
        return true;
    }
    // Small trees 3 to 5 of the second kind let taps through to the objects.
    for (int i : {1, 2, 6, 7})
        if (shakes(treeSmall2[i])) return true;
    for (int i = 1; i <= kSmallTrees1; ++i)
        if (shakes(treeSmall1[i])) return true;
    for (int i = 1; i <= kBigTrees1; ++i)
        if (shakes(treeBig1[i])) return true;
    return false;
}

// Lower numbers are tested first, so where boxes overlap the lower object wins. A tap on object
// 14, for example, squashes it, plays "farm.mp3" and schedules its dispatch, which opens plot 1.
bool LavelScreen::tapObject(const Vec2& onWorld) {
    AudioEngine& audio = AudioEngine::getInstance();
    for (int k = kFirstTappableObject; k < int(objectNames.size()) && k <= kObjects; ++k) {
        Sprite* object = objects[k];
        if (!hitsBoundingBox(object, onWorld)) continue;
        const size_t running = object->getNumberOfRunningActions();
        // The colouring cat always runs its frame animation: one action is idle for it.
        if (k == kColoringCat && running == 1) {
            shake(object);
            audio.playEffect(kColoringCatSound);
            scheduleDispatch(k);
            return true;
        }
        // A busy object lets the tap through to the objects after it.
        if (running > 0) continue;
        shake(object);
        // The fountain answers on the spot and schedules no dispatch, so it changes its jets
        // instead of opening anything.
        if (k == kFountainObject) {
            tappedObject = k;
            tapFountain();
            return true;
        }
        if (const char* sound = tapSound(k)) audio.playEffect(sound);
        scheduleDispatch(k);
        return true;
    }
    return false;
}

// Each tap moves one state on: 0, 1, 2, 3 and back to 0. State 1 shows the first jet, state 2 the
// other two, state 3 all three.
void LavelScreen::tapFountain() {
    // Jets shown in each state, 0 to 3.
    static constexpr bool kJets[4][kFountainJets] = {{false, false, false},
                                                     {true, false, false},
                                                     {false, true, true},
                                                     {true, true, true}};
    AudioEngine& audio = AudioEngine::getInstance();
    isFountanSoundOn = true;
    // The old loop is stopped before its id is overwritten. Otherwise two loops would sound
    // together and the first could no longer be reached.
    audio.stopEffect(static_cast<unsigned>(FountainSound));
    FountainSound = static_cast<int32_t>(audio.playEffect("fountain.mp3", true));
    fountainState = (fountainState + 1) % 4;
    // The fourth tap turns everything off again, the loop it just started too.
    if (fountainState == 0) audio.stopEffect(static_cast<unsigned>(FountainSound));
    for (int j = 1; j <= kFountainJets; ++j)
        if (fountainEmitters[j]) fountainEmitters[j]->setVisible(kJets[fountainState][j - 1]);
}

void LavelScreen::scheduleDispatch(int object) {
    tappedObject = object;
    // A second tap before it fires keeps the timer and changes the object.
    scheduleOnce([this](float dt) { OpenScreen(dt); }, kDispatchDelay, kDispatchKey);
}

// Reads tappedObject when the timer fires, not when it was set, which is why the latest tap
// decides what opens.
void LavelScreen::OpenScreen(float) { dispatchObject(tappedObject); }

// ================================================================ the map's cat

SkeletonAnimation* LavelScreen::cat() const { return _cat->cat; }
void LavelScreen::SetCatSkin(int skin) { _cat->SetCatSkin(skin); }
void LavelScreen::SetTop(int top) { _cat->SetTop(top); }
void LavelScreen::SetPupils(int pupils) { _cat->SetPupils(pupils); }
void LavelScreen::NormalAnimation() { _cat->NormalAnimation(); }
void LavelScreen::RandomAnimation() { _cat->RandomAnimation(); }
void LavelScreen::ShowHint() { _cat->ShowHint(); }
void LavelScreen::HideHint() { _cat->HideHint(); }
void LavelScreen::CatWalk() { _cat->CatWalk(); }
void LavelScreen::CatWalkBoring() { _cat->CatWalkBoring(); }
void LavelScreen::CatWalkToilet() { _cat->CatWalkToilet(); }
void LavelScreen::CatPick() { _cat->CatPick(); }
void LavelScreen::TapAnimation() { _cat->TapAnimation(); }


// ================================================================ object dispatch and farm

namespace {

// A mini-game starts directly above this sleep need, else through the
// skip-sleep popup.
constexpr int kTiredAtOrBelow = 24;
// The index passed to GetProgress. A value of 24 brings the popup, 25 starts the game.
constexpr int kGameSleepNeed = 4;
// Where the harvest flies: the food corner of the status bar.
const Vec2 kBasket(921, 715);
constexpr int kProduceZOrder = 2000;
// Indexed by piece. A plot has at most three plants and a fruit plant drops three pieces, so three
// delays are enough; a plot with more would read past the end.
constexpr float kProduceDelays[3] = {0.1f, 0.2f, 0.3f};
// Where a fruit plant's three pieces hang, in the plant's own space.
const Vec2 kFruitHangs[3] = {Vec2(40, 82), Vec2(15, 63), Vec2(40, 52)};
constexpr float kHarvestPictureDelay = 0.1f;
constexpr float kRipenPopTime = 0.2f;

enum class DispatchOpens { Game, ShopPage, PhoneShop, Kitchen };

// The buildings by object number; farm plots come from FarmPlots, every
// other number opens nothing. `value`: the game or the shop page.
struct DispatchRow {
    // Both ends belong to the range. It lets the separate pictures of one building share a row,
    // such as objects 37 to 40, which lead to game 24.
    int first, last;
    DispatchOpens opens;
    int value;
    bool stopsFountain;
};
const DispatchRow kDispatchRows[] = {
    {7, 7, DispatchOpens::Game, 29, true},       {10, 10, DispatchOpens::ShopPage, 4, true}, {11, 11, DispatchOpens::Game, 3, false},
    {12, 12, DispatchOpens::Game, 5, false},     {16, 16, DispatchOpens::Game, 22, true},    {17, 17, DispatchOpens::Game, 2, false},
    {19, 19, DispatchOpens::ShopPage, 3, true},  {21, 21, DispatchOpens::Game, 9, false},    {22, 22, DispatchOpens::Game, 10, false},
    {23, 23, DispatchOpens::Game, 15, false},    {24, 24, DispatchOpens::Kitchen, 0, false}, {26, 26, DispatchOpens::Game, 17, false},
    {28, 28, DispatchOpens::Game, 18, false},    {29, 31, DispatchOpens::Game, 19, false},   {32, 32, DispatchOpens::Game, 20, false},
    {33, 33, DispatchOpens::PhoneShop, 0, false}, {35, 35, DispatchOpens::Game, 22, true},   {37, 40, DispatchOpens::Game, 24, false},
    {41, 41, DispatchOpens::Game, 25, false},    {47, 48, DispatchOpens::Game, 28, false},   {57, 57, DispatchOpens::Game, 13, false},
};

const DispatchRow* dispatchRowOf(int object) {
    for (const DispatchRow& row : kDispatchRows)
        if (object >= row.first && object <= row.last) return &row;
    return nullptr;
}

// The fountain's loop stays off until the player starts it again.
void stopFountainBeforeLeaving() {
    isFountanSoundOn = true;
    AudioEngine::getInstance().stopEffect(static_cast<unsigned>(FountainSound));
}

using RipenessCheck = void (LavelScreen::*)(int);
// Indexed by plot number. Entry 0 is null and must not be called; scheduleRipenessCheck gets its
// plot only after an isPlot test or from the loop over 1 to 7.
constexpr RipenessCheck kRipenessChecks[FarmPlots::kPlots + 1] = {
    nullptr,
    &LavelScreen::checkTimerToGrow1,
    &LavelScreen::checkTimerToGrow2,
    &LavelScreen::checkTimerToGrow3,
    &LavelScreen::checkTimerToGrow4,
    &LavelScreen::checkTimerToGrow5,
    &LavelScreen::checkTimerToGrow6,
    &LavelScreen::checkTimerToGrow7,
};

// The key under which a plot's check is scheduled. Starting and stopping must both use it, or the
// check would go on running after the harvest.
std::string ripenessCheckName(int plot) { return numberedName("checkTimerToGrow%d", plot); }

int64_t wallClockSeconds() { return WallClock::getInstance().time(); }

}  // namespace

// --- dispatch ---

Sprite* LavelScreen::objectSprite(int k) const { return k >= 1 && k <= kObjects ? objects[k] : nullptr; }

// Farm plots are looked up first; their objects have no row in the table, so the two never
// compete. The cat is dropped before anything opens because the delay since the tap leaves time to
// pick it up, and the touch handlers ignore the end of that touch once a popup is open.
void LavelScreen::dispatchObject(int object) {
    tappedObject = object;
    dropHeldCat();
    IsFromLevelScreen = true;
    if (const int plot = FarmPlots::plotTappedAt(tappedObject)) {
        openFarmPlot(plot);
        return;
    }
    const DispatchRow* row = dispatchRowOf(tappedObject);
    if (!row) return;
    if (row->stopsFountain) stopFountainBeforeLeaving();
    switch (row->opens) {
        case DispatchOpens::Game: launchMiniGame(row->value); break;
        case DispatchOpens::ShopPage: openShopPage(row->value); break;
        case DispatchOpens::PhoneShop: openPhoneShop(); break;
        case DispatchOpens::Kitchen: openKitchen(); break;
    }
}

void LavelScreen::launchMiniGame(int game) {
    // The game's number and the cleared score and coins are set before the sleep test, so they
    // also hold when the skip-sleep popup is shown instead of the game.
    WhichGameMiniGame = game;
    SCORE = 0;
    CoinCount = 0;
    if (NativeInterface::GetProgress(kGameSleepNeed) > kTiredAtOrBelow) {
        // The map stays below and runs again when the game pops its scene.
        if (Scene* scene = Screens::createMiniGameScene(game)) Director::getInstance()->pushScene(scene);
        return;
    }
    if (Layer* offer = Screens::createLayer(ScreenKind::KeepSleepScreen)) {
        offer->setTag(kPopupTag);
        addChild(offer, kPopupZOrder);
    }
}

void LavelScreen::openShopPage(int page) {
    // Nothing recorded: its close refreshes the map itself, found by name.
    Layer* shop = Screens::createShopFrame(page, -1);
    if (!shop) return;
    // The tag is what makes popupOpen true, so the map ignores touches while the shop is up.
    shop->setTag(kPopupTag);
    addChild(shop, kTopPopupZOrder);
}

void LavelScreen::openPhoneShop() {
    Layer* shop = Screens::createLayer(ScreenKind::MobileShop);
    if (!shop) return;
    // The cat keeps quiet while the player chooses a phone and a ring.
    PlayExpressionSound = true;
    shop->setTag(kPopupTag);
    addChild(shop, kPopupZOrder);
}

void LavelScreen::openKitchen() {
    InLevelScreen = false;
    SCORE = 0;
    CoinCount = 0;
    playRoomMusic();
    releaseCachedData();
    // Replaces the scene where launchMiniGame pushes one: the map isn't kept below the kitchen,
    // and coming back means building it again from the stored farm state.
    Director::getInstance()->replaceScene(Screens::createScene(ScreenKind::KitchenRoom));
}

// --- farm ---

Sprite* LavelScreen::plant(int plot, int k) const {
    const int object = FarmPlots::plot(plot).plants[k];
    Sprite* sprite = objectSprite(object);
    if (!sprite) log("farm plot %d: no plant object %d", plot, object);
    return sprite;
}

// A ripe plot is harvested by the tap itself, without a popup. Ripeness is tested before sowing
// because a ripe plot is still marked as seeded and would otherwise show a countdown.
void LavelScreen::openFarmPlot(int plot) {
    if (FarmPlots::isRipe(plot)) {
        harvest(plot);
        return;
    }
    FarmShop* shop = FarmShop::create();
    if (!shop) return;
    shop->setTag(kPopupTag);
    // The popup must be added before it is filled. For a plot already due, addFarmComplition runs
    // its last tick at once and looks for the map through its parent.
    addChild(shop, kTopPopupZOrder);
    if (FarmPlots::isSeeded(plot))
        // The kind the plot grows, whatever number the store holds.
        shop->addFarmComplition(FarmPlots::sownKind(plot), plot);
    else
        shop->addFarm(FarmPlots::plot(plot).field ? 1 : 2, plot);
}

// Brings the pictures in line with the store when the map is built. Empty fields hide their
// plants, empty fruit plants show the bare picture, and sown plots show their crop and either
// ripen now or get a check. Crops that came due while the player was away ripen here.
void LavelScreen::restoreFarm() {
    // The clock is read once, so the seven plots are judged by the same moment.
    const int64_t at = wallClockSeconds();
    for (int p = 1; p <= FarmPlots::kPlots; ++p) {
        const FarmPlots::Plot& info = FarmPlots::plot(p);
        if (!FarmPlots::isSeeded(p)) {
            for (int k = 0; k < info.plantCount; ++k) {
                Sprite* s = plant(p, k);
                if (!s) continue;
                if (info.field) s->setVisible(false);
                else s->setTexture(FarmPlots::kEmptyFruitPlant);
            }
            continue;
        }
        const int kind = FarmPlots::sownKind(p);
        const FarmPlots::Seed& seed = FarmPlots::seed(kind);
        const char* picture = FarmPlots::isRipe(p) ? seed.ripePicture : seed.growingPicture;
        for (int k = 0; k < info.plantCount; ++k)
            if (Sprite* s = plant(p, k)) s->setTexture(picture);
        // A plot already ripe has time 0 stored, so it comes this way too: growFruit stores the
        // same state again and replays the small spring, and no check is scheduled.
        if (FarmPlots::secondsUntilRipe(p, at) <= 0) growFruit(kind, p);
        else scheduleRipenessCheck(kind, p);
    }
}

void LavelScreen::scheduleRipenessCheck(int kind, int plot) {
    const RipenessCheck check = kRipenessChecks[plot];
    // The member pointer and the kind are copied into the callback, so nothing local is needed
    // when it runs. A later sowing schedules again under the same key.
    schedule([this, check, kind](float) { (this->*check)(kind); }, ripenessCheckName(plot));
}

// Called after the popup has stored the ripening time, which the check scheduled here will compare
// with the clock. The kind is stored as given, while the picture uses the kind this plot can grow:
// kind 1 on plot 3 would show a growing tomato.
void LavelScreen::seedFruit(int kind, int plot) {
    if (!FarmPlots::isPlot(plot)) {
        log("seedFruit: no farm plot %d", plot);
        return;
    }
    FarmPlots::storeKind(plot, kind);
    scheduleRipenessCheck(kind, plot);
    const FarmPlots::Plot& info = FarmPlots::plot(plot);
    const char* picture = FarmPlots::seed(FarmPlots::kindForPlot(plot, kind)).growingPicture;
    for (int k = 0; k < info.plantCount; ++k) {
        Sprite* s = plant(plot, k);
        if (!s) continue;
        s->setTexture(picture);
        // Field plants were hidden when the plot was empty or harvested, so a new texture alone
        // would not be seen.
        s->setVisible(true);
    }
}

// Waits until no whole second is left, then ripens the plot and ends its own schedule. When the
// popup has already ripened the crop, the stored time is 0, so the next run repeats growFruit once
// and stops as well.
void LavelScreen::checkTimerToGrow(int kind, int plot) {
    if (FarmPlots::secondsUntilRipe(plot, wallClockSeconds()) > 0) return;
    growFruit(kind, plot);
    unschedule(ripenessCheckName(plot));
}

// Each of these seven binds one plot number, so that the table of checks can hold functions that
// take only the kind.
void LavelScreen::checkTimerToGrow1(int kind) { checkTimerToGrow(kind, 1); }
void LavelScreen::checkTimerToGrow2(int kind) { checkTimerToGrow(kind, 2); }
void LavelScreen::checkTimerToGrow3(int kind) { checkTimerToGrow(kind, 3); }
void LavelScreen::checkTimerToGrow4(int kind) { checkTimerToGrow(kind, 4); }
void LavelScreen::checkTimerToGrow5(int kind) { checkTimerToGrow(kind, 5); }
void LavelScreen::checkTimerToGrow6(int kind) { checkTimerToGrow(kind, 6); }
void LavelScreen::checkTimerToGrow7(int kind) { checkTimerToGrow(kind, 7); }

// Reached from the countdown, a paid ripening, the scheduled check and restoreFarm, so it may run
// more than once for one crop. Repeating it is harmless: it stores the same values, sets the same
// picture and plays the spring again.
void LavelScreen::growFruit(int kind, int plot) {
    if (!FarmPlots::isPlot(plot)) {
        log("growFruit: no farm plot %d", plot);
        return;
    }
    FarmPlots::storeRipe(plot);
    const FarmPlots::Plot& info = FarmPlots::plot(plot);
    const char* picture = FarmPlots::seed(FarmPlots::kindForPlot(plot, kind)).ripePicture;
    for (int k = 0; k < info.plantCount; ++k) {
        Sprite* s = plant(plot, k);
        if (!s) continue;
        s->setTexture(picture);
        if (info.field) {
            // Each plant springs up ripe.
            s->setScale(0);
            s->runAction(EaseBackInOut::create(ScaleTo::create(kRipenPopTime, 1)));
        } else {
            // A fruit plant is already visible while it grows, so it is only squashed to 0.8 of
            // its height and back, not grown from nothing.
            s->runAction(Sequence::create(EaseBackInOut::create(ScaleTo::create(kRipenPopTime, 1, 0.8f)),
                                          EaseBackInOut::create(ScaleTo::create(kRipenPopTime, 1, 1))));
        }
    }
}

// Empties the plot in the store first, then adds the food and plays the pictures. Since the ripe
// flag is gone before anything moves, a second tap during the flight can't harvest the same crop
// again.
void LavelScreen::harvest(int plot) {
    FarmPlots::storeHarvested(plot);
    // An empty plot has nothing to ripen, whatever the store said before.
    unschedule(ripenessCheckName(plot));

    const FarmPlots::Plot& info = FarmPlots::plot(plot);
    // Still correct after storeHarvested, which clears the two flags but leaves the stored kind.
    const FarmPlots::Seed& crop = FarmPlots::seed(FarmPlots::sownKind(plot));
    // The inventory reaches the store with the next background save.
    int32_t& count = foodCounter[crop.foodItem];
    // Adds three without overflow: 5 becomes 8, and a count above INT32_MAX - 3 stops at
    // INT32_MAX. The test comes before the addition because signed overflow is undefined.
    count = count > INT32_MAX - 3 ? INT32_MAX : count + 3;
    foodValue[crop.foodItem][1] = crop.health;
    foodValue[crop.foodItem][2] = crop.food;

    if (info.field) {
        for (int k = 0; k < info.plantCount; ++k) {
            Sprite* s = plant(plot, k);
            if (!s) continue;
            const float delay = kProduceDelays[k];
            // A plant's position is in the turned world layer, while the flying piece belongs to
            // the map. Going through world space takes in the current rotation and the map's
            // inset, so the piece starts where the plant is seen.
            const Vec2 from = s->getParent() ? convertToNodeSpace(s->getParent()->convertToWorldSpace(s->getPosition()))
                                             : s->getPosition();
            Sprite* piece = createSprite(this, crop.producePicture, from, Vec2(0.5f, 0), 0, kProduceZOrder);
            piece->runAction(Sequence::create(DelayTime::create(delay),
                                              EaseBackInOut::create(MoveTo::create(0.5f, kBasket)),
                                              RemoveSelf::create()));
            // The plant waits as long as its piece and then disappears, so it seems to lift off.
            // It is only hidden; seedFruit shows the same sprite again.
            s->runAction(Sequence::create(DelayTime::create(delay), Hide::create()));
        }
        return;
    }
    // A fruit plant is a single object, so its three pieces all start from this one sprite.
    Sprite* s = plant(plot, 0);
    if (!s) return;
    for (int k = 0; k < 3; ++k) {
        // The hanging places are in the plant's own space, so the conversion goes through the
        // plant itself and follows its tilt on the rim.
        const Vec2 from = convertToNodeSpace(s->convertToWorldSpace(kFruitHangs[k]));
        Sprite* piece = createSprite(this, crop.producePicture, from, Vec2(0.5f, 0), 0, kProduceZOrder);
        // Each piece drops 50 points first, then flies. The first is gone after 0.1 + 0.3 + 0.5 =
        // 0.9 s, the third after 1.1 s.
        piece->runAction(Sequence::create(DelayTime::create(kProduceDelays[k]),
                                          EaseBackOut::create(MoveBy::create(0.3f, Vec2(0, -50))),
                                          EaseBackOut::create(MoveTo::create(0.5f, kBasket)),
                                          RemoveSelf::create()));
    }
    // The plant stays visible and turns bare after 0.1 s, the moment the first piece starts to
    // fall.
    s->runAction(ImageChange::create(FarmPlots::kEmptyFruitPlant, kHarvestPictureDelay));
}
