// The menu's hospital entries: their places, titles and badges, and the tap
// that opens the reception for a pending visit or the paid doctor visit, on
// the next frame, once, and never over another popup.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/Engine.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/Screens.h"
#include "hospital/DrinkPostionScreen.h"
#include "hospital/HospitalRecepScreen.h"
#include "hospital/InjuryKind.h"
#include "minigames/shell/MiniGameLavelScreen.h"

using namespace eng;
using testing_support::GameFixture;
using testing_support::findAllByType;
using testing_support::findFirst;

namespace {

class MenuHospital : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        FileUtils::getInstance().addSearchPath(std::string(ZB_FIXTURES) + "/../../assets");
        PictureSizes::getInstance().reload();
    }
    MiniGameLavelScreen* openMenu() {
        runScene(Screens::createScene(ScreenKind::MiniGameLavelScreen));
        auto* menu = findFirst<MiniGameLavelScreen>();
        menu->scrollView()->jumpToBottom();
        return menu;
    }
    Node* popup(MiniGameLavelScreen* menu) { return menu->getChildByTag(kPopupTag); }
};

TEST_F(MenuHospital, EntriesStandInTheLastRowWithTitleAndBadge) {
    InjuryKind::setVisitPending(2, true);
    MiniGameLavelScreen* menu = openMenu();
    EXPECT_EQ(menu->getScaleX(), 0.85f);
    ScrollView* scroll = menu->scrollView();
    EXPECT_EQ(scroll->getTag(), MiniGameLavelScreen::kScrollTag);
    EXPECT_EQ(scroll->getLocalZOrder(), 10);
    EXPECT_EQ(scroll->getContentSize(), Size(1024, 768));
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(1024, 1536));
    const char* titles[] = {"Dentist", "Tail Care", "X-ray", "Fever"};
    for (int n = 31; n <= 34; ++n) {
        Button* icon = menu->icon(n);
        ASSERT_NE(icon, nullptr) << n;
        EXPECT_EQ(icon->getTag(), n);
        EXPECT_EQ(icon->getParent(), scroll->getInnerContainer());
        EXPECT_NEAR(icon->getPositionX(), 109.168f + 160 * float(n - 31), 0.001f);
        EXPECT_NEAR(icon->getPositionY(), 180.24f, 0.001f);
        EXPECT_EQ(menu->title(n)->getString(), titles[n - 31]);
        // The badge offers the paid visit; a pending one has none.
        EXPECT_EQ(icon->getChildrenCount(), n == 32 ? 0u : 1u) << n;
    }
    InjuryKind::setVisitPending(4, true);
    step(1);
    EXPECT_EQ(menu->icon(34)->getChildren().front()->getScale(), 0.0f);
    EXPECT_EQ(menu->icon(31)->getChildren().front()->getScale(), 0.5f);
}

TEST_F(MenuHospital, ATapOpensThePendingVisitOrTheDoctorOnTheNextFrame) {
    UserDefault::getInstance().setIntegerForKey("progressStatusOfLavel4", 0);  // no sleep rule here
    InjuryKind::setVisitPending(3, true);
    IsTreatMentDone = true;
    MiniGameLavelScreen* menu = openMenu();
    SCORE = 7;
    menu->buttonCallback(menu->icon(33));
    menu->buttonCallback(menu->icon(33));
    EXPECT_TRUE(menu->isLaunchPending());
    EXPECT_EQ(SCORE, 0);
    EXPECT_EQ(popup(menu), nullptr) << "not before the next frame";
    step(1);
    auto* reception = dynamic_cast<HospitalRecepScreen*>(popup(menu));
    ASSERT_NE(reception, nullptr);
    EXPECT_EQ(reception->getLocalZOrder(), kPopupZOrder);
    EXPECT_EQ(findAllByType("HospitalRecepScreen").size(), 1u) << "two taps launch once";
    EXPECT_EQ(whichInjary, 3);
    EXPECT_EQ(popUpNumber, 5);
    EXPECT_FALSE(IsTreatMentDone);

    // Over a popup a tap only changes the choice.
    menu->buttonCallback(menu->icon(31));
    step(1);
    EXPECT_EQ(menu->chosenEntry(), 31);
    EXPECT_FALSE(menu->isLaunchPending());
    EXPECT_EQ(popup(menu), reception);

    reception->removeFromParent();
    testing_support::EngineFixture::tapOn(menu->icon(31));
    step(1);
    EXPECT_NE(dynamic_cast<DrinkPostionScreen*>(popup(menu)), nullptr);
    EXPECT_EQ(whichInjary, 1);
}

TEST_F(MenuHospital, EachEntryReadsItsOwnKeyAsTheStoreReadsBools) {
    UserDefault& store = UserDefault::getInstance();
    store.setStringForKey("isHospitalView1", "yes");  // not a bool: false
    store.setBoolForKey("isHospitalView2", true);
    store.setBoolForKey("isHospitalView4", true);  // several pending at once
    MiniGameLavelScreen* menu = openMenu();
    EXPECT_EQ(menu->icon(31)->getChildrenCount(), 1u);
    EXPECT_EQ(menu->icon(32)->getChildrenCount(), 0u);
    EXPECT_EQ(menu->icon(34)->getChildrenCount(), 0u);
    const std::pair<int, bool> entries[] = {{31, false}, {32, true}, {34, true}};
    for (const auto& [entry, free] : entries) {
        SCOPED_TRACE(entry);
        menu->buttonCallback(menu->icon(entry));
        step(1);
        Node* opened = popup(menu);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(dynamic_cast<HospitalRecepScreen*>(opened) != nullptr, free);
        EXPECT_EQ(whichInjary, entry - 30);
        opened->removeFromParent();
    }
}

}  // namespace
