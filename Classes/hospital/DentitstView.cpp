/*
 * Builds the scene around the cat's open mouth, draws the problems to treat and turns a drag into
 * treatment. init() lays out the sprites and drawProblems() switches on the chosen ones. Each
 * touch move then places the selected tool's picture and the invisible _tip, and hands over to
 * that tool's handler, which tests them against its targets. The handlers, or the timed steps they
 * schedule, set _done; update() polls it and starts the completion once no tool is left open.
 * Tools are numbered from 1 while the sprite arrays start at 0, hence the many n - 1.
 */
#include "hospital/DentitstView.h"

#include <cstdio>
#include <string>

#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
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
#include "engine/core/Director.h"
#include "engine/core/ListenTouches.h"
#include "engine/core/Touch.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonCache.h"
#include "home/CatActor.h"
#include "hospital/InjuryKind.h"

using namespace eng;

namespace {

// One tooth in unscaled layout units: where its picture stands, and where a cavity on it would be
// drawn, which is a little off the tooth's own position for nearly all of them. at() turns both
// into layer coordinates.
struct Tooth {
    Vec2 at;
    Vec2 cavity;
};
// Row k belongs to the pictures numbered k + 1 (teeth_1.png is row 0), so rows can't be reordered
// without renaming files. The first eight rows are the upper jaw, the last eight the lower.
const Tooth kTeethTable[DentitstView::kTeeth] = {
    {{210.116f, 396.462f}, {200.43f, 390.183f}},   {{270.86f, 384}, {256.938f, 358.129f}},
    {{336.16f, 363.533f}, {336.16f, 375.81f}},     {{402.858f, 347.297f}, {393.503f, 321.302f}},
    {{469.872f, 347.297f}, {471.205f, 341.722f}},  {{535.78f, 364.858f}, {543.872f, 379.973f}},
    {{601.704f, 381.462f}, {608.205f, 358.129f}},  {{661.978f, 394.643f}, {661.978f, 393.076f}},
    {{212.9f, 149.404f}, {219.713f, 163.663f}},    {{266.751f, 134.098f}, {276.311f, 158.923f}},
    {{333.546f, 127.652f}, {340.311f, 127.652f}},  {{402.385f, 133.502f}, {403.19f, 156.95f}},
    {{472.338f, 133.727f}, {472.338f, 128.207f}},  {{540.911f, 131.652f}, {535.78f, 149.893f}},
    {{604.193f, 145.023f}, {598.518f, 149.404f}},  {{653.433f, 163.636f}, {645.915f, 179.441f}},
};
constexpr int kUpperJaw = 8;
const Vec2 kFoodTable[DentitstView::kFoodBits] = {
    {234.078f, 405.571f}, {300.366f, 397.087f}, {383.816f, 375.81f},  {492.749f, 377.175f}, {635.054f, 403.286f},
    {681.841f, 385.812f}, {198.232f, 148.552f}, {294.067f, 112.224f}, {362.614f, 109.545f}, {452.09f, 111.888f},
};
// Only the first six of the ten food bits can be drawn for a visit; the other four stay hidden.
// The header's _foodDrawn has 7 slots to match, so raising this means enlarging that array too.
constexpr int kDrawnFoodRange = 6;
// Used for two things: how many teeth get plaque and how many food bits are drawn, and also how
// many plucks loosen one bit. A change here alters both.
constexpr int kDrawnPerProblem = 3;
const Vec2 kTrashTable[DentitstView::kTrash] = {{315, 250}, {405, 270}, {531, 246}};

// A tray tool. Both offsets are measured from the touch point and scaled by _sx and _sy:
// pictureOffset places the dragged picture, tipOffset the spot that does the work.
struct Tool {
    const char* icon;
    const char* dragged;
    Vec2 iconAt;
    Vec2 pictureOffset;
    Vec2 tipOffset;
};
// Row n - 1 is the tool for Problem n, so the order has to follow the enum in the header.
const Tool kToolTable[DentitstView::kTools] = {
    {"brush_dis.png", "brush.png", {912.697f, 202.62f}, {-100, -50}, {-240, 80}},
    {"cavity_remover_dis.png", "move_caries_fill_down_up_1.png", {918.697f, 290.365f}, {-50, 50}, {-140, 10}},
    {"pliers_teeth_remover_dis.png", "move_teeth_remover_up.png", {920.697f, 425.613f}, {0, 50}, {0, 150}},
    {"food_remover_plucker_dis.png", "food_remover_plucker.png", {912.697f, 541.543f}, {0, 50}, {-175, 0}},
    {"food_remover_1_dis.png", "food_remover_1_1.png", {918.697f, 644.228f}, {0, 80}, {-20, 150}},
};

const Vec2 kBackTeeth(421.32f, 259.837f);
const Vec2 kCat(342, -103);
const Vec2 kPlate(-314, 8);
const Vec2 kPlateTrash(291, 40);
const Vec2 kPlateOut(74, 200);
constexpr float kPlateInX = -384;
const Vec2 kTray(912, 427);
// The dragged tool is lifted to this z while it moves; the pliers go one lower. putBack() sets it
// back to 0.
constexpr int kToolZ = 100;
constexpr int kPliersZ = 99;
constexpr int kTipZ = 9999;
constexpr uint8_t kPlaqueStep = 2;
constexpr uint8_t kPlaqueLast = 11;  // below this one stroke clears it
// How long the brush sound is held back after it starts. Without this, each touch move over a
// tooth would start it again.
constexpr float kBrushSound = 1.38f;
constexpr float kFoodPause = 1.0f;
constexpr float kCavityDone = 2.0f;
// The two pliers steps are timed against pullTooth()'s animation: the wiggle lasts 4 x 0.5 + 0.3 =
// 2.3 s, so the picture changes at 2.2 s, just before the tooth drops, and the tidying comes at
// 2.7 s.
constexpr float kRemoverSwap = 2.2f;
constexpr float kRemoverDone = 2.7f;
constexpr float kFoodDone = 0.8f;
constexpr float kPlateBack = 0.3f;
constexpr float kPluckerOpen = 0.6f;
constexpr float kFinishDelay = 0.5f;
constexpr float kBackgroundStretch = 1.25f;

const char* const kStill = "dentist_still_1";

AudioEngine& audio() { return AudioEngine::getInstance(); }

// Parsed once for every dentist visit of the run.
SkeletonCache& catCache() {
    static SkeletonCache cache;
    return cache;
}

}  // namespace

