#pragma once
// Readable names for parameterised tests built from a table of cases: each
// case carries a `name` in plain words, which becomes the test's last name
// part ("k=45 awake, sleep floor" -> "k_45_awake_sleep_floor").
#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// Letters and digits kept, every other run of characters one '_'.
std::string testNameOf(const std::string& words);

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return testNameOf(info.param.name);
    }
};

}  // namespace testing_support
