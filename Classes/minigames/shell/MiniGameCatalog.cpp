/*
 * Maps a mini-game's number to its fixed data and to the functions that build it. kGames holds the
 * constant rows, such as title and hint picture, while a second table holds the scene and layer
 * builders and can be changed at run time. Both are indexed by number minus one, so the rows of
 * kGames must stay in number order. Lookups with a number outside the games return null, an empty
 * text or empty builders instead of reading past a table.
 */
#include "minigames/shell/MiniGameCatalog.h"

#include <array>

#include "engine/base/Log.h"

#include "hospital/InjuryKind.h"

namespace {

using H = HintForm;
using R = RetryForm;

// clang-format off
const std::array<MiniGameEntry, MiniGameCatalog::kLastGame> kGames = {{
    // n  class              title                    hint picture                   hint         retry     timer  update  resume retry
    {1,  "Game2048",        "2048",                  "2048_hint.png",               H::A,        R::Layer, 0,  false, 0,  0},
    {2,  "TowerBuilder",    "Bella Builder",         "bellla_the_bulider_hint.png", H::BDelayed, R::Layer, 0,  false, 0,  0},
    {3,  "TapFrogColor",    "Coloring Cat",          "coloring_cat_hint.png",       H::BAtOnce,  R::Layer, 90, false, 0,  0},
    {4,  "ConnectDots",     "Connect Lola",          "connect_lola_hint.png",       H::A,        R::Layer, 0,  false, 0,  0},
    {5,  "Simon",           "Rozavo Zazaz",          "hintdancer_doded.png",        H::A,        R::Layer, 0,  false, 0,  0},
    {6,  "FlapyBird",       "Fart Doded Fart",       "fart_doded_fart.png",         H::A,        R::Layer, 0,  false, 0,  0},
    {7,  "FeedTheFrog",     "Feed the Boo",          "feed_the_boo_hint.png",       H::BAtOnce,  R::Layer, 90, false, 0,  0},
    {8,  "FindTheBoo",      "Fishing Fun",           "fishing_fun.png",             H::BAtOnce,  R::Layer, 90, true,  0,  0},
    {9,  "fruitNinja",      "Fruit Ninja",           "hintfruit_ninja.png",         H::BAtOnce,  R::Layer, 0,  false, 0,  0},
    {10, "SortTheFruit",    "Hungry Kitten",         "hugry_kitten_hint.png",       H::A,        R::Layer, 0,  false, 0,  0},
    {11, "DuckHunter",      "Hunter Charlie",        "hunter_charlie.png",          H::A,        R::Layer, 0,  false, 0,  0},
    {12, "JigShowPop",      "Jigsaw",                "jigsaw_hint.png",             H::A,        R::Layer, 0,  false, 0,  0},
    {13, "TimberMan",       "Jump Doded Jump",       "jump_doded_jump_hint.png",    H::A,        R::Layer, 0,  false, 0,  0},
    {14, "jumpperKit",      "Jumper Jack",           "jumper_jack_hint.png",        H::BAtOnce,  R::Layer, 0,  false, 0,  0},
    {15, "SingleDoubleTap", "Jumper Lucy",           "jumper_lucy_hint.png",        H::A,        R::Layer, 0,  false, 0,  0},
    {16, "TicTacToe",       "Daz Idi Voz",           "kit_kat_koe.png",             H::A,        R::Layer, 0,  false, 0,  0},
    {17, "Sorting",         "Leo d Juicer",          "leo_d_juicer_hint.png",       H::BAtOnce,  R::Layer, 90, false, 0,  0},
    {18, "SumonScene",      "Math Meow",             "hintmath_meow.png",           H::A,        R::Layer, 0,  false, 0,  0},
    {19, "CardMatch",       "Memory Fun",            "hintmemory_fun.png",          H::BAtOnce,  R::Layer, 70, false, 0,  0},
    {20, "CowMilk",         "Milk The Moo",          "hintmilk_the_moo.png",        H::A,        R::Layer, 0,  false, 0,  0},
    {21, "Triplejump",      "Oliver Rush",           "oliver_rush.png",             H::A,        R::Scene, 0,  false, 11, 0},
    {22, "PopTheBallon",    "Pop The Ballon",        "pop_the_ballon.png",          H::A,        R::Layer, 0,  false, 0,  0},
    {23, "flyTrap",         "  Save \n The Sophie",  "save_the_sophie_hint.png",    H::A,        R::Layer, 0,  false, 0,  0},
    {24, "SpaceRokate",     "Space Shooter",         "space_shooter_hint.png",      H::A,        R::Layer, 0,  false, 0,  0},
    {25, "StickMan",        "Stick Cat",             "hintstick_cat.png",           H::A,        R::Layer, 0,  false, 0,  0},
    {26, "TapFrog",         "Tap The Lily",          "tap_the_lily.png",            H::A,        R::Layer, 0,  false, 0,  0},
    {27, "ColorMatch",      "Three Tigger",          "three_tigger.png",            H::A,        R::Layer, 0,  false, 12, 12},
    {28, "WhackTheMole",    "  Whack \n The Molly",  "whake_the_molly_hint.png",    H::BDelayed, R::Layer, 0,  false, 0,  0},
    {29, "CarRacing",       "Car Racing",            "car_race.png",                H::BDelayed, R::Layer, 0,  true,  0,  0},
    {30, "OddManOut",       "Hunted Harley",         "hunted_harley.png",           H::BAtOnce,  R::Layer, 90, false, 0,  0},
}};
// clang-format on

// Filled from the registration on first use; tests replace rows.
std::array<MiniGameBuilders, MiniGameCatalog::kLastGame>& buildersTable() {
    // A function-local static is filled on the first call only, and not at program start. The
    // table is not filled again, so a game registered after that first call does not get into it.
    static std::array<MiniGameBuilders, MiniGameCatalog::kLastGame> table = [] {
        std::array<MiniGameBuilders, MiniGameCatalog::kLastGame> t{};
        for (int n = MiniGameCatalog::kFirstGame; n <= MiniGameCatalog::kLastGame; ++n)
            t[n - 1] = registeredMiniGameBuilders(n);
        return t;
    }();
    return table;
}

// Lets builders return a reference for a bad number too; its empty entries make createScene and
// createLayer take their log-and-null path.
const MiniGameBuilders kNoBuilders{};

}  // namespace

