/*
 * Runs the wardrobe: three shelves of dresses, eye colours and cat skins, and a skeleton cat that
 * tries them on. A tap on an item goes through tryOn, which changes just the cat on screen and
 * notes the item in _tried; a tap on the price button goes through buyOrUse, which charges if
 * needed and writes the choice to the globals and the store. The shown shelf is the layer whose x
 * is 0, and shownKind, showKind and the touch handling rely on that. Items are numbered from 1 in
 * keys, pictures and slots, but from 0 in _items.
 */
#include "shop/Clothes.h"

#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Touch.h"
#include "engine/labels/Label.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/nodes/Sprite.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/StoreKeys.h"
#include "shop/ShopChrome.h"
#include "shop/ShopPurchase.h"

using namespace eng;

namespace {

struct Shelf {
    const char* pattern;  // picture of item n
    int pictures;         // on the shelf (the cats' twelfth stays off it)
    int perPage;
    Vec2 places[3];       // repeating, in order
};
// Rows are indexed by Kind. turnPage needs pictures to divide evenly by perPage: 30/3 gives 10
// pages, 10/2 gives 5, 12/3 gives 4. The third eye place is never reached.
const Shelf kShelves[3] = {
    {"shop_dress_%d.png", 30, 3, {Vec2(485.538f, 363.814f), Vec2(692.877f, 363.814f), Vec2(902.583f, 363.814f)}},
    {"shop_eye_%d.png", 10, 2, {Vec2(580, 288.351f), Vec2(800.101f, 288.351f), Vec2()}},
    {"shop_cat_%d.png", 12, 3, {Vec2(452.561f, 360), Vec2(657.861f, 360), Vec2(862.861f, 360)}},
};
// Parked shelves go here; the x must not be 0, since x 0 marks the shown one.
const Vec2 kAway(100000, 100000);

struct Skin {
    const char* name;
    const char* priceText;
};
// Skin n is row n - 1. priceText is only what the label shows; the charge comes from skinPrice, so
// the two must agree: row 11 reads 10000 and skinPrice(11) is 10 * 1000.
const Skin kSkinTable[Clothes::kSkins] = {
    {"Lilly", ""},      {"Leo", "1000"},    {"Charlie", "2000"}, {"Lucy", "3000"},
    {"Bella", "4000"},  {"Molly", "5000"},  {"Tigger", "6000"},  {"Oliver", "7000"},
    {"Lola", "8000"},   {"Jack", "9000"},   {"Sophie", "10000"},
};

// Hidden once in buildCat, so none of these overlays shows on the try-on cat.
const char* const kAilmentSlots[] = {
    "other/head_broken_body", "other/arm_right_fever", "other/tail_fever",     "other/leg_left_fever",
    "other/body_fever",       "other/leg_right_fever", "other/head_fever",     "other/arm_left_fever",
    "other/arm_right_dirt",   "other/tail_dirt",       "other/leg_left_dirt",  "other/body_dirt",
    "other/leg_right_dirt",   "other/head_dirt",       "other/arm_left_dirt",  "other/tail_broken_body",
    "other/body_broken_body", "other/bandage",         "other/tail_tail_hurt", "other/head_dentist",
    "other/head_bandage",     "other/body_bandage",    "other/tail_bandage",   "other/ear_right_bandage",
};

constexpr const char* kPricePicture = "cloth_coin_bg.png";
constexpr const char* kSkinPricePicture = "cat_coin_bg.png";
constexpr int kCatZ = 10;
const Color3B kPriceColour(255, 230, 0);

std::string format(const char* pattern, int n) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

// The try-on cat's data is parsed on the first opening of a run only.
SkeletonDataHolder* catData() {
    static SkeletonCache cache;
    return cache.getOrLoad("CatName", "cat_slot_living_room.json", "cat_slot_living_room.atlas");
}

// A slot the skeleton lacks is skipped.
void setSlotAlpha(SkeletonAnimation* cat, const std::string& slot, float alpha) {
    if (Slot* s = cat->findSlot(slot)) s->getColor().a = alpha;
}

void setDressAlpha(SkeletonAnimation* cat, int n, float alpha) {
    for (const char* pattern : {"cloth/dre_sl_ba_%d", "cloth/dress_%d", "cloth/dre_sl_fro_%d"})
        setSlotAlpha(cat, format(pattern, n), alpha);
}

void setPupilAlpha(SkeletonAnimation* cat, int n, float alpha) {
    setSlotAlpha(cat, format("cat/c_pupil_%d_l", n), alpha);
    setSlotAlpha(cat, format("cat/c_pupil_%d_r", n), alpha);
}

// The bounding box is in the parent's coordinates, so p must be in that space too.
bool contains(const Node* node, const Vec2& p) { return node->getBoundingBox().containsPoint(p); }
bool shownAndContains(const Node* node, const Vec2& p) { return node->isVisible() && contains(node, p); }

void showItem(Sprite* item, bool shown) {
    item->setVisible(shown);
    item->setScale(shown ? 1.0f : 0.0f);
}

int storedInt(const char* key) { return UserDefault::getInstance().getIntegerForKey(key); }
bool owned(const std::string& key) { return UserDefault::getInstance().getBoolForKey(key); }

}  // namespace

