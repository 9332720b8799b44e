/*
 * Keeps settings as text in two maps laid over one sqlite file. A setter changes the pending map
 * alone, a getter looks there first and then in the persisted map, and a flush writes the pending
 * entries in one transaction before merging them into the persisted map. The first use opens the
 * store once, and how that goes decides the mode: a sound file is used directly, a damaged or
 * foreign one is renamed and replaced, and one that is busy, unreadable or unwritable leaves the
 * run in memory. In memory mode the same maps serve reads and flushes, but no file is written.
 */
#include "engine/storage/UserDefault.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

// Also the name of the private copy made for reading a store that cannot be written. sqlite finds
// the log by adding "-wal" to this name.
constexpr const char* kFileName = "settings.sqlite";

// The longest long long takes 20 characters with its sign, so to_chars cannot run out of room and
// its error code needs no check. to_chars ignores the locale, so the text reads back the same
// under another one.
std::string intText(long long v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Shortest text that reads back as the same float.
std::string floatText(float v) {
    // The float overload matters here: 0.1f gives "0.1", while widening it to double first would
    // give "0.10000000149011612".
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Seventeen significant digits always read back as the same double.
std::string doubleText(double v) {
    // For example, 0.1 is written as "0.10000000000000001", which parses to the same bits.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
    return std::string(buf, r.ptr);
}

// Accepts a decimal integer that fills the whole text and fits an int: "+12" gives 12, while
// "12abc", "3.5" and "2147483648" fail. The plus sign is skipped by hand because from_chars does
// not take one. `out` is set only on success.
bool parseInt(const std::string& s, int& out) {
    long long v = 0;
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e || v < -2147483648LL || v > 2147483647LL) return false;
    out = static_cast<int>(v);
    return true;
}

// The number must fill the whole text. On "1.5x" from_chars has already stored 1.5 in `out` when
// this returns false, so callers must not use `out` after a failure.
bool parseDouble(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    if (b == e) return false;
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// sqlite's reports span lines; the log gets one, of a readable length.
std::string oneLine(const std::string& raw) {
    std::string out;
    for (char c : raw) {
        // A run of line breaks becomes one "; ", because after the first the text ends in a space:
        // "a\r\nb" gives "a; b". Breaks at the very start are dropped.
        if (c == '\n' || c == '\r') {
            if (!out.empty() && out.back() != ' ') out += "; ";
        } else {
            out += c;
        }
    }
    // 157 characters and three dots make exactly 160.
    if (out.size() > 160) out = out.substr(0, 157) + "...";
    return out;
}

// Year to second in UTC, without colons or spaces, so it can go into a file name. Two calls within
// one second give the same text, so moveAside has to add a counter.
std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Runs a fixed statement (no user text in it) to completion.
bool runFixed(sqlite3* db, const char* sql, std::string& error) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    // The message belongs to the connection's latest call, so it is copied before anything else
    // runs on it.
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// SQLITE_TRANSIENT makes sqlite take its own copy, so `s` need not outlive the call. The length is
// passed explicitly, so a zero byte inside the text does not cut it short.
bool bindText(sqlite3_stmt* st, int index, const std::string& s) {
    return sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// The text is fetched before its length, because fetching may convert the column and the byte
// count must match the converted form. A NULL column gives an empty string.
std::string columnText(sqlite3_stmt* st, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    int n = sqlite3_column_bytes(st, col);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

// Extended result codes keep the basic code in their low byte: SQLITE_IOERR_READ is 266, and 266 &
// 255 is 10, SQLITE_IOERR. Without the mask the tests below would miss the extended forms.
int primary(int code) { return code & 0xFF; }

// Only a file that opens and fails its integrity check is damaged; busy,
// permission, disk and memory problems leave it where it is.
bool isDamage(int code) { return primary(code) == SQLITE_CORRUPT || primary(code) == SQLITE_NOTADB; }
// Another connection holds a lock; this says nothing about the file's contents.
bool isBusy(int code) { return primary(code) == SQLITE_BUSY || primary(code) == SQLITE_LOCKED; }
// Trouble with the file's surroundings or the process rather than its contents. openFile reports
// these as Unavailable, which keeps the file from being moved aside.
bool isEnvironment(int code) {
    switch (primary(code)) {
        case SQLITE_CANTOPEN: case SQLITE_PERM: case SQLITE_READONLY: case SQLITE_IOERR: case SQLITE_FULL:
        case SQLITE_NOMEM: case SQLITE_AUTH: case SQLITE_NOLFS:
            return true;
        default:
            return false;
    }
}

// Damaged and Unreadable are kept apart because the caller logs them differently; readRowsAt
// leaves rows in the map only with Read.
enum class Rows { Read, Damaged, Unreadable };

// The saved rows of a store opened with `flags`: Damaged when it fails its
// integrity check, Unreadable when it cannot be opened or holds no usable
// table (`error` says which).
Rows readRowsAt(const std::string& uri, int flags, std::map<std::string, std::string>& rows, std::string& error) {
    rows.clear();
    sqlite3* db = nullptr;
    Rows result = Rows::Unreadable;
    // SQLITE_OPEN_URI is required: callers pass "file:" names, and the immutable option travels in
    // the query part.
    if (sqlite3_open_v2(uri.c_str(), &db, flags | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a connection, which holds the message and must be
        // closed. A null handle means sqlite could not allocate one, and closing null does
        // nothing.
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        return result;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        if (isDamage(sqlite3_errcode(db))) result = Rows::Damaged;
    } else {
        int rc = sqlite3_step(st);
        std::string verdict = rc == SQLITE_ROW ? columnText(st, 0) : sqlite3_errmsg(db);
        if (verdict != "ok") {
            error = "quick_check: " + verdict;
            // A row other than "ok" is a finding about the file itself. With no row the check did
            // not run to an answer, so only a corruption code counts as damage and a lock or disk
            // error stays Unreadable.
            if (rc == SQLITE_ROW || isDamage(sqlite3_errcode(db))) result = Rows::Damaged;
        } else {
            sqlite3_finalize(st);
            st = nullptr;
            // The table may lack our constraints, so NULL keys are filtered out here, and emplace
            // below keeps the first row when a key occurs twice.
            if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings WHERE key IS NOT NULL", -1, &st, nullptr) !=
                SQLITE_OK) {
                error = sqlite3_errmsg(db);
            } else {
                while ((rc = sqlite3_step(st)) == SQLITE_ROW) rows.emplace(columnText(st, 0), columnText(st, 1));
                if (rc == SQLITE_DONE) {
                    result = Rows::Read;
                } else {
                    error = sqlite3_errmsg(db);
                    if (isDamage(sqlite3_errcode(db))) result = Rows::Damaged;
                    // A read that breaks off halfway must not pass for the full set, so the rows
                    // gathered so far are dropped.
                    rows.clear();
                }
            }
        }
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return result;
}

// In a URI, "?" starts the options, "#" a fragment and "%" an escape, so a path holding them would
// name another file. "a#b%c" becomes "file:a%23b%25c".
std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    return uri;
}

// A store this process cannot write to, read without making or changing any
// file beside it. Without a write-ahead log the file alone holds every saved
// value; with one, a private copy of both is read (sqlite must replay the
// log, which needs a folder it can write to).
Rows readRowsReadOnly(const std::string& path, std::map<std::string, std::string>& rows, std::string& error) {
    std::error_code ec;
    // The immutable option tells sqlite that the file will not change, so it takes no locks and
    // makes no side files. It also skips the log, so this branch is only for a log that is absent
    // or empty.
    if (!fs::exists(path + "-wal", ec) || fs::file_size(path + "-wal", ec) == 0)
        return readRowsAt(fileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY, rows, error);
    // mkdtemp replaces the six X characters in place and creates the folder for this user alone.
    std::string scratch = (fs::temp_directory_path(ec) / "zintarobelle-settings-XXXXXX").string();
    // Without a scratch folder, the last resort is a plain read-only open where the file lies;
    // immutable is left off so that the log is not ignored.
    if (ec || !mkdtemp(scratch.data())) return readRowsAt(fileUri(path), SQLITE_OPEN_READONLY, rows, error);
    const fs::path copy = fs::path(scratch) / kFileName;
    fs::copy_file(path, copy, ec);
    // The log must carry the copy's name plus "-wal", or sqlite would open the copy without its
    // latest values.
    if (!ec) fs::copy_file(path + "-wal", copy.string() + "-wal", ec);
    Rows r = Rows::Unreadable;
    if (ec) error = "cannot copy it to read it: " + ec.message();
    else r = readRowsAt(fileUri(copy.string()), SQLITE_OPEN_READWRITE, rows, error);
    // Runs after readRowsAt has closed its connection, and also after a failed copy, so the
    // scratch folder goes either way.
    fs::remove_all(scratch, ec);
    return r;
}

// Rows of a store that opened badly but whose table still reads (other
// columns or constraints than ours): what the player saved must not vanish
// with the move aside. Damaged files (failing quick_check) are not read.
std::map<std::string, std::string> readableRows(const std::string& path) {
    // The outcome is not checked because a failure leaves the map empty, which the caller takes as
    // nothing to carry over.
    std::map<std::string, std::string> rows;
    std::string ignored;
    readRowsAt(fileUri(path), SQLITE_OPEN_READONLY, rows, ignored);
    return rows;
}

// "" when this process may read the file, else why not.
std::string readProblem(const std::string& path) {
    // Must run before sqlite opens the file: on POSIX systems, closing any descriptor of a file
    // drops the locks this process holds on it, sqlite's included.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return "";
}

// "" when this process may write the store (and its side files) in `dir`.
std::string writeProblem(const std::string& dir, const std::string& path, bool exists) {
    // The folder is tested even when the file is writable, since sqlite creates its journal files
    // beside it. Creating a file needs both write and search permission on the folder.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return std::string("the folder: ") + std::strerror(errno);
    if (exists && ::access(path.c_str(), W_OK) != 0) return std::string("the file: ") + std::strerror(errno);
    return "";
}

}  // namespace

// Built on the first call and destroyed at normal program exit, when the destructor closes the
// file.
UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    return instance;
}

// Closing does not flush: changes still pending at this point are lost.
UserDefault::~UserDefault() { closeFile(); }

// --- reads ---

const std::string* UserDefault::lookup(const std::string& key) {
    ensureOpen();
    // An empty optional is a pending delete and must end the search here, or the persisted value
    // would show through. The pointer returned leads into the map, so it must be used before the
    // next write or flush.
    if (auto it = _pending.find(key); it != _pending.end()) return it->second ? &*it->second : nullptr;
    if (auto it = _persisted.find(key); it != _persisted.end()) return &it->second;
    return nullptr;
}

// `value` is left as it was when the key is unset.
bool UserDefault::getRawValue(const std::string& key, std::string& value) {
    const std::string* s = lookup(key);
    if (!s) return false;
    value = *s;
    return true;
}

// Saved text outside the four spellings, such as "yes" or "TRUE", counts as unparsable and gives
// the default.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const std::string* s = lookup(key);
    if (!s) return defaultValue;
    if (*s == "true" || *s == "1") return true;
    if (*s == "false" || *s == "0") return false;
    return defaultValue;
}

// Text such as "3.5" gives the default, not 3, because parseInt wants the whole text.
int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const std::string* s = lookup(key);
    int v = 0;
    return s && parseInt(*s, v) ? v : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    const std::string* s = lookup(key);
    double v = 0;
    return s && parseDouble(*s, v) ? static_cast<float>(v) : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const std::string* s = lookup(key);
    double v = 0;
    return s && parseDouble(*s, v) ? v : defaultValue;
}

