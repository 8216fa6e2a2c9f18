// animation_names_test.cpp - every animation name the game's code asks a skeleton
// for exists, spelled exactly so, in the rig that code plays.
//
// The names are discovered from the sources, not listed here, so scenes added
// later are covered as they land. Each folder of Classes/ is one part of the game;
// its rigs are the skeleton files it quotes ("care view.json"). A string literal
// of that folder (comments left out) is taken as an animation request when it
// matches the name of an animation of any generated rig once case, spaces,
// underscores and hyphens are ignored: so "Sad idle_eyeblink" is a request, and it
// fails when the folder's rig only has "Sad_idle_eyeblink". The framework's own
// names (its idle escalation) count for every folder that starts that escalation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/texture_cache.h"
#include "skeleton/rig.h"

namespace {

namespace fs = std::filesystem;

// The string literals of C++ source text, comments and character literals skipped.
std::vector<std::string> literals(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '/' && next == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && next == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (c == '\'' || c == '"') {
            std::string value;
            for (++i; i < text.size() && text[i] != c; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                value += text[i];
            }
            if (c == '"') out.push_back(value);
        }
    }
    return out;
}

// Spelling-blind form of a name: lower case, no spaces, underscores or hyphens.
std::string loose(const std::string& name) {
    std::string out;
    for (char ch : name)
        if (ch != ' ' && ch != '_' && ch != '-')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// One part of the game as its sources read.
struct Part {
    std::vector<std::string> literals;
    std::set<std::string> rigs;  // skeleton files it quotes, without ".json"
    bool escalates = false;      // starts the framework's idle escalation
};

Part readPart(const std::vector<std::string>& texts) {
    Part p;
    for (const std::string& text : texts) {
        for (std::string& l : literals(text)) {
            if (l.size() > 5 && l.ends_with(".json") && l.find('%') == std::string::npos)
                p.rigs.insert(l.substr(0, l.size() - 5));
            p.literals.push_back(std::move(l));
        }
        p.escalates = p.escalates || text.find("startIdleTimer(") != std::string::npos;
    }
    return p;
}

using RigAnimations = std::map<std::string, std::set<std::string>>;  // rig -> names

// Requests of `part` (its own, and the framework's when it escalates) that none of
// its rigs has, as "name (rigs)".
std::vector<std::string> missing(const Part& part, const Part& framework,
                                 const RigAnimations& rigs) {
    std::set<std::string> vocabulary;
    for (const auto& [rig, names] : rigs)
        for (const std::string& n : names) vocabulary.insert(loose(n));
    std::vector<std::string> asked = part.literals;
    if (part.escalates)
        asked.insert(asked.end(), framework.literals.begin(), framework.literals.end());
    std::set<std::string> out;
    for (const std::string& name : asked) {
        if (name.find('.') != std::string::npos || !vocabulary.count(loose(name))) continue;
        bool found = false;
        std::string where;
        for (const std::string& rig : part.rigs) {
            const auto it = rigs.find(rig);
            found = found || (it != rigs.end() && it->second.count(name));
            where += (where.empty() ? "" : ", ") + rig;
        }
        if (!found) out.insert("\"" + name + "\" (" + (where.empty() ? "no rig" : where) + ")");
    }
    return {out.begin(), out.end()};
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every rig of the generated asset folder: a skeleton file with its atlas.
RigAnimations generatedRigs() {
    kite::TextureCache::instance().setAssetRoot(TW_ASSET_DIR);
    RigAnimations out;
    for (const auto& entry : fs::directory_iterator(TW_ASSET_DIR)) {
        const fs::path json = entry.path();
        if (json.extension() != ".json") continue;
        fs::path atlas = json;
        atlas.replace_extension(".atlas");
        if (!fs::exists(atlas)) continue;
        const std::string name = json.stem().string();
        auto data = kite::loadSkeletonAsset(name + ".json", name + ".atlas");
        if (!data) continue;
        kite::SkeletonRig rig(data, name);
        for (const auto& a : rig.animations()) out[name].insert(std::string(a.name));
    }
    return out;
}

TEST(AnimationNames, EveryNameTheCodeAsksForIsInItsRig) {
    const RigAnimations rigs = generatedRigs();
    ASSERT_GE(rigs.size(), 5u) << "the generated rigs are missing (build the assets target)";
    std::map<std::string, std::vector<std::string>> texts;  // folder of Classes/ -> sources
    const fs::path classes = fs::path(TW_SOURCE_DIR) / "Classes";
    for (const auto& entry : fs::recursive_directory_iterator(classes)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const fs::path rel = fs::relative(entry.path(), classes);
        texts[rel.begin()->string()].push_back(readText(entry.path()));
    }
    const Part framework = readPart(texts["framework"]);
    int parts = 0;
    for (const auto& [folder, sources] : texts) {
        if (folder == "framework") continue;
        const Part part = readPart(sources);
        if (part.rigs.empty() && !part.escalates) continue;
        ++parts;
        SCOPED_TRACE(folder);
        for (const std::string& m : missing(part, framework, rigs)) ADD_FAILURE() << m;
    }
    EXPECT_GE(parts, 2) << "no scene with a rig was found in the sources";
}

// The reader on small sources: what counts as a request and what is reported.
TEST(AnimationNames, ReportsANameSpelledOtherwiseThanInTheRig) {
    const RigAnimations rigs = {{"care view", {"Sad_idle_eyeblink", "crying_ani"}},
                                {"toy view", {"Thinking", "said_no"}}};
    const Part framework = readPart({R"(idleReaction("eyeball_rotation_oopps", "Sad_idle_eyeblink");)"});
    const struct {
        const char* what;
        std::string source;
        std::vector<std::string> reported;
    } cases[] = {
        {"exact name", R"(x("care view.json"); set("Sad_idle_eyeblink");)", {}},
        {"other spelling", R"(x("care view.json"); set("Sad idle_eyeblink");)",
         {"\"Sad idle_eyeblink\" (care view)"}},
        {"another rig's name", R"(x("care view.json"); set("said_no");)",
         {"\"said_no\" (care view)"}},
        {"comments, files and log lines", "x(\"care view.json\"); // \"Thinking\"\n"
                                          "/* \"said no\" */ log(\"crying\"); f(\"Thinking.png\");",
         {}},
        {"escaped quotes and a quote character", R"(x("care view.json"); c = '"'; s("a \"Thinking\""); )",
         {}},
        {"the framework's names when escalating",
         R"(x("care view.json"); startIdleTimer(); )", {}},
        {"a name no rig of the part has",
         R"(x("toy view.json"); startIdleTimer(); )", {"\"Sad_idle_eyeblink\" (toy view)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(missing(readPart({c.source}), framework, rigs), c.reported);
    }
}

}  // namespace
