/*
 * Draws the connect-the-dots game and feeds it input, while _board keeps the strokes, moves and
 * fill and reports changes through callbacks such as cellChanged(). Sprites are made once in
 * init(); Load() checks a level file, and applyLevel() fits the sprites and the board's geometry
 * to it. Moves of real touches and of the hint replay both pass through strokeMove(), and both
 * kinds of stroke finish in endMathod(). solved() scores, advances current and _pack and loads the
 * next level, while updateTime() ends the game when the countdown is empty.
 */
#include "minigames/board/ConnectDots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/MakeScene.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/ListenTouches.h"
#include "engine/core/Touch.h"
#include "engine/labels/Label.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/textures/Texture2D.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ProgressTimer.h"

#include "minigames/shell/MiniGameShell.h"

using namespace eng;

namespace {

constexpr int kPopupTag = 5000;
// Opacity only shows whether a button is of use; it doesn't block the click, so the handlers make
// their own checks.
constexpr uint8_t kAvailable = 255;
constexpr uint8_t kDimmed = 127;
constexpr float kDotGrow = 1.09f;
constexpr float kDotTime = 0.1f;
constexpr float kSlideTime = 0.6f;
constexpr int kMarkerNumber = 28;
const Color3B kMovesGreen(66, 213, 94);
const Color3B kMovesRed(213, 66, 69);
const Color3B kYellow(255, 255, 0);
const Vec2 kFillLabelPlace(512, 20000000);  // kept, but off the screen
const Vec2 kLevelLabelPlace(35, 690);

const uint8_t kColourTable[ConnectDotsLevel::kMaxColours][3] = {
    {251, 124, 2},   {145, 115, 98},  {255, 210, 137}, {177, 66, 254}, {255, 241, 239},
    {255, 231, 3},   {162, 172, 192}, {248, 248, 248}, {255, 243, 254}, {127, 104, 80},
    {14, 0, 209},    {88, 34, 16},    {89, 89, 89},    {255, 234, 191},
};

const char* const kBoardPictures[3] = {"game_screen_board_5x5.png", "game_screen_board_6x6.png",
                                       "game_screen_board_7x7.png"};

struct ButtonRow {
    const char* normal;
    const char* pressed;
    void (ConnectDots::*callback)(Ref*);
};
// Left to right under the board.
const ButtonRow kButtonRow[ConnectDots::kButtonCount] = {
    {"undo.png", "undo2.png", &ConnectDots::menuUndoClick},
    {"previous.png", "previous2.png", &ConnectDots::menuPreviousClick},
    {"replay.png", "replay2.png", &ConnectDots::menuResetClick},
    {"next.png", "next2.png", &ConnectDots::menuNextClick},
    {"hints.png", "hints2.png", &ConnectDots::menuHintsClick},
};

std::string format(const char* pattern, int a) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

// Colours count from 1, the table from 0. Zero and numbers past the table give white.
Color3B colourOf(int colour) {
    if (colour < 1 || colour > ConnectDotsLevel::kMaxColours) return Color3B::WHITE;
    const uint8_t* c = ConnectDots::culori[colour - 1];
    return Color3B(c[0], c[1], c[2]);
}

Label* makeLabel(const std::string& text, float size, TextHAlignment align) {
    Label* label = Label::createWithTTF(text, font_name, size * font_scale);
    label->setHorizontalAlignment(align);
    return label;
}

ConnectDotsBoard::Point toBoard(const Vec2& p) { return {p.x, p.y}; }

}  // namespace

// All zero until init() copies kColourTable in, so a colour looked up earlier would come out
// black.
uint8_t ConnectDots::culori[ConnectDotsLevel::kMaxColours][3] = {};
SpriteBatchNode* ConnectDots::line_textures = nullptr;

Scene* ConnectDots::createScene() { return makeScene<ConnectDots>(); }

ConnectDots::~ConnectDots() {
    // The shared pointer is cleared only if it still points to this screen's node; a newer screen
    // may have set its own before this one is destroyed.
    if (line_textures == _lineTextures) line_textures = nullptr;
}

