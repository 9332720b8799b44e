/*
 * Runs the bedroom: it lays out the furniture, keeps the lamp and window in the store, and puts
 * the cat to sleep or wakes it by how dark the room is. Two overlays carry the light state, and
 * lightLevel reads them back, so a tap must update them before the cat in bed reacts. Touches go
 * first to the dream bubble, then to the cat actor, then to the furniture. A held cat is dragged
 * by the actor and, on release, goes to the bed or the floor by the pose it is in. The walking,
 * hints and animations themselves are delegated to the CatActor, while this class decides when
 * each sleep state applies.
 */
#include "home/BedRoomView.h"

#include <cmath>
#include <string>

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/MakeScene.h"
#include "core/Screens.h"
#include "core/SettingPanal.h"
#include "core/StoreKeys.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/ListenTouches.h"
#include "engine/core/Touch.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/UserDefault.h"
#include "home/CatActor.h"
#include "minigames/physics/BedDream.h"

using namespace eng;

namespace {

constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;
constexpr float kPhoneScaleX = 0.85f;

constexpr int kCatZ = 10;
// In bed the cat sits between the bed's back at z 0 and the blanket and front at z 5, so it looks
// tucked in. While dragged it goes to 6, in front of both.
constexpr int kCatInBedZ = 2;
constexpr int kCatDraggedZ = 6;
const Vec2 kInBed(465, 180);
constexpr float kDropTime = 0.5f;

// The popUpNumber value that makes the cat react angrily and keeps it from being dropped into the
// bed.
constexpr int kHospitalHint = 5;
constexpr float kSleepSignDelay = 2.0f;
constexpr float kLightHintDelay = 5.0f;
constexpr float kLightHintFrame = 1.0f;
constexpr int kDreamOneIn = 8;
constexpr int kDreamDraw = 3;
constexpr const char* kIncreaseSleepKey = "IncreaseSleep";

// The room's objects in the order they are added; all but the shop button
// take the room's scale.
struct Placed {
    // Position in the 1024 by 768 design space; addObject turns it into window units.
    const char* file;
    Vec2 at;
    int z;
};
const Placed kBackground{"bdr_bg.png", {512, 384}, 0};
const Placed kCarpet{"lvr_carpet.png", {512, 80}, 0};
const Placed kBedBack{"bdr_bed_back.png", {461, 286}, 0};
const Placed kBlanket{"bdr_bed_blanket.png", {462.625f, 290}, 5};
const Placed kBedFront{"bdr_bed_front.png", {460, 245}, 5};
const Placed kTable{"bdr_table.png", {160.732f, 263}, 0};
const Placed kUpperDrawer{"bdr_drawer_up_close.png", {160.264f, 286.987f}, 0};
const Placed kLowerDrawer{"bdr_drawer_down_close.png", {160.264f, 239.186f}, 0};
const Placed kLamp{"bdr_table_lamp_on.png", {162.818f, 381}, 0};
const Placed kWardrobe{"bdr_wardrobe_close.png", {834.679f, 378}, 0};
const Placed kWallFrame{"bdr_wall_frame.png", {167.733f, 557}, 0};
const Placed kWindowBack{"bdr_window_back_day.png", {460, 546}, 0};
const Placed kWindow{"bdr_window_open.png", {460, 537}, 0};
// These points go straight to createSprite or setPosition, without the scaling addObject applies
// to the Placed table.
const Vec2 kShopButtonAt(835, 555);
const Vec2 kLightHintAt(624, 444);
const Vec2 kDreamBubbleAt(664, 484);
const Vec2 kParticleAt(512, 384);
constexpr float kDreamBob = 10.0f;
constexpr float kDreamBobTime = 0.5f;

bool store(const char* key) { return UserDefault::getInstance().getBoolForKey(key); }
void write(const char* key, bool value) { UserDefault::getInstance().setBoolForKey(key, value); }

// The "IsCatSleeping" write, flushed each time.
void writeSleeping(bool asleep) {
    // The other room switches go through write, which leaves the flush out.
    UserDefault& s = UserDefault::getInstance();
    s.setBoolForKey(StoreKeys::kIsCatSleeping, asleep);
    s.flush();
}

// A box of no area (a sprite at scale 0) is never hit.
bool hits(const Node* node, const Vec2& p) {
    // The box is in the parent's space, so p has to be in the room's own coordinates, as
    // touchPoint is. A missing node counts as not hit.
    if (!node) return false;
    const Rect box = node->getBoundingBox();
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(p);
}

// Used to ignore taps on an object whose last tap is still animating.
bool idle(const Node* node) { return node->getNumberOfRunningActions() == 0; }

void hideNow(Node* node) {
    // Stopping the actions comes first: a delayed show still waiting in the queue would otherwise
    // bring the node back after it was hidden.
    node->stopAllActions();
    node->setScale(0);
}

void play(const char* file) { AudioEngine::getInstance().playEffect(file); }

// Two pictures, a second each, for ever.
Action* blink(const char* first, const char* second) {
    Animation* frames = Animation::create();
    frames->addSpriteFrameWithFile(first);
    frames->addSpriteFrameWithFile(second);
    frames->setDelayPerUnit(kLightHintFrame);
    return RepeatForever::create(Animate::create(frames));
}

}  // namespace

