// skeleton_json.cpp - skeleton JSON to SkeletonData (see skeleton_data.h): the
// field readers, the header and its version, bones, slots and constraints, and the
// entry point. Skins are read in skins_json.cpp, animations in clips_json.cpp.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "skeleton/json_parser.h"
#include "skeleton/pose.h"

namespace kite {
namespace skeleton_json {
namespace {

// Nesting of exactly 64 is accepted and 65 is refused; parseSkeletonJson() applies the limit
// before a JSON tree is built.
constexpr int kMaxJsonDepth = 64;

// Deepest nesting of [ and { outside strings; stops counting past the limit.
int nestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    // Brackets inside strings must not count, so {"a":"[["} has depth 1. The escaped flag covers
    // exactly one character: a backslash-quote pair stays inside the string, while a quote after
    // two backslashes ends it.
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            deepest = std::max(deepest, ++depth);
            // The result past the limit is just 65, not the true depth, which is enough for the
            // caller's comparison and spares scanning the rest of a large text.
            if (deepest > kMaxJsonDepth) break;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return deepest;
}

// A JSON number as a float; false when it does not fit.
bool toFloat(const Json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // The range is tested on the double, before narrowing: float ends near 3.4e38, so anything up
    // to 1e30 converts to a finite value. Integers in the file pass through here too.
    if (!std::isfinite(d) || std::fabs(d) > 1e30) return false;
    out = static_cast<float>(d);
    return true;
}

// Accepts both letter cases. The -1 for other characters lets color() tell a bad digit from the
// valid digit 0.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "3.8.99" -> 3; -1 when the text does not start with a number and a dot.
int majorVersion(const std::string& v) {
    size_t i = 0;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
    // The length test comes before v[i] and v[i + 1] are read. At most four leading digits pass,
    // so atoi() cannot overflow: "4.1" gives 4, while "4.", "4.x", "12345.1" and "./images" give
    // -1.
    if (i == 0 || i > 4 || i + 1 >= v.size() || v[i] != '.' || v[i + 1] < '0' || v[i + 1] > '9') return -1;
    return std::atoi(v.substr(0, i).c_str());
}

}  // namespace

// Returns false so that a reader can write "return fail(...)". Readers stop at once after a
// failure, so the message that reaches the caller is the first problem found, such as "bones[3].x:
// expected a number".
bool Parser::fail(const std::string& path, std::string_view why) {
    error_ = path + ": " + std::string(why);
    return false;
}

// A missing key and an explicit null both give the fallback, but a value of another type is an
// error, so "x": "12" is refused rather than read as 12 or 0. The fallback is not range checked.
bool Parser::number(const Json& obj, const char* key, float fallback, float& out, const std::string& path) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
        out = fallback;
        return true;
    }
    if (!it->is_number()) return fail(path + "." + key, "expected a number");
    if (!toFloat(*it, out)) return fail(path + "." + key, "number out of range");
    return true;
}

// For an optional field, a missing key, a null and an empty string all end up as an empty `out`,
// so callers cannot tell them apart. `required` rejects the first two only.
bool Parser::text(const Json& obj, const char* key, bool required, std::string& out, const std::string& path) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
        if (required) return fail(path + "." + key, "missing");
        out.clear();
        return true;
    }
    if (!it->is_string()) return fail(path + "." + key, "expected a string");
    out = it->get<std::string>();
    return true;
}

bool Parser::boolean(const Json& obj, const char* key, bool fallback, bool& out, const std::string& path) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
        out = fallback;
        return true;
    }
    if (!it->is_boolean()) return fail(path + "." + key, "expected true or false");
    out = it->get<bool>();
    return true;
}

