/*
 * Runs the farm popup as one layer with two pages, both built hidden at scale 0; addFarm or
 * addFarmComplition fills one and sets it to scale 1. That scale is also the state the touch
 * handler reads to find the open page and to choose between sowing and ripening. A purchase takes
 * the coins, writes the plot's stored state and then tells the town map, the popup's parent, to
 * change its pictures. The countdown ends on the same path without a payment. Either way the pages
 * shrink and the popup removes itself.
 */
#include "town/FarmShop.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/core/ListenTouches.h"
#include "engine/core/Touch.h"
#include "engine/labels/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "core/GameConstants.h"
#include "core/GameHelpers.h"
#include "core/NativeInterface.h"
#include "core/Screens.h"
#include "town/FarmPlots.h"
#include "town/LavelScreen.h"

using namespace eng;

namespace {

constexpr const char* kFont = "Amaranth-Regular.otf";
const Color3B kGold(255, 230, 0);
const Color3B kTimerColour(94, 0, 93);
constexpr float kPriceSize = 20;
constexpr float kNameSize = 25;
constexpr float kFigureSize = 20;
constexpr float kTimerSize = 14;
constexpr int kSeedZ = 10;
constexpr int kCloseMenuZ = 4990;
const Vec2 kPriceOnPlate(45, 13);

// Closing: the parts wait, then shrink; the popup goes before they finish.
constexpr float kCloseWait = 0.3f;
constexpr float kShrinkTime = 0.3f;
// The parts need 0.3 s of waiting and 0.3 s of shrinking, 0.6 s in all, so removal at 0.5 s cuts
// off the last tenth.
constexpr float kGoneAfterPurchase = 0.5f;
constexpr float kGoneAfterClose = 0.3f;
constexpr const char* kTickName = "timerCount";

// The seed page, by type.
struct SeedPage {
    // Entry i of kinds goes with entry i of seeds and of kSeedPlates: 0 is the left seed, 1 the
    // right.
    const char* background;
    int kinds[2];
    Vec2 seeds[2];
};
const SeedPage kSeedPages[] = {
    {},
    {"bg_farm.png", {1, 2}, {Vec2(454.762f, 381.942f), Vec2(572.558f, 385.449f)}},
    {"bg_fruit_plant.png", {3, 4}, {Vec2(454.333f, 382.702f), Vec2(569.667f, 386)}},
};
const Vec2 kSeedPlates[2] = {Vec2(454.333f, 313), Vec2(569.667f, 313)};

// The countdown page.
const Vec2 kTimerBackground(512, 392.479f);
const Vec2 kTimerSeed(512, 442.626f);
const Vec2 kTimerPlate(512, 279.619f);
const Vec2 kNameAt(512, 510.582f);
const Vec2 kFiguresAt[2] = {Vec2(492.631f, 335), Vec2(554.227f, 335)};
const Vec2 kTimerAt(512, 360.167f);

// "HH:MM:SS" of the whole seconds left; nothing left (or less) reads
// 00:00:00. Beyond the int range it shows the longest time an int holds.
std::string countdownText(double remaining) {
    // The range is tested before the cast because converting a double that an int can't hold is
    // undefined. For example 3725 gives 01:02:05, and INT_MAX gives 596523:14:07, which still fits
    // the buffer.
    const int s = remaining >= static_cast<double>(INT_MAX) ? INT_MAX : remaining <= 0 ? 0 : static_cast<int>(remaining);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s % 3600 / 60, s % 60);
    return text;
}

// Works only while the popup is a direct child of the map. It gives null before the popup is added
// or under another parent, so callers test the result.
LavelScreen* mapBelow(Node* popup) {
    auto* map = dynamic_cast<LavelScreen*>(popup->getParent());
    if (!map) log("farm popup: not over the town map");
    return map;
}

void shrinkLater(Node* node, float wait) {
    if (!node) return;
    node->runAction(Sequence::create(DelayTime::create(wait), ScaleTo::create(kShrinkTime, 0)));
}

}  // namespace