// Bands by number: dress 9 costs 250, dress 26 costs 850 and dress 27 costs 1000. The 0 for an
// unknown number tells buyOrUse it is not for sale.
int Clothes::dressPrice(int n) {
    if (n < 1 || n > kDresses) return 0;
    if (n <= 8) return 100;
    if (n <= 10) return 250;
    if (n <= 13) return 400;
    if (n <= 15) return 550;
    if (n <= 17) return 700;
    if (n <= 26) return 850;
    return 1000;
}

// Skin 4 costs 3 * 1000 = 3000. Skin 1 and unknown numbers both give 0, which buyOrUse treats as
// not for sale.
int Clothes::skinPrice(int n) { return n >= 1 && n <= kSkins ? (n - 1) * 1000 : 0; }

bool Clothes::init() {
    if (!ShopLayer::init()) return false;
    AudioEngine& audio = AudioEngine::getInstance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("cloth_shop_bg.mp3", true);

    const Size win = Director::getInstance()->getWinSize();
    _scale = Vec2(win.width / 1024.0f, win.height / 768.0f);
    auto add = [this](const char* picture, const Vec2& at) {
        Sprite* s = createSprite(this, picture, at, 0, 0);
        s->setScale(_scale.x, _scale.y);
        return s;
    };
    auto scaled = [this](float x, float y) { return Vec2(x * _scale.x, y * _scale.y); };

    _shelf = add("shop_cloth_shelf.png", Vec2(691.455f, 164));
    _priceButton = add(kPricePicture, Vec2(691.455f, 130));
    // Only tryOn brings the button up, so whenever it can be tapped an item has been tried.
    _priceButton->setVisible(false);
    _back = add("btn_back.png", scaled(406.542f, 129.227f));
    _next = add("btn_next.png", scaled(979.4f, 129.227f));
    _categories[kDress] = add("btn_shop_cat_cloth.png", scaled(598.788f, 44.986f));
    _categories[kEye] = add("btn_shop_cat_eye.png", scaled(691.455f, 44.986f));
    _categories[kCat] = add("btn_shop_cat.png", scaled(784.122f, 44.986f));

    buildShelves();

    _priceLabel = createLabelWithTTF(this, "100", kShopFont, Vec2(762.505f, 128.716f), 35, kPriceColour, 0, 0);
    _priceLabel->setVisible(false);
    _nameLabel = createLabelWithTTF(this, "100", kShopFont, Vec2(620, 128.716f), 35, Color3B::WHITE, 0, 0);
    _nameLabel->setVisible(false);

    buildCat();

    _undress = createSprite(this, "shop_Clothes_cancel.png", Vec2(980, 606), 0, 0);
    _undress->setScale(_scale.y);
    return true;
}