int ConnectDots::lastLevelOf(int pack) { return pack == 2 ? 75 : 25; }

// Numbers run on across the packs: level 3 of pack 1 shows as 28, level 75 of pack 2 as 125.
int ConnectDots::displayNumber(int pack, int level) { return level + 25 * std::clamp(pack, 0, 2); }

Rect ConnectDots::frameBox() const { return _frame->getBoundingBox(); }

Vec2 ConnectDots::cellCentre(int row, int column) const {
    const ConnectDotsBoard::Point p = _board.cellCentre(row, column);
    return Vec2(p.x, p.y);
}

// Builds everything around the box of the hidden frame sprite. The order matters: the sheet is
// loaded before computeScales() measures a frame of it, and the colours and scales are ready
// before the dots use them.
bool ConnectDots::init() {
    if (!MiniGameLayer::initWithColor(background_color)) return false;
    _visible = Director::getInstance()->getVisibleSize();
    const float w = std::floor(_visible.width), h = std::floor(_visible.height);
    const Vec2 centre(w / 2, h / 2);
    AudioEngine::getInstance().stopBackgroundMusic();
    AudioEngine::getInstance().playBackgroundMusic("connect lol bg.mp3", true);

    _background = createSprite(this, "connect_dot_bg.jpg", centre, 0, 0);
    _boardPicture = createSprite(this, kBoardPictures[0], centre, 0, 0);
    _frame = createSprite(this, "chenar.png", centre, 0, 0);
    _frame->setVisible(false);
    const Rect frame = frameBox();

    _levelInRun = 1;
    // Written on every start, so applyLevel() finds the markers switched on.
    UserDefault::getInstance().setIntegerForKey("labels", 1);
    UserDefault::getInstance().flush();

    _hud.build(this);
    _hud.runCountdown(kLevelSeconds);
    _hintsLeft = kHintsPerScreen;

    // The back button does nothing; it keeps its place in the layout.
    Sprite* backNormal = Sprite::create("back.png");
    Sprite* backPressed = Sprite::create("back.png");
    backNormal->setColor(color2);
    backPressed->setColor(color2);
    _backItem = MenuItemSprite::create(backNormal, backPressed, [this](Ref* s) { menuBackClick(s); });
    _backItem->setAnchorPoint(Vec2(0, 0.5f));
    Menu* backMenu = Menu::create(_backItem, nullptr);
    backMenu->setPosition(Vec2(std::round(frame.getMinX() - 0.02f * frame.size.width), 0.95f * h));
    addChild(backMenu);

    _levelLabel = makeLabel(format("Level %d", displayNumber(_pack, current)), 48, TextHAlignment::LEFT);
    _levelLabel->setColor(kYellow);
    _levelLabel->setAnchorPoint(Vec2(0, 0.5f));
    _levelLabel->setPosition(kLevelLabelPlace);
    addChild(_levelLabel);

    _lineTextures = SpriteBatchNode::create("test.png", 29);
    line_textures = _lineTextures;
    addChild(_lineTextures);
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("test.plist");

    _movesReference = makeLabel("0", 30, TextHAlignment::CENTER);
    _movesReference->retain();  // measured only, never shown
    _movesValue = makeLabel(" 0", 30, TextHAlignment::CENTER);
    _movesValue->setColor(color2);
    const float movesY = frame.getMidY() + frame.size.height * 1.05f * 0.5f;
    _movesValue->setPosition(Vec2(frame.getMidX(), movesY));
    addChild(_movesValue);
    // Title and total are placed around this width, measured once; a longer number later doesn't
    // push them apart.
    const float valueWidth = _movesValue->getBoundingBox().size.width;
    _movesTitle = makeLabel("moves: ", 30, TextHAlignment::RIGHT);
    _movesTitle->setColor(color2);
    _movesTitle->setAnchorPoint(Vec2(1, 0.5f));
    _movesTitle->setPosition(Vec2(frame.getMidX() - valueWidth * 0.5f -
                                      0.3f * _movesReference->getBoundingBox().size.width,
                                  movesY));
    addChild(_movesTitle);
    _movesTotal = makeLabel("/5", 30, TextHAlignment::LEFT);
    _movesTotal->setColor(color2);
    _movesTotal->setAnchorPoint(Vec2(0, 0.5f));
    _movesTotal->setPosition(Vec2(frame.getMidX() + valueWidth * 0.5f, movesY));
    addChild(_movesTotal);
    // Balances the retain above. The label has no parent to keep it alive, so the pointer must not
    // be used after this.
    _movesReference->release();
    _fillLabel = makeLabel("board: 0%", 30, TextHAlignment::RIGHT);
    _fillLabel->setColor(color2);
    _fillLabel->setAnchorPoint(Vec2(1, 0.5f));
    _fillLabel->setPosition(kFillLabelPlace);
    addChild(_fillLabel, 100);

    schedule(schedule_selector(ConnectDots::updateTime));

    // Must come before the dots are made, as colourOf() reads this array.
    for (int i = 0; i < ConnectDotsLevel::kMaxColours; ++i)
        for (int k = 0; k < 3; ++k) culori[i][k] = kColourTable[i][k];
    computeScales(std::clamp(_pack, 0, 2));

    for (int i = 0; i < ConnectDotsLevel::kMaxColours; ++i)
        for (int end = 0; end < 2; ++end) {
            Sprite* dot = Sprite::create("1_30.png");
            dot->setVisible(false);
            dot->setColor(colourOf(i + 1));
            dot->setScale(_dotScale);
            if (Texture2D* t = dot->getTexture()) {
                t->generateMipmap();
                t->setAntiAliasTexParameters();
            }
            addChild(dot, 0);
            _dots[i][end] = dot;
            char name[32];
            std::snprintf(name, sizeof name, "%d_%d.png", i + 1, kMarkerNumber);
            Sprite* marker = Sprite::create(name);
            marker->setVisible(false);
            marker->setScale(_dotScale);
            addChild(marker, 0);
            _markers[i][end] = marker;
        }
    // A missing sheet frame still gets the picture's size from the size table.
    for (auto& row : _cellSprites)
        for (Sprite*& s : row) {
            s = Sprite::createWithSpriteFrameName("cel_1.png");
            s->setVisible(false);
            s->setScale(_cellScale);
            // The cells hang in the batch node, which draws its children from one texture in a
            // single call.
            _lineTextures->addChild(s);
        }
    _dotBaseScale = _dots[0][0]->getScale();

    _snapshot = RenderTexture::create(static_cast<int>(frame.size.width), static_cast<int>(frame.size.height));
    _snapshot->setVisible(false);
    _snapshot->setKeepMatrix(true);
    _snapshot->setPosition(_frame->getPosition());
    const Size pixels = Director::getInstance()->getWinSize();  // one pixel per point here
    // Maps the frame's part of the window onto the texture, so slide() captures the board and not
    // the whole screen.
    _snapshot->setVirtualViewport(Vec2(frame.getMinX(), frame.getMinY()), Rect(0, 0, w, h),
                                  Rect(0, 0, pixels.width, pixels.height));
    addChild(_snapshot, 0);

    listenTouches(this, /*swallow=*/false);

    _circle = Sprite::create("circle.png");
    _circle->setVisible(false);
    addChild(_circle, 0);

    buildButtons();
    // Set once the labels and buttons exist, because the callbacks write to them.
    _board.setObserver(this);

    // The first level is loaded by the scheduler after init() has finished, when all sprites and
    // buttons are there.
    scheduleOnce(schedule_selector(ConnectDots::delayedLoad), 0);

    // The row of buttons sits below the board, the moves labels above it.
    const float shift = frame.size.height;
    _backItem->setPositionY(_backItem->getPositionY() + shift);
    for (Label* l : {_movesValue, _movesTitle, _movesTotal}) l->setPositionY(l->getPositionY() + shift);
    for (MenuItemImage* item : _buttons) item->setPositionY(item->getPositionY() - shift);

    arrangeHint();
    if (isIphone) applyWideScreen(_background, 1.25f);
    return true;
}

