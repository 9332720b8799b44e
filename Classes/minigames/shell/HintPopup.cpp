#include "minigames/shell/HintPopup.h"

// Stand-in until the popup is built.
bool HintPopup::init() { return Layer::init(); }
void HintPopup::buttonCallback(eng::Ref*) {}