// Builds what both pages share and leaves the pages at scale 0. Until addFarm or addFarmComplition
// opens one, onTouchBegan finds no page and a tap buys nothing.
bool FarmShop::init() {
    if (!Layer::init()) return false;
    // Not swallowing: the map below ignores touches on its own while a popup is open.
    listenTouches(this, /*swallow=*/false);
    setName(kFarmShopName);
    createSprite(this, "overlay.png", Vec2(512, 384), 0, 0);

    seedPage = Layer::create();
    seedPage->setScale(0);
    addChild(seedPage);
    timerPage = Layer::create();
    timerPage->setScale(0);
    addChild(timerPage);

    auto* close = MenuItemImage::create("fw_indicator_close.png", "fw_indicator_close.png",
                                        [this](Ref* sender) { buttonAction(sender); });
    close->setPosition(Vec2(672, 528));
    close->setTag(0);
    closeMenu = Menu::createWithItem(close);
    closeMenu->setPosition(Vec2::ZERO);
    addChild(closeMenu, kCloseMenuZ);
    return true;
}

// Fills the slots of one kind. The tags carry state that other methods read back: the plate's says
// whether it can still be bought, and the price label's holds the price that buy charges. The
// label is a child of the plate, so it moves and shrinks with it.
void FarmShop::addSeed(Layer* page, int kind, const Vec2& seedAt, const Vec2& plateAt, int price) {
    const FarmPlots::Seed& seed = FarmPlots::seed(kind);
    seedPictures[kind] = createSprite(page, seed.seedPicture, seedAt, 0, kSeedZ);
    buyButtons[kind] = createSprite(page, "coin_bg.png", plateAt, kBuyable, kSeedZ);
    priceLabels[kind] =
        createLabelWithTTF(buyButtons[kind], std::to_string(price), kFont, kPriceOnPlate, kPriceSize, kGold, price, 1);
    growthSeconds[kind] = seed.growthSeconds;
}

// A wrong type or plot is refused before anything changes, so the popup stays up with only its
// close button. The type is the index into kSeedPages, whose row 0 is empty.
void FarmShop::addFarm(int type, int plotNumber) {
    if ((type != 1 && type != 2) || !FarmPlots::isPlot(plotNumber)) {
        log("farm popup: no seed page %d for plot %d", type, plotNumber);
        return;
    }
    seedPage->setScale(1);
    plot = plotNumber;
    const SeedPage& layout = kSeedPages[type];
    createSprite(seedPage, layout.background, Vec2(512, 384), 0, 0);
    for (int side = 0; side < 2; ++side) {
        const int kind = layout.kinds[side];
        addSeed(seedPage, kind, layout.seeds[side], kSeedPlates[side], FarmPlots::seed(kind).seedPrice);
    }
}

