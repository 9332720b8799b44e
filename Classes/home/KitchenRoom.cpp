/*
 * Runs the kitchen as a touch-driven scene. init makes the cat actor, then the furniture, the food
 * shelf, the cat itself, the trash and the light. onTouchBegan offers a touch to the trash, the
 * cat and an ordered list of steps; what gets taken is marked by a node tag or by selectedSlot,
 * onTouchMoved drags it, and onTouchEnded hands it to a drop method that decides its fate. Tags
 * also hold the state of drawers, oven and dough, while a running action on a node serves as its
 * lock. The food and baking tables share one place, so raising one lowers the other.
 */
#include "home/KitchenRoom.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/ImageChange.h"
#include "core/MakeScene.h"
#include "core/Screens.h"
#include "core/SetAnimation.h"
#include "core/SettingPanal.h"
#include "core/SoundAction.h"
#include "core/StoreKeys.h"
#include "core/TagChange.h"
#include "core/ZorderLocal.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/JumpActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/ui/ProgressActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/ListenTouches.h"
#include "engine/core/Touch.h"
#include "engine/labels/Label.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/UserDefault.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ProgressTimer.h"
#include "home/BackingView.h"
#include "home/CatActor.h"
#include "home/CatProfile.h"
#include "home/RoomShelf.h"

using namespace eng;

namespace {

// --- layout, in the room's design space ---
const Vec2 kCentre(512, 384);
const Vec2 kParked(100000, 100000);  // put away, out of every hit test
// The tables rest 400 units apart, and the sign of y tells the two places apart: takeTrash reads a
// food table below 0 as down. Keep the lower place negative and the upper one positive.
const Vec2 kTableDown(512, -321.5f);
const Vec2 kTableUp(512, 78.5f);
constexpr float kTableMove = 0.3f;
constexpr float kWideRoomScaleX = 0.85f;

const Vec2 kLightSwitchAt(92, 609);  // less twice the wide-screen inset
const Vec2 kDrawerAt[KitchenRoom::kDrawers] = {{103.444f, 402.219f}, {258.386f, 400.824f}, {413.812f, 402.219f}};
const Vec2 kDustbinAt(630.505f, 265.337f);
const Vec2 kFridgeAt(894.196f, 413.491f);
const Vec2 kBasketAt(908, 325);
const Vec2 kOvenAt(258.378f, 307.714f);
const Vec2 kGaugeAt(258.69f, 344.838f);
const Vec2 kPanAt(313.542f, 463.393f);
const Vec2 kTeapotAt(211.67f, 484.043f);
const Vec2 kRailAt(613.652f, 572.327f);
// Utensil k hangs (anchor at its top) from x, half its height above base y.
const float kUtensilX[KitchenRoom::kUtensils] = {514.267f, 566.782f, 622.719f, 675.438f, 718.59f};
// The base is a height to which half the picture is added, since the anchor is the top edge. A
// utensil 100 high in the first place hangs from 515.698 + 50 = 565.698.
const float kUtensilBaseY[KitchenRoom::kUtensils] = {515.698f, 524.664f, 524.373f, 525.734f, 530.292f};
const Vec2 kUpperDrawerAt(605.17f, 655.874f);
const Vec2 kPlatePlace(548.161f, 134.987f);
const Vec2 kDoughAt(547.525f, 130.268f);
const Vec2 kOvenPlace(256.636f, 276.753f);
const Vec2 kShopButtonFridgeAt(899, 614);
const Vec2 kShopButtonTableAt(512, 153);
const Vec2 kSteamAt(257, 283);
const Vec2 kSmokeAt(180, 484);
const float kTrashY[KitchenRoom::kTrash] = {43, 41, 71};

// The same index picks the picture here and the place in kShelfPlace and kTablePlace, so the three
// tables must keep one order. The first two entries are the halves of a single bowl, which is why
// they share their places.
const char* const kIngredientPictures[KitchenRoom::kIngredients] = {
    "bk_bowl_back.png", "bk_bowl_front.png", "bk_flour_1.png", "bk_water_1.png", "bk_blender_1.png"};
const Vec2 kShelfPlace[KitchenRoom::kIngredients] = {
    {631.359f, 633.41f}, {631.359f, 633.41f}, {517.224f, 639.369f}, {571.903f, 638.462f}, {699.091f, 637.765f}};
const Vec2 kTablePlace[KitchenRoom::kIngredients] = {
    {319.926f, 147.691f}, {319.926f, 147.691f}, {448.896f, 147.691f}, {577.865f, 147.691f}, {710.834f, 147.691f}};
// An ingredient is 0.25 on the shelf, swells to 0.5 when taken and settles at 0.4, the size it
// keeps on the table.
constexpr float kOnShelfScale = 0.25f;
constexpr float kGuardScale = 0.3f;
constexpr float kInOvenScale = 0.7f;

// --- the food shelf, in the food table's space ---
constexpr float kShelfY = 120;
const Vec2 kArrowLeftAt(46, 136);
const Vec2 kArrowRightAt(588, 136);
const char* const kFont = "Amaranth-Regular.otf";
const Color3B kCountColour(0, 206, 217);
constexpr float kCountSize = 20;
constexpr float kTapSlack = 5;  // a food moved less than this was tapped

// --- the cat ---
const Rect kMouthZone(460, 191, 130, 80);
const Vec2 kMouthPoint(525, 227);
const Vec2 kCatAside(500, CatActor::kFloorY);
constexpr int kReactionsUpTo = 4;  // "exited%d"
// Once need 2 reaches this value, eating also clears a showing food hint; see eatFood and
// eatBread.
constexpr int kFedEnoughFood = 31;
constexpr int kFoodHint = 2;
constexpr int kToiletHint = 1;
constexpr int kHospitalHint = 5;
constexpr int kToothache = 1;
constexpr int kToothacheDraw = 7;     // of 1..10
constexpr int kToothacheHealth = 20;
constexpr int kBreadFood = 3;

// --- objects ---
constexpr int kClosed = 10;  // drawers, oven door; the switch: on
constexpr int kOpen = 20;    // the switch: off
constexpr int kHeld = 10;    // trash, ingredients
constexpr int kTrashZ = 50;
constexpr int kTrashUnderTableZ = 20;
constexpr int kTrashHeldZ = 54;
const Rect kDustbinRect(600, 220, 78, 150);

// A box of no area (a node at scale 0) is never hit and meets nothing.
bool hasArea(const Rect& r) { return r.size.width > 0 && r.size.height > 0; }
// Visibility is not looked at, so a hidden sprite can still be hit. The oven door, the closed
// upper drawer, the fridge door and the ingredient twins depend on that; a sprite that must not
// answer is set to scale 0 or moved far away.
bool hits(const Node* node, const Vec2& p) {
    if (!node) return false;
    const Rect box = node->getBoundingBox();
    return hasArea(box) && box.containsPoint(p);
}
bool meets(const Rect& a, const Rect& b) { return hasArea(a) && hasArea(b) && a.intersectsRect(b); }
// Both boxes are in the parent's space, so the two nodes must be siblings. A null node meets
// nothing.
bool meets(const Node* a, const Node* b) { return a && b && meets(a->getBoundingBox(), b->getBoundingBox()); }
// Used as a lock: a tap is ignored while the node still runs an action, so even a bare DelayTime
// is enough to block it. The node must not be null.
bool busy(const Node* node) { return node->getNumberOfRunningActions() > 0; }

ActionInterval* tableMove(const Vec2& to) { return EaseBackInOut::create(MoveTo::create(kTableMove, to)); }
ActionInterval* buttonScale(float to) { return EaseBackInOut::create(ScaleTo::create(kTableMove, to)); }

unsigned play(const std::string& file) { return AudioEngine::getInstance().playEffect(file); }

}  // namespace

KitchenRoom::KitchenRoom() : PanelScreen(ScreenKind::KitchenRoom) {}
KitchenRoom::~KitchenRoom() = default;

