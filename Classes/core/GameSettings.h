#pragma once
// Values the build or the host may choose; the game reads them here instead
// of keeping literals in the screens.
#include <string>

// The build can point the "more games" link at another publisher page.
#ifndef ZB_STORE_SEARCH_LINK
#define ZB_STORE_SEARCH_LINK "market://search?q=pub:Quorbel"
#endif

class GameSettings {
public:
    static constexpr const char* kDefaultStoreSearchLink = ZB_STORE_SEARCH_LINK;

    // Store search for the maker's other games (the status panel's link).
    static std::string storeSearchLink();
    // Host or test override; an empty text brings the build default back.
    static void setStoreSearchLink(const std::string& link);

    // Title of the window the game creates when the host gave it none.
    static constexpr const char* kWindowTitle = "Zintarobelle";

    static void reset();
};
