#pragma once
// Sub-shop 4, the wardrobe: 30 dresses, 10 eye colours and 11 cat skins on
// paged shelves beside a try-on cat. A tap on a picture tries it on; the price
// button buys it or, once owned, puts it on. Only buying or using changes the
// look (TopNo, PupilsNo, WhichCat and their keys), written at once.
#include <string>

#include "shop/ShopLayer.h"

namespace eng {
class Label;
class SkeletonAnimation;
class Sprite;
}  // namespace eng

class Clothes : public ShopLayer {
public:
    enum Kind { kDress = 0, kEye = 1, kCat = 2 };
    static constexpr int kDresses = 30;
    static constexpr int kEyes = 10;
    static constexpr int kSkins = 11;
    static constexpr int kEyePrice = 100;
    static constexpr int kOutOfCoinsZ = 5000;

    // Dress n's price (1..30), 0 for any other number.
    static int dressPrice(int n);
    // Skin n's price, (n − 1) × 1000 for 1..11, 0 for any other number.
    static int skinPrice(int n);

    CREATE_FUNC(Clothes);
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Dress n on the try-on cat, every other dress off (n in 1..30).
    void ShowClothes(int n);
    // Eye colour n on the try-on cat, every other one off.
    void ShowPupil(int n);

    // The kind whose shelf is shown.
    Kind shownKind() const;
    // The last picture number of the page shown for a kind (3, 6, .. for dresses).
    int pageEnd(Kind kind) const { return _pageEnd[kind]; }
    int tried(Kind kind) const { return _tried[kind]; }
    eng::Sprite* getItem(Kind kind, int n) const;
    eng::Node* getItemLayer(Kind kind) const { return _layers[kind]; }
    eng::Sprite* getPriceButton() const { return _priceButton; }
    eng::Sprite* getBackButton() const { return _back; }
    eng::Sprite* getNextButton() const { return _next; }
    eng::Sprite* getCategoryButton(Kind kind) const { return _categories[kind]; }
    eng::Sprite* getUndressButton() const { return _undress; }
    eng::Label* getPriceLabel() const { return _priceLabel; }
    eng::Label* getNameLabel() const { return _nameLabel; }
    eng::SkeletonAnimation* getCat() const { return _cat; }

private:
    static constexpr int kSlots = 33;

    void buildShelves();
    void buildCat();
    void showPage(Kind kind, int pageEnd);
    void turnPage(int direction);
    void showKind(Kind kind);
    void undress();
    void tryOn(Kind kind, int n);
    void buyOrUse();
    void setPriceButton(const std::string& picture);
    void showPriceButtonFor(bool owned, bool inUse, const std::string& pricePicture, const std::string& priceText);

    eng::SkeletonAnimation* _cat = nullptr;
    eng::Vec2 _scale{1, 1};  // window / design, per axis
    eng::Label* _priceLabel = nullptr;
    eng::Label* _nameLabel = nullptr;
    eng::Sprite* _shelf = nullptr;
    eng::Sprite* _priceButton = nullptr;
    eng::Sprite* _back = nullptr;
    eng::Sprite* _next = nullptr;
    eng::Sprite* _categories[3] = {};
    eng::Sprite* _undress = nullptr;
    eng::Node* _layers[3] = {};
    eng::Sprite* _items[3][kSlots] = {};
    int _pageEnd[3] = {3, 2, 3};
    int _tried[3] = {0, 0, 0};
};