Scene* KitchenRoom::createScene() { return makeScene<KitchenRoom>(); }

// This and Touch_Disable switch the Director's own dispatcher, so they act on the listeners of the
// whole program and not on this room alone. Each disabling needs a later enabling.
void KitchenRoom::Touch_Enable() { Director::getInstance()->getEventDispatcher()->setEnabled(true); }
void KitchenRoom::Touch_Disable() { Director::getInstance()->getEventDispatcher()->setEnabled(false); }

// ---------------------------------------------------------------- build

bool KitchenRoom::init() {
    if (!PanelScreen::init()) return false;

    CatHooks hooks;
    // The actor is made before buildScene runs, so this hook can be asked while darkOverlay is
    // still null; it then answers false.
    hooks.darkOverlayVisible = [this] { return darkOverlay && darkOverlay->isVisible(); };
    hooks.tableUp = [this] { return isTableUp; };
    _cat = std::make_unique<CatActor>(this, statusPanel, CatProfile::Kitchen(), std::move(hooks));

    _cat->ApplyBuildStartRule();
    // Touches are not swallowed, so other listeners can receive the same touch that this room
    // handles.
    listenTouches(this, /*swallow=*/false);
    _cat->CreateHintBubble();
    _cat->ArmHint();
    _cat->ApplyBuildEndRule();

    buildScene();
    // Needs the finished scene: the foods become children of foodTable, and the basket picture and
    // the table's shop button are changed along the way.
    addFruits(0);
    _cat->Build();
    placeTrash();
    // Comes after the scene and the cat's Build, because it sets the switch and the overlay and
    // restarts the cat's animation to suit the light.
    applyLightAtBuild();

    _cat->NormalAnimation();
    _cat->ScheduleIdleStep();
    if (isIphone) setScaleX(kWideRoomScaleX);
    return true;
}

// The z-orders matter as much as the places. The bin's back is 1 and its front 3, so trash at 2
// falls between them. The open oven is 7 and its door 50, so dough at 49 shows in the one and
// hides behind the other. The tables are 52, with the plate at 53 and the dough at 54 on top.
void KitchenRoom::buildScene() {
    background = createSprite(this, "kit_bg.png", kCentre, 0, 0);
    darkOverlay = createSprite(this, "bth_light_off_overlay.png", kCentre, 0, 100);
    darkOverlay->setVisible(false);
    lightSwitch = createSprite(this, "kit_switch_on.png", Vec2(kLightSwitchAt.x - 2 * I5Width, kLightSwitchAt.y),
                               kClosed, 2);
    for (int k = 0; k < kDrawers; ++k)
        drawers[k] = createSprite(this, numberedName("kit_drawer_%d_close.png", k + 1), kDrawerAt[k], kClosed, 6);
    dustbinBack = createSprite(this, "kit_dustbin_back.png", kDustbinAt, 0, 1);
    dustbinFront = createSprite(this, "kit_dustbin_front.png", kDustbinAt, 0, 3);
    fridgeInside = createSprite(this, "kit_fridge_open.png", kFridgeAt, 0, 3);
    fridgeBasket = createSprite(this, "kit_basket_empty.png", kBasketAt, 0, 3);
    fridgeDoor = createSprite(this, "kit_fridge_close.png", kFridgeAt, 0, 5);
    oven = createSprite(this, "kit_oven.png", kOvenAt, 0, 2);
    ovenOpen = createSprite(this, "kit_oven_open.png", kOvenAt, 0, 7);
    ovenOpen->setVisible(false);
    ovenDoor = createSprite(this, "kit_oven_close.png", kOvenAt, kClosed, 50);

    ovenGauge = ProgressTimer::create(Sprite::create("kit_oven_slider.png"));
    ovenGauge->setType(ProgressTimer::Type::BAR);
    // The midpoint at the left edge and a change rate along x alone make the bar grow from left to
    // right at its full height.
    ovenGauge->setMidpoint(Vec2(0, 0.5f));
    ovenGauge->setBarChangeRate(Vec2(1, 0));
    ovenGauge->setPercentage(0);
    ovenGauge->setPosition(kGaugeAt);
    addChild(ovenGauge, 5);

    foodTable = createSprite(this, "kit_table.png", kTableDown, 0, 52);
    // Looks the same as the food table and rests in the same place, but is a separate sprite, as
    // the two carry different things and move on their own.
    bakingTable = createSprite(this, "kit_table.png", kTableDown, 0, 52);
    pan = createSprite(this, "kit_pan.png", kPanAt, 0, 5);
    teapot = createSprite(this, "kit_teapot.png", kTeapotAt, 0, 5);
    utensilRail = createSprite(this, "kit_tool_stick.png", kRailAt, 0, 5);
    for (int k = 0; k < kUtensils; ++k) {
        Sprite* u = createSprite(this, numberedName("kit_tool_%d.png", k + 1), Vec2(kUtensilX[k], 0), 0, 5);
        u->setAnchorPoint(Vec2(0.5f, 1));
        u->setPositionY(u->getContentSize().height / 2 + kUtensilBaseY[k]);
        utensils[k] = u;
    }
    upperDrawerOpen = createSprite(this, "kit_upper_drawer_open.png", kUpperDrawerAt, 0, 5);
    upperDrawerOpen->setVisible(false);
    for (int k = 0; k < kIngredients; ++k) {
        ingredientsA[k] = createSprite(this, kIngredientPictures[k], kShelfPlace[k], 0, 5);
        // At scale 0 the box has no area, so the ingredients can be neither seen nor hit until
        // raiseBakingTable brings them out.
        ingredientsA[k]->setScale(0);
    }
    for (int k = 0; k < kIngredients; ++k) {
        ingredientsB[k] = createSprite(this, kIngredientPictures[k], kShelfPlace[k], 0, 5);
        ingredientsB[k]->setScale(kGuardScale);
        // Hiding it does not take it out of hits, so the twin goes on catching touches at the
        // shelf place.
        ingredientsB[k]->setVisible(false);
    }
    breadPlate = createSprite(this, "kit_bread_plate.png", kPlatePlace, 0, 53);
    breadPlate->setScale(0);
    // Starts with the tag it has on the plate but at scale 0, out of reach until changeTable sets
    // it to full size.
    dough = createSprite(this, "kit_bk_bread.png", kDoughAt, kDoughOnPlate, 54);
    dough->setScale(0);
    upperDrawerClosed = createSprite(this, "kit_upper_drawer_close.png", kUpperDrawerAt, 0, 7);
    shopButtonFridge = createSprite(this, "btn_shop_food.png", kShopButtonFridgeAt, 0, 50);
    shopButtonFridge->setScale(0);
    shopButtonTable = createSprite(this, "btn_shop_food.png", kShopButtonTableAt, 0, 58);
    shopButtonTable->setScale(0);
}

void KitchenRoom::placeTrash() {
    RandomSource& random = RandomSource::getInstance();
    for (int k = 0; k < kTrash; ++k) {
        // Gives one of ten columns from 90 to 900: a draw of 0 lands at 90, a draw of 7 at 7 * 90
        // + 90 = 720. The draws are independent, so pieces may share a column at their different
        // heights.
        const float x = float(random.arc4random() % 10) * 90 + 90;
        trash[k] = createSprite(this, numberedName("Food_trash_%d.png", k + 1), Vec2(x, kTrashY[k]), 0, kTrashZ);
    }
}

void KitchenRoom::applyLightAtBuild() {
    SkeletonAnimation* cat = _cat->cat;
    const bool idle = cat && !busy(cat);
    // The stored flag is true when the light is off. Switch tag, overlay and flag must agree, and
    // takeLightSwitch changes them together.
    if (UserDefault::getInstance().getBoolForKey(StoreKeys::kIsKitchen)) {
        lightSwitch->setTag(kOpen);
        darkOverlay->setVisible(true);
        if (idle) {
            cat->clearTracks();
            _cat->NormalAnimation();
            stopCatWalk();
        }
        return;
    }
    if (idle) {
        stopCatWalk();
        _cat->activityAnimation();
        _cat->NormalAnimation();
    }
    lightSwitch->setTag(kClosed);
    darkOverlay->setVisible(false);
}

