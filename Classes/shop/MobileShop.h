#pragma once
// The phone shop, a popup of the town map: five phones and five ringtones to
// try (a tap raises the item and names it; a ringtone plays its preview) and
// to buy or select with the button below. The choice goes to WhichMobile /
// WhichMusic and the keys "Mobile" / "Music", which the cat reads.
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "shop/ShopChrome.h"
#include "shop/ShopLayer.h"

namespace eng {
class Label;
class Ref;
class Sprite;
}  // namespace eng

class MobileShop : public ShopLayer {
public:
    static constexpr int kItems = 5;
    static constexpr int kOutOfCoinsZ = 5000;
    enum Mode { kNothingTried = 0, kPhone = 1, kRingtone = 2 };

    // Phone or ringtone n's price (2..5), 0 for the first one or no item.
    static int price(int n);
    static const char* phoneName(int n);

    CREATE_FUNC(MobileShop);
    bool init() override;
    void update(float dt) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    // The home button.
    void buttonAction(eng::Ref* sender);
    // Raise phone / ringtone n when it is under the last touch and at rest.
    void ShowMobile(int n);
    void ShowMusic(int n);

    eng::Sprite* getPhone(int n) const { return valid(n) ? _phones[n - 1] : nullptr; }
    eng::Sprite* getRingtone(int n) const { return valid(n) ? _rings[n - 1] : nullptr; }
    eng::Sprite* getPhoneShadow(int n) const { return valid(n) ? _phoneShadows[n - 1] : nullptr; }
    eng::Sprite* getRingtoneShadow(int n) const { return valid(n) ? _ringShadows[n - 1] : nullptr; }
    eng::Sprite* getBuyButton() const { return _buy; }
    eng::Sprite* getMarker() const { return _marker; }
    eng::Label* getPriceLabel() const { return _priceLabel; }
    eng::Label* getNameLabel() const { return _nameLabel; }
    const ShopChrome& chrome() const { return _chrome; }
    Mode mode() const { return _mode; }

private:
    // What differs between the phone row and the ringtone row.
    struct Row {
        Mode mode;
        eng::Sprite** items;
        eng::Sprite** shadows;
        int restTag;    // + n: item n at rest
        int raisedTag;  // + n: item n raised
        float restY;
        float raisedY;
        std::string (*ownedKey)(int);
        const char* inUseKey;
        int32_t* inUse;
        int* tried;
        const char* logLine;
        std::string (*name)(int);
    };

    static bool valid(int n) { return n >= 1 && n <= kItems; }
    const Row& row(Mode mode) const { return _rows[mode == kRingtone ? 1 : 0]; }
    void raiseInUse(const Row& row);
    void raise(const Row& row, int n);
    void tryItem(const Row& row, int n);
    void buy();

    eng::Size _window;
    eng::Vec2 _scale{1, 1};  // window / design, per axis
    unsigned _preview = 0;   // effect id of the last ringtone preview
    ShopChrome _chrome;
    eng::Sprite* _phones[kItems] = {};
    eng::Sprite* _rings[kItems] = {};
    eng::Sprite* _phoneShadows[kItems] = {};
    eng::Sprite* _ringShadows[kItems] = {};
    eng::Sprite* _marker = nullptr;
    eng::Sprite* _buy = nullptr;
    eng::Label* _priceLabel = nullptr;
    eng::Label* _nameLabel = nullptr;
    Mode _mode = kNothingTried;
    int _triedPhone = 1;
    int _triedRingtone = 1;
    Row _rows[2] = {};
};
