#pragma once
// A test of the real game executable: each test gets a fresh folder for the
// script and the data, removed afterwards, and reads the printed output with
// the helpers below.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HostRunner.h"

namespace testing_support {

class HostFixture : public ::testing::Test {
protected:
    explicit HostFixture(std::string prefix) : _prefix(std::move(prefix)) {}
    void SetUp() override;
    void TearDown() override;

    // The script in the test's folder, with these options besides --headless,
    // --data and --script.
    HostRun runWith(const std::string& script, const std::string& args) const { return runHost(dir, script, args); }

    static bool has(const std::string& text, const std::string& fragment) {
        return text.find(fragment) != std::string::npos;
    }
    // The output of the n-th `tree` (0-based): from its scene line to the next.
    static std::string tree(const std::string& out, int n);
    // The first line of the output that holds the fragment; "" when none.
    static std::string lineWith(const std::string& out, const std::string& fragment);
    // Lines holding both fragments.
    static int lines(const std::string& text, const std::string& a, const std::string& b = "");

    std::filesystem::path dir;

private:
    std::string _prefix;
};

}  // namespace testing_support
