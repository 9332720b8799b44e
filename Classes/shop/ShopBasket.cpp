/*
 * Slides a basket onto a shelf as two separate sprites, back and front, and throws copies of
 * bought pictures into it. The halves lie at z orders 10 and 15, so a copy dropped with a z
 * between them appears inside the basket.
 */
#include "shop/ShopBasket.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/JumpActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Random.h"
#include "engine/nodes/Sprite.h"

#include "core/GameHelpers.h"

using namespace eng;

namespace {

const Vec2 kWaiting(1300, 62);
const Vec2 kInPlace(512, 62);
constexpr float kDelay = 0.35f;
constexpr float kSlide = 0.5f;
constexpr int kBackZ = 10;
constexpr int kFrontZ = 15;
constexpr float kJumpTime = 1.0f;
constexpr float kJumpHeight = 170.0f;

// arc4random() as a fraction of 2^32: 0 <= u < 1.
double unit() { return static_cast<double>(RandomSource::getInstance().arc4random()) / 4294967296.0; }

Sprite* waitingPart(Node* shelf, const char* picture, int z) {
    Sprite* part = createSprite(shelf, picture, kWaiting, 0, z);
    part->setVisible(false);
    // Both halves run the same timing, hidden for 0.35 seconds and then sliding for 0.5, so they
    // arrive together as one basket.
    part->runAction(Sequence::create(DelayTime::create(kDelay), Show::create(),
                                     EaseBackInOut::create(MoveTo::create(kSlide, kInPlace))));
    return part;
}

}  // namespace

ShopBasket ShopBasket::addTo(Node* shelf) {
    ShopBasket basket;
    basket.back = waitingPart(shelf, "shop_basket_back.png", kBackZ);
    basket.front = waitingPart(shelf, "shop_basket_front.png", kFrontZ);
    return basket;
}

Sprite* ShopBasket::drop(Node* shelf, const std::string& picture, const Vec2& from, int tag, int z) {
    // Anchored at the middle of its bottom edge, so the landing point is where the picture's foot
    // comes to rest whatever its height.
    Sprite* copy = createSprite(shelf, picture, from, Vec2(0.5f, 0), tag, z);
    const double u1 = unit();
    const double u2 = unit();
    // Scatters landings over x 458 to 562 and y 15 to 52; with both fractions at 0.5 the copy
    // lands at (510, 33.5).
    const Vec2 landing(static_cast<float>(458 + 104 * u1), static_cast<float>(15 + 37 * u2));
    copy->runAction(JumpTo::create(kJumpTime, landing, kJumpHeight, 1));
    return copy;
}
