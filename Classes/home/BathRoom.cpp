/*
 * Runs the bathroom scene, where a cat can be carried, seated on the toilet, washed in the tub and
 * given potions from a table that slides up. init builds the sprites from tables and leaves the
 * cat's behaviour to a CatActor, whose cat node is then also moved and animated directly here. A
 * touch enters at onTouchBegan, which tries its targets in a fixed order; the move and end
 * handlers then work on whatever the tags or selectedSlot say is held. The parts share isInTub,
 * popUpNumber, the sprites' tags and the rule that a node with running actions is busy. Changes to
 * the cat's needs go to statusPanel if there is one, else to NativeInterface. The shelf is rebuilt
 * from the global bottleCounter, which drinking lowers.
 */
#include "home/BathRoom.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/core/ListenTouches.h"

#include "core/AddAnimation.h"
#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/ImageChange.h"
#include "core/MakeScene.h"
#include "core/NativeInterface.h"
#include "core/Screens.h"
#include "core/SetAnimation.h"
#include "core/SettingPanal.h"
#include "core/SoundAction.h"
#include "core/StoreKeys.h"
#include "core/ZorderLocal.h"
#include "home/HandWash.h"
#include "home/RoomShelf.h"

using namespace eng;

namespace {

// Parking place far out of view. The towel and the soap particles are moved here to disappear,
// rather than being made invisible.
const Vec2 kFar(100000, 100000);
constexpr float kFloorY = CatActor::kFloorY;
// A touch at this height or lower counts as the floor, which ends a bath (see floorTapOrFace).
constexpr float kFloorBand = 140;
const Vec2 kCatHome(500, 48);
constexpr int kCatZ = 50;
constexpr int kCatHeldZ = 51;
// Below the front of the tub, which is drawn at 3, so the tub's edge covers the sitting cat.
constexpr int kCatInTubZ = 2;
const Vec2 kInTub(825, 171);
const Vec2 kOnToilet(157, 286);
// Values of popUpNumber. While it is 1 the cat refuses the tub and the potions, and a tap on the
// open toilet seats it.
constexpr int kToiletHint = 1;
constexpr int kHospitalHint = 5;
// Amounts for need 1: the first two are added after the toilet and the shower, the last is taken
// away when a potion brings an ailment.
constexpr int kToiletHealth = 40;
constexpr int kShowerHealth = 15;
constexpr int kAilmentHealth = 20;
constexpr float kWideScreenScaleX = 0.85f;

// The sink leads to the wash basin; its touch area is this rectangle.
const Rect kSinkArea(385, 300, 200, 70);
// Where the cat's mouth is while the table is up.
const Rect kMouth(460, 191, 130, 80);
// In room coordinates and inside kMouth. Bottles are children of the table, so mouthOnTable
// converts it before a bottle is moved there.
const Vec2 kSwallowPoint(525, 227);
// A bottle let go less than this far from its place counts as tapped and is drunk as if it had
// been dropped on the mouth.
constexpr float kTapDistance = 5;

// The table travels 400 units between these two places, straight up and down.
const Vec2 kTableDown(512, -321.5f);
const Vec2 kTableUp(512, 78.5f);
constexpr float kTableTime = 0.3f;
constexpr float kShelfY = 150;
constexpr int kBottleZ = 2;
constexpr float kArrowLock = 0.4f;
const char* const kFont = "Amaranth-Regular.otf";
const Color3B kCountColour(0, 206, 217);

const Vec2 kSpongeHome(973.518f, 342.265f);
constexpr int kSpongeRestZ = 9;
const Vec2 kMirror(457.641f, 483.983f);
const Vec2 kFreshenerSpray(452, 739);
const Vec2 kPaperSheet(306.375f, 368);

// While the towel or sponge keeps rubbing, its sound starts again after this many seconds at the
// earliest.
constexpr float kTowelRubTime = 2.2f;
constexpr float kSpongeRubTime = 1.35f;
constexpr float kSpongeScrubTime = 3.0f;
// Added to the length of the sitting clip to get the moment when the toilet counts as used.
constexpr float kToiletFlagDelay = 1.9f;

// Plain pictures of the scene, in the order they are built. `insetX`: the
// HUD side shifts by twice the wide-screen margin.
struct Piece {
    const char* picture;
    // A pointer to member lets one loop both create the sprite and store it in its own field of
    // the room.
    Sprite* BathRoom::*member;
    Vec2 at;
    int z;
    int tag;
    bool hidden;
    bool insetX;
};
// Built before the smells and flies, with kFrontPieces after them. The dark overlay at 100 lies
// over the cat at 50, the table at 52 and the towel at 60. The starting tags match the starting
// pictures: light on, seat closed, cabinet shut.
const Piece kBackPieces[] = {
    {"bth_bg.png", &BathRoom::background, {512, 384}, 0, 0, false, false},
    {"bth_light_off_overlay.png", &BathRoom::darkOverlay, {512, 384}, 100, 0, true, false},
    {"bth_bathtub_back.png", &BathRoom::tubBack, {753.223f, 260}, 2, 0, false, false},
    {"bth_bathtub_front.png", &BathRoom::tubFront, {753.223f, 260}, 3, 0, false, false},
    {"bth_bathtub_shower.png", &BathRoom::shower, {904.107f, 457.869f}, 0, 0, false, false},
    {"bth_mirror_back.png", &BathRoom::mirrorBack, kMirror, -1, 0, false, false},
    {"bth_mirror_clip.png", &BathRoom::mirrorGlass, kMirror, -1, 0, false, false},
    {"bth_mirror_front.png", &BathRoom::mirrorFront, kMirror, 6, 0, false, false},
    {"bth_sink.png", &BathRoom::sink, {461.252f, 300.08f}, 6, 0, false, false},
    {"bth_switch_on.png", &BathRoom::lightSwitch, {168.402f, 628.49f}, 2, BathRoom::kOffTag, false, true},
    {"bth_toilet_sit_close.png", &BathRoom::toiletSeat, {160, 310.714f}, 2, BathRoom::kOffTag, false, false},
    {"bth_toilet_flush.png", &BathRoom::cistern, {163.632f, 512.633f}, 2, 10, false, false},
    {"bth_toilet_flush_handle_up.png", &BathRoom::flushLever, {84.691f, 515.999f}, 2, 10, false, false},
    {"bth_toilet_flush_handle_down.png", &BathRoom::flushKnob, {48, 426.27f}, 2, 10, false, false},
};
// The smells, the flies and their bobbing are read by index up to kToiletMarks, so these three
// arrays must hold at least that many entries.
const Vec2 kSmells[] = {{115, 338}, {162, 344}, {213, 338}};
const Vec2 kFlies[] = {{193, 397}, {123, 370}, {193, 336}};
// The second fly bobs sideways, the others up and down.
const Vec2 kFlyBob[] = {{0, 5}, {5, 0}, {0, 5}};
const Piece kFrontPieces[] = {
    {"bth_toilet_paper.png", &BathRoom::paperRoll, {306.375f, 383.398f}, 2, 10, false, false},
    {"bth_towel_hanged.png", &BathRoom::towelHanger, {656.75f, 478.723f}, 2, 0, false, false},
    {"bth_towel.png", &BathRoom::towel, kFar, 60, 51, false, false},
    {"bth_potions.png", &BathRoom::potionCabinet, {771.834f, 642.261f}, 2, BathRoom::kOffTag, false, false},
    {"bth_room-freshner_1.png", &BathRoom::freshener, {442.311f, 689.694f}, 2, 0, false, false},
};
// Positions in the cat's own space, one for each of the kDrops drops.
const Vec2 kDropPlaces[] = {{68, 268}, {12, 274}, {58, 189}, {-80, 240}, {29, 290}, {-50, 170}, {-70, 292}};

// The three ways the cat uses the toilet, drawn at random.
struct ToiletSit {
    const char* sit;
    const char* happy;
    const char* sitSound;
    const char* happySound;
};
const ToiletSit kSits[] = {
    {"toilet_sit1", "toilet_sit_happy2", "toilet_sit1_1.mp3", "toilet_sit_happy2.mp3"},
    {"toilet_sit2", "toilet_sit_happy1", "toilet_sit2_1.mp3", "toilet_sit_happy1.mp3"},
    {"toilet_sit3", "toilet_sit_happy2", "toilet_sit3_1.mp3", "toilet_sit_happy2.mp3"},
};

// Hints set by the negative potions 10, 6, 7, 8, and ailments by 11..14.
int hintOfPotion(int type) {
    switch (type) {
        case 10: return 1;
        case 6: return 2;
        case 7: return 4;
        case 8: return 3;
        default: return 0;
    }
}
int ailmentOfPotion(int type) {
    switch (type) {
        case 11: return 2;
        case 12: return 1;
        case 13: return 3;
        case 14: return 4;
        default: return 0;
    }
}

// A box of no area (a node at scale 0) is never hit.
bool hits(const Node* node, const Vec2& p) {
    if (!node) return false;
    const Rect box = node->getBoundingBox();
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(p);
}
// The lock used all over this room: a node that still runs an action is busy, and a missing node
// is never idle.
bool idle(const Node* node) { return node && node->getNumberOfRunningActions() == 0; }
// Bounding boxes are in the parent's coordinates, so the two nodes must have the same parent for
// the result to mean anything.
bool meet(const Node* a, const Node* b) {
    if (!a || !b) return false;
    const Rect one = a->getBoundingBox(), other = b->getBoundingBox();
    return one.size.width > 0 && one.size.height > 0 && other.size.width > 0 && other.size.height > 0 &&
           one.intersectsRect(other);
}

// Pictures are numbered from 1: the stem "bth_fly_anim_" with 4 frames at 0.1 s loads
// bth_fly_anim_1.png to bth_fly_anim_4.png and takes 0.4 s a round.
Animation* frames(const std::string& stem, int count, float delay) {
    Animation* animation = Animation::create();
    for (int i = 1; i <= count; ++i) animation->addSpriteFrameWithFile(stem + std::to_string(i) + ".png");
    animation->setDelayPerUnit(delay);
    return animation;
}

// Frees cached textures that nothing uses any more. Those of the sprites still on screen stay
// loaded, since the sprites hold them.
void purge() {
    Director* director = Director::getInstance();
    director->getTextureCache()->removeUnusedTextures();
    director->purgeCachedData();
}

AudioEngine& audio() { return AudioEngine::getInstance(); }

}  // namespace

