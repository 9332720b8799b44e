#pragma once
// The bathroom, need 1 (health). For now only what the status panel and the
// shop frame need of it: its kind, its own panel and the look setters.
#include "core/PanelScreen.h"

namespace eng { class Scene; }

class BathRoom : public PanelScreen {
public:
    BathRoom() : PanelScreen(ScreenKind::BathRoom) {}
    static eng::Scene* createScene();
    CREATE_FUNC(BathRoom);

    // Rebuilds the potion shelf from the inventory (also after the shop frame).
    virtual void addBottles();
    void refreshAfterShop() override;

    void SetCatSkin(int skin) override;
    void SetTop(int top) override;
    void SetPupils(int pupils) override;
};