// A missing, null or empty value leaves the default Color4F. Six digits are accepted as well as
// eight, in which case alpha stays 1: "FF8000" gives 1, 128/255 (about 0.502), 0 and 1.
bool Parser::color(const Json& obj, const char* key, Color4F& out, const std::string& path) {
    std::string hex;
    if (!text(obj, key, false, hex, path)) return false;
    out = {};
    if (hex.empty()) return true;
    float c[4] = {1, 1, 1, 1};
    // The length is settled before the loop, so hex[i + 1] always exists and i / 2 stays within
    // the four channels.
    bool ok = hex.size() == 8 || hex.size() == 6;
    for (size_t i = 0; ok && i < hex.size(); i += 2) {
        const int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
        ok = hi >= 0 && lo >= 0;
        // With a bad digit this stores a meaningless value, but `ok` is then false, the loop ends
        // and `out` is not assigned from c.
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    if (!ok) return fail(path + "." + key, "expected a colour \"RRGGBBAA\"");
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// Turns names into bone indices, keeping the file's order, which matters for IK where the parent
// comes before its child. Bones must already be read, since the lookup goes through out_. A
// missing list is an empty one, and the callers decide whether that is allowed.
bool Parser::boneList(const Json& obj, const char* key, std::vector<int>& out, const std::string& path) {
    out.clear();
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_array() || it->size() > kMaxSkeletonBones) return fail(path + "." + key, "expected an array of bone names");
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& n = (*it)[i];
        const std::string p = path + "." + key + "[" + std::to_string(i) + "]";
        if (!n.is_string()) return fail(p, "expected a bone name");
        const int bone = out_.findBone(n.get<std::string>());
        if (bone < 0) return fail(p, "unknown bone '" + n.get<std::string>() + "'");
        out.push_back(bone);
    }
    return true;
}

// Several slots or constraints can use the same feature; the search keeps one entry for each, so
// it is reported once for the file.
void Parser::unsupported(const std::string& feature) {
    if (std::find(out_.unsupported.begin(), out_.unsupported.end(), feature) == out_.unsupported.end())
        out_.unsupported.push_back(feature);
}

// Runs the reading steps in dependency order, and the || chain stops at the first failure. Bones
// come first because slots and constraints store bone indices; both constraint lists must be
// complete before they are sorted. computeBounds() comes last, since it needs the slots'
// attachments, pictures and meshes, which bones() and slots() do not set.
bool Parser::run(const Json& root) {
    if (!root.is_object()) return fail("(top level)", "expected an object");
    if (!header(root) || !bones(root) || !slots(root) || !ikConstraints(root) ||
        !transformConstraints(root) || !sortConstraints(root) || !skins(root) ||
        !linkMeshes() || !linkSlotPictures(root) || !animations(root))
        return false;
    computeBounds();
    return true;
}

// The header names the version of the layout in its one string member that reads
// as a version ("3.8.99"). Versions from 4 on lay out curves and keys differently
// and are refused rather than misread.
bool Parser::header(const Json& root) {
    const auto it = root.find("skeleton");
    // The header is optional: without it the version stays empty and the file is read with the
    // same rules as a 3.x one.
    if (it == root.end() || it->is_null()) return true;
    if (!it->is_object()) return fail("skeleton", "expected an object");
    for (const auto& [key, value] : it->items()) {
        // Other strings in the header, such as folder names or hashes that do not start like a
        // version, are passed over, as are numbers.
        if (!value.is_string() || majorVersion(value.get<std::string>()) < 0) continue;
        out_.version = value.get<std::string>();
        const int major = majorVersion(out_.version);
        if (major >= 4)
            return fail("skeleton." + key, "version " + out_.version +
                                               " is not supported (files of versions before 4, such as 3.8, are read)");
        // The first string that reads as a version decides; later members are not looked at.
        break;
    }
    return true;
}

