#include "minigames/shell/GameOverScene.h"

// Stand-in until the popup is built.
bool GameOverScene::init() { return Layer::init(); }
void GameOverScene::onEnter() { Layer::onEnter(); }
void GameOverScene::menuRetryCallback(eng::Ref*) {}
void GameOverScene::menuHomeCallback(eng::Ref*) {}
eng::MenuItemImage* GameOverScene::item(int) const { return nullptr; }
