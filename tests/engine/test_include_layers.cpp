// The engine's folders are layers. A file includes headers of its own folder
// and of the folders below it; never of a folder above it or beside it on the
// same level, and never of the game, the hosts or the platform. The table
// below is the one statement of the order (engine/README.md shows it).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Low to high.
const std::vector<std::vector<std::string>> kLayers = {
    {"base"},
    {"storage"},
    {"events", "textures", "audio"},
    {"render"},
    {"core"},
    {"labels", "nodes", "skeleton", "physics"},
    {"actions"},
    {"ui"},
};

std::optional<int> levelOf(const std::string& folder) {
    for (size_t i = 0; i < kLayers.size(); ++i)
        for (const std::string& f : kLayers[i])
            if (f == folder) return int(i);
    return std::nullopt;
}

// The folder of a path below engine/ ("core/Node.h" -> "core"), or "" for a
// file directly in engine/.
std::string folderOf(const std::string& relative) {
    size_t slash = relative.find('/');
    return slash == std::string::npos ? "" : relative.substr(0, slash);
}

// Why `file` (relative to engine/) may not include `include`, or "" when it may.
std::string verdict(const std::string& file, const std::string& include) {
    const std::string prefix = "engine/";
    if (include.rfind(prefix, 0) != 0) return "reaches outside the engine";
    const std::string target = include.substr(prefix.size());
    const std::string from = folderOf(file), to = folderOf(target);
    if (to.empty()) return "includes the umbrella header";
    std::optional<int> toLevel = levelOf(to);
    if (!toLevel) return "includes folder " + to + ", which is in no layer";
    if (from.empty()) return "";  // the umbrella header sits above every layer
    std::optional<int> fromLevel = levelOf(from);
    if (!fromLevel) return "lives in folder " + from + ", which is in no layer";
    if (from == to || *toLevel < *fromLevel) return "";
    if (*toLevel == *fromLevel) return "includes " + to + ", beside " + from + " on one level";
    return "runs up from " + from + " to " + to;
}

fs::path engineRoot() {
    // ZB_FIXTURES is tests/fixtures of this tree.
    return fs::path(ZB_FIXTURES).parent_path().parent_path() / "engine";
}

struct Include {
    std::string file;  // relative to engine/
    int line;
    std::string target;
};

std::vector<Include> projectIncludes(const fs::path& root) {
    // Quoted includes, and bracketed ones that name an engine header.
    const std::regex directive(R"(^\s*#\s*include\s*(?:"([^"]+)\"|<(engine/[^>]+)>))");
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inl")) continue;
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (std::regex_search(text, m, directive)) out.push_back({rel, n, m[1].matched ? m[1].str() : m[2].str()});
        }
    }
    std::sort(out.begin(), out.end(),
              [](const Include& a, const Include& b) { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
    return out;
}

TEST(IncludeLayers, EveryEngineIncludeRunsDownTheOrder) {
    const fs::path root = engineRoot();
    ASSERT_TRUE(fs::is_directory(root)) << root;
    std::vector<Include> includes = projectIncludes(root);
    ASSERT_FALSE(includes.empty()) << "no includes read under " << root;
    std::string faults;
    for (const Include& inc : includes) {
        std::string why = verdict(inc.file, inc.target);
        if (!why.empty())
            faults += "engine/" + inc.file + ":" + std::to_string(inc.line) + ": #include \"" + inc.target + "\" " +
                      why + "\n";
    }
    EXPECT_TRUE(faults.empty()) << faults;
}

struct VerdictCase {
    const char* name;
    const char* file;
    const char* include;
    bool allowed;
};

class IncludeVerdict : public testing::TestWithParam<VerdictCase> {};

TEST_P(IncludeVerdict, FollowsTheLayerTable) {
    const VerdictCase& c = GetParam();
    EXPECT_EQ(verdict(c.file, c.include).empty(), c.allowed) << verdict(c.file, c.include);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeVerdict,
    testing::Values(VerdictCase{"OwnFolder", "core/Node.cpp", "engine/core/Scene.h", true},
                    VerdictCase{"OneLevelDown", "core/Node.cpp", "engine/render/Renderer.h", true},
                    VerdictCase{"ManyLevelsDown", "ui/Button.cpp", "engine/base/Log.h", true},
                    VerdictCase{"Up", "core/Director.cpp", "engine/ui/Button.h", false},
                    VerdictCase{"OneLevelUp", "render/Renderer.cpp", "engine/core/Node.h", false},
                    VerdictCase{"Beside", "labels/Label.cpp", "engine/nodes/Sprite.h", false},
                    VerdictCase{"UnknownTarget", "core/Node.cpp", "engine/widgets/Knob.h", false},
                    VerdictCase{"UnknownSource", "widgets/Knob.cpp", "engine/base/Ref.h", false},
                    VerdictCase{"TheGame", "core/Node.cpp", "core/SettingPanal.h", false},
                    VerdictCase{"UmbrellaFromAFolder", "nodes/DrawNode.h", "engine/Engine.h", false},
                    VerdictCase{"UmbrellaTakesAll", "Engine.h", "engine/ui/Slider.h", true}),
    [](const testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.name); });

}  // namespace
