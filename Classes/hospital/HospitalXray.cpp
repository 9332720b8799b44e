/*
 * Runs the treatment as a chain of touches whose progress is held in sprite tags. init() builds
 * the scene with the X-ray window and bones hidden, then onTouchBegan() passes each touch to the
 * light button, the scanner and the bones in turn. Touching the scanner starts a timed slide that
 * ends in showXrayTv(), which reveals the window and bones. Bone taps raise each bone's tag until
 * it equals kHealed, and complete() then ends the visit. RandomAnimation() keeps the cat's
 * animation queue filled meanwhile.
 */
#include "hospital/HospitalXray.h"

#include <cstdio>

#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/ListenTouches.h"
#include "engine/core/Touch.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonCache.h"
#include "home/CatActor.h"
#include "hospital/HospitalRecepScreen.h"
#include "hospital/InjuryKind.h"

using namespace eng;

namespace {

// Entry n - 1 belongs to bone n and to its pictures, so the order must match the picture numbers.
// init() subtracts the inset from each x.
const Vec2 kBonePlaces[HospitalXray::kBones] = {
    {254.947f, 579.754f}, {432.888f, 575.802f}, {239.983f, 344.119f}, {457.373f, 344.119f},
    {344.481f, 480.349f}, {396.953f, 217.909f}, {282.735f, 209.577f}, {342.29f, 246.063f},
    {293.144f, 309.378f}, {406.328f, 308.878f}, {345.34f, 311.176f},  {174.151f, 308.955f},
};
const Vec2 kScanner(1139.295f, 201.365f);
// The line positions are in the scanner's own space, because the lines are its children and travel
// with it.
const Vec2 kLine1(171, 301);
const Vec2 kLine2(223, 178);
const Vec2 kLine1Far(167, 49);
const Vec2 kLine2Far(32, 174);
const Vec2 kWindow(331.77f, 359.415f);
const Vec2 kLight(607.463f, 108.873f);
const Vec2 kCat(904, 43);
const Vec2 kCompletion(300, 384);
// The slide takes the scanner from x 1139.295 to 879.295, close to the cat's 904. Both get the
// same inset added, so they stay aligned on wider layouts.
constexpr float kScanMove = -260;
constexpr float kScanTime = 1.0f;
constexpr float kLineSweep = 3.0f;
constexpr float kBackgroundStretch = 1.2f;

const std::vector<std::string> kIdle = {"injury1", "injury2", "injury3",      "injury4",
                                        "injury5", "injury_broken_still", "injury_still"};

// bonePicture(12, 3) gives "sklatonBrek12_3.png". States 1 and 2 are the broken looks, and 3
// equals kHealed.
std::string bonePicture(int n, int state) {
    char name[40];
    std::snprintf(name, sizeof name, "sklatonBrek%d_%d.png", n, state);
    return name;
}

AudioEngine& audio() { return AudioEngine::getInstance(); }

}  // namespace

bool HospitalXray::init() {
    if (!Layer::init()) return false;
    whichInjary = InjuryKind::kBrokenBones;
    IsTreatMentDone = false;
    listenTouches(this, /*swallow=*/false);
    const float inset = 2 * I5Width;

    _background = createSprite(this, "hospital_xray.png", Vec2(512, 384), 0, 0);
    if (isIphone) _background->setScaleX(kBackgroundStretch);

    _scanner = createSprite(this, "btn_xray_scaner.png", Vec2(kScanner.x + inset, kScanner.y), kScannerWaiting, 2);
    _lines[0] = createSprite(_scanner, "xray_scaner_line_1.png", kLine1, 0, -1);
    _lines[1] = createSprite(_scanner, "xray_scaner_line_2.png", kLine2, 0, -1);

    _window = createSprite(this, "xray_window_off.png", Vec2(kWindow.x - inset, kWindow.y), 0, 2);
    _window->setVisible(false);
    // It carries kBonesShown from the start, to agree with showXrayTv() making the bones visible;
    // scale 0 hides it until then.
    _light = createSprite(this, "btn_window_on.png", Vec2(kLight.x - inset, kLight.y), kBonesShown, 2);
    _light->setScale(0);

    addHomeButton();

    // Each bone starts with tag 0, the tap count, which is separate from the picture state drawn
    // here.
    for (int n = 1; n <= kBones; ++n) {
        // The first look of each bone is drawn once per visit.
        const int state = RandomSource::getInstance().arc4random() % 2 == 1 ? 2 : 1;
        const Vec2& at = kBonePlaces[n - 1];
        Sprite* bone = createSprite(this, bonePicture(n, state), Vec2(at.x - inset, at.y), 0, 3);
        bone->setVisible(false);
        _bones[n - 1] = bone;
    }
    // One emitter serves all the bones: tapBone() moves it to the tapped bone and restarts it.
    _boneParticle = AddParticle(this, "sklatonBrok.plist", Vec2(1, 1), /*stopNow=*/true, /*autoRemove=*/false, 10);

    // Loaded from its files every time, like the reception's cat.
    _cat = SkeletonAnimation::createWithData(
        CatActor::LoadSkeleton(HospitalRecepScreen::kSkeletonJson, HospitalRecepScreen::kSkeletonAtlas)
            ->getSkeletonData());
    CatActor::SetCatSkin(_cat, WhichCat);
    _cat->setPosition(kCat.x + inset, kCat.y);
    addChild(_cat, 1, 1);
    // Passes true for broken bones alone and false for the other ailments, so the cat shows just
    // this one.
    for (int k = 1; k <= InjuryKind::kCount; ++k) CatActor::SetAilmentSlots(_cat, k, k == InjuryKind::kBrokenBones);
    for (const std::string& slot : InjuryKind::allBandageSlots()) CatActor::SetSlotAlpha(_cat, slot, 0);
    CatActor::SetPupils(_cat, PupilsNo);
    CatActor::SetTop(_cat, TopNo);

    NormalAnimation();
    schedule(schedule_selector(HospitalXray::RandomAnimation));
    return true;
}