Scene* BathRoom::createScene() { return makeScene<BathRoom>(); }

BathRoom::~BathRoom() = default;

// ---------------------------------------------------------------- build

bool BathRoom::init() {
    if (!PanelScreen::init()) return false;
    listenTouches(this, /*swallow=*/false);

    // The hooks read the room's fields when they are called, not now. The CatActor is made before
    // buildScene, so the overlay and the particles are still missing at this point and have to be
    // tested for null.
    CatHooks hooks;
    hooks.darkOverlayVisible = [this] { return darkOverlay && darkOverlay->isVisible(); };
    hooks.inTub = [this] { return isInTub; };
    hooks.showerWaterVisible = [this] { return showerParticles && showerParticles->isVisible(); };
    catActor = std::make_unique<CatActor>(this, statusPanel, CatProfile::BathRoom(), std::move(hooks));
    catActor->ApplyBuildStartRule();
    catActor->ArmHint();

    buildScene();
    addBottles();

    catActor->CreateHintBubble();
    catActor->Build();  // hidden and untouchable while it sleeps in the bedroom
    // Must be set before buildDrops, which hangs the drops on the cat and makes none without it.
    cat = catActor->cat;
    buildDrops();

    NormalAnimation();
    catActor->ScheduleIdleStep();
    catActor->ApplyBuildEndRule();
    // Comes after the scene and the cat are built, because it changes the switch, the overlay and
    // the cat's animation.
    applyStoredLight();

    if (isIphone) setScaleX(kWideScreenScaleX);
    return true;
}

void BathRoom::buildScene() {
    auto put = [this](const Piece& p) {
        // Moves left by twice the margin: with a margin of 10 the switch would go from x 168.402
        // to 148.402.
        const Vec2 at = p.insetX ? Vec2(p.at.x - 2 * I5Width, p.at.y) : p.at;
        Sprite* s = createSprite(this, p.picture, at, p.tag, p.z);
        if (p.hidden) s->setVisible(false);
        this->*p.member = s;
    };
    for (const Piece& p : kBackPieces) put(p);
    // The lever now turns about the middle of its right edge, which is the pivot that flush needs;
    // that edge also becomes the point placed at the table's position.
    flushLever->setAnchorPoint(Vec2(1, 0.5f));

    for (int i = 0; i < kToiletMarks; ++i) {
        Sprite* smell = createSprite(this, "bth_toilet_smell_1.png", kSmells[i], 10, 2);
        smell->setVisible(false);
        // The random wait of up to a second keeps the three smells from flickering in step. A
        // sequence needs parts of finite length, so the endless flicker is a Repeat with the
        // largest 32-bit count instead of RepeatForever.
        smell->runAction(Sequence::create(DelayTime::create(random(0.0f, 1.0f)),
                                          Repeat::create(Animate::create(frames("bth_toilet_smell_", 2, 0.1f)),
                                                         4294967295u)));
        smells[size_t(i)] = smell;
    }
    for (int i = 0; i < kToiletMarks; ++i) {
        Sprite* fly = createSprite(this, "bth_fly_anim_1.png", kFlies[i], 0, 2);
        fly->setVisible(false);
        fly->runAction(RepeatForever::create(Animate::create(frames("bth_fly_anim_", 4, 0.1f))));
        // Each step out is followed by its opposite, so a fly never drifts: the first goes 5 up
        // and 5 down again in 0.2 s.
        fly->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.1f, kFlyBob[i]), MoveBy::create(0.1f, -kFlyBob[i]))));
        flies[size_t(i)] = fly;
    }
    for (const Piece& p : kFrontPieces) put(p);

    showerParticles = AddParticle(this, "ShowerPartical.plist", Vec2(883, 519), false, false, 5);
    if (showerParticles) showerParticles->setVisible(false);
    soapParticles = AddParticle(this, "SoapPartical.plist", kFar, false, false, 60);
    sponge = createSprite(this, "bth_sponge.png", Vec2(973.518f, 343), 0, 10);
    potionTable = createSprite(this, "bth_table.png", kTableDown, Node::INVALID_TAG, 52);
    shopButtonCabinet = createSprite(this, "btn_shop_potions.png", Vec2(771, 600), Node::INVALID_TAG, 52);
    shopButtonTable = createSprite(this, "btn_shop_potions.png", Vec2(512, 153), Node::INVALID_TAG, 52);
    // Scale 0 makes the shop buttons both unseen and untouchable, since hits rejects a box of no
    // area, until toggleTable or emptySlot enlarges them.
    shopButtonCabinet->setScale(0);
    shopButtonTable->setScale(0);
}