BedRoomView::BedRoomView() : PanelScreen(ScreenKind::BedRoomView) {}
BedRoomView::~BedRoomView() = default;

Scene* BedRoomView::createScene() { return makeScene<BedRoomView>(); }

// Null until init has made the actor.
SkeletonAnimation* BedRoomView::cat() const { return _cat ? _cat->cat : nullptr; }

Sprite* BedRoomView::addObject(const char* file, const Vec2& designAt, int z) {
    // Both the place and the size are stretched, each axis by its own factor, so the furniture
    // keeps its relative layout on a window of another shape.
    Sprite* s = createSprite(this, file, Vec2(designAt.x * roomScaleX, designAt.y * roomScaleY), 0, z);
    s->setScale(roomScaleX, roomScaleY);
    return s;
}

bool BedRoomView::init() {
    if (!PanelScreen::init()) return false;

    listenTouches(this, /*swallow=*/false);
    winSize = Director::getInstance()->getWinSize();
    // A window of 2048 by 1536 gives 2 on both axes, so the table at 160.732, 263 in the design
    // lands at 321.464, 526.
    roomScaleX = winSize.width / kDesignWidth;
    roomScaleY = winSize.height / kDesignHeight;

    CatHooks hooks;
    // The actor asks the room through this hook, so isCatOnBed must be up to date before control
    // passes to the actor.
    hooks.onBed = [this] { return isCatOnBed; };
    _cat = std::make_unique<CatActor>(this, statusPanel, CatProfile::BedRoom(), std::move(hooks));
    _cat->ApplyEntryRule();

    auto add = [this](const Placed& o) { return addObject(o.file, o.at, o.z); };
    // Dividing by the scale cancels the multiplication in addObject, which leaves the background
    // at the window's centre.
    background = addObject(kBackground.file, Vec2(winSize.width / 2 / roomScaleX, winSize.height / 2 / roomScaleY),
                           kBackground.z);
    add(kCarpet);
    add(kBedBack);
    blanket = add(kBlanket);
    bedFront = add(kBedFront);
    add(kTable);
    upperDrawer = add(kUpperDrawer);
    lowerDrawer = add(kLowerDrawer);
    lamp = add(kLamp);
    wardrobe = add(kWardrobe);
    wallFrame = add(kWallFrame);
    windowBack = add(kWindowBack);
    window = add(kWindow);
    shopButton = createSprite(this, "btn_shop_cat_cloth.png", kShopButtonAt, 0, 0);
    // Scale 0 is the hidden state: hits rejects an empty box, so the button can't be tapped until
    // the wardrobe opens.
    shopButton->setScale(0);

    _cat->Build();
    SkeletonAnimation* theCat = _cat->cat;

    const Vec2 centre(winSize.width / 2, winSize.height / 2);
    // At z 999 the overlays tint everything in the room, the cat and the hints included. At most
    // one of the two is meant to show, and neither in daylight.
    lightOffOverlay = createSprite(this, "bdr_light_off_overlay.png", centre, 0, 999);
    lightOffOverlay->setScale(roomScaleX, roomScaleY);
    lightOffOverlay->setVisible(false);
    lightOnOverlay = createSprite(this, "bdr_light_on_overlay.png", centre, 0, 999);
    lightOnOverlay->setScale(roomScaleX, roomScaleY);
    lightOnOverlay->setVisible(false);
    // Read after Build, since the cat's node and its z order come from there. The hint and the
    // bubble stay at this height even when the cat's own order later changes to 2 or 6.
    const int overCat = theCat->getLocalZOrder() + 1;
    lightHint = createSprite(this, "bdr_hint_light_1.png", kLightHintAt, 0, overCat);
    lightHint->setScale(0);
    dreamBubble = createSprite(this, "bed_dream_popup.png", kDreamBubbleAt, 0, overCat);
    dreamBubble->setScale(0);
    // Ten up and ten back, half a second each, so the bubble returns to its place after every
    // round.
    dreamBubble->runAction(RepeatForever::create(Sequence::create(MoveBy::create(kDreamBobTime, Vec2(0, kDreamBob)),
                                                                  MoveBy::create(kDreamBobTime, Vec2(0, -kDreamBob)))));
    sleepParticle = ParticleSystemQuad::create("Sleeping.plist");
    if (sleepParticle) {
        sleepParticle->setPosition(kParticleAt);
        sleepParticle->setScale(roomScaleX, roomScaleY);
        sleepParticle->setVisible(false);
        addChild(sleepParticle, 0);
    }

    if (IsNightView) {
        windowBack->setTexture("bdr_window_back_night.png");
        lightOnOverlay->setVisible(true);
    }

    // This has to come before the lamp and window are read below: restoring a sleeping cat writes
    // both switches, and the pictures and overlays must follow the new values.
    if (store(StoreKeys::kIsCatSleeping)) {
        restoreSleepingCat();
    } else {
        theCat->setAnimation(0, "still1", false);
        _cat->NormalAnimation();
        _cat->ArmHint();
        _cat->ApplyCalmRule();
    }

    // The stored flags mean window closed and lamp off when true, so an unset store gives an open
    // window and a lit lamp.
    window->setTexture(store(StoreKeys::kIsWindow) ? "bdr_window_close.png" : "bdr_window_open.png");
    const bool lampOff = store(StoreKeys::kIsLampBed);
    lamp->setTexture(lampOff ? "bdr_table_lamp_off.png" : "bdr_table_lamp_on.png");
    applyEntryOverlays();
    if (!lampOff) _cat->ApplyEntryRule();

    _cat->ScheduleIdleStep();
    // Squeezes the whole layer, children included. Touches still match because they are converted
    // to node space before any hit test.
    if (isIphone) setScaleX(kPhoneScaleX);
    return true;
}

