#pragma once
// A treatment layer on its own in the running scene, and a finger that
// drags a tool from its icon so that the tool's working point lands where
// the test says.
#include "HospitalFixture.h"

#include "core/MakeScene.h"
#include "engine/core/EventDispatcher.h"

namespace hospital_testing {

class TreatmentFixture : public HospitalFixture {
protected:
    template <class T>
    T* show(T* layer) {
        stage()->addChild(layer, 99, kTreatmentTag);
        return layer;
    }

    // Touch down on the node's visible centre (an icon, a piece).
    void press(const eng::Node* node) {
        finger = onScreen(node);
        touchDown(finger.x, finger.y);
        step(1);
    }
    void moveTo(const eng::Vec2& p) {
        finger = p;
        touchMove(p.x, p.y);
        step(1);
    }
    // The finger where `offset` from it lands on the node's centre.
    void aim(const eng::Node* node, const eng::Vec2& offset, int moves = 1) {
        const eng::Vec2 target = world(node) - offset;
        for (int i = 0; i < moves; ++i) moveTo(target + eng::Vec2(float(i % 2), 0));
    }
    void lift() {
        touchUp(finger.x, finger.y);
        step(1);
    }
    static bool touchesOn() { return eng::Director::getInstance()->getEventDispatcher()->isEnabled(); }
    static std::string animation(eng::SkeletonAnimation* cat) {
        eng::TrackEntry* e = cat->getCurrent(0);
        return e && e->getAnimation() ? e->getAnimation()->getName() : "";
    }
    static bool removed(eng::Node* layer) { return layer->getParent() == nullptr; }

    eng::Vec2 finger;
};

}  // namespace hospital_testing