// An unknown tool gets the touch point itself. Example at scale 1: the brush touched at (600, 300)
// has its tip at (360, 380), while its picture is centred on (500, 250).
Vec2 DentitstView::tipFor(int tool, const Vec2& t) const {
    if (!valid(tool)) return t;
    const Vec2& o = kToolTable[tool - 1].tipOffset;
    return Vec2(t.x + o.x * _sx, t.y + o.y * _sy);
}

bool DentitstView::init() {
    if (!Layer::init()) return false;
    const Size win = measureWindow();
    const Vec2 centre(win.width / 2, win.height / 2);

    listenTouches(this, /*swallow=*/false);
    whichInjary = InjuryKind::kTeeth;

    _background = picture(this, "hospital_tail_bg-01.jpg", centre);
    picture(this, "chair.png", centre);
    addHomeButton();

    _backTeeth2 = createSprite(this, "teeth_cat_back_2.png", at(kBackTeeth.x, kBackTeeth.y), 0, 0);
    _backTeeth2->setScale(1.028f * _sx);
    // Added between the two back pictures, so among siblings of equal z the trash is drawn over
    // teeth_cat_back_2 and under teeth_cat_back_1.
    for (int i = 0; i < kTrash; ++i) {
        _trash[i] = picture(this, numberedName("trash_%d.png", i + 1).c_str(), at(kTrashTable[i].x, kTrashTable[i].y));
        _trash[i]->setVisible(false);
    }
    _backTeeth1 = createSprite(this, "teeth_cat_back_1.png", at(kBackTeeth.x, kBackTeeth.y), 0, 0);
    _backTeeth1->setScale(1.01f * _sx);

    // One loop per kind rather than one per tooth: teeth, plaque, rotten teeth and cavities are
    // added in that order, so at equal z a later kind also covers the neighbouring teeth of an
    // earlier one.
    for (int k = 0; k < kTeeth; ++k) {
        const Vec2 tooth = at(kTeethTable[k].at.x, kTeethTable[k].at.y);
        _teeth[k] = picture(this, numberedName("teeth_%d.png", k + 1).c_str(), tooth);
    }
    for (int k = 0; k < kTeeth; ++k) {
        _plaque[k] = picture(this, numberedName("teeth_brush_%d.png", k + 1).c_str(), _teeth[k]->getPosition());
        // Plaque is switched by opacity and stays visible, because brush() wears the opacity down
        // and reads 0 as clean. Rotten teeth and cavities are switched by visibility instead.
        _plaque[k]->setOpacity(0);
    }
    for (int k = 0; k < kTeeth; ++k) {
        _rotten[k] = picture(this, numberedName("teeth_rem_%d.png", k + 1).c_str(), _teeth[k]->getPosition());
        _rotten[k]->setVisible(false);
    }
    for (int k = 0; k < kTeeth; ++k) {
        _cavity[k] = picture(this, "teeth_cavity.png", at(kTeethTable[k].cavity.x, kTeethTable[k].cavity.y));
        _cavity[k]->setVisible(false);
    }
    for (int i = 0; i < kFoodBits; ++i) {
        _food[i] = picture(this, numberedName("dirt_%d.png", i + 1).c_str(), at(kFoodTable[i].x, kFoodTable[i].y));
        _food[i]->setOpacity(0);
        _food[i]->setVisible(false);
        // Every bit starts as fully plucked; drawProblems() resets the drawn ones to 0. That way
        // pluckFood() can check all six candidates without asking which were drawn.
        _foodHits[i + 1] = kDrawnPerProblem;
    }

    _foam = picture(this, "foam.png", _teeth[2]->getPosition());
    _foam->setVisible(false);
    const float half = float(random(1, 2));
    // Growing and shrinking share one random duration, so the foam pulses evenly. The rotation
    // below runs alongside as a separate endless action.
    _foam->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(half, 1.2f * _sx), ScaleTo::create(half, _sx))));
    _foam->runAction(
        RepeatForever::create(Sequence::create(RotateBy::create(1, -15), RotateBy::create(1, 15))));

    // The key is the same for all cats, as one skeleton serves them; the skin set below tells them
    // apart.
    SkeletonDataHolder* holder = catCache().get("CatName");
    if (!holder) {
        holder = CatActor::LoadSkeleton("hospital.json", "hospital.atlas");
        catCache().insert("CatName", holder);
    }
    _cat = SkeletonAnimation::createWithHolder(holder);
    CatActor::SetCatSkin(_cat, WhichCat);
    _cat->setAnimation(0, kStill, true);
    _cat->setPosition(kCat);
    _cat->setScale(_sx, _sy);
    addChild(_cat);

    _plate = picture(this, "plate-01.png", at(kPlate.x, kPlate.y));
    _plateTrash = createSprite(_plate, "trash_1.png", kPlateTrash, 0, 0);
    _plateTrash->setVisible(false);

    _mouth = picture(this, numberedName("teeth_c%d_front.png", WhichCat).c_str(), centre);
    // Never shown in this class: the picture only marks the area that mouthCue() tests the dragged
    // tool against.
    _mouth->setVisible(false);

    // The tray and the icons get the same sideways shift, so they stay lined up with each other.
    // _tools sits at zero and adds no shift of its own.
    const float inset = 2 * I5Width;
    picture(this, "tray.png", Vec2(kTray.x * _sx + inset, kTray.y * _sy));
    _tools = Layer::create();
    _tools->setPosition(Vec2::ZERO);
    addChild(_tools);
    for (int n = 0; n < kTools; ++n) {
        const Vec2& p = kToolTable[n].iconAt;
        _icons[n] = createSprite(_tools, kToolTable[n].icon, Vec2(p.x * _sx + inset, p.y * _sy), 0, 0);
        _icons[n]->setScale(_sx);
    }

    // Has to come after the teeth, plaque, cavities, food and trash exist, since it switches those
    // sprites on and off directly.
    drawProblems();

    for (int n = 0; n < kTools; ++n) _dragged[n] = picture(this, kToolTable[n].dragged, kParking);
    _dragged[FoodBits - 1]->setRotation(-90);
    ParticleSystemQuad* bubbles = ParticleSystemQuad::create("Bubble.plist");
    const Size& foam = _foam->getContentSize();
    bubbles->setPosition(Vec2(foam.width / 2, foam.height / 2));
    bubbles->setScale(_sx, _sy);
    _foam->addChild(bubbles);
    // A child of the plucker, so the carried piece travels with it and needs no moving of its own.
    // moveTrash() positions it in the plucker's space.
    _carriedTrash = createSprite(_dragged[Trash - 1], "trash_1.png", Vec2::ZERO, 0, 0);
    _carriedTrash->setVisible(false);
    // A hidden half-size sprite that stands for the working end of the current tool. Its picture
    // doesn't matter, but its size decides how close the tool must come.
    _tip = createSprite(this, "trash_1.png", kParking, 0, kTipZ);
    _tip->setScale(0.5f * _sx);
    _tip->setVisible(false);
    for (Sprite*& hint : _hints) {
        hint = createSprite(this, "hint.png", kParking, 0, 0);
        hint->setScale(_sx);
        hint->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.5f, 0.8f * _sx), ScaleTo::create(0.5f, _sx))));
    }

    scheduleUpdate();
    if (isIphone) _background->setScaleX(kBackgroundStretch);
    return true;
}

