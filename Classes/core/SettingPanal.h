#pragma once
// The status bar along the top of every room and the town map: coins, the
// four need bars, the ten navigation buttons, and the need decay that runs
// while a screen shows it.
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"

namespace eng {
class Event;
class Label;
class Menu;
class MenuItemImage;
class ProgressTimer;
class Ref;
class Sprite;
class Touch;
}  // namespace eng

class SettingPanal : public eng::Layer {
public:
    // Frames between two decay steps (30 s at 60 fps) and seconds per
    // catch-up step after time away.
    static constexpr int kFramesPerDecay = 1800;
    static constexpr int64_t kSecondsPerCatchUpStep = 1800;
    static constexpr int kWarningBelow = 30;
    // The menu tags the buttons by number; the arrays are indexed by tag.
    static constexpr int kSlots = 15;

    CREATE_FUNC(SettingPanal);
    ~SettingPanal() override;

    bool init() override;
    void update(float dt) override;

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    // Need 1 health, 2 food, 3 happiness, 4 sleep.
    int GetProgress(int need);
    // Clamped to 0..100; the bar runs from the stored value to the new one.
    void IncreaseProgress(int need, int amount);
    void DecreaseProgress(int need, int amount);

    // Seconds from date 1 to date 2, both read as local standard time.
    static int64_t calculate_seconds_between(uint32_t year1, uint32_t month1, uint32_t day1, uint32_t hour1,
                                             uint32_t minute1, uint32_t second1, uint32_t year2, uint32_t month2,
                                             uint32_t day2, uint32_t hour2, uint32_t minute2, uint32_t second2);

    void buttonAction(eng::Ref* sender);

    // The screens and popups reach into the panel, so the parts stay open.
    eng::Node* draggedNode = nullptr;  // never set
    eng::Vec2 touchPoint;
    eng::Sprite* coinBox = nullptr;
    eng::Label* coinLabel = nullptr;
    eng::MenuItemImage* buttons[kSlots] = {};
    eng::Menu* menu = nullptr;
    eng::Sprite* warnings[4] = {};
    eng::Sprite* markers[kSlots] = {};
    eng::Sprite* barBackgrounds[kSlots] = {};
    eng::ProgressTimer* bars[kSlots] = {};
    int32_t frameCounter = 0;

private:
    void changeProgress(int need, int64_t delta);
    void refreshWarnings();
    void catchUpAfterTimeAway();
};
