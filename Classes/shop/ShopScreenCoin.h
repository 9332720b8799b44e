#pragma once
// The coin shop: a free-video button that opens the rewarded-video popup,
// dimmed with a 12-hour countdown after each reward. Inside the shop frame it
// is sub-shop 1; stand-alone (isOpenFromMinigame) it draws its own backdrop,
// balance and home button.
//
// The countdown lives in the store: a stamp of the last opening that found
// the video available (six local-time keys) decides whether a new opening
// counts down, and "TimeOfVideo1" (the countdown's end) what it shows.
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"

#include "shop/ShopChrome.h"

namespace eng {
class Label;
class Menu;
class MenuItemImage;
class Ref;
}  // namespace eng

class SettingPanal;

class ShopScreenCoin : public eng::Layer {
public:
    static constexpr int kVideoButtonTag = 106;
    static constexpr int kCooldownSeconds = 43200;
    static constexpr uint8_t kDimmed = 150;

    CREATE_FUNC(ShopScreenCoin);
    bool init() override;
    void update(float dt) override;

    // Stand-alone home button.
    void buttonAction(eng::Ref* sender);
    // The free-video button: opens the rewarded-video popup, dimmed or not.
    void buttonCallback(eng::Ref* sender);
    // A reward was paid: a new 12-hour countdown. The argument is not used.
    void StartTimer(float unused);
    // One countdown second. The argument is not used.
    void timeCounter(int unused);

    eng::MenuItemImage* getVideoButton() const { return _video; }
    eng::Label* getCountdownLabel() const { return _countdown; }
    SettingPanal* getStatusPanel() const { return _panel; }
    bool isStandAlone() const { return _standAlone; }
    const ShopChrome& chrome() const { return _chrome; }
    bool isCountingDown() const;

private:
    void checkCooldown();
    void countDownFrom(double remaining);
    void showAvailable();

    eng::Vec2 _scale{1, 1};  // window / design, per axis
    SettingPanal* _panel = nullptr;
    bool _standAlone = false;
    ShopChrome _chrome;
    eng::Menu* _videoMenu = nullptr;
    eng::MenuItemImage* _video = nullptr;
    eng::Label* _countdown = nullptr;
    float _remaining = 0;  // seconds, never negative
};
