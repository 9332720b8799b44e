/*
 * Resolves the store search link at call time: a non-empty override kept in a function-local
 * static wins, otherwise the build default is returned.
 */
#include "core/GameSettings.h"

namespace {
std::string& storeLinkOverride() {
    static std::string link;
    return link;
}
}  // namespace

std::string GameSettings::storeSearchLink() {
    const std::string& link = storeLinkOverride();
    return link.empty() ? std::string(kDefaultStoreSearchLink) : link;
}

void GameSettings::setStoreSearchLink(const std::string& link) { storeLinkOverride() = link; }

void GameSettings::reset() { storeLinkOverride().clear(); }
