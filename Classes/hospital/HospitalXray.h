#pragma once
// The X-ray room, ailment 3 (broken bones). The scanner slides over the cat
// and the X-ray window shows twelve broken bones; three taps heal a bone,
// the window's light button hides and shows them, and the first touch after
// the last bone is healed completes the treatment. Built in place by the
// reception (no create).
#include <string>
#include <vector>

#include "hospital/TreatmentLayer.h"

namespace eng {
class Event;
class ParticleSystemQuad;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace eng

class HospitalXray : public TreatmentLayer {
public:
    static constexpr int kBones = 12;
    static constexpr int kHealed = 3;
    static constexpr int kScannerWaiting = 10;
    static constexpr int kScanned = 20;
    static constexpr int kBonesShown = 20;
    static constexpr int kBonesHidden = 10;

    HospitalXray() : TreatmentLayer(3) {}
    bool init() override;
    void update(float) override {}

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    void NormalAnimation();
    void RandomAnimation(float dt);
    void showXrayTv();

    eng::Sprite* scanner() const { return _scanner; }
    eng::Sprite* window() const { return _window; }
    eng::Sprite* lightButton() const { return _light; }
    // Bone 1..12; its tag counts the taps (3 healed).
    eng::Sprite* bone(int n) const { return n >= 1 && n <= kBones ? _bones[n - 1] : nullptr; }
    eng::SkeletonAnimation* cat() const { return _cat; }
    const std::vector<std::string>& idleList() const { return _idleList; }

private:
    void scan();
    void toggleLight();
    bool tapBone(const eng::Vec2& p);
    void complete();

    eng::Sprite* _background = nullptr;
    eng::Sprite* _scanner = nullptr;
    eng::Sprite* _lines[2] = {};
    eng::Sprite* _window = nullptr;
    eng::Sprite* _light = nullptr;
    eng::Sprite* _bones[kBones] = {};
    eng::ParticleSystemQuad* _boneParticle = nullptr;
    eng::SkeletonAnimation* _cat = nullptr;
    std::vector<std::string> _idleList;
    eng::Vec2 _touch;
};
