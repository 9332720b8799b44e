#pragma once
// The kitchen, need 2 (food). For now only what the status panel and the
// shop frame need of it: the room number, its own panel and the look setters.
#include "engine/core/Layer.h"

namespace eng { class Scene; }
class SettingPanal;

class KitchenRoom : public eng::Layer {
public:
    static eng::Scene* createScene();
    CREATE_FUNC(KitchenRoom);
    bool init() override;

    // Called by the shop frame when it closes over this screen.
    // Rebuilds the food shelf from the inventory, from the given page.
    void addFruits(int page);
    void SetCatSkin(int skin);
    void SetTop(int top);
    void SetPupils(int pupils);

    SettingPanal* statusPanel = nullptr;
};