// The drops are children of the cat and so move with it. Their loop runs from the start, hidden or
// not, and setDropsVisible merely shows or hides them.
void BathRoom::buildDrops() {
    if (!cat) return;
    for (int i = 0; i < kDrops; ++i) {
        Sprite* drop = createSprite(cat, "drop.png", kDropPlaces[i], Node::INVALID_TAG, 1);
        drop->setVisible(false);
        const float rest = 1.0f + random(0.0f, 1.0f);
        // One round is a fall of 20, a fade, the jump back to the start, a rest and a fade in.
        // With a rest of 1.5 s it lasts 2.2 s. The rest is drawn once per drop, so the drops fall
        // out of step with each other.
        drop->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.5f, Vec2(0, -20)), FadeOut::create(0.1f), Place::create(kDropPlaces[i]),
            DelayTime::create(rest), FadeIn::create(0.1f))));
        drops[size_t(i)] = drop;
    }
}

// Brings the switch, the overlay and the cat in line with the stored flag, without a sound and
// without writing it. The switch carries kOnTag while the room is dark and kOffTag while it is
// lit. The cat's animation is left alone if it is in the tub or running an action.
void BathRoom::applyStoredLight() {
    const bool dark = UserDefault::getInstance().getBoolForKey(StoreKeys::kIslightBath);
    if (dark) {
        lightSwitch->setTexture("bth_switch_off.png");
        lightSwitch->setTag(kOnTag);
        darkOverlay->setVisible(true);
        if (catIdle() && !isInTub) {
            cat->clearTracks();
            NormalAnimation();
            stopWalking();
        }
        return;
    }
    if (catIdle() && !isInTub) {
        stopWalking();
        activityAnimation();
        NormalAnimation();
    }
    lightSwitch->setTexture("bth_switch_on.png");
    lightSwitch->setTag(kOffTag);
    darkOverlay->setVisible(false);
}

// ---------------------------------------------------------------- the cat

void BathRoom::update(float) { catActor->WalkStep(); }

// These calls go straight to the CatActor and do not test the pointer, so they may be used once
// init has created it.
void BathRoom::SetCatSkin(int skin) { catActor->SetCatSkin(skin); }
void BathRoom::SetTop(int top) { catActor->SetTop(top); }
void BathRoom::SetPupils(int pupils) { catActor->SetPupils(pupils); }
void BathRoom::NormalAnimation() { catActor->NormalAnimation(); }
void BathRoom::RandomAnimation() { catActor->RandomAnimation(); }
void BathRoom::activityAnimation() { catActor->activityAnimation(); }
void BathRoom::ShowHint() { catActor->ShowHint(); }
void BathRoom::HideHint() { catActor->HideHint(); }
void BathRoom::CatWalk() { catActor->CatWalk(); }
void BathRoom::CatWalkBoring() { catActor->CatWalkBoring(); }
void BathRoom::CatWalkToilet() { catActor->CatWalkToilet(); }
void BathRoom::CatPick() { catActor->CatPick(); }
void BathRoom::CatPickToilet() { catActor->CatPickToilet(); }
void BathRoom::CatPickBathRoom() { catActor->CatPickBathRoom(); }
void BathRoom::TapAnimation() { catActor->TapAnimation(); }
void BathRoom::StartSoundShower(float) { catActor->StartSoundShower(); }

bool BathRoom::catSleeping() const { return UserDefault::getInstance().getBoolForKey(StoreKeys::kIsCatSleeping); }
// Looks at running actions such as moves and sequences, not at which animation is playing on the
// cat's tracks.
bool BathRoom::catIdle() const { return idle(cat); }

// Ends a walk completely: the flag is cleared, and the frame update, whose one job is the walking
// step, is taken off the schedule.
void BathRoom::stopWalking() {
    catActor->isWalking = false;
    unscheduleUpdate();
}

void BathRoom::setDropsVisible(bool visible) {
    for (Sprite* d : drops)
        if (d) d->setVisible(visible);
}

void BathRoom::showDress(bool shown) {
    // Off for the bath, back on after it; a cat without a dress has nothing to change.
    if (TopNo != 0) catActor->SetTop(shown ? TopNo : 0);
}

// ---------------------------------------------------------------- touches

bool BathRoom::popupOpen() const {
    // A popup can hang on the room, as the potion shop does, or on the status panel. Either one
    // makes the room ignore touches.
    return getChildByTag(kPopupTag) || (statusPanel && statusPanel->getChildByTag(kPopupTag));
}

// Keeps the finger in two coordinate systems: the room's, and that of the sliding table, in which
// the bottles are picked and dragged.
void BathRoom::convertTouch(Touch* touch) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    _tablePoint = potionTable->convertToNodeSpace(touch->getLocation());
}

