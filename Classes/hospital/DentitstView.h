/*
 * Declares the dentist's layer and the state its touch handlers and timed steps share. Arrays of
 * flags and counters are indexed from 1 with slot 0 unused, while sprite arrays start at 0; the
 * accessors take numbers from 1 and return null, false or 0 outside the range. Per-visit choices
 * are made once in init(), and the rest changes as the player works.
 */
#pragma once
// The dentist, ailment 1. The cat sits in the chair with its mouth open:
// sixteen teeth, and three of five problems drawn for this visit (plaque,
// a cavity, a rotten upper tooth, food bits, trash). The player drags the
// matching tool from the tray onto each problem; once all are fixed the
// treatment completes.
#include "engine/base/Geometry.h"
#include "hospital/TreatmentLayer.h"

namespace eng {
class Event;
class Layer;
class ParticleSystemQuad;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace eng

class DentitstView : public TreatmentLayer {
public:
    static constexpr int kTeeth = 16;
    static constexpr int kFoodBits = 10;
    static constexpr int kTrash = 3;
    static constexpr int kTools = 5;
    // The same number names a problem and the tool that treats it. It indexes _leftOut, _done and
    // _selected directly, and the tool table and tool sprites after subtracting 1.
    enum Problem { Plaque = 1, Cavity = 2, RottenTooth = 3, FoodBits = 4, Trash = 5 };

    DentitstView() : TreatmentLayer(1) {}
    CREATE_FUNC(DentitstView);
    bool init() override;
    // Waits for all five problems to be done.
    void update(float dt) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    // From here to LevelCompleteParticle() the methods are one-shot scheduler callbacks; the float
    // they receive is not used.
    void StartSound(float dt);
    void EnableFoodTouch(float dt);
    void CarierUseOver(float dt);
    void ChangeRemover(float dt);
    void RemoverUseOver(float dt);
    void CompleteTool(float dt);
    void OpenPlucker(float dt);
    void LevelCompleteParticle(float dt);
    void DirtParticle(const eng::Vec2& at);
    void ToolCompleteParticle(const eng::Vec2& at);

    // --- for tests ---
    bool isLeftOut(int problem) const { return valid(problem) && _leftOut[problem]; }
    bool isDone(int problem) const { return valid(problem) && _done[problem]; }
    bool isSelected(int tool) const { return valid(tool) && _selected[tool]; }
    bool isFinished() const { return _finished; }
    eng::Sprite* tooth(int k) const { return k >= 1 && k <= kTeeth ? _teeth[k - 1] : nullptr; }
    eng::Sprite* plaque(int k) const { return k >= 1 && k <= kTeeth ? _plaque[k - 1] : nullptr; }
    eng::Sprite* rotten(int k) const { return k >= 1 && k <= kTeeth ? _rotten[k - 1] : nullptr; }
    eng::Sprite* cavity(int k) const { return k >= 1 && k <= kTeeth ? _cavity[k - 1] : nullptr; }
    eng::Sprite* foodBit(int i) const { return i >= 1 && i <= kFoodBits ? _food[i - 1] : nullptr; }
    int foodHits(int i) const { return i >= 1 && i <= kFoodBits ? _foodHits[i] : 0; }
    eng::Sprite* trash(int i) const { return i >= 1 && i <= kTrash ? _trash[i - 1] : nullptr; }
    bool isDelivered(int i) const { return i >= 1 && i <= kTrash && _delivered[i]; }
    int deliveredCount() const { return _deliveredCount; }
    bool isCarrying() const { return _carrying; }
    int carriedTrash() const { return _carried; }
    eng::Sprite* icon(int tool) const { return valid(tool) ? _icons[tool - 1] : nullptr; }
    eng::Sprite* dragged(int tool) const { return valid(tool) ? _dragged[tool - 1] : nullptr; }
    eng::Sprite* tip() const { return _tip; }
    eng::Sprite* plate() const { return _plate; }
    eng::Sprite* mouth() const { return _mouth; }
    eng::Sprite* foam() const { return _foam; }
    eng::SkeletonAnimation* cat() const { return _cat; }
    // Where tool n's working point lands for a touch at t (this layer's space).
    eng::Vec2 tipFor(int tool, const eng::Vec2& t) const;

private:
    static bool valid(int n) { return n >= 1 && n <= kTools; }
    // Scales a layout position to the window. It adds no offset, so the tray and its icons, which
    // are shifted, don't use it.
    eng::Vec2 at(float x, float y) const { return eng::Vec2(x * _sx, y * _sy); }
    void drawProblems();
    void mouthCue(int tool);
    void brush();
    void fillCavity();
    void pullTooth();
    void pluckFood();
    void moveTrash();
    void putBack(int tool);
    void catStill();

    eng::Vec2 _touch;
    // Set for two tools in drawProblems() and not changed later. Such a tool can still be dragged;
    // the cat then refuses it.
    bool _leftOut[kTools + 1] = {};
    bool _done[kTools + 1] = {};
    bool _selected[kTools + 1] = {};
    // Keeps plaque, cavity and rotten tooth on different teeth.
    bool _toothUsed[kTeeth + 1] = {};
    bool _foodDrawn[7] = {};
    // Plucks per bit; 3 means out. Bits that weren't drawn stand at 3 from the start.
    int _foodHits[kFoodBits + 1] = {};
    // The rotten tooth being pulled, from 1; 0 until the pliers first grip one.
    int _pulled = 0;
    // The piece last picked up, from 1. It keeps its value after a drop or delivery, so _carrying
    // tells whether it is current.
    int _carried = 0;
    bool _carrying = false;
    bool _delivered[kTrash + 1] = {};
    // Goes up with each delivery; whether the trash is finished is judged from _delivered instead.
    int _deliveredCount = 0;
    bool _foodLock = false;
    bool _brushLock = false;
    // Set once the sound for being away from the mouth has played; cleared over the mouth and when
    // the touch ends.
    bool _mouthCue = false;
    bool _finished = false;

    eng::Sprite* _background = nullptr;
    eng::Sprite* _backTeeth1 = nullptr;
    eng::Sprite* _backTeeth2 = nullptr;
    eng::Sprite* _trash[kTrash] = {};
    eng::Sprite* _teeth[kTeeth] = {};
    eng::Sprite* _plaque[kTeeth] = {};
    eng::Sprite* _rotten[kTeeth] = {};
    eng::Sprite* _cavity[kTeeth] = {};
    eng::Sprite* _food[kFoodBits] = {};
    eng::Sprite* _foam = nullptr;
    eng::SkeletonAnimation* _cat = nullptr;
    eng::Sprite* _plate = nullptr;
    eng::Sprite* _plateTrash = nullptr;
    eng::Sprite* _mouth = nullptr;
    eng::Layer* _tools = nullptr;
    eng::Sprite* _icons[kTools] = {};
    eng::Sprite* _dragged[kTools] = {};
    eng::Sprite* _carriedTrash = nullptr;
    // The hit point of whichever tool is dragged; one sprite is enough, as a touch selects one
    // tool.
    eng::Sprite* _tip = nullptr;
    // One per tooth, the longest list that needs them; food bits and trash pieces borrow the first
    // ones.
    eng::Sprite* _hints[kTeeth] = {};
};
