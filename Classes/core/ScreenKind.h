#pragma once
// The screens the game opens by kind. The screens that hold the status panel
// take the value of their RoomId, the number kept in WhichLavel (room n
// serves need n), so a kind and WhichLavel convert into each other.
#include <cstdint>

enum class ScreenKind : int32_t {
    BathRoom = 1,
    KitchenRoom = 2,
    LivingroomView = 3,
    BedRoomView = 4,
    LavelScreen = 6,
    // Pushed over a room or the map.
    MiniGameLavelScreen = 100,
    SoundSetting = 101,
    // Layers added over a screen (Screens::createLayer).
    MobileShop = 200,
    OutOfCoinPopUp = 201,
    HospitalRecepScreen = 202,
    KeepSleepScreen = 203,
};

// The WhichLavel value of a screen that holds the status panel.
constexpr int32_t roomIdOf(ScreenKind kind) { return static_cast<int32_t>(kind); }
// The screen of a RoomId (1..4 rooms, 6 town map); any other number gives a
// kind that no screen has.
constexpr ScreenKind screenOfRoom(int32_t roomId) { return static_cast<ScreenKind>(roomId); }