void BedRoomView::applyEntryOverlays() {
    // Night counts as shut whatever the window does, as no daylight comes in. By day with the
    // curtain closed and the lamp off, shut and lampOff are both true and the dark overlay shows;
    // with the window open neither overlay does.
    const bool shut = IsNightView || store(StoreKeys::kIsWindow);
    const bool lampOff = store(StoreKeys::kIsLampBed);
    lightOffOverlay->setVisible(shut && lampOff);
    lightOnOverlay->setVisible(shut && !lampOff);
}

// Rebuilds the state the cat was left in. A sleeping cat implies a dark room, so the window is
// stored as closed and the lamp as off, whatever the store held before. The sleeping flag is
// already true and needs no write.
void BedRoomView::restoreSleepingCat() {
    SkeletonAnimation* theCat = _cat->cat;
    PlayExpressionSound = true;
    SleepingParticle(true);
    write(StoreKeys::kIsWindow, true);
    window->setTexture("bdr_window_close.png");
    lightOffOverlay->setVisible(true);
    write(StoreKeys::kIsLampBed, true);
    lamp->setTexture("bdr_table_lamp_off.png");
    if (_cat->hintBubble) _cat->hintBubble->setScale(0);
    isCatOnBed = true;
    // Same order and place as in dropIntoBed, so a restored cat lies just as a dropped one does.
    theCat->setLocalZOrder(kCatInBedZ);
    theCat->setPosition(kInBed);
    theCat->setAnimation(0, "sleeped1", false);
    AudioEngine& audio = AudioEngine::getInstance();
    // The old voice is stopped by its id before the id is overwritten; after that it could no
    // longer be reached.
    audio.stopEffect(_cat->voiceEffectId);
    _cat->voiceEffectId = audio.playEffect("sleeped1.mp3");
    _cat->SetIdleList({"sleeped1", "sleeped2"});
    scheduleIncreaseSleep();
}

