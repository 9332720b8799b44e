#include "home/LivingroomView.h"

#include "core/MakeScene.h"

eng::Scene* LivingroomView::createScene() { return makeScene<LivingroomView>(); }

void LivingroomView::SetCatSkin(int) {}
void LivingroomView::SetTop(int) {}
void LivingroomView::SetPupils(int) {}
void LivingroomView::HideSlot() {}
