/*
 * Gives each test a folder for its runs of the executable and cuts the printed text into scene
 * trees and lines for the checks.
 */
#include "HostFixture.h"

#include <sstream>

namespace testing_support {

void HostFixture::SetUp() {
    ASSERT_TRUE(std::filesystem::exists(ZB_HOST_EXE)) << "build the zintarobelle target first";
    dir = makeTempDir(_prefix);
}

void HostFixture::TearDown() { std::filesystem::remove_all(dir); }

std::string HostFixture::tree(const std::string& out, int n) {
    size_t at = 0;
    // For n = 1 the search runs twice, the second time from one past the first match; with too few
    // scenes the result is empty.
    for (int i = 0; i <= n; ++i) {
        at = out.find("Scene name=", i == 0 ? 0 : at + 1);
        if (at == std::string::npos) return "";
    }
    // Without a later scene, find gives npos and the oversized count makes substr run to the end.
    return out.substr(at, out.find("Scene name=", at + 1) - at);
}

std::string HostFixture::lineWith(const std::string& out, const std::string& fragment) {
    const size_t at = out.find(fragment);
    if (at == std::string::npos) return "";
    size_t start = out.rfind('\n', at);
    // A match on the first line has no newline before it, so that line starts at 0.
    start = start == std::string::npos ? 0 : start + 1;
    return out.substr(start, out.find('\n', at) - start);
}

int HostFixture::lines(const std::string& text, const std::string& a, const std::string& b) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) ++n;
    return n;
}

}  // namespace testing_support
