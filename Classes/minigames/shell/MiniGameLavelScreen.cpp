/*
 * Shows the mini-game menu and turns a tap on an entry into a running game or a hospital popup.
 * init builds from the back forward, and the order matters: the scroll view takes its size from
 * the background, the entries go into the scroll view, and the car race is moved only once the
 * entries exist. A tap stores the entry in _chosen and schedules RedirectToGame, which picks the
 * skip-sleep popup, the game's launch or the hospital entry. Popups opened here share kPopupTag,
 * and while one is up further taps launch nothing.
 */
#include "minigames/shell/MiniGameLavelScreen.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/ListenTouches.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/HomeMusic.h"
#include "core/MakeScene.h"
#include "core/NativeInterface.h"
#include "core/Screens.h"
#include "hospital/DrinkPostionScreen.h"
#include "hospital/HospitalRecepScreen.h"
#include "hospital/InjuryKind.h"
#include "minigames/shell/MiniGameCatalog.h"
#include "minigames/shell/MiniGameShell.h"

using namespace eng;

namespace {

const char* const kFont = "Amaranth-Regular.otf";
const Color3B kYellow(255, 255, 0);
// The index of the sleep need in NativeInterface::GetProgress.
constexpr int kSleepNeed = 4;

// The top bar, in design space; `wide` is the side the wide screen pushes
// the element to (-1 left, +1 right) by 2 * I5Width.
struct TopElement {
    const char* picture;
    float x, y;
    int wide;
};
const TopElement kTitle = {"label_mini_game.png", 320, 728, -1};
const TopElement kCoinBox = {"bg_coin.png", 938.335f, 728, +1};
constexpr float kCoinLabelX = 950, kCoinLabelY = 728, kCoinLabelSize = 35;
constexpr int kTopZ = 101;
constexpr int kTopMenuZ = 100;

struct TopButton {
    int tag;
    const char* picture;
    float x, y;
    int wide;
};
// The achievements button stands far outside the screen: never seen, never tapped.
const TopButton kTopButtons[] = {
    {MiniGameLavelScreen::kHomeTag, "Setting_btn_home.png", 60, 723, -1},
    {MiniGameLavelScreen::kAchievementsTag, "btn_m_achivements.png", 11730, 728, +1},
    {MiniGameLavelScreen::kLeaderboardTag, "btn_m_leaderboard.png", 810, 728, +1},
};

// The entries: six to a row, from the top of the scroll view's container.
constexpr int kColumns = 6;
// Grid places count from the container's bottom left, so rows go down by subtracting. Entry 8 is
// row 1, column 1: its icon lies at x 109.168 + 160 = 269.168 and y 1355.24 - 235 = 1120.24.
constexpr float kIconX = 109.168f;
constexpr float kIconY = 1355.24f;
constexpr float kTitleY = 1255.51f;
constexpr float kColumnStep = 160;
constexpr float kRowStep = 235;
constexpr float kTitleSize = 25;
constexpr int kIconZ = 1;
constexpr int kTitleZ = 101;
constexpr int kScrollZ = 10;
const Vec2 kBadgeAt(120, 120);
constexpr float kBadgeScale = 0.5f;

// The car race's entry leaves the container; the last game takes its slot.
constexpr int kCarRace = 29;
constexpr int kLastGame = 30;
const Vec2 kOutOfMenu(111750, 415);
// Entry 29's own grid place, rounded: row 4, column 4 gives x 109.168 + 640 = 749.168 and y
// 1355.24 - 940 = 415.24. A change of the grid constants has to be repeated here.
const Vec2 kCarRaceIconSlot(750, 415);
const Vec2 kCarRaceTitleSlot(750, 315);

constexpr float kBackgroundScaleX = 1.25f;

// Menu entries 31..34 become the injury kinds 1..4.
int hospitalKindOf(int entry) { return entry - MiniGameLavelScreen::kFirstHospitalEntry + 1; }

std::string coinText() { return std::to_string(NativeInterface::GetCoins()); }

}  // namespace

Scene* MiniGameLavelScreen::createScene() { return makeScene<MiniGameLavelScreen>(); }

bool MiniGameLavelScreen::init() {
    if (!Layer::init()) return false;
    setName(kMiniGameMenuName);
    const Size win = Director::getInstance()->getWinSize();
    _sx = win.width / 1024.0f;
    _sy = win.height / 768.0f;

    InLevelScreen = false;
    // MiniGameLayer::arrangeHint reads this flag: while it is set, a game opens with its hint
    // popup.
    IsFromLevelScreen = true;
    FlagMiniGame = true;
    AudioEngine& audio = AudioEngine::getInstance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("minigame_bg.mp3", true);

    _background = Sprite::create("mini_game_bg.png");
    _background->setScale(_sx);
    _background->setPosition(Vec2(win.width / 2, win.height / 2));
    addChild(_background, 0);

    addTopBar();
    addScrollView();
    for (int n = 1; n <= kEntries; ++n) addEntry(n);
    moveCarRaceOut();

    // Touches are not swallowed, so the icons, the scroll view and the top menu still get them;
    // this listener only records and logs the position.
    listenTouches(this, /*swallow=*/false);
    scheduleUpdate();
    // The layer is squeezed horizontally and the background widened to make up for it. This has to
    // come after addScrollView, which reads the background's bounding box and would otherwise take
    // the widened size.
    if (isIphone) {
        setScaleX(kWideScreenLayerScaleX);
        _background->setScaleX(kBackgroundScaleX);
    }
    NativeInterface::ShowAdBanner(true);
    return true;
}