// Places the buttons so that together they span the frame's width, then puts the hint counter over
// the last one. Spacing is worked out from the first button's width and taken to fit the others.
void ConnectDots::buildButtons() {
    const Rect frame = frameBox();
    float u = 0;
    float x = 0, y = 0;
    float gap = 0;
    for (int b = 0; b < kButtonCount; ++b) {
        const ButtonRow& row = kButtonRow[b];
        auto callback = row.callback;
        MenuItemImage* item = MenuItemImage::create(row.normal, row.pressed, [this, callback](Ref* s) {
            (this->*callback)(s);
        });
        item->setColor(color2);
        Menu* menu = Menu::create(item, nullptr);
        if (b == 0) {
            u = item->getContentSize().width;
            // Five buttons leave four gaps. A frame 600 wide and buttons of 80 give (600 - 400) /
            // 4 = 50, with centres 40, 170, 300, 430 and 560 from the left edge.
            gap = (frame.size.width - 5 * u) / 4;
            log("%f", gap);
            x = frame.getMidX() - frame.size.width / 2 + u / 2;
            y = frame.getMidY() - frame.size.height / 2 - 0.75f * u;
        } else {
            x = gap + x + u;
        }
        // Rounded to whole points so the pictures aren't drawn between pixels.
        menu->setPosition(Vec2(std::round(x), std::round(y)));
        addChild(menu);
        _buttons[b] = item;
        _buttonMenus[b] = menu;
    }
    const Size hintsBox = _buttons[kHints]->getBoundingBox().size;
    _hintCounter = makeLabel(format("%d", _hintsLeft), 20, TextHAlignment::CENTER);
    _hintCounter->setColor(Color3B(background_color.r, background_color.g, background_color.b));
    const Vec2 hintsAt = _buttonMenus[kHints]->getPosition();
    _hintCounter->setPosition(Vec2(hintsAt.x + 0.08f * hintsBox.width, hintsAt.y + 0.12f * hintsBox.height));
    addChild(_hintCounter);
}