void DentitstView::drawProblems() {
    // Two different problems stay out of this visit; they count as done.
    const int first = random(1, kTools);
    int second = first;
    while (second == first) second = random(1, kTools);
    for (int n : {first, second}) _leftOut[n] = _done[n] = true;

    // Hands out a random tooth from 1 to last that no problem has yet, and marks it taken. The
    // loop ends because free teeth always remain: plaque and the cavity take at most four, and the
    // rotten tooth can choose from eight.
    auto freeTooth = [this](int last) {
        int k = 0;
        do k = random(1, last);
        while (_toothUsed[k]);
        _toothUsed[k] = true;
        return k;
    };
    if (!_leftOut[Plaque])
        for (int i = 0; i < kDrawnPerProblem; ++i) _plaque[freeTooth(kTeeth) - 1]->setOpacity(255);
    if (!_leftOut[Cavity]) _cavity[freeTooth(kTeeth) - 1]->setVisible(true);
    // The healthy tooth is hidden under the rotten one and comes back in RemoverUseOver(), so the
    // gap closes once the rotten one is out.
    if (!_leftOut[RottenTooth]) {
        const int k = freeTooth(kUpperJaw);
        _rotten[k - 1]->setVisible(true);
        _teeth[k - 1]->setVisible(false);
    }
    if (!_leftOut[FoodBits]) {
        // drawn goes up only for a new bit, so repeats are drawn again until three different ones
        // out of six are on.
        for (int drawn = 0; drawn < kDrawnPerProblem;) {
            const int i = random(1, kDrawnFoodRange);
            if (_foodDrawn[i]) continue;
            _foodDrawn[i] = true;
            ++drawn;
            _food[i - 1]->setOpacity(255);
            _food[i - 1]->setVisible(true);
            _foodHits[i] = 0;
        }
    }
    if (!_leftOut[Trash])
        for (Sprite* piece : _trash) piece->setVisible(true);
}

