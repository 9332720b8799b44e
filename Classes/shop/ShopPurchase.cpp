/*
 * Checks a price against the balance and deducts it in a separate call, so that a shop can store
 * its goods in between.
 */
#include "shop/ShopPurchase.h"

#include "engine/core/Node.h"

#include "core/NativeInterface.h"
#include "shop/MainShopScreen.h"
#include "shop/OutOfCoinPopUp.h"

bool ShopPurchase::affordable(eng::Node* shop, int price, int popupZ) {
    // A balance equal to the price is enough: 50 coins buy a potion of 50.
    if (NativeInterface::GetCoins() >= price) return true;
    OutOfCoinPopUp::openOn(shop, popupZ);
    return false;
}

// Checks no balance itself, so affordable has to have answered true first.
void ShopPurchase::pay(eng::Node* shop, int price) {
    NativeInterface::DeductCoins(price);
    if (auto* frame = dynamic_cast<MainShopScreen*>(shop ? shop->getParent() : nullptr)) frame->showBalance();
}

std::string ShopPurchase::buttonPicture(bool owned, bool inUse, const std::string& pricePicture) {
    if (!owned) return pricePicture;
    return inUse ? "shop_on.png" : "shop_off.png";
}
