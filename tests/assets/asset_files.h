// asset_files.h - what the asset tests share: the manifest and a list of failures.
//
// assets/manifest.tsv lists every asset name the scenes use with its kind (picture,
// sound, skeleton, atlas, particles) and size class; the generated files lie in the
// build's asset folder. Depends on: TW_SOURCE_DIR and TW_ASSET_DIR (set by kite_test).
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace asset_files {

struct Entry {
    std::string name, kind, cls;
};

inline std::vector<Entry> manifest() {
    std::ifstream in(std::string(TW_SOURCE_DIR) + "/assets/manifest.tsv");
    std::vector<Entry> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        Entry e;
        std::getline(row, e.name, '\t');
        std::getline(row, e.kind, '\t');
        std::getline(row, e.cls, '\t');
        out.push_back(e);
    }
    return out;
}

inline std::vector<Entry> manifestOf(const std::string& kind) {
    std::vector<Entry> out;
    for (const auto& e : manifest())
        if (e.kind == kind) out.push_back(e);
    return out;
}

// The generated file of an asset name.
inline std::string asset(const std::string& name) {
    return std::string(TW_ASSET_DIR) + "/" + name;
}

// Collects failures so one run lists every bad file, not only the first.
struct Problems {
    std::vector<std::string> list;
    void add(const std::string& s) { list.push_back(s); }
    std::string text() const {
        std::string t;
        for (size_t i = 0; i < list.size() && i < 40; ++i) t += "\n  " + list[i];
        return t;
    }
};

}  // namespace asset_files
