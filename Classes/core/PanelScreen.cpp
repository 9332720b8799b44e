/*
 * Common set-up of the screens with a status panel: init publishes the room id, applies the layout
 * scale and adds the panel.
 */
#include "core/PanelScreen.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/SettingPanal.h"

// Null for a node of another type, which isKind turns into false.
PanelScreen* PanelScreen::of(eng::Node* node) { return dynamic_cast<PanelScreen*>(node); }

bool PanelScreen::isKind(eng::Node* node, ScreenKind kind) {
    const PanelScreen* screen = of(node);
    return screen && screen->kind() == kind;
}

bool PanelScreen::init() {
    if (!Layer::init()) return false;
    // _kind must be set before init runs, since the room id derives from it.
    WhichLavel = roomIdOf(_kind);
    setScaleX(layoutScaleX());
    statusPanel = SettingPanal::create();
    if (statusPanel) addChild(statusPanel, kStatusPanelZOrder);
    return true;
}

float PanelScreen::layoutScaleX() const { return isIphone ? kWideScreenLayerScaleX : 1.0f; }

void PanelScreen::refreshAfterShop() {
    SetCatSkin(WhichCat);
    SetTop(TopNo);
    SetPupils(PupilsNo);
}

void PanelScreen::SetAilmentSlots(int, bool) {}
