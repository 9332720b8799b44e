#pragma once
// The pause popup: the run's score and the best, and home, resume and retry.
// Its buttons act on its parent, the game layer.
#include "engine/core/Layer.h"

namespace eng {
class Label;
class MenuItemImage;
class Ref;
class Scene;
class Sprite;
}  // namespace eng

class PauseScene : public eng::Layer {
public:
    static constexpr int kHomeTag = 2;
    static constexpr int kResumeTag = 3;
    static constexpr int kRetryTag = 4;

    // A scene holding one popup (the sum puzzle's second pause button).
    static eng::Scene* createScene();
    CREATE_FUNC(PauseScene);
    bool init() override;

    void buttonCallback(eng::Ref* sender);

    eng::MenuItemImage* item(int tag) const;
    eng::Label* scoreLabel() const { return _score; }
    eng::Label* bestLabel() const { return _best; }
    eng::Layer* content() const { return _content; }
    bool isClosing() const { return _closing; }

private:
    float _sx = 1, _sy = 1;
    eng::Layer* _content = nullptr;
    eng::MenuItemImage* _home = nullptr;
    eng::MenuItemImage* _resume = nullptr;
    eng::MenuItemImage* _retry = nullptr;
    eng::Label* _score = nullptr;
    eng::Label* _best = nullptr;
    bool _closing = false;
};
