#include "minigames/shell/MiniGameLavelScreen.h"

#include "engine/Engine.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/HomeMusic.h"
#include "core/MakeScene.h"
#include "core/NativeInterface.h"
#include "hospital/DrinkPostionScreen.h"
#include "hospital/HospitalRecepScreen.h"
#include "hospital/InjuryKind.h"

using namespace eng;

namespace {

const char* const kFont = "Amaranth-Regular.otf";
constexpr int kColumns = 6;
constexpr float kIconX = 109.168f;
constexpr float kIconY = 1355.24f;
constexpr float kTitleY = 1255.51f;
constexpr float kColumnStep = 160;
constexpr float kRowStep = 235;
constexpr float kTitleSize = 25;
const Color3B kYellow(255, 255, 0);
constexpr int kIconZ = 1;
constexpr int kTitleZ = 101;
constexpr int kScrollZ = 10;
const Vec2 kBadgeAt(120, 120);
constexpr float kBadgeScale = 0.5f;
constexpr float kLayerScaleX = 0.85f;
constexpr float kBackgroundScaleX = 1.25f;

int hospitalKindOf(int entry) { return entry - MiniGameLavelScreen::kFirstHospitalEntry + 1; }

}  // namespace

Scene* MiniGameLavelScreen::createScene() { return makeScene<MiniGameLavelScreen>(); }

bool MiniGameLavelScreen::init() {
    if (!Layer::init()) return false;
    setName(kMiniGameMenuName);
    const Size win = Director::getInstance()->getWinSize();
    _sx = win.width / 1024.0f;
    _sy = win.height / 768.0f;

    InLevelScreen = false;
    IsFromLevelScreen = true;
    FlagMiniGame = true;
    AudioEngine& audio = AudioEngine::getInstance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("minigame_bg.mp3", true);

    _background = Sprite::create("mini_game_bg.png");
    _background->setScale(_sx);
    _background->setPosition(Vec2(win.width / 2, win.height / 2));
    addChild(_background, 0);

    auto* home = MenuItemImage::create("Setting_btn_home.png", "Setting_btn_home.png",
                                       [this](Ref* s) { buttonCoinCallback(s); });
    home->setPosition(Vec2(60 - 2 * I5Width, 723));
    home->setTag(kHomeTag);
    Menu* menu = Menu::createWithItem(home);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 100);

    const Size view = _background->getBoundingBox().size;
    _scroll = ScrollView::create();
    _scroll->setDirection(ScrollView::Direction::VERTICAL);
    _scroll->setTouchEnabled(true);
    _scroll->setAnchorPoint(Vec2(0.5f, 1));
    _scroll->setContentSize(view);
    _scroll->setInnerContainerSize(Size(view.width, 2 * view.height));
    _scroll->setPosition(Vec2(win.width / 2, win.height));
    addChild(_scroll, kScrollZ, kScrollTag);
    _scroll->jumpToTop();

    addHospitalEntries();

    scheduleUpdate();
    if (isIphone) {
        setScaleX(kLayerScaleX);
        _background->setScaleX(kBackgroundScaleX);
    }
    NativeInterface::ShowAdBanner(true);
    return true;
}

void MiniGameLavelScreen::addHospitalEntries() {
    for (int n = kFirstHospitalEntry; n <= kEntries; ++n) {
        const int row = (n - 1) / kColumns;
        const int column = (n - 1) % kColumns;
        Button* icon = Button::create("icon_" + std::to_string(n) + ".png");
        icon->setScale(_sx);
        icon->setTag(n);
        icon->setPosition(Vec2(kIconX + kColumnStep * float(column), kIconY - kRowStep * float(row)));
        icon->addClickEventListener([this](Ref* sender) { buttonCallback(sender); });
        _scroll->addChild(icon, kIconZ);
        _icons[n - 1] = icon;

        Label* title = createLabelWithTTF(_scroll, "", kFont,
                                          Vec2(kIconX * _sx + kColumnStep * float(column), kTitleY - kRowStep * float(row)),
                                          kTitleSize, kYellow, n, kTitleZ);
        title->setScale(_sx);
        title->setHorizontalAlignment(TextHAlignment::CENTER);
        title->setString(InjuryKind::of(hospitalKindOf(n))->menuTitle);
        _titles[n - 1] = title;

        if (!InjuryKind::isVisitPending(hospitalKindOf(n))) {
            Sprite* badge = createSprite(icon, "btn_shop_potions.png", kBadgeAt, 0, 1);
            badge->setScale(kBadgeScale);
        }
    }
}

Button* MiniGameLavelScreen::icon(int entry) const {
    return entry >= 1 && entry <= kEntries ? _icons[entry - 1] : nullptr;
}

Label* MiniGameLavelScreen::title(int entry) const {
    return entry >= 1 && entry <= kEntries ? _titles[entry - 1] : nullptr;
}

void MiniGameLavelScreen::update(float) {
    for (int k = 1; k <= InjuryKind::kCount; ++k) {
        Button* entry = icon(kFirstHospitalEntry + k - 1);
        if (!entry || !InjuryKind::isVisitPending(k) || entry->getChildrenCount() == 0) continue;
        entry->getChildrenRef().at(0)->setScale(0);
    }
}

void MiniGameLavelScreen::buttonCallback(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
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
    _pending = false;
    // The games' launch, with its sleep rule, comes with the games; the
    // hospital entries open whatever the sleep need.
    if (_chosen < kFirstHospitalEntry || _chosen > kEntries) return;
    const int kind = hospitalKindOf(_chosen);
    if (InjuryKind::isVisitPending(kind)) {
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
    AudioEngine& audio = AudioEngine::getInstance();
    audio.playEffect("btn.mp3");
    FlagMiniGame = false;
    if (item->getTag() != kHomeTag) return;

    if (WhichLavel >= 1 && WhichLavel <= 4) playRoomMusic();
    else if (WhichLavel == 6) playTownMapMusic();
    isFountanSoundOn = false;
    Director::getInstance()->popScene();
}
