#pragma once
// The kitchen, need 2 (food). For now only what the status panel and the
// shop frame need of it: its kind, its own panel and the look setters.
#include "core/PanelScreen.h"

namespace eng { class Scene; }

class KitchenRoom : public PanelScreen {
public:
    KitchenRoom() : PanelScreen(ScreenKind::KitchenRoom) {}
    static eng::Scene* createScene();
    CREATE_FUNC(KitchenRoom);

    // Rebuilds the food shelf from the inventory, from the given page (also
    // after the shop frame).
    virtual void addFruits(int page);
    void refreshAfterShop() override;

    void SetCatSkin(int skin) override;
    void SetTop(int top) override;
    void SetPupils(int pupils) override;
};