void FarmShop::addFarmComplition(int kind, int plotNumber) {
    if (!FarmPlots::isKind(kind) || !FarmPlots::isPlot(plotNumber)) {
        log("farm popup: no countdown of kind %d for plot %d", kind, plotNumber);
        return;
    }
    timerPage->setScale(1);
    plot = plotNumber;
    const FarmPlots::Seed& seed = FarmPlots::seed(kind);
    createSprite(timerPage, "farm_timer_popup.png", kTimerBackground, 0, 0);
    addSeed(timerPage, kind, kTimerSeed, kTimerPlate, seed.ripenPrice);
    createLabelWithTTF(timerPage, seed.name, kFont, kNameAt, kNameSize, kGold, 0, 1);
    for (int i = 0; i < 2; ++i) {
        const char* figure = seed.figures[i];
        // The label's tag is the leading number of the text: atoi stops at the percent sign, so
        // "8%" gives 8.
        createLabelWithTTF(timerPage, figure, kFont, kFiguresAt[i], kFigureSize, kGold, std::atoi(figure), 1);
    }
    timerLabel = createLabelWithTTF(timerPage, "00:00:00", kFont, kTimerAt, kTimerSize, kTimerColour, 0, 1);

    const double left = FarmPlots::ripeTime(plot) - static_cast<double>(WallClock::getInstance().time());
    // The clamp comes before the cast to float, since a stored time may be finite and yet too
    // large for a float.
    remainingSeconds = static_cast<float>(std::clamp(left, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    // The first tick runs at once, so the placeholder 00:00:00 gives way to the real time without
    // a second's wait. With 3 seconds left the calls show 00:00:03, 00:00:02 and 00:00:01, and the
    // third ripens the crop.
    timeCounter(kind);
    // A plot already due has ripened on that first tick.
    if (remainingSeconds > 0) schedule([this, kind](float) { timeCounter(kind); }, 1.0f, kTickName);
}

void FarmShop::timeCounter(int kind) {
    if (timerLabel) timerLabel->setString(countdownText(remainingSeconds));
    remainingSeconds -= 1;
    // Not only at exactly 0: a time already due or stored with a fraction
    // of a second never lands on it.
    if (remainingSeconds > 0) return;
    unschedule(kTickName);
    // growFruit also stores the plot as ripe, so the popup writes nothing itself here.
    if (LavelScreen* map = mapBelow(this)) map->growFruit(kind, plot);
    closeAfterPurchase();
}

bool FarmShop::onTouchBegan(Touch* touch, Event*) {
    // The out-of-coins popup over this one owns the input.
    if (getChildByTag(kPopupTag)) return true;
    // The test for exactly 1 also shuts the pages during closing: once a page has begun to shrink,
    // taps no longer find it.
    Layer* page = seedPage->getScale() == 1 ? seedPage : timerPage->getScale() == 1 ? timerPage : nullptr;
    if (!page) return true;
    // The pictures and plates are children of the page, so their boxes are in its space and the
    // touch is converted to match.
    const Vec2 p = page->convertToNodeSpace(touch->getLocation());
    for (int kind = 1; kind <= FarmPlots::kKinds; ++kind) {
        Sprite* plate = buyButtons[kind];
        // Kinds that the open page doesn't offer have no plate. A plate tagged kBought is skipped
        // too, which covers the 0.3 s in which the page still stands at full size after a
        // purchase.
        if (!plate || plate->getTag() != kBuyable) continue;
        Sprite* picture = seedPictures[kind];
        const bool onPicture = picture && picture->getBoundingBox().containsPoint(p);
        if (!onPicture && !plate->getBoundingBox().containsPoint(p)) continue;
        AudioEngine::getInstance().playEffect("btn.mp3");
        ScaleInOutEffectOnce(onPicture ? picture : plate);
        buy(kind, page == seedPage);
        break;
    }
    return true;
}

// Having exactly the price is enough. With too few coins nothing is marked or stored, so the same
// seed can be bought once the out-of-coins popup has gone.
void FarmShop::buy(int kind, bool sowing) {
    const int price = priceLabels[kind]->getTag();
    if (NativeInterface::GetCoins() < price) {
        if (Layer* popup = Screens::createLayer(ScreenKind::OutOfCoinPopUp)) {
            popup->setTag(kPopupTag);
            addChild(popup, kPopupZOrder);
        }
        return;
    }
    // One purchase per popup: a quick tap on the other seed while it closes buys nothing.
    for (Sprite* plate : buyButtons)
        if (plate) plate->setTag(kBought);
    LavelScreen* map = mapBelow(this);
    if (sowing) {
        NativeInterface::DeductCoins(price);
        const double now = static_cast<double>(WallClock::getInstance().time());
        // Tomato sown at 1000 is stored as ripe at 1000 + 7200 = 8200. The kind isn't written
        // here; the map's seedFruit does that.
        FarmPlots::storeSown(plot, now + growthSeconds[kind]);
        if (map) map->seedFruit(kind, plot);
    } else {
        // Time 0 makes the plot due, so it ripens when the map is next built even if no map is
        // found below the popup now.
        FarmPlots::storeRipeTime(plot, 0.0);
        NativeInterface::DeductCoins(price);
        if (map) map->growFruit(kind, plot);
    }
    closeAfterPurchase();
}

void FarmShop::closeAfterPurchase() {
    shrinkLater(closeMenu, kCloseWait);
    shrinkLater(seedPage, kCloseWait);
    shrinkLater(timerPage, kCloseWait);
    runAction(Sequence::create(DelayTime::create(kGoneAfterPurchase), RemoveSelf::create()));
}

void FarmShop::buttonAction(Ref* sender) {
    AudioEngine::getInstance().playEffect("btn.mp3");
    ScaleInOutEffectOnce(dynamic_cast<Node*>(sender));
    // The casts give the list's three pointers one common type, which the loop over a braced list
    // needs.
    for (Node* part : {static_cast<Node*>(closeMenu), static_cast<Node*>(seedPage), static_cast<Node*>(timerPage)})
        part->runAction(ScaleTo::create(kShrinkTime, 0));
    runAction(Sequence::create(DelayTime::create(kGoneAfterClose), RemoveSelf::create()));
}
