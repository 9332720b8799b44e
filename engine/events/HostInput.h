#pragma once
// Input as the host delivers it: pixels of the window, y down. The director
// queues it and turns it into touch and key events at the start of a frame.
namespace eng {

struct HostInput {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };
    Kind kind;
    int id = 0;
    float x = 0, y = 0;
    int keyCode = 0;  // an EventKeyboard::KeyCode value
};

}  // namespace eng