// Returns true on every path, so the room also gets the move and end of the touch. Branches that
// return end the search, while the hint bubble, the floor, the switch, the mirror, the sink and
// the toilet seat let it go on, so one touch can set off several of them. Changing the order
// changes which target wins where areas overlap.
bool BathRoom::onTouchBegan(Touch* touch, Event*) {
    convertTouch(touch);
    if (popupOpen()) return true;
    const Vec2& p = touchPoint;

    // A trip through the bubble leaves the scene for the next frame; the room still answers this touch.
    catActor->HintTapped(p);

    // A sponge still gliding home has a running action and cannot be grabbed until it has arrived.
    if (hits(sponge, p) && idle(sponge)) {
        pickSponge();
        return true;
    }
    // The finger has to hit the hanger, but it is the towel that must be idle, because the towel
    // is what takes half a second to fly back.
    if (hits(towelHanger, p) && idle(towel)) {
        takeTowel();
        return true;
    }
    // setCatAside gives the cat another tag while the table is up, so it can then be neither
    // lifted, sent walking nor put in the tub.
    if (catActor->HitsCat(p) && cat->getTag() == CatActor::kFreeTag && catIdle()) {
        pickCat();
        return true;
    }
    if (catIdle() && cat->getTag() == CatActor::kFreeTag) floorTapOrFace();

    if ((hits(shopButtonCabinet, p) && idle(shopButtonCabinet)) || (hits(shopButtonTable, p) && idle(shopButtonTable))) {
        openPotionShop();
        return true;
    }
    if (selectBottle()) return true;
    if (hits(lightSwitch, p)) toggleLight();
    if (hits(mirrorGlass, p) && !catSleeping()) {
        audio().playEffect("mirror_touch.mp3");
        CapturePic(0);
    }
    if (hits(paperRoll, p)) {
        tearPaper();
        return true;
    }
    if (hits(shower, p)) {
        toggleShower();
        return true;
    }

    if (kSinkArea.containsPoint(p)) goToWashBasin();
    if (hits(freshener, p) && idle(freshener)) {
        spray();
        return true;
    }
    if (hits(potionCabinet, p) && idle(potionTable)) {
        toggleTable();
        return true;
    }
    // A cat that needs the toilet is not put in the tub by a tap.
    if (hits(tubBack, p) && !isInTub && cat->getTag() == CatActor::kFreeTag && popUpNumber != kToiletHint &&
        catIdle()) {
        putInTub();
        return true;
    }
    if (hits(toiletSeat, p)) toiletSeatTapped();
    // Cistern, lever and knob act as one control. The lever's own one-second movement keeps a
    // second flush from starting during the first.
    if ((hits(cistern, p) || hits(flushLever, p) || hits(flushKnob, p)) && idle(flushLever)) flush();
    return true;
}

void BathRoom::onTouchMoved(Touch* touch, Event*) {
    convertTouch(touch);
    if (popupOpen()) return;
    // Held objects are recognised by their tags and a held bottle by a slot other than 0, so
    // whatever is dragged must have been marked in onTouchBegan.
    if (cat->getTag() == CatActor::kHeldTag) dragCat();
    if (towel->getTag() == kHeldTag) dragTowel();
    if (sponge->getTag() == kHeldTag) dragSponge();
    if (selectedSlot != 0 && bottles[size_t(selectedSlot)]) bottles[size_t(selectedSlot)]->setPosition(_tablePoint);
}

void BathRoom::onTouchEnded(Touch* touch, Event*) {
    convertTouch(touch);
    if (popupOpen()) return;
    log("%ld,%ld", std::lround(touchPoint.x), std::lround(touchPoint.y));
    // Ends the rubbing and clears both locks, so the next drag over the cat starts its sound and
    // clip at once.
    audio().stopEffect(rubSoundId);
    isRubSoundPlaying = false;
    isScrubAnimating = false;

    if (cat->getTag() == CatActor::kHeldTag && catIdle()) releaseCat();
    if (towel->getTag() == kHeldTag) putTowelBack();
    if (sponge->getTag() == kHeldTag) putSpongeBack();
    if (selectedSlot != 0) dropBottle();
}

void BathRoom::pickCat() {
    // Kept in a local because isInTub is cleared below, while the steps after TryPick still depend
    // on where the cat came from.
    const bool fromTub = isInTub;
    if (fromTub) {
        setDropsVisible(false);
        showDress(true);
    }
    catActor->TryPick(touchPoint);
    if (!fromTub) return;
    // A cat lifted out of the tub comes to the front and down to floor level at the same x, and
    // its bath clip is replaced by the normal animation.
    cat->setLocalZOrder(kCatHeldZ);
    isInTub = false;
    catActor->ArmHint();
    cat->setPosition(cat->getPositionX(), kFloorY);
    cat->clearTracks();
    NormalAnimation();
}

// Passes the touch on to FloorTap in every case. A bath ends first only if the touch is low enough
// and the cat is off floor level: with the cat in the tub, y 100 takes it out and y 200 does not.
void BathRoom::floorTapOrFace() {
    if (touchPoint.y <= kFloorBand && cat->getPositionY() != kFloorY) {
        // Out of the tub, under the finger.
        setDropsVisible(false);
        isInTub = false;
        showDress(true);
    }
    catActor->FloorTap(touchPoint);
}

// Clears the tub state on every move. The dress is not handled here, because releaseCat settles it
// when the cat is put down.
void BathRoom::dragCat() {
    isInTub = false;
    setDropsVisible(false);
    catActor->DragTo(touchPoint);
}

void BathRoom::releaseCat() {
    catActor->EndPick();
    // The clip playing at release decides where the cat lands. toilet_cat_pick1 over an open seat
    // seats it, whatever popUpNumber says; toilet_cat_pick2 with the finger above 350 puts it in
    // the tub; anything else drops it on the floor.
    if (CompareRunningAnimation(cat, "toilet_cat_pick1") && toiletSeat->getTag() == kOnTag) {
        log("random=%d", toiletSit(0.5f));
    } else if (CompareRunningAnimation(cat, "toilet_cat_pick2") && touchPoint.y > 350) {
        showDress(false);
        cat->setAnimation(0, "bathroom_shower1", false);
        isInTub = true;
        animationBathRoom();
        cat->setLocalZOrder(kCatInTubZ);
        cat->setPosition(kInTub);
    } else {
        showDress(true);
        cat->setLocalZOrder(kCatHeldZ);
        catActor->DropOnFloor();
    }
    catActor->isCatDragged = false;
}

void BathRoom::goToWashBasin() {
    purge();
    // Effects belong to the shared audio engine, not to this scene, so they have to be silenced
    // before leaving or they could go on in the next one.
    audio().stopAllEffects();
    audio().stopEffect(static_cast<unsigned>(ShowerSound));
    // The swap happens at the next frame, so onTouchBegan may go on using the room after this
    // call.
    Director::getInstance()->replaceScene(HandWash::createScene());
}

void BathRoom::openPotionShop() {
    PlayExpressionSound = true;
    audio().playEffect("btn.mp3");
    Layer* shop = Screens::createShopFrame(2, 0);
    // Without a shop no popup is added, so the room keeps reacting to touches, and the sound flag
    // set above is taken back.
    if (!shop) {
        log("BathRoom: the shop frame did not open");
        PlayExpressionSound = false;
        return;
    }
    // popupOpen looks for this tag; without it the room would react to touches meant for the shop.
    shop->setTag(kPopupTag);
    addChild(shop, kPopupZOrder);
}

// ---------------------------------------------------------------- activities

