// The shipped size table names each picture (and each skeleton animation)
// once: the loader keeps the first line, so a second one for the same name
// is silently ignored and the screens that chose it hit-test at another size.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

TEST(PictureSizeTable, EachNameHasOneLine) {
    const std::string path = std::string(ZB_FIXTURES) + "/../../assets/picture-sizes.txt";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::map<std::string, int> firstLine;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::istringstream words(line);
        std::string name, second;
        if (!(words >> name) || name[0] == '#' || !(words >> second)) continue;
        // "<file>.json <animation> <seconds>s" lines are keyed by both names.
        const std::string key = std::isdigit(static_cast<unsigned char>(second[0])) ? name : name + " " + second;
        auto [at, fresh] = firstLine.emplace(key, n);
        EXPECT_TRUE(fresh) << key << " on line " << n << " again (first on line " << at->second << ")";
    }
    EXPECT_GT(firstLine.size(), 100u) << "the table was not read";
}

}  // namespace
