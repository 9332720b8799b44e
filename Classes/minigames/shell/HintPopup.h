/*
 * Declares a layer whose pointers stay null until init has filled them; buttonCallback turns
 * _closing on and nothing turns it off again.
 */
#pragma once
// The how-to-play picture of the running game; its close starts the game.
#include "engine/core/Layer.h"

namespace eng {
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace eng

class HintPopup : public eng::Layer {
public:
    static constexpr int kCloseTag = 3;

    CREATE_FUNC(HintPopup);
    bool init() override;

    void buttonCallback(eng::Ref* sender);

    // Null as well after init when the catalogue has no entry for the running game.
    eng::Sprite* picture() const { return _picture; }
    eng::MenuItemImage* closeItem() const { return _close; }
    eng::Layer* content() const { return _content; }
    bool isClosing() const { return _closing; }

private:
    float _sx = 1, _sy = 1;
    eng::Sprite* _overlay = nullptr;
    eng::Layer* _content = nullptr;
    eng::Sprite* _picture = nullptr;
    eng::MenuItemImage* _close = nullptr;
    bool _closing = false;
};
