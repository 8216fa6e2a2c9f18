// json_parser.h - the skeleton JSON reader's parts, shared by its three sources.
//
// Internal to kite_skeleton. skeleton_json.cpp reads the header, bones, slots and
// constraints and runs the whole; skins_json.cpp the skins and their attachments;
// clips_json.cpp the animations. Every field is type-checked before use and every
// name resolved, so a bad file fails with the path of the first bad field instead of
// throwing or reading past what it has. The JSON library runs with exceptions off.
// Depends on: nlohmann/json, skeleton/skeleton_data.h.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "skeleton/skeleton_data.h"

namespace kite::skeleton_json {

using Json = nlohmann::json;

class Parser {
public:
    Parser(const Atlas& atlas, const std::vector<Size>& pageSizes, float scale, SkeletonData& out,
           std::string& error)
        : atlas_(atlas), pageSizes_(pageSizes), scale_(scale), out_(out), error_(error) {}

    bool run(const Json& root);

private:
    // --- fields (skeleton_json.cpp) ---
    bool fail(const std::string& path, std::string_view why);
    // Optional number member; the default when absent or null.
    bool number(const Json& obj, const char* key, float fallback, float& out, const std::string& path);
    // Required (or optional when `required` is false) string member.
    bool text(const Json& obj, const char* key, bool required, std::string& out, const std::string& path);
    bool boolean(const Json& obj, const char* key, bool fallback, bool& out, const std::string& path);
    // "RRGGBBAA" (or "RRGGBB") member; white when absent.
    bool color(const Json& obj, const char* key, Color4F& out, const std::string& path);
    // An optional array member of bone names.
    bool boneList(const Json& obj, const char* key, std::vector<int>& out, const std::string& path);
    void unsupported(const std::string& feature);
    // Calls each(element, path) for every element of the optional array member `key`
    // of `root`, each checked to be an object; stops at the first failure.
    template <class Each>
    bool objects(const Json& root, const char* key, size_t limit, const char* what, Each each) {
        const auto it = root.find(key);
        if (it == root.end() || it->is_null()) return true;
        if (!it->is_array()) return fail(key, "expected an array");
        if (it->size() > limit) return fail(key, std::string("too many ") + what);
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string path = std::string(key) + "[" + std::to_string(i) + "]";
            if (!(*it)[i].is_object()) return fail(path, "expected an object");
            if (!each((*it)[i], path)) return false;
        }
        return true;
    }

    // --- structure (skeleton_json.cpp) ---
    bool header(const Json& root);
    bool bones(const Json& root);
    bool slots(const Json& root);
    bool ikConstraints(const Json& root);
    bool transformConstraints(const Json& root);
    bool sortConstraints(const Json& root);
    void computeBounds();

    // --- skins and attachments (skins_json.cpp) ---
    bool skins(const Json& root);
    bool skin(int skinIndex, const Json& attachments, const std::string& path);
    bool skinParts(int skinIndex, const Json& skin, const std::string& path);
    bool attachment(const Json& a, int skin, int slot, const std::string& name, const std::string& path);
    bool region(const Json& a, SkinPicture& pic, const std::string& path);
    bool mesh(const Json& a, SkinPicture& pic, const AtlasPiece& piece, const std::string& path);
    bool piece(const Json& a, const std::string& key, const AtlasPiece*& out, const std::string& path);
    bool linkMeshes();
    void meshUvs(const AtlasPiece& piece, const std::vector<float>& regionUvs, MeshShape& shape) const;
    int nameId(const std::string& name);
    // Resolves an attachment name of a slot in any skin; "" means none.
    bool attachmentName(int slot, const std::string& name, int& out, const std::string& path);
    bool linkSlotPictures(const Json& root);

    // --- animations (clips_json.cpp) ---
    bool animations(const Json& root);
    bool clip(const std::string& name, const Json& anim, Clip& out);
    bool curve(const Json& k, Curve& out, const std::string& path);
    template <class Fill>
    bool keys(const Json& list, ChannelKind kind, int target, bool eased, Clip& clip,
              const std::string& path, Fill fill);
    template <class Find, class Each>
    bool targets(const Json& obj, const std::string& path, const char* what, Find find, Each each);
    bool boneChannel(int bone, const std::string& kind, const Json& list, Clip& clip, const std::string& path);
    bool slotChannel(int slot, const std::string& kind, const Json& list, Clip& clip, const std::string& path);
    bool deformChannels(const Json& deform, Clip& clip, const std::string& path);
    bool deformChannel(int picture, int slot, const Json& list, Clip& clip, const std::string& path);
    bool drawOrderChannel(const Json& list, Clip& clip, const std::string& path);
    bool drawOrderKey(const Json& offsets, std::vector<int>& order, const std::string& path);
    bool ikChannels(const Json& obj, Clip& clip, const std::string& path);
    bool transformChannels(const Json& obj, Clip& clip, const std::string& path);
    // The last key time of every timeline under `node`, read or not.
    void lastKeys(const Json& node, float& latest, int depth) const;

    struct PendingLink {  // a linked mesh waiting for its parent
        int picture;
        const AtlasPiece* piece;
        std::string parent;
        std::string parentSkin;
        bool deform;
        std::string path;
    };

    const Atlas& atlas_;
    const std::vector<Size>& pageSizes_;
    float scale_;
    SkeletonData& out_;
    std::string& error_;
    std::unordered_map<std::string, int> names_;
    std::vector<PendingLink> links_;
    std::unordered_map<int, std::vector<float>> regionUvs_;  // mesh picture -> uvs as written
};

}  // namespace kite::skeleton_json
