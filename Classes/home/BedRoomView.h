#pragma once
// The bedroom, need 4 (sleep). For now only what the status panel and the
// shop frame need of it: its kind, its own panel and the look setters.
#include "core/PanelScreen.h"

namespace eng { class Scene; }

class BedRoomView : public PanelScreen {
public:
    BedRoomView() : PanelScreen(ScreenKind::BedRoomView) {}
    static eng::Scene* createScene();
    CREATE_FUNC(BedRoomView);

    void SetCatSkin(int skin) override;
    void SetTop(int top) override;
    void SetPupils(int pupils) override;
};
