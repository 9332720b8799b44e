// A fuzz target as a plain test: its seeds and every input it keeps (each
// once found a fault) go through it one by one, under the test build's
// sanitizers, with no libFuzzer needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Weak, so a target may leave it out; its address is then null, which SetUpTestSuite tests before
// calling.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

namespace {

// Files of a folder, or of "folder/*.ext", in name order.
std::vector<fs::path> expand(const fs::path& pattern) {
    std::vector<fs::path> out;
    std::string leaf = pattern.filename().string();
    fs::path dir = pattern;
    std::string suffix;
    // Only a leading star is a wildcard: "*.json" keeps names ending in ".json", and a lone "*"
    // keeps every regular file.
    if (leaf.rfind("*", 0) == 0) {
        dir = pattern.parent_path();
        suffix = leaf.substr(1);
    } else if (fs::is_regular_file(pattern)) {
        return {pattern};
    }
    // With the error code, a folder that cannot be opened gives an empty list instead of throwing.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        // The length test comes first, so the subtraction below cannot wrap for short names.
        if (e.is_regular_file() && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e.path());
    }
    // Directory order is unspecified; sorting keeps the indexes in test names steady.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<fs::path> inputs(const std::string& list) {
    std::vector<fs::path> out;
    std::istringstream in(list);
    std::string item;
    while (std::getline(in, item, '|'))
        if (!item.empty())
            for (const auto& p : expand(fs::path(ZB_SOURCE_ROOT) / item)) out.push_back(p);
    return out;
}

class Replay : public ::testing::TestWithParam<fs::path> {
protected:
    static void SetUpTestSuite() {
        if (LLVMFuzzerInitialize) {
            // The hook gets no arguments and a null argv, so it must not read any.
            int argc = 0;
            char** argv = nullptr;
            LLVMFuzzerInitialize(&argc, &argv);
        }
    }
};

TEST_P(Replay, GoesThroughWithoutAFault) {
    std::ifstream in(GetParam(), std::ios::binary);
    ASSERT_TRUE(in) << GetParam();
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
}

// Test names may hold only letters, digits and underscores: "a-b.json" at index 3 becomes
// "a_b_json_3". The index keeps "a-b" and "a_b" apart.
std::string nameOf(const ::testing::TestParamInfo<fs::path>& info) {
    std::string s = info.param.filename().string();
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s + "_" + std::to_string(info.index);
}

// Both lists may turn out empty, which GoogleTest would otherwise report as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Replay);
// The folders are read when the program registers its tests, so a new input needs no change here.
INSTANTIATE_TEST_SUITE_P(Kept, Replay, ::testing::ValuesIn(inputs(ZB_FUZZ_KEPT)), nameOf);
INSTANTIATE_TEST_SUITE_P(Seeds, Replay, ::testing::ValuesIn(inputs(ZB_FUZZ_SEEDS)), nameOf);

}  // namespace
