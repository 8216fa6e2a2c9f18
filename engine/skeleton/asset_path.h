// asset_path.h - names of asset files that other asset files refer to.
//
// Atlases name their page pictures and particle files their texture; such names
// are relative to the referring file's folder and must stay inside the asset
// folder (no absolute paths, no ".." parts). Header only; shared by the skeleton
// and particle modules. Depends on: core/files.h.
#pragma once

#include <algorithm>
#include <string>

#include "core/files.h"

namespace kite {

inline bool isContainedAssetName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (end - start == 2 && name.compare(start, 2, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// `name` taken relative to the folder of the asset file `file`.
inline std::string assetBeside(const std::string& file, const std::string& name) {
    const std::string dir = folderOf(file);
    return dir == "." ? name : dir + "/" + name;
}

}  // namespace kite
