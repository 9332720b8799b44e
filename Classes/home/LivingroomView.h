#pragma once
// The living room, need 3 (happiness). For now only what the status panel and the
// shop frame need of it: the room number, its own panel and the look setters.
#include "engine/core/Layer.h"

namespace eng { class Scene; }
class SettingPanal;

class LivingroomView : public eng::Layer {
public:
    static eng::Scene* createScene();
    CREATE_FUNC(LivingroomView);
    bool init() override;

    // Called by the shop frame when it closes over this screen.
    void SetCatSkin(int skin);
    void SetTop(int top);
    void SetPupils(int pupils);

    SettingPanal* statusPanel = nullptr;
};
