// The paid doctor visit over the menu: the potion of the chosen ailment, the
// 75-coin payment with its keys, too few coins, and the close, during whose
// shrink the pay button must not take coins.
#include "HospitalFixture.h"

#include "core/MakeScene.h"
#include "core/NativeInterface.h"
#include "core/Screens.h"
#include "hospital/DrinkPostionScreen.h"
#include "shop/OutOfCoinPopUp.h"

using namespace eng;
using namespace hospital_testing;
using testing_support::findFirst;

namespace {

// Opens the paid visit over the real menu and follows the two ways out of it, paying and closing.
// The chosen ailment travels in the global whichInjary, the coins and pending visits in the user
// store, and the popups hang on the menu under one shared tag. So the tests look up that tag to
// see which screen replaced the visit: the reception after a payment, the out-of-coins popup when
// there is too little.
class DoctorVisit : public HospitalFixture {
protected:
    void SetUp() override {
        HospitalFixture::SetUp();
        runScene(Screens::createScene(ScreenKind::MiniGameLavelScreen));
        menu = testing_support::findByName(kMiniGameMenuName);
    }
    // As the menu opens it for entry 30 + kind.
    DrinkPostionScreen* open(int kind) {
        // Set before the screen is made, because the kind reaches it through this global only.
        whichInjary = kind;
        DrinkPostionScreen* visit = makeInPlace<DrinkPostionScreen>();
        menu->addChild(visit, kPopupZOrder, kPopupTag);
        return visit;
    }
    static void setCoins(int n) { UserDefault::getInstance().setIntegerForKey("TotaleCoins", n); }
    Node* menu = nullptr;
};

TEST_F(DoctorVisit, ShowsThePotionThatGivesTheAilment) {
    for (int kind : {1, 2, 3, 4}) {
        DrinkPostionScreen* visit = open(kind);
        EXPECT_EQ(visit->potion()->getFileName(), InjuryKind::of(kind)->potionPicture) << kind;
        EXPECT_EQ(visit->potion()->getPosition(), Vec2(512, 414));
        // Each visit uses the same popup tag, so the old one goes before the next is opened.
        visit->removeFromParent();
    }
    // Kind 0 means no ailment is chosen; the screen still shows a potion.
    EXPECT_EQ(open(0)->potion()->getFileName(), "Poision_12.png");
}

TEST_F(DoctorVisit, SeventyFiveCoinsPayForTheChosenAilmentOnly) {
    setCoins(75);
    InjuryKind::setVisitPending(2, true);  // another ailment was pending
    // Starts as true, so that the false found later can only come from the payment.
    IsTreatMentDone = true;
    DrinkPostionScreen* visit = open(3);
    // Flushes made by the set-up are in the counter too, so only the difference is compared.
    const int flushes = UserDefault::getInstance().getFlushCount();
    tapOn(visit->payButton());

    EXPECT_EQ(NativeInterface::GetCoins(), 0);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(pending(k), k == 3) << k;
    EXPECT_GE(UserDefault::getInstance().getFlushCount() - flushes, 5) << "each key write flushed";
    EXPECT_FALSE(IsTreatMentDone);
    EXPECT_EQ(popUpNumber, 5);
    EXPECT_EQ(whichInjary, 3);
    Node* popup = menu->getChildByTag(kPopupTag);
    ASSERT_NE(dynamic_cast<HospitalRecepScreen*>(popup), nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), kPopupZOrder);
    EXPECT_EQ(findFirst<DrinkPostionScreen>(), nullptr);
}

TEST_F(DoctorVisit, SeventyFourCoinsOpenTheOutOfCoinsPopupInstead) {
    // One coin below the price: nothing may be taken and no visit may become pending.
    setCoins(74);
    DrinkPostionScreen* visit = open(4);
    tapOn(visit->payButton());
    EXPECT_EQ(NativeInterface::GetCoins(), 74);
    EXPECT_TRUE(isOpenFromMinigame);
    // The choice outlives the refused payment, whereas closing the visit resets it to 0.
    EXPECT_EQ(whichInjary, 4);
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(pending(k)) << k;
    Node* popup = menu->getChildByTag(kPopupTag);
    ASSERT_NE(dynamic_cast<OutOfCoinPopUp*>(popup), nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), kPopupZOrder);
    EXPECT_EQ(findFirst<DrinkPostionScreen>(), nullptr);
    tapOn(static_cast<OutOfCoinPopUp*>(popup)->getCloseButton());
    EXPECT_EQ(menu->getChildByTag(kPopupTag), nullptr);
}

TEST_F(DoctorVisit, ClosingForgetsTheChoiceAndAPayPressDuringTheShrinkDoesNothing) {
    setCoins(500);
    // This also writes whichInjary, so it has to come before open(1) sets the choice.
    giveAilment(2);  // pending, and not the one chosen
    DrinkPostionScreen* visit = open(1);
    visit->retain();
    tapOn(visit->closeButton());
    EXPECT_EQ(whichInjary, 0);
    EXPECT_EQ(popUpNumber, 5);
    EXPECT_TRUE(pending(2));
    // The visit still hangs on the menu, which shows that the shrink is running when the press
    // comes.
    ASSERT_EQ(visit->getParent(), menu);

    // Calling the callback directly goes past the button's own touch handling, so the refusal has
    // to come from the callback. With 500 coins, lack of money cannot be the reason.
    visit->menuCoinCallback(visit->payButton());
    EXPECT_EQ(NativeInterface::GetCoins(), 500);
    EXPECT_TRUE(pending(2));
    EXPECT_EQ(findFirst<HospitalRecepScreen>(), nullptr);
    // The one click belongs to the close button; the refused press is silent.
    EXPECT_EQ(timesPlayed("btn.mp3"), 1);

    // 0.2 s is 12 frames, give or take one.
    EXPECT_NEAR(stepUntil([&] { return visit->getParent() == nullptr; }), frames(0.2f), 1);
    visit->release();
}

}  // namespace
