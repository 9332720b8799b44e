/*
 * Records each games call under "games" and keeps just two flags, shared by the whole process:
 * whether the player is signed in and whether sign-in will work. Scores, leaderboards and
 * achievements do not look at the sign-in flag, so they are recorded either way.
 */
#include "platform/GamesService.h"

#include "platform/PlatformRecorder.h"

namespace platform {

namespace {
bool g_signedIn = false;
bool g_signInSucceeds = true;

void rec(const char* op, std::vector<std::string> args = {}) {
    PlatformRecorder::getInstance().record("games", op, args);
}
}  // namespace

void GamesService::signIn(bool showUi) {
    rec("signIn", {showUi ? "true" : "false"});
    // A sign-in that is set to fail leaves the flag as it was; it does not sign out a player who
    // is already in.
    if (g_signInSucceeds) g_signedIn = true;
}

bool GamesService::isSignedIn() { return g_signedIn; }

void GamesService::submitScore(long long score, const std::string& leaderboard) {
    rec("submitScore", {std::to_string(score), leaderboard});
}

void GamesService::showLeaderboard(const std::string& leaderboard) { rec("showLeaderboard", {leaderboard}); }
void GamesService::showAllLeaderboards() { rec("showAllLeaderboards"); }
void GamesService::showAchievements() { rec("showAchievements"); }
void GamesService::unlockAchievement(const std::string& name) { rec("unlock", {name}); }

void GamesService::incrementAchievement(const std::string& name, int steps) {
    rec("increment", {name, std::to_string(steps)});
}

void GamesService::setSignInSucceeds(bool ok) { g_signInSucceeds = ok; }

void GamesService::reset() {
    g_signedIn = false;
    g_signInSucceeds = true;
}

}  // namespace platform
