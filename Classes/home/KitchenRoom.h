#pragma once
// The kitchen, need 2 (food). The fridge raises the food table with the shelf
// of owned foods; the upper drawer raises the baking table, whose four
// ingredients open the baking corner; the dough bakes in the oven into bread.
// Trash, drawers, the light, a pan, a teapot and five utensils are toys. The
// cat is the kitchen's CatActor; the room forwards its named operations.
//
// Node members stay open: the shop frame, the hospital reception and the
// baking corner reach into the room, and so do the tests.
#include <cstdint>
#include <memory>
#include <string>

#include "core/PanelScreen.h"
#include "engine/base/Geometry.h"
#include "home/RoomShelf.h"

namespace eng {
class Event;
class Menu;
class MenuItemImage;
class ProgressTimer;
class Ref;
class Scene;
class Sprite;
class Touch;
}  // namespace eng
class CatActor;

class KitchenRoom : public PanelScreen {
public:
    static constexpr int kFoods = 60;          // food items 1..60, one shelf slot each at most
    static constexpr int kShelfColumns = 5;    // columns 0..4 of a food's values
    static constexpr int kDrawers = 3;
    static constexpr int kTrash = 3;
    static constexpr int kUtensils = 5;
    // The five ingredients of the upper shelf, by index into ingredientsA / B.
    enum Ingredient { kBowlBack, kBowlFront, kFlour, kWater, kBlender, kIngredients };
    // The dough's tag: on the plate (or eaten), held, in the oven, baked bread held.
    enum DoughTag { kDoughOnPlate = 10, kDoughHeld = 20, kDoughInOven = 30, kBreadHeld = 40 };

    KitchenRoom();
    ~KitchenRoom() override;
    static eng::Scene* createScene();
    CREATE_FUNC(KitchenRoom);
    bool init() override;
    // The cat's walk step.
    void update(float dt) override;

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    // All input of the app on or off (the shared dispatcher).
    static void Touch_Enable();
    static void Touch_Disable();

    // --- food shelf ---
    // Rebuilds the shelf from the inventory; the argument is not used.
    virtual void addFruits(float unused);
    // The shelf's arrows: tag 0 back, tag 1 next.
    void buttonAction(eng::Ref* sender);
    void refreshAfterShop() override;

    // --- baking ---
    // 1: the baking corner closed early, put the baking table away; any other
    // value: the dough is ready on the plate and the oven stands open.
    void changeTable(int mode);

    // --- the cat ---
    void NormalAnimation();
    void RandomAnimation();
    void ShowHint();
    void HideHint();
    void activityAnimation();
    void StillAnimation();
    void TapAnimation();
    void CatPick();
    void SetCatSkin(int skin) override;
    void SetTop(int top) override;
    void SetPupils(int pupils) override;
    CatActor* roomCat() override { return _cat.get(); }
    void SetAilmentSlots(int ailment, bool shown) override;

    // The step of the touch-began routing that took the last touch: "guard",
    // "trash", "cat", "drawer", "dough", "ovenDoor", "lightSwitch",
    // "ingredient", "upperDrawer", "shopButtonFridge", "shopButtonTable",
    // "shelf", "fridge", "pan", "teapot", "utensil"; "" when none did.
    const std::string& lastRoute() const { return _lastRoute; }

