#pragma once
// Base of the four treatment layers the reception opens over itself (tag 999
// at z 99): the home button, the pieces of the completion every treatment
// shares, and the switch of the shared event dispatcher that the dentist and
// the fever bed use while a tool works on its own.
#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"

namespace eng {
class MenuItemImage;
class Node;
class Ref;
class Sprite;
}  // namespace eng

class TreatmentLayer : public eng::Layer {
public:
    // The engine's one event dispatcher, which every screen shares: while it
    // is off no touch reaches any screen.
    void Touch_Disable();
    void Touch_Enable();
    bool touchesSwitchedOff() const { return _touchesOff; }

    // A layer that switched touches off and leaves the stage before its own
    // timer switches them on (the reception closing over it) switches them on.
    void onExit() override;

    // Home button: both mute flags cleared, the press bounce, and the layer
    // leaves at once; the ailment stays as it was.
    void buttonAction(eng::Ref* sender);

    // The completion has run (it runs once).
    bool isCompleted() const { return _completed; }
    eng::MenuItemImage* homeButton() const { return _homeButton; }

protected:
    explicit TreatmentLayer(int kind) : _kind(kind) {}

    // "btn_home.png" in a menu at z 20, at the top-left corner of the inset screen.
    void addHomeButton();

    // The completion's shared steps; each treatment calls them in its own order.
    // False when the completion has run already (then the caller stops).
    bool beginCompletion();
    void showCompletionAd();
    // "starCollection.plist", running, removed when finished, z 20.
    void addStarCollection(const eng::Vec2& at);
    // PlayExpressionSoundHospital cleared, IsTreatMentDone set.
    void markCured();
    // The layer removes itself after its kind's delay.
    void removeAfterDelay();

    // The home button's place: (58.167 − 2·I5Width, 722.833).
    static eng::Vec2 homeButtonPosition();

    // Where pieces wait, far off the screen, until they are used.
    static constexpr eng::Vec2 kParking{100000, 100000};
    static void park(eng::Node* node);
    // A dragged tool's marker meets a target: their boxes in the parent's space overlap.
    static bool meets(const eng::Node* a, const eng::Node* b);

    // The window over the design space, per axis; measureWindow() sets them
    // from the director and returns the window's size.
    eng::Size measureWindow();
    float _sx = 1, _sy = 1;
    // A picture made with createSprite and scaled by (_sx, _sy).
    eng::Sprite* picture(eng::Node* parent, const char* file, const eng::Vec2& position, int z = 0);

private:
    const int _kind;
    bool _touchesOff = false;
    bool _completed = false;
    eng::MenuItemImage* _homeButton = nullptr;
};
