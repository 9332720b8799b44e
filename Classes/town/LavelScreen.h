#pragma once
// The town map, the first screen and the hub. For now only what the status panel and the
// shop frame need of it: the room number, its own panel and the look setters.
#include "engine/core/Layer.h"

namespace eng { class Scene; }
class SettingPanal;

class LavelScreen : public eng::Layer {
public:
    static eng::Scene* createScene();
    CREATE_FUNC(LavelScreen);
    bool init() override;

    // Called by the shop frame when it closes over this screen.
    void SetCatSkin(int skin);
    void SetTop(int top);
    void SetPupils(int pupils);

    SettingPanal* statusPanel = nullptr;
};