// Game 1 is row 0 and game 30 is row 29. The pointer leads into a constant table, so callers may
// keep it, but they must check it for null.
const MiniGameEntry* MiniGameCatalog::entry(int n) { return isGame(n) ? &kGames[n - 1] : nullptr; }

// Menu entries are the games plus a range of hospital entries. The parameter hides the method of
// the same name, hence the qualified call. Titles come back as stored, including the spaces and
// line break in that of game 23.
std::string MiniGameCatalog::menuTitle(int entry) {
    if (const MiniGameEntry* game = MiniGameCatalog::entry(entry)) return game->title;
    if (entry >= kFirstHospitalEntry && entry <= kLastEntry) {
        // Injury kinds count from 1: kFirstHospitalEntry itself gives kind 1 and the entry after
        // it kind 2.
        if (const InjuryKind* kind = InjuryKind::of(entry - kFirstHospitalEntry + 1)) return kind->menuTitle;
    }
    return "";
}

// Does no range check: 7 gives "icon_7.png", and a number without an entry still gives a name.
std::string MiniGameCatalog::iconPicture(int entry) { return "icon_" + std::to_string(entry) + ".png"; }

std::string MiniGameCatalog::leaderboard(int n) {
    // Has its own upper bound, kLastLeaderboard, instead of isGame, so the caller must expect an
    // empty name.
    if (n < kFirstGame || n > kLastLeaderboard) return "";
    return "game" + std::to_string(n);
}

// Returns a reference into the live table, so a later replaceBuilders on the same number shows
// through it.
const MiniGameBuilders& MiniGameCatalog::builders(int n) {
    return isGame(n) ? buildersTable()[n - 1] : kNoBuilders;
}

// Returns the former row so that the caller can put it back with a second call. A number that is
// no game changes nothing and returns empty builders.
MiniGameBuilders MiniGameCatalog::replaceBuilders(int n, const MiniGameBuilders& builders) {
    if (!isGame(n)) return {};
    // Copied before the write below, which would otherwise destroy the row to be returned.
    MiniGameBuilders old = buildersTable()[n - 1];
    buildersTable()[n - 1] = builders;
    return old;
}

eng::Scene* MiniGameCatalog::createScene(int n) {
    // An empty builder tests false, so an unregistered game and a bad number both end in the log
    // and a null scene.
    if (auto make = builders(n).createScene) return make();
    eng::log("no mini-game %d to launch", n);
    return nullptr;
}

// Works like createScene but for the bare layer; a game may have one builder and lack the other,
// so each is tested on its own.
eng::Layer* MiniGameCatalog::createLayer(int n) {
    if (auto make = builders(n).createLayer) return make();
    eng::log("no mini-game %d to rebuild", n);
    return nullptr;
}
