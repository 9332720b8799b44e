/*
 * Builds two rows of five sprites with shadows and drives both through shared code; a Row record
 * carries what differs, such as tags, heights, storage keys and globals. A tap on an item goes
 * from onTouchBegan to tryItem, which dresses the button, raises the item, and remembers the row
 * in _mode and the number in the row's tried field. A later tap on the button lets buy read that
 * pair back. Stored keys hold what is owned and in use, and the globals mirror the choice.
 */
#include "shop/MobileShop.h"

#include <cstdio>

#include "engine/actions/MoveActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/labels/Label.h"
#include "engine/storage/UserDefault.h"
#include "engine/nodes/Sprite.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/StoreKeys.h"
#include "shop/ShopPurchase.h"

using namespace eng;

namespace {

constexpr float kBackdropStretch = 1.25f;
const float kColumnX[MobileShop::kItems] = {188.194f, 353.196f, 518.197f, 683.198f, 848.2f};
const char* const kPhoneNames[MobileShop::kItems] = {"Classic Black Phone", "Emerald Green Phone",
                                                     "Sony White Phone", "Strawberry Red Phone", "High Blue Phone"};
// Indexed by number minus one: item 3 costs kPrices[2], which is 250. Both rows share these
// prices.
const int kPrices[MobileShop::kItems] = {0, 100, 250, 400, 550};
constexpr float kRaise = 20.0f;
constexpr float kRaisedShadow = 0.85f;
constexpr float kMoveTime = 0.3f;
constexpr const char* kPricePicture = "bg_display.png";
const Color3B kPriceColour(255, 230, 0);

std::string phoneText(int n) { return MobileShop::phoneName(n); }
std::string ringtoneText(int n) { return "Ringtone " + std::to_string(n); }

}  // namespace

int MobileShop::price(int n) { return valid(n) ? kPrices[n - 1] : 0; }

const char* MobileShop::phoneName(int n) { return valid(n) ? kPhoneNames[n - 1] : ""; }

bool MobileShop::init() {
    if (!ShopLayer::init()) return false;
    _window = Director::getInstance()->getWinSize();
    // Positions are written for a 1024 by 768 design; a window of 2048 by 1536 gives a scale of 2
    // on both axes.
    _scale = Vec2(_window.width / 1024.0f, _window.height / 768.0f);
    _chrome = ShopChrome::build(this, kBackdropStretch, [this](Ref* sender) { buttonAction(sender); });

    createSprite(this, "bg_mobile_store.png", Vec2(_window.width / 2, _window.height / 2), 0, 0);
    auto addItem = [this](const std::string& picture, float x, float y, int tag) {
        Sprite* s = createSprite(this, picture, Vec2(x * _scale.x, y * _scale.y), tag, 0);
        s->setScale(_scale.x);
        return s;
    };
    for (int n = 1; n <= kItems; ++n) {
        // The shadow goes in before its phone at the same z order, so the phone is drawn over it.
        _phoneShadows[n - 1] = addItem("mobile_shadow.png", kColumnX[n - 1], 481, n);
        char phone[32];
        std::snprintf(phone, sizeof phone, "mobile_%d_off.png", n);
        _phones[n - 1] = addItem(phone, kColumnX[n - 1], 527.084f, n);
    }
    for (int n = 1; n <= kItems; ++n) {
        _ringShadows[n - 1] = addItem("mobile_shadow.png", kColumnX[n - 1], 258, n);
        _rings[n - 1] = addItem("mobile_ring_" + std::to_string(n) + ".png", kColumnX[n - 1], 288, kItems + n);
    }
    const Vec2 below(_window.width / 2, 68 * _scale.y);
    _marker = createSprite(this, "shop_on.png", below, 0, 0);
    _marker->setScale(_scale.x);
    _marker->setVisible(false);
    _buy = createSprite(this, kPricePicture, below, 0, 0);
    _buy->setScale(_scale.x, _scale.y);
    _buy->setVisible(false);
    _priceLabel =
        createLabelWithTTF(this, "100", kShopFont, Vec2(615 * _scale.x, 68 * _scale.y), 25, kPriceColour, 0, 0);
    _priceLabel->setVisible(false);
    _nameLabel = createLabelWithTTF(this, kPhoneNames[0], kShopFont, Vec2(475 * _scale.x, 68 * _scale.y), 18,
                                    Color3B::WHITE, 0, 0);
    _nameLabel->setScale(_scale.x);
    _nameLabel->setVisible(false);

    // The rows point at this object's own arrays and tried fields, so they must be filled before
    // raiseInUse and are valid only while this object lives. An item's tag doubles as its state:
    // phone 3 is 3 at rest and 13 raised, ringtone 2 is 7 at rest and 17 raised.
    _rows[0] = {kPhone,   _phones,          _phoneShadows, 0,        10,          528,  548,
                StoreKeys::isMobile, StoreKeys::kMobile, &WhichMobile, &_triedPhone, "TopNo--%d", phoneText};
    _rows[1] = {kRingtone, _rings,          _ringShadows, kItems,   15,          288,  308,
                StoreKeys::isMusic, StoreKeys::kMusic, &WhichMusic, &_triedRingtone, "MusicNo--%d", ringtoneText};

    scheduleUpdate();
    raiseInUse(_rows[0]);
    raiseInUse(_rows[1]);
    return true;
}

void MobileShop::update(float) { _chrome.showBalance(); }

