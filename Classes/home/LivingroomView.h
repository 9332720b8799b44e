#pragma once
// The living room, need 3 (happiness). For now only what the status panel and
// the shop frame need of it: its kind, its own panel and the look setters.
#include "core/PanelScreen.h"

namespace eng { class Scene; }

class LivingroomView : public PanelScreen {
public:
    LivingroomView() : PanelScreen(ScreenKind::LivingroomView) {}
    static eng::Scene* createScene();
    CREATE_FUNC(LivingroomView);

    void SetCatSkin(int skin) override;
    void SetTop(int top) override;
    void SetPupils(int pupils) override;
    void HideSlot();
};
