#pragma once
// The rules and operations every mini-game run goes through, dispatched on
// WhichGameMiniGame through the catalogue: the launch, the best-score rule,
// the coin payout, the three operations the popups run on the game layer
// (retry, start after the hint, resume after the pause) and the return home.
// The popups and the game layers call these; none repeats them.
namespace eng {
class Layer;
class Node;
}  // namespace eng

class MiniGameShell {
public:
    MiniGameShell() = delete;

    // Menu and skip-sleep launch of game n (1..30): isMiniGamePlay,
    // WhichGameMiniGame, the banner down for 14, the game's scene pushed.
    // False, with nothing changed, outside the table.
    static bool launch(int game);

    // Stores SCORE as the best of WhichGameMiniGame when strictly greater.
    static void applyBestScore();
    // CoinCount into the balance; once per exit through a popup.
    static void payOut();

    // The node, each child and each grandchild.
    static void pauseThreeLevels(eng::Node* node);
    static void resumeThreeLevels(eng::Node* node);

    // Retry: pays out, zeroes SCORE and CoinCount, and rebuilds
    // WhichGameMiniGame in its retry form: a fresh layer (tag 5000, z 5000)
    // in the running scene with `game` removed, or game 21's scene popped
    // and pushed afresh. `fromPause` adds game 27's physics speed. Outside
    // the table it only pays out. `game` is whatever node holds the popup
    // (a popup wrapped in a scene acts on that scene and its parent).
    static void retry(eng::Node* game, bool fromPause);
    // Whether a retry of game n rebuilds anything (a row with its builder).
    static bool canRetry(int game);
    // The hint's close: the game's start step, then the three-level resume
    // (game 14: the resume first).
    static void startAfterHint(eng::Node* game);
    // What the catalogue starts for game n once it may run: its HUD clock and
    // its per-frame step. The hint's close runs it, or a build without a hint.
    static void startTableSteps(eng::Node* game, int n);
    // The pause popup's resume: the three-level resume, then the game's step.
    static void resumeAfterPause(eng::Node* game);
    // Pause and result popups' home: score submitted (1..31), the base
    // screen's music, banner (14), effects (2), scene popped.
    static void returnHome();

    // The popup frame: "btn.mp3"; the button bounce; the content opening
    // (0 to 1 over 0.5 s) and closing (to 0 over 0.2 s, popup removed after
    // 0.2 s).
    static void playButtonSound();
    static void bounce(eng::Node* button);
    static void openContent(eng::Node* content);
    static void closePopup(eng::Node* popup, eng::Node* content);
};
