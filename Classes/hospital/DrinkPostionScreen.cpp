/*
 * Shows a card offering the potion for the pending ailment, and either closes or sells it. The
 * ailment is read from the global whichInjary, both for the picture in init() and again when
 * paying. A successful payment makes that ailment the one pending visit and puts the reception
 * into this layer's parent; too few coins bring up the coin popup there instead. In both cases
 * this layer then removes itself.
 */
#include "hospital/DrinkPostionScreen.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/MakeScene.h"
#include "core/NativeInterface.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "hospital/HospitalRecepScreen.h"
#include "hospital/InjuryKind.h"
#include "shop/OutOfCoinPopUp.h"

using namespace eng;

namespace {
constexpr float kShrink = 0.2f;
constexpr float kPotionRaise = 30;
const Vec2 kClose(670, 543);
const Vec2 kPay(512, 278);
// The menu lies above card and potion, so the buttons are drawn over them.
constexpr int kContentZ = 2;
constexpr int kMenuZ = 3;
}  // namespace

bool DrinkPostionScreen::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    _sx = win.width / 1024.0f;
    _sy = win.height / 768.0f;
    const Vec2 centre(win.width / 2, win.height / 2);

    createSprite(this, "bg_overlay.png", Vec2(512, 384), 0, 0);
    _card = Sprite::create("bg_visit_doctor.png");
    _card->setPosition(centre);
    _card->setScale(_sx, _sy);
    addChild(_card, kContentZ);
    _potion = Sprite::create("Poision_12.png");
    // With no known ailment the potion keeps the picture it was created with.
    if (const InjuryKind* kind = InjuryKind::of(whichInjary)) _potion->setTexture(kind->potionPicture);
    _potion->setPosition(centre + Vec2(0, kPotionRaise));
    _potion->setScale(_sx, _sy);
    addChild(_potion, kContentZ);

    _close = createImageItem("fw_indicator_close.png", Vec2(kClose.x * _sx, kClose.y * _sy), _sx, kButtonTag,
                             [this](Ref* sender) { menuHomeCallback(sender); });
    _pay = createImageItem("btn_skip_sleep.png", Vec2(kPay.x * _sx, kPay.y * _sy), _sx, kButtonTag,
                           [this](Ref* sender) { menuCoinCallback(sender); });
    _menu = Menu::create(_close, _pay);
    _menu->setPosition(Vec2::ZERO);
    addChild(_menu, kMenuZ);
    return true;
}

void DrinkPostionScreen::menuHomeCallback(Ref* sender) {
    AudioEngine::getInstance().playEffect("btn.mp3");
    // Also when another ailment is pending: the menu's free entry brings it back.
    whichInjary = 0;
    auto* item = dynamic_cast<Node*>(sender);
    if (!item || item->getTag() != kButtonTag) return;
    // All three shrink together for 0.2 s. The layer itself waits just as long before removing
    // itself, otherwise the shrinking would be cut off.
    for (Node* node : {static_cast<Node*>(_card), static_cast<Node*>(_potion), static_cast<Node*>(_menu)})
        node->runAction(ScaleTo::create(kShrink, 0));
    runAction(Sequence::create(DelayTime::create(kShrink), RemoveSelf::create()));
}

void DrinkPostionScreen::menuCoinCallback(Ref*) {
    // During the close's shrink whichInjary is 0 already: a press then would
    // take the coins and open nothing.
    if (!InjuryKind::isKnown(whichInjary)) return;
    AudioEngine::getInstance().playEffect("btn.mp3");
    // Looked up before any coins are taken, since both outcomes need somewhere to put the next
    // screen. The local pointer also stays usable when this layer leaves the tree.
    Node* parent = getParent();
    if (!parent) return;

    // A balance equal to the price is enough. This branch returns before anything is deducted or
    // any visit changed.
    if (NativeInterface::GetCoins() < kPrice) {
        isOpenFromMinigame = true;
        if (OutOfCoinPopUp* popup = makeInPlace<OutOfCoinPopUp>()) parent->addChild(popup, kPopupZOrder, kPopupTag);
        removeFromParent();
        return;
    }
    NativeInterface::DeductCoins(kPrice);
    // Clearing has to come first: the other way round it would also wipe the visit just bought.
    InjuryKind::clearAllVisits();
    InjuryKind::setVisitPending(whichInjary, true);
    IsTreatMentDone = false;
    popUpNumber = 5;
    if (HospitalRecepScreen* reception = HospitalRecepScreen::create())
        parent->addChild(reception, kPopupZOrder, kPopupTag);
    else
        log("DrinkPostionScreen: the reception could not be built");
    // Comes last, because leaving the parent may destroy this layer; nothing after it touches a
    // member.
    removeFromParent();
}
