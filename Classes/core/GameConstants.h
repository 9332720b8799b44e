#pragma once
// Tags, z-orders and node names that more than one screen relies on. A
// screen finds the layers opened over it, and the layer finds the screen
// below it, only through these values, so they live in one place.

// Every layer opened over a screen (popups, the shop frame and its pages,
// the hospital reception) carries this tag. A screen with such a child, or
// whose status panel has one, ignores its own touches.
constexpr int kPopupTag = 5000;
// The treatments opened over the hospital reception.
constexpr int kTreatmentTag = 999;

// The status panel in the rooms and on the town map.
constexpr int kStatusPanelZOrder = 1000;
// Popups, the shop frame over the bathroom and the kitchen, a page inside
// the shop frame.
constexpr int kPopupZOrder = 5000;
// The shop frame opened by the status panel, as the panel's child.
constexpr int kPanelShopZOrder = 1000;
// The fortune wheel, the shop frame over the bedroom, the untagged hints.
constexpr int kHighPopupZOrder = 9999;
// The shop frame and the farm popup over the town map, the dream runner.
constexpr int kTopPopupZOrder = 10000;

// Node names the screens give themselves and other screens look for.
constexpr const char* kTownMapName = "lavelScreen";
constexpr const char* kMiniGameMenuName = "minigameLavelScreen";
constexpr const char* kFarmShopName = "farmShop";

// On wide screens (isIphone) the rooms, the map and several popups scale
// themselves horizontally about their centre by this much.
constexpr float kWideScreenLayerScaleX = 0.85f;
