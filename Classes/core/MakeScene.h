#pragma once
// The one body of every screen's createScene: a new scene holding a new,
// initialised layer of the screen (an empty scene when the layer's
// initialisation fails).
#include "engine/core/Scene.h"

template <class Screen>
eng::Scene* makeScene() {
    eng::Scene* scene = eng::Scene::create();
    if (Screen* layer = Screen::create()) scene->addChild(layer);
    return scene;
}

// The same on a scene with a physics world.
template <class Screen>
eng::Scene* makePhysicsScene() {
    eng::Scene* scene = eng::Scene::createWithPhysics();
    if (Screen* layer = Screen::create()) scene->addChild(layer);
    return scene;
}

// A layer its opener allocates and initialises itself (the classes that have
// no create), handed to reference counting; null when its initialisation fails.
template <class T>
T* makeInPlace() {
    T* layer = new T();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
