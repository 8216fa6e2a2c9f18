// skeleton_json.cpp - skeleton JSON to SkeletonData (see skeleton_data.h).
//
// Every field is type-checked before use and every name is resolved, so a bad file
// fails with the path of the first bad field instead of throwing or reading past
// what it has. The JSON library runs with exceptions off.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "skeleton/pose.h"

namespace kite {
namespace {

using Json = nlohmann::json;

constexpr int kMaxJsonDepth = 64;

// Deepest nesting of [ and { outside strings; stops counting past the limit.
int nestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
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
    if (!std::isfinite(d) || std::fabs(d) > 1e30) return false;
    out = static_cast<float>(d);
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Parser {
public:
    Parser(const Atlas& atlas, const std::vector<Size>& pageSizes, float scale,
           SkeletonData& out, std::string& error)
        : atlas_(atlas), pageSizes_(pageSizes), scale_(scale), out_(out), error_(error) {}

    bool run(const Json& root) {
        if (!root.is_object()) return fail("(top level)", "expected an object");
        return bones(root) && slots(root) && skins(root) && linkSlotPictures(root) &&
               animations(root) && (computeBounds(), true);
    }

private:
    bool fail(const std::string& path, std::string_view why) {
        error_ = path + ": " + std::string(why);
        return false;
    }

    // Optional number member; the default when absent or null.
    bool number(const Json& obj, const char* key, float fallback, float& out,
                const std::string& path) {
        const auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) {
            out = fallback;
            return true;
        }
        if (!it->is_number()) return fail(path + "." + key, "expected a number");
        if (!toFloat(*it, out)) return fail(path + "." + key, "number out of range");
        return true;
    }

    // Required (or optional when `required` is false) string member.
    bool text(const Json& obj, const char* key, bool required, std::string& out,
              const std::string& path) {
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

    // "RRGGBBAA" (or "RRGGBB") member; white when absent.
    bool color(const Json& obj, const char* key, Color4F& out, const std::string& path) {
        std::string hex;
        if (!text(obj, key, false, hex, path)) return false;
        out = {};
        if (hex.empty()) return true;
        float c[4] = {1, 1, 1, 1};
        bool ok = hex.size() == 8 || hex.size() == 6;
        for (size_t i = 0; ok && i < hex.size(); i += 2) {
            const int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
            ok = hi >= 0 && lo >= 0;
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok) return fail(path + "." + key, "expected a colour \"RRGGBBAA\"");
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }

    bool bones(const Json& root) {
        const auto it = root.find("bones");
        if (it == root.end() || !it->is_array() || it->empty())
            return fail("bones", "expected a non-empty array");
        if (it->size() > kMaxSkeletonBones) return fail("bones", "too many bones");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& b = (*it)[i];
            const std::string path = "bones[" + std::to_string(i) + "]";
            if (!b.is_object()) return fail(path, "expected an object");
            BoneSetup bone;
            std::string parent;
            if (!text(b, "name", true, bone.name, path) || !text(b, "parent", false, parent, path))
                return false;
            if (out_.findBone(bone.name) >= 0) return fail(path + ".name", "duplicate bone '" + bone.name + "'");
            if (!parent.empty()) {
                bone.parent = out_.findBone(parent);
                if (bone.parent < 0) return fail(path + ".parent", "unknown bone '" + parent + "'");
            } else if (i > 0) {
                return fail(path + ".parent", "missing (only the first bone is a root)");
            }
            if (!number(b, "length", 0, bone.length, path) || !number(b, "x", 0, bone.x, path) ||
                !number(b, "y", 0, bone.y, path) || !number(b, "rotation", 0, bone.rotation, path) ||
                !number(b, "scaleX", 1, bone.scaleX, path) || !number(b, "scaleY", 1, bone.scaleY, path))
                return false;
            bone.length *= scale_, bone.x *= scale_, bone.y *= scale_;
            out_.bones.push_back(std::move(bone));
        }
        return true;
    }

    bool slots(const Json& root) {
        const auto it = root.find("slots");
        if (it == root.end() || it->is_null()) return true;
        if (!it->is_array()) return fail("slots", "expected an array");
        if (it->size() > kMaxSkeletonSlots) return fail("slots", "too many slots");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& s = (*it)[i];
            const std::string path = "slots[" + std::to_string(i) + "]";
            if (!s.is_object()) return fail(path, "expected an object");
            SlotSetup slot;
            std::string bone;
            if (!text(s, "name", true, slot.name, path) || !text(s, "bone", true, bone, path) ||
                !color(s, "color", slot.color, path))
                return false;
            if (out_.findSlot(slot.name) >= 0) return fail(path + ".name", "duplicate slot '" + slot.name + "'");
            slot.bone = out_.findBone(bone);
            if (slot.bone < 0) return fail(path + ".bone", "unknown bone '" + bone + "'");
            out_.slots.push_back(std::move(slot));
        }
        return true;
    }

