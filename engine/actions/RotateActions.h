#pragma once
// Rotations in degrees, clockwise positive. They do not stack: each step
// writes start + delta * t.
#include "engine/actions/FiniteTimeAction.h"

namespace eng {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    bool initWithDuration(double duration, float deltaAngle);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _delta = 0;
    float _start = 0;
};

// Turns the shorter way (at most 180 degrees) from the start angle taken
// modulo 360 (sign kept), and ends exactly on the given angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    bool initWithDuration(double duration, float angle);

    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _end = 0;
    float _start = 0;
    float _diff = 0;
};

}  // namespace eng