void BedRoomView::update(float) {
    if (_cat) _cat->WalkStep();
}

// ---------------------------------------------------------------- the cat

void BedRoomView::SetCatSkin(int skin) { _cat->SetCatSkin(skin); }
void BedRoomView::SetTop(int top) { _cat->SetTop(top); }
void BedRoomView::SetPupils(int pupils) { _cat->SetPupils(pupils); }
void BedRoomView::SetAilmentSlots(int ailment, bool shown) { _cat->SetAilmentSlots(ailment, shown); }
void BedRoomView::NormalAnimation() { _cat->NormalAnimation(); }
void BedRoomView::RandomAnimation(float) { _cat->RandomAnimation(); }
void BedRoomView::ShowHint() { _cat->ShowHint(); }
void BedRoomView::HideHint() { _cat->HideHint(); }
void BedRoomView::CatWalk() { _cat->CatWalk(); }
void BedRoomView::CatWalkBoring() { _cat->CatWalkBoring(); }
void BedRoomView::CatPick() { _cat->CatPick(); }
void BedRoomView::CatPickBed() { _cat->CatPickBed(); }
void BedRoomView::TapAnimation() { _cat->TapAnimation(); }

// The wardrobe and the frame get a look from the cat: angry while an
// ailment waits, else excited.
void BedRoomView::catReaction() {
    const bool angry = popUpNumber == kHospitalHint;
    // A draw of 3 plays "angry3" or "exited3". The ranges differ because the angry names are drawn
    // from 1 to 5 and the others from 1 to 10.
    const int n = eng::random(1, angry ? 5 : 10);
    _cat->PlayReaction((angry ? "angry" : "exited") + std::to_string(n));
}

// ---------------------------------------------------------------- sleeping

BedRoomView::LightLevel BedRoomView::lightLevel() const {
    if (lightOffOverlay->isVisible()) return LightLevel::Dark;
    if (lightOnOverlay->isVisible()) return LightLevel::LampLit;
    return LightLevel::Daylight;
}

// The fully asleep state and the one place that stores the sleeping flag as true, which init later
// reads to restore the cat. PlayExpressionSound set to true keeps the cat quiet, despite its name.
void BedRoomView::Catsleeped() {
    _cat->SetIdleList({"sleeped1", "sleeped2"});
    writeSleeping(true);
    PlayExpressionSound = true;
}

// The state for a cat in bed under a lit lamp: it lies there but isn't stored as asleep, so
// reentering the room won't restore it in bed.
void BedRoomView::CatSleep() {
    if (SkeletonAnimation* c = cat()) c->clearTracks();
    _cat->SetIdleList({"sleep2"});
    writeSleeping(false);
}

// The state for a cat that lies in bed awake, in daylight or when a need keeps it up. Its voice is
// allowed again.
void BedRoomView::CatSleepStill() {
    _cat->SetIdleList({"sleeped_still1", "sleeped_still2"});
    writeSleeping(false);
    PlayExpressionSound = false;
}

void BedRoomView::SleepingParticle(bool on) {
    if (!on) {
        hideSleepSigns();
        return;
    }
    // The remainder runs from 0 to 7 and only 3 brings the dream, so about one sleep in eight
    // offers it: a draw of 11 gives 3 and shows the bubble, a draw of 12 gives 4 and shows the
    // particles.
    if (RandomSource::getInstance().rand() % kDreamOneIn == kDreamDraw) {
        // After two seconds a scale of duration 0 makes the bubble jump to full size, and from
        // then on it can be tapped.
        dreamBubble->runAction(Sequence::create(DelayTime::create(kSleepSignDelay), ScaleTo::create(0, 1)));
        if (sleepParticle) {
            sleepParticle->stopAllActions();
            sleepParticle->setVisible(false);
        }
        return;
    }
    if (sleepParticle) {
        // Stopping first drops an earlier delayed show, so repeated calls don't pile up.
        sleepParticle->stopAllActions();
        sleepParticle->runAction(Sequence::create(DelayTime::create(kSleepSignDelay), Show::create()));
    }
    hideNow(dreamBubble);
}

void BedRoomView::hideSleepSigns() {
    if (sleepParticle) {
        sleepParticle->stopAllActions();
        sleepParticle->setVisible(false);
    }
    hideNow(dreamBubble);
}