// Creates all pictures at once and lets showPage hide what is off the page. Places repeat along
// the shelf: dress 5 gives (5 - 1) % 3 = 1, the middle place.
void Clothes::buildShelves() {
    for (int kind = kDress; kind <= kCat; ++kind) {
        Layer* layer = Layer::create();
        layer->setPosition(kind == kDress ? Vec2::ZERO : kAway);
        addChild(layer);
        _layers[kind] = layer;
        const Shelf& shelf = kShelves[kind];
        for (int n = 1; n <= shelf.pictures; ++n) {
            const Vec2& at = shelf.places[(n - 1) % shelf.perPage];
            Sprite* item = createSprite(layer, format(shelf.pattern, n), at, 0, 0);
            item->setScale(_scale.x, _scale.y);
            _items[kind][n - 1] = item;
        }
    }
    // The last cat page holds two skins, set apart; the twelfth picture stays
    // off the shelf.
    _items[kCat][9]->setPosition(Vec2(550, 360));
    _items[kCat][10]->setPosition(Vec2(800, 360));
    _items[kCat][11]->setPosition(kAway);
    for (int kind = kDress; kind <= kCat; ++kind) showPage(static_cast<Kind>(kind), _pageEnd[kind]);
}

void Clothes::buildCat() {
    _cat = SkeletonAnimation::createWithHolder(catData());
    _cat->setAnimation(0, "still1", true);
    _cat->setSkin(format("c%d", WhichCat));
    _cat->setPosition(Vec2(200, 56));
    addChild(_cat, kCatZ);
    // All optional slots go dark first, so that just the stored eyes and dress turned on below can
    // show.
    for (const char* slot : kAilmentSlots) setSlotAlpha(_cat, slot, 0);
    for (int n = 1; n <= kEyes; ++n) setPupilAlpha(_cat, n, 0);
    for (int n = 1; n <= kDresses; ++n) setDressAlpha(_cat, n, 0);

    // A stored look out of range shows nothing of that part.
    if (WhichCat < 1 || WhichCat > kSkins) log("wardrobe: WhichCat %d is no skin", WhichCat);
    if (PupilsNo >= 1 && PupilsNo <= kEyes) setPupilAlpha(_cat, PupilsNo, 1);
    else log("wardrobe: CatPupil %d is no eye colour; none shown", PupilsNo);
    // 0 is the undressed state that undress stores, so it is not logged as out of range.
    if (TopNo >= 1 && TopNo <= kDresses) setDressAlpha(_cat, TopNo, 1);
    else if (TopNo != 0) log("wardrobe: CatTop %d is no dress; none shown", TopNo);
}

// Null outside 1 to the shelf's picture count; cat 12 is valid here although it is parked off the
// shelf.
Sprite* Clothes::getItem(Kind kind, int n) const {
    return n >= 1 && n <= kShelves[kind].pictures ? _items[kind][n - 1] : nullptr;
}

Clothes::Kind Clothes::shownKind() const {
    for (int kind = kDress; kind <= kCat; ++kind)
        if (_layers[kind]->getPositionX() == 0) return static_cast<Kind>(kind);
    return kDress;
}

// pageEnd is the number of the page's last item: for dresses, 6 shows 4, 5 and 6. It is kept per
// kind, so a shelf reopens on the page it was left at.
void Clothes::showPage(Kind kind, int pageEnd) {
    const Shelf& shelf = kShelves[kind];
    for (int n = 1; n <= shelf.pictures; ++n) showItem(_items[kind][n - 1], n > pageEnd - shelf.perPage && n <= pageEnd);
    _pageEnd[kind] = pageEnd;
}

void Clothes::turnPage(int direction) {
    const Kind kind = shownKind();
    const Shelf& shelf = kShelves[kind];
    // Adding pages below keeps the value from going negative: back from the first dress page, (3/3
    // - 1 - 1 + 10) % 10 = 9, so the page ending at 30 opens.
    const int pages = shelf.pictures / shelf.perPage;
    // The pages form a ring.
    const int page = (_pageEnd[kind] / shelf.perPage - 1 + direction + pages) % pages;
    showPage(kind, (page + 1) * shelf.perPage);
}

