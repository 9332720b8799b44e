#pragma once
// The bathroom, need 1 (health). For now only what the status panel and the
// shop frame need of it: the room number, its own panel and the look setters.
#include "engine/core/Layer.h"

namespace eng { class Scene; }
class SettingPanal;

class BathRoom : public eng::Layer {
public:
    static eng::Scene* createScene();
    CREATE_FUNC(BathRoom);
    bool init() override;

    // Called by the shop frame when it closes over this screen.
    // Rebuilds the potion shelf from the inventory.
    void addBottles();
    void SetCatSkin(int skin);
    void SetTop(int top);
    void SetPupils(int pupils);

    SettingPanal* statusPanel = nullptr;
};