// Kind 1 asks for the lamp, any other kind for the window. The hint stays at scale 0 for five
// seconds while its two pictures already alternate, and then pops up.
void BedRoomView::SleepPopup(int kind) {
    // Clears the previous hint's wait and its endless blink; without this, two blinks would fight
    // over the texture.
    hideNow(lightHint);
    lightHint->runAction(
        Sequence::create(DelayTime::create(kLightHintDelay), EaseBounceOut::create(ScaleTo::create(0, 1))));
    const bool lampHint = kind == 1;
    lightHint->setTexture(lampHint ? "bdr_hint_light_1.png" : "bdr_hint_window_1.png");
    lightHint->runAction(lampHint ? blink("bdr_hint_light_1.png", "bdr_hint_light_2.png")
                                  : blink("bdr_hint_window_1.png", "bdr_hint_window_2.png"));
}

// Runs once a second while the cat sleeps, repeating the rule that init applies on entry.
void BedRoomView::IncreaseSleep(float) { _cat->ApplyEntryRule(); }

void BedRoomView::scheduleIncreaseSleep() {
    // The key is the handle unscheduleIncreaseSleep uses to stop the timer, so both must use the
    // same one.
    schedule([this](float dt) { IncreaseSleep(dt); }, 1.0f, kIncreaseSleepKey);
}

void BedRoomView::unscheduleIncreaseSleep() { unschedule(kIncreaseSleepKey); }

// Puts the cat to sleep in a dark room and tells whether it really fell asleep. Only
// lampWithCatInBed uses the answer. The cat must already be built, as its skeleton is used without
// a check.
bool BedRoomView::settleInDark() {
    SkeletonAnimation* c = cat();
    c->clearTracks();
    c->setAnimation(0, "sleep1", false);
    if (popUpNumber == 1 || popUpNumber == 2) {
        // Too pressed by the toilet or by hunger to sleep.
        CatSleepStill();
        _cat->ArmHint();
        return false;
    }
    Catsleeped();
    SleepingParticle(true);
    scheduleIncreaseSleep();
    return true;
}

// Picks the sleep state from the light, then puts the cat in its place. Dark leads to sleep, a lit
// lamp to a cat that only lies down, and daylight to one lying awake.
void BedRoomView::dropIntoBed() {
    switch (lightLevel()) {
        case LightLevel::Dark:
            _cat->HideHint();
            hideNow(lightHint);
            settleInDark();
            break;
        case LightLevel::LampLit:
            SleepPopup(1);
            hideSleepSigns();
            CatSleep();
            break;
        case LightLevel::Daylight:
            // By day both the lamp and the window may need changing. With the lamp already off
            // only the window is left, so kind 2 is shown; otherwise the lamp is asked for first.
            SleepPopup(store(StoreKeys::kIsLampBed) ? 2 : 1);
            hideSleepSigns();
            cat()->clearTracks();
            CatSleepStill();
            break;
    }
    isCatOnBed = true;
    cat()->setLocalZOrder(kCatInBedZ);
    // Snaps the cat to the fixed spot, wherever over the bed the finger let go.
    cat()->setPosition(kInBed);
}

// Undoes what the bed set up: the signs, the quiet voice, the stored sleep and the bed flag. The
// flag is cleared before DropOnFloor, because the actor's onBed hook reads it.
void BedRoomView::dropOnFloor() {
    cat()->setLocalZOrder(kCatDraggedZ);
    hideNow(lightHint);
    hideSleepSigns();
    PlayExpressionSound = false;
    writeSleeping(false);
    isCatOnBed = false;
    _cat->DropOnFloor();
}

// ---------------------------------------------------------------- touches

bool BedRoomView::guarded() const {
    return getChildByTag(kPopupTag) || (statusPanel && statusPanel->getChildByTag(kPopupTag));
}