// Each bone is appended only after its own checks, so a lookup by name sees earlier bones alone.
// That is what keeps the list parents first and free of cycles: a bone naming itself or a later
// bone as parent fails as unknown. Code that walks the bones in index order may rely on every
// parent having a smaller index.
bool Parser::bones(const Json& root) {
    const auto it = root.find("bones");
    if (it == root.end() || !it->is_array() || it->empty()) return fail("bones", "expected a non-empty array");
    if (it->size() > kMaxSkeletonBones) return fail("bones", "too many bones");
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& b = (*it)[i];
        const std::string path = "bones[" + std::to_string(i) + "]";
        if (!b.is_object()) return fail(path, "expected an object");
        BoneSetup bone;
        std::string parent, inherit;
        if (!text(b, "name", true, bone.name, path) || !text(b, "parent", false, parent, path) ||
            !text(b, "transform", false, inherit, path))
            return false;
        // Names are the only way the rest of the file refers to bones, so a second bone with the
        // same name could never be reached by findBone().
        if (out_.findBone(bone.name) >= 0) return fail(path + ".name", "duplicate bone '" + bone.name + "'");
        // An empty parent counts as missing. For bone 0 any parent name fails, because the list is
        // still empty, so bone 0 is the single root with parent -1.
        if (!parent.empty()) {
            bone.parent = out_.findBone(parent);
            if (bone.parent < 0) return fail(path + ".parent", "unknown bone '" + parent + "'");
        } else if (i > 0) {
            return fail(path + ".parent", "missing (only the first bone is a root)");
        }
        if (!number(b, "length", 0, bone.length, path) || !number(b, "x", 0, bone.x, path) ||
            !number(b, "y", 0, bone.y, path) || !number(b, "rotation", 0, bone.rotation, path) ||
            !number(b, "scaleX", 1, bone.scaleX, path) || !number(b, "scaleY", 1, bone.scaleY, path) ||
            !number(b, "shearX", 0, bone.shearX, path) || !number(b, "shearY", 0, bone.shearY, path) ||
            !boolean(b, "skin", false, bone.skinRequired, path))
            return false;
        // The empty name stands for a missing "transform" field, which text() has turned into an
        // empty string. The match is case sensitive, and an unknown mode is an error instead of a
        // silent fallback to Normal.
        static const std::pair<const char*, Inherit> kInherit[] = {
            {"", Inherit::Normal},
            {"normal", Inherit::Normal},
            {"onlyTranslation", Inherit::OnlyTranslation},
            {"noRotationOrReflection", Inherit::NoRotationOrReflection},
            {"noScale", Inherit::NoScale},
            {"noScaleOrReflection", Inherit::NoScaleOrReflection},
        };
        const auto mode = std::find_if(std::begin(kInherit), std::end(kInherit),
                                       [&](const auto& m) { return inherit == m.first; });
        if (mode == std::end(kInherit))
            return fail(path + ".transform", "expected normal, onlyTranslation, noRotationOrReflection, "
                                             "noScale or noScaleOrReflection");
        bone.inherit = mode->second;
        // Only lengths and positions take the load scale; rotation, shear and the bone's own scale
        // factors are free of units. With scale 0.5, x = 10 becomes 5 while scaleX = 2 stays 2.
        bone.length *= scale_, bone.x *= scale_, bone.y *= scale_;
        out_.bones.push_back(std::move(bone));
    }
    return true;
}

// Slots keep the order of the array, which is their setup drawing order. Their attachment indices
// are left at -1 here, because pictures belong to skins, which run() reads later.
bool Parser::slots(const Json& root) {
    return objects(root, "slots", kMaxSkeletonSlots, "slots", [&](const Json& s, const std::string& path) {
        SlotSetup slot;
        std::string bone, blend, dark;
        if (!text(s, "name", true, slot.name, path) || !text(s, "bone", true, bone, path) ||
            !color(s, "color", slot.color, path) || !text(s, "blend", false, blend, path) ||
            !text(s, "dark", false, dark, path))
            return false;
        if (out_.findSlot(slot.name) >= 0) return fail(path + ".name", "duplicate slot '" + slot.name + "'");
        slot.bone = out_.findBone(bone);
        if (slot.bone < 0) return fail(path + ".bone", "unknown bone '" + bone + "'");
        if (blend.empty() || blend == "normal") slot.blend = SlotBlend::Normal;
        else if (blend == "additive") slot.blend = SlotBlend::Additive;
        else if (blend == "multiply") slot.blend = SlotBlend::Multiply;
        else if (blend == "screen") slot.blend = SlotBlend::Screen;
        else return fail(path + ".blend", "expected normal, additive, multiply or screen");
        // The dark colour's text is neither checked nor kept; its presence alone puts the feature
        // in the list, and the slot loads with its ordinary colour.
        if (!dark.empty()) unsupported("two-colour tint");
        out_.slots.push_back(std::move(slot));
        return true;
    });
}

// Bones and target are checked here, so each stored constraint has one or two valid bone indices
// and a valid target. `order` is read as a number and truncated, so 2.7 becomes 2.
bool Parser::ikConstraints(const Json& root) {
    return objects(root, "ik", kMaxConstraints, "constraints", [&](const Json& c, const std::string& path) {
        IkSetup ik;
        std::string target;
        float order = 0;
        if (!text(c, "name", true, ik.name, path) || !number(c, "order", 0, order, path) ||
            !boneList(c, "bones", ik.bones, path) || !text(c, "target", true, target, path) ||
            !number(c, "mix", 1, ik.mix, path) || !number(c, "softness", 0, ik.softness, path) ||
            !boolean(c, "bendPositive", true, ik.bendPositive, path) ||
            !boolean(c, "compress", false, ik.compress, path) || !boolean(c, "stretch", false, ik.stretch, path) ||
            !boolean(c, "uniform", false, ik.uniform, path) || !boolean(c, "skin", false, ik.skinRequired, path))
            return false;
        if (ik.bones.empty() || ik.bones.size() > 2) return fail(path + ".bones", "expected one or two bones");
        // The second bone must hang directly from the first; a grandchild is refused. Indexing is
        // valid because boneList() returns only indices of bones already stored.
        if (ik.bones.size() == 2 && out_.bones[static_cast<size_t>(ik.bones[1])].parent != ik.bones[0])
            return fail(path + ".bones", "the second bone must be a child of the first");
        ik.target = out_.findBone(target);
        if (ik.target < 0) return fail(path + ".target", "unknown bone '" + target + "'");
        ik.order = static_cast<int>(order);
        if (ik.softness > 0) unsupported("IK softness");
        // Softness is a distance, so it follows the load scale like the positions do. It is kept
        // in the data even though it is reported as not drawn.
        ik.softness *= scale_;
        out_.ik.push_back(std::move(ik));
        return true;
    });
}