// Changing shelf hides the price button, because buyOrUse takes its item from the shelf now shown
// and the price belonged to the old one. The cat keeps what it has tried on.
void Clothes::showKind(Kind kind) {
    for (int k = kDress; k <= kCat; ++k) {
        _layers[k]->setScale(k == kind ? 1.0f : 0.0f);
        _layers[k]->setPosition(k == kind ? Vec2::ZERO : kAway);
    }
    _priceButton->setVisible(false);
    _nameLabel->setVisible(false);
    _priceLabel->setVisible(false);
}

void Clothes::ShowClothes(int n) {
    for (int d = 1; d <= kDresses; ++d) setDressAlpha(_cat, d, 0);
    setDressAlpha(_cat, n, 1);
}

void Clothes::ShowPupil(int n) {
    for (int e = 1; e <= kEyes; ++e) setPupilAlpha(_cat, e, 0);
    setPupilAlpha(_cat, n, 1);
}

bool Clothes::onTouchBegan(Touch* touch, Event*) {
    const Vec2& p = keepTouch(touch);
    // An open popup blocks the shop beneath it, yet the touch is still claimed.
    if (getChildByTag(kPopupTag)) return true;
    AudioEngine& audio = AudioEngine::getInstance();

    if (shownAndContains(_undress, p)) {
        audio.playEffect("btn.mp3");
        undress();
    }
    if (shownAndContains(_priceButton, p)) {
        audio.playEffect("btn.mp3");
        buyOrUse();
    }
    for (int kind = kDress; kind <= kCat; ++kind) {
        if (_layers[kind]->getPositionX() != 0) continue;
        // Item boxes are in shelf coordinates, so the touch goes from this layer through world
        // space into the shelf's.
        const Vec2 local = _layers[kind]->convertToNodeSpace(convertToWorldSpace(p));
        for (int n = 1; n <= kShelves[kind].pictures; ++n) {
            if (shownAndContains(_items[kind][n - 1], local)) {
                tryOn(static_cast<Kind>(kind), n);
                break;
            }
        }
    }
    // While either arrow is still animating, neither turns a page, so a quick double tap moves one
    // page.
    const bool turning = _next->getNumberOfRunningActions() || _back->getNumberOfRunningActions();
    if (!turning && contains(_next, p)) {
        audio.playEffect("btn.mp3");
        ScaleInOutEffectOnce(_next);
        turnPage(+1);
    } else if (!turning && contains(_back, p)) {
        audio.playEffect("btn.mp3");
        ScaleInOutEffectOnce(_back);
        turnPage(-1);
    }
    // The check runs afresh for each button: once one tap has started a bounce, the rest are
    // skipped, so one touch opens at most one shelf.
    for (Kind kind : {kCat, kEye, kDress}) {
        bool bouncing = false;
        for (Sprite* c : _categories) bouncing = bouncing || c->getNumberOfRunningActions();
        if (bouncing || !contains(_categories[kind], p)) continue;
        audio.playEffect("btn.mp3");
        ScaleInOutEffectOnce(_categories[kind]);
        showKind(kind);
    }
    return true;
}