// Finds the scale that makes a sheet cell fill one square of a board with 5, 6 or 7 squares a side
// for packs 0, 1 and 2. Dots come out slightly smaller than cells.
void ConnectDots::computeScales(int pack) {
    const int f = static_cast<int>(frameBox().size.width);
    const int n = pack % 10 + 5;
    const int fifth = f / 5;
    // Integer divisions on purpose of whole points: a frame of 600 in pack 1 gives 100 / 120 +
    // 0.01, about 0.843. A frame too narrow for a fifth falls back to 1.
    float scale = fifth > 0 ? static_cast<float>(f / n) / static_cast<float>(fifth) + 0.01f : 1.0f;
    Sprite* probe = Sprite::createWithSpriteFrameName("cel_1.png");
    const float width = probe->getContentSize().width;
    // Makes up for a sheet cell narrower than a fifth of the frame: a width of 100 against 120
    // adds 0.2, and the example above ends at about 1.043.
    if (width > 0 && width < fifth) scale += fifth / width - 1;
    _cellScale = scale;
    _dotScale = scale - 0.06f;
}

// ---- levels ----

void ConnectDots::delayedLoad(float) { Load(current); }
void ConnectDots::delayedPrevious(float) { Load(current - 1); }
void ConnectDots::delayedNext(float) { Load(current + 1); }

