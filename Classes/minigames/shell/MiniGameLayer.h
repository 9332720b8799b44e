#pragma once
// The games' side of the mini-game shell, which every menu game stands on:
// screen factors, the HUD, the pause step, the hint start in the game's form,
// the game-over step, the touch guard, the mini-game cat, the coin burst and
// the wrong-tap cross. A game adds only its own play.
#include <string>

#include "engine/core/Layer.h"

#include "minigames/shell/MiniGameCatalog.h"
#include "minigames/shell/MiniGameHud.h"

namespace eng {
class Ref;
class SkeletonAnimation;
}  // namespace eng

enum class GameOverVariant {
    PauseKeepSchedules = 1,  // pauses the three levels, keeps the schedules
    PauseStopSchedules = 2,  // pauses and stops the schedules
    StopSchedules = 3,       // stops the schedules; animations run on under the popup
};

class MiniGameLayer : public eng::LayerColor {
public:
    // A colour layer, transparent unless the game gives a colour; reads the
    // screen factors.
    bool init() override;
    bool initWithColor(const eng::Color4B& color) override;

    // The game's number in the catalogue.
    virtual int gameNumber() const = 0;

    // The pause step: best score, three levels paused, a PauseScene at
    // z 5000 without a tag.
    virtual void menuPauseCallback(eng::Ref* sender);
    // Form A: timer bar and three levels paused, a HintPopup with tag 5000
    // at z 5000.
    virtual void showHint(float dt);
    // Forms B: a HintPopup without a tag at z 9999, then the timer bar and
    // three levels paused.
    virtual void HintPopUp(float dt);
    // At the end of the build: while IsFromLevelScreen is set, the hint in the
    // catalogue's form for this game; true when a hint was arranged.
    bool arrangeHint();

    // The least frame of a game still to be built: the HUD (a timer when the
    // catalogue starts one), the wide-screen scale and the hint; without a
    // hint, the clock and the per-frame step the hint's close would start
    // start at once.
    void buildFrame(const MiniGameHudOptions& options = {});

    // The game-over step, run once per layer: best score, pause (variants 1
    // and 2), pause item disabled, GameOverScene with tag 5000 at z 5000,
    // schedules stopped (variants 2 and 3). The popup, or null when the step
    // already ran.
    eng::Layer* gameOver(GameOverVariant variant);
    bool isGameOver() const { return _gameOver; }

    // The touch guard: a tag-5000 child is up.
    bool hasPopup() const;

    // Wide screens: the layer's horizontal scale 0.85, the background's
    // `backgroundScaleX`.
    void applyWideScreen(eng::Node* background, float backgroundScaleX = 1.2f);

    // The mini-game cat from the process-wide "minigame.json" cache, posed,
    // with `animation` on track 0, skin of WhichCat and the eyes of PupilsNo.
    static eng::SkeletonAnimation* createMiniGameCat(const std::string& animation, bool loop);
    // A coin burst: effect k of `soundPattern` (k in 1..soundCount) and
    // "CoinBlast.plist" at z 999.
    void ShowParticle(const eng::Vec2& position, const std::string& soundPattern = "cat_touch (%d).mp3",
                      int soundCount = 3);
    // "cross.png" fading in over `seconds`, optionally growing to 1.1, then gone.
    void showWrongTapCross(const eng::Vec2& position, float seconds, bool grow = false);

    MiniGameHud& hud() { return _hud; }
    const MiniGameHud& hud() const { return _hud; }
    float sx() const { return _sx; }
    float sy() const { return _sy; }

protected:
    MiniGameHud _hud;
    float _sx = 1, _sy = 1;

private:
    bool _gameOver = false;
};
