#include "home/BedRoomView.h"

#include "core/MakeScene.h"

eng::Scene* BedRoomView::createScene() { return makeScene<BedRoomView>(); }

void BedRoomView::SetCatSkin(int) {}
void BedRoomView::SetTop(int) {}
void BedRoomView::SetPupils(int) {}