// Replaces the board only after the file has passed every check. A refused file puts back the last
// good level together with its pack and number, since solved() may have advanced both already. If
// no level was ever shown, the board stays as it is.
void ConnectDots::Load(int level) {
    if (level == 0) level = 1;
    const int pack = std::clamp(_pack, 0, 2);
    char file[32], zip[32];
    // Files count packs from 1: pack 1, level 3 is "2_3.lvl". The zip name below is only logged;
    // the text comes from the .lvl file.
    std::snprintf(file, sizeof file, "%d_%d.lvl", pack + 1, level);
    std::snprintf(zip, sizeof zip, "Pack%d.zip", pack + 1);
    log("continut2 is : %s,%s", FileUtils::getInstance().fullPathForFilename(zip).c_str(), file);

    // Parsed into a local, so a file that fails halfway can't damage _shownLevel.
    ConnectDotsLevel parsed;
    std::string error = "missing or empty";
    const std::string text = FileUtils::getInstance().getStringFromFile(file);
    log("continut is : %s", text.c_str());
    const bool ok = level >= 1 && level <= lastLevelOf(pack) && !text.empty() &&
                    ConnectDotsLevel::parse(text, parsed, error);
    if (!ok) {
        if (level < 1 || level > lastLevelOf(pack)) error = "level outside the pack";
        log("connect the dots: level file %s refused (%s)", file, error.c_str());
        // The level shown last comes back afresh, where it was.
        if (_hasLevel) {
            _pack = _shownPack;
            current = _shownNumber;
            applyLevel(_shownLevel, _shownPack, _shownNumber);
        }
        return;
    }
    log("n is : %d", parsed.boardSize);
    _shownLevel = parsed;
    _shownPack = pack;
    _shownNumber = level;
    _hasLevel = true;
    current = level;
    applyLevel(parsed, pack, level);
}

// Starts a level from scratch on the existing sprites. Scales come first, because the geometry is
// measured from the scaled sprites, and the geometry comes before cellCentre() is used to place
// anything.
void ConnectDots::applyLevel(const ConnectDotsLevel& level, int pack, int number) {
    _hintIndex = 0;
    _boardPicture->setTexture(kBoardPictures[pack]);
    _levelLabel->setString(format("Level %d", displayNumber(pack, number)));
    computeScales(pack);
    for (int i = 0; i < ConnectDotsLevel::kMaxColours; ++i)
        for (int end = 0; end < 2; ++end) {
            _dots[i][end]->setScale(_dotScale);
            _markers[i][end]->setScale(_dotScale);
        }
    for (auto& row : _cellSprites)
        for (Sprite* s : row) s->setScale(_cellScale);

    const Rect frame = frameBox();
    const float w = frame.size.width / level.boardSize;
    ConnectDotsBoard::Geometry g;
    // Centre of the top-left square. On a frame of 600 with 6 squares a side, w is 100 and the
    // centre lies 50 in from the left and 50 down from the top.
    g.firstCentre = {frame.getMidX() - frame.size.width / 2 + w / 2, frame.getMidY() + frame.size.height / 2 - w / 2};
    g.step = w;
    const Size cellBox = _cellSprites[0][0]->getBoundingBox().size;
    g.cellBoxWidth = cellBox.width;
    g.cellBoxHeight = cellBox.height;
    const Size dotBox = _dots[0][0]->getBoundingBox().size;
    g.dotBoxWidth = dotBox.width;
    g.dotBoxHeight = dotBox.height;
    _board.setGeometry(g);
    _board.load(level);
    // Goes over the largest possible grid, so cells left from a bigger board are hidden too.
    for (int r = 0; r < ConnectDotsLevel::kMaxSize; ++r)
        for (int c = 0; c < ConnectDotsLevel::kMaxSize; ++c) {
            if (r < level.boardSize && c < level.boardSize) {
                log("i : %d, j : %d", r, c);
                _cellSprites[r][c]->setPosition(cellCentre(r, c));
            }
            _cellSprites[r][c]->setVisible(false);
        }
    for (int i = 0; i < ConnectDotsLevel::kMaxColours; ++i)
        for (int end = 0; end < 2; ++end) {
            _dots[i][end]->setVisible(false);
            _markers[i][end]->setVisible(false);
        }
    // Only the markers are made visible here. The dots stay hidden but still get their places,
    // which the markers copy.
    const bool markers = UserDefault::getInstance().getIntegerForKey("labels") != 0;
    for (int i = 0; i < level.colourCount; ++i)
        for (int end = 0; end < 2; ++end) {
            const path::Point d = level.dots[i][end];
            // A point holds the column in x and the row in y, whereas cellCentre() takes the row
            // first.
            _dots[i][end]->setPosition(cellCentre(static_cast<int>(d.y), static_cast<int>(d.x)));
            if (markers) {
                _markers[i][end]->setPosition(_dots[i][end]->getPosition());
                _markers[i][end]->setVisible(true);
            }
        }
    _movesValue->setString("0");
    _movesValue->setColor(kMovesGreen);
    _movesTotal->setString(format("/%d", level.colourCount));
    _fillLabel->setString("board: 0%");
    updateButtons();
}

