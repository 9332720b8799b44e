// The settings store opening a damaged file: whatever the file holds, the
// store opens (or moves the file aside), reads, writes and saves.
// Seeds: tests/fixtures/settings/*.sqlite
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/storage/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUpEngine();
    fuzzing::clearScratch();
    fuzzing::writeScratch("settings.sqlite", data, size);
    auto& store = eng::UserDefault::getInstance();
    store.openAt(fuzzing::scratchDir());
    (void)store.getIntegerForKey("TotaleCoins");
    (void)store.getStringForKey("name");
    (void)store.getDoubleForKey("ratio");
    (void)store.getBoolForKey("flag");
    store.setIntegerForKey("TotaleCoins", 7);
    store.deleteValueForKey("name");
    store.flush();
    (void)store.persistedValue("TotaleCoins");
    store.reset();
    fuzzing::releaseAfterInput();
    return 0;
}
