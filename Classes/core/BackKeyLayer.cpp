#include "core/BackKeyLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/events/EventListener.h"

using namespace eng;

bool BackKeyLayer::init() {
    if (!Layer::init()) return false;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* event) {
        if (code != EventKeyboard::KeyCode::KEY_BACK) return;
        // Layers below this one keep their screen.
        event->stopPropagation();
        // A pop is applied at the next frame; a second press before then
        // would pop the screen below as well.
        if (_leaving) return;
        _leaving = true;
        onBackKey();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void BackKeyLayer::onBackKey() {
    Director* director = Director::getInstance();
    if (dynamic_cast<Scene*>(getParent()) && director->getSceneStackSize() > 1) director->popScene();
    else removeFromParentAndCleanup(true);
}
