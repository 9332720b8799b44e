/*
 * Range-checks an integer from the settings store; `unset` goes through the same check, whereas
 * `fallback` is returned unchecked.
 */
#include "core/StoredNumbers.h"

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

int readStoredInt(const std::string& key, int unset, int lo, int hi, int fallback) {
    const int v = eng::UserDefault::getInstance().getIntegerForKey(key, unset);
    if (v >= lo && v <= hi) return v;
    eng::log("settings: %s = %d is outside %d..%d, using %d", key.c_str(), v, lo, hi, fallback);
    return fallback;
}