// The dream bubble, a picked cat and the shop button end the handling at once. The furniture
// checks after them fall through, so one tap can reach several overlapping objects.
bool BedRoomView::onTouchBegan(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    if (guarded()) return false;
    const Vec2 p = touchPoint;

    if (hits(dreamBubble, p)) {
        openDream();
        return true;
    }
    _cat->HintTapped(p);
    if (_cat->TryPick(p)) return true;
    if (!isCatOnBed) _cat->FloorTap(p);

    // Tested before the wardrobe and left with a return, so the same tap can't also shut the
    // wardrobe door. Returning false means this touch sends no moves and no end.
    if (hits(shopButton, p) && idle(shopButton)) {
        openWardrobeShop();
        return false;
    }
    if (hits(wallFrame, p) && idle(wallFrame)) {
        play("photo_frame.mp3");
        // Each swing takes 0.3 seconds and a zero-length RotateTo then snaps the frame upright, so
        // it ends at exactly 0.
        wallFrame->runAction(Sequence::create(RotateBy::create(0.3f, -10), RotateTo::create(0, 0),
                                              RotateBy::create(0.3f, 10), RotateTo::create(0, 0)));
        if (!isCatOnBed) catReaction();
    }
    // The door waits on the shop button's animation, not its own: a quick second tap is ignored
    // until the button has finished growing or shrinking.
    if (hits(wardrobe, p) && idle(shopButton)) {
        play("wardrobe_open_shut.mp3");
        if (isWardrobeOpen) {
            isWardrobeOpen = false;
            wardrobe->setTexture("bdr_wardrobe_close.png");
            shopButton->runAction(EaseBackOut::create(ScaleTo::create(0.01f, 0)));
        } else {
            isWardrobeOpen = true;
            wardrobe->setTexture("bdr_wardrobe_open.png");
            shopButton->runAction(EaseBounceOut::create(ScaleTo::create(0.3f, roomScaleX)));
            if (!isCatOnBed) catReaction();
        }
    }
    if (hits(lamp, p)) {
        tapLamp();
        // tapLamp has already changed the overlays, so the cat reacts to the new light. A true
        // result skips the window and drawer checks; either way the touch is claimed.
        if (isCatOnBed && lampWithCatInBed()) return true;
    }
    if (hits(window, p)) {
        tapWindow();
        if (isCatOnBed) windowWithCatInBed();
    }
    if (hits(upperDrawer, p)) {
        play(isUpperDrawerOpen ? "kitchen_cupboard_shut.mp3" : "kitchen_cupboard_open.mp3");
        isUpperDrawerOpen = !isUpperDrawerOpen;
        upperDrawer->setTexture(isUpperDrawerOpen ? "bdr_drawer_up_open.png" : "bdr_drawer_up_close.png");
    }
    if (hits(lowerDrawer, p)) {
        play(isLowerDrawerOpen ? "kitchen_cupboard_shut.mp3" : "kitchen_cupboard_open.mp3");
        isLowerDrawerOpen = !isLowerDrawerOpen;
        lowerDrawer->setTexture(isLowerDrawerOpen ? "bdr_drawer_down_open.png" : "bdr_drawer_down_close.png");
    }
    return true;
}

void BedRoomView::openDream() {
    // Both counters are cleared before the popup is built, so the dream starts from zero.
    SCORE = 0;
    CoinCount = 0;
    openPopup([] { return static_cast<Layer*>(BedDream::create()); }, kTopPopupZOrder, "the dream runner");
}

void BedRoomView::openWardrobeShop() {
    shopButton->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.1f, 1.0f)));
    openPopup([] { return Screens::createShopFrame(4, 0); }, kHighPopupZOrder, "the wardrobe shop");
}

// The cat keeps quiet under the popup; one that fails to build leaves its
// voice as it was.
void BedRoomView::openPopup(const std::function<Layer*()>& build, int z, const char* what) {
    // Kept so that a failed build can put the old value back. When the popup opens, the voice
    // stays muted from here.
    const bool wasMuted = PlayExpressionSound;
    PlayExpressionSound = true;
    play("btn.mp3");
    Layer* popup = build();
    if (!popup) {
        log("BedRoomView: %s did not open", what);
        PlayExpressionSound = wasMuted;
        return;
    }
    // The tag is what guarded looks for; without it the room would go on taking touches under the
    // popup.
    popup->setTag(kPopupTag);
    addChild(popup, z);
}

void BedRoomView::tapLamp() {
    // With daylight coming in, the lamp changes its picture and its stored flag but not the
    // overlays, so the light level stays Daylight.
    const bool shut = IsNightView || store(StoreKeys::kIsWindow);
    if (store(StoreKeys::kIsLampBed)) {
        play("light_1_on.mp3");
        write(StoreKeys::kIsLampBed, false);
        lamp->setTexture("bdr_table_lamp_on.png");
        if (shut) {
            lightOffOverlay->setVisible(false);
            lightOnOverlay->setVisible(true);
        }
        _cat->ApplyEntryRule();
    } else {
        play("light_1_off.mp3");
        write(StoreKeys::kIsLampBed, true);
        lamp->setTexture("bdr_table_lamp_off.png");
        if (shut) {
            lightOffOverlay->setVisible(true);
            lightOnOverlay->setVisible(false);
        }
    }
}

