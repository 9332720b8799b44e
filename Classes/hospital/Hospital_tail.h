#pragma once
// The tail room, ailment 2. The hurt tail lies across the screen with nine
// foreign bodies (thorns, splinters, hairs) and two dirt spots: the tweezers
// carry each body to a tray held out by a hand, the cotton rubs the dirt
// off, and a bandage dropped on the tail completes the treatment. Built in
// place by the reception (no create).
#include "hospital/TreatmentLayer.h"

namespace eng {
class Event;
class Sprite;
class Touch;
}  // namespace eng

class Hospital_tail : public TreatmentLayer {
public:
    static constexpr int kBodies = 9;
    static constexpr int kBlisters = 6;
    static constexpr int kInTail = 10;   // bodies and the tray: in place
    static constexpr int kHeld = 20;     // a body in the tweezers, the tray held out
    static constexpr int kRemoved = 0;
    enum Tool { None = 0, Tweezers = 1, Cotton = 2, Bandage = 3 };

    Hospital_tail() : TreatmentLayer(2) {}
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    void StartSound(float dt);
    // Completion.
    void viewDone(float dt);

    eng::Sprite* tail() const { return _tail; }
    eng::Sprite* body(int k) const { return k >= 1 && k <= kBodies ? _bodies[k - 1] : nullptr; }
    eng::Sprite* dirt(int n) const { return n == 1 || n == 2 ? _dirt[n - 1] : nullptr; }
    eng::Sprite* tray() const { return _tray; }
    eng::Sprite* tip() const { return _tip; }
    eng::Sprite* tweezersIcon() const { return _tweezersIcon; }
    eng::Sprite* cottonIcon() const { return _cottonIcon; }
    eng::Sprite* bandageRoll() const { return _roll; }
    eng::Sprite* bandage() const { return _bandage; }
    int removedCount() const { return _removed; }
    int currentTool() const { return _tool; }
    bool toolsSwapped() const { return _swapped; }
    // The rectangle of the body's size around its position, in this layer's space.
    eng::Rect bodyRect(const eng::Sprite* body) const;

private:
    eng::Vec2 inLayer(const eng::Node* node) const;
    eng::Rect sizedAround(const eng::Node* node) const;
    void moveTweezers();
    void rub();
    void endTweezers();
    void endCotton();
    void endBandage();
    void backToIcon(eng::Sprite* dragged, eng::Sprite* icon);
    void reparent(eng::Node* node, eng::Node* into, const eng::Vec2& at, int z);

    eng::Vec2 _touch;
    int _tool = None;
    int _removed = 0;
    bool _swapped = false;
    bool _soundLock = false;
    unsigned _soundId = 0;

    eng::Sprite* _tail = nullptr;
    eng::Sprite* _bodies[kBodies] = {};
    eng::Sprite* _blisters[kBlisters] = {};
    eng::Sprite* _dirt[2] = {};
    eng::Sprite* _tweezersIcon = nullptr;
    eng::Sprite* _cottonIcon = nullptr;
    eng::Sprite* _roll = nullptr;
    eng::Sprite* _tweezers = nullptr;
    eng::Sprite* _cotton = nullptr;
    eng::Sprite* _bandage = nullptr;
    eng::Sprite* _tip = nullptr;
    eng::Sprite* _tray = nullptr;
};
