#pragma once
// The mini-game menu, pushed over a room or the town map: the games' icons
// and the four hospital entries in a scroll view, the coin balance, and the
// home, achievements and leaderboard buttons. A game icon launches its game
// through the sleep rule; a hospital entry opens the reception for a pending
// visit and the paid doctor visit otherwise.
#include "engine/core/Layer.h"

namespace eng {
class Button;
class Event;
class Label;
class Menu;
class MenuItemImage;
class Ref;
class Scene;
class ScrollView;
class Sprite;
class Touch;
}  // namespace eng

class MiniGameLavelScreen : public eng::Layer {
public:
    static constexpr int kHomeTag = 101;
    static constexpr int kAchievementsTag = 102;
    static constexpr int kLeaderboardTag = 103;
    static constexpr int kScrollTag = 100;
    static constexpr int kEntries = 34;
    static constexpr int kFirstHospitalEntry = 31;
    // Below this the cat is too tired to play: the skip-sleep popup first.
    static constexpr int kTiredSleep = 24;

    static eng::Scene* createScene();
    CREATE_FUNC(MiniGameLavelScreen);
    bool init() override;
    // A hospital entry's badge goes once its visit is pending; the coin label
    // follows the balance.
    void update(float dt) override;

    // The top buttons: 101 goes home, 102 and 103 open the games service.
    void buttonCoinCallback(eng::Ref* sender);
    // An entry's icon: the launch runs on the next frame.
    void buttonCallback(eng::Ref* sender);
    void RedirectToGame(float dt);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    eng::ScrollView* scrollView() const { return _scroll; }
    // Entry n (1..34) once built; null otherwise.
    eng::Button* icon(int entry) const;
    eng::Label* title(int entry) const;
    // Tag 101, 102 or 103; null otherwise.
    eng::MenuItemImage* topButton(int tag) const;
    eng::Label* coinLabel() const { return _coinLabel; }
    eng::Sprite* background() const { return _background; }
    eng::Sprite* titleSprite() const { return _title; }
    eng::Sprite* coinBox() const { return _coinBox; }
    int chosenEntry() const { return _chosen; }
    bool isLaunchPending() const { return _pending; }
    const eng::Vec2& lastTouch() const { return _touch; }

private:
    void addTopBar();
    void addScrollView();
    void addEntry(int n);
    // The car race has no place in the menu; the last game takes its slot.
    void moveCarRaceOut();
    void openHospitalEntry(int kind);

    float _sx = 1, _sy = 1;
    eng::Sprite* _background = nullptr;
    eng::Sprite* _title = nullptr;
    eng::Sprite* _coinBox = nullptr;
    eng::Menu* _topMenu = nullptr;
    eng::MenuItemImage* _topButtons[3] = {};
    eng::Label* _coinLabel = nullptr;
    eng::ScrollView* _scroll = nullptr;
    eng::Button* _icons[kEntries] = {};
    eng::Label* _titles[kEntries] = {};
    int _chosen = 0;
    bool _pending = false;
    eng::Vec2 _touch;
};
