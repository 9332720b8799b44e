#include "hosts/Screenshot.h"

namespace host {

bool saveScreenshot(const std::string&, std::string& error) {
    error = "no renderer in this build";
    return false;
}

}  // namespace host