// Unlike IK, the list may hold any number of bones from one up, and they need not be related. The
// four mixes default to 1, meaning full effect, and the offsets to 0.
bool Parser::transformConstraints(const Json& root) {
    return objects(root, "transform", kMaxConstraints, "constraints", [&](const Json& c, const std::string& path) {
        TransformSetup t;
        std::string target;
        float order = 0;
        if (!text(c, "name", true, t.name, path) || !number(c, "order", 0, order, path) ||
            !boneList(c, "bones", t.bones, path) || !text(c, "target", true, target, path) ||
            !number(c, "rotation", 0, t.offsetRotation, path) || !number(c, "x", 0, t.offsetX, path) ||
            !number(c, "y", 0, t.offsetY, path) || !number(c, "scaleX", 0, t.offsetScaleX, path) ||
            !number(c, "scaleY", 0, t.offsetScaleY, path) || !number(c, "shearY", 0, t.offsetShearY, path) ||
            !number(c, "rotateMix", 1, t.rotateMix, path) || !number(c, "translateMix", 1, t.translateMix, path) ||
            !number(c, "scaleMix", 1, t.scaleMix, path) || !number(c, "shearMix", 1, t.shearMix, path) ||
            !boolean(c, "local", false, t.local, path) || !boolean(c, "relative", false, t.relative, path) ||
            !boolean(c, "skin", false, t.skinRequired, path))
            return false;
        if (t.bones.empty()) return fail(path + ".bones", "expected at least one bone");
        t.target = out_.findBone(target);
        if (t.target < 0) return fail(path + ".target", "unknown bone '" + target + "'");
        t.order = static_cast<int>(order);
        // Only the position offsets are lengths; the rotation, scale and shear offsets keep the
        // file's values.
        t.offsetX *= scale_, t.offsetY *= scale_;
        out_.transforms.push_back(std::move(t));
        return true;
    });
}

// Constraints run in their `order`; path constraints are named as not drawn.
bool Parser::sortConstraints(const Json& root) {
    const auto path = root.find("path");
    if (path != root.end() && path->is_array() && !path->empty()) unsupported("path constraints");
    // The references hold positions in out_.ik and out_.transforms, so those two vectors must not
    // be reordered afterwards. IK entries go in first, which settles ties in the sort below.
    for (size_t i = 0; i < out_.ik.size(); ++i)
        out_.constraintOrder.push_back({ConstraintKind::Ik, static_cast<int>(i)});
    for (size_t i = 0; i < out_.transforms.size(); ++i)
        out_.constraintOrder.push_back({ConstraintKind::Transform, static_cast<int>(i)});
    auto orderOf = [&](const ConstraintRef& c) {
        return c.kind == ConstraintKind::Ik ? out_.ik[static_cast<size_t>(c.index)].order
                                            : out_.transforms[static_cast<size_t>(c.index)].order;
    };
    // The sort has to be stable to give equal orders a fixed result: IK before transform, then
    // file order. One IK constraint of order 1 and transforms of orders 0 and 1 run as transform
    // 0, IK 0, transform 1.
    std::stable_sort(out_.constraintOrder.begin(), out_.constraintOrder.end(),
                     [&](const ConstraintRef& a, const ConstraintRef& b) { return orderOf(a) < orderOf(b); });
    return true;
}

