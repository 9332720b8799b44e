#pragma once
// The look of a missing picture: a flat box in a colour derived from the
// picture's name, a thin dark outline and the name written inside when it
// fits, so each object is recognisable in a screenshot. A name of several
// lines ('\n') is written line under line, coloured by its first line.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

// Stable across runs and machines (FNV-1a of the name).
uint32_t placeholderHash(const std::string& name);
Color4B placeholderFillColor(const std::string& name);
Color4B placeholderOutlineColor(const std::string& name);

struct PlaceholderImage {
    int width = 0, height = 0;      // may be smaller than asked for (big boxes are drawn scaled)
    std::vector<uint8_t> rgba;      // rows top first
};

// The picture for a placeholder of width x height points.
PlaceholderImage makePlaceholderImage(const std::string& name, int width, int height);
// How many pictures makePlaceholderImage has made in this process: the
// backends keep them, so a steady frame adds none.
uint64_t placeholderImagesMade();

}  // namespace eng