// ---------------------------------------------------------------- touches

bool DentitstView::onTouchBegan(Touch* touch, Event*) {
    if (_finished) return false;
    _touch = convertToNodeSpace(touch->getLocation());
    // Icons are children of _tools, so their boxes are compared in that layer's space, not in this
    // one's.
    const Vec2 inTools = _tools->convertToNodeSpace(touch->getLocation());
    for (int n = 1; n <= kTools; ++n) {
        // By opacity: an icon hidden while its tool is dragged can be picked again.
        Sprite* icon = _icons[n - 1];
        if (!icon->getBoundingBox().containsPoint(inTools) || icon->getOpacity() == 0) continue;
        _selected[n] = true;
        audio().playEffect("btn_click_main.mp3");
        break;
    }
    // Claims the touch even when no icon was hit; the moves then find no selected tool and change
    // nothing.
    return true;
}

void DentitstView::onTouchMoved(Touch* touch, Event*) {
    if (_finished) return;
    _touch = convertToNodeSpace(touch->getLocation());
    for (int n = 1; n <= kTools; ++n) {
        if (!_selected[n]) continue;
        // Called before the picture is moved, so the cue lags one move behind the finger.
        mouthCue(n);
        Sprite* dragged = _dragged[n - 1];
        dragged->setLocalZOrder(n == RottenTooth ? kPliersZ : kToolZ);
        _icons[n - 1]->setVisible(false);
        const Vec2& o = kToolTable[n - 1].pictureOffset;
        dragged->setPosition(Vec2(_touch.x + o.x * _sx, _touch.y + o.y * _sy));
        // The tip must be in place before the handler below runs, as the handlers test it and not
        // the touch.
        _tip->setPosition(tipFor(n, _touch));
        switch (n) {
            case Plaque: brush(); break;
            case Cavity: fillCavity(); break;
            case RottenTooth: pullTooth(); break;
            case FoodBits: pluckFood(); break;
            case Trash: moveTrash(); break;
        }
    }
}