void MiniGameLavelScreen::addTopBar() {
    const float w2 = 2 * I5Width;
    // Scales a design place to the screen, then shifts it sideways: the title with wide -1 lands
    // at 320 * _sx - 2 * I5Width.
    auto place = [&](float x, float y, int wide) { return Vec2(x * _sx + float(wide) * w2, y * _sy); };

    _title = createSprite(this, kTitle.picture, place(kTitle.x, kTitle.y, kTitle.wide), Node::INVALID_TAG, kTopZ);
    _title->setScale(_sx);
    _coinBox =
        createSprite(this, kCoinBox.picture, place(kCoinBox.x, kCoinBox.y, kCoinBox.wide), Node::INVALID_TAG, kTopZ);
    _coinBox->setScale(_sx);

    _topMenu = Menu::create();
    _topMenu->setPosition(Vec2::ZERO);
    int i = 0;
    // The three buttons share one callback, which tells them apart by tag. _topButtons has room
    // for three, so a new row in kTopButtons needs a larger array in the header.
    for (const TopButton& b : kTopButtons) {
        MenuItemImage* item = createImageItem(b.picture, place(b.x, b.y, b.wide), _sx, b.tag,
                                              [this](Ref* sender) { buttonCoinCallback(sender); });
        _topMenu->addChild(item);
        _topButtons[i++] = item;
    }
    addChild(_topMenu, kTopMenuZ);

    _coinLabel = createLabelWithTTF(this, coinText(), kFont, place(kCoinLabelX, kCoinLabelY, +1), kCoinLabelSize,
                                    kYellow, 0, kTopZ);
}

void MiniGameLavelScreen::addScrollView() {
    const Size win = Director::getInstance()->getWinSize();
    // The bounding box includes the scale set in init, so the view matches the background as
    // drawn.
    const Size view = _background->getBoundingBox().size;
    _scroll = ScrollView::create();
    _scroll->setDirection(ScrollView::Direction::VERTICAL);
    _scroll->setTouchEnabled(true);
    _scroll->setAnchorPoint(Vec2(0.5f, 1));
    _scroll->setContentSize(view);
    // The container is twice as high as the view: for a view of 768 it is 1536, and the first icon
    // row at 1355 lies near its top. That is why the view then jumps to the top.
    _scroll->setInnerContainerSize(Size(view.width, 2 * view.height));
    _scroll->setPosition(Vec2(win.width / 2, win.height));
    addChild(_scroll, kScrollZ, kScrollTag);
    _scroll->jumpToTop();
}

void MiniGameLavelScreen::addEntry(int n) {
    const int row = (n - 1) / kColumns;
    const int column = (n - 1) % kColumns;
    Button* icon = Button::create(MiniGameCatalog::iconPicture(n));
    icon->setScale(_sx);
    // The tag is what buttonCallback reads back as the chosen entry.
    icon->setTag(n);
    icon->setPosition(Vec2(kIconX + kColumnStep * float(column), kIconY - kRowStep * float(row)));
    icon->addClickEventListener([this](Ref* sender) { buttonCallback(sender); });
    _scroll->addChild(icon, kIconZ);
    _icons[n - 1] = icon;

    // The title has the same tag and parent as its icon, so a lookup by tag in the container is
    // ambiguous; icon() and title() use the arrays instead.
    Label* title = createLabelWithTTF(_scroll, "", kFont,
                                      Vec2(kIconX * _sx + kColumnStep * float(column), kTitleY - kRowStep * float(row)),
                                      kTitleSize, kYellow, n, kTitleZ);
    title->setScale(_sx);
    // Matters for titles with line breaks, whose shorter lines are centred under the longer ones.
    title->setHorizontalAlignment(TextHAlignment::CENTER);
    title->setString(MiniGameCatalog::menuTitle(n));
    _titles[n - 1] = title;

    // The badge marks an entry that leads to the paid visit. update reaches it as the icon's child
    // 0, so no other child may be added to the icon before it.
    if (n >= kFirstHospitalEntry && !InjuryKind::isVisitPending(hospitalKindOf(n))) {
        Sprite* badge = createSprite(icon, "btn_shop_potions.png", kBadgeAt, 0, 1);
        badge->setScale(kBadgeScale);
    }
}

// The car race's nodes stay in the container and in the arrays, so icon(29) and title(29) remain
// valid. Entry 30 moves one column to the left and its own place stays empty.
void MiniGameLavelScreen::moveCarRaceOut() {
    icon(kCarRace)->setPosition(kOutOfMenu);
    title(kCarRace)->setPosition(kOutOfMenu);
    icon(kLastGame)->setPosition(kCarRaceIconSlot);
    title(kLastGame)->setPosition(kCarRaceTitleSlot);
}

