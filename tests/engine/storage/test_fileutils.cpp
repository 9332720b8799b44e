/*
 * Checks file lookup, reading and writing through the process-wide FileUtils singleton against
 * real files on disk. The fixture builds a temporary tree with folders a, b and data, then makes a
 * and b the search paths and data the writable folder. Relative reads walk the search paths in
 * order, while writes land under the writable folder. Since the singleton and the log sink outlive
 * a test, both are set up again before each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so the generator is seeded once per process and each test draws the next number
        // for its own folder name.
        static std::mt19937_64 names(std::random_device{}());
        root = fs::temp_directory_path() / ("zb-fu-" + std::to_string(names()));
        for (const char* d : {"a", "b", "data"}) fs::create_directories(root / d);
        put("a/shared.txt", "from a");
        put("b/shared.txt", "from b");
        // The explicit length of 7 keeps the NUL at index 4 and the two bytes after it; without it
        // the string would end after PNG.
        put("b/a%d (1)&b.png", std::string("\x89PNG\0\r\n", 7));
        LogSink::getInstance().clear();
        LogSink::getInstance().setEchoToStderr(false);
        files().reset();
        files().setSearchPaths({(root / "a").string(), (root / "b").string()});
        files().setWritablePath((root / "data").string());
    }
    void TearDown() override {
        files().reset();
        LogSink::getInstance().setEchoToStderr(true);
        // With an error_code, a failed cleanup does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void put(const std::string& rel, const std::string& bytes) {
        std::ofstream(root / rel, std::ios::binary) << bytes;
    }
    static FileUtils& files() { return FileUtils::getInstance(); }
    fs::path root;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    EXPECT_EQ(files().getStringFromFile("shared.txt"), "from a");
    // Passing true puts the path in front. Folder b is already listed behind a, yet its copy must
    // win from now on, even though shared.txt was just resolved to a.
    files().addSearchPath((root / "b").string(), true);
    EXPECT_EQ(files().getStringFromFile("shared.txt"), "from b");
    EXPECT_EQ(files().fullPathForFilename("shared.txt"), (root / "b" / "shared.txt").string());

    EXPECT_EQ(files().fullPathForFilename("nothing.png"), "");
    EXPECT_FALSE(files().isFileExist("nothing.png"));
    EXPECT_EQ(files().getStringFromFile("nothing.png"), "");
    EXPECT_TRUE(files().getDataFromFile("nothing.png").empty());

    const std::string abs = (root / "a" / "shared.txt").string();
    // An absolute path comes back unchanged, but only if the file exists: gone.txt gives an empty
    // string.
    EXPECT_EQ(files().fullPathForFilename(abs), abs);
    EXPECT_EQ(files().fullPathForFilename((root / "a" / "gone.txt").string()), "");
    EXPECT_TRUE(FileUtils::isAbsolutePath(abs));
    EXPECT_FALSE(FileUtils::isAbsolutePath("shared.txt"));
}

TEST_F(FileUtilsTest, OddNamesAndBinaryBytesPassUntouched) {
    const std::string name = "a%d (1)&b.png";
    EXPECT_TRUE(files().isFileExist(name));
    EXPECT_EQ(files().getStringFromFile(name), std::string("\x89PNG\0\r\n", 7));
    auto data = files().getDataFromFile(name);
    ASSERT_EQ(data.size(), 7u);
    EXPECT_EQ(data[4], 0u);
    // Nothing was logged since SetUp cleared the sink, so a name holding %d is handled without
    // complaint.
    EXPECT_EQ(LogSink::getInstance().all().size(), 0u);
}

TEST_F(FileUtilsTest, WritesGoToTheWritableFolderAndRefuseTraversal) {
    const std::string writable = files().getWritablePath();
    // The slash is added by setWritablePath or its getter, which is why the reads below can join
    // names by plain concatenation.
    EXPECT_EQ(writable, (root / "data").string() + "/");
    ASSERT_TRUE(files().writeStringToFile("photo 50% (2)", "cat photo 50% (2).txt"));
    EXPECT_EQ(files().getStringFromFile(writable + "cat photo 50% (2).txt"), "photo 50% (2)");
    // Neither sub nor sub/dir exists yet, so the write has to create both.
    ASSERT_TRUE(files().writeDataToFile({1, 0, 2}, "sub/dir/bytes.bin"));
    EXPECT_EQ(fs::file_size(root / "data/sub/dir/bytes.bin"), 3u);
    ASSERT_TRUE(files().writeStringToFile("new", "cat photo 50% (2).txt"));  // replaces
    EXPECT_EQ(files().getStringFromFile(writable + "cat photo 50% (2).txt"), "new");

    // Both names resolve to the same place: data/sub/../../escape.txt goes down one level and up
    // two, ending at root/escape.txt. The single exists check after the loop therefore covers
    // both.
    for (const char* bad : {"../escape.txt", "sub/../../escape.txt"}) {
        SCOPED_TRACE(bad);
        LogSink::getInstance().clear();
        EXPECT_FALSE(files().writeStringToFile("x", bad));
        EXPECT_EQ(LogSink::getInstance().all().size(), 1u);
    }
    EXPECT_FALSE(fs::exists(root / "escape.txt"));
    // A name merely containing dots is fine.
    EXPECT_TRUE(files().writeStringToFile("x", "a..b.txt"));

    EXPECT_TRUE(files().removeFile("a..b.txt"));
    EXPECT_FALSE(fs::exists(root / "data/a..b.txt"));

    // The folder is made when it is missing.
    files().setWritablePath((root / "made/here").string());
    EXPECT_TRUE(fs::is_directory(root / "made/here"));
}

}  // namespace