    // The default skin's attachments object, or nullptr when there is none.
    const Json* defaultSkin(const Json& root, bool& ok) {
        ok = true;
        const auto it = root.find("skins");
        if (it == root.end() || it->is_null()) return nullptr;
        if (it->is_object()) {
            const auto d = it->find("default");
            if (d == it->end()) return nullptr;
            if (!d->is_object()) ok = fail("skins.default", "expected an object");
            return ok ? &*d : nullptr;
        }
        if (!it->is_array()) {
            ok = fail("skins", "expected an array or an object");
            return nullptr;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& skin = (*it)[i];
            if (!skin.is_object()) {
                ok = fail("skins[" + std::to_string(i) + "]", "expected an object");
                return nullptr;
            }
            const auto name = skin.find("name");
            if (name == skin.end() || !name->is_string() || name->get<std::string>() != "default")
                continue;
            const auto att = skin.find("attachments");
            if (att == skin.end()) return nullptr;
            if (!att->is_object()) ok = fail("skins[" + std::to_string(i) + "].attachments", "expected an object");
            return ok ? &*att : nullptr;
        }
        return nullptr;
    }

    bool skins(const Json& root) {
        bool ok = true;
        const Json* skin = defaultSkin(root, ok);
        if (!skin) return ok;
        for (const auto& [slotName, entries] : skin->items()) {
            const std::string path = "skins.default." + slotName;
            const int slot = out_.findSlot(slotName);
            if (slot < 0) return fail(path, "unknown slot '" + slotName + "'");
            if (!entries.is_object()) return fail(path, "expected an object");
            for (const auto& [name, a] : entries.items()) {
                if (out_.pictures.size() >= kMaxAttachments) return fail(path, "too many attachments");
                if (!a.is_object()) return fail(path + "." + name, "expected an object");
                if (!picture(a, slot, name, path + "." + name)) return false;
            }
        }
        return true;
    }

