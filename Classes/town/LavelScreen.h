#pragma once
// The town map, the first screen and the hub. For now only what the status
// panel and the shop frame need of it: its kind, its name, its own panel and
// the look setters.
#include "core/PanelScreen.h"

namespace eng { class Scene; }

class LavelScreen : public PanelScreen {
public:
    LavelScreen() : PanelScreen(ScreenKind::LavelScreen) {}
    static eng::Scene* createScene();
    CREATE_FUNC(LavelScreen);

    bool init() override;

    void SetCatSkin(int skin) override;
    void SetTop(int top) override;
    void SetPupils(int pupils) override;
};