void BathRoom::toiletSeatTapped() {
    // Three outcomes. A closed seat opens. An open one closes, hiding flies and smells, unless the
    // toilet hint is set. With that hint an idle, waking cat sits down, so from a closed seat the
    // first tap opens it and the second seats the cat.
    if (toiletSeat->getTag() == kOffTag) {
        audio().playEffect("toilet_open_close.mp3");
        toiletSeat->setTag(kOnTag);
        toiletSeat->setTexture("bth_toilet_sit_open.png");
    } else if (popUpNumber != kToiletHint) {
        audio().playEffect("toilet_open_close.mp3");
        toiletSeat->setTag(kOffTag);
        toiletSeat->setTexture("bth_toilet_sit_close.png");
        for (Sprite* s : flies) s->setVisible(false);
        for (Sprite* s : smells) s->setVisible(false);
    } else if (catIdle() && !catSleeping()) {
        // The walk has to stop first, or its frame step would work against the move to the toilet.
        stopWalking();
        HideHint();
        cat->setLocalZOrder(kCatZ);
        cat->setScaleX(1);
        toiletSit(0.1f);
    }
}

// Picks one of the three ways and runs two sequences side by side, one for movement and clips and
// one for the sounds, both beginning with the approach time. The result is the number of the way,
// 1 to 3.
int BathRoom::toiletSit(float approach) {
    const int n = int(RandomSource::getInstance().arc4random() % 3) + 1;
    const ToiletSit& way = kSits[n - 1];
    const float sit = GetAnimationDuration(cat, way.sit);
    const float happy = GetAnimationDuration(cat, way.happy);
    const float still = GetAnimationDuration(cat, "still1");
    // The later clips are queued behind the first while the sequence waits. With an approach of
    // 0.5 s, a sitting clip of 3 s and a happy clip of 2 s, the cat goes back to its home place
    // after about 5.5 s.
    cat->runAction(Sequence::create(EaseBackOut::create(MoveTo::create(approach, kOnToilet)),
                                    SetAnimation::create(cat, way.sit, false, 0),
                                    AddAnimation::create(cat, way.happy, false, 0),
                                    AddAnimation::create(cat, "still1", false, 0), DelayTime::create(sit + happy),
                                    MoveTo::create(0.1f, kCatHome)));
    cat->runAction(Sequence::create(DelayTime::create(approach), SoundAction::create(way.sitSound, sit, 0),
                                    SoundAction::create(way.happySound, happy, 0),
                                    SoundAction::create("still1.mp3", still, 0)));
    // Counted from this call and not from the landing: a sitting clip of 3 s gives 4.9 s, whatever
    // the approach.
    scheduleOnce([this](float dt) { changeCatToiletFlag(dt); }, sit + kToiletFlagDelay, "changeCatToiletFlag");
    return n;
}

// Closes the toilet visit: the flies and smells appear, need 1 rises, the next hint is chosen and
// the cat returns to its normal animation.
void BathRoom::changeCatToiletFlag(float) {
    for (Sprite* s : flies) s->setVisible(true);
    for (Sprite* s : smells) s->setVisible(true);
    if (statusPanel) statusPanel->IncreaseProgress(1, kToiletHealth);
    else NativeInterface::IncreaseProgress(1, kToiletHealth);
    auto need = [this](int n) { return statusPanel ? statusPanel->GetProgress(n) : NativeInterface::GetProgress(n); };
    popUpNumber = 0;
    // The first need below 15 wins, in the order 2, 4, 3, and 0 means no hint. With need 2 at 50,
    // need 4 at 10 and need 3 at 5 the hint becomes 4, although need 3 is lower.
    if (need(2) < 15) popUpNumber = 2;
    else if (need(4) < 15) popUpNumber = 4;
    else if (need(3) < 15) popUpNumber = 3;
    catActor->ArmHint();
    cat->clearTracks();
    NormalAnimation();
}

void BathRoom::flush() {
    audio().playEffect("toilet_flush.mp3");
    // Flies and smells vanish after half a second, just as the lever and the knob reach the end of
    // their stroke and start back.
    for (int i = 0; i < kToiletMarks; ++i) {
        flies[size_t(i)]->runAction(Sequence::create(DelayTime::create(0.5f), Hide::create()));
        smells[size_t(i)]->runAction(Sequence::create(DelayTime::create(0.5f), Hide::create()));
    }
    flushLever->runAction(Sequence::create(RotateTo::create(0.5f, -10), RotateTo::create(0.5f, 0)));
    flushKnob->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(0, -8)), MoveBy::create(0.5f, Vec2(0, 8))));
}

// Sets the state at once and then places the cat in the tub directly, without a walk. The walk is
// stopped so that no frame step moves it out again.
void BathRoom::putInTub() {
    isInTub = true;
    animationBathRoom();
    stopWalking();
    cat->runAction(Sequence::create(ZorderLocal::create(kCatInTubZ), Place::create(kInTub),
                                    SetAnimation::create(cat, "bathroom_shower1", false, 0)));
}

// Leaves one clip in the cat's idle list. Together with animationShower this gives a sitting cat
// its list for still and for running water.
void BathRoom::animationBathRoom() {
    cat->clearTracks();
    catActor->SetIdleList({"bathroom_shower1"});
}

void BathRoom::animationShower() {
    cat->clearTracks();
    catActor->SetIdleList({"bathroom_shower4"});
}

void BathRoom::toggleShower() {
    if (!isShowerOn) {
        isShowerOn = true;
        shower->setTag(kShowerRunning);
        if (showerParticles) showerParticles->setVisible(true);
        // The gain is given when the water is turned on, so this method adds nothing for a cat
        // that gets into the tub while the water is already running.
        if (isInTub) {
            // Every shower over the sitting cat counts again.
            if (statusPanel) statusPanel->IncreaseProgress(1, kShowerHealth);
            else NativeInterface::IncreaseProgress(1, kShowerHealth);
            animationShower();
            setDropsVisible(false);
        }
        return;
    }
    isShowerOn = false;
    audio().stopEffect(static_cast<unsigned>(ShowerSound));
    // Cleared together with stopping the sound, so that the CatActor does not go on believing it
    // is playing.
    catActor->isShowerSoundPlaying = false;
    audio().playEffect("shower_off.mp3");
    if (showerParticles) showerParticles->setVisible(false);
    shower->setTag(0);
    if (isInTub) {
        cat->clearTracks();
        catActor->SetIdleList({"bathroom_shower1"});
        // Drops show once the water stops and leave the cat wet until the towel wipes them off or
        // it leaves the tub.
        setDropsVisible(true);
    }
}

void BathRoom::takeTowel() {
    audio().playEffect("btn.mp3");
    // The towel itself is still parked far away. The first move of the finger brings it into view,
    // while the hanger already shows its empty picture.
    towel->setTag(kHeldTag);
    towelHanger->setTexture("bth_towel_hanger.png");
}