// Shopping happens on touch down; the release only records and logs its position.
void Clothes::onTouchEnded(Touch* touch, Event*) {
    const Vec2& p = keepTouch(touch);
    log("Vec2(%2.0f,%2.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
}

// Unlike tryOn, this takes effect at once, in TopNo and in the store. Ownership is untouched, so
// an owned dress can be put on again without paying.
void Clothes::undress() {
    TopNo = 0;
    UserDefault::getInstance().setIntegerForKey(StoreKeys::kCatTop, 0);
    _priceButton->setVisible(false);
    _nameLabel->setVisible(false);
    _priceLabel->setVisible(false);
    setPriceButton("shop_off.png");
    for (int d = 1; d <= kDresses; ++d) setDressAlpha(_cat, d, 0);
}

void Clothes::setPriceButton(const std::string& picture) { _priceButton->setTexture(picture); }

void Clothes::showPriceButtonFor(bool isOwned, bool inUse, const std::string& pricePicture,
                                 const std::string& priceText) {
    setPriceButton(ShopPurchase::buttonPicture(isOwned, inUse, pricePicture));
    _priceLabel->setVisible(!isOwned);
    if (!isOwned) _priceLabel->setString(priceText);
    _priceButton->setVisible(true);
}

// Previews item n and sets up the price button from the stored ownership and choice. Nothing is
// bought or saved; _tried is what buyOrUse picks up later.
void Clothes::tryOn(Kind kind, int n) {
    AudioEngine& audio = AudioEngine::getInstance();
    audio.playEffect("btn.mp3");
    switch (kind) {
        case kDress:
            log("TopNo--%d", n);
            audio.playEffect("exited4.mp3");
            _cat->setAnimation(0, "exited4", false);
            // Queued behind the one-shot reaction, so the cat settles back into its idle loop.
            _cat->addAnimation(0, "still1", true);
            _undress->setVisible(true);
            showPriceButtonFor(owned(StoreKeys::isTopPurchased(n)), storedInt(StoreKeys::kCatTop) == n, kPricePicture,
                               std::to_string(dressPrice(n)));
            ShowClothes(n);
            _nameLabel->setVisible(false);
            break;
        case kEye:
            log("PupilsNo--%d", n);
            _undress->setVisible(false);
            showPriceButtonFor(owned(StoreKeys::isPupilPurchased(n)), storedInt(StoreKeys::kCatPupil) == n,
                               kPricePicture, std::to_string(kEyePrice));
            ShowPupil(n);
            _nameLabel->setVisible(false);
            break;
        case kCat: {
            log("CatsNo--%d", n);
            _undress->setVisible(false);
            const bool isOwned = owned(StoreKeys::isCatPurchased(n));
            showPriceButtonFor(isOwned, storedInt(StoreKeys::kWhichCat) == n, kSkinPricePicture, "");
            _cat->setSkin(format("c%d", n));
            const bool named = n >= 1 && n <= kSkins;
            _nameLabel->setString(named ? kSkinTable[n - 1].name : "");
            _nameLabel->setVisible(true);
            // The empty price passed above is replaced here; for an owned skin the label is
            // already hidden.
            _priceLabel->setString(named ? kSkinTable[n - 1].priceText : "");
            break;
        }
    }
    _tried[kind] = n;
}

// Acts on the last item tried on the shown shelf. The switch gathers the keys, global and price
// for its kind, and the rest is shared: an unowned dress 9 costs 250, sets its owned key, makes
// TopNo 9 and saves 9 as the choice, while an owned one only changes the choice.
void Clothes::buyOrUse() {
    const Kind kind = shownKind();
    const int n = _tried[kind];
    UserDefault& store = UserDefault::getInstance();

    std::string ownedKey;
    const char* inUseKey = nullptr;
    int32_t* look = nullptr;
    int price = 0;
    switch (kind) {
        case kDress:
            ownedKey = StoreKeys::isTopPurchased(n);
            inUseKey = StoreKeys::kCatTop;
            look = &TopNo;
            price = dressPrice(n);
            break;
        case kEye:
            ownedKey = StoreKeys::isPupilPurchased(n);
            inUseKey = StoreKeys::kCatPupil;
            look = &PupilsNo;
            price = n >= 1 && n <= kEyes ? kEyePrice : 0;
            break;
        case kCat:
            ownedKey = StoreKeys::isCatPurchased(n);
            inUseKey = StoreKeys::kWhichCat;
            look = &WhichCat;
            // Skin 1 has no price, so it can be chosen only when its owned key is already set.
            price = n >= 2 && n <= kSkins ? skinPrice(n) : 0;
            break;
    }

    const bool isOwned = store.getBoolForKey(ownedKey);
    // Not owned and not for sale: nothing to do.
    if (!isOwned && price <= 0) return;
    // Checked before any write, so too few coins leave ownership and look unchanged.
    if (!isOwned && !ShopPurchase::affordable(this, price, kOutOfCoinsZ)) return;

    // The item and the choice go in first: the deduction's flush saves them too.
    if (!isOwned) store.setBoolForKey(ownedKey, true);
    *look = n;
    store.setIntegerForKey(inUseKey, n);
    if (!isOwned) {
        ShopPurchase::pay(this, price);
        _priceLabel->setVisible(false);
    }
    setPriceButton("shop_on.png");
}
