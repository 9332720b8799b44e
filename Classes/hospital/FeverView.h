#pragma once
// The fever bed, ailment 4. A fixed chain of tools from the tray: the
// thermometer shows the fever on a gauge, the ice bag and three pills bring
// it down; then a second tray: a cream for seven wounds, and a magnifying
// glass that shows four viruses close up, which the laser destroys. Five
// done flags complete the treatment.
#include "engine/base/Geometry.h"
#include "hospital/TreatmentLayer.h"

namespace eng {
class Event;
class Layer;
class ProgressTimer;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace eng

class FeverView : public TreatmentLayer {
public:
    static constexpr int kTools = 7;
    static constexpr int kWounds = 7;
    static constexpr int kViruses = 4;
    enum Tool { Thermometer = 1, IceBag = 2, Pill1 = 3, Pill2 = 4, Pill3 = 5, Cream = 6, Magnifier = 7 };
    enum Step { ThermometerDone, IceBagDone, PillsDone, CreamDone, LaserDone, kSteps };

    FeverView() : TreatmentLayer(4) {}
    CREATE_FUNC(FeverView);
    bool init() override;
    // Waits for the five steps.
    void update(float dt) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    void StartSound(float dt);
    void ThermometerUseOver(float dt);
    void IceBagUseOver(float dt);
    void ChangeAnimation(float dt);
    void LevelCompleteParticle(float dt);

    // --- for tests ---
    bool isDone(Step step) const { return _done[step]; }
    bool isSelected(int tool) const { return valid(tool) && _selected[tool]; }
    bool isLaserSelected() const { return _laserSelected; }
    eng::Sprite* icon(int tool) const { return valid(tool) ? _icons[tool - 1] : nullptr; }
    eng::Sprite* dragged(int tool) const { return valid(tool) ? _dragged[tool - 1] : nullptr; }
    eng::Sprite* laserIcon() const { return _laserIcon; }
    eng::Sprite* beam() const { return _beam; }
    eng::Sprite* tip() const { return _tip; }
    eng::Sprite* mouth() const { return _mouth; }
    eng::Sprite* forehead() const { return _forehead; }
    eng::Sprite* wound(int n) const { return n >= 1 && n <= kWounds ? _wounds[n - 1] : nullptr; }
    eng::Sprite* smallVirus() const { return _smallVirus[0]; }
    eng::Sprite* virus(int n) const { return n >= 1 && n <= kViruses ? _viruses[n - 1] : nullptr; }
    int virusHits(int n) const { return n >= 1 && n <= kViruses ? _virusHits[n - 1] : 0; }
    int virusesDestroyed() const { return _destroyed; }
    int pillsEaten() const { return _pillsEaten; }
    eng::ProgressTimer* gauge() const { return _gauge; }
    eng::Layer* toolsLayer(int n) const { return n == 1 ? _layer1 : _layer2; }
    eng::SkeletonAnimation* cat() const { return _cat; }
    // Where the tool's working point lands for a touch at t.
    eng::Vec2 tipFor(int tool, const eng::Vec2& t) const;
    static eng::Vec2 laserTipFor(const eng::Vec2& t);

private:
    static bool valid(int n) { return n >= 1 && n <= kTools; }
    eng::Vec2 at(float x, float y) const { return eng::Vec2(x * _sx, y * _sy); }
    eng::Layer* layerOf(int tool) const { return tool <= Pill3 ? _layer1 : _layer2; }
    void fire();
    void measure();
    void cool();
    void swallow(int pill);
    void spread();
    void magnify();
    void moveGauge(float seconds, float percent);

    eng::Vec2 _touch;
    bool _selected[kTools + 1] = {};
    bool _laserSelected = false;
    bool _magnifierUsed = false;
    bool _soundLock = false;
    unsigned _soundId = 0;
    int _pillsEaten = 0;
    int _virusHits[kViruses] = {};
    int _destroyed = 0;
    bool _done[kSteps] = {};

    eng::Sprite* _background = nullptr;
    eng::SkeletonAnimation* _cat = nullptr;
    eng::Sprite* _forehead = nullptr;
    eng::Sprite* _wounds[kWounds] = {};
    eng::Sprite* _tray = nullptr;
    eng::Layer* _layer1 = nullptr;
    eng::Layer* _layer2 = nullptr;
    eng::Sprite* _icons[kTools] = {};
    eng::Sprite* _cap = nullptr;
    eng::Sprite* _smallVirus[2] = {};
    eng::Sprite* _dragged[kTools] = {};
    eng::Sprite* _mouth = nullptr;
    eng::Sprite* _tip = nullptr;
    eng::Sprite* _gaugeBack = nullptr;
    eng::ProgressTimer* _gauge = nullptr;
    eng::Sprite* _gaugeFront = nullptr;
    eng::Sprite* _closeUp = nullptr;
    eng::Sprite* _viruses[kViruses] = {};
    eng::Sprite* _laserIcon = nullptr;
    eng::Sprite* _beam = nullptr;
};