// Runs on every move but makes its sound once. While an unsolved tool's picture is over the mouth,
// the cat holds it open and _mouthCue is cleared, so leaving the mouth sounds again. Elsewhere the
// first move plays open_mouth, or the refusal if the tool has nothing left to do, and _mouthCue
// keeps the following moves quiet until the touch ends.
void DentitstView::mouthCue(int n) {
    // The picture where it stood before this move.
    if (meets(_dragged[n - 1], _mouth) && !_done[n] && !_leftOut[n]) {
        _mouthCue = false;
        _cat->setAnimation(0, "dentist_still_mouth", true);
        return;
    }
    if (_mouthCue) return;
    if (_done[n]) {
        audio().playEffect("food_sitting.mp3");
        _cat->setAnimation(0, "no_dentist", false);
    }
    if (_leftOut[n]) {
        audio().playEffect("food_sitting.mp3");
        _cat->setAnimation(0, "no_dentist", false);
    }
    if (!_done[n]) audio().playEffect("open_mouth.mp3");
    _mouthCue = true;
}

// Handles all sixteen teeth in one pass and finishes when no overlay has any opacity left. If
// plaque was left out of the visit, that already holds on the first move and the brush goes
// straight back to the tray.
void DentitstView::brush() {
    bool clean = true;
    for (int k = 0; k < kTeeth; ++k) {
        Sprite* overlay = _plaque[k];
        if (overlay->getOpacity() != 0) _hints[k]->setPosition(_teeth[k]->getPosition());
        if (meets(_tip, _teeth[k]) && !_leftOut[Plaque]) {
            _foam->setPosition(_teeth[k]->getPosition());
            _foam->setVisible(true);
            if (!_brushLock && !_done[Plaque]) {
                audio().playEffect("brush.mp3");
                _brushLock = true;
                scheduleOnce(schedule_selector(DentitstView::StartSound), kBrushSound);
            }
        }
        if (overlay->isVisible() && overlay->getOpacity() != 0 && meets(_tip, overlay)) {
            const uint8_t o = overlay->getOpacity();
            // Each move on a plaque tooth takes off 2, from 255 down to 9, and the next one clears
            // it: 124 moves per tooth. Clearing everything below 11 keeps the unsigned value from
            // wrapping below zero.
            overlay->setOpacity(o < kPlaqueLast ? 0 : o - kPlaqueStep);
            if (overlay->getOpacity() == 0) {
                park(_hints[k]);
                ToolCompleteParticle(_teeth[k]->getPosition());
            }
        }
        clean = clean && overlay->getOpacity() == 0;
    }
    if (!clean) return;
    _foam->setVisible(false);
    park(_foam);
    catStill();
    _done[Plaque] = true;
    _brushLock = false;
    // The brush is put away under the player's finger: with the selection gone, further moves of
    // the same touch no longer drag it.
    _selected[Plaque] = false;
    park(_dragged[Plaque - 1]);
    park(_tip);
    _icons[Plaque - 1]->setVisible(true);
}

