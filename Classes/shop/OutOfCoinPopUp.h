#pragma once
// The popup shown when a price is above the coin balance. For now: the board
// and its close button; the way to the coin shop follows with the shops.
#include "engine/core/Layer.h"

namespace eng { class MenuItemImage; class Ref; }

class OutOfCoinPopUp : public eng::Layer {
public:
    static constexpr int kCloseTag = 3;

    CREATE_FUNC(OutOfCoinPopUp);
    bool init() override;

    // The close button (tag 3) removes the popup.
    void buttonAction(eng::Ref* sender);

    eng::MenuItemImage* closeButton() const { return _close; }

private:
    eng::MenuItemImage* _close = nullptr;
};
