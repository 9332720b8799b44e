#pragma once
// The one way every shop spends coins. The balance has no floor, so a price
// is checked first; a shortfall opens the out-of-coins popup on the shop and
// changes nothing else. A shop writes what it sells before it pays: the
// deduction's flush then carries those writes too, so a kill right after a
// purchase never keeps the coins and loses the item.
#include <string>

namespace eng { class Node; }

class ShopPurchase {
public:
    ShopPurchase() = delete;

    // True when the balance covers the price; otherwise the out-of-coins
    // popup opens on `shop` at z-order `popupZ` and the answer is false.
    static bool affordable(eng::Node* shop, int price, int popupZ);
    // Deducts the price (flushed) and shows the new balance on the shop
    // frame's coin label when the shop is a page of the frame.
    static void pay(eng::Node* shop, int price);

    // The buy button's picture for an item of the wardrobe or the phone shop.
    static std::string buttonPicture(bool owned, bool inUse, const std::string& pricePicture);
};
