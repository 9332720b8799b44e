#pragma once
// A layer that leaves on the back key: at the root of a pushed scene it pops
// that scene, over a screen it removes itself. The stand-ins of the screens
// still to be built derive from it, so the screen below never stays covered.
#include "engine/core/Layer.h"

class BackKeyLayer : public eng::Layer {
public:
    bool init() override;

protected:
    // Only the topmost such layer hears the key, and only once.
    virtual void onBackKey();

private:
    bool _leaving = false;
};