// Acts on the first visible cavity the tip touches and then returns; with the cavity left out of
// the visit none is visible and the tool simply follows the finger.
void DentitstView::fillCavity() {
    for (Sprite* cavity : _cavity) {
        if (!cavity->isVisible() || cavity->getOpacity() == 0 || !meets(cavity, _tip)) continue;
        Sprite* filler = _dragged[Cavity - 1];
        Animation* frames = Animation::create();
        frames->addSpriteFrameWithFile("move_caries_fill_down_up_1.png");
        frames->addSpriteFrameWithFile("move_caries_fill_down_up_2.png");
        frames->setDelayPerUnit(0.1f);
        filler->runAction(RepeatForever::create(Animate::create(frames)));
        audio().playEffect("hole_fill.mp3");
        // Deselected at once, so the filler stays at the cavity instead of following the finger,
        // and lifting the finger doesn't put it back. CarierUseOver() does that after 2 s, when
        // the one-second fade is over.
        _selected[Cavity] = false;
        cavity->runAction(FadeTo::create(1, 0));
        filler->setPosition(cavity->getPosition() + Vec2(90 * _sx, 40 * _sy));
        filler->runAction(Repeat::create(
            Sequence::create(ScaleTo::create(0.1f, 0.98f * _sx, _sy), ScaleTo::create(0.1f, _sx, _sy)), 15));
        DirtParticle(cavity->getPosition());
        scheduleOnce(schedule_selector(DentitstView::CarierUseOver), kCavityDone);
        return;
    }
}

// Starts the extraction at the first visible rotten tooth the tip meets. From there the timed
// steps run on their own, and _pulled tells RemoverUseOver() which healthy tooth to show.
void DentitstView::pullTooth() {
    for (int k = 0; k < kTeeth; ++k) {
        Sprite* tooth = _rotten[k];
        if (!tooth->isVisible() || !meets(tooth, _tip)) continue;
        _pulled = k + 1;
        // Nothing reacts until the tooth is out: the touch's end never arrives.
        Touch_Disable();
        Sprite* pliers = _dragged[RottenTooth - 1];
        pliers->setTexture("move_teeth_remover_up.png");
        pliers->setPosition(tooth->getPosition() + Vec2(-7 * _sx, -100 * _sy));
        // Builds a new sequence on each call, so tooth and pliers run their own copies in step.
        // The tooth alone then drops a further 800 units.
        auto wiggle = [this] {
            return Sequence::create(MoveBy::create(0.5f, Vec2(0, -5 * _sy)), MoveBy::create(0.5f, Vec2(0, 5 * _sy)),
                                    MoveBy::create(0.5f, Vec2(0, -5 * _sy)), MoveBy::create(0.5f, Vec2(0, 5 * _sy)),
                                    MoveBy::create(0.3f, Vec2(0, -50 * _sy)));
        };
        tooth->runAction(Sequence::create(wiggle(), MoveBy::create(0.5f, Vec2(0, -800 * _sy))));
        pliers->runAction(wiggle());
        scheduleOnce(schedule_selector(DentitstView::ChangeRemover), kRemoverSwap);
        scheduleOnce(schedule_selector(DentitstView::RemoverUseOver), kRemoverDone);
        return;
    }
}

// A bit needs three plucks, with at least a second between any two plucks. The count is compared
// with exactly three, so a bit must not be hit again after its last one.
void DentitstView::pluckFood() {
    for (int i = 1; i <= kFoodBits; ++i) {
        Sprite* bit = _food[i - 1];
        if (bit->getOpacity() != 0) _hints[i - 1]->setPosition(bit->getPosition());
        if (!bit->isVisible() || bit->getOpacity() == 0 || _foodLock || !meets(_tip, bit)) continue;
        // Set inside the loop, so the other bits under the tip are skipped in this pass too. The
        // lock lasts 1 s and the fall 0.5 s, so a loosened bit has gone before the next pluck is
        // possible.
        _foodLock = true;
        scheduleOnce(schedule_selector(DentitstView::EnableFoodTouch), kFoodPause);
        ++_foodHits[i];
        audio().playEffect("food remover.mp3");
        // The first two plucks nudge the bit down by 10; the third drops it by 1000.
        bit->runAction(MoveBy::create(0.5f, Vec2(0, _foodHits[i] >= kDrawnPerProblem ? -1000 : -10)));
    }
    bool plucked = true;
    for (int i = 1; i <= kDrawnFoodRange; ++i) plucked = plucked && _foodHits[i] == kDrawnPerProblem;
    // The wait of 0.8 s lets the last bit finish its half-second fall before the plucker is put
    // away.
    if (plucked) scheduleOnce(schedule_selector(DentitstView::CompleteTool), kFoodDone);
}