// No conversion can fail here: a number reads back as its saved text, and a saved empty string
// counts as set, so it wins over the default.
std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const std::string* s = lookup(key);
    return s ? *s : defaultValue;
}

// --- writes ---

void UserDefault::setText(const std::string& key, std::string text) {
    ensureOpen();
    _pending[key] = std::move(text);
}

// The setters differ only in the text they make, and no type is stored with it. An integer 1 is
// saved as "1", which getBoolForKey reads as true.
void UserDefault::setBoolForKey(const std::string& key, bool value) { setText(key, value ? "true" : "false"); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { setText(key, intText(value)); }
void UserDefault::setFloatForKey(const std::string& key, float value) { setText(key, floatText(value)); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { setText(key, doubleText(value)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { setText(key, value); }

// Marks the key instead of erasing its pending entry: erasing would bring back the persisted
// value, and flush would have nothing to delete.
void UserDefault::deleteValueForKey(const std::string& key) {
    ensureOpen();
    _pending[key] = std::nullopt;
}

void UserDefault::flush() {
    ensureOpen();
    // Counts calls, including those with nothing to write and those that fail.
    ++_flushCount;
    if (_pending.empty()) return;
    std::string error;
    // In memory mode the write is skipped and the merge below still happens. After a failed write
    // the early return leaves both maps untouched, so the next flush tries the same changes again.
    if (!_memory && _db && !writePending(error)) {
        log("settings: flush failed, %zu changes kept unsaved: %s", _pending.size(), error.c_str());
        return;
    }
    // Merging waits for the commit, so the persisted map does not run ahead of the file.
    for (auto& [key, value] : _pending) {
        if (value) _persisted[key] = std::move(*value);
        else _persisted.erase(key);
    }
    _pending.clear();
}

bool UserDefault::writePending(std::string& error) {
    // IMMEDIATE takes the write lock at once. A competing writer is therefore met here, after the
    // busy timeout, and not halfway through the changes.
    if (!runFixed(_db, "BEGIN IMMEDIATE", error)) return false;
    for (const auto& [key, value] : _pending) {
        sqlite3_stmt* st = value ? _upsert : _delete;
        // Both statements are prepared once in openFile and reused, and sqlite refuses new
        // bindings on a statement that has been stepped but not reset.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        // The delete has just one parameter, so the second bind is skipped for it.
        bool ok = bindText(st, 1, key) && (!value || bindText(st, 2, *value)) && sqlite3_step(st) == SQLITE_DONE;
        if (!ok) {
            // Saved before the rollback, whose own result would replace the message the caller
            // logs.
            error = sqlite3_errmsg(_db);
            sqlite3_reset(st);
            std::string ignored;
            runFixed(_db, "ROLLBACK", ignored);
            return false;
        }
        sqlite3_reset(st);
    }
    // A failed commit can leave the transaction open, and then the next BEGIN would fail too, so
    // it is rolled back.
    if (!runFixed(_db, "COMMIT", error)) {
        std::string ignored;
        runFixed(_db, "ROLLBACK", ignored);
        return false;
    }
    return true;
}

// --- opening and closing ---

void UserDefault::ensureOpen() {
    if (_open) return;
    // Set before the attempt, so a store that fails to open is tried once and logged once, not
    // again on each read. Only reset() allows another try.
    _open = true;
    if (_memory) return;
    openStore();
    // openFile records the path even when it fails, so it is cleared for a run that ended up in
    // memory.
    if (_memory) _filePath.clear();
}

// Goes from plain file checks to sqlite, so that trouble with access is told apart from damage
// before anything could change the file. Each way out leaves either an open connection or _memory
// set.
void UserDefault::openStore() {
    std::string dir = _dir.empty() ? FileUtils::getInstance().getWritablePath() : _dir;
    std::error_code ec;
    // The error is not looked at here: if the folder is still missing, writeProblem reports it
    // below.
    fs::create_directories(dir, ec);
    std::string path = (fs::path(dir) / kFileName).string();
    const char* inMemory = "settings are kept in memory for this run: saves will fail";

    std::error_code statEc;
    const fs::file_status status = fs::status(path, statEc);
    // A missing file is the normal first run. Another error, such as a parent folder that may not
    // be entered, says nothing about whether a store exists, so none is created.
    if (statEc && statEc != std::errc::no_such_file_or_directory) {
        log("settings: cannot reach %s (%s); %s", path.c_str(), statEc.message().c_str(), inMemory);
        _memory = true;
        return;
    }
    const bool exists = !statEc && fs::exists(status);
    if (exists) {
        std::string why = readProblem(path);
        if (!why.empty()) {
            log("settings: cannot read %s (%s); it is left in place and %s", path.c_str(), why.c_str(), inMemory);
            _memory = true;
            return;
        }
    }
    std::string cannotWrite = writeProblem(dir, path, exists);
    if (!cannotWrite.empty()) {
        runReadOnly(path, exists, cannotWrite);
        return;
    }

    // sqlite takes a file shorter than its header for a new database and
    // would write over it.
    std::error_code sizeEc;
    // An sqlite header is 100 bytes. A file of 0 bytes holds nothing to keep and is filled in
    // place, while one of 1 to 99 bytes is moved aside first.
    uintmax_t size = exists ? fs::file_size(path, sizeEc) : uintmax_t(-1);
    if (exists && !sizeEc && size == 0)
        log("settings: %s is empty, nothing saved survives; starting a fresh store", path.c_str());
    else if (exists && !sizeEc && size < 100)
        moveAside(path, "too short for a settings file", "is damaged");
    std::string error;
    OpenResult opened = openFile(path, error);
    if (opened == OpenResult::Ok) return;
    // A failed openFile leaves its connection and statements behind, and they must be gone before
    // the file is read again or renamed.
    closeFile();
    if (opened == OpenResult::Busy) {
        // Another process holds it; that is not damage, so leave the file alone.
        log("settings: %s is in use (%s); settings are kept in memory for this run", path.c_str(), error.c_str());
        _memory = true;
        return;
    }
    if (opened == OpenResult::Unavailable) {
        // Not the file's fault: keep it, and run from what it holds.
        if (fs::exists(path, ec)) runReadOnly(path, true, error);
        else {
            log("settings: cannot create %s (%s); %s", path.c_str(), error.c_str(), inMemory);
            _memory = true;
        }
        return;
    }
    // Read before the move, while the file and its log still lie under their own names.
    std::map<std::string, std::string> rescued = readableRows(path);
    bool moved = moveAside(path, error, opened == OpenResult::Damaged ? "is damaged" : "holds no usable settings table");
    if (moved && openFile(path, error) == OpenResult::Ok) {
        if (rescued.empty()) return;
        // writePending sends whatever _pending holds, so the map is borrowed for the rescued rows.
        // No caller's change can be lost: setters open the store before they add an entry, and
        // reset() empties the map.
        _pending.clear();
        for (auto& [key, value] : rescued) _pending[key] = value;
        std::string writeError;
        if (writePending(writeError)) {
            // openFile loaded an empty table, so the rescued rows are added here to match what was
            // just written.
            for (auto& [key, value] : rescued) _persisted[key] = value;
            log("settings: carried %zu saved values over into the fresh store", rescued.size());
        } else {
            log("settings: could not carry the saved values over: %s", writeError.c_str());
        }
        _pending.clear();
        return;
    }
    closeFile();
    // The rescued values still serve this run, though no file takes new ones. This comes after
    // openFile, which clears the map.
    _persisted = rescued;
    log("settings: no fresh store could be started in %s; %s", dir.c_str(), inMemory);
    _memory = true;
}

void UserDefault::runReadOnly(const std::string& path, bool exists, const std::string& why) {
    // Set first, so every way out leaves memory mode on and a later flush does not reach for the
    // file.
    _memory = true;
    const char* inMemory = "settings are kept in memory for this run: saves will fail";
    if (!exists) {
        log("settings: cannot create %s (%s); %s", path.c_str(), why.c_str(), inMemory);
        return;
    }
    std::error_code ec;
    // On an error file_size returns the largest value and not 0, so the read below is still tried
    // and reports the cause.
    if (fs::file_size(path, ec) == 0 && !ec) {
        log("settings: %s is empty and cannot be written (%s); %s", path.c_str(), why.c_str(), inMemory);
        return;
    }
    std::map<std::string, std::string> rows;
    std::string error;
    switch (readRowsReadOnly(path, rows, error)) {
        case Rows::Read:
            // Only a full read fills the map; in the other two cases getters fall back to their
            // defaults.
            _persisted = std::move(rows);
            log("settings: %s cannot be written (%s); its %zu saved values are read and %s", path.c_str(),
                why.c_str(), _persisted.size(), inMemory);
            break;
        case Rows::Damaged:
            log("settings: %s is damaged (%s) and cannot be moved aside (%s); it is left in place and %s",
                path.c_str(), oneLine(error).c_str(), why.c_str(), inMemory);
            break;
        case Rows::Unreadable:
            log("settings: cannot read %s (%s) and cannot write it (%s); it is left in place and %s", path.c_str(),
                oneLine(error).c_str(), why.c_str(), inMemory);
            break;
    }
}

// Needs _db and both statements to be null on entry, as it overwrites them. On failure it leaves
// them as they are for closeFile. The order matters: check the file, add the table, prepare, load,
// and only then change the journal mode.
UserDefault::OpenResult UserDefault::openFile(const std::string& path, std::string& error) {
    _filePath = path;
    _persisted.clear();
    // What a failed step means: damage and contention are told by sqlite's
    // code; the rest is the file's shape when sqlite itself is fine.
    auto failed = [&](OpenResult shape) {
        // No handle means no code to ask for, so it counts as out of memory and ends as
        // Unavailable. `shape` is the answer only when the code falls in none of the three groups.
        int code = _db ? sqlite3_errcode(_db) : SQLITE_NOMEM;
        if (isDamage(code)) return OpenResult::Damaged;
        if (isBusy(code)) return OpenResult::Busy;
        if (isEnvironment(code)) return OpenResult::Unavailable;
        return shape;
    };
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = _db ? sqlite3_errmsg(_db) : "out of memory";
        return failed(OpenResult::Unavailable);
    }
    // A locked file is retried for up to 2000 milliseconds before sqlite reports it busy.
    sqlite3_busy_timeout(_db, 2000);

    // quick_check answers one row "ok" when the file is sound.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(_db);
        return failed(OpenResult::Damaged);
    }
    int rc = sqlite3_step(st);
    std::string verdict = rc == SQLITE_ROW ? columnText(st, 0) : sqlite3_errmsg(_db);
    sqlite3_finalize(st);
    if (verdict != "ok") {
        error = "quick_check: " + verdict;
        // As in readRowsAt, a row is a verdict on the file, while a failed step may be a lock or
        // disk error and is sorted by its code.
        return rc == SQLITE_ROW ? OpenResult::Damaged : failed(OpenResult::Damaged);
    }

    // A database that is not empty yet has no settings table is someone
    // else's file or a damaged one of ours: say so before adding the table.
    if (sqlite3_prepare_v2(_db, "SELECT (SELECT count(*) FROM sqlite_master), "
                                "(SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings')",
                           -1, &st, nullptr) == SQLITE_OK) {
        // A new database has no objects at all, so the first count is 0 and an ordinary first run
        // logs nothing here.
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) > 0 && sqlite3_column_int(st, 1) == 0)
            log("settings: %s has no settings table (nothing saved is found); adding one", path.c_str());
        sqlite3_finalize(st);
    }

    if (!runFixed(_db,
                  "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
                  error))
        return failed(OpenResult::Foreign);

    // Preparing also tests the table's shape, since IF NOT EXISTS accepts an existing table with
    // any columns. If `key` has no unique constraint, ON CONFLICT(key) fails with a general error
    // and the result is Foreign.
    if (sqlite3_prepare_v2(_db,
                           "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &_upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(_db, "DELETE FROM settings WHERE key = ?1", -1, &_delete, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(_db);
        return failed(OpenResult::Foreign);
    }

    if (sqlite3_prepare_v2(_db, "SELECT key, value FROM settings", -1, &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(_db);
        return failed(OpenResult::Foreign);
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) _persisted[columnText(st, 0)] = columnText(st, 1);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(_db);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        // Values loaded before the failure are dropped, so a partly read table does not pass for a
        // whole one.
        _persisted.clear();
        return failed(OpenResult::Foreign);
    }
    // Only a file known to be ours is switched to the write-ahead log, so one
    // that is moved aside stays byte for byte as it was found.
    if (!runFixed(_db, "PRAGMA journal_mode=WAL", error) || !runFixed(_db, "PRAGMA synchronous=NORMAL", error)) {
        _persisted.clear();
        return failed(OpenResult::Unavailable);
    }
    return OpenResult::Ok;
}

// Statements are finalized first, because sqlite3_close_v2 keeps a connection alive while any
// remain. The pointers are nulled, so a second call does nothing.
void UserDefault::closeFile() {
    if (_upsert) sqlite3_finalize(_upsert);
    if (_delete) sqlite3_finalize(_delete);
    _upsert = _delete = nullptr;
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

bool UserDefault::moveAside(const std::string& path, const std::string& rawReason, const char* what) {
    const std::string reason = oneLine(rawReason);
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;  // nothing there to keep
    std::string target = path + ".damaged-" + utcStamp();
    // The stamp has a resolution of one second, so a second move within it gets "-1", the next
    // "-2". An earlier copy must not be hit, since rename would replace it.
    for (int n = 1; fs::exists(target, ec); ++n) target = path + ".damaged-" + utcStamp() + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        log("settings: %s %s (%s) and could not be moved aside: %s", path.c_str(), what, reason.c_str(),
            ec.message().c_str());
        return false;
    }
    // The journal files belong to the moved copy; a fresh store must not replay them.
    for (const char* suffix : {"-wal", "-shm"}) {
        // A separate error code, so a side file that cannot be moved does not turn the finished
        // move into a failure.
        std::error_code e2;
        if (fs::exists(path + suffix, e2)) fs::rename(path + suffix, target + suffix, e2);
    }
    log("settings: %s %s (%s); moved aside to %s, starting a fresh store", path.c_str(), what, reason.c_str(),
        target.c_str());
    return true;
}

void UserDefault::openAt(const std::string& dir) {
    // Must come before _dir is set, because reset() clears it.
    reset();
    _dir = dir;
    ensureOpen();
}

// Puts each field back to its starting value without writing pending changes. Clearing _open is
// what lets ensureOpen run again.
void UserDefault::reset() {
    closeFile();
    _open = false;
    _memory = false;
    _dir.clear();
    _filePath.clear();
    _pending.clear();
    _persisted.clear();
    _flushCount = 0;
}

void UserDefault::useMemoryBackend() {
    reset();
    _memory = true;
    // Marks the store as opened, so ensureOpen returns before it reaches the file.
    _open = true;
}

// Persisted values show again, including those of keys with a pending delete.
void UserDefault::dropPending() { _pending.clear(); }

std::optional<std::string> UserDefault::persistedValue(const std::string& key) {
    ensureOpen();
    if (!_memory && _db) {
        // Read the file itself, not the cache, so tests see what a new process would.
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(_db, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr) != SQLITE_OK)
            return std::nullopt;
        std::optional<std::string> out;
        // A key with no row leaves the optional unset, which is different from a saved empty text.
        if (bindText(st, 1, key) && sqlite3_step(st) == SQLITE_ROW) out = columnText(st, 0);
        sqlite3_finalize(st);
        return out;
    }
    // In memory there is no file to ask, so this answers with what was loaded or last flushed, not
    // with pending changes.
    if (auto it = _persisted.find(key); it != _persisted.end()) return it->second;
    return std::nullopt;
}

}  // namespace eng
