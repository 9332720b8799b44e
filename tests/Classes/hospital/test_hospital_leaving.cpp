// Leaving the reception by its home button or through the entrance, cured or
// not, over a room, the town map or the mini-game menu: what stays of the
// ailment, what the screen below is told, the music, and when it is gone.
#include "HospitalFixture.h"

#include "core/Screens.h"
#include "minigames/shell/MiniGameLavelScreen.h"

using namespace eng;
using namespace hospital_testing;
using testing_support::findByName;
using testing_support::findFirst;

namespace {

enum class Way { Home, Entrance };

struct LeaveCase {
    const char* name;
    ScreenKind below;  // MiniGameLavelScreen: the menu, pushed over the living room
    Way way;
    int ailment;
    bool cured;
    std::vector<std::string> notes;  // asked of the screen below
};

class Leaving : public HospitalFixture, public ::testing::WithParamInterface<LeaveCase> {
protected:
    Node* base = nullptr;
};

const std::vector<std::string> kMenuMusic = {"music stop", "music play morning_bg.mp3 loop=1",
                                             "music play morning_birds.mp3 loop=1", "music stop",
                                             "music play bathroom_bg.mp3 loop=1"};

std::vector<std::string> musicCalls(const std::vector<std::string>& all, size_t from) {
    std::vector<std::string> out;
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].rfind("music", 0) == 0) out.push_back(all[i]);
    return out;
}