void BathRoom::dragTowel() {
    towel->setPosition(touchPoint);
    if (!meet(towel, cat)) return;
    // While the towel stays on the cat, this flag keeps every move event from starting the sound
    // anew; StartSound clears it after kTowelRubTime.
    if (!isRubSoundPlaying) {
        isRubSoundPlaying = true;
        rubSoundId = audio().playEffect("towel_&_hand_rubbing.mp3");
        scheduleOnce([this](float dt) { StartSound(dt); }, kTowelRubTime, "StartSound");
    }
    if (!isScrubAnimating) {
        isScrubAnimating = true;
        cat->clearTracks();
        cat->setAnimation(0, isInTub ? "bathroom_shower_towel9" : "bathroom_shower_towel_floor", false);
        // The length of the tub clip sets the lock in both cases, also when the floor clip is the
        // one playing.
        scheduleOnce([this](float dt) { TowelAnimation(dt); }, GetAnimationDuration(cat, "bathroom_shower_towel9"),
                     "TowelAnimation");
    }
    // A drop's position is in the cat's space, so it goes through world space into the room's
    // before it is compared with the towel. Drops are wiped one by one as the towel passes over
    // them.
    const Rect towelBox = towel->getBoundingBox();
    for (Sprite* d : drops)
        if (d && towelBox.containsPoint(convertToNodeSpace(cat->convertToWorldSpace(d->getPosition()))))
            d->setVisible(false);
}

void BathRoom::putTowelBack() {
    towel->setTag(0);
    // The flight back and the hanger's picture change both use 0.5 s. Until the flight ends the
    // towel is busy and cannot be taken again.
    towel->runAction(Sequence::create(MoveTo::create(0.5f, towelHanger->getPosition()), Place::create(kFar)));
    towelHanger->runAction(ImageChange::create("bth_towel_hanged.png", 0.5f));
}

void BathRoom::pickSponge() {
    audio().playEffect("btn.mp3");
    sponge->setTag(kHeldTag);
    sponge->setLocalZOrder(kCatHeldZ);
}

void BathRoom::dragSponge() {
    sponge->setPosition(touchPoint);
    if (!meet(sponge, cat)) {
        if (soapParticles) soapParticles->setPosition(kFar);
        return;
    }
    if (soapParticles) soapParticles->setPosition(touchPoint);
    // Foam follows the sponge wherever it touches the cat, but the sound and the scrubbing clip
    // belong to the tub.
    if (!isInTub) return;
    if (!isRubSoundPlaying) {
        isRubSoundPlaying = true;
        rubSoundId = audio().playEffect("bubble.mp3");
        scheduleOnce([this](float dt) { StartSound(dt); }, kSpongeRubTime, "StartSound");
    }
    if (!isScrubAnimating) {
        isScrubAnimating = true;
        scheduleOnce([this](float dt) { TowelAnimation(dt); }, kSpongeScrubTime, "TowelAnimation");
        cat->clearTracks();
        cat->setAnimation(0, "bathroom_shower_towel9", false);
        audio().stopEffect(catActor->voiceEffectId);
        catActor->voiceEffectId = audio().playEffect("bathroom_shower_towel_9.mp3");
    }
}

void BathRoom::putSpongeBack() {
    if (soapParticles) soapParticles->setPosition(kFar);
    sponge->setTag(0);
    // The lower z comes after the flight, so the sponge stays in front of the cat on its way home.
    sponge->runAction(Sequence::create(MoveTo::create(0.5f, kSpongeHome), ZorderLocal::create(kSpongeRestZ)));
}

// Timer for the end of a rubbing sound: it stops the sound and frees the flag, so the next move
// over the cat can play it again.
void BathRoom::StartSound(float) {
    audio().stopEffect(rubSoundId);
    isRubSoundPlaying = false;
}

void BathRoom::TowelAnimation(float) { isScrubAnimating = false; }

void BathRoom::toggleLight() {
    UserDefault& store = UserDefault::getInstance();
    // Stored true: the light is off. Kept without a flush, as the other room lights.
    if (store.getBoolForKey(StoreKeys::kIslightBath)) {
        store.setBoolForKey(StoreKeys::kIslightBath, false);
        // The room is lit before the cat's list is refilled, or it would pick the dark list.
        darkOverlay->setVisible(false);
        if (catIdle() && !isInTub) {
            stopWalking();
            activityAnimation();
            NormalAnimation();
        }
        audio().playEffect("light_1_on.mp3");
        lightSwitch->setTexture("bth_switch_on.png");
        lightSwitch->setTag(kOffTag);
        return;
    }
    store.setBoolForKey(StoreKeys::kIslightBath, true);
    audio().playEffect("light_1_off.mp3");
    lightSwitch->setTexture("bth_switch_off.png");
    lightSwitch->setTag(kOnTag);
    // As when lighting the room, the overlay changes before NormalAnimation, because the CatActor
    // learns through its hook whether the room is dark.
    darkOverlay->setVisible(true);
    if (catIdle() && !isInTub) {
        cat->clearTracks();
        NormalAnimation();
        stopWalking();
    }
}

void BathRoom::spray() {
    audio().playEffect("spray.mp3");
    // In the tub the cat has to keep its one-clip idle list, so the list is refilled only outside
    // it.
    if (!isInTub) activityAnimation();
    freshener->runAction(Sequence::create(ImageChange::create("bth_room-freshner_2.png", 0.1f),
                                          ImageChange::create("bth_room-freshner_1.png", 0.1f)));
    AddParticle(this, "SoapPartical2.plist", kFreshenerSpray, false, true, 10);
}

void BathRoom::tearPaper() {
    audio().playEffect("toilet_roll (1).mp3");
    // Each tap makes a new sheet that removes itself after 0.6 s, so several may fall at once and
    // no field has to keep them.
    Sprite* sheet = createSprite(this, "bth_partical_toilet_paper.png", kPaperSheet, Node::INVALID_TAG, 1);
    sheet->runAction(
        Sequence::create(MoveBy::create(0.4f, Vec2(0, -100)), FadeOut::create(0.2f), RemoveSelf::create()));
}

// ---------------------------------------------------------------- the mirror

void BathRoom::CapturePic(float) { mirrorPhoto.take(cat, mirrorGlass, mirrorGlass); }

// ---------------------------------------------------------------- potion table

void BathRoom::refreshAfterShop() {
    // Purchases change the counts, and the shelf shows them only once it is rebuilt.
    addBottles();
    PanelScreen::refreshAfterShop();
}

