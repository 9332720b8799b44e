#pragma once
// The games-service plug-in (leaderboards "game1".., achievements). Recorded
// only; sign-in succeeds unless a test says otherwise.
#include <string>

namespace platform {

class GamesService {
public:
    static void signIn(bool showUi);
    static bool isSignedIn();
    static void submitScore(long long score, const std::string& leaderboard);
    static void showLeaderboard(const std::string& leaderboard);
    static void showAllLeaderboards();
    static void showAchievements();
    static void unlockAchievement(const std::string& name);
    static void incrementAchievement(const std::string& name, int steps);

    // Test hook: what the next sign-ins answer.
    static void setSignInSucceeds(bool ok);
    static void reset();
};

}  // namespace platform