TEST_P(Leaving, SettlesTheAilmentAndTellsTheScreenBelow) {
    const LeaveCase& c = GetParam();
    const bool menu = c.below == ScreenKind::MiniGameLavelScreen;
    if (menu) {
        runScene(Screens::createScene(ScreenKind::LivingroomView));
        Director::getInstance()->pushScene(Screens::createScene(ScreenKind::MiniGameLavelScreen));
        step(1);
        base = findByName(kMiniGameMenuName);
    } else {
        base = addRoom(c.below);
    }
    ASSERT_NE(base, nullptr);
    giveAilment(c.ailment);
    const int other = c.ailment % 4 + 1;
    InjuryKind::setVisitPending(other, true);  // a key the visit does not own
    CountTv = 0;

    HospitalRecepScreen* r = openSettled(base);
    r->retain();
    SkeletonAnimation* cat = r->cat();
    cat->retain();
    if (c.cured) {
        IsTreatMentDone = true;  // as a completed treatment leaves it
        step(1);
        EXPECT_TRUE(r->isDischarged());
        step(frames(8) + 2);
        EXPECT_EQ(cat->getPosition(), Vec2(512, 48));
    }
    // Past the entrance doors' slide (closed again 10 s after opening).
    step(frames(10.5f) - (c.cured ? frames(8) + 3 : 0));
    const float t = std::fabs(cat->getPositionX() - 512) * 8 / 1024;
    const size_t soundsBefore = sounds().size();
    PlayExpressionSound = true;

    if (c.way == Way::Home) {
        tapVisible(r->homeButton());
    } else {
        // On the left entrance door, above the cat.
        tapAt(r->hall()->convertToWorldSpace(Vec2(418.819f, 440)));
    }

    EXPECT_EQ(pending(c.ailment), !c.cured);
    EXPECT_TRUE(pending(other));
    EXPECT_EQ(popUpNumber, c.cured ? 0 : 5);
    EXPECT_EQ(whichInjary, c.cured ? 0 : c.ailment);
    EXPECT_EQ(IsTreatMentDone, c.cured);
    EXPECT_FALSE(PlayExpressionSound);
    EXPECT_EQ(roomNotes(), c.notes);
    EXPECT_EQ(musicCalls(sounds(), soundsBefore), menu ? kMenuMusic : std::vector<std::string>{});

    if (menu && c.way == Way::Home) {
        step(1);  // the pop asked for in the touch's frame
        EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 1u) << "back under the menu at once";
        EXPECT_NE(findFirst<LivingroomView>(), nullptr);
    } else {
        EXPECT_EQ(Director::getInstance()->getSceneStackSize(), menu ? 2u : 1u);
    }

    const float stay = c.way == Way::Home ? kByeBye : kByeBye + t + 2;
    if (!(menu && c.way == Way::Home)) {
        // The cat leaves with the reception: until then it is still in the hall.
        int gone = 0;
        for (int i = 1; i <= frames(stay) + 5 && !gone; ++i) {
            step(1);
            if (r->getParent() == nullptr) gone = i;
            else ASSERT_EQ(cat->getParent(), r->hall()) << "frame " << i;
        }
        EXPECT_NEAR(gone, frames(stay), 2);
        if (c.way == Way::Entrance) {
            EXPECT_TRUE(r->isCatLocked());
            EXPECT_FALSE(cat->isVisible());
            EXPECT_EQ(timesPlayed("bye_bye.mp3"), 1);
        }
    }
    cat->release();
    r->release();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Leaving,
    ::testing::Values(
        LeaveCase{"HomeOverTheBathRoomUncured", ScreenKind::BathRoom, Way::Home, 2, false, {"1 show 2"}},
        LeaveCase{"HomeOverTheLivingRoomCuredBones", ScreenKind::LivingroomView, Way::Home, 3, true, {"3 hide broken"}},
        LeaveCase{"EntranceOverTheKitchenUncured", ScreenKind::KitchenRoom, Way::Entrance, 1, false, {"2 show 1"}},
        LeaveCase{"EntranceOverTheBedRoomCured", ScreenKind::BedRoomView, Way::Entrance, 4, true, {}},
        LeaveCase{"EntranceOverTheLivingRoomUncuredBones", ScreenKind::LivingroomView, Way::Entrance, 3, false,
                  {"3 show 3"}},
        LeaveCase{"HomeOverTheTownMapUncured", ScreenKind::LavelScreen, Way::Home, 1, false, {}},
        LeaveCase{"EntranceOverTheTownMapCured", ScreenKind::LavelScreen, Way::Entrance, 2, true, {}},
        LeaveCase{"HomeOverTheMenuCured", ScreenKind::MiniGameLavelScreen, Way::Home, 1, true, {}},
        LeaveCase{"EntranceOverTheMenuUncured", ScreenKind::MiniGameLavelScreen, Way::Entrance, 4, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

using Walkout = HospitalFixture;

TEST_F(Walkout, TakesEightSecondsPerScreenWidthAndIgnoresTheEntranceMeanwhile) {
    Node* room = addRoom(ScreenKind::KitchenRoom);
    giveAilment(1);
    HospitalRecepScreen* r = openSettled(room);
    r->retain();
    tap(150, 100);  // walk to the left
    stepUntil([&] { return !r->isWalking(); });
    step(frames(10.5f));
    const float x = r->cat()->getPositionX();
    const float t = std::fabs(x - 512) * 8 / 1024;
    ASSERT_GT(t, 2.0f);

    const Vec2 door = r->hall()->convertToWorldSpace(Vec2(605.182f, 440));
    tapAt(door);
    ASSERT_FALSE(r->isScheduled(schedule_selector(HospitalRecepScreen::RandomAnimation)))
        << "over a room the reception's callbacks stop";
    const int clicks = timesPlayed("btn.mp3");
    step(frames(t) - 2);
    EXPECT_FALSE(r->isCatLocked());
    tapAt(door);  // the cat runs its walk-out: nothing happens
    EXPECT_EQ(timesPlayed("btn.mp3"), clicks);
    step(3);
    EXPECT_TRUE(r->isCatLocked()) << "bye-bye after T";
    EXPECT_EQ(r->cat()->getPosition(), Vec2(512, 48));
    const int gone = stepUntil([&] { return r->getParent() == nullptr; });
    EXPECT_NEAR(gone + frames(t) + 1, frames(kByeBye + t + 2), 2);
    r->release();
}

}  // namespace
