#pragma once
// Mini-game 4, connect the dots: pairs of equal-coloured dots joined by pipes
// that fill the whole board, level after level against a 20-second clock per
// level. The puzzle itself is ConnectDotsBoard; this screen draws it, feeds
// it touches and the hint replay, and plays its part of the mini-game shell.
#include <cstdint>
#include <deque>
#include <string>

#include "engine/base/Geometry.h"

#include "minigames/board/ConnectDotsBoard.h"
#include "minigames/board/ConnectDotsLevel.h"
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Event;
class Label;
class Menu;
class MenuItemImage;
class MenuItemSprite;
class RenderTexture;
class Scene;
class Sprite;
class SpriteBatchNode;
class Touch;
}  // namespace eng

class ConnectDots : public MiniGameLayer, private ConnectDotsBoard::Observer {
public:
    static constexpr int kGameNumber = 4;
    static constexpr float kLevelSeconds = 20.0f;
    static constexpr int kHintsPerScreen = 5;
    static constexpr int kProgressEntries = 76;
    static constexpr float kHintInterval = 0.09f;

    // Tint of each colour's pipes and dot sprites, rows of (r, g, b).
    static uint8_t culori[ConnectDotsLevel::kMaxColours][3];
    // The pipe batch node of the screen built last.
    static eng::SpriteBatchNode* line_textures;

    static eng::Scene* createScene();
    CREATE_FUNC(ConnectDots);
    ~ConnectDots() override;
    bool init() override;
    int gameNumber() const override { return kGameNumber; }

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    // Loads level `level` of the current pack; a refused file keeps the
    // level shown last, afresh.
    void Load(int level);
    void delayedLoad(float dt);
    void delayedPrevious(float dt);
    void delayedNext(float dt);
    void updateTime(float dt);
    void endMathod();
    void updateMoves();
    void updateHints();

    void menuUndoClick(eng::Ref* sender);
    void menuPreviousClick(eng::Ref* sender);
    void menuResetClick(eng::Ref* sender);
    void menuNextClick(eng::Ref* sender);
    void menuHintsClick(eng::Ref* sender);
    void menuBackClick(eng::Ref* sender);
    void delayedAnimatedHint(float dt);

    // The last level of a pack: 25, 25, 75.
    static int lastLevelOf(int pack);
    // "Level %d": the level plus 25 per earlier pack.
    static int displayNumber(int pack, int level);

    const ConnectDotsBoard& board() const { return _board; }
    ConnectDotsBoard& board() { return _board; }
    // Layer-space centre of a board cell.
    eng::Vec2 cellCentre(int row, int column) const;
    eng::Sprite* cellSprite(int row, int column) const { return _cellSprites[row][column]; }
    eng::Sprite* dotSprite(int colourIndex, int end) const { return _dots[colourIndex][end]; }
    eng::Sprite* marker(int colourIndex, int end) const { return _markers[colourIndex][end]; }
    eng::Sprite* boardFrame() const { return _frame; }
    eng::Sprite* boardPicture() const { return _boardPicture; }
    eng::Sprite* fingerCircle() const { return _circle; }
    eng::Label* levelLabel() const { return _levelLabel; }
    eng::Label* movesLabel() const { return _movesValue; }
    eng::Label* totalLabel() const { return _movesTotal; }
    eng::Label* movesTitle() const { return _movesTitle; }
    eng::Label* fillLabel() const { return _fillLabel; }
    eng::Label* hintCounter() const { return _hintCounter; }
    enum Button { kUndo, kPrevious, kReset, kNext, kHints, kButtonCount };
    eng::MenuItemImage* button(Button b) const { return _buttons[b]; }
    eng::MenuItemSprite* backItem() const { return _backItem; }
    int hintsLeft() const { return _hintsLeft; }
    int levelInRun() const { return _levelInRun; }
    int progress(int level) const { return level >= 1 && level <= kProgressEntries ? _levelProgress[level - 1] : 0; }
    bool replayRunning() const { return !_hintQueue.empty(); }
    size_t queuedHintTouches() const { return _hintQueue.size(); }
    bool hasLevel() const { return _hasLevel; }

private:
    // Board observer.
    void cellChanged(int row, int column) override;
    void dotScaled(ConnectDotsBoard::DotEnd dot, bool grown) override;
    void colourConnected(int colour) override;
    void undoAvailable(bool available) override;
    void movesChanged() override;
    void fillChanged() override;
    void solved(int rating) override;

    void buildButtons();
    // Cell and dot scales for the pack's board picture.
    void computeScales(int pack);
    void applyLevel(const ConnectDotsLevel& level, int pack, int number);
    void updateButtons();
    void slide(float direction);
    void strokeMove(const eng::Vec2& point, ConnectDotsBoard::TouchKind kind);
    eng::Rect frameBox() const;

    ConnectDotsBoard _board;
    ConnectDotsLevel _shownLevel;  // the level applied last
    bool _hasLevel = false;
    int _shownPack = 0, _shownNumber = 1;

    eng::Size _visible;
    eng::Sprite* _background = nullptr;
    eng::Sprite* _boardPicture = nullptr;
    eng::Sprite* _frame = nullptr;
    eng::Label* _levelLabel = nullptr;
    eng::Label* _movesReference = nullptr;
    eng::Label* _movesValue = nullptr;
    eng::Label* _movesTitle = nullptr;
    eng::Label* _movesTotal = nullptr;
    eng::Label* _fillLabel = nullptr;
    eng::Label* _hintCounter = nullptr;
    eng::Sprite* _dots[ConnectDotsLevel::kMaxColours][2] = {};
    eng::Sprite* _markers[ConnectDotsLevel::kMaxColours][2] = {};
    eng::Sprite* _cellSprites[ConnectDotsLevel::kMaxSize][ConnectDotsLevel::kMaxSize] = {};
    eng::Sprite* _circle = nullptr;
    eng::SpriteBatchNode* _lineTextures = nullptr;
    eng::RenderTexture* _snapshot = nullptr;
    eng::MenuItemImage* _buttons[kButtonCount] = {};
    eng::Menu* _buttonMenus[kButtonCount] = {};
    eng::MenuItemSprite* _backItem = nullptr;

    int _hintsLeft = kHintsPerScreen;
    int _hintIndex = 0;
    std::deque<eng::Vec2> _hintQueue;
    int _levelInRun = 1;
    int _levelProgress[kProgressEntries] = {};
    float _cellScale = 1, _dotScale = 1, _dotBaseScale = 1;
};
