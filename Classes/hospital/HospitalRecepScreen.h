#pragma once
// The hospital reception: a popup layer (tag 5000) over a room, the town map
// or the mini-game menu. A long hall scrolls sideways behind the entrance,
// with the four treatment doors, a watering jug and two plants, and the
// patient cat, which walks in, idles, is carried or walks where the floor is
// tapped, and is sent into the treatment of its ailment by its hint bubble or
// by being dropped on its door. The treatment opens as a child (tag 999); the
// reception discharges the cured cat once that child has gone, and the cat
// leaves by the entrance, or the home button closes the reception at once.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"

namespace eng {
class Event;
class MenuItemImage;
class ParticleSystemQuad;
class Ref;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace eng

class HospitalRecepScreen : public eng::Layer {
public:
    static constexpr float kFloorY = 48.0f;
    static constexpr float kHallLimit = 1024.0f;
    static constexpr const char* kSkeletonJson = "cat_slot_hospital_room.json";
    static constexpr const char* kSkeletonAtlas = "cat_slot_hospital_room.atlas";

    CREATE_FUNC(HospitalRecepScreen);
    bool init() override;
    // The walk to a tapped floor point.
    void update(float dt) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    void AddAnimals();
    // Every frame: the auto-scroll near the screen edges, then the discharge watch.
    void CheckOpacity(float dt);
    void Doorclose(float dt);
    // The home button.
    void buttonAction(eng::Ref* sender);
    // The ailment slots of `kind` and the hint bubble with its picture.
    void WhichInjury(int kind);
    void MoveScreen(float dt);
    void CatWalk();
    void NormalAnimation();
    // The idle step: the hall's limits, then the next idle animation and its voice.
    void RandomAnimation(float dt);
    void StartSound(float dt);
    void CatPick();
    void ByeByeAnimationCallback(float dt);
    void IncreaseOrder();
    void ChangeOrder();
    void AddAnimalsCry();

    // --- for tests and benchmarks ---
    eng::Layer* hall() const { return _hall; }
    eng::SkeletonAnimation* cat() const { return _cat; }
    eng::Sprite* hintBubble() const { return _bubble; }
    eng::Sprite* door(int kind) const { return kind >= 1 && kind <= 4 ? _doors[kind] : nullptr; }
    eng::Sprite* entranceDoor(bool left) const { return left ? _entranceLeft : _entranceRight; }
    eng::Sprite* jug() const { return _jug; }
    eng::ParticleSystemQuad* water() const { return _water; }
    eng::Sprite* plant(bool left) const { return left ? _leftPlant : _rightPlant; }
    eng::Sprite* wateringArea(bool left) const { return left ? _leftWater : _rightWater; }
    eng::Sprite* arrow(bool left) const { return left ? _leftArrow : _rightArrow; }
    eng::MenuItemImage* homeButton() const { return _homeButton; }
    const std::vector<std::string>& idleList() const { return _idleList; }
    int pourCount(bool left) const { return left ? _pourLeft : _pourRight; }
    int scrollStep() const { return _scrollStep; }
    bool isDragging() const { return _dragging; }
    bool isWalking() const { return _walking; }
    bool isCatLocked() const { return _catLocked; }
    bool isDischarged() const { return _dischargeDone; }
    bool treatmentOpen() const;

private:
    void buildHall();
    void openTreatment(bool click);
    void dropCat();
    void water(const eng::Vec2& hallPoint);
    void grow(eng::Sprite* plant, const char* sound, const char* picture);
    void catReaction();
    void discharge();
    void autoScroll();
    void clampHall();
    bool overMenu() const;
    // Cured: the visit's key and the hints go; in every case the rooms' mute flag.
    void settleAilment();
    // Over a room: an uncured cat shows its ailment there again.
    void updateRoom();
    void playHomeMusic();
    void leaveByEntrance();
    void walkOut();
    void queueIdle(const std::string& name);

    eng::Size _win;
    float _sx = 1, _sy = 1;
    eng::Layer* _hall = nullptr;
    eng::Sprite* _doors[5] = {};
    eng::Sprite* _entranceLeft = nullptr;
    eng::Sprite* _entranceRight = nullptr;
    eng::Sprite* _leftPlant = nullptr;
    eng::Sprite* _rightPlant = nullptr;
    eng::Sprite* _leftWater = nullptr;
    eng::Sprite* _rightWater = nullptr;
    eng::Sprite* _jug = nullptr;
    eng::ParticleSystemQuad* _water = nullptr;
    eng::Sprite* _rightArrow = nullptr;
    eng::Sprite* _leftArrow = nullptr;
    eng::Sprite* _leftSensor = nullptr;
    eng::Sprite* _rightSensor = nullptr;
    eng::MenuItemImage* _homeButton = nullptr;
    int _scrollStep = 0;
    bool _arrowScrolling = false;
    bool _jugHeld = false;
    bool _jugSoundLock = false;
    int _pourLeft = 0;
    int _pourRight = 0;

    eng::SkeletonAnimation* _cat = nullptr;
    eng::Sprite* _bubble = nullptr;
    std::vector<std::string> _idleList;
    std::vector<std::string> _missingReported;
    unsigned _voiceId = 0;
    int _walkTargetX = 0;
    bool _walking = false;
    bool _dragging = false;
    eng::Vec2 _dragOffset;
    bool _catLocked = false;
    bool _dischargeDone = false;
};