// Reacts to a lamp tap while the cat is in bed. The result tells onTouchBegan whether to stop
// there: it is false in daylight, and also in the dark when the toilet or hunger keeps the cat
// awake.
bool BedRoomView::lampWithCatInBed() {
    switch (lightLevel()) {
        case LightLevel::Dark:
            hideNow(lightHint);
            return settleInDark();
        case LightLevel::LampLit:
            SleepPopup(1);
            CatSleep();
            hideSleepSigns();
            // The lamp has just come on, so the once-a-second rule started in the dark has to
            // stop.
            unscheduleIncreaseSleep();
            return true;
        case LightLevel::Daylight:
            // In daylight the lamp alone can't darken the room, so the hint points at the window.
            SleepPopup(2);
            return false;
    }
    return false;
}

void BedRoomView::tapWindow() {
    play("curtain_open_close.mp3");
    if (store(StoreKeys::kIsWindow)) {
        write(StoreKeys::kIsWindow, false);
        window->setTexture("bdr_window_open.png");
        // At night the curtain doesn't matter to the light, so opening it leaves the overlays
        // alone and the level as the lamp set it.
        if (!IsNightView) {
            lightOffOverlay->setVisible(false);
            lightOnOverlay->setVisible(false);
        }
    } else {
        write(StoreKeys::kIsWindow, true);
        window->setTexture("bdr_window_close.png");
        if (!IsNightView) {
            // Once the curtain is closed by day, the lamp decides: off gives the dark overlay, on
            // gives the lit one.
            const bool lampOff = store(StoreKeys::kIsLampBed);
            lightOffOverlay->setVisible(lampOff);
            lightOnOverlay->setVisible(!lampOff);
        }
    }
}

// Reacts to a curtain tap while the cat is in bed. By day, closing leads to Dark or LampLit and
// opening to Daylight; at night the level doesn't change and its case simply runs again.
void BedRoomView::windowWithCatInBed() {
    switch (lightLevel()) {
        case LightLevel::Dark:
            hideNow(lightHint);
            settleInDark();
            break;
        case LightLevel::LampLit:
            SleepPopup(1);
            hideSleepSigns();
            CatSleep();
            unscheduleIncreaseSleep();
            break;
        case LightLevel::Daylight: {
            SleepPopup(2);
            hideSleepSigns();
            SkeletonAnimation* c = cat();
            c->clearTracks();
            // Daylight right after a curtain tap means the window was just opened, so the cat
            // plays one of two waking animations before it settles into lying awake.
            c->setAnimation(0, "sleeped_accidental_wakup" + std::to_string(eng::random(1, 2)), false);
            CatSleepStill();
            unscheduleIncreaseSleep();
            break;
        }
    }
}

void BedRoomView::onTouchMoved(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    if (guarded() || !_cat->isCatTouched) return;
    // Lifting the cat ends its rest: the signs, the hint and the once-a-second rule all stop here,
    // and dropIntoBed starts again whichever of them the light calls for.
    hideSleepSigns();
    hideNow(lightHint);
    unscheduleIncreaseSleep();
    // Follows the finger at z 6, posed for the bed over it, the bubble hidden.
    _cat->DragTo(touchPoint);
}

void BedRoomView::onTouchEnded(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    if (guarded()) return;
    if (!_cat->isCatTouched) {
        log("touch ended at %ld,%ld", std::lround(touchPoint.x), std::lround(touchPoint.y));
        return;
    }
    _cat->EndPick();
    // The pose decides the drop, not the touch point: DragTo gives the cat "sleep_cat_pick" over
    // the bed, so that animation's name must match here. With popUpNumber at 5 the cat goes to the
    // floor even from above the bed.
    if (CompareRunningAnimation(cat(), "sleep_cat_pick") && popUpNumber != kHospitalHint) dropIntoBed();
    else dropOnFloor();
    _cat->isCatDragged = false;
}
