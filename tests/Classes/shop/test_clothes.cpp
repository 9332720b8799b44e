// The wardrobe: paging rings, trying on (what the price button then shows and
// what the try-on cat wears), undressing, and stored looks out of range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "engine/Engine.h"

#include "core/GameGlobals.h"
#include "shop/Clothes.h"

using namespace eng;

namespace {

// Checks the bedroom's wardrobe page by tapping it as a player would and reading the outcome from
// the page, the try-on cat, the globals and the store. SetUp prepares a new game's store, and
// open() comes after it and after any change a test makes to the starting look. The helpers build
// on each other: a press is a tap plus a wait, trying on is paging to a picture plus a press. What
// the cat wears is read from the alpha of its slots, or from its skin's name.
class Wardrobe : public shop_test::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // The try-on cat: every dress and eye slot, but no "cloth/dre_sl_fro_30".
        FileUtils::getInstance().addSearchPath(fixture("skeleton"));
        // A new game owns the first of each list and wears no dress.
        auto& store = UserDefault::getInstance();
        for (const std::string& key :
             {StoreKeys::isTopPurchased(1), StoreKeys::isPupilPurchased(1), StoreKeys::isCatPurchased(1)})
            store.setBoolForKey(key, true);
        // 0 stands for no dress, while eyes and skins start at 1. The page dresses its cat from
        // TopNo, PupilsNo and WhichCat and not from these keys: a test below sets only TopNo to 7
        // and expects dress 7 on the cat.
        store.setIntegerForKey(StoreKeys::kCatTop, 0);
        store.setIntegerForKey(StoreKeys::kCatPupil, 1);
        store.setIntegerForKey(StoreKeys::kWhichCat, 1);
    }

    Clothes* open() { return openPage<Clothes>(ScreenKind::BedRoomView, MainShopScreen::kWardrobe); }

    // The wait matters: a second tap during the bounce is ignored, so a series of plain tapOn
    // calls would turn fewer pages than it has taps.
    void press(const Node* node) {
        tapOn(node);
        settle();
    }
    void showKind(Clothes* w, Clothes::Kind kind) { press(w->getCategoryButton(kind)); }
    void bringOnShelf(Clothes* w, Clothes::Kind kind, int n) {
        if (w->shownKind() != kind) showKind(w, kind);
        // Paging forward alone reaches any picture, as the pages form a ring. The longest ring is
        // the dresses' ten pages, so 12 presses are enough; dress 27 on page nine takes eight. The
        // number must exist in the list, because the item is used without a null check.
        for (int i = 0; i < 12 && !w->getItem(kind, n)->isVisible(); ++i) press(w->getNextButton());
    }
    // Puts the picture on the cat without buying it; buying takes a further press on the price
    // button.
    void tryOn(Clothes* w, Clothes::Kind kind, int n) {
        bringOnShelf(w, kind, n);
        press(w->getItem(kind, n));
    }

    // -1 means the skeleton has no such slot, which keeps a missing slot apart from one that is
    // there but hidden at 0.
    static float alpha(Clothes* w, const std::string& slot) {
        Slot* s = w->getCat()->findSlot(slot);
        return s ? s->getColor().a : -1.0f;
    }
    // Goes through every dress number, so a former dress left visible beside the new one makes the
    // list too long and fails the comparison.
    static std::vector<int> dressesOn(Clothes* w) {
        std::vector<int> on;
        for (int n = 1; n <= Clothes::kDresses; ++n)
            if (alpha(w, "cloth/dress_" + std::to_string(n)) > 0) on.push_back(n);
        return on;
    }
    static std::vector<int> eyesOn(Clothes* w) {
        std::vector<int> on;
        // One slot per eye number is enough to tell which eyes are on; the test reads the one
        // ending in _l.
        for (int n = 1; n <= Clothes::kEyes; ++n)
            if (alpha(w, "cat/c_pupil_" + std::to_string(n) + "_l") > 0) on.push_back(n);
        return on;
    }
    static std::vector<int> shownPictures(Clothes* w, Clothes::Kind kind) {
        std::vector<int> shown;
        // The list ends at the first number without an item, so the same loop serves kinds of
        // different length. A picture counts when it is visible at full scale, even if it lies
        // outside the design area, as cat 12 does.
        for (int n = 1; w->getItem(kind, n); ++n)
            if (w->getItem(kind, n)->isVisible() && w->getItem(kind, n)->getScale() == 1.0f) shown.push_back(n);
        return shown;
    }
    static std::string picture(Clothes* w) { return w->getPriceButton()->getFileName(); }
};

