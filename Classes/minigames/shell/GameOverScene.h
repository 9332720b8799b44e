#pragma once
// The result popup that ends every run: score, best and coins of the run,
// 5 happiness at once and the full-screen ad on entry; retry and home.
#include "engine/core/Layer.h"

namespace eng {
class Label;
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace eng

class GameOverScene : public eng::Layer {
public:
    static constexpr int kRetryTag = 1;
    static constexpr int kHomeTag = 2;

    CREATE_FUNC(GameOverScene);
    bool init() override;
    void onEnter() override;

    void menuRetryCallback(eng::Ref* sender);
    void menuHomeCallback(eng::Ref* sender);

    // A game may give the panel another picture after adding the popup.
    eng::Sprite* panel() const { return _panel; }
    eng::MenuItemImage* item(int tag) const;
    eng::Label* scoreLabel() const { return _score; }
    eng::Label* bestLabel() const { return _best; }
    eng::Label* coinLabel() const { return _coins; }
    eng::Layer* content() const { return _content; }

private:
    float _sx = 1, _sy = 1;
    eng::Layer* _content = nullptr;
    eng::Sprite* _panel = nullptr;
    eng::MenuItemImage* _retry = nullptr;
    eng::MenuItemImage* _home = nullptr;
    eng::Label* _score = nullptr;
    eng::Label* _best = nullptr;
    eng::Label* _coins = nullptr;
    bool _leaving = false;
};
