/*
 * Declares a layer that exposes its sprites through getters, while turning and closing stay
 * private and are started by touches. The sprite pointers are null until init has filled them.
 */
#pragma once
// Five tutorial pages with next and back buttons; CountTutorial holds the
// page in view (1..5). The close button removes the layer.
#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"

namespace eng {
class Event;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace eng

class TutorialScreen : public eng::Layer {
public:
    static constexpr int kPages = 5;

    static eng::Scene* createScene();
    CREATE_FUNC(TutorialScreen);
    bool init() override;
    void update(float dt) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    // Pages count from 1 as in CountTutorial: getPage(1) is _pages[0], and getPage(0) or
    // getPage(6) gives null.
    eng::Sprite* getPage(int page) const { return page >= 1 && page <= kPages ? _pages[page - 1] : nullptr; }
    eng::Sprite* getNextButton() const { return _next; }
    eng::Sprite* getBackButton() const { return _back; }
    eng::Sprite* getCloseButton() const { return _close; }
    eng::SkeletonAnimation* getCat() const { return _cat; }

private:
    // Maps design units to window units; with _scale (2, 1.5), at(512, 384) is (1024, 576).
    eng::Vec2 at(float x, float y) const { return eng::Vec2(x * _scale.x, y * _scale.y); }
    eng::Sprite* add(const char* file, const eng::Vec2& designPosition, int z);
    bool sliding() const;
    void turn(int direction);
    void close();

    eng::Sprite* _pages[kPages] = {};
    eng::Sprite* _next = nullptr;
    eng::Sprite* _back = nullptr;
    eng::Sprite* _close = nullptr;
    eng::SkeletonAnimation* _cat = nullptr;
    eng::Vec2 _scale{1, 1};  // window / design, per axis
    // Set by close and not cleared again, so a closing layer ignores further touches.
    bool _closing = false;
};
