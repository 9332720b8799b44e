#pragma once
// The bathroom, need 1 (health): the toilet, the tub with its shower, towel
// and sponge, the light, the freshener, the paper roll, the mirror photo, the
// sink that leads to the wash basin, and the potion cabinet whose table
// carries the potion shelf. The cat is the room's CatActor; the room adds the
// tub, the toilet and the drinking.
//
// The scene's nodes are open members: the shop frame and the hospital
// reception reach back into the room through them, and so do the tests.
#include <array>
#include <memory>

#include "core/PanelScreen.h"
#include "engine/base/Geometry.h"
#include "home/CatActor.h"
#include "home/RoomPhoto.h"

namespace eng {
class Event;
class Label;
class Menu;
class MenuItemImage;
class ParticleSystemQuad;
class Ref;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace eng

class BathRoom : public PanelScreen {
public:
    static constexpr int kShelfSlots = 15;
    static constexpr int kDrops = 7;
    static constexpr int kToiletMarks = 3;  // flies and smell clouds each
    // Shelf values per slot: column 0 all four needs, 1..4 need n.
    static constexpr int kValueColumns = 5;

    // Tags of the room's switches.
    static constexpr int kOffTag = 10;     // light on, seat closed, table closed
    static constexpr int kOnTag = 20;      // light off, seat open, table open
    static constexpr int kHeldTag = 10;    // towel, sponge
    static constexpr int kShowerRunning = 10;

    BathRoom() : PanelScreen(ScreenKind::BathRoom) {}
    ~BathRoom() override;
    static eng::Scene* createScene();
    CREATE_FUNC(BathRoom);
    bool init() override;
    // The cat's walk step.
    void update(float dt) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    // --- potion shelf ---
    // Rebuilds the shelf from the inventory (at the build and after the shop frame).
    virtual void addBottles();
    // The arrows: tag 0 turns the row left, 1 right.
    void buttonAction(eng::Ref* sender);
    void refreshAfterShop() override;

    // --- the mirror photo ---
    void CapturePic(float dt);

    // --- the cat, as the room names it ---
    void SetCatSkin(int skin) override;
    void SetTop(int top) override;
    void SetPupils(int pupils) override;
    void NormalAnimation();
    void RandomAnimation();
    void activityAnimation();
    void ShowHint();
    void HideHint();
    void CatWalk();
    void CatWalkBoring();
    void CatWalkToilet();
    void CatPick();
    void CatPickToilet();
    void CatPickBathRoom();
    void TapAnimation();

    // --- activities ---
    void changeCatToiletFlag(float dt);
    void animationBathRoom();
    void animationShower();
    void StartSound(float dt);
    void StartSoundShower(float dt);
    void TowelAnimation(float dt);

    // The cat; its skeleton is `cat` below.
    std::unique_ptr<CatActor> catActor;
    CatActor* roomCat() override { return catActor.get(); }
    void SetAilmentSlots(int ailment, bool shown) override;
    eng::SkeletonAnimation* cat = nullptr;

    eng::Vec2 touchPoint;
    bool isInTub = false;
    std::array<eng::Sprite*, kDrops> drops{};
    std::array<eng::Sprite*, kToiletMarks> flies{};
    std::array<eng::Sprite*, kToiletMarks> smells{};

    eng::Sprite* background = nullptr;
    eng::Sprite* darkOverlay = nullptr;
    eng::Sprite* tubBack = nullptr;
    eng::Sprite* tubFront = nullptr;
    eng::Sprite* shower = nullptr;
    eng::Sprite* mirrorBack = nullptr;
    eng::Sprite* mirrorGlass = nullptr;
    eng::Sprite* mirrorFront = nullptr;
    eng::Sprite* sink = nullptr;
    eng::Sprite* lightSwitch = nullptr;
    eng::Sprite* toiletSeat = nullptr;
    eng::Sprite* cistern = nullptr;
    eng::Sprite* flushLever = nullptr;
    eng::Sprite* flushKnob = nullptr;
    eng::Sprite* paperRoll = nullptr;
    eng::Sprite* towelHanger = nullptr;
    eng::Sprite* towel = nullptr;
    eng::Sprite* potionCabinet = nullptr;
    eng::Sprite* freshener = nullptr;
    eng::Sprite* sponge = nullptr;
    eng::ParticleSystemQuad* showerParticles = nullptr;
    eng::ParticleSystemQuad* soapParticles = nullptr;

    // The potion table and its shelf.
    eng::Sprite* potionTable = nullptr;
    eng::MenuItemImage* arrowLeft = nullptr;
    eng::MenuItemImage* arrowRight = nullptr;
    eng::Menu* shelfMenu = nullptr;
    eng::Sprite* shopButtonCabinet = nullptr;
    eng::Sprite* shopButtonTable = nullptr;
    // Slots 1..15; index 0 unused, null when empty.
    std::array<eng::Sprite*, kShelfSlots + 1> bottles{};
    std::array<eng::Sprite*, kShelfSlots + 1> badges{};
    std::array<std::array<int, kValueColumns>, kShelfSlots + 1> shelfValues{};
    int shelfCount = 0;
    int shelfLastSlot = 0;
    int selectedSlot = 0;
    eng::Vec2 selectedHome;

    bool isRubSoundPlaying = false;
    unsigned rubSoundId = 0;
    bool isScrubAnimating = false;
    bool isShowerOn = false;

    // The mirror's reflection.
    RoomPhoto mirrorPhoto{RoomPhoto::BathRoom()};

private:
    // Build.
    void buildScene();
    void buildDrops();
    void applyStoredLight();

    // Touches.
    bool popupOpen() const;
    void convertTouch(eng::Touch* touch);
    void pickCat();
    void floorTapOrFace();
    void dragCat();
    void releaseCat();
    void goToWashBasin();
    void openPotionShop();

    // Activities.
    void toiletSeatTapped();
    // The sit with its approach time; the way it was drawn, 1..3.
    int toiletSit(float approach);
    void flush();
    void putInTub();
    void toggleShower();
    void takeTowel();
    void dragTowel();
    void putTowelBack();
    void pickSponge();
    void dragSponge();
    void putSpongeBack();
    void toggleLight();
    void spray();
    void tearPaper();
    void setDropsVisible(bool visible);
    void showDress(bool shown);
    void stopWalking();

    // Potion table.
    void toggleTable();
    void setCatAside();
    bool selectBottle();
    void dropBottle();
    void drink(int slot);
    void useUp(int slot);
    void emptySlot(int slot);
    eng::Vec2 mouthOnTable() const;
    void applyShelfVisibility();

    bool catSleeping() const;
    bool catIdle() const;

    eng::Vec2 _tablePoint;  // the touch in the table's space
};
