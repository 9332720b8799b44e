/*
 * Turns both rating plug-in calls into recorder entries, with the force flag written as text.
 */
#include "platform/Rating.h"

#include "platform/PlatformRecorder.h"

namespace platform {

void Rating::init() { PlatformRecorder::getInstance().record("rating", "init"); }

void Rating::show(bool force) { PlatformRecorder::getInstance().record("rating", "show", {force ? "true" : "false"}); }

}  // namespace platform
