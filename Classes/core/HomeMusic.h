#pragma once

#include <string>

// The background music of the home screens, as the screens that close over
// them restore it.

// The TV is off on channel 0 or 10.
bool isTvOn();
// "dance%d.mp3" for the current channel.
std::string danceMusicFile();
// Rooms: the TV's dance track while it is on, else "bathroom_bg.mp3".
void playRoomMusic();
// Town map: the TV's dance track while it is on, else the night or the
// morning music (the morning birds replace the morning tune at once).
void playTownMapMusic();