void ConnectDots::updateButtons() {
    // The first test keeps progress() from being asked about a level past the end of the pack.
    const bool nextOpen = current < lastLevelOf(_pack) && progress(current + 1) != 0;
    _buttons[kNext]->setOpacity(nextOpen ? kAvailable : kDimmed);
    _buttons[kPrevious]->setOpacity(current <= 1 ? kDimmed : kAvailable);
    // A freshly loaded level has nothing to undo.
    _buttons[kUndo]->setOpacity(kDimmed);
    if (_hintsLeft == 0) _buttons[kHints]->setOpacity(kDimmed);
}

// ---- clock and end ----

void ConnectDots::updateTime(float) {
    // Scheduled without an interval, so it runs each frame; isGameOver() stops it from ending the
    // game twice.
    if (isGameOver() || _hud.percentage() != 0) return;
    // Put back before the end is announced, so that play resumes at level 1 of the first pack.
    current = 1;
    _pack = 0;
    if (_hud.timerBar) _hud.timerBar->pause();
    gameOver(GameOverVariant::StopSchedules);
}

// Records the rating, moves on to the next level, pays out and restarts the clock, then loads.
// Advancing comes before Load(), which returns current and _pack to the shown level if the new
// file is refused.
void ConnectDots::solved(int rating) {
    if (current >= 1 && current <= kProgressEntries) {
        int& entry = _levelProgress[current - 1];
        // A worse replay never lowers a rating.
        entry = std::max(entry, rating);
        // current counts from 1, so this index is the next level's entry. Solving level 4 raises
        // entry 4, that of level 5, from 0 to 1, which opens it for the next button.
        if (current < 75 && _levelProgress[current] == 0) _levelProgress[current] = 1;
    }
    if (current >= lastLevelOf(_pack)) {
        // After the last level of pack 2 the run wraps round to pack 0.
        _pack = _pack == 2 ? 0 : _pack + 1;
        current = 1;
    } else {
        ++current;
    }
    AudioEngine::getInstance().playEffect("draw.mp3", false, 1, 0, 1);
    AddParticle(this, "GameComplete2.plist", Vec2(512, 384), false, true, 20);
    // Each further board of a run pays 5 more. Starting from a score of 0, three boards give 5 +
    // 10 + 15 = 30, which makes one coin.
    SCORE += 5 * _levelInRun;
    CoinCount = SCORE / 30;
    _hud.updateLabels();
    ++_levelInRun;
    if (_hud.timerBar) {
        // The old countdown has to stop before a new one starts, or both would drive the bar. The
        // refill also keeps updateTime() from seeing 0.
        _hud.timerBar->stopAllActions();
        _hud.timerBar->setPercentage(100);
    }
    _hud.runCountdown(kLevelSeconds);
    Load(current);
}

// ---- touches ----

bool ConnectDots::onTouchBegan(Touch* touch, Event*) {
    // Returning false gives the touch up, so its moves and end don't arrive either.
    if (hasPopup()) return false;
    // Real touches wait while the replay draws; their moves and end still act.
    if (replayRunning()) return true;
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    // A touch outside the frame is still passed to the board; just the circle stays hidden.
    if (frameBox().containsPoint(p)) {
        _circle->setPosition(p);
        _circle->setVisible(true);
    }
    _board.strokeBegan(toBoard(p), ConnectDotsBoard::TouchKind::Real);
    // Asked after strokeBegan(), which decides whether the touch has taken up a colour.
    if (_board.activeColour() != 0) _circle->setColor(colourOf(_board.activeColour()));
    return true;
}

