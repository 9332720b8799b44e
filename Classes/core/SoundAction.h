#pragma once
// Plays a sound effect for the length of the action: it starts with the
// action and is stopped when the action ends or is removed.
#include <cstdint>
#include <string>

#include "engine/actions/FiniteTimeAction.h"

class SoundAction : public eng::ActionInterval {
public:
    // loop: non-zero loops the effect.
    static SoundAction* create(const std::string& file, float duration, int32_t loop);
    bool init(const std::string& file, float duration, int32_t loop);

    SoundAction* clone() const override;
    SoundAction* reverse() const override;
    void startWithTarget(eng::Node* target) override;
    void stop() override;

    const std::string& getFileName() const { return _file; }
    // 0 until the action has started.
    uint32_t getEffectId() const { return _effectId; }

private:
    std::string _file;
    uint32_t _effectId = 0;
    int32_t _loop = 0;
    bool _playing = false;
};
