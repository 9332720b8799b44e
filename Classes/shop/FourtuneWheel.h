#pragma once
// The living room's fortune wheel: it spins as it opens and hands out the
// prize of the angle where it stops (coins, a food, a potion, another spin or
// nothing); "Spin Again" lets a tap on the result spin it once more. The
// close button works at any time; a close mid-spin gives nothing.
//
// The opener allocates, initialises and autoreleases it, then adds it.
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"

namespace eng {
class Event;
class Label;
class MenuItemImage;
class Ref;
class Sprite;
class Touch;
}  // namespace eng

class FourtuneWheel : public eng::Layer {
public:
    static constexpr int kCloseTag = 2;

    // Steps of 30° a spin turns for arc4random() value r: 12..25.
    static int stepsFor(uint32_t r);
    // The result label's text for a final angle (0..359).
    static const char* prizeLabel(int angle);

    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);

    void menuHomeCallback(eng::Ref* sender);
    // Per-frame while the wheel turns: once it stops, the prize.
    void TitleDropSound(float dt);

    eng::Sprite* getWheel() const { return _wheel; }
    eng::Sprite* getIndicator() const { return _indicator; }
    eng::Label* getResultLabel() const { return _label; }
    eng::MenuItemImage* getCloseButton() const { return _close; }
    bool canSpinAgain() const { return _spinAgain; }
    bool isSpinning() const;

private:
    void wobble();
    void spin();
    void award(int angle);

    eng::Vec2 _scale{1, 1};  // window / design, per axis
    eng::Sprite* _window = nullptr;
    eng::Sprite* _wheel = nullptr;
    eng::Sprite* _indicator = nullptr;
    eng::MenuItemImage* _close = nullptr;
    unsigned _spinSound = 0;
    bool _spinAgain = false;
    eng::Label* _label = nullptr;
};
