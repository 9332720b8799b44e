#pragma once
// The fixed table of the mini-games by number: what the menu shows, which
// hint picture and hint form a game uses, how a retry rebuilds it and what the
// shell starts and resumes in it. The menu, the skip-sleep popup, the hint,
// pause and result popups and the town map all dispatch through it; numbers
// outside the table select nothing.
//
// The data (titles, pictures, forms, timers, physics speeds) is here; each
// game's builders and its own start and resume steps are registered in
// Classes/Screens.cpp, above the game folders, so the shell includes no game.
#include <string>

namespace eng {
class Layer;
class Scene;
}  // namespace eng

// How a game shows the hint popup while IsFromLevelScreen is set.
enum class HintForm {
    A,         // showHint 0.1 s after the build, tag 5000 at z 5000; the game is paused under it
    BDelayed,  // HintPopUp 0.1 s after the build, no tag at z 9999; paused under it
    BAtOnce,   // HintPopUp from the build, no tag at z 9999; the game runs, its clock waits
};

// How the pause and result popups rebuild a game for a retry.
enum class RetryForm {
    Layer,  // a fresh layer in the running scene, the old one removed
    Scene,  // the running scene popped and a fresh one pushed (game 21)
};

struct MiniGameEntry {
    int number;
    const char* className;
    const char* title;        // "\n" is a line break; leading blanks are part of it
    const char* hintPicture;
    HintForm hintForm;
    RetryForm retryForm;
    float startTimerSeconds;  // > 0: the hint's close runs the HUD timer bar to 0 over this
    bool startsUpdate;        // the hint's close switches the layer's per-frame step on
    float resumePhysicsSpeed; // > 0: the pause popup's resume sets the scene's physics speed
    float pauseRetryPhysicsSpeed;  // > 0: set on the scene after a retry from the pause popup
};

// A game's part of the catalogue, registered by the game folders.
struct MiniGameBuilders {
    eng::Scene* (*createScene)() = nullptr;  // launch: a new scene holding a new layer
    eng::Layer* (*createLayer)() = nullptr;  // retry form L: a new, initialised layer
    // The game's own start after the hint and resume after the pause, beyond
    // the table's columns (spawners, the tile rows); null: nothing more.
    void (*startAfterHint)(eng::Layer* game) = nullptr;
    void (*resumeAfterPause)(eng::Layer* game) = nullptr;
};

class MiniGameCatalog {
public:
    static constexpr int kFirstGame = 1;
    static constexpr int kLastGame = 30;
    static constexpr int kLastLeaderboard = 31;  // 31 is the bed-dream runner's
    static constexpr int kFirstHospitalEntry = 31;
    static constexpr int kLastEntry = 34;

    MiniGameCatalog() = delete;

    static bool isGame(int n) { return n >= kFirstGame && n <= kLastGame; }
    // Row n (1..30); null otherwise.
    static const MiniGameEntry* entry(int n);

    // Menu entry 1..34: the game's title or the hospital entry's; "" otherwise.
    static std::string menuTitle(int entry);
    // "icon_%d.png"
    static std::string iconPicture(int entry);
    // "game%d" for 1..31; "" otherwise (nothing is submitted then).
    static std::string leaderboard(int n);

    // The registered builders of game n; empty outside 1..30.
    static const MiniGameBuilders& builders(int n);
    // Tests put doubles in; returns what was there.
    static MiniGameBuilders replaceBuilders(int n, const MiniGameBuilders& builders);

    // Game n's launch scene / retry layer; null, with a log line, outside the
    // table or when the game registered none.
    static eng::Scene* createScene(int n);
    static eng::Layer* createLayer(int n);
};

// Every game's builders, by number; defined in Classes/Screens.cpp.
MiniGameBuilders registeredMiniGameBuilders(int n);
