/*
 * Supplies the steps that the treatment screens share: the home button, the parts of the
 * completion and the touch switch. A treatment calls beginCompletion() first and goes on only if
 * it returns true; removeAfterDelay() then looks up the wait in the ailment table.
 */
#include "hospital/TreatmentLayer.h"

#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/NativeInterface.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "hospital/InjuryKind.h"

using namespace eng;

namespace {
constexpr int kMenuZ = 20;
constexpr int kStarZ = 20;
}  // namespace

Vec2 TreatmentLayer::homeButtonPosition() { return Vec2(58.167f - 2 * I5Width, 722.833f); }

void TreatmentLayer::Touch_Disable() {
    _touchesOff = true;
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
}

void TreatmentLayer::Touch_Enable() {
    _touchesOff = false;
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

void TreatmentLayer::onExit() {
    // The dispatcher outlives this layer, so leaving it off would keep the next screen deaf to
    // touches.
    if (_touchesOff) Touch_Enable();
    Layer::onExit();
}

void TreatmentLayer::addHomeButton() {
    _homeButton = MenuItemImage::create("btn_home.png", "btn_home.png", [this](Ref* sender) { buttonAction(sender); });
    _homeButton->setPosition(homeButtonPosition());
    Menu* menu = Menu::createWithItem(_homeButton);
    // With the menu at the origin, the button's position is also its place in the layer.
    menu->setPosition(Vec2::ZERO);
    addChild(menu, kMenuZ);
}

void TreatmentLayer::buttonAction(Ref* sender) {
    PlayExpressionSound = false;
    PlayExpressionSoundHospital = false;
    if (auto* button = dynamic_cast<Node*>(sender)) ScaleInOutEffectOnce(button);
    // Kept last, since removal may destroy the layer.
    removeFromParent();
}

bool TreatmentLayer::beginCompletion() {
    if (_completed) return false;
    _completed = true;
    return true;
}

void TreatmentLayer::showCompletionAd() { NativeInterface::showFullScreenAds(); }

void TreatmentLayer::addStarCollection(const Vec2& at) {
    AddParticle(this, "starCollection.plist", at, /*stopNow=*/false, /*autoRemove=*/true, kStarZ);
}

void TreatmentLayer::markCured() {
    PlayExpressionSoundHospital = false;
    IsTreatMentDone = true;
}

void TreatmentLayer::removeAfterDelay() {
    const InjuryKind* kind = InjuryKind::of(_kind);
    // An unknown kind has no row and gets a delay of 0.
    runAction(Sequence::create(DelayTime::create(kind ? kind->removalDelay : 0), RemoveSelf::create()));
}

void TreatmentLayer::park(Node* node) { node->setPosition(kParking); }

// A window of 2048 by 1536 gives factors of 2 and 2. Until this runs both are 1, so picture()
// needs it first to scale anything.
Size TreatmentLayer::measureWindow() {
    const Size win = Director::getInstance()->getWinSize();
    _sx = win.width / 1024.0f;
    _sy = win.height / 768.0f;
    return win;
}

Sprite* TreatmentLayer::picture(Node* parent, const char* file, const Vec2& position, int z) {
    Sprite* s = createSprite(parent, file, position, 0, z);
    s->setScale(_sx, _sy);
    return s;
}

// Each box is in its own parent's space, so the comparison holds only for nodes whose parents
// share one space.
bool TreatmentLayer::meets(const Node* a, const Node* b) {
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}
