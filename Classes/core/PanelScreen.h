#pragma once
// Base of the screens that hold the status panel: the four home rooms and
// the town map. It records which screen is shown (WhichLavel) and adds the
// screen's own SettingPanal; the shop frame and the panel reach the screen
// below them through it, by kind.
#include "engine/core/Layer.h"

#include "core/ScreenKind.h"

class CatActor;
class SettingPanal;

class PanelScreen : public eng::Layer {
public:
    // The layer, then WhichLavel, then the panel at z 1000: the panel reads
    // WhichLavel to mark this screen's need and disable this screen's button.
    // A screen calls it first in its own init().
    bool init() override;

    ScreenKind kind() const { return _kind; }

    // The node as a panel screen, or null when it is none (or null).
    static PanelScreen* of(eng::Node* node);
    // True when the node is the panel screen of that kind.
    static bool isKind(eng::Node* node, ScreenKind kind);

    // The cat's look, as the wardrobe and the shop frame change it.
    virtual void SetCatSkin(int skin) = 0;
    virtual void SetTop(int top) = 0;
    virtual void SetPupils(int pupils) = 0;

    // The shop frame closed over this screen: the look from WhichCat, TopNo
    // and PupilsNo. A room with a shelf rebuilds the shelf first.
    virtual void refreshAfterShop();

    // The screen's cat, for the layers over it that change its look (the
    // hospital reception sets its ailment slots); null on a screen without one.
    virtual CatActor* roomCat() { return nullptr; }

    // The slots of ailment 1..4 on this screen's cat, as the hospital
    // reception sets them when the cat leaves it. A screen without a cat
    // ignores it.
    virtual void SetAilmentSlots(int ailment, bool shown);

    // The hospital reception closing over this screen: the cat left without
    // a cure, so it shows ailment `kind` (1..4) again.
    virtual void ShowAilmentSlots(int kind) { SetAilmentSlots(kind, true); }
    // The reception after a cured broken-bones visit over the living room;
    // only the living room has anything to do.
    virtual void HideSlot() {}

    SettingPanal* statusPanel = nullptr;

protected:
    explicit PanelScreen(ScreenKind kind) : _kind(kind) {}

    // The horizontal scale about the centre that a screen of this kind ends
    // its build with: on wide screens 0.85, which brings the HUD of the panel
    // and of every popup over the screen (shifted out by 2·I5Width) back
    // inside the design space. init() applies it; a screen that sets its own
    // scale returns 1 here, or the scale it wants.
    virtual float layoutScaleX() const;

private:
    const ScreenKind _kind;
};
