#include "town/LavelScreen.h"

#include "core/GameConstants.h"
#include "core/MakeScene.h"

eng::Scene* LavelScreen::createScene() { return makeScene<LavelScreen>(); }

bool LavelScreen::init() {
    if (!PanelScreen::init()) return false;
    setName(kTownMapName);
    return true;
}

void LavelScreen::SetCatSkin(int) {}
void LavelScreen::SetTop(int) {}
void LavelScreen::SetPupils(int) {}

eng::Sprite* LavelScreen::objectSprite(int k) const { return k >= 1 && k <= kObjectCount ? objects[k] : nullptr; }
void LavelScreen::dropHeldCat() { catHeld = false; }

// ===================== Object dispatch and farm =====================

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"

#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/HomeMusic.h"
#include "core/ImageChange.h"
#include "core/NativeInterface.h"
#include "core/Screens.h"
#include "town/FarmPlots.h"
#include "town/FarmShop.h"

using namespace eng;

namespace {

// A mini-game starts directly above this sleep need, else through the
// skip-sleep popup.
constexpr int kTiredAtOrBelow = 24;
constexpr int kGameSleepNeed = 4;
// Where the harvest flies: the food corner of the status bar.
const Vec2 kBasket(921, 715);
constexpr int kProduceZOrder = 2000;
constexpr float kProduceDelays[3] = {0.1f, 0.2f, 0.3f};
// Where a fruit plant's three pieces hang, in the plant's own space.
const Vec2 kFruitHangs[3] = {Vec2(40, 82), Vec2(15, 63), Vec2(40, 52)};
constexpr float kHarvestPictureDelay = 0.1f;
constexpr float kRipenPopTime = 0.2f;

enum class DispatchOpens { Game, ShopPage, PhoneShop, Kitchen };

// The buildings by object number; farm plots come from FarmPlots, every
// other number opens nothing. `value`: the game or the shop page.
struct DispatchRow {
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

std::string ripenessCheckName(int plot) {
    char name[32];
    std::snprintf(name, sizeof name, "checkTimerToGrow%d", plot);
    return name;
}

int64_t wallClockSeconds() { return WallClock::getInstance().time(); }

}  // namespace

// --- dispatch ---

void LavelScreen::dispatchObject(int object) {
    tappedObject = object;
    scheduleOnce(schedule_selector(LavelScreen::OpenScreen), kDispatchDelay);
}

void LavelScreen::OpenScreen(float) {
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
    Director::getInstance()->replaceScene(Screens::createScene(ScreenKind::KitchenRoom));
}

// --- farm ---

Sprite* LavelScreen::plant(int plot, int k) const {
    const int object = FarmPlots::plot(plot).plants[k];
    Sprite* sprite = objectSprite(object);
    if (!sprite) log("farm plot %d: no plant object %d", plot, object);
    return sprite;
}

void LavelScreen::openFarmPlot(int plot) {
    if (FarmPlots::isRipe(plot)) {
        harvest(plot);
        return;
    }
    FarmShop* shop = FarmShop::create();
    if (!shop) return;
    shop->setTag(kPopupTag);
    addChild(shop, kTopPopupZOrder);
    if (FarmPlots::isSeeded(plot))
        // The kind the plot grows, whatever number the store holds.
        shop->addFarmComplition(FarmPlots::sownKind(plot), plot);
    else
        shop->addFarm(FarmPlots::plot(plot).field ? 1 : 2, plot);
}

void LavelScreen::restoreFarm() {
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
        if (FarmPlots::secondsUntilRipe(p, at) <= 0) growFruit(kind, p);
        else scheduleRipenessCheck(kind, p);
    }
}

void LavelScreen::scheduleRipenessCheck(int kind, int plot) {
    const RipenessCheck check = kRipenessChecks[plot];
    schedule([this, check, kind](float) { (this->*check)(kind); }, ripenessCheckName(plot));
}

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
        s->setVisible(true);
    }
}

void LavelScreen::checkTimerToGrow(int kind, int plot) {
    if (FarmPlots::secondsUntilRipe(plot, wallClockSeconds()) > 0) return;
    growFruit(kind, plot);
    unschedule(ripenessCheckName(plot));
}

void LavelScreen::checkTimerToGrow1(int kind) { checkTimerToGrow(kind, 1); }
void LavelScreen::checkTimerToGrow2(int kind) { checkTimerToGrow(kind, 2); }
void LavelScreen::checkTimerToGrow3(int kind) { checkTimerToGrow(kind, 3); }
void LavelScreen::checkTimerToGrow4(int kind) { checkTimerToGrow(kind, 4); }
void LavelScreen::checkTimerToGrow5(int kind) { checkTimerToGrow(kind, 5); }
void LavelScreen::checkTimerToGrow6(int kind) { checkTimerToGrow(kind, 6); }
void LavelScreen::checkTimerToGrow7(int kind) { checkTimerToGrow(kind, 7); }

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
            s->runAction(Sequence::create(EaseBackInOut::create(ScaleTo::create(kRipenPopTime, 1, 0.8f)),
                                          EaseBackInOut::create(ScaleTo::create(kRipenPopTime, 1, 1))));
        }
    }
}

void LavelScreen::harvest(int plot) {
    FarmPlots::storeHarvested(plot);
    // An empty plot has nothing to ripen, whatever the store said before.
    unschedule(ripenessCheckName(plot));

    const FarmPlots::Plot& info = FarmPlots::plot(plot);
    const FarmPlots::Seed& crop = FarmPlots::seed(FarmPlots::sownKind(plot));
    // The inventory reaches the store with the next background save.
    int32_t& count = foodCounter[crop.foodItem];
    count = count > INT32_MAX - 3 ? INT32_MAX : count + 3;
    foodValue[crop.foodItem][1] = crop.health;
    foodValue[crop.foodItem][2] = crop.food;

    if (info.field) {
        for (int k = 0; k < info.plantCount; ++k) {
            Sprite* s = plant(plot, k);
            if (!s) continue;
            const float delay = kProduceDelays[k];
            const Vec2 from = s->getParent() ? convertToNodeSpace(s->getParent()->convertToWorldSpace(s->getPosition()))
                                             : s->getPosition();
            Sprite* piece = createSprite(this, crop.producePicture, from, Vec2(0.5f, 0), 0, kProduceZOrder);
            piece->runAction(Sequence::create(DelayTime::create(delay),
                                              EaseBackInOut::create(MoveTo::create(0.5f, kBasket)),
                                              RemoveSelf::create()));
            s->runAction(Sequence::create(DelayTime::create(delay), Hide::create()));
        }
        return;
    }
    Sprite* s = plant(plot, 0);
    if (!s) return;
    for (int k = 0; k < 3; ++k) {
        const Vec2 from = convertToNodeSpace(s->convertToWorldSpace(kFruitHangs[k]));
        Sprite* piece = createSprite(this, crop.producePicture, from, Vec2(0.5f, 0), 0, kProduceZOrder);
        piece->runAction(Sequence::create(DelayTime::create(kProduceDelays[k]),
                                          EaseBackOut::create(MoveBy::create(0.3f, Vec2(0, -50))),
                                          EaseBackOut::create(MoveTo::create(0.5f, kBasket)),
                                          RemoveSelf::create()));
    }
    s->runAction(ImageChange::create(FarmPlots::kEmptyFruitPlant, kHarvestPictureDelay));
}