// ---------------------------------------------------------------- small helpers

bool KitchenRoom::popupOpen() const {
    // A popup may hang on the room or on the status panel, so both are searched. While one is
    // there, the touch handlers leave the room alone.
    return getChildByTag(kPopupTag) || (statusPanel && statusPanel->getChildByTag(kPopupTag));
}

bool KitchenRoom::catSleeps() const {
    return UserDefault::getInstance().getBoolForKey(StoreKeys::kIsCatSleeping);
}

Vec2 KitchenRoom::tableSpace(const Vec2& roomPoint) const {
    // Goes through world space, so the result allows for wherever the table stands at the moment
    // of the call. It is out of date as soon as the table moves.
    return foodTable->convertToNodeSpace(convertToWorldSpace(roomPoint));
}

// Clears the flag and the frame callback together. update does nothing but WalkStep, so no other
// work is lost by unscheduling it.
void KitchenRoom::stopCatWalk() {
    _cat->isWalking = false;
    unscheduleUpdate();
}

void KitchenRoom::update(float) { _cat->WalkStep(); }

// ---------------------------------------------------------------- the cat's operations

void KitchenRoom::NormalAnimation() { _cat->NormalAnimation(); }
void KitchenRoom::RandomAnimation() { _cat->RandomAnimation(); }
void KitchenRoom::ShowHint() { _cat->ShowHint(); }
void KitchenRoom::HideHint() { _cat->HideHint(); }
void KitchenRoom::activityAnimation() { _cat->activityAnimation(); }
void KitchenRoom::StillAnimation() { _cat->StillAnimation(); }
void KitchenRoom::TapAnimation() { _cat->TapAnimation(); }
void KitchenRoom::CatPick() { _cat->CatPick(); }
void KitchenRoom::SetCatSkin(int skin) { _cat->SetCatSkin(skin); }
void KitchenRoom::SetTop(int top) { _cat->SetTop(top); }
void KitchenRoom::SetPupils(int pupils) { _cat->SetPupils(pupils); }

// While a table is up the cat waits at its place, untouchable. The cat
// sleeping in the bedroom stays as built: hidden, untagged and silent.
void KitchenRoom::setCatAside() {
    SkeletonAnimation* cat = _cat->cat;
    stopCatWalk();
    // Ends whatever still moves the cat; a leftover move would carry it away from the place set
    // below.
    cat->stopAllActions();
    // Without the free tag, the pan, the teapot and the utensils no longer stir the cat.
    // giveCatBack puts that tag back.
    cat->setTag(CatActor::kAsleepTag);
    cat->setPosition(kCatAside);
}

// Undoes the tag and the animation of setCatAside but not the position, so the cat goes on from
// the place where it waited. A cat asleep in the bedroom was not put aside and is left as it is.
void KitchenRoom::giveCatBack() {
    if (catSleeps() || !_cat->cat) return;
    _cat->cat->clearTracks();
    _cat->NormalAnimation();
    _cat->cat->setTag(CatActor::kFreeTag);
}

// ---------------------------------------------------------------- touches

namespace {
using Step = bool (KitchenRoom::*)(const Vec2&);
// Pairs a step with the name that goes into _lastRoute when the step takes the touch.
struct Route {
    const char* name;
    Step take;
};
}  // namespace

// Returns true on every path, so the room also receives the moves and the end of the touch, even
// when nothing was hit or a popup is open.
bool KitchenRoom::onTouchBegan(Touch* touch, Event*) {
    _lastRoute.clear();
    touchPoint = convertToNodeSpace(touch->getLocation());
    // The foods are children of foodTable, so they are tested and dragged with this second point;
    // the rest of the room uses touchPoint.
    _tablePoint = foodTable->convertToNodeSpace(touch->getLocation());
    if (popupOpen()) {
        _lastRoute = "guard";
        return true;
    }
    // A trip from the bubble does not end the routing: what lies under it answers too.
    _cat->HintTapped(touchPoint);
    if (takeTrash(touchPoint)) {
        _lastRoute = "trash";
        return true;
    }
    if (takeCat(touchPoint)) {
        _lastRoute = "cat";
        return true;
    }
    // Reached when neither trash nor cat took the touch. It does not end the routing, so a drawer
    // or the oven can still answer the same tap.
    _cat->FloorTap(touchPoint);

    // The order is the priority, because the first step to return true ends the search. Dough
    // comes before the oven door, so bread in an open oven is lifted out instead of the door being
    // shut on it. Ingredients come before the upper drawer, so picking up the flour does not lower
    // the table.
    static const Route kRoutes[] = {
        {"drawer", &KitchenRoom::takeDrawer},
        {"dough", &KitchenRoom::takeDough},
        {"ovenDoor", &KitchenRoom::takeOvenDoor},
        {"lightSwitch", &KitchenRoom::takeLightSwitch},
        {"ingredient", &KitchenRoom::takeIngredient},
        {"upperDrawer", &KitchenRoom::takeUpperDrawer},
        {"shopButtonFridge", &KitchenRoom::takeShopButtonFridge},
        {"shopButtonTable", &KitchenRoom::takeShopButtonTable},
        {"shelf", &KitchenRoom::takeShelf},
        {"fridge", &KitchenRoom::takeFridge},
        {"pan", &KitchenRoom::takePan},
        {"teapot", &KitchenRoom::takeTeapot},
        {"utensil", &KitchenRoom::takeUtensil},
    };
    for (const Route& route : kRoutes) {
        if ((this->*route.take)(touchPoint)) {
            _lastRoute = route.name;
            break;
        }
    }
    return true;
}

void KitchenRoom::onTouchMoved(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    _tablePoint = foodTable->convertToNodeSpace(touch->getLocation());
    if (popupOpen()) return;
    for (Sprite* piece : trash)
        if (piece->getTag() == kHeld) piece->setPosition(touchPoint);
    _cat->DragTo(touchPoint);
    // Starts past the back of the bowl, which is not held by itself. It follows the front half
    // below, so the bowl moves as one thing.
    for (int k = kBowlFront; k < kIngredients; ++k) {
        Sprite* item = ingredientsA[k];
        if (item->getTag() != kHeld) continue;
        // One above the tables at 52; the 50 given when it was taken would let it slip behind
        // them.
        item->setLocalZOrder(53);
        item->setPosition(touchPoint);
        if (k == kBowlFront) {
            ingredientsA[kBowlBack]->setLocalZOrder(53);
            ingredientsA[kBowlBack]->setPosition(touchPoint);
        }
    }
    if (dough->getTag() == kDoughHeld || dough->getTag() == kBreadHeld) dough->setPosition(touchPoint);
    if (selectedSlot && foods[selectedSlot]) foods[selectedSlot]->setPosition(_tablePoint);
}

void KitchenRoom::onTouchEnded(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    _tablePoint = foodTable->convertToNodeSpace(touch->getLocation());
    // A tap that opens the shop ends here, since its popup is already in place when the finger
    // lifts.
    if (popupOpen()) return;
    for (int k = 0; k < kTrash; ++k)
        if (trash[k]->getTag() == kHeld) dropTrash(k);
    if (_cat->IsPicked()) {
        _cat->EndPick();
        _cat->DropOnFloor();
    }
    // Comes before dropDough and dropIngredients but does not depend on them: each drop looks at
    // its own mark, selectedSlot here and the node tags there.
    if (selectedSlot) dropFood();
    // Runs at the end of a touch whether or not dough was held. Dough lying on its plate is then
    // merely moved to the plate again.
    dropDough();
    dropIngredients();
    // dropTrash leaves the held tag on the piece, so it is cleared here; otherwise the piece would
    // jump to the next touch that moves.
    for (Sprite* piece : trash) piece->setTag(0);
    log("%ld,%ld", std::lround(touchPoint.x), std::lround(touchPoint.y));
}

