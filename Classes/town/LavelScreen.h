#pragma once
// The town map, the first screen and the hub. For now only what the status
// panel and the shop frame need of it: its kind, its name, its own panel and
// the look setters.
#include "core/PanelScreen.h"

namespace eng {
class Layer;
class Scene;
class Sprite;
}  // namespace eng

class LavelScreen : public PanelScreen {
public:
    LavelScreen() : PanelScreen(ScreenKind::LavelScreen) {}
    static eng::Scene* createScene();
    CREATE_FUNC(LavelScreen);

    bool init() override;

    void SetCatSkin(int skin) override;
    void SetTop(int top) override;
    void SetPupils(int pupils) override;

    // Stand-ins for the map's world until its scene is built: tests put a
    // world layer with plain objects 1..63 here, and hold the cat by the flag.
    eng::Layer* worldLayer = nullptr;
    eng::Sprite* objects[64] = {};
    bool catHeld = false;

    // ===================== Object dispatch and farm =====================
public:
    static constexpr int kObjectCount = 63;
    // Seconds from an object's tap to its dispatch.
    static constexpr float kDispatchDelay = 0.7f;

    // A tapped object that dispatches (1..63, 57 also for the big-tree
    // cluster): remembered in tappedObject, opened 0.7 s later by OpenScreen.
    // A second tap before then keeps the one timer and only changes the object.
    void dispatchObject(int object);
    // The dispatch timer: drops a held cat, then opens tappedObject's row.
    void OpenScreen(float dt);

    // The plots' pictures and ripeness checks from the store, when the map is
    // built (after its objects exist).
    void restoreFarm();
    // After a seed purchase in the farm popup.
    void seedFruit(int kind, int plot);
    // Ripe now: by the checks, the map's build and the farm popup.
    void growFruit(int kind, int plot);
    // The per-frame ripeness checks of plots 1..7, bound with the sown kind.
    void checkTimerToGrow1(int kind);
    void checkTimerToGrow2(int kind);
    void checkTimerToGrow3(int kind);
    void checkTimerToGrow4(int kind);
    void checkTimerToGrow5(int kind);
    void checkTimerToGrow6(int kind);
    void checkTimerToGrow7(int kind);

    int tappedObject = 0;

    // --- provided by the map's scene ---
    // Object k (1..63) on worldLayer; null outside 1..63 or when absent.
    eng::Sprite* objectSprite(int k) const;
    // Drops the cat when the player holds it, exactly as on touch ended;
    // nothing otherwise.
    void dropHeldCat();

private:
    void checkTimerToGrow(int kind, int plot);
    void scheduleRipenessCheck(int kind, int plot);
    void harvest(int plot);
    void openFarmPlot(int plot);
    void launchMiniGame(int game);
    void openShopPage(int page);
    void openPhoneShop();
    void openKitchen();
    // The plot's plant k of its list, logged when absent.
    eng::Sprite* plant(int plot, int k) const;
};