// Removes the old shelf and packs the owned types into slots from 1 up without gaps. If only types
// 2 and 5 are owned, they take slots 1 and 2. The type therefore travels as the bottle's tag,
// since the slot number does not tell it.
void BathRoom::addBottles() {
    if (shelfMenu) shelfMenu->removeFromParent();
    shelfMenu = nullptr;
    arrowLeft = arrowRight = nullptr;
    for (int s = 1; s <= kShelfSlots; ++s) {
        if (bottles[size_t(s)]) bottles[size_t(s)]->removeFromParent();
        if (badges[size_t(s)]) badges[size_t(s)]->removeFromParent();
        bottles[size_t(s)] = badges[size_t(s)] = nullptr;
        shelfValues[size_t(s)] = {};
    }

    std::string damaged;
    int slot = 0;
    for (int type = 1; type <= kShelfSlots; ++type) {
        const int owned = bottleCounter[type];
        if (owned < 0) damaged.append(" ").append(std::to_string(type)).append("=").append(std::to_string(owned));
        if (owned <= 0) continue;
        ++slot;
        const float x = RoomShelf::placeX(slot - 1);
        Sprite* bottle =
            createSprite(potionTable, "Poision_" + std::to_string(type) + ".png", Vec2(x, kShelfY), type, kBottleZ);
        // Values are copied by slot, so that drink can read them without going back to the type.
        for (int c = 0; c < kValueColumns; ++c) shelfValues[size_t(slot)][size_t(c)] = bottleValue[type][c];
        const Size& size = bottle->getContentSize();
        // The badge is centred on the bottle's lower right corner: for a bottle 80 wide and 100
        // high at x 100 that is (140, 100).
        Sprite* badge = createSprite(potionTable, "numbers_bg.png",
                                     Vec2(x + size.width / 2, kShelfY - size.height / 2), 0, kBottleZ);
        const Size& badgeSize = badge->getContentSize();
        // The count is also handed over as the label's tag, from which useUp works out how many
        // are left.
        createLabelWithTTF(badge, std::to_string(owned), kFont, Vec2(badgeSize.width / 2, badgeSize.height / 2), 20,
                           kCountColour, owned, 1);
        bottles[size_t(slot)] = bottle;
        badges[size_t(slot)] = badge;
        RoomShelf::place(bottle, badge, x);
    }
    // A damaged store reads as none; the counts are left as they are.
    if (!damaged.empty()) log("BathRoom: potion counts below 0 taken as none:%s", damaged.c_str());
    shelfCount = shelfLastSlot = slot;
    if (slot > 0) shopButtonTable->setScale(0);

    auto turn = [this](Ref* s) { buttonAction(s); };
    arrowLeft = MenuItemImage::create("btn_back.png", "btn_back.png", turn);
    arrowLeft->setPosition(Vec2(46, 136));
    arrowLeft->setTag(static_cast<int>(RoomShelf::Turn::Back));
    arrowRight = MenuItemImage::create("btn_next.png", "btn_next.png", turn);
    arrowRight->setPosition(Vec2(588, 136));
    arrowRight->setTag(static_cast<int>(RoomShelf::Turn::Next));
    // Both arrows exist even when they are not needed and are then scaled to 0, so emptySlot can
    // hide them without testing the pointers.
    const float arrows = RoomShelf::arrowsShown(shelfCount) ? 1.0f : 0.0f;
    arrowLeft->setScale(arrows);
    arrowRight->setScale(arrows);
    shelfMenu = Menu::create(arrowLeft, arrowRight);
    shelfMenu->setPosition(Vec2::ZERO);
    potionTable->addChild(shelfMenu, 1);
}

void BathRoom::buttonAction(Ref* sender) {
    audio().playEffect("btn.mp3");
    auto* item = dynamic_cast<Node*>(sender);
    if (!item || !idle(item)) return;
    // The delay does nothing except keep this arrow busy for 0.4 s, which makes the test above
    // swallow quick repeated presses.
    item->runAction(DelayTime::create(kArrowLock));
    const auto turn = item->getTag() == static_cast<int>(RoomShelf::Turn::Back) ? RoomShelf::Turn::Back
                                                                                 : RoomShelf::Turn::Next;
    for (int s = 1; s <= kShelfSlots; ++s) {
        Sprite* bottle = bottles[size_t(s)];
        if (!bottle) continue;
        bottle->setPositionY(kShelfY);
        RoomShelf::place(bottle, badges[size_t(s)], RoomShelf::turned(bottle->getPositionX(), shelfCount, turn));
    }
}

void BathRoom::applyShelfVisibility() {
    for (int s = 1; s <= kShelfSlots; ++s)
        if (Sprite* bottle = bottles[size_t(s)]) RoomShelf::place(bottle, badges[size_t(s)], bottle->getPositionX());
}

void BathRoom::toggleTable() {
    audio().playEffect("btn.mp3");
    auto ease = [](ActionInterval* a) { return EaseBackInOut::create(a); };
    // The cabinet's tag tells whether the table is up. onTouchBegan calls this only while the
    // table is at rest, so the two cannot drift apart in the middle of a slide.
    if (potionCabinet->getTag() == kOffTag) {
        audio().playEffect("wooden_table_come (2).mp3");
        potionCabinet->setTag(kOnTag);
        potionTable->runAction(ease(MoveTo::create(kTableTime, kTableUp)));
        shopButtonCabinet->runAction(ease(ScaleTo::create(kTableTime, 1)));
        // The shop button on the table appears only when there are no bottles to show.
        if (shelfCount == 0) shopButtonTable->runAction(ease(ScaleTo::create(kTableTime, 1)));
        // A cat asleep in the bedroom stays as built: hidden, untouchable, where it was made.
        if (!catSleeping()) setCatAside();
        return;
    }
    // Undoes the tag set by setCatAside, which was likewise skipped for a sleeping cat.
    if (!catSleeping()) cat->setTag(CatActor::kFreeTag);
    potionCabinet->setTag(kOffTag);
    potionTable->runAction(ease(MoveTo::create(kTableTime, kTableDown)));
    shopButtonCabinet->runAction(ease(ScaleTo::create(kTableTime, 0)));
    shopButtonTable->runAction(ease(ScaleTo::create(kTableTime, 0)));
}

void BathRoom::setCatAside() {
    stopWalking();
    cat->setLocalZOrder(kCatZ);
    if (isInTub) {
        isInTub = false;
        showDress(true);
    }
    setDropsVisible(false);
    // Has to come before the new position, or a move still running would carry the cat away from
    // it. The tag set next keeps the cat out of reach until the table goes down.
    cat->stopAllActions();
    cat->setTag(CatActor::kAsleepTag);
    cat->setPosition(kCatHome);
    activityAnimation();
    NormalAnimation();
    cat->setScaleX(1);
}

bool BathRoom::selectBottle() {
    for (int s = 1; s <= kShelfSlots; ++s) {
        Sprite* bottle = bottles[size_t(s)];
        if (!hits(bottle, _tablePoint) || !idle(bottle)) continue;
        audio().playEffect("btn.mp3");
        selectedSlot = s;
        // Remembered because dragging overwrites the bottle's position. It is where the bottle
        // returns, and the reference for telling a tap from a drag.
        selectedHome = bottle->getPosition();
        return true;
    }
    return false;
}

// Goes through world space, so the result is right wherever the table stands at that moment.
Vec2 BathRoom::mouthOnTable() const { return potionTable->convertToNodeSpace(convertToWorldSpace(kSwallowPoint)); }