void ConnectDots::onTouchMoved(Touch* touch, Event*) {
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    // The circle follows only a stroke that has a colour; otherwise it stays where the touch
    // began.
    if (!hasPopup() && _board.activeColour() != 0) _circle->setPosition(p);
    strokeMove(p, ConnectDotsBoard::TouchKind::Real);
}

void ConnectDots::onTouchEnded(Touch* touch, Event*) {
    if (hasPopup()) return;
    const Vec2 p = touch->getLocation();
    log("%f,%f", p.x, p.y);
    endMathod();
}

void ConnectDots::strokeMove(const Vec2& point, ConnectDotsBoard::TouchKind kind) {
    if (hasPopup()) return;
    _board.strokeMoved(toBoard(point), kind);
}

// Shared by real touches and the hint replay. The circle goes back to white so the next touch
// doesn't start in the old colour.
void ConnectDots::endMathod() {
    _circle->setVisible(false);
    _circle->setColor(Color3B::WHITE);
    _board.strokeEnded();
}

// ---- board observer ----

void ConnectDots::cellChanged(int row, int column) {
    const cell& c = _board.at(row, column);
    Sprite* s = _cellSprites[row][column];
    // A cell is drawn only when it has a shape, is occupied and has a colour; losing one of these
    // hides it.
    if (c.shape != -1 && c.occupied && c.colour) {
        s->setVisible(true);
        s->setColor(colourOf(c.colour));
    } else {
        s->setVisible(false);
    }
    // Shapes 0 to 9 use frames cel_1.png to cel_10.png. With shape -1 the old frame stays, but the
    // cell is hidden by then.
    if (c.shape >= 0 && c.shape <= 9) s->setSpriteFrame(format("cel_%d.png", c.shape + 1));
}

void ConnectDots::dotScaled(ConnectDotsBoard::DotEnd dot, bool grown) {
    if (!dot.valid() || dot.colourIndex >= ConnectDotsLevel::kMaxColours) return;
    // The target is absolute, so repeated calls don't make the dot grow further and further.
    _dots[dot.colourIndex][dot.end]->runAction(ScaleTo::create(kDotTime, grown ? kDotGrow * _dotScale : _dotScale));
}

void ConnectDots::colourConnected(int) { AudioEngine::getInstance().playEffect("connected.mp3", false, 1, 0, 1); }

void ConnectDots::undoAvailable(bool available) { _buttons[kUndo]->setOpacity(available ? kAvailable : kDimmed); }

void ConnectDots::movesChanged() { updateMoves(); }

void ConnectDots::updateMoves() {
    _movesValue->setString(format("%d", _board.moves()));
    // One move per colour is the mark to keep: with 5 colours, 5 moves are green and the sixth
    // turns the number red.
    _movesValue->setColor(_board.moves() <= _board.colourCount() ? kMovesGreen : kMovesRed);
}

void ConnectDots::fillChanged() {
    char text[32];
    std::snprintf(text, sizeof text, "board: %.0f%%", _board.fillPercent());
    _fillLabel->setString(text);
}

// ---- buttons ----

void ConnectDots::menuUndoClick(Ref*) {
    if (hasPopup()) return;
    _board.undo();
}

void ConnectDots::menuResetClick(Ref*) {
    // With no move made there is nothing to reset, and _hintIndex is left alone.
    if (hasPopup() || _board.moves() == 0) return;
    _board.reset();
    _hintIndex = 0;
}

void ConnectDots::menuBackClick(Ref*) {}

void ConnectDots::menuPreviousClick(Ref*) {
    if (hasPopup() || current < 2) return;
    // The picture must be taken before the level changes: it shows the old board gliding off while
    // the next tick loads the new one.
    slide(1.1f);
    scheduleOnce(schedule_selector(ConnectDots::delayedPrevious), 0);
}