    eng::Sprite* background = nullptr;
    eng::Vec2 touchPoint;
    eng::Sprite* drawers[kDrawers] = {};
    eng::Sprite* dustbinBack = nullptr;
    eng::Sprite* dustbinFront = nullptr;
    eng::Sprite* fridgeInside = nullptr;
    // Shown: the fridge is closed.
    eng::Sprite* fridgeDoor = nullptr;
    eng::Sprite* ovenOpen = nullptr;
    // Shown: the oven is closed (tag 10; 20 open).
    eng::Sprite* ovenDoor = nullptr;
    eng::Sprite* oven = nullptr;
    eng::ProgressTimer* ovenGauge = nullptr;
    eng::Sprite* teapot = nullptr;
    eng::Sprite* pan = nullptr;
    eng::Sprite* fridgeBasket = nullptr;
    // Tag 10 on, 20 off.
    eng::Sprite* lightSwitch = nullptr;
    eng::Sprite* foodTable = nullptr;
    eng::Sprite* bakingTable = nullptr;
    eng::MenuItemImage* arrowLeft = nullptr;
    eng::MenuItemImage* arrowRight = nullptr;
    eng::Menu* shelfMenu = nullptr;
    // Shelf slots 1..60 (index 0 unused); null when empty.
    eng::Sprite* foods[kFoods + 1] = {};
    eng::Sprite* badges[kFoods + 1] = {};
    // Each slot's copy of its food's values, taken when the shelf is built.
    int32_t shelfValues[kFoods + 1][kShelfColumns] = {};
    int shelfCount = 0;
    int selectedSlot = 0;  // 0: none
    eng::Vec2 selectedHome;  // in the food table's space
    int shelfLastSlot = 0;
    // A table is up; the kitchen's food-hint idle list reads it.
    bool isTableUp = false;
    eng::Sprite* utensils[kUtensils] = {};
    eng::Sprite* utensilRail = nullptr;
    eng::Sprite* upperDrawerOpen = nullptr;
    // Shown: the upper drawer is closed.
    eng::Sprite* upperDrawerClosed = nullptr;
    eng::Sprite* darkOverlay = nullptr;
    eng::Sprite* shopButtonFridge = nullptr;
    eng::Sprite* shopButtonTable = nullptr;
    eng::Sprite* trash[kTrash] = {};
    // The ingredients; set B stays hidden and guards the shelf places.
    eng::Sprite* ingredientsA[kIngredients] = {};
    eng::Sprite* ingredientsB[kIngredients] = {};
    eng::Sprite* dough = nullptr;
    eng::Sprite* breadPlate = nullptr;
    // The steam has come for the bread now in the oven.
    bool isSteamShown = false;

private:
    void buildScene();
    void placeTrash();
    void applyLightAtBuild();
    bool popupOpen() const;
    bool catSleeps() const;
    eng::Vec2 tableSpace(const eng::Vec2& roomPoint) const;

    // Routing steps of a touch that begins; true when the step takes it.
    bool takeTrash(const eng::Vec2& p);
    bool takeCat(const eng::Vec2& p);
    bool takeDrawer(const eng::Vec2& p);
    bool takeDough(const eng::Vec2& p);
    bool takeOvenDoor(const eng::Vec2& p);
    bool takeLightSwitch(const eng::Vec2& p);
    bool takeIngredient(const eng::Vec2& p);
    bool takeUpperDrawer(const eng::Vec2& p);
    bool takeShopButtonFridge(const eng::Vec2& p);
    bool takeShopButtonTable(const eng::Vec2& p);
    bool takeShelf(const eng::Vec2& p);
    bool takeFridge(const eng::Vec2& p);
    bool takePan(const eng::Vec2& p);
    bool takeTeapot(const eng::Vec2& p);
    bool takeUtensil(const eng::Vec2& p);

    // The cat while a table is up, and back.
    void setCatAside();
    void giveCatBack();
    void stopCatWalk();
    void openFridge();
    void closeFridge();
    void raiseBakingTable();
    void lowerBakingTable();
    void openShop();

    // Shelf.
    void clearShelf();
    void showSeenSlots();
    void turnShelf(RoomShelf::Turn turn);
    void dropFood();
    void eatFood(int slot);
    void catchToothache();
    void countDown(int slot);
    void sendFoodHome(int slot);

    // Trash, ingredients, dough.
    void dropTrash(int k);
    void spitTrash(eng::Sprite* piece);
    void dropIngredients();
    void putIngredientsAway();
    void openBakingCorner();
    void dropDough();
    void bake();
    void putBreadInOven();
    void doughToPlate();
    void eatBread();
    void refuse();

    std::unique_ptr<CatActor> _cat;
    std::string _lastRoute;
    eng::Vec2 _tablePoint;  // the last touch in the food table's space
};
