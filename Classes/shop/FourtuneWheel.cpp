#include "shop/FourtuneWheel.h"

#include "engine/actions/Blink.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/ListenTouches.h"
#include "engine/core/Touch.h"
#include "engine/labels/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/Menu.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/NativeInterface.h"
#include "shop/ShopChrome.h"
#include "shop/ShopFood.h"

using namespace eng;

namespace {

constexpr float kStep = 30.0f;
constexpr float kStepTime = 0.5f;
constexpr int kLeastSteps = 12;
constexpr int kStepChoices = 14;

enum class Gift { Potion, Food, Coins, SpinAgain, Nothing };
struct Prize {
    int angle;
    const char* label;
    Gift gift;
    int item;    // potion type or food number
    int column;  // potion value column (foods write their shelf gains)
    int value;
};
// Foods give their shelf gains. The potions write their own column and value
// (potion 8 in column 1, as it always has).
const Prize kPrizes[] = {
    {30, "Potion", Gift::Potion, 1, 0, 100},   {60, "CupCake", Gift::Food, 24, 0, 0},
    {90, "Potion", Gift::Potion, 8, 1, -50},   {120, "Orange", Gift::Food, 51, 0, 0},
    {150, "Potion", Gift::Potion, 15, 0, 100}, {180, "Try Again", Gift::Nothing, 0, 0, 0},
    {210, "Juice", Gift::Food, 27, 0, 0},      {240, "Potion", Gift::Potion, 12, 1, -10},
    {270, "Burger", Gift::Food, 1, 0, 0},      {300, "Potion", Gift::Potion, 4, 3, 100},
    {330, "100 Coins", Gift::Coins, 0, 0, 100},
};
const Prize kSpinAgain = {0, "Spin Again", Gift::SpinAgain, 0, 0, 0};

const Prize& prizeAt(int angle) {
    for (const Prize& p : kPrizes)
        if (p.angle == angle) return p;
    return kSpinAgain;
}

void emptyTextureCache() { Director::getInstance()->getTextureCache()->removeAllTextures(); }

}  // namespace

int FourtuneWheel::stepsFor(uint32_t r) {
    // In integers: r·14 / 2^32 is 0..13 for every r, so 12..25 steps.
    return kLeastSteps + static_cast<int>((static_cast<uint64_t>(r) * kStepChoices) >> 32);
}

const char* FourtuneWheel::prizeLabel(int angle) { return prizeAt(angle).label; }

bool FourtuneWheel::init() {
    if (!Layer::init()) return false;
    TextureCache* textures = Director::getInstance()->getTextureCache();
    textures->removeAllTextures();
    textures->removeUnusedTextures();

    const Size win = Director::getInstance()->getWinSize();
    _scale = Vec2(win.width / 1024.0f, win.height / 768.0f);
    createSprite(this, "bg_overlay.png", Vec2(win.width / 2, win.height / 2), 0, 0)->setScale(_scale.x, _scale.y);
    _window = createSprite(this, "fw_window.png", Vec2(582.837f, 420), 0, 0);
    _window->setScale(_scale.x);
    _wheel = createSprite(this, "fw_wheel.png", Vec2(318.91f, 348), 0, 0);
    _wheel->setScale(_scale.x);
    _indicator = createSprite(this, "fw_indicator_off.png", Vec2(322.02f, 581), 0, 0);
    _indicator->setScale(_scale.x);
    wobble();

    _label = createLabelWithTTF(this, "", kShopFont, Vec2(710, 250), 35, Color3B::WHITE, 0, 100000);

    _close = MenuItemImage::create("fw_indicator_close.png", "fw_indicator_close.png",
                                   [this](Ref* sender) { menuHomeCallback(sender); });
    _close->setScale(0.8f * _scale.y);
    _close->setTag(kCloseTag);
    _close->setPosition(Vec2(892.801f, 519.444f));
    Menu* menu = Menu::createWithItem(_close);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1);

    listenTouches(this, /*swallow=*/false);
    spin();
    if (isIphone) setScaleX(kWideScreenLayerScaleX);
    return true;
}

void FourtuneWheel::wobble() {
    _indicator->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.2f), RotateBy::create(0.3f, -15), RotateBy::create(0.3f, 15))));
}

void FourtuneWheel::spin() {
    const int steps = stepsFor(RandomSource::getInstance().arc4random());
    // Each spin turns on from where the last one stopped.
    _wheel->runAction(Repeat::create(RotateBy::create(kStepTime, kStep), static_cast<unsigned>(steps)));
    _spinSound = AudioEngine::getInstance().playEffect("wheel_spin_loop.mp3");
    schedule(schedule_selector(FourtuneWheel::TitleDropSound));
}

bool FourtuneWheel::isSpinning() const { return _wheel->getNumberOfRunningActions() > 0; }

void FourtuneWheel::TitleDropSound(float) {
    if (isSpinning()) return;
    _indicator->setTexture("fw_indicator_on.png");
    AudioEngine& audio = AudioEngine::getInstance();
    audio.stopEffect(_spinSound);
    _indicator->stopAllActions();
    _indicator->setRotation(0);
    unscheduleAllCallbacks();
    audio.playEffect("complete.mp3");
    award(static_cast<int>(_wheel->getRotation()) % 360);
    _label->runAction(Blink::create(1, 5));
}

void FourtuneWheel::award(int angle) {
    const Prize& prize = prizeAt(angle);
    switch (prize.gift) {
        case Gift::Potion:
            ++bottleCounter[prize.item];
            bottleValue[prize.item][prize.column] = prize.value;
            break;
        case Gift::Food: {
            const ShopFood::Food* food = ShopFood::food(prize.item);
            ++foodCounter[prize.item];
            foodValue[prize.item][1] = food->health;
            foodValue[prize.item][2] = food->food;
            break;
        }
        case Gift::Coins: NativeInterface::AddCoins(prize.value); break;
        case Gift::SpinAgain: _spinAgain = true; break;
        case Gift::Nothing: break;
    }
    _label->setString(prize.label);
}

bool FourtuneWheel::onTouchBegan(Touch* touch, Event*) {
    if (_spinAgain && _label->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch))) {
        wobble();
        _spinAgain = false;
        spin();
    }
    return true;
}

void FourtuneWheel::menuHomeCallback(Ref*) {
    PlayExpressionSound = false;
    AudioEngine& audio = AudioEngine::getInstance();
    audio.playEffect("btn.mp3");
    emptyTextureCache();
    audio.stopEffect(_spinSound);
    unscheduleAllCallbacks();
    removeFromParentAndCleanup(true);
    IsFortuneWheel = false;
}