void ConnectDots::menuNextClick(Ref*) {
    // Repeats the test of updateButtons(), as a dimmed button can still be clicked.
    if (hasPopup() || current >= lastLevelOf(_pack) || progress(current + 1) == 0) return;
    slide(-1.1f);
    scheduleOnce(schedule_selector(ConnectDots::delayedNext), 0);
}

// Takes a picture of the board and moves it sideways by the given number of frame widths, to the
// right if positive. At 1.1 and a frame of 600 it travels 660 points.
void ConnectDots::slide(float direction) {
    // Hidden while the layer is drawn into it, or the previous picture would end up in the new
    // one.
    _snapshot->setVisible(false);
    _snapshot->setPosition(_frame->getPosition());
    _snapshot->begin();
    _snapshot->visitNode(this);
    _snapshot->end();
    _snapshot->setVisible(true);
    // Ends a slide still under way from a quick second click, so two moves don't add up.
    _snapshot->stopAllActions();
    _snapshot->runAction(MoveBy::create(kSlideTime, Vec2(direction * frameBox().size.width, 0)));
}

// Picks a colour, begins its stroke at the first point of the solution and queues the rest for
// delayedAnimatedHint(). The hint is charged at once, before the replay has finished.
void ConnectDots::menuHintsClick(Ref*) {
    const int k = _board.colourCount();
    if (hasPopup() || _hintsLeft < 1 || replayRunning() || k == 0) return;
    int colour = -1;
    for (int i = 0; i < k; ++i)
        if (!_board.isConnected(i + 1)) {
            colour = i;
            break;
        }
    // With every colour connected, the choice follows _hintIndex and wraps round: with 5 colours,
    // 4 leads to 0.
    if (colour < 0) colour = _hintIndex + 1 >= k ? 0 : _hintIndex + 1;
    _hintIndex = colour;

    // Synthetic touches carry the cell centres in the layer's own space.
    const path& p = _board.pathOf(colour);
    auto centreOf = [this](const path::Point& point) {
        return cellCentre(static_cast<int>(point.y), static_cast<int>(point.x));
    };
    _board.strokeBegan(toBoard(centreOf(p.points[0])), ConnectDotsBoard::TouchKind::Hint);
    for (int i = 0; i < p.count; ++i) _hintQueue.push_back(centreOf(p.points[i]));
    // Twice more to settle on the last cell, once more for the stroke end.
    for (int i = 0; i < 3; ++i) _hintQueue.push_back(centreOf(p.points[p.count - 1]));
    // The queue holds p.count + 3 points, and a first call with p.count + 2 repeats covers them. A
    // path of 4 queues 7: six are replayed and the seventh ends the stroke.
    schedule(schedule_selector(ConnectDots::delayedAnimatedHint), kHintInterval, p.count + 2, 0);
    _hintIndex += 1;
    _hintsLeft -= 1;
    updateHints();
}

void ConnectDots::delayedAnimatedHint(float) {
    // The last entry is never drawn; reaching it means the stroke is finished. If a popup opens
    // meanwhile, strokeMove() ignores the points but the queue still empties.
    if (_hintQueue.size() >= 2) {
        // Copied, because pop_front() destroys the element that front() refers to.
        const Vec2 point = _hintQueue.front();
        _hintQueue.pop_front();
        for (int i = 0; i < 4; ++i) strokeMove(point, ConnectDotsBoard::TouchKind::Hint);
    } else if (_hintQueue.size() == 1) {
        _hintQueue.pop_front();
        unschedule(schedule_selector(ConnectDots::delayedAnimatedHint));
        endMathod();
    }
}

void ConnectDots::updateHints() {
    _hintCounter->setString(format("%d", _hintsLeft));
    // Opacity is changed only when the last hint is spent, so the button looks available until
    // then.
    if (_hintsLeft == 0) _buttons[kHints]->setOpacity(kDimmed);
}
