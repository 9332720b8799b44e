#pragma once
#include <string>

namespace host {

// Draws the running scene off-screen at the window size and writes a PNG.
bool saveScreenshot(const std::string& file, std::string& error);

}  // namespace host