// ---------------------------------------------------------------- routing steps

bool KitchenRoom::takeTrash(const Vec2& p) {
    // Not while the food table is up: it covers the floor.
    const bool reachable = foodTable->getPositionY() < 0 || bakingTable->getPositionY() > 0;
    for (Sprite* piece : trash) {
        if (!hits(piece, p) || !reachable) continue;
        play("btn.mp3");
        piece->setTag(kHeld);
        // Held trash goes above the tables and the dough, so it stays in view while it is dragged
        // across them.
        piece->setLocalZOrder(kTrashHeldZ);
        return true;
    }
    return false;
}

bool KitchenRoom::takeCat(const Vec2& p) { return _cat->TryPick(p); }

// A drawer toggles between two tags, and the picture is chosen in the same branch, so tag and
// picture cannot drift apart. The picture names count from 1, the array from 0.
bool KitchenRoom::takeDrawer(const Vec2& p) {
    for (int k = 0; k < kDrawers; ++k) {
        Sprite* drawer = drawers[k];
        if (!hits(drawer, p)) continue;
        if (drawer->getTag() == kClosed) {
            play("kitchen_cupboard_open.mp3");
            drawer->setTag(kOpen);
            drawer->setTexture(numberedName("kit_drawer_%d_open.png", k + 1));
        } else {
            play("kitchen_cupboard_shut.mp3");
            drawer->setTag(kClosed);
            drawer->setTexture(numberedName("kit_drawer_%d_close.png", k + 1));
        }
        return true;
    }
    return false;
}

// What a tap does depends on the tag. Dough on the plate is picked up. Dough in a closed oven
// opens the door and stays, so a second tap is needed to lift it. The busy test also keeps it in
// the oven while it bakes, because bake leaves a 3.3 s sequence running on it.
bool KitchenRoom::takeDough(const Vec2& p) {
    if (!hits(dough, p) || busy(dough)) return false;
    play("btn.mp3");
    if (dough->getTag() == kDoughOnPlate) {
        dough->setTag(kDoughHeld);
    } else if (dough->getTag() == kDoughInOven) {
        if (ovenDoor->getTag() == kClosed) {
            ovenDoor->setVisible(false);
            ovenDoor->setTag(kOpen);
            ovenOpen->setVisible(true);
        } else {
            // Must pass in front of the oven door at 50 and the tables at 52 on its way to the
            // cat.
            dough->setLocalZOrder(55);
            dough->setTag(kBreadHeld);
            dough->runAction(ScaleTo::create(0.1f, 1));
        }
    }
    return true;
}

bool KitchenRoom::takeOvenDoor(const Vec2& p) {
    // The door is tested whether it shows or not.
    if (!hits(ovenDoor, p) || busy(ovenDoor)) return false;
    if (ovenDoor->getTag() == kClosed) {
        play("kitchen_owen_close.mp3");
        ovenDoor->setVisible(false);
        ovenOpen->setVisible(true);
        ovenDoor->setTag(kOpen);
        // The bell and the steam come once for a bake: the flag stays set until openBakingCorner
        // clears it for the next one.
        if (dough->getTag() == kDoughInOven && !isSteamShown) {
            play("cook_pan_bell.mp3");
            isSteamShown = true;
            AddParticle(this, "Steam.plist", kSteamAt, false, true, 10);
        }
    } else {
        play("kitchen_owen_open.mp3");
        ovenDoor->setVisible(true);
        ovenOpen->setVisible(false);
        ovenDoor->setTag(kClosed);
    }
    return true;
}

bool KitchenRoom::takeLightSwitch(const Vec2& p) {
    if (!hits(lightSwitch, p)) return false;
    UserDefault& store = UserDefault::getInstance();
    SkeletonAnimation* cat = _cat->cat;
    // A cat with an action running, such as the 0.6 s wait for its dustbin animation, keeps its
    // animation when the light changes.
    const bool idle = cat && !busy(cat);
    // The light keys reach storage with the next flush.
    if (store.getBoolForKey(StoreKeys::kIsKitchen)) {
        store.setBoolForKey(StoreKeys::kIsKitchen, false);
        play("light_1_on.mp3");
        lightSwitch->setTag(kClosed);
        // The overlay goes first, so the refill picks the lit room's list.
        darkOverlay->setVisible(false);
        if (idle) {
            stopCatWalk();
            _cat->activityAnimation();
            _cat->NormalAnimation();
        }
    } else {
        store.setBoolForKey(StoreKeys::kIsKitchen, true);
        play("light_1_off.mp3");
        lightSwitch->setTag(kOpen);
        darkOverlay->setVisible(true);
        if (idle) {
            cat->clearTracks();
            _cat->NormalAnimation();
            stopCatWalk();
        }
    }
    return true;
}

bool KitchenRoom::takeIngredient(const Vec2& p) {
    for (int k : {kBowlFront, kFlour, kWater, kBlender}) {
        Sprite* item = ingredientsA[k];
        // Skips the twin as well, so while an ingredient is moving or changing size a touch at its
        // shelf place goes on to the later steps.
        if (busy(item)) continue;
        if (hits(item, p)) {
            // Each call builds a new sequence, so the two halves of the bowl run the same change
            // side by side without sharing an action.
            auto lift = [] { return Sequence::create(ScaleTo::create(0.1f, 0.5f), ScaleTo::create(0.1f, 0.4f)); };
            if (k == kBowlFront) {
                ingredientsA[kBowlBack]->runAction(lift());
                ingredientsA[kBowlBack]->setLocalZOrder(50);
            }
            item->setTag(kHeld);
            item->runAction(lift());
            item->setLocalZOrder(50);
            return true;
        }
        // The hidden twin guards the ingredient's shelf place.
        if (hits(ingredientsB[k], p)) return true;
    }
    return false;
}

bool KitchenRoom::takeUpperDrawer(const Vec2& p) {
    // The closed drawer is hit even when hidden, so one box serves for opening and for closing.
    // The busy test refuses a second tap during the table's 0.3 s move.
    if (!hits(upperDrawerClosed, p) || busy(bakingTable)) return false;
    if (upperDrawerClosed->isVisible()) raiseBakingTable();
    else lowerBakingTable();
    return true;
}

bool KitchenRoom::takeShopButtonFridge(const Vec2& p) {
    // The buttons are at scale 0 when they are not offered, and hits then fails. While one grows
    // or shrinks, busy refuses it.
    if (!hits(shopButtonFridge, p) || busy(shopButtonFridge)) return false;
    openShop();
    return true;
}

bool KitchenRoom::takeShopButtonTable(const Vec2& p) {
    if (!hits(shopButtonTable, p) || busy(shopButtonTable)) return false;
    openShop();
    return true;
}

bool KitchenRoom::takeShelf(const Vec2&) {
    for (int slot = 1; slot <= kFoods; ++slot) {
        Sprite* food = foods[slot];
        // A food still on its way home is refused. Its position is stored as selectedHome just
        // below, and one read in mid-flight would become its new home.
        if (!food || !hits(food, _tablePoint) || busy(food)) continue;
        play("btn.mp3");
        selectedSlot = slot;
        selectedHome = food->getPosition();
        return true;
    }
    return false;
}

// The door's visibility is the state: shown means closed. The busy test waits for the table to
// arrive before the fridge can be switched again.
bool KitchenRoom::takeFridge(const Vec2& p) {
    if (!hits(fridgeDoor, p) || busy(foodTable)) return false;
    if (fridgeDoor->isVisible()) openFridge();
    else closeFridge();
    return true;
}