struct PagingCase {
    const char* name;
    Clothes::Kind kind;
    std::vector<int> presses;  // +1 next, -1 back
    // Its last entry is also the expected pageEnd, so the list must be ascending and not empty.
    std::vector<int> shown;
};

// GoogleTest finds this overload through the type's namespace and prints the name in place of the
// raw bytes.
void PrintTo(const PagingCase& c, std::ostream* os) { *os << c.name; }

// Thirty dresses in threes make ten pages, so ten presses on next lead back to 1, 2, 3. Ten eyes
// in twos make five pages: 1, 1, -1, 1, 1 is three pages on from the first, which shows 7 and 8.
const PagingCase kPaging[] = {
    {"BackOnTheFirstEyePageShowsTheLast", Clothes::kEye, {-1}, {9, 10}},
    {"NextOnTheLastDressPageShowsTheFirst", Clothes::kDress, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 3}},
    {"BackRightAfterThatShowsTheLastAgain", Clothes::kDress, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1}, {28, 29, 30}},
    // The last cat page holds two skins; the twelfth picture stays off the shelf.
    {"LastCatPage", Clothes::kCat, {-1}, {10, 11, 12}},
    {"CatsRingForward", Clothes::kCat, {1, 1, 1, 1}, {1, 2, 3}},
    {"OnePagePerPress", Clothes::kEye, {1, 1, -1, 1, 1}, {7, 8}},
};

class WardrobePaging : public Wardrobe, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(WardrobePaging, PagesFormARing) {
    const PagingCase& c = GetParam();
    Clothes* w = open();
    // The page opens on the dresses, so only the other kinds need a switch.
    if (c.kind != Clothes::kDress) showKind(w, c.kind);
    for (int p : c.presses) press(p > 0 ? w->getNextButton() : w->getBackButton());
    EXPECT_EQ(shownPictures(w, c.kind), c.shown);
    EXPECT_EQ(w->pageEnd(c.kind), c.shown.back());
    if (c.kind == Clothes::kCat && c.shown.back() == 12) {
        EXPECT_FALSE(shop_test::insideDesignSpace(shop_test::worldBox(w->getItem(Clothes::kCat, 12))));
    }
}

INSTANTIATE_TEST_SUITE_P(Rings, WardrobePaging, ::testing::ValuesIn(kPaging),
                         [](const ::testing::TestParamInfo<PagingCase>& info) { return info.param.name; });

TEST_F(Wardrobe, TwoTapsOnNextInOneBounceTurnOnePage) {
    Clothes* w = open();
    tapOn(w->getNextButton());
    // There is no settle between the taps, so this one falls into the first one's bounce. The page
    // end moves from 3 to 6 and not on to 9.
    tapOn(w->getNextButton());
    EXPECT_EQ(w->pageEnd(Clothes::kDress), 6);
}

