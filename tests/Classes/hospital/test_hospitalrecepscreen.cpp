// The reception as the rooms open it for now: over the room, mute the cat,
// and let it leave uncured with its ailment showing.
#include <gtest/gtest.h>

#include "tests/Classes/home/KitchenFixture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/nodes/Sprite.h"

#include "hospital/HospitalRecepScreen.h"

using namespace eng;
using kitchen_testing::KitchenFixture;

namespace {

class Reception : public KitchenFixture {};

TEST_F(Reception, TheHospitalBubbleOpensItAndTheUncuredCatLeavesWithItsAilment) {
    popUpNumber = 5;
    whichInjary = 4;
    IsTreatMentDone = false;
    enter();
    Sprite* bubble = cat().hintBubble;
    bubble->setPosition(700, 450);
    bubble->setScale(1);
    const Vec2 onBubble = room->convertToWorldSpace(Vec2(760, 500));
    tap(onBubble.x, onBubble.y);
    auto* reception = dynamic_cast<HospitalRecepScreen*>(room->getChildByTag(5000));
    ASSERT_NE(reception, nullptr);
    EXPECT_EQ(reception->getLocalZOrder(), 5000);
    EXPECT_TRUE(PlayExpressionSound);

    // The room keeps out while it is open.
    tapRoom(room->drawers[0]->getPosition());
    EXPECT_EQ(room->lastRoute(), "guard");

    // Its home button, within one frame (the cat's idle step shows the slots as well).
    catNode()->findSlot("other/body_fever")->getColor().a = 0;
    reception->menuHomeCallback(reception->homeButton);
    EXPECT_FALSE(PlayExpressionSound);
    EXPECT_EQ(room->getChildByTag(5000), nullptr);
    EXPECT_EQ(catNode()->findSlot("other/body_fever")->getColor().a, 1);
    EXPECT_EQ(popUpNumber, 5);
}

}  // namespace