void HospitalXray::NormalAnimation() {
    _cat->clearTracks();
    _idleList = kIdle;
}

// Keeps one animation queued behind the current one, so there is no gap between them. A name the
// skeleton lacks is skipped and another is drawn on the next call. The list must not be empty,
// since its size is the divisor.
void HospitalXray::RandomAnimation(float) {
    const TrackEntry* current = _cat->getCurrent(0);
    if (current && current->getNext()) return;
    const std::string& name = _idleList[RandomSource::getInstance().arc4random() % _idleList.size()];
    if (_cat->findAnimation(name)) _cat->addAnimation(0, name, false, 0);
}

void HospitalXray::showXrayTv() {
    // Drops the idles still queued, so x_ray starts at once; it plays once and RandomAnimation()
    // queues an idle behind it.
    _cat->clearTracks();
    _cat->setAnimation(0, "x_ray", false);
    _window->setVisible(true);
    _light->setScale(1);
    for (Sprite* bone : _bones) bone->setVisible(true);
    // Each line sweeps out for 3 seconds and back for 3, ending where it began, so the loop
    // repeats without a jump.
    _lines[1]->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(kLineSweep, kLine2Far), MoveTo::create(kLineSweep, kLine2))));
    _lines[0]->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(kLineSweep, kLine1Far), MoveTo::create(kLineSweep, kLine1))));
}

bool HospitalXray::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    _touch = p;
    // Touches are ignored while the button's effect is still running, so it can't toggle twice in
    // one press animation.
    if (_light->getBoundingBox().containsPoint(p) && _light->getNumberOfRunningActions() == 0) toggleLight();
    if (_scanner->getBoundingBox().containsPoint(p) && _scanner->getTag() == kScannerWaiting) scan();
    // Returning here means the tap that heals the last bone skips the check below; the next touch
    // that hits no unhealed bone completes the treatment.
    if (tapBone(p)) return true;
    if (!IsTreatMentDone) {
        bool healed = true;
        for (Sprite* bone : _bones) healed = healed && bone->getTag() == kHealed;
        if (healed) complete();
    }
    return true;
}

void HospitalXray::toggleLight() {
    ScaleInOutEffectOnce(_light);
    // The old tag decides the new state: kBonesHidden (10) turns the light on and stores
    // kBonesShown (20).
    const bool on = _light->getTag() == kBonesHidden;
    audio().playEffect(on ? "light_2_on.mp3" : "light_2_off.mp3");
    _window->setTexture(on ? "xray_window_on.png" : "xray_window_off.png");
    _light->setTag(on ? kBonesShown : kBonesHidden);
    _light->setTexture(on ? "btn_window_on.png" : "btn_window_off.png");
    for (Sprite* bone : _bones) bone->setVisible(on);
}

void HospitalXray::scan() {
    audio().playEffect("machine.mp3");
    // Changed before the slide begins, so a second touch can't start another scan and push the
    // scanner a further 260 to the left.
    _scanner->setTag(kScanned);
    _scanner->runAction(MoveBy::create(kScanTime, Vec2(kScanMove, 0)));
    // The delay equals the slide time, so the window appears as the scanner stops.
    runAction(Sequence::create(DelayTime::create(kScanTime), CallFunc::create([this] { showXrayTv(); })));
}

bool HospitalXray::tapBone(const Vec2& p) {
    if (_light->getTag() != kBonesShown || _scanner->getTag() != kScanned) return false;
    for (int n = 1; n <= kBones; ++n) {
        Sprite* bone = _bones[n - 1];
        // Skips to the next bone rather than giving up, so an overlapping bone can still take the
        // touch. Skipping healed bones also keeps the tag from passing 3, which the equality test
        // in onTouchBegan() relies on.
        if (!bone->getBoundingBox().containsPoint(p) || bone->getNumberOfRunningActions() > 0 ||
            bone->getTag() == kHealed)
            continue;
        audio().playEffect("bones.mp3");
        ScaleInOutEffectOnce(bone);
        // Three counted taps take the tag 0, 1, 2, 3, and the picture changes on the third.
        bone->setTag(bone->getTag() + 1);
        _boneParticle->setPosition(bone->getPosition());
        _boneParticle->resetSystem();
        if (bone->getTag() == kHealed) bone->setTexture(bonePicture(n, kHealed));
        return true;
    }
    return false;
}

void HospitalXray::complete() {
    // Nothing below runs when the base class refuses, and IsTreatMentDone then stays false, so a
    // later touch tries again.
    if (!beginCompletion()) return;
    audio().playEffect("complete.mp3");
    log("LavelDone");
    IsTreatMentDone = true;
    PlayExpressionSoundHospital = false;
    showCompletionAd();
    addStarCollection(kCompletion);
    removeAfterDelay();
}

void HospitalXray::onTouchMoved(Touch* touch, Event*) { _touch = convertToNodeSpace(touch->getLocation()); }

void HospitalXray::onTouchEnded(Touch* touch, Event*) {
    _touch = convertToNodeSpace(touch->getLocation());
    log("Vec2(%.0f,%.0f)", _touch.x, _touch.y);
}
