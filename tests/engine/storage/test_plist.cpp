/*
 * Checks that property lists in XML and binary form turn into the same Value trees, and that
 * unusable input yields an empty result plus one log line. Tests load fixture files by bare name
 * through the search paths set in SetUp, which clears the log sink so that logLines counts only
 * what the running test caused. One case bypasses files and hands bytes straight to Plist::parse.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Plist.h"

using namespace eng;

namespace {

class PlistTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogSink::getInstance().clear();
        LogSink::getInstance().setEchoToStderr(false);
        FileUtils::getInstance().reset();
        // The plist fuzz target's kept inputs are bad input too.
        FileUtils::getInstance().setSearchPaths(
            {std::string(ZB_FIXTURES) + "/plist", std::string(ZB_FIXTURES) + "/../fuzz/fuzz_plist"});
    }
    void TearDown() override {
        FileUtils::getInstance().reset();
        LogSink::getInstance().setEchoToStderr(true);
    }
    static size_t logLines() { return LogSink::getInstance().all().size(); }
};

// Holds the expected content of the all_types fixtures, shared by both formats. An empty map is
// what a failed load returns, so the first check stops the helper before at() is called for keys
// that are not there.
void expectAllTypes(const ValueMap& m) {
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.at("string").getType(), Value::Type::STRING);
    EXPECT_EQ(m.at("string").asString(), "hello & goodbye");
    EXPECT_EQ(m.at("integer").getType(), Value::Type::INTEGER);
    EXPECT_EQ(m.at("integer").asInt(), 42);
    EXPECT_EQ(m.at("negative").asInt(), -7);
    // 3.25 and the 3.5 further down have exact binary forms, so comparing with plain equality is
    // sound.
    EXPECT_EQ(m.at("real").asFloat(), 3.25f);
    EXPECT_EQ(m.at("yes").getType(), Value::Type::BOOLEAN);
    EXPECT_TRUE(m.at("yes").asBool());
    EXPECT_FALSE(m.at("no").asBool());
    // Dates and data arrive as text rather than as types of their own; the data stays in base64,
    // where aGVsbG8= stands for hello.
    EXPECT_EQ(m.at("date").asString(), "2020-05-17T08:30:00Z");
    EXPECT_EQ(m.at("data").asString(), "aGVsbG8=");
    // Points and rects remain strings with their spacing kept: one has a space after the comma,
    // the other has none.
    EXPECT_EQ(m.at("point").asString(), "{12, -34.5}");
    EXPECT_EQ(m.at("rect").asString(), "{{1,2},{3,4}}");
    EXPECT_EQ(m.at("odd key %d (1)").asString(), "50%s");
    const auto& arr = m.at("array").asValueVector();
    ASSERT_EQ(arr.size(), 4u);
    EXPECT_EQ(arr[0].asInt(), 1);
    EXPECT_EQ(arr[1].asString(), "two");
    EXPECT_EQ(arr[2].asDouble(), 3.5);
    EXPECT_EQ(arr[3].asValueMap().at("inner").asString(), "deep");
    EXPECT_EQ(m.at("empty").getType(), Value::Type::MAP);
    EXPECT_TRUE(m.at("empty").asValueMap().empty());
}

TEST_F(PlistTest, XmlAndBinaryGiveTheSameValues) {
    auto xml = FileUtils::getInstance().getValueMapFromFile("all_types.plist");
    auto bin = FileUtils::getInstance().getValueMapFromFile("all_types.bplist");
    {
        SCOPED_TRACE("xml");
        expectAllTypes(xml);
    }
    {
        SCOPED_TRACE("binary");
        expectAllTypes(bin);
    }
    // Comparing whole maps also catches a difference in a key that expectAllTypes does not look
    // at.
    EXPECT_EQ(xml, bin);
    EXPECT_EQ(logLines(), 0u);
}

TEST_F(PlistTest, BoardLayoutReadsAsRowsOfPoints) {
    auto rows = FileUtils::getInstance().getValueVectorFromFile("stationPoints.plist");
    ASSERT_EQ(rows.size(), 4u);
    // Every row must have four entries before rows[1] is indexed at 3 below.
    for (const auto& row : rows) ASSERT_EQ(row.asValueVector().size(), 4u);
    const auto& r1c3 = rows[1].asValueVector()[3].asValueMap();
    EXPECT_EQ(r1c3.at("x").asFloat(), 692.0f);
    EXPECT_EQ(r1c3.at("y").asFloat(), 440.0f);
}

TEST_F(PlistTest, BadInputGivesEmptyResultAndOneLogLine) {
    struct Case {
        const char* file;
        bool asVector;
        const char* logged;
    };
    // A well-formed file can still fail when its root is of the wrong kind: all_types.plist holds
    // a dictionary, so asking for a vector finds no array, and stationPoints.plist is the reverse.
    const Case cases[] = {
        {"malformed.plist", false, "not a valid property list"},
        {"malformed.plist", true, "not a valid property list"},
        {"no such file (1) 100%.plist", false, "no such file (1) 100%.plist"},
        {"all_types.plist", true, "no array"},
        {"stationPoints.plist", false, "no dictionary"},
        // libplist would abort the process on this key.
        {"binary-key-with-nul.bplist", false, "binary-key-with-nul.bplist has a dictionary key with a NUL"},
    };
    auto& files = FileUtils::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LogSink::getInstance().clear();
        // The gtest macros are built to cope with a dangling else, so the else below pairs with
        // this if.
        if (c.asVector) EXPECT_TRUE(files.getValueVectorFromFile(c.file).empty());
        else EXPECT_TRUE(files.getValueMapFromFile(c.file).empty());
        // Must be an ASSERT, because the message on the next line reads all()[0].
        ASSERT_EQ(logLines(), 1u);
        EXPECT_TRUE(LogSink::getInstance().contains(c.logged)) << LogSink::getInstance().all()[0];
    }
    Value root;
    // The length of 10 is three control bytes plus the seven letters of garbage; without it the
    // leading NUL would make the input empty. On failure root stays null.
    EXPECT_FALSE(Plist::parse(std::string("\0\1\2garbage", 10), root, "bytes"));
    EXPECT_TRUE(root.isNull());
}

}  // namespace
