#pragma once
// The mini-game menu, pushed over a room or the town map. For now: opening
// it (flags, music, banner), its home button and, in its scroll view, the
// four hospital entries 31..34, which open the reception for a pending visit
// and the paid doctor visit otherwise; the game entries follow.
#include "engine/core/Layer.h"

namespace eng {
class Button;
class Label;
class Ref;
class Scene;
class ScrollView;
class Sprite;
}  // namespace eng

class MiniGameLavelScreen : public eng::Layer {
public:
    static constexpr int kHomeTag = 101;
    static constexpr int kScrollTag = 100;
    static constexpr int kEntries = 34;
    static constexpr int kFirstHospitalEntry = 31;

    static eng::Scene* createScene();
    CREATE_FUNC(MiniGameLavelScreen);
    bool init() override;
    // A hospital entry's badge goes once its visit is pending.
    void update(float dt) override;

    // The top buttons; 101 goes home.
    void buttonCoinCallback(eng::Ref* sender);
    // An entry's icon: the launch runs on the next frame.
    void buttonCallback(eng::Ref* sender);
    void RedirectToGame(float dt);

    eng::ScrollView* scrollView() const { return _scroll; }
    // Entry n (1..34) once built; null otherwise.
    eng::Button* icon(int entry) const;
    eng::Label* title(int entry) const;
    int chosenEntry() const { return _chosen; }
    bool isLaunchPending() const { return _pending; }

private:
    void addHospitalEntries();

    float _sx = 1, _sy = 1;
    eng::Sprite* _background = nullptr;
    eng::ScrollView* _scroll = nullptr;
    eng::Button* _icons[kEntries] = {};
    eng::Label* _titles[kEntries] = {};
    int _chosen = 0;
    bool _pending = false;
};
