#include "minigames/shell/PauseScene.h"

#include "core/MakeScene.h"

// Stand-in until the popup is built.
eng::Scene* PauseScene::createScene() { return makeScene<PauseScene>(); }
bool PauseScene::init() { return Layer::init(); }
void PauseScene::buttonCallback(eng::Ref*) {}
eng::MenuItemImage* PauseScene::item(int) const { return nullptr; }