void BathRoom::dropBottle() {
    const int slot = selectedSlot;
    Sprite* bottle = slot >= 1 && slot <= kShelfSlots ? bottles[size_t(slot)] : nullptr;
    auto clear = [this] {
        selectedSlot = 0;
        selectedHome = Vec2::ZERO;
    };
    if (!bottle) return clear();
    // The move is created before clear resets selectedHome, so it still gets the real place.
    auto sendBack = [&] {
        bottle->runAction(MoveTo::create(0.3f, selectedHome));
        clear();
    };

    // kMouth is in room coordinates while the bottle's position is in the table's, so it has to be
    // converted before the test.
    const Vec2 inRoom = convertToNodeSpace(potionTable->convertToWorldSpace(bottle->getPosition()));
    const bool tapped = bottle->getPosition().distance(selectedHome) < kTapDistance;
    if (!kMouth.containsPoint(inRoom) && !tapped) return sendBack();
    if (catSleeping()) return sendBack();
    const int hint = popUpNumber;
    // Of the hints used here this refuses 1 alone: 0 means no hint, and with 2 to 5 the cat still
    // drinks.
    if (hint != 0 && (hint < 2 || hint > 5)) {
        // The cat needs the toilet first.
        cat->clearTrack(0);
        cat->setAnimation(0, "angry2", false);
        audio().stopEffect(catActor->voiceEffectId);
        catActor->voiceEffectId = audio().playEffect("angry2.mp3");
        return sendBack();
    }
    // The order matters: drink reads the type and values from the slot, which useUp may empty, and
    // useUp still needs selectedHome, which clear resets.
    drink(slot);
    useUp(slot);
    clear();
}

// Applies the potion's values column by column. Column 0 counts for needs 1 to 4 alike, any other
// for the need of the same number: 30 in column 2 raises need 2 by 30, and -10 in column 0 changes
// all four by -10.
void BathRoom::drink(int slot) {
    const int type = bottles[size_t(slot)]->getTag();
    auto change = [this](int need, int v) {
        if (statusPanel) statusPanel->IncreaseProgress(need, v);
        else NativeInterface::IncreaseProgress(need, v);
    };
    for (int c = 0; c < kValueColumns; ++c) {
        const int v = shelfValues[size_t(slot)][size_t(c)];
        if (v == 0) continue;
        if (c == 0) {
            for (int need = 1; need <= 4; ++need) change(need, v);
        } else {
            change(c, v);
        }
        cat->clearTracks();
        cat->setAnimation(0, v >= 1 ? "formula_eat_100%" : "formula_eat_-50%", false);
        audio().stopEffect(catActor->voiceEffectId);
        audio().playEffect("formula_eat_-50%_100%.mp3");
        // A helpful value ends here. A harmful one can also set a hint or bring an ailment,
        // depending on the potion's type.
        if (v >= 1) continue;

        if (const int hintAfter = hintOfPotion(type)) {
            // An ailment outranks the other hints, so a hospital hint already set is kept.
            if (popUpNumber != kHospitalHint) popUpNumber = hintAfter;
            HideHint();
            catActor->ArmHint();
            NormalAnimation();
        } else if (const int ailment = ailmentOfPotion(type)) {
            whichInjary = ailment;
            IsTreatMentDone = false;
            // One ailment holds at a time: all four are cleared on the cat and in the store before
            // the new one is set. Type 13, for example, leaves ailment 3 alone marked.
            for (int k = 1; k <= 4; ++k) catActor->SetAilmentSlots(k, false);
            catActor->SetAilmentSlots(ailment, true);
            UserDefault& store = UserDefault::getInstance();
            for (int k = 1; k <= 4; ++k) {
                store.setBoolForKey(StoreKeys::isHospitalView(k), false);
                store.flush();
            }
            store.setBoolForKey(StoreKeys::isHospitalView(ailment), true);
            store.flush();
            popUpNumber = kHospitalHint;
            if (statusPanel) statusPanel->DecreaseProgress(1, kAilmentHealth);
            else NativeInterface::DecreaseProgress(1, kAilmentHealth);
            HideHint();
            catActor->ArmHint();
            NormalAnimation();
        }
    }
}

// Takes one bottle off the count and plays the swallowing. If some are left the bottle comes back
// to its place, otherwise its slot is emptied.
void BathRoom::useUp(int slot) {
    Sprite* bottle = bottles[size_t(slot)];
    Sprite* badge = badges[size_t(slot)];
    const int type = bottle->getTag();
    if (type >= 1 && type <= kShelfSlots) --bottleCounter[type];
    Label* label = badge && !badge->getChildrenRef().empty() ? dynamic_cast<Label*>(badge->getChildrenRef().front())
                                                               : nullptr;
    // The label's tag holds the number shown: from 3 it leaves 2 and the bottle returns. Without a
    // label the bottle is treated as the last one.
    const int left = label ? label->getTag() - 1 : 0;
    if (label) label->setTag(left);

    const Vec2 mouth = mouthOnTable();
    // Builds a new action on every call. The bottle shrinks to nothing while it moves to the
    // mouth.
    auto swallow = [&] { return Spawn::create(MoveTo::create(0.2f, mouth), ScaleTo::create(0.2f, 0)); };
    if (left >= 1) {
        bottle->runAction(Sequence::create(swallow(), Place::create(selectedHome),
                                           EaseBackInOut::create(ScaleTo::create(0.1f, 1))));
        if (label && type >= 1 && type <= kShelfSlots) label->setString(std::to_string(bottleCounter[type]));
        return;
    }
    if (type >= 1 && type <= kShelfSlots) bottleCounter[type] = 0;
    bottle->runAction(Sequence::create(swallow(), RemoveSelf::create()));
    if (badge) badge->runAction(ScaleTo::create(0.2f, 0));
    // The slot is cleared at once, while the bottle still plays its last action and then removes
    // itself, so no pointer to it stays behind in the shelf.
    emptySlot(slot);
}

void BathRoom::emptySlot(int slot) {
    // closeGap needs the count from before the removal; shelfCount itself goes down further below.
    const int before = shelfCount;
    // The other bottles keep their slot numbers and move only on screen, so loops over the slots
    // have to skip empty ones.
    bottles[size_t(slot)] = badges[size_t(slot)] = nullptr;
    shelfValues[size_t(slot)] = {};

    // One entry more than there are slots, because slots count from 1 and entry 0 stays unused.
    std::vector<bool> occupied(size_t(kShelfSlots) + 1, false);
    for (int s = 1; s <= kShelfSlots; ++s) occupied[size_t(s)] = bottles[size_t(s)] != nullptr;
    for (int s : RoomShelf::closeGap(occupied, slot, shelfLastSlot, selectedHome.x, before)) {
        Sprite* bottle = bottles[size_t(s)];
        // Each bottle named by closeGap moves one place to the left, and its badge goes along.
        RoomShelf::place(bottle, badges[size_t(s)], bottle->getPositionX() - RoomShelf::kPitch);
    }

    --shelfCount;
    log("numberOfBottles=%d", shelfCount);
    if (shelfCount == 0) shopButtonTable->setScale(1);
    if (!RoomShelf::arrowsShown(shelfCount)) {
        arrowLeft->setScale(0);
        arrowRight->setScale(0);
    }
    applyShelfVisibility();
}

// Does nothing until init has created the CatActor, so it may be called earlier than the
// forwarding methods above.
void BathRoom::SetAilmentSlots(int ailment, bool shown) {
    if (catActor) catActor->SetAilmentSlots(ailment, shown);
}