TEST_F(Wardrobe, OpensOnTheDressesWithTheCatAsStored) {
    PupilsNo = 2;
    TopNo = 7;
    AudioEngine::getInstance().playBackgroundMusic("bathroom_bg.mp3", true);
    // Counted after the bathroom music has started, so that its own play line stays out of the
    // list and only the stop and start made by the opening remain.
    const size_t before = sounds().size();
    Clothes* w = open();
    std::vector<std::string> music;
    for (size_t i = before; i < sounds().size(); ++i)
        if (sounds()[i].rfind("music", 0) == 0) music.push_back(sounds()[i]);
    EXPECT_EQ(music, (std::vector<std::string>{"music stop", "music play cloth_shop_bg.mp3 loop=1"}));
    EXPECT_EQ(w->shownKind(), Clothes::kDress);
    EXPECT_EQ(shownPictures(w, Clothes::kDress), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(w->getPriceButton()->isVisible());
    EXPECT_TRUE(w->getUndressButton()->isVisible());
    EXPECT_EQ(dressesOn(w), std::vector<int>{7});
    EXPECT_EQ(alpha(w, "cloth/dre_sl_ba_7"), 1.0f);
    EXPECT_EQ(eyesOn(w), std::vector<int>{2});
    // 0 and not -1: the cat has these slots, and the page must hide them.
    EXPECT_EQ(alpha(w, "other/head_dentist"), 0.0f);
    EXPECT_EQ(alpha(w, "other/ear_right_bandage"), 0.0f);
    EXPECT_EQ(w->getCat()->getSkeleton()->getSkin()->name, "c1");
}

struct TryCase {
    const char* name;
    Clothes::Kind kind;
    int n;
    const char* picture;  // of the price button
    const char* price;    // the price label's text when shown, "" when hidden
    const char* label;    // the name label's text when shown, "" when hidden
};

void PrintTo(const TryCase& c, std::ostream* os) { *os << c.name; }

// Prices and pictures follow from SetUp's store: number 1 of each kind is owned, but dress 1 is
// not worn and gives shop_off.png, while eye 1 and skin 1 are in use and give shop_on.png.
const TryCase kTries[] = {
    {"OwnedDressNotWorn", Clothes::kDress, 1, "shop_off.png", "", ""},
    {"DressForSale", Clothes::kDress, 2, "cloth_coin_bg.png", "100", ""},
    {"DearDressForSale", Clothes::kDress, 27, "cloth_coin_bg.png", "1000", ""},
    {"OwnedEyeInUse", Clothes::kEye, 1, "shop_on.png", "", ""},
    {"EyeForSale", Clothes::kEye, 6, "cloth_coin_bg.png", "100", ""},
    {"OwnedSkinInUse", Clothes::kCat, 1, "shop_on.png", "", "Lilly"},
    {"SkinForSale", Clothes::kCat, 3, "cat_coin_bg.png", "2000", "Charlie"},
    {"LastSkin", Clothes::kCat, 11, "cat_coin_bg.png", "10000", "Sophie"},
};

class WardrobeTry : public Wardrobe, public ::testing::WithParamInterface<TryCase> {};

TEST_P(WardrobeTry, ThePriceButtonShowsOwnershipOrThePrice) {
    const TryCase& c = GetParam();
    Clothes* w = open();
    tryOn(w, c.kind, c.n);
    EXPECT_EQ(w->tried(c.kind), c.n);
    EXPECT_TRUE(w->getPriceButton()->isVisible());
    EXPECT_EQ(picture(w), c.picture);
    EXPECT_EQ(w->getPriceLabel()->isVisible(), *c.price != '\0');
    if (*c.price) {
        EXPECT_EQ(w->getPriceLabel()->getString(), c.price);
    }
    EXPECT_EQ(w->getNameLabel()->isVisible(), *c.label != '\0');
    if (*c.label) {
        EXPECT_EQ(w->getNameLabel()->getString(), c.label);
    }
    EXPECT_EQ(w->getUndressButton()->isVisible(), c.kind == Clothes::kDress);
    // On the cat only: nothing is stored or worn by trying.
    EXPECT_EQ(TopNo, 0);
    EXPECT_EQ(PupilsNo, 1);
    EXPECT_EQ(WhichCat, 1);
    // Dresses and eyes show as slot alphas, a skin as the name of the skeleton's skin, so each
    // kind needs its own reading.
    switch (c.kind) {
        case Clothes::kDress: EXPECT_EQ(dressesOn(w), std::vector<int>{c.n}); break;
        case Clothes::kEye: EXPECT_EQ(eyesOn(w), std::vector<int>{c.n}); break;
        case Clothes::kCat: EXPECT_EQ(w->getCat()->getSkeleton()->getSkin()->name, "c" + std::to_string(c.n)); break;
    }
}

INSTANTIATE_TEST_SUITE_P(NewGame, WardrobeTry, ::testing::ValuesIn(kTries),
                         [](const ::testing::TestParamInfo<TryCase>& info) { return info.param.name; });

TEST_F(Wardrobe, ADressMissingASlotStillShowsTheOthers) {
    Clothes* w = open();
    w->ShowClothes(30);
    EXPECT_EQ(alpha(w, "cloth/dress_30"), 1.0f);
    EXPECT_EQ(alpha(w, "cloth/dre_sl_ba_30"), 1.0f);
    // Confirms that the slot really is absent from the fixture's cat; with the slot present the
    // test would prove nothing.
    EXPECT_EQ(alpha(w, "cloth/dre_sl_fro_30"), -1.0f);
    EXPECT_EQ(dressesOn(w), std::vector<int>{30});
}

TEST_F(Wardrobe, UndressTakesTheDressOffAtOnceAndStays) {
    TopNo = 4;
    // Global and store both start at 4, since undressing has to clear both. Dress 2 is only tried
    // on, yet the button takes off the stored dress as well.
    UserDefault::getInstance().setIntegerForKey(StoreKeys::kCatTop, 4);
    Clothes* w = open();
    tryOn(w, Clothes::kDress, 2);
    const int coinsBefore = shop_test::coins();
    press(w->getUndressButton());
    EXPECT_EQ(TopNo, 0);
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey(StoreKeys::kCatTop), 0);
    EXPECT_TRUE(dressesOn(w).empty());
    EXPECT_TRUE(w->getUndressButton()->isVisible());
    EXPECT_FALSE(w->getPriceButton()->isVisible());
    EXPECT_FALSE(w->getPriceLabel()->isVisible());
    EXPECT_EQ(picture(w), "shop_off.png");
    EXPECT_EQ(shop_test::coins(), coinsBefore);
}