    bool picture(const Json& a, int slot, const std::string& name, const std::string& path) {
        SkinPicture pic;
        pic.name = name;
        pic.slot = slot;
        std::string type, regionName, regionPath;
        if (!text(a, "type", false, type, path)) return false;
        if (!type.empty() && type != "region") {  // kept so that its name resolves
            out_.pictures.push_back(std::move(pic));
            return true;
        }
        float x, y, rotation, sx, sy, width, height;
        if (!text(a, "name", false, regionName, path) || !text(a, "path", false, regionPath, path) ||
            !number(a, "x", 0, x, path) || !number(a, "y", 0, y, path) ||
            !number(a, "rotation", 0, rotation, path) || !number(a, "scaleX", 1, sx, path) ||
            !number(a, "scaleY", 1, sy, path) || !number(a, "width", 0, width, path) ||
            !number(a, "height", 0, height, path) || !color(a, "color", pic.color, path))
            return false;
        if (width <= 0) return fail(path + ".width", "expected a number > 0");
        if (height <= 0) return fail(path + ".height", "expected a number > 0");
        const std::string& lookup = !regionPath.empty() ? regionPath : !regionName.empty() ? regionName : name;
        const AtlasPiece* piece = atlas_.find(lookup);
        if (!piece) return fail(path, "no region '" + lookup + "' in the atlas");
        x *= scale_, y *= scale_, width *= scale_, height *= scale_;

        // The packed (trimmed) picture's place inside the original, centred on the origin.
        const float ux = width / static_cast<float>(piece->origWidth);
        const float uy = height / static_cast<float>(piece->origHeight);
        const float left = -width / 2 + static_cast<float>(piece->offsetX) * ux;
        const float bottom = -height / 2 + static_cast<float>(piece->offsetY) * uy;
        const float right = left + static_cast<float>(piece->width) * ux;
        const float top = bottom + static_cast<float>(piece->height) * uy;
        const Affine local = boneLocal(x, y, rotation, sx, sy);
        pic.corners = {local.apply({left, bottom}), local.apply({right, bottom}),
                       local.apply({left, top}), local.apply({right, top})};

        const Size page = pageSizes_[static_cast<size_t>(piece->page)];
        const float pw = page.width, ph = page.height;
        const int spanX = piece->rotated ? piece->height : piece->width;
        const int spanY = piece->rotated ? piece->width : piece->height;
        const float u0 = static_cast<float>(piece->x) / pw, v0 = static_cast<float>(piece->y) / ph;
        const float u1 = static_cast<float>(piece->x + spanX) / pw;
        const float v1 = static_cast<float>(piece->y + spanY) / ph;
        // A rotated piece was stored turned a quarter counter-clockwise: the picture's
        // top edge runs up the left side of its page area.
        if (piece->rotated)
            pic.uvs = {Vec2{u1, v1}, Vec2{u1, v0}, Vec2{u0, v1}, Vec2{u0, v0}};
        else
            pic.uvs = {Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u0, v0}, Vec2{u1, v0}};
        pic.page = piece->page;
        out_.pictures.push_back(std::move(pic));
        return true;
    }

    // Resolves a picture name of a slot; "" means none.
    bool pictureIndex(int slot, const std::string& name, int& out, const std::string& path) {
        out = -1;
        if (name.empty()) return true;
        out = out_.findPicture(slot, name);
        if (out < 0)
            return fail(path, "no attachment '" + name + "' for slot '" +
                                  out_.slots[static_cast<size_t>(slot)].name + "' in the default skin");
        return true;
    }

    bool linkSlotPictures(const Json& root) {
        const auto it = root.find("slots");
        if (it == root.end() || !it->is_array()) return true;
        for (size_t i = 0; i < out_.slots.size(); ++i) {
            const std::string path = "slots[" + std::to_string(i) + "]";
            std::string name;
            if (!text((*it)[i], "attachment", false, name, path) ||
                !pictureIndex(static_cast<int>(i), name, out_.slots[i].attachment, path + ".attachment"))
                return false;
        }
        return true;
    }

    bool curve(const Json& k, Curve& out, const std::string& path) {
        out = {};
        const auto it = k.find("curve");
        if (it == k.end() || it->is_null()) return true;
        float c[4] = {0, 0, 1, 1};
        if (it->is_string()) {
            const std::string s = it->get<std::string>();
            if (s == "stepped") out.kind = CurveKind::Stepped;
            else if (s != "linear") return fail(path + ".curve", "expected \"stepped\", a number or four numbers");
            return true;
        }
        if (it->is_number()) {
            if (!number(k, "curve", 0, c[0], path) || !number(k, "c2", 0, c[1], path) ||
                !number(k, "c3", 1, c[2], path) || !number(k, "c4", 1, c[3], path))
                return false;
        } else if (it->is_array() && it->size() == 4) {
            for (size_t i = 0; i < 4; ++i) {
                if (!toFloat((*it)[i], c[i]))
                    return fail(path + ".curve[" + std::to_string(i) + "]", "expected a number");
            }
        } else {
            return fail(path + ".curve", "expected \"stepped\", a number or four numbers");
        }
        // Time control points outside 0..1 would make time run backwards.
        out = {CurveKind::Bezier, std::clamp(c[0], 0.0f, 1.0f), c[1], std::clamp(c[2], 0.0f, 1.0f), c[3]};
        return true;
    }

    // Reads a key list; fill(key object, key, path) reads the kind's values.
    template <class Fill>
    bool keys(const Json& list, ChannelKind kind, int target, bool eased, Clip& clip,
              const std::string& path, Fill fill) {
        if (!list.is_array()) return fail(path, "expected an array");
        if (list.size() > kMaxKeysPerChannel) return fail(path, "too many keys");
        if (list.empty()) return true;
        Channel ch{kind, target, {}};
        ch.keys.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& k = list[i];
            const std::string kp = path + "[" + std::to_string(i) + "]";
            if (!k.is_object()) return fail(kp, "expected an object");
            Key key;
            if (!number(k, "time", 0, key.time, kp)) return false;
            if (key.time < 0 || (!ch.keys.empty() && key.time < ch.keys.back().time))
                return fail(kp + ".time", "times must start at 0 or later and not decrease");
            if ((eased && !curve(k, key.curve, kp)) || !fill(k, key, kp)) return false;
            if (!eased) key.curve.kind = CurveKind::Stepped;
            ch.keys.push_back(key);
        }
        clip.duration = std::max(clip.duration, ch.keys.back().time);
        clip.channels.push_back(std::move(ch));
        return true;
    }

    // Walks {target name: {channel kind: [keys]}}; each(index, kind, keys, path).
    template <class Find, class Each>
    bool targets(const Json& obj, const std::string& path, const char* what, Find find, Each each) {
        if (!obj.is_object()) return fail(path, "expected an object");
        for (const auto& [name, lines] : obj.items()) {
            const std::string tp = path + "." + name;
            const int index = find(name);
            if (index < 0) return fail(tp, std::string("unknown ") + what + " '" + name + "'");
            if (!lines.is_object()) return fail(tp, "expected an object");
            for (const auto& [kind, list] : lines.items())
                if (!each(index, kind, list, tp + "." + kind)) return false;
        }
        return true;
    }

    bool boneChannel(int bone, const std::string& kind, const Json& list, Clip& clip,
                     const std::string& path) {
        if (kind == "rotate")
            return keys(list, ChannelKind::Rotate, bone, true, clip, path,
                        [&](const Json& k, Key& key, const std::string& p) {
                            return number(k, "angle", 0, key.value[0], p);
                        });
        if (kind != "translate" && kind != "scale") return true;  // shear and others: not used
        const bool isScale = kind == "scale";
        const float fallback = isScale ? 1.0f : 0.0f;
        const float unit = isScale ? 1.0f : scale_;
        return keys(list, isScale ? ChannelKind::Scale : ChannelKind::Translate, bone, true, clip,
                    path, [&](const Json& k, Key& key, const std::string& p) {
                        if (!number(k, "x", fallback, key.value[0], p) ||
                            !number(k, "y", fallback, key.value[1], p))
                            return false;
                        key.value[0] *= unit, key.value[1] *= unit;
                        return true;
                    });
    }

    bool slotChannel(int slot, const std::string& kind, const Json& list, Clip& clip,
                     const std::string& path) {
        if (kind == "attachment")
            return keys(list, ChannelKind::Attachment, slot, false, clip, path,
                        [&](const Json& k, Key& key, const std::string& p) {
                            std::string name;
                            int index = -1;
                            if (!text(k, "name", false, name, p) ||
                                !pictureIndex(slot, name, index, p + ".name"))
                                return false;
                            key.value[0] = static_cast<float>(index);
                            return true;
                        });
        if (kind != "color") return true;  // two-colour tint and others: not used
        return keys(list, ChannelKind::Color, slot, true, clip, path,
                    [&](const Json& k, Key& key, const std::string& p) {
                        Color4F c;
                        if (!color(k, "color", c, p)) return false;
                        key.value = {c.r, c.g, c.b, c.a};
                        return true;
                    });
    }

    bool animations(const Json& root) {
        const auto it = root.find("animations");
        if (it == root.end() || it->is_null()) return true;
        if (!it->is_object()) return fail("animations", "expected an object");
        if (it->size() > kMaxSkeletonClips) return fail("animations", "too many animations");
        for (const auto& [name, anim] : it->items()) {
            const std::string path = "animations." + name;
            if (!anim.is_object()) return fail(path, "expected an object");
            Clip clip;
            clip.name = name;
            const auto bones = anim.find("bones");
            if (bones != anim.end() &&
                !targets(*bones, path + ".bones", "bone",
                         [&](const std::string& n) { return out_.findBone(n); },
                         [&](int i, const std::string& kind, const Json& list, const std::string& p) {
                             return boneChannel(i, kind, list, clip, p);
                         }))
                return false;
            const auto slots = anim.find("slots");
            if (slots != anim.end() &&
                !targets(*slots, path + ".slots", "slot",
                         [&](const std::string& n) { return out_.findSlot(n); },
                         [&](int i, const std::string& kind, const Json& list, const std::string& p) {
                             return slotChannel(i, kind, list, clip, p);
                         }))
                return false;
            out_.clips.push_back(std::move(clip));
        }
        return true;
    }

    void computeBounds() {
        const Pose setup(out_, Affine{});  // the bone chain in its setup pose
        bool any = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (const SlotSetup& slot : out_.slots) {
            if (slot.attachment < 0) continue;
            const SkinPicture& pic = out_.pictures[static_cast<size_t>(slot.attachment)];
            if (pic.page < 0) continue;
            for (Vec2 c : pic.corners) {
                const Vec2 p = setup.bones()[static_cast<size_t>(slot.bone)].world.apply(c);
                if (!any) x0 = x1 = p.x, y0 = y1 = p.y, any = true;
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
        }
        out_.setupBounds = {{x0, y0}, {x1 - x0, y1 - y0}};
    }

    const Atlas& atlas_;
    const std::vector<Size>& pageSizes_;
    float scale_;
    SkeletonData& out_;
    std::string& error_;
};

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

int SkeletonData::findPicture(int slot, std::string_view name) const {
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i].slot == slot && pictures[i].name == name) return static_cast<int>(i);
    return -1;
}

bool parseSkeletonJson(std::string_view text, const Atlas& atlas,
                       const std::vector<Size>& pageSizes, float scale, SkeletonData& out,
                       std::string& error) {
    out = {};
    if (text.size() > kMaxSkeletonFileBytes) {
        error = "(file): larger than the limit";
        return false;
    }
    if (!(scale > 0) || !std::isfinite(scale)) {
        error = "(scale): expected a number > 0";
        return false;
    }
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
    if (nestingDepth(text) > kMaxJsonDepth) {
        error = "(top level): nested too deeply";
        return false;
    }
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        error = "(top level): not valid JSON";
        return false;
    }
    Parser parser(atlas, pageSizes, scale, out, error);
    if (!parser.run(root)) {
        out = {};
        return false;
    }
    return true;
}

}  // namespace kite
