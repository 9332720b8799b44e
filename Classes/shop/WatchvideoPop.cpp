/*
 * Offers coins for watching an ad and pays them when the ad closes. The popup has two layers, the
 * offer and the reward, and puts one out of view by moving it far off the screen. init registers
 * the popup as listener of both ad networks; the watch button shows an ad, and the network's close
 * callback leads to pay, which adds the coins, starts the coin shop's countdown and removes the
 * popup. The registrations have to be given up before the popup is destroyed, or Ads would keep a
 * dead pointer.
 */
#include "shop/WatchvideoPop.h"

#include <string>

#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/labels/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"

#include "core/GameHelpers.h"
#include "core/NativeInterface.h"
#include "shop/ShopChrome.h"
#include "shop/ShopScreenCoin.h"

using namespace eng;
using platform::Ads;

namespace {

const Vec2 kOutOfView(10000, 10000);
constexpr float kCloseTime = 0.2f;
constexpr float kRewardShown = 0.3f;
const Color3B kCoinColour(255, 255, 0);

}  // namespace

WatchvideoPop* WatchvideoPop::create() {
    auto* popup = new WatchvideoPop();
    // autorelease comes only after a successful init; a popup that failed is still owned here and
    // is deleted directly.
    if (popup->init()) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

// Covers a popup that never entered a scene: init has already registered it, and onExit does not
// run for it.
WatchvideoPop::~WatchvideoPop() { stopListening(); }

bool WatchvideoPop::init() {
    if (!Layer::init()) return false;
    Ads::setAdMobListener(this);
    Ads::setChartboostListener(this);
    _window = Director::getInstance()->getWinSize();
    // Window over design size, per axis: a 1280 by 768 window gives (1.25, 1). The panels stretch
    // by both factors, the buttons by x alone to keep their shape.
    _scale = Vec2(_window.width / 1024.0f, _window.height / 768.0f);
    const Vec2 centre(_window.width / 2, _window.height / 2);
    // Both layers show the same kReward that pay adds to the balance.
    const std::string coins = std::to_string(kReward);

    createSprite(this, "bg_overlay.png", Vec2(512, 384), 0, 0);

    _offer = Layer::create();
    addChild(_offer);
    createSprite(_offer, "bg_watch_video.png", centre, 0, 1)->setScale(_scale.x, _scale.y);
    _watch = MenuItemImage::create("btn_watch_video.png", "btn_watch_video.png",
                                   [this](Ref* s) { menuVedioCallback(s); });
    _watch->setScale(_scale.x);
    _watch->setPosition(Vec2(512 * _scale.x, 312.045f * _scale.y));
    _watch->setTag(1);
    _offerClose = MenuItemImage::create("fw_indicator_close.png", "fw_indicator_close.png",
                                        [this](Ref* s) { menuHomeCallback(s); });
    _offerClose->setScale(_scale.x);
    _offerClose->setPosition(Vec2(670 * _scale.x, 513 * _scale.y));
    _offerClose->setTag(1);
    Menu* offerMenu = Menu::create(_watch, _offerClose, nullptr);
    offerMenu->setPosition(Vec2::ZERO);
    _offer->addChild(offerMenu, 3);
    _offerCoins = createLabelWithTTF(_offer, coins, kShopFont, Vec2(525 * _scale.x, 383 * _scale.y), 25, kCoinColour,
                                     0, 3);

    _reward = Layer::create();
    // Parked out of sight together with its close button until pay moves it to the origin.
    _reward->setPosition(kOutOfView);
    addChild(_reward);
    createSprite(_reward, "bg_overlay.png", Vec2(512, 384), 0, 0);
    createSprite(_reward, "bg_won_coin.png", centre, 0, 101)->setScale(_scale.x, _scale.y);
    _rewardClose = MenuItemImage::create("fw_indicator_close.png", "fw_indicator_close.png",
                                         [this](Ref* s) { menuWatchingHomeCallback(s); });
    _rewardClose->setScale(_scale.x);
    _rewardClose->setPosition(Vec2(670 * _scale.x, 523 * _scale.y));
    _rewardClose->setTag(1);
    Menu* rewardMenu = Menu::createWithItem(_rewardClose);
    rewardMenu->setPosition(Vec2::ZERO);
    _reward->addChild(rewardMenu, 102);
    _rewardCoins = createLabelWithTTF(_reward, coins, kShopFont, Vec2(525 * _scale.x, 288 * _scale.y), 25,
                                      kCoinColour, 0, 103);
    return true;
}

void WatchvideoPop::onEnter() {
    Layer::onEnter();
    Ads::cacheAdMob(kAdMobName);
}

void WatchvideoPop::onExit() {
    stopListening();
    Layer::onExit();
}

// May be called repeatedly, as onExit, pay and the destructor all do: once the listener is no
// longer this popup, nothing is changed.
void WatchvideoPop::stopListening() {
    // Only our own registrations: a newer popup may have taken over.
    if (Ads::getAdMobListener() == this) Ads::removeAdMobListener();
    if (Ads::getChartboostListener() == this) Ads::removeChartboostListener();
}

void WatchvideoPop::menuVedioCallback(Ref*) {
    AudioEngine::getInstance().playEffect("btn.mp3");
    // Chartboost is tried first and AdMob second. With neither ready, a new AdMob request goes out
    // and the offer stays in place for another tap.
    if (Ads::isChartboostAvailable(kChartboostLocation)) {
        Ads::showChartboost(kChartboostLocation);
    } else if (Ads::isAdMobAvailable(kAdMobName)) {
        Ads::showAdMob(kAdMobName);
    } else {
        Ads::cacheAdMob(kAdMobName);
        log("ads Not avaliable");
        return;
    }
    // The ad covers the screen; its close brings the reward.
    _offer->setPosition(kOutOfView);
}

void WatchvideoPop::menuHomeCallback(Ref*) { close(); }
void WatchvideoPop::menuWatchingHomeCallback(Ref*) { close(); }

void WatchvideoPop::close() {
    AudioEngine::getInstance().playEffect("btn.mp3");
    _offer->runAction(ScaleTo::create(kCloseTime, 0));
    _reward->runAction(ScaleTo::create(kCloseTime, 0));
    // Waits as long as the shrinking takes, so that the popup goes only once its layers are down
    // to nothing. This path pays no coins.
    runAction(Sequence::create(DelayTime::create(kCloseTime), RemoveSelf::create()));
}

void WatchvideoPop::pay() {
    // One reward per popup, whichever network's close comes first, however
    // many closes follow.
    if (_paid) return;
    _paid = true;
    stopListening();
    _reward->setPosition(Vec2::ZERO);
    NativeInterface::AddCoins(kReward);
    // Has to run while the popup is still a child of the shop, since the shop is found through the
    // parent.
    if (auto* shop = dynamic_cast<ShopScreenCoin*>(getParent())) shop->StartTimer(0);
    else log("video reward outside the coin shop: no countdown started");
    runAction(Sequence::create(DelayTime::create(kRewardShown), RemoveSelf::create()));
}

void WatchvideoPop::onChartboostClose(const std::string&) { pay(); }

void WatchvideoPop::adViewDidDismissScreen(const std::string& name) {
    // A dismissed AdMob ad of another name neither pays nor uses up this popup's one reward.
    if (name != kAdMobName) return;
    Ads::cacheAdMob(kAdMobName);
    pay();
}

void WatchvideoPop::adViewDidFailToReceiveAdWithError(const std::string& name, const std::string&) {
    Ads::cacheAdMob(name);
}

void WatchvideoPop::adViewDidReceiveAd(const std::string&) {}
void WatchvideoPop::adViewWillPresentScreen(const std::string&) {}
void WatchvideoPop::adViewWillDismissScreen(const std::string&) {}
void WatchvideoPop::adViewWillLeaveApplication(const std::string&) {}
