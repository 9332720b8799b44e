/*
 * Checks the balances, needs and mini-game scores that NativeInterface keeps in the UserDefault
 * store. Tests change a value through the interface, read it back through its getter and often
 * compare the persisted copy too, so a change that stayed in memory would show. Several
 * expectations count on a key that was never written reading as 0, so each test needs to begin
 * without leftovers from another.
 */
#include <gtest/gtest.h>

#include <climits>

#include "GameFixture.h"
#include "core/NativeInterface.h"
#include "engine/storage/UserDefault.h"

using namespace testing_support;
using eng::UserDefault;

namespace {

class NativeInterfaceStore : public GameFixture {
protected:
    // Empty when the key has never been written, which is different from a stored 0.
    std::optional<std::string> persisted(const std::string& key) {
        return UserDefault::getInstance().persistedValue(key);
    }
};

TEST_F(NativeInterfaceStore, CoinsHaveNoFloorAndEveryChangeIsOnDisk) {
    EXPECT_EQ(NativeInterface::GetCoins(), 0);
    NativeInterface::AddCoins(100);
    EXPECT_EQ(persisted("TotaleCoins"), "100");
    // 100 - 250 gives -150: a balance may go negative, unlike a need, which stops at 0.
    NativeInterface::DeductCoins(250);
    EXPECT_EQ(NativeInterface::GetCoins(), -150);
    EXPECT_EQ(persisted("TotaleCoins"), "-150");
    // Nothing is left waiting for a flush, so each change wrote itself out.
    EXPECT_EQ(UserDefault::getInstance().getPendingCount(), 0u);
}

TEST_F(NativeInterfaceStore, BalancesStopAtTheEndsOfTheStoresInt) {
    auto& store = UserDefault::getInstance();
    store.setIntegerForKey("TotaleCoins", INT_MAX - 1);
    NativeInterface::AddCoins(5);
    EXPECT_EQ(NativeInterface::GetCoins(), INT_MAX);
    // INT_MIN has no positive counterpart in an int, so deducting it must not go through a plain
    // negation. The balance would rise and stays at the top.
    NativeInterface::DeductCoins(INT_MIN);
    EXPECT_EQ(NativeInterface::GetCoins(), INT_MAX);
    // From INT_MAX the first deduction gives 0, the second INT_MIN + 1, and the last 5 would pass
    // the bottom, so the balance stops at INT_MIN.
    NativeInterface::DeductCoins(INT_MAX);
    NativeInterface::DeductCoins(INT_MAX);
    NativeInterface::DeductCoins(5);
    EXPECT_EQ(NativeInterface::GetCoins(), INT_MIN);
    store.setIntegerForKey("TotaleLife", INT_MIN);
    NativeInterface::DeductLife(1);
    EXPECT_EQ(NativeInterface::GetLife(), INT_MIN);
    NativeInterface::AddCoin(INT_MAX);
    NativeInterface::AddCoin(INT_MAX);
    EXPECT_EQ(NativeInterface::GetCoin(), INT_MAX);
    EXPECT_EQ(persisted("TotaleCoin"), std::to_string(INT_MAX));
}

// The limit of 0 to 100 applies to the result, not to the stored value beforehand: -30 + 10 is -20
// and becomes 0, whereas clamping first would give 10.
TEST_F(NativeInterfaceStore, NeedChangesClampAfterTheArithmetic) {
    struct Case {
        const char* what;
        int stored;
        bool increase;
        int amount;
        int expected;
    };
    const Case cases[] = {
        {"plain rise", 20, true, 30, 50},
        {"150 on 20 caps at 100", 20, true, 150, 100},
        {"negative rise lowers", 40, true, -15, 25},
        {"negative rise stops at 0", 10, true, -50, 0},
        {"decrease", 60, false, 25, 35},
        {"decrease stops at 0", 5, false, 20, 0},
        {"decrease by a negative rises, capped", 95, false, -30, 100},
        {"stored above range comes back", 140, true, 0, 100},
        {"stored below range comes back", -30, false, 0, 0},
        {"stored below range plus a little", -30, true, 10, 0},
        {"largest rise caps, no wrap", 50, true, INT_MAX, 100},
        {"largest decrease stops at 0", 50, false, INT_MAX, 0},
        {"decrease by the lowest int rises", 50, false, INT_MIN, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefault::getInstance().setIntegerForKey("progressStatusOfLavel2", c.stored);
        // Puts the start value on disk, so the persisted check below proves that the call itself
        // replaced it.
        UserDefault::getInstance().flush();
        if (c.increase) NativeInterface::IncreaseProgress(2, c.amount);
        else NativeInterface::DecreaseProgress(2, c.amount);
        EXPECT_EQ(NativeInterface::GetProgress(2), c.expected);
        EXPECT_EQ(persisted("progressStatusOfLavel2"), std::to_string(c.expected));
    }
    // Only the need that was named changes.
    EXPECT_FALSE(persisted("progressStatusOfLavel1").has_value());
    // A need that was not touched must not even get a key.
    EXPECT_FALSE(persisted("progressStatusOfLavel3").has_value());
}

TEST_F(NativeInterfaceStore, BestScoreIsStoredAsGivenPerGame) {
    NativeInterface::setScoreMiniGame(7, 900);
    // The lower 40 replaces 900, because the setter does not compare scores.
    NativeInterface::setScoreMiniGame(7, 40);
    NativeInterface::setScoreMiniGame(8, 5);
    EXPECT_EQ(NativeInterface::getScoreMiniGame(7), 40);
    EXPECT_EQ(NativeInterface::getScoreMiniGame(8), 5);
    // A game without a score reads as 0.
    EXPECT_EQ(NativeInterface::getScoreMiniGame(9), 0);
    EXPECT_EQ(persisted("ScoreOfMiniGame7"), "40");
}

TEST_F(NativeInterfaceStore, EveryValueSurvivesARestart) {
    NativeInterface::AddCoins(70);
    NativeInterface::DeductCoins(20);
    // Needs start at 0 here, so need 1 ends at 33, and need 4, decreased by -12, ends at 12.
    NativeInterface::IncreaseProgress(1, 33);
    NativeInterface::DecreaseProgress(4, -12);
    NativeInterface::setScoreMiniGame(3, 1234);
    NativeInterface::AddLife(5);
    NativeInterface::DeductLife(2);
    NativeInterface::AddCoin(9);
    NativeInterface::DeductCoin(4);

    // The test never flushes, so the values below must have been written by the calls themselves.
    restartProcess();

    EXPECT_EQ(NativeInterface::GetCoins(), 50);
    EXPECT_EQ(NativeInterface::GetProgress(1), 33);
    EXPECT_EQ(NativeInterface::GetProgress(4), 12);
    EXPECT_EQ(NativeInterface::getScoreMiniGame(3), 1234);
    EXPECT_EQ(NativeInterface::GetLife(), 3);
    EXPECT_EQ(NativeInterface::GetCoin(), 5);
    // The second counters are keys of their own.
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("TotaleCoin"), 5);
    // The two key names differ by one letter; the different amounts, 5 and 50, would expose a
    // mix-up.
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("TotaleCoins"), 50);
}

}  // namespace
