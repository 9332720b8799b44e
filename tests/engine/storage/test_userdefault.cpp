/*
 * Checks UserDefault, a key-value store that keeps values as text, holds writes in memory and
 * saves them to settings.sqlite on flush. Tests imitate a restart by resetting the singleton and
 * opening the same folder again, and a crash by dropping the pending writes first. The last group
 * makes the folder or file unreadable or unwritable and uses the store from a forked child without
 * root rights, since root ignores permission bits. The child reports through a pipe as text, and
 * the parent then compares that report and the folder's content with what it saw before.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeded once per process, so each test gets a folder of its own and finds no store from
        // another test.
        static std::mt19937_64 names(std::random_device{}());
        dir = fs::temp_directory_path() / ("zb-ud-" + std::to_string(names()));
        fs::create_directories(dir);
        LogSink::getInstance().clear();
        LogSink::getInstance().setEchoToStderr(false);
        // The writable path is what the store opens on first use, so a test that never calls
        // openAt still stays inside this temporary folder.
        FileUtils::getInstance().setWritablePath(dir.string());
        ud().reset();
    }
    void TearDown() override {
        // The store is reset while its folder still exists, and the folder goes last.
        ud().reset();
        FileUtils::getInstance().reset();
        LogSink::getInstance().setEchoToStderr(true);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static UserDefault& ud() { return UserDefault::getInstance(); }
    // What a new process finds: nothing of this one's memory survives.
    void reopen() {
        // Every caller flushes or calls dropPending first, so what is found afterwards does not
        // hinge on how reset treats pending writes.
        ud().reset();
        ud().openAt(dir.string());
    }
    fs::path file() const { return dir / "settings.sqlite"; }
    // rfind with position 0 tests for a prefix. The -wal and -shm companions that SQLite keeps
    // beside a database are left out, so one damaged store counts as one copy.
    std::vector<fs::path> damagedCopies() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("settings.sqlite.damaged-", 0) == 0 &&
                e.path().filename().string().find("-wal") == std::string::npos &&
                e.path().filename().string().find("-shm") == std::string::npos)
                out.push_back(e.path());
        return out;
    }
    fs::path dir;
};

TEST_F(UserDefaultTest, TypedReadsOfStoredText) {
    // One stored text and what each typed getter must make of it. The whole text has to parse:
    // 12abc and a leading space give the default instead of 12 or 5. An integer read of 2.5 or 1e3
    // also gives the default, and 99999999999 is too large for an int, so it gives -1 rather than
    // a wrapped number while float and double still read it.
    struct Case {
        const char* stored;
        bool b;
        int i;
        float f;
        double d;
    };
    // Defaults asked for: b=true, i=-1, f=-1, d=-1; they show where the text does not parse.
    const Case cases[] = {
        {"true", true, -1, -1.0f, -1.0},
        {"false", false, -1, -1.0f, -1.0},
        {"1", true, 1, 1.0f, 1.0},
        {"0", false, 0, 0.0f, 0.0},
        {"42", true, 42, 42.0f, 42.0},
        {"-17", true, -17, -17.0f, -17.0},
        {"2.5", true, -1, 2.5f, 2.5},
        {"1e3", true, -1, 1000.0f, 1000.0},
        {"abc", true, -1, -1.0f, -1.0},
        {"12abc", true, -1, -1.0f, -1.0},
        {"", true, -1, -1.0f, -1.0},
        {" 5", true, -1, -1.0f, -1.0},
        {"99999999999", true, -1, 99999999999.0f, 99999999999.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The same key is overwritten each round without a flush, so the getters are reading the
        // pending value.
        ud().setStringForKey("k", c.stored);
        EXPECT_EQ(ud().getBoolForKey("k", true), c.b);
        EXPECT_EQ(ud().getIntegerForKey("k", -1), c.i);
        EXPECT_EQ(ud().getFloatForKey("k", -1.0f), c.f);
        EXPECT_EQ(ud().getDoubleForKey("k", -1.0), c.d);
        // The text comes back unchanged whatever the typed reads made of it. For the empty string
        // this shows that a stored empty value counts as set and does not yield dflt.
        EXPECT_EQ(ud().getStringForKey("k", "dflt"), c.stored);
    }
}

TEST_F(UserDefaultTest, UnsetKeysGiveDefaultsAndWritesRoundTrip) {
    EXPECT_FALSE(ud().getBoolForKey("none"));
    EXPECT_EQ(ud().getIntegerForKey("none"), 0);
    EXPECT_EQ(ud().getFloatForKey("none"), 0.0f);
    EXPECT_EQ(ud().getDoubleForKey("none"), 0.0);
    EXPECT_EQ(ud().getStringForKey("none"), "");
    EXPECT_EQ(ud().getIntegerForKey("none", 7), 7);

    // In binary this sum is not 0.3 but about 0.30000000000000004. It takes 17 significant digits
    // to survive as text, so shorter formatting would fail the exact comparison below.
    const double awkward = 0.1 + 0.2;
    ud().setBoolForKey("b", true);
    // The smallest int, written as a subtraction because 2147483648 by itself does not fit in an
    // int.
    ud().setIntegerForKey("i", -2147483647 - 1);
    ud().setFloatForKey("f", 0.1f);
    ud().setDoubleForKey("d", awkward);
    // Ten digits before the point and three after: six-digit formatting would lose the low digits,
    // while .125 itself is exact in binary.
    ud().setDoubleForKey("big", 1767225600.125);
    ud().flush();
    reopen();
    std::string raw;
    // getRawValue says by its return value whether the key exists and puts the stored text in raw;
    // a bool is stored as a word, not as 1.
    ASSERT_TRUE(ud().getRawValue("b", raw));
    EXPECT_EQ(raw, "true");
    EXPECT_EQ(ud().getIntegerForKey("i"), -2147483647 - 1);
    EXPECT_EQ(ud().getFloatForKey("f"), 0.1f);
    EXPECT_EQ(ud().getDoubleForKey("d"), awkward);  // exact, not approximately
    EXPECT_EQ(ud().getDoubleForKey("big"), 1767225600.125);
    EXPECT_FALSE(ud().getRawValue("missing", raw));
}

TEST_F(UserDefaultTest, OnlyFlushedWritesReachANewProcess) {
    ud().openAt(dir.string());
    ud().setIntegerForKey("coins", 10);
    ud().flush();
    ud().setIntegerForKey("coins", 25);   // seen at once...
    ud().setBoolForKey("light", true);
    EXPECT_EQ(ud().getIntegerForKey("coins"), 25);
    EXPECT_TRUE(ud().hasPending("coins"));
    // persistedValue looks past pending writes to what the last flush saved: still 10 for coins
    // while the getter says 25, and nothing for light, which was never flushed.
    EXPECT_EQ(ud().persistedValue("coins"), std::optional<std::string>("10"));
    EXPECT_EQ(ud().persistedValue("light"), std::nullopt);

    ud().dropPending();  // ...but lost in a crash
    reopen();
    EXPECT_EQ(ud().getIntegerForKey("coins"), 10);
    EXPECT_FALSE(ud().getBoolForKey("light"));

    ud().setIntegerForKey("coins", 30);
    ud().setIntegerForKey("lives", 3);
    ud().flush();
    EXPECT_FALSE(ud().hasPending("coins"));
    // The count starts over with the reset inside reopen; the flush of 10 at the start of the test
    // is not included.
    EXPECT_EQ(ud().getFlushCount(), 1);
    reopen();
    EXPECT_EQ(ud().getIntegerForKey("coins"), 30);
    EXPECT_EQ(ud().getIntegerForKey("lives"), 3);
}

TEST_F(UserDefaultTest, FirstUseOpensTheWritableFolderInWalMode) {
    // No openAt here: this first write has to open the store in the folder that SetUp gave to
    // FileUtils.
    ud().setStringForKey("name", "Mimi");
    ud().flush();
    ASSERT_TRUE(fs::exists(file()));
    EXPECT_EQ(ud().getFilePath(), file().string());

    sqlite3* db = nullptr;
    // A second, plain SQLite connection looks at the file independently of UserDefault. WAL mode
    // is recorded in the database file itself, so this connection sees it without setting
    // anything.
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    // The column text belongs to the statement, so it is compared before this call. The statement
    // must also be finalized before the close, which otherwise refuses with a busy error.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(UserDefaultTest, KeysAndValuesAreStoredLiterally) {
    // These would break if keys or values were pasted into SQL text, used as a format string or
    // trimmed. The empty key is a valid key like the others.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"it's", "O'Brien"},
        {"a\"b", "\"quoted\""},
        {"x'); DROP TABLE settings; --", "1; DELETE FROM settings"},
        {"tile_%i%i", "%s%n%d"},
        {"with space", "  leading and trailing  "},
        {"unicode ☃", "ünïcødé"},
        {"", "empty key"},
    };
    ud().openAt(dir.string());
    for (const auto& [k, v] : pairs) ud().setStringForKey(k, v);
    ud().flush();
    reopen();
    for (const auto& [k, v] : pairs) EXPECT_EQ(ud().getStringForKey(k), v) << k;
}

TEST_F(UserDefaultTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    {
        // The inner block closes the stream, so the bytes are in the file before anything opens
        // it.
        std::ofstream out(file(), std::ios::binary);
        out << "this is not a database, just some words that fill more than the header";
    }
    // Read back now, because opening the store will move this file away; the copy is compared with
    // these bytes later.
    const std::string garbage = [&] {
        std::ifstream in(file(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();

    ud().openAt(dir.string());
    // The fresh store is empty, so the default comes back instead of an error, and the write and
    // flush after it work as usual.
    EXPECT_EQ(ud().getIntegerForKey("coins", 5), 5);
    ud().setIntegerForKey("coins", 1);
    ud().flush();

    auto copies = damagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    const std::string name = copies[0].filename().string();
    // settings.sqlite.damaged-YYYYMMDDTHHMMSSZ
    ASSERT_EQ(name.size(), std::string("settings.sqlite.damaged-").size() + 16) << name;
    // The prefix has 24 characters, so this is the character right after the eight date digits.
    // The 16 in the length check is 8 for the date, 1 for T, 6 for the time and 1 for Z.
    EXPECT_EQ(name[24 + 8], 'T');
    EXPECT_EQ(name.back(), 'Z');
    std::ifstream in(copies[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);  // nothing lost

    size_t errorLines = 0;
    for (const auto& l : LogSink::getInstance().all())
        if (l.find("damaged") != std::string::npos) ++errorLines;
    EXPECT_EQ(errorLines, 1u);

    // The second open finds a sound store: the saved value is there and no further copy is made.
    reopen();
    EXPECT_EQ(ud().getIntegerForKey("coins"), 1);
    EXPECT_EQ(damagedCopies().size(), 1u);
}

TEST_F(UserDefaultTest, FileFailingQuickCheckIsMovedAside) {
    // A real store whose table pages are overwritten: the header still reads fine.
    ud().openAt(dir.string());
    // 400 values of 40 characters come to 16000 bytes before keys and overhead, enough to spread
    // the table over several pages.
    for (int i = 0; i < 400; ++i) ud().setStringForKey("key" + std::to_string(i), std::string(40, 'v'));
    ud().flush();
    // The store lets go of the file before the test overwrites it directly.
    ud().reset();
    {
        std::fstream f(file(), std::ios::binary | std::ios::in | std::ios::out);
        // Bytes 4112 to 12303 are replaced. The first 4096 stay as they were, and the SQLite
        // header is in the first 100 of them, so damage has to be found by checking the content.
        f.seekp(4096 + 16);
        std::string junk(4096 * 2, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    ud().openAt(dir.string());
    EXPECT_EQ(damagedCopies().size(), 1u);
    EXPECT_TRUE(LogSink::getInstance().contains("damaged"));
    // Nothing is salvaged from the damaged file: key1 was saved, yet the new store answers with
    // the default.
    EXPECT_EQ(ud().getStringForKey("key1", "gone"), "gone");
    ud().setBoolForKey("fresh", true);
    ud().flush();
    reopen();
    EXPECT_TRUE(ud().getBoolForKey("fresh"));
}

TEST_F(UserDefaultTest, DeleteIsPendingUntilFlush) {
    ud().openAt(dir.string());
    ud().setIntegerForKey("a", 1);
    ud().flush();
    // A delete is held back like a write: reads give the default at once, while the saved value
    // stays 1 until the flush.
    ud().deleteValueForKey("a");
    EXPECT_EQ(ud().getIntegerForKey("a", -1), -1);
    EXPECT_EQ(ud().persistedValue("a"), std::optional<std::string>("1"));
    ud().flush();
    reopen();
    EXPECT_EQ(ud().getIntegerForKey("a", -1), -1);
}

TEST_F(UserDefaultTest, MemoryBackendNeverTouchesTheFile) {
    ud().useMemoryBackend();
    ud().setIntegerForKey("x", 4);
    // The memory backend keeps the same two stages as the file: x is pending until a flush makes
    // it persisted.
    EXPECT_EQ(ud().persistedValue("x"), std::nullopt);
    ud().flush();
    ud().flush();
    // The second flush had nothing to save but is counted all the same.
    EXPECT_EQ(ud().getFlushCount(), 2);
    EXPECT_EQ(ud().persistedValue("x"), std::optional<std::string>("4"));
    ud().setIntegerForKey("x", 5);
    // Discards the 5, so the read falls back to the flushed 4.
    ud().dropPending();
    EXPECT_EQ(ud().getIntegerForKey("x"), 4);
    EXPECT_FALSE(fs::exists(file()));
}

// --- a store this process may not read or write ---

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Doubles as a marker: tests compare the child's output with this text and skip when it matches.
const char* const kNoDrop = "could not drop privileges";

// Runs `body` in a child process that file permissions apply to (as root
// it becomes nobody first) and hands back what the body returned.
std::string runWithoutPrivileges(const std::function<std::string()>& body) {
    // fds[0] is the reading end, kept by the parent, and fds[1] the writing end, kept by the
    // child.
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    // The child works on a copy of this process's memory, singletons included, so nothing it does
    // to them reaches the parent. Only files and the text sent through the pipe do.
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string out;
        // The user id goes last: once setuid has given up root, the process may no longer change
        // its groups. A child that is not root skips all this and runs the body as it is.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            out = kNoDrop;
        else
            out = body();
        // write may take only part of the text, so the loop goes on from what was sent, and gives
        // up on an error.
        for (size_t done = 0; done < out.size();) {
            ssize_t n = write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        // _exit ends the child here without static destructors or exit handlers, and keeps it from
        // returning into gtest and running the remaining tests a second time.
        _exit(0);
    }
    // The parent has to close its copy of the writing end, or the read loop below would never see
    // the end of the data.
    close(fds[1]);
    std::string out;
    char buf[4096];
    // The pipe is drained before waitpid. In the other order, a child with more output than the
    // pipe holds would block in write while the parent waits for it to exit.
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

// Adds to the base fixture what the permission tests share: a folder that another user can reach,
// a saved store, a child that uses it and a sorted view of the folder.
class UnwritableStoreTest : public UserDefaultTest {
protected:
    void SetUp() override {
        UserDefaultTest::SetUp();
        // The child runs as another user: it must reach the folder.
        fs::permissions(dir, fs::perms::all);
    }
    void TearDown() override {
        std::error_code ec;
        // Rights are given back before the base class cleans up, since entries cannot be deleted
        // from a folder that is not writable. This also covers tests that skip or fail while the
        // folder is locked.
        fs::permissions(dir, fs::perms::owner_all, ec);
        for (auto& e : fs::directory_iterator(dir, ec)) fs::permissions(e.path(), fs::perms::owner_all, ec);
        UserDefaultTest::TearDown();
    }
    // A sound store holding coins = 123, as a finished run leaves it.
    void saveCoins() {
        ud().openAt(dir.string());
        ud().setIntegerForKey("coins", 123);
        ud().flush();
        ud().reset();
        // If the tests run as root, root owns these files and the child is someone else, so they
        // are opened to everybody first. A test then takes away just the rights it is about.
        for (auto& e : fs::directory_iterator(dir)) fs::permissions(e.path(), fs::perms::all);
    }
    // Opens the store without privileges, reads coins, then writes and
    // flushes twice. Reports the coins and every log line.
    std::string openAndUse() {
        return runWithoutPrivileges([this] {
            // Clears the child's copy of the log, so the report holds only lines logged from here
            // on.
            LogSink::getInstance().clear();
            ud().openAt(dir.string());
            std::ostringstream o;
            o << "coins=" << ud().getIntegerForKey("coins", -1) << "\n";
            ud().setIntegerForKey("coins", 5);
            ud().flush();
            ud().flush();
            o << "after=" << ud().getIntegerForKey("coins", -1) << "\n";
            for (const auto& l : LogSink::getInstance().all()) o << "log: " << l << "\n";
            return o.str();
        });
    }
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted to make two listings
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    static size_t count(const std::string& text, const std::string& fragment) {
        size_t n = 0;
        for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
        return n;
    }
};

// One combination of folder and file rights with the outcome expected in the child.
struct Unwritable {
    const char* name;
    bool stored;              // a saved store is there
    fs::perms folder, file;   // as the child finds them
    int coins;                // what the child reads
    const char* says;         // the one log line
};

class UnwritableStore : public UnwritableStoreTest, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableStore, KeepsTheFileReadsWhatItCanAndSaysWhatHappened) {
    const Unwritable& c = GetParam();
    if (c.stored) saveCoins();
    // Listing and content are taken while everything is still accessible; they are the reference
    // for showing that the child changed nothing.
    const std::vector<std::string> before = listing();
    const std::string bytes = c.stored ? readAll(file()) : "";
    if (c.stored) fs::permissions(file(), c.file);
    fs::permissions(dir, c.folder);

    const std::string out = openAndUse();
    if (out == kNoDrop) GTEST_SKIP() << "file permissions cannot be applied here (root that cannot drop to nobody)";
    // Rights return before the checks, because a parent that is not root could not read a file
    // whose rights were all removed either.
    fs::permissions(dir, fs::perms::owner_all);
    if (c.stored) fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);

    // The newline closes the match, so a longer number that merely begins with the expected one
    // does not pass.
    EXPECT_NE(out.find("coins=" + std::to_string(c.coins) + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("after=5\n"), std::string::npos) << "the run goes on in memory:\n" << out;
    // The child flushes twice, so a second line here would mean that the failure is reported for
    // each save.
    EXPECT_EQ(count(out, "log: "), 1u) << "one line, once, however often it saves:\n" << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_NE(out.find("saves will fail"), std::string::npos) << out;
    EXPECT_EQ(out.find("damaged"), std::string::npos) << out;
    EXPECT_EQ(out.find("moved aside"), std::string::npos) << out;
    EXPECT_EQ(listing(), before) << "nothing is moved, made or removed";
    if (c.stored) {
        EXPECT_EQ(readAll(file()), bytes);
    }
}

using P = fs::perms;
// Rights are set for owner and others alike: the child is the owner when the tests run as a normal
// user, and one of the others when root became nobody. For example, ReadOnlyFolder leaves the file
// itself fully open, so 123 is still read, while UnreadableFile gives the default of -1. The names
// become part of the test names, where gtest allows no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Permissions, UnwritableStore,
    ::testing::Values(
        Unwritable{"FolderNotWritableNoStore", false, P::owner_read | P::owner_exec | P::others_read | P::others_exec,
                   P::none, -1, "cannot create"},
        Unwritable{"ReadOnlyFolder", true, P::owner_read | P::owner_exec | P::others_read | P::others_exec,
                   P::all, 123, "its 1 saved values are read"},
        Unwritable{"ReadOnlyFile", true, P::all, P::owner_read | P::others_read, 123, "its 1 saved values are read"},
        Unwritable{"UnreadableFile", true, P::all, P::none, -1, "cannot read"},
        Unwritable{"UnreadableFileInReadOnlyFolder", true,
                   P::owner_read | P::owner_exec | P::others_read | P::others_exec, P::none, -1, "cannot read"}),
    [](const ::testing::TestParamInfo<Unwritable>& info) { return std::string(info.param.name); });

TEST_F(UnwritableStoreTest, ReadOnlyFolderAfterACrashStillGivesTheValuesInTheLog) {
    // Copied while the store is open: coins live only in the write-ahead log.
    const fs::path live = dir / "live";
    ud().openAt(live.string());
    ud().setIntegerForKey("coins", 123);
    ud().flush();
    // The -shm file is left out on purpose. SQLite normally builds that index beside the database
    // before reading the log, which a folder without write permission does not allow, so the store
    // has to get at the log without it.
    for (const char* f : {"settings.sqlite", "settings.sqlite-wal"}) fs::copy_file(live / f, dir / f);
    // Reset comes after the copying, because closing the last connection normally moves the log
    // into the main file and deletes it.
    ud().reset();
    fs::remove_all(live);
    for (auto& e : fs::directory_iterator(dir)) fs::permissions(e.path(), fs::perms::all);
    const std::string bytes = readAll(file());
    fs::permissions(dir, P::owner_read | P::owner_exec | P::others_read | P::others_exec);
    const std::string out = openAndUse();
    if (out == kNoDrop) GTEST_SKIP() << "file permissions cannot be applied here (root that cannot drop to nobody)";
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_NE(out.find("coins=123\n"), std::string::npos) << out;
    EXPECT_NE(out.find("its 1 saved values are read"), std::string::npos) << out;
    // The log is still there and no -shm has appeared, so reading left no trace in the folder.
    EXPECT_EQ(listing(), (std::vector<std::string>{"settings.sqlite", "settings.sqlite-wal"}));
    EXPECT_EQ(readAll(file()), bytes);
}

TEST_F(UnwritableStoreTest, DamagedStoreInAReadOnlyFolderIsLeftInPlace) {
    {
        std::ofstream out(file(), std::ios::binary);
        out << std::string(4096, 'x');  // not a database
    }
    fs::permissions(file(), fs::perms::all);
    // Moving a file needs write permission on its folder, not on the file. Here the file is open
    // to all and only the folder is locked, so the damage can be seen but the usual move aside
    // cannot happen.
    fs::permissions(dir, P::owner_read | P::owner_exec | P::others_read | P::others_exec);
    const std::string out = openAndUse();
    if (out == kNoDrop) GTEST_SKIP() << "file permissions cannot be applied here (root that cannot drop to nobody)";
    fs::permissions(dir, fs::perms::owner_all);
    // The damaged file gives no values, so the read falls back to the default.
    EXPECT_NE(out.find("coins=-1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("is damaged"), std::string::npos) << out;
    EXPECT_NE(out.find("cannot be moved aside"), std::string::npos) << out;
    EXPECT_EQ(listing(), std::vector<std::string>{"settings.sqlite"});
}

}  // namespace
