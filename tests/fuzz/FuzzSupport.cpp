/*
 * Gives fuzz targets a repeatable engine state and a scratch folder for their input files. A
 * target calls setUpEngine first, writes its bytes with writeScratch, runs a loader on the
 * returned path and ends with releaseAfterInput. The folder belongs to one static object, made on
 * first use and deleted at normal exit.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/render/FontMetrics.h"
#include "engine/storage/FileUtils.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

namespace fs = std::filesystem;

namespace fuzzing {

namespace {
struct Scratch {
    std::string dir;
    Scratch() {
        // Memory-backed when there is one: the store target writes on every input.
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "zb-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern then holds the real name. If it fails, the
        // process id makes the name and the folder is created below.
        if (mkdtemp(pattern.data())) dir = pattern;
        else dir = (fs::temp_directory_path() / ("zb-fuzz-" + std::to_string(getpid()))).string();
        fs::create_directories(dir, ec);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}
}  // namespace

void setUpEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    // Only the variable's presence counts; an empty value also turns printing on.
    eng::LogSink::getInstance().setEchoToStderr(std::getenv("ZB_FUZZ_LOG") != nullptr);
    eng::WallClock::getInstance().setFixed(1767225600);  // 2026-01-01 00:00:00 UTC
    eng::RandomSource::getInstance().seed(12345);
    auto& files = eng::FileUtils::getInstance();
    files.setSearchPaths({scratchDir()});
    files.setWritablePath(scratchDir());
    eng::PictureSizes::getInstance().reset();
    eng::Director::getInstance();
}

const std::string& scratchDir() { return scratch().dir; }

std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
    fs::path p = fs::path(scratchDir()) / name;
    // Truncating keeps no tail of a longer earlier input under the same name.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return p.string();
}

void clearScratch() {
    std::error_code ec;
    // Removes the contents but keeps the folder, so the path from scratchDir stays valid.
    for (const auto& e : fs::directory_iterator(scratchDir(), ec)) fs::remove_all(e.path(), ec);
}

void releaseAfterInput() {
    eng::AutoreleasePool::getInstance().drain();
    eng::SpriteFrameCache::getInstance().reset();
    eng::FontMetrics::getInstance().reset();
    if (eng::TextureCache* cache = eng::Director::getInstance()->getTextureCache()) cache->removeAllTextures();
    // Last, so lines logged by the cleanup above go too.
    eng::LogSink::getInstance().clear();
}

}  // namespace fuzzing
