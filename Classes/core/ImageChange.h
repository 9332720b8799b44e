#pragma once
// Swaps a sprite's picture after a delay and lasts that delay, so the next
// action of a sequence starts when the picture changes. The swap runs on the
// sprite as an action of its own and the sprite keeps the new picture.
#include <string>

#include "engine/actions/FiniteTimeAction.h"

class ImageChange : public eng::ActionInterval {
public:
    static ImageChange* create(const std::string& file, float delay);
    // Swaps in the action's single step.
    static ImageChange* create(const std::string& file);
    bool init(const std::string& file, float delay);

    ImageChange* clone() const override;
    void startWithTarget(eng::Node* target) override;

    const std::string& getFileName() const { return _file; }

private:
    std::string _file;
};