// Two halves: handing the carried piece to the plate, then picking up a new one. _carrying stays
// set after a delivery until OpenPlucker(), so the second half can't pick up a piece in the same
// move. While the plate is moving neither half acts.
void DentitstView::moveTrash() {
    Sprite* plucker = _dragged[Trash - 1];
    // A piece is delivered once: a second delivery would push the count past three.
    if (meets(plucker, _plate) && _carrying && _plate->getNumberOfRunningActions() == 0 && !_leftOut[Trash] &&
        _carried >= 1 && _carried <= kTrash && !_delivered[_carried]) {
        // Marked here and not when the plate has left, so letting go during its trip doesn't put
        // the piece back in the mouth.
        _delivered[_carried] = true;
        _plateTrash->setVisible(true);
        _carriedTrash->setVisible(false);
        ++_deliveredCount;
        _plate->runAction(Sequence::create(DelayTime::create(kPlateBack),
                                           MoveTo::create(kPlateBack, Vec2(kPlateInX * _sx, _plate->getPositionY()))));
        scheduleOnce(schedule_selector(DentitstView::OpenPlucker), kPluckerOpen);
    }
    for (int i = 1; i <= kTrash; ++i) {
        Sprite* piece = _trash[i - 1];
        if (!piece->isVisible()) continue;
        _hints[i - 1]->setPosition(piece->getPosition());
        if (!meets(_tip, piece) || _carrying || _plate->getNumberOfRunningActions() > 0) continue;
        audio().playEffect("food_plucker.mp3");
        // Picking up calls the plate out and gives the plucker and the plate the same trash
        // picture; the one on the plate stays hidden until delivery. The piece is only hidden, so
        // onTouchEnded() can show it again.
        _carried = i;
        _carrying = true;
        _plate->runAction(EaseBackOut::create(MoveTo::create(kPlateBack, at(kPlateOut.x, kPlateOut.y))));
        ToolCompleteParticle(piece->getPosition());
        const std::string file = numberedName("trash_%d.png", i);
        _carriedTrash->setTexture(file);
        _plateTrash->setTexture(file);
        const Size& s = plucker->getContentSize();
        _carriedTrash->setPosition(Vec2(s.width / 6, s.height));
        _carriedTrash->setVisible(true);
        piece->setVisible(false);
        park(_hints[i - 1]);
        plucker->setTexture("food_remover_1_2.png");
    }
}

void DentitstView::catStill() { _cat->setAnimation(0, kStill, true); }

// Returns tool n to the tray, whatever state it is in. It also sets the cat's still animation, so
// any other animation has to be started after this call.
void DentitstView::putBack(int n) {
    catStill();
    _dragged[n - 1]->setLocalZOrder(0);
    park(_dragged[n - 1]);
    park(_tip);
    _selected[n] = false;
    _icons[n - 1]->setVisible(true);
}

void DentitstView::onTouchEnded(Touch* touch, Event*) {
    if (_finished) return;
    _touch = convertToNodeSpace(touch->getLocation());
    // The hints are shared by plaque, food and trash, so they are all parked and the next tool
    // starts with none on show.
    for (Sprite* hint : _hints) park(hint);
    _mouthCue = false;
    _foam->setVisible(false);
    park(_foam);
    for (int n = 1; n <= kTools; ++n) {
        if (!_selected[n]) continue;
        putBack(n);
        if (n != Trash) continue;
        // Letting go of the trash plucker drops what it carries: pieces not yet delivered reappear
        // where they lay, and the plate slides back level at its present height.
        _carriedTrash->setVisible(false);
        _carrying = false;
        _plate->runAction(MoveTo::create(kPlateBack, Vec2(kPlateInX * _sx, _plate->getPositionY())));
        for (int i = 1; i <= kTrash; ++i)
            if (!_delivered[i] && !_leftOut[Trash]) _trash[i - 1]->setVisible(true);
        _dragged[Trash - 1]->setTexture("food_remover_1_1.png");
    }
    log("Vec2(%2.0f,%2.0f)", _touch.x, _touch.y);
}

