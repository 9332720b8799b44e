#pragma once
// The skip-sleep popup, offered when the cat is too tired to play: for 75
// coins sleep is filled and the chosen game (WhichGameMiniGame) starts; with
// fewer coins the out-of-coins popup takes its place; the close drops the
// chosen game.
#include "engine/core/Layer.h"

namespace eng {
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace eng

class KeepSleepScreen : public eng::Layer {
public:
    static constexpr int kPrice = 75;
    static constexpr int kButtonTag = 1;

    CREATE_FUNC(KeepSleepScreen);
    bool init() override;

    // Pay and play.
    void menuCoinCallback(eng::Ref* sender);
    // Close: shrinks for 0.2 s, then leaves.
    void menuHomeCallback(eng::Ref* sender);

    eng::Sprite* panel() const { return _panel; }
    eng::MenuItemImage* closeButton() const { return _close; }
    eng::MenuItemImage* payButton() const { return _pay; }
    bool isClosing() const { return _closing; }

private:
    float _sx = 1, _sy = 1;
    eng::Sprite* _panel = nullptr;
    eng::Menu* _menu = nullptr;
    eng::MenuItemImage* _close = nullptr;
    eng::MenuItemImage* _pay = nullptr;
    bool _closing = false;
};