// The item in use stands raised at opening; a stored number that is no item
// raises nothing.
void MobileShop::raiseInUse(const Row& r) {
    // A missing key counts as item 1, so a new player sees the first item raised.
    const int n = UserDefault::getInstance().getIntegerForKey(r.inUseKey, 1);
    if (!valid(n)) {
        log("phone shop: %s %d is no item; none raised", r.inUseKey, n);
        return;
    }
    Sprite* item = r.items[n - 1];
    item->setPositionY(item->getPositionY() + kRaise);
    r.shadows[n - 1]->setScale(kRaisedShadow * _scale.x);
    // The raised tag makes a later tap on this item fail the rest check in raise, so it is not
    // lifted twice.
    item->setTag(r.raisedTag + n);
    _marker->setVisible(true);
    _nameLabel->setVisible(true);
    _nameLabel->setString(r.name(n));
}

// Needs n in 1..5, which ShowMobile and ShowMusic check first.
void MobileShop::raise(const Row& r, int n) {
    Sprite* item = r.items[n - 1];
    // Refuses unless the last touch lies on the item, the item has stopped moving, and its tag
    // says it is at rest.
    if (!item->getBoundingBox().containsPoint(_touchPoint) || item->getNumberOfRunningActions() ||
        item->getTag() != r.restTag + n)
        return;
    // All five are sent to a definite height, so whichever item was up comes down without anyone
    // having to remember it. Running moves are stopped first so that two never pull on one sprite.
    for (int k = 1; k <= kItems; ++k) {
        const bool up = k == n;
        Sprite* other = r.items[k - 1];
        other->stopAllActions();
        other->runAction(MoveTo::create(kMoveTime, Vec2(other->getPositionX(), up ? r.raisedY : r.restY)));
        r.shadows[k - 1]->runAction(ScaleTo::create(kMoveTime, (up ? kRaisedShadow : 1.0f) * _scale.x));
        other->setTag((up ? r.raisedTag : r.restTag) + k);
    }
    _marker->setVisible(true);
    _nameLabel->setVisible(true);
    _nameLabel->setString(r.name(n));
}

void MobileShop::ShowMobile(int n) {
    if (valid(n)) raise(_rows[0], n);
}

void MobileShop::ShowMusic(int n) {
    if (!valid(n)) return;
    // One preview at a time: the last one stops when another ringtone is tapped.
    AudioEngine& audio = AudioEngine::getInstance();
    // The preview starts even when raise then refuses, so tapping an already raised ringtone plays
    // it again from the start.
    audio.stopEffect(_preview);
    _preview = audio.playEffect("mobile_ringtone_" + std::to_string(n) + ".mp3");
    raise(_rows[1], n);
}

bool MobileShop::onTouchBegan(Touch* touch, Event*) {
    const Vec2& p = keepTouch(touch);
    // While a popup lies over the shop the touch is claimed but does nothing here, so nothing
    // beneath can be bought or tried.
    if (getChildByTag(kPopupTag)) return true;
    AudioEngine& audio = AudioEngine::getInstance();
    if (_buy->getBoundingBox().containsPoint(p)) {
        audio.playEffect("btn.mp3");
        buy();
    }
    for (const Row& r : _rows) {
        for (int n = 1; n <= kItems; ++n) {
            if (r.items[n - 1]->getBoundingBox().containsPoint(p)) {
                tryItem(r, n);
                // Ends the search of this row only; the other row is still checked.
                break;
            }
        }
    }
    return true;
}

void MobileShop::tryItem(const Row& r, int n) {
    AudioEngine::getInstance().playEffect("btn.mp3");
    // The log line serves as a format string, so each row's text must hold exactly one %d.
    log(r.logLine, n);
    UserDefault& store = UserDefault::getInstance();
    const bool owned = store.getBoolForKey(r.ownedKey(n));
    // The button picture depends on two stored facts, whether the item is owned and whether it is
    // the one in use; the price text is shown only for items not yet owned.
    _buy->setTexture(ShopPurchase::buttonPicture(owned, store.getIntegerForKey(r.inUseKey) == n, kPricePicture));
    _priceLabel->setVisible(!owned);
    if (r.mode == kPhone) ShowMobile(n);
    else ShowMusic(n);
    // From here the button acts on this item: trying phone 2 and then ringtone 4 leaves phone 2 in
    // its own field, but buy works on ringtone 4.
    _mode = r.mode;
    *r.tried = n;
    _buy->setVisible(true);
    if (n > 1) _priceLabel->setString(std::to_string(price(n)));
}

void MobileShop::buy() {
    // Before the first try there is no item to act on.
    if (_mode == kNothingTried) return;
    const Row& r = row(_mode);
    const int n = *r.tried;
    UserDefault& store = UserDefault::getInstance();
    const bool owned = store.getBoolForKey(r.ownedKey(n));
    // An owned item skips the price check and is simply selected. One not owned must be numbered
    // 2..5 and affordable, or nothing is stored; phone 3, for example, is checked against 250.
    if (!owned && (n < 2 || n > kItems || !ShopPurchase::affordable(this, price(n), kOutOfCoinsZ))) return;
    // The item and the choice go in first: the deduction's flush saves them too.
    if (!owned) store.setBoolForKey(r.ownedKey(n), true);
    // Storage and the global change together, for a purchase and for a plain selection alike.
    store.setIntegerForKey(r.inUseKey, n);
    *r.inUse = n;
    if (!owned) {
        ShopPurchase::pay(this, price(n));
        _priceLabel->setVisible(false);
    }
    _buy->setTexture("shop_on.png");
}

void MobileShop::buttonAction(Ref* sender) {
    PlayExpressionSound = false;
    AudioEngine::getInstance().playEffect("btn.mp3");
    ScaleInOutEffectOnce(dynamic_cast<Node*>(sender));
    removeFromParentAndCleanup(true);
}