Button* MiniGameLavelScreen::icon(int entry) const {
    return entry >= 1 && entry <= kEntries ? _icons[entry - 1] : nullptr;
}

Label* MiniGameLavelScreen::title(int entry) const {
    return entry >= 1 && entry <= kEntries ? _titles[entry - 1] : nullptr;
}

MenuItemImage* MiniGameLavelScreen::topButton(int tag) const {
    for (MenuItemImage* item : _topButtons)
        if (item && item->getTag() == tag) return item;
    return nullptr;
}

void MiniGameLavelScreen::update(float) {
    // A hidden badge stays hidden, even when the visit is no longer pending.
    for (int k = 1; k <= InjuryKind::kCount; ++k) {
        // An entry whose visit was already pending at the build has no badge, hence the check for
        // children before at(0).
        Button* entry = icon(kFirstHospitalEntry + k - 1);
        if (!entry || !InjuryKind::isVisitPending(k) || entry->getChildrenCount() == 0) continue;
        entry->getChildrenRef().at(0)->setScale(0);
    }
    // Read anew each frame, so coins spent or won in a popup show without a notice to the menu.
    _coinLabel->setString(coinText());
}

bool MiniGameLavelScreen::onTouchBegan(Touch* touch, Event*) {
    _touch = convertToNodeSpace(touch->getLocation());
    // Returning true claims the touch; otherwise onTouchMoved and onTouchEnded would not be called
    // for it.
    return true;
}

void MiniGameLavelScreen::onTouchMoved(Touch* touch, Event*) { _touch = convertToNodeSpace(touch->getLocation()); }

void MiniGameLavelScreen::onTouchEnded(Touch* touch, Event*) {
    _touch = convertToNodeSpace(touch->getLocation());
    log("Vec2(%.0f,%.0f)", static_cast<double>(_touch.x), static_cast<double>(_touch.y));
}

void MiniGameLavelScreen::buttonCallback(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    // Stored before the checks below, so of two taps within one frame the later entry is the one
    // that opens, with a single launch scheduled.
    _chosen = item->getTag();
    if (getChildByTag(kPopupTag)) return;
    SCORE = 0;
    CoinCount = 0;
    if (_pending) return;
    _pending = true;
    AudioEngine::getInstance().playEffect("btn.mp3");
    ScaleInOutEffectOnce(item);
    scheduleOnce(schedule_selector(MiniGameLavelScreen::RedirectToGame), 0);
}

void MiniGameLavelScreen::RedirectToGame(float) {
    // Cleared before any branch, so the icons respond again after a popup closes or a game returns
    // to the menu.
    _pending = false;
    // The hospital entries open whatever the sleep need.
    if (NativeInterface::GetProgress(kSleepNeed) <= kTiredSleep && _chosen <= MiniGameCatalog::kLastGame) {
        // Nothing launches on this path; the global carries the chosen number on. The limit is
        // inclusive: sleep 24 brings the popup, 25 starts the game.
        WhichGameMiniGame = _chosen;
        if (Layer* skip = Screens::createLayer(ScreenKind::KeepSleepScreen)) addChild(skip, kPopupZOrder, kPopupTag);
        return;
    }
    if (MiniGameCatalog::isGame(_chosen)) {
        MiniGameShell::launch(_chosen);
        return;
    }
    if (_chosen >= kFirstHospitalEntry && _chosen <= kEntries) openHospitalEntry(hospitalKindOf(_chosen));
}

void MiniGameLavelScreen::openHospitalEntry(int kind) {
    if (InjuryKind::isVisitPending(kind)) {
        // The globals are set before the popup is created, so they already hold this kind while it
        // is being built.
        IsTreatMentDone = false;
        whichInjary = kind;
        popUpNumber = 5;
        if (HospitalRecepScreen* reception = HospitalRecepScreen::create()) addChild(reception, kPopupZOrder, kPopupTag);
        return;
    }
    whichInjary = kind;
    if (DrinkPostionScreen* visit = makeInPlace<DrinkPostionScreen>()) addChild(visit, kPopupZOrder, kPopupTag);
}

void MiniGameLavelScreen::buttonCoinCallback(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    AudioEngine::getInstance().playEffect("btn.mp3");
    // Any of the three: the menu no longer counts as the base screen, so a
    // game started after the leaderboard returns with the home music.
    FlagMiniGame = false;
    switch (item->getTag()) {
        case kLeaderboardTag: NativeInterface::OpenLeaderboard(""); return;
        case kAchievementsTag: NativeInterface::OpenAchievements(); return;
        case kHomeTag: break;
        default: return;
    }
    // init replaced the music of the screen below, so it is started again here by WhichLavel: 1..4
    // a room, 6 the town map. With other values no track is started.
    if (WhichLavel >= 1 && WhichLavel <= 4) playRoomMusic();
    else if (WhichLavel == 6) playTownMapMusic();
    isFountanSoundOn = false;
    // The menu was pushed over the room or the map, so popping it uncovers that scene.
    Director::getInstance()->popScene();
}