bool KitchenRoom::takePan(const Vec2& p) {
    if (!hits(pan, p) || busy(pan)) return false;
    play("cook_pan.mp3");
    if (_cat->cat && _cat->cat->getTag() == CatActor::kFreeTag) _cat->activityAnimation();
    // A hop of 50 that ends where it began. It also locks the pan for half a second.
    pan->runAction(EaseBounceOut::create(JumpBy::create(0.5f, Vec2::ZERO, 50, 1)));
    return true;
}

bool KitchenRoom::takeTeapot(const Vec2& p) {
    if (!hits(teapot, p) || busy(teapot)) return false;
    play("kettle.mp3");
    if (_cat->cat && _cat->cat->getTag() == CatActor::kFreeTag) _cat->activityAnimation();
    // Nothing moves; the one-second wait only keeps the teapot busy, so its sound and smoke cannot
    // be piled up by quick taps.
    teapot->runAction(DelayTime::create(1));
    AddParticle(this, "smokePartical.plist", kSmokeAt, false, true, 10);
    return true;
}

bool KitchenRoom::takeUtensil(const Vec2& p) {
    for (Sprite* u : utensils) {
        if (!hits(u, p) || busy(u)) continue;
        play("kitchen_utensil_put.mp3");
        if (_cat->cat && _cat->cat->getTag() == CatActor::kFreeTag) _cat->activityAnimation();
        // All five swing, each a tenth of a second after the one before.
        for (int i = 0; i < kUtensils; ++i) {
            // One swing takes 5 * 0.5 + 0.2 = 2.7 s. The last utensil starts 0.4 s late and comes
            // to rest after 3.1 s.
            utensils[i]->runAction(Sequence::create(
                DelayTime::create(0.1f * float(i)), RotateTo::create(0.5f, -35), RotateTo::create(0.5f, 30),
                RotateTo::create(0.5f, -35), RotateTo::create(0.5f, 35), RotateTo::create(0.5f, -20),
                RotateTo::create(0.2f, 0)));
        }
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- fridge, shop, upper drawer

void KitchenRoom::openFridge() {
    play("refrigerator_open.mp3");
    play("wooden_table_come (2).mp3");
    fridgeDoor->setVisible(false);
    foodTable->runAction(tableMove(kTableUp));
    bakingTable->runAction(tableMove(kTableDown));
    for (Sprite* piece : trash) piece->setLocalZOrder(kTrashUnderTableZ);
    upperDrawerClosed->setVisible(true);
    upperDrawerOpen->setVisible(false);
    // Clears the baking things away as the other table comes up. Scale 0 hides them and also takes
    // them out of the hit tests.
    for (Sprite* item : ingredientsA) item->setScale(0);
    breadPlate->setScale(0);
    // Only dough lying at the baking table goes with it. Bread in the oven does not touch the
    // table and stays for later.
    if (meets(dough, bakingTable)) dough->setScale(0);
    shopButtonFridge->runAction(buttonScale(1));
    if (shelfCount == 0) shopButtonTable->runAction(buttonScale(1));
    // Set before the return below, so the tableUp hook is right for a sleeping cat too.
    isTableUp = true;
    if (catSleeps() || !_cat->cat) return;
    setCatAside();
    _cat->cat->clearTracks();
    _cat->PlayReaction(numberedName("exited%d", eng::random(1, kReactionsUpTo)));
    if (popUpNumber == kFoodHint) _cat->NormalAnimation();
    else _cat->StillAnimation();
    // A negative x scale means facing left, as spitTrash reads it, so this turns the waiting cat
    // to the right.
    _cat->cat->setScaleX(1);
}

void KitchenRoom::closeFridge() {
    play("refrigerator_close.mp3");
    // Lowered before giveCatBack, so the tableUp hook already answers false when the cat starts
    // its normal animation.
    isTableUp = false;
    giveCatBack();
    fridgeDoor->setVisible(true);
    foodTable->runAction(tableMove(kTableDown));
    for (Sprite* piece : trash) piece->setLocalZOrder(kTrashZ);
    shopButtonFridge->runAction(buttonScale(0));
    shopButtonTable->runAction(buttonScale(0));
}

void KitchenRoom::openShop() {
    PlayExpressionSound = true;
    play("btn.mp3");
    Layer* shop = Screens::createShopFrame(3, 0);
    if (!shop) {
        log("KitchenRoom: the shop frame could not be built");
        // Takes back the flag set above, since no shop came up.
        PlayExpressionSound = false;
        return;
    }
    // The popup tag is what makes popupOpen true, and so keeps the room from answering touches
    // under the shop.
    addChild(shop, kPopupZOrder, kPopupTag);
}

void KitchenRoom::raiseBakingTable() {
    play("kitchen_cupboard_open.mp3");
    play("wooden_table_come (1).mp3");
    bakingTable->runAction(tableMove(kTableUp));
    foodTable->runAction(tableMove(kTableDown));
    fridgeDoor->setVisible(true);
    for (Sprite* piece : trash) piece->setLocalZOrder(kTrashUnderTableZ);
    shopButtonFridge->runAction(buttonScale(0));
    shopButtonTable->runAction(buttonScale(0));
    upperDrawerClosed->setVisible(false);
    upperDrawerOpen->setVisible(true);
    for (int k = 0; k < kIngredients; ++k) {
        // putIngredientsAway parks them far outside the room, so both place and scale have to be
        // set again each time the drawer opens.
        ingredientsA[k]->setPosition(kShelfPlace[k]);
        ingredientsA[k]->setScale(kOnShelfScale);
    }
    isTableUp = true;
    if (catSleeps() || !_cat->cat) return;
    setCatAside();
    if (popUpNumber == kHospitalHint) {
        _cat->cat->clearTracks();
        _cat->PlayReaction(numberedName("exited%d", eng::random(1, kReactionsUpTo)));
    } else {
        _cat->activityAnimation();
    }
    _cat->StillAnimation();
    _cat->cat->setScaleX(1);
}

void KitchenRoom::lowerBakingTable() {
    play("kitchen_cupboard_shut.mp3");
    isTableUp = false;
    giveCatBack();
    bakingTable->runAction(tableMove(kTableDown));
    for (Sprite* piece : trash) piece->setLocalZOrder(kTrashZ);
    breadPlate->setScale(0);
    // Tested with the table's move only just started, so dough on the plate still meets it and is
    // hidden, while bread in the oven is kept.
    if (meets(dough, bakingTable)) dough->setScale(0);
    upperDrawerClosed->setVisible(true);
    upperDrawerOpen->setVisible(false);
    putIngredientsAway();
}

void KitchenRoom::putIngredientsAway() {
    for (Sprite* item : ingredientsA) {
        // A return to the shelf still under way would bring it back.
        item->stopAllActions();
        item->setScale(0);
        item->setPosition(kParked);
    }
}

// ---------------------------------------------------------------- the food shelf

void KitchenRoom::clearShelf() {
    // The arrows are children of the menu and go with it, which is why their pointers are cleared
    // as well.
    if (shelfMenu) shelfMenu->removeFromParent();
    shelfMenu = nullptr;
    arrowLeft = arrowRight = nullptr;
    // Every slot goes, also those above the present count: a slot left
    // pointing at a sprite gone with an eaten food must not be touched again.
    for (int slot = 1; slot <= kFoods; ++slot) {
        if (foods[slot]) foods[slot]->removeFromParent();
        if (badges[slot]) badges[slot]->removeFromParent();
        foods[slot] = badges[slot] = nullptr;
        std::fill(std::begin(shelfValues[slot]), std::end(shelfValues[slot]), 0);
    }
    // Ends a drag in progress, as the food it pointed to has just been removed.
    selectedSlot = 0;
    selectedHome = Vec2::ZERO;
}

// Rebuilds the whole shelf from foodCounter; the float is not used. Foods in stock are packed into
// slots counted from 1, in item order. With counts 0, 3, 0, 2 for the first four items, slot 1
// holds item 2 and slot 2 holds item 4. A slot is therefore not an item number; the sprite's tag
// keeps the item.
void KitchenRoom::addFruits(float) {
    clearShelf();

    int count = 0;
    bool damaged = false;
    for (int item = 1; item <= kFoods; ++item) {
        if (foodCounter[item] > 0) ++count;
        else if (foodCounter[item] < 0) damaged = true;
    }
    // A damaged store: no slot for such a food, and its count is left as read.
    if (damaged) log("KitchenRoom: a food count below 0 counts as none");
    shelfCount = shelfLastSlot = count;

    int slot = 0;
    for (int item = 1; item <= kFoods; ++item) {
        if (foodCounter[item] <= 0) continue;
        ++slot;
        const float x = RoomShelf::placeX(slot - 1);
        Sprite* food =
            createSprite(foodTable, numberedName("shop_food_%d.png", item), Vec2(x, kShelfY), Vec2(0.5f, 0), item, 2);
        // The values are copied by slot, so eatFood can work from the slot without knowing the
        // item.
        for (int c = 0; c < kShelfColumns; ++c) shelfValues[slot][c] = foodValue[item][c];
        Sprite* badge =
            createSprite(foodTable, "numbers_bg.png", Vec2(x + food->getContentSize().width / 2, kShelfY), 0, 2);
        const Size badgeSize = badge->getContentSize();
        // The label's tag carries the count next to its text. countDown finds the label as the
        // badge's first child and reads that tag, so the label has to stay first.
        createLabelWithTTF(badge, std::to_string(foodCounter[item]), kFont,
                           Vec2(badgeSize.width / 2, badgeSize.height / 2), kCountSize, kCountColour,
                           foodCounter[item], 1);
        RoomShelf::place(food, badge, x);
        foods[slot] = food;
        badges[slot] = badge;
    }

    if (count > 0) {
        shopButtonTable->setScale(0);
        fridgeBasket->setTexture("kit_basket_food.png");
    }

    auto turn = [this](Ref* sender) { buttonAction(sender); };
    arrowLeft = MenuItemImage::create("btn_back.png", "btn_back.png", turn);
    arrowLeft->setPosition(kArrowLeftAt);
    arrowLeft->setTag(static_cast<int>(RoomShelf::Turn::Back));
    arrowRight = MenuItemImage::create("btn_next.png", "btn_next.png", turn);
    arrowRight->setPosition(kArrowRightAt);
    arrowRight->setTag(static_cast<int>(RoomShelf::Turn::Next));
    // The arrows always exist and are shown or put away by scale, which lets countDown drop them
    // later without rebuilding the menu.
    const float arrows = RoomShelf::arrowsShown(count) ? 1 : 0;
    arrowLeft->setScale(arrows);
    arrowRight->setScale(arrows);
    shelfMenu = Menu::create(arrowLeft, arrowRight);
    shelfMenu->setPosition(Vec2::ZERO);
    foodTable->addChild(shelfMenu, 1);
}

void KitchenRoom::refreshAfterShop() {
    // The shelf is made anew from the counts before the base class does its own part.
    addFruits(0);
    PanelScreen::refreshAfterShop();
}

void KitchenRoom::showSeenSlots() {
    for (int slot = 1; slot <= kFoods; ++slot)
        if (foods[slot]) RoomShelf::place(foods[slot], badges[slot], foods[slot]->getPositionX());
}

void KitchenRoom::buttonAction(Ref* sender) {
    play("btn.mp3");
    // A sender that is not a node gives null and is ignored below.
    auto* arrow = dynamic_cast<Node*>(sender);
    // The 0.4 s wait on the arrow is its lock.
    if (!arrow || busy(arrow)) return;
    arrow->runAction(DelayTime::create(0.4f));
    turnShelf(arrow->getTag() == static_cast<int>(RoomShelf::Turn::Next) ? RoomShelf::Turn::Next
                                                                          : RoomShelf::Turn::Back);
}

void KitchenRoom::turnShelf(RoomShelf::Turn turn) {
    for (int slot = 1; slot <= kFoods; ++slot) {
        Sprite* food = foods[slot];
        if (!food) continue;
        food->setPositionY(kShelfY);
        RoomShelf::place(food, badges[slot], RoomShelf::turned(food->getPositionX(), shelfCount, turn));
    }
}

// selectedHome must still be the place of this food, so dropFood clears it after the last use.
void KitchenRoom::sendFoodHome(int slot) { foods[slot]->runAction(MoveTo::create(0.3f, selectedHome)); }

void KitchenRoom::dropFood() {
    const int slot = selectedSlot;
    Sprite* food = slot >= 1 && slot <= kFoods ? foods[slot] : nullptr;
    if (food) {
        // The food's position is in the table's space and the mouth zone in the room's, so it is
        // converted before the test.
        const Vec2 at = convertToNodeSpace(foodTable->convertToWorldSpace(food->getPosition()));
        // A tap counts as feeding wherever the food lies: moved 3 units it is offered to the cat,
        // moved 40 and let go away from the mouth it returns to the shelf.
        const bool tapped = food->getPosition().distance(selectedHome) < kTapSlack;
        if (!kMouthZone.containsPoint(at) && !tapped) {
            sendFoodHome(slot);
        } else if (catSleeps()) {
            sendFoodHome(slot);
        } else if (popUpNumber == kToiletHint || popUpNumber > 4) {
            // The toilet hint and the numbers above 4, among them the hospital hint, make the cat
            // refuse. The food goes back and its count is untouched.
            refuse();
            sendFoodHome(slot);
        } else {
            eatFood(slot);
        }
    }
    // Cleared at the end because eatFood and sendFoodHome still read selectedHome.
    selectedSlot = 0;
    selectedHome = Vec2::ZERO;
}

void KitchenRoom::refuse() {
    if (!_cat->cat) return;
    _cat->cat->clearTrack(0);
    _cat->PlayReaction("angry2");
}

void KitchenRoom::eatFood(int slot) {
    auto changeNeed = [this](int need, int amount) {
        if (statusPanel) statusPanel->IncreaseProgress(need, amount);
    };
    for (int c = 0; c < kShelfColumns; ++c) {
        const int v = shelfValues[slot][c];
        if (v == 0) continue;
        // Column 0 is for every need, as in the potions' rows.
        if (c == 0) {
            // A row starting 5, 0, 10 raises all four needs by 5 here, and need 2 by a further 10
            // when the loop reaches column 2.
            for (int need = 1; need <= 4; ++need) changeNeed(need, v);
        } else {
            changeNeed(c, v);
        }
        if (_cat->cat) {
            _cat->cat->clearTracks();
            _cat->PlayReaction("food_eat1");
            // Queued behind the eating animation on the same track, so it plays after it and not
            // in its place.
            _cat->cat->addAnimation(0, "food_gastro", false, 0);
        }
    }
    // Checked after the needs have risen. With need 2 at 28, a food worth 3 brings it to 31 and
    // the hint is dropped, unless the status panel caps it lower.
    if (statusPanel && statusPanel->GetProgress(2) >= kFedEnoughFood && popUpNumber == kFoodHint) popUpNumber = 0;
    // One number in ten, so about every tenth meal brings a toothache.
    if (eng::random(1, 10) == kToothacheDraw) catchToothache();
    countDown(slot);
}

void KitchenRoom::catchToothache() {
    IsTreatMentDone = false;
    whichInjary = kToothache;
    // Set before the hint is hidden and armed again below, so the new ailment is already in place
    // by then.
    popUpNumber = kHospitalHint;
    if (statusPanel) statusPanel->DecreaseProgress(1, kToothacheHealth);
    _cat->HideHint();
    _cat->ArmHint();
    // The new ailment replaces any other that was showing.
    for (int injury = 1; injury <= 4; ++injury) _cat->SetAilmentSlots(injury, injury == kToothache);
    UserDefault& store = UserDefault::getInstance();
    // All four keys are cleared before one is set, so the store names a single ailment even if
    // another was there before.
    for (int injury = 1; injury <= 4; ++injury) store.setBoolForKey(StoreKeys::isHospitalView(injury), false);
    store.setBoolForKey(StoreKeys::isHospitalView(kToothache), true);
    // Written out at once, unlike the light keys, which wait for a later flush.
    store.flush();
}

// Takes one unit off the food in this slot. The count is kept twice, in foodCounter and in the
// label's tag, and both go down together. With units left the sprite flies to the mouth and
// reappears at home; with none left the slot is emptied and the shelf closes up. The slot must
// hold a food.
void KitchenRoom::countDown(int slot) {
    Sprite* food = foods[slot];
    Sprite* badge = badges[slot];
    const int item = food->getTag();
    auto* label = badge && !badge->getChildren().empty() ? dynamic_cast<Label*>(badge->getChildren().front()) : nullptr;
    foodCounter[item] -= 1;
    if (label) label->setTag(label->getTag() - 1);
    // The food moves inside the table, so the mouth, given in room space, has to be converted
    // first.
    const Vec2 mouth = tableSpace(kMouthPoint);
    auto intoMouth = [&] { return Spawn::create(MoveTo::create(0.2f, mouth), ScaleTo::create(0.2f, 0)); };

    if (label && label->getTag() >= 1) {
        // Shrunk to nothing at the mouth, it is set back on its place unseen and grows again there
        // over one second.
        food->runAction(Sequence::create(intoMouth(), Place::create(selectedHome),
                                         EaseBackInOut::create(ScaleTo::create(1, 1))));
        label->setString(std::to_string(foodCounter[item]));
        return;
    }

    // The last unit: the slot empties and the foods to its right close up.
    foodCounter[item] = 0;
    food->runAction(Sequence::create(intoMouth(), RemoveSelf::create()));
    // The badge leaves with it, so no stray badge waits on the table.
    if (badge) badge->runAction(Sequence::create(ScaleTo::create(0.2f, 0), RemoveSelf::create()));
    // The sprites live on for 0.2 s until they remove themselves, but the room lets go of them
    // now, so clearShelf cannot reach them after they are gone.
    foods[slot] = badges[slot] = nullptr;
    std::fill(std::begin(shelfValues[slot]), std::end(shelfValues[slot]), 0);

    // Counted from 1 like the slots, hence the extra element; index 0 stays false.
    std::vector<bool> occupied(kFoods + 1, false);
    for (int s = 1; s <= kFoods; ++s) occupied[size_t(s)] = foods[s] != nullptr;
    // Moved foods keep their slot number and change only their x, one pitch to the left. After
    // slot 2 of three is eaten, the foods are in slots 1 and 3. shelfCount still includes the
    // eaten food during this call and is lowered afterwards.
    for (int s : RoomShelf::closeGap(occupied, slot, shelfLastSlot, selectedHome.x, shelfCount))
        RoomShelf::place(foods[s], badges[s], foods[s]->getPositionX() - RoomShelf::kPitch);
    shelfCount -= 1;
    log("numberOfBottles=%d", shelfCount);
    if (shelfCount == 0) {
        shopButtonTable->setScale(1);
        fridgeBasket->setTexture("kit_basket_empty.png");
    }
    // The foods left may no longer need turning, so the arrows go as soon as the count says so.
    if (!RoomShelf::arrowsShown(shelfCount)) {
        if (arrowLeft) arrowLeft->setScale(0);
        if (arrowRight) arrowRight->setScale(0);
    }
    showSeenSlots();
}

// ---------------------------------------------------------------- trash

void KitchenRoom::dropTrash(int k) {
    Sprite* piece = trash[k];
    SkeletonAnimation* cat = _cat->cat;
    // The stand-by place only keeps the box below computable without a cat; the test that uses the
    // box asks for the cat first.
    const Vec2 catAt = cat ? cat->getPosition() : kCatAside;
    // A narrow box above the cat's position: for a cat at x 500 it runs from 490 to 510, and from
    // 130 to 180 above its y. It follows the cat, unlike kMouthZone, which is fixed for the place
    // beside the table.
    const Rect mouth(catAt.x - 10, catAt.y + 130, 20, 50);
    if (cat && meets(piece->getBoundingBox(), mouth) && !catSleeps()) {
        // With the treatment done but the hospital hint still set, the cat turns the trash down
        // and it drops to the floor. In other cases an awake cat chews it and spits it out.
        if (popUpNumber == kHospitalHint && IsTreatMentDone) {
            refuse();
            piece->runAction(EaseBackOut::create(MoveTo::create(0.5f, Vec2(piece->getPositionX(), CatActor::kFloorY))));
        } else {
            spitTrash(piece);
        }
        return;
    }
    if (meets(piece->getBoundingBox(), kDustbinRect)) {
        play("trash_1.mp3");
        // The piece hops above the rim, then takes z 2, between the back of the bin at 1 and its
        // front at 3, and sinks out of sight as it shrinks. At scale 0 it can no longer be hit, so
        // it is gone for this visit.
        piece->runAction(Sequence::create(
            JumpTo::create(0.3f, Vec2(642, 338), 10, 1), ZorderLocal::create(2),
            Spawn::create(JumpTo::create(0.3f, Vec2(637, 263), 3, 1), ScaleTo::create(0.3f, 0))));
        if (cat) {
            cat->clearTracks();
            // The wait equals the two 0.3 s jumps, so the cat reacts when the trash has landed.
            cat->runAction(
                Sequence::create(DelayTime::create(0.6f), SetAnimation::create(cat, "dustbin_ani", false, 0)));
        }
        return;
    }
    // Dropped anywhere else, it falls straight down to the floor at its present x.
    piece->runAction(EaseBackOut::create(MoveTo::create(0.5f, Vec2(piece->getPositionX(), CatActor::kFloorY))));
}

void KitchenRoom::spitTrash(Sprite* piece) {
    SkeletonAnimation* cat = _cat->cat;
    // Not kept as the cat's voice: the idle step would cut the crunch short.
    play(numberedName("food_eat_bad%d.mp3", eng::random(1, 3)));
    cat->clearTracks();
    cat->setAnimation(0, "food_eat_bad", false);

    // It comes out again on the side the cat faces, once the chewing is done.
    const float side = cat->getScaleX() < 0 ? -1.0f : 1.0f;
    const Vec2 catAt = cat->getPosition();
    // Read before the actions below move the piece, so the landing place is counted from where it
    // was let go.
    const Vec2 dropAt = piece->getPosition();
    // The piece comes out 0.4 s before the animation ends: a 2 s animation gives a 1.6 s wait. The
    // floor of 0 keeps a short or missing animation from giving a negative time.
    const float chew = std::max(0.0f, GetAnimationDuration(cat, "food_eat_bad") - 0.4f);
    const float ahead = float(eng::random(50, 200));
    // Runs side by side with the sequence below, which first waits for the chewing. The animation
    // has to last at least 0.7 s for the piece to be swallowed before it is placed outside again.
    piece->runAction(Spawn::create(MoveTo::create(0.3f, Vec2(catAt.x + side * 10, catAt.y + 180)),
                                   ScaleTo::create(0.3f, 0)));
    piece->runAction(Sequence::create(
        DelayTime::create(chew), Place::create(Vec2(catAt.x + side * 30, catAt.y + 180)), ScaleTo::create(0.1f, 1),
        EaseBackOut::create(MoveTo::create(0.1f, Vec2(dropAt.x + side * ahead, CatActor::kFloorY)))));
}

// ---------------------------------------------------------------- ingredients and the baking corner

void KitchenRoom::dropIngredients() {
    for (int k = 0; k < kIngredients; ++k) {
        Sprite* item = ingredientsA[k];
        if (item->getTag() != kHeld) continue;
        std::vector<int> moving = {k};
        // The back half goes in front of the list, so whatever the drop decides is done to both
        // halves of the bowl.
        if (k == kBowlFront) moving.insert(moving.begin(), kBowlBack);
        // Away from the table the ingredient flies back for 0.5 s, shrinks for 1 s and only then
        // returns to z 5, so it stays in front of the furniture during the flight. It is busy, and
        // cannot be taken, for those 1.5 s.
        if (!meets(item, bakingTable)) {
            for (int m : moving)
                ingredientsA[m]->runAction(Sequence::create(MoveTo::create(0.5f, kShelfPlace[m]),
                                                            ScaleTo::create(1, kOnShelfScale),
                                                            ZorderLocal::create(5)));
        } else {
            for (int m : moving) ingredientsA[m]->runAction(MoveTo::create(0.5f, kTablePlace[m]));
            // The boxes are compared as they are now, before the moves begin. An ingredient still
            // in the drawer is far above the table and fails the test. The back of the bowl need
            // not be asked, as it goes wherever the front goes.
            bool allThere = true;
            for (int placed : {kBowlFront, kFlour, kWater, kBlender})
                allThere = allThere && meets(ingredientsA[placed], bakingTable);
            if (allThere) openBakingCorner();
        }
        item->setTag(0);
    }
}

void KitchenRoom::openBakingCorner() {
    PlayExpressionSound = true;
    // A new bake is about to start, so its steam and bell may come again.
    isSteamShown = false;
    BackingView* corner = BackingView::create();
    if (!corner) {
        log("KitchenRoom: the baking corner could not be built");
        return;
    }
    // popupOpen is true from the moment the corner is added, so the room is already blocked during
    // the one-second fade.
    corner->setTag(kPopupTag);
    addChild(corner, kPopupZOrder);
    corner->setOpacity(0);
    corner->runAction(FadeIn::create(1));
}

// Mode 1 lowers the table, puts the ingredients away and lets the cat go, with no dough made. Any
// other mode leaves the table up and lays a fresh dough on the plate, with the oven open to
// receive it.
void KitchenRoom::changeTable(int mode) {
    if (mode == 1) {
        bakingTable->runAction(tableMove(kTableDown));
        for (Sprite* piece : trash) piece->setLocalZOrder(kTrashZ);
        giveCatBack();
        upperDrawerClosed->setVisible(true);
        upperDrawerOpen->setVisible(false);
        putIngredientsAway();
        return;
    }
    dough->setTag(kDoughOnPlate);
    dough->setLocalZOrder(55);
    dough->setScale(1);
    dough->setPosition(kPlatePlace);
    // A fresh dough, also after an earlier bake of this visit.
    dough->setTexture("kit_bk_bread.png");
    breadPlate->setScale(1);
    // Door hidden, tag open and open oven shown belong together: takeOvenDoor goes by the tag,
    // while dropDough goes by the open picture.
    ovenDoor->setVisible(false);
    ovenDoor->setTag(kOpen);
    ovenOpen->setVisible(true);
    putIngredientsAway();
}

// ---------------------------------------------------------------- dough, oven and bread

void KitchenRoom::doughToPlate() {
    dough->runAction(MoveTo::create(0.5f, kPlatePlace));
    dough->setTag(kDoughOnPlate);
}

void KitchenRoom::dropDough() {
    // The door's box counts even while the door is hidden, so it marks the oven's place in both
    // states.
    if (meets(dough, ovenDoor)) {
        if (dough->getTag() == kDoughHeld) {
            // Raw dough bakes only in an open oven; against a closed door it goes back to the
            // plate.
            if (ovenOpen->isVisible()) bake();
            else doughToPlate();
        }
        // Bread that was already baked returns to the oven without starting another bake.
        if (dough->getTag() == kBreadHeld) putBreadInOven();
        return;
    }
    // Raw dough is never offered to the cat: dropped anywhere but at the oven, it returns to the
    // plate.
    if (dough->getTag() != kBreadHeld) {
        doughToPlate();
        return;
    }
    if (kMouthZone.containsPoint(dough->getPosition()) && !catSleeps()) {
        // Bread is accepted with no hint or with the food hint. With any other hint showing, the
        // cat refuses and the bread goes back to the oven.
        if (popUpNumber == 0 || popUpNumber == kFoodHint) {
            eatBread();
        } else {
            dough->setLocalZOrder(49);
            refuse();
            putBreadInOven();
        }
        return;
    }
    putBreadInOven();
}

// z 49 puts the bread just behind the door at 50. The door closes after 0.2 s, when the bread has
// arrived, and its tag changes in the same sequence, so a tap before then still finds it open.
void KitchenRoom::putBreadInOven() {
    dough->setLocalZOrder(49);
    dough->runAction(Sequence::create(MoveTo::create(0.2f, kOvenPlace), ScaleTo::create(1, kInOvenScale)));
    ovenDoor->runAction(Sequence::create(DelayTime::create(0.2f), Show::create(), TagChange::create(kClosed)));
    ovenOpen->runAction(Sequence::create(DelayTime::create(0.2f), Hide::create(), TagChange::create(kClosed)));
    dough->setTag(kDoughInOven);
}

void KitchenRoom::bake() {
    // The microwave hums three times and a half, then the bread is done.
    runAction(Sequence::create(DelayTime::create(0.3f), SoundAction::create("kitchen_microwave.mp3", 0.79f, 0),
                               SoundAction::create("kitchen_microwave.mp3", 0.79f, 0),
                               SoundAction::create("kitchen_microwave.mp3", 0.79f, 0),
                               SoundAction::create("kitchen_microwave.mp3", 0.65f, 0),
                               SoundAction::create("particle.mp3", 2, 0)));
    // The plate vanishes as the dough leaves it; changeTable brings it back for the next dough.
    breadPlate->setScale(0);
    dough->runAction(Sequence::create(MoveTo::create(0.2f, kOvenPlace), ScaleTo::create(1, kInOvenScale)));
    // The closing 3.1 s wait does nothing but keep the door busy. With the 0.2 s before it, the
    // oven cannot be opened for 3.3 s, exactly until the picture turns to baked bread.
    ovenDoor->runAction(Sequence::create(DelayTime::create(0.2f), Show::create(), TagChange::create(kClosed),
                                         DelayTime::create(3.1f)));
    ovenOpen->runAction(Sequence::create(DelayTime::create(0.2f), Hide::create(), TagChange::create(kClosed),
                                         DelayTime::create(3.1f)));
    dough->setLocalZOrder(49);
    // Runs beside the move into the oven and holds the dough busy for 3.3 s, so it cannot be taken
    // out raw.
    dough->runAction(Sequence::create(DelayTime::create(3.3f), ImageChange::create("kit_bk_bread_baked.png", 0)));
    dough->setTag(kDoughInOven);
    // The bar starts after 0.3 s and fills in 3 s, so it is full at 3.3 s, together with the
    // change to baked bread.
    ovenGauge->runAction(Sequence::create(DelayTime::create(0.3f), ProgressTo::create(3, 100)));
}

void KitchenRoom::eatBread() {
    // Emptied when the bread is eaten, so the next bake fills the gauge from the start.
    ovenGauge->setPercentage(0);
    if (statusPanel) statusPanel->IncreaseProgress(2, kBreadFood);
    if (_cat->cat) {
        _cat->cat->clearTracks();
        _cat->PlayReaction("food_eat1");
        _cat->cat->addAnimation(0, "food_gastro", false, 0);
    }
    // No longer held, so it stops following the finger. It shrinks to scale 0 and stays out of
    // reach until changeTable lays a new dough.
    dough->setTag(kDoughOnPlate);
    dough->runAction(Spawn::create(MoveTo::create(0.2f, kMouthPoint), ScaleTo::create(0.2f, 0)));
    if (statusPanel && statusPanel->GetProgress(2) >= kFedEnoughFood && popUpNumber == kFoodHint) popUpNumber = 0;
}

void KitchenRoom::SetAilmentSlots(int ailment, bool shown) {
    // Unlike the forwards above, this one may be called before the actor exists and then does
    // nothing.
    if (_cat) _cat->SetAilmentSlots(ailment, shown);
}