TEST_F(Wardrobe, HiddenPriceButtonDoesNothingAfterACategorySwitch) {
    Clothes* w = open();
    // More than the 100 that dress 2 costs, so a lack of coins cannot be the reason why nothing is
    // bought.
    shop_test::setCoins(1000);
    tryOn(w, Clothes::kDress, 2);
    showKind(w, Clothes::kEye);
    EXPECT_FALSE(w->getPriceButton()->isVisible());
    press(w->getPriceButton());
    EXPECT_EQ(shop_test::coins(), 1000);
    EXPECT_FALSE(UserDefault::getInstance().getBoolForKey(StoreKeys::isTopPurchased(2)));
    // The tried dress and its page survive the switch.
    showKind(w, Clothes::kDress);
    EXPECT_EQ(w->tried(Clothes::kDress), 2);
}

TEST_F(Wardrobe, TriedSkinIsNotKeptWithoutBuying) {
    Clothes* w = open();
    shop_test::setCoins(5000);
    tryOn(w, Clothes::kCat, 2);
    // The page's parent is the frame, whose home button leaves the shop. The checks after that
    // read the globals and the store, not the page.
    auto* frame = dynamic_cast<MainShopScreen*>(w->getParent());
    press(frame->chrome().home);
    EXPECT_EQ(WhichCat, 1);
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey(StoreKeys::kWhichCat), 1);
    EXPECT_EQ(shop_test::coins(), 5000);
}

TEST_F(Wardrobe, StoredLookOutOfRangeShowsNothingOfIt) {
    // Too high for the dress and the skin, below the range for the eyes. Each value is logged
    // under its name and left as it was, not reset to a valid one.
    TopNo = 99;
    PupilsNo = -5;
    WhichCat = 42;
    Clothes* w = open();
    EXPECT_TRUE(dressesOn(w).empty());
    EXPECT_TRUE(eyesOn(w).empty());
    EXPECT_TRUE(logged("CatTop 99"));
    EXPECT_TRUE(logged("CatPupil -5"));
    EXPECT_TRUE(logged("WhichCat 42"));
    EXPECT_EQ(TopNo, 99);
    EXPECT_EQ(PupilsNo, -5);
    EXPECT_EQ(WhichCat, 42);
    // It still sells.
    shop_test::setCoins(100);
    tryOn(w, Clothes::kDress, 3);
    // Buying also puts the dress on: TopNo goes from 99 to 3, and the 100 coins are spent exactly.
    press(w->getPriceButton());
    EXPECT_EQ(TopNo, 3);
    EXPECT_EQ(shop_test::coins(), 0);
}

TEST_F(Wardrobe, SecondOpeningBuildsTheCatFromTheParsedData) {
    Clothes* first = open();
    SkeletonData* data = first->getCat()->getSkeletonData();
    // Guards the comparison below, which would mean little if the data had failed to load. The
    // pointer is taken before the second opening replaces the first scene.
    ASSERT_FALSE(data->isEmpty());
    Clothes* second = open();
    EXPECT_EQ(second->getCat()->getSkeletonData(), data);
}

}  // namespace