// ---------------------------------------------------------------- timed steps

void DentitstView::StartSound(float) { _brushLock = false; }

void DentitstView::EnableFoodTouch(float) { _foodLock = false; }

// The filler was deselected when it hit the cavity, so onTouchEnded() passes it over and this step
// tidies up in its place.
void DentitstView::CarierUseOver(float) {
    Touch_Enable();
    catStill();
    _done[Cavity] = true;
    _icons[Cavity - 1]->setVisible(true);
    park(_dragged[Cavity - 1]);
    park(_tip);
}

void DentitstView::ChangeRemover(float) {
    audio().playEffect("tooth_remove.mp3");
    _dragged[RottenTooth - 1]->setTexture("move_teeth_remover_down.png");
}

// Does the work of the touch end that never came: the pliers go back to the tray and touches work
// again. The range check covers _pulled still being 0, meaning no tooth.
void DentitstView::RemoverUseOver(float) {
    if (_pulled >= 1 && _pulled <= kTeeth) _teeth[_pulled - 1]->setVisible(true);
    catStill();
    audio().playEffect("ouch-tooth-plucker-clip.mp3");
    Touch_Enable();
    _selected[RottenTooth] = false;
    _icons[RottenTooth - 1]->setVisible(true);
    _icons[RottenTooth - 1]->setOpacity(255);
    park(_dragged[RottenTooth - 1]);
    park(_tip);
    _dragged[RottenTooth - 1]->setTexture("move_teeth_remover_down.png");
    _done[RottenTooth] = true;
}

// Scheduled by pluckFood() once all six candidates count three plucks. If food was left out of the
// visit they do so from the start, so the first move already leads here.
void DentitstView::CompleteTool(float) {
    catStill();
    _brushLock = false;
    _done[FoodBits] = true;
    _selected[FoodBits] = false;
    park(_dragged[FoodBits - 1]);
    park(_tip);
    _icons[FoodBits - 1]->setVisible(true);
}

// Makes the plucker ready for the next piece. After the last one it only sets _done: the tool
// stays selected and follows the finger until it is lifted or the completion puts it back.
void DentitstView::OpenPlucker(float) {
    _dragged[Trash - 1]->setTexture("food_remover_1_1.png");
    _plateTrash->setVisible(false);
    _carrying = false;
    bool all = true;
    for (int i = 1; i <= kTrash; ++i) all = all && _delivered[i];
    if (!all) return;
    catStill();
    _done[Trash] = true;
}

// Left-out problems were marked done at the start, so this waits for the three drawn ones.
// Unscheduling makes the completion start once, and _finished makes the touch handlers ignore
// everything from here on.
void DentitstView::update(float) {
    for (int n = 1; n <= kTools; ++n)
        if (!_done[n]) return;
    _finished = true;
    unscheduleUpdate();
    scheduleOnce(schedule_selector(DentitstView::LevelCompleteParticle), kFinishDelay);
}

void DentitstView::LevelCompleteParticle(float) {
    if (!beginCompletion()) return;
    addStarCollection(Vec2(512, 384));
    for (Sprite* hint : _hints) park(hint);
    for (Sprite* tooth : _teeth) tooth->setVisible(false);
    _backTeeth1->setVisible(false);
    _backTeeth2->setVisible(false);
    showCompletionAd();
    // Touch ends are ignored by now, so a tool still in the player's hand is returned here. The
    // happy animation must follow this loop, because putBack() sets the still one each time.
    for (int n = 1; n <= kTools; ++n) putBack(n);
    audio().playEffect("toilet_flush_exited.mp3");
    _cat->setAnimation(0, "dentist_happy", false);
    markCured();
    removeAfterDelay();
}

void DentitstView::DirtParticle(const Vec2& p) {
    ParticleSystemQuad* dirt = ParticleSystemQuad::create("CavityParticle.plist");
    dirt->setPosition(p);
    dirt->setScale(_sx, _sy);
    addChild(dirt);
}

void DentitstView::ToolCompleteParticle(const Vec2& p) {
    ParticleSystemQuad* sparkle = ParticleSystemQuad::create("eachToolcomplete.plist");
    sparkle->setPosition(p);
    sparkle->setScale(_sx, _sy);
    addChild(sparkle);
}