// Encloses what the setup pose shows with the default skin. Slots without an attachment, slots on
// inactive bones and attachments without an atlas page add nothing. When nothing is drawable, the
// result is a rectangle of zero size at the origin.
void Parser::computeBounds() {
    const Pose setup(out_, Affine{});  // the bone chain in its setup pose
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto add = [&](Vec2 p) {
        // The first point sets all four edges. Starting from the zeros instead would stretch the
        // box to the origin even when the whole figure lies away from it.
        if (!any) x0 = x1 = p.x, y0 = y1 = p.y, any = true;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    };
    std::vector<Vec2> points;
    for (size_t i = 0; i < out_.slots.size(); ++i) {
        const SlotSetup& slot = out_.slots[i];
        if (slot.attachment < 0 || !setup.boneActive(static_cast<size_t>(slot.bone))) continue;
        const SkinPicture& pic = out_.pictures[static_cast<size_t>(slot.attachment)];
        if (pic.page < 0) continue;
        if (pic.kind == AttachmentKind::Mesh) {
            setup.meshPoints(static_cast<int>(i), pic, Affine{}, points);
            for (Vec2 p : points) add(p);
            continue;
        }
        // All four corners are needed, since a rotated or sheared bone can make any of them the
        // outermost one.
        for (Vec2 c : pic.corners) add(setup.bones()[static_cast<size_t>(slot.bone)].world.apply(c));
    }
    out_.setupBounds = {{x0, y0}, {x1 - x0, y1 - y0}};
}

}  // namespace skeleton_json

namespace {

// Linear search that returns the first match, used for item types with a `name` member. The result
// is a position in the vector and holds only while that vector keeps its order. An unknown name
// gives -1, so callers must test before indexing.
template <class T>
int indexByName(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

int SkeletonData::findBone(std::string_view name) const { return indexByName(bones, name); }
int SkeletonData::findSlot(std::string_view name) const { return indexByName(slots, name); }
int SkeletonData::findClip(std::string_view name) const { return indexByName(clips, name); }

// Skins are plain strings, hence a loop of its own. "default" sits at index 0 in a fresh
// SkeletonData, which is the index the attachment lookups treat as the default skin.
int SkeletonData::findSkin(std::string_view name) const {
    for (size_t i = 0; i < skins.size(); ++i)
        if (skins[i] == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findPicture(int slot, std::string_view name) const {
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i].skin == 0 && pictures[i].slot == slot && pictures[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// For skin 2, slot 3 and name 5 this tries the key of (2, 3, 5), then that of (0, 3, 5). An entry
// in the chosen skin wins even if its picture is not drawable, so a skin can hide a default
// picture with a hidden attachment of the same name.
int SkeletonData::resolveAttachment(int skin, int slot, int name) const {
    if (name < 0) return -1;
    if (skin > 0) {
        const auto it = attachmentIndex.find(attachmentKey(skin, slot, name));
        if (it != attachmentIndex.end()) return it->second;
    }
    const auto it = attachmentIndex.find(attachmentKey(0, slot, name));
    return it == attachmentIndex.end() ? -1 : it->second;
}

bool parseSkeletonJson(std::string_view text, const Atlas& atlas,
                       const std::vector<Size>& pageSizes, float scale, SkeletonData& out,
                       std::string& error) {
    // Resetting first means that every failure below, even one of the argument checks, leaves
    // `out` as a fresh skeleton and not with data from an earlier load.
    out = {};
    if (text.size() > kMaxSkeletonFileBytes) {
        error = "(file): larger than the limit";
        return false;
    }
    // Written as !(scale > 0) so that NaN is refused together with zero and negatives; infinity
    // passes that comparison and needs the second test.
    if (!(scale > 0) || !std::isfinite(scale)) {
        error = "(scale): expected a number > 0";
        return false;
    }
    // Sizes are matched to atlas pages by position, so both lists must have the same length.
    if (pageSizes.size() != atlas.pages.size()) {
        error = "(atlas): page sizes do not match the pages";
        return false;
    }
    for (const Size& s : pageSizes) {
        if (!(s.width > 0 && s.height > 0)) {
            error = "(atlas): a page has no size";
            return false;
        }
    }
    if (skeleton_json::nestingDepth(text) > skeleton_json::kMaxJsonDepth) {
        error = "(top level): nested too deeply";
        return false;
    }
    // The final false turns exceptions off: malformed text comes back as a discarded value, which
    // the next test turns into an ordinary error.
    const skeleton_json::Json root = skeleton_json::Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        error = "(top level): not valid JSON";
        return false;
    }
    skeleton_json::Parser parser(atlas, pageSizes, scale, out, error);
    if (!parser.run(root)) {
        // The parser fills `out` while it reads, so a failure halfway leaves some bones or slots
        // in it. They are dropped here, while `error` keeps the message.
        out = {};
        return false;
    }
    return true;
}

}  // namespace kite
