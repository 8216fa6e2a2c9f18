// clips_json.cpp - animations: bone, slot, deform, draw-order and constraint
// timelines, and each clip's duration (see json_parser.h).
#include <algorithm>
#include <cmath>

#include "skeleton/json_parser.h"

namespace kite::skeleton_json {

// Turns the "animations" object of a skeleton file into clips. animations() makes one Clip per
// entry and clip() walks its sections in a fixed order, bones and slots before deform; the section
// readers resolve names to indices in out_, so the skeleton's bones, slots, skins and constraints
// must be there first. The timelines they read go through keys(), which checks the key times and
// adds one channel, while a small lambda from the caller fills in the key's values. A false return
// from any step ends the whole walk.
bool Parser::curve(const Json& k, Curve& out, const std::string& path) {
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
        // Here "curve" itself is the first control value and c2 to c4 fill the rest. {"curve":
        // 0.25, "c3": 0.75} gives the points (0.25, 0) and (0.75, 1).
        if (!number(k, "curve", 0, c[0], path) || !number(k, "c2", 0, c[1], path) ||
            !number(k, "c3", 1, c[2], path) || !number(k, "c4", 1, c[3], path))
            return false;
    } else if (it->is_array() && it->size() == 4) {
        for (size_t i = 0; i < 4; ++i) {
            const Json& v = (*it)[i];
            // NAN stands in for a non-number so that one test below rejects both. The 1e30 limit
            // keeps the value within float range for the cast.
            const double d = v.is_number() ? v.get<double>() : NAN;
            if (!std::isfinite(d) || std::fabs(d) > 1e30)
                return fail(path + ".curve[" + std::to_string(i) + "]", "expected a number");
            c[i] = static_cast<float>(d);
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
bool Parser::keys(const Json& list, ChannelKind kind, int target, bool eased, Clip& clip,
                  const std::string& path, Fill fill) {
    if (!list.is_array()) return fail(path, "expected an array");
    if (list.size() > kMaxKeysPerChannel) return fail(path, "too many keys");
    // An empty list succeeds without adding a channel. Playback relies on this: it reads the first
    // key of a channel without asking whether there is one.
    if (list.empty()) return true;
    // Built apart from the clip and moved in only after the last key has passed, so a failing list
    // leaves no half-read channel behind.
    Channel ch{kind, target, {}, -1, {}};
    ch.keys.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& k = list[i];
        const std::string kp = path + "[" + std::to_string(i) + "]";
        if (!k.is_object()) return fail(kp, "expected an object");
        Key key;
        if (!number(k, "time", 0, key.time, kp)) return false;
        // Playback finds keys by binary search, so they must be sorted. Equal times are allowed
        // and make a jump: with keys at 0, 0.5 and 0.5, the last one counts from 0.5 on.
        if (key.time < 0 || (!ch.keys.empty() && key.time < ch.keys.back().time))
            return fail(kp + ".time", "times must start at 0 or later and not decrease");
        if ((eased && !curve(k, key.curve, kp)) || !fill(k, key, kp)) return false;
        // The values of these channels are ids or indices, which must hold until the next key
        // instead of blending. Any "curve" written on such a key is not looked at.
        if (!eased) key.curve.kind = CurveKind::Stepped;
        ch.keys.push_back(key);
    }
    clip.channels.push_back(std::move(ch));
    return true;
}

// Walks {target name: {channel kind: [keys]}}; each(index, kind, keys, path).
template <class Find, class Each>
bool Parser::targets(const Json& obj, const std::string& path, const char* what, Find find, Each each) {
    if (!obj.is_object()) return fail(path, "expected an object");
    for (const auto& [name, lines] : obj.items()) {
        const std::string tp = path + "." + name;
        const int index = find(name);
        // A name that find() cannot resolve is an error, whereas an unknown timeline kind is
        // passed on to each(), which may choose to skip it.
        if (index < 0) return fail(tp, std::string("unknown ") + what + " '" + name + "'");
        if (!lines.is_object()) return fail(tp, "expected an object");
        for (const auto& [kind, list] : lines.items())
            if (!each(index, kind, list, tp + "." + kind)) return false;
    }
    return true;
}

// Picks the channel kind for a bone timeline. Rotation has its own reader because its one value is
// called "angle"; the others share an x/y reader that differs only in the default for a missing
// member and in the unit. A missing scale member is 1, since playback multiplies it onto the setup
// scale: {"x": 2} is read as (2, 1).
bool Parser::boneChannel(int bone, const std::string& kind, const Json& list, Clip& clip, const std::string& path) {
    if (kind == "rotate")
        return keys(list, ChannelKind::Rotate, bone, true, clip, path,
                    [&](const Json& k, Key& key, const std::string& p) {
                        return number(k, "angle", 0, key.value[0], p);
                    });
    ChannelKind ch;
    float fallback = 0, unit = 1;
    if (kind == "translate") ch = ChannelKind::Translate, unit = scale_;
    else if (kind == "scale") ch = ChannelKind::Scale, fallback = 1;
    else if (kind == "shear") ch = ChannelKind::Shear;
    else return true;  // other bone timelines: not read
    return keys(list, ch, bone, true, clip, path, [&](const Json& k, Key& key, const std::string& p) {
        if (!number(k, "x", fallback, key.value[0], p) || !number(k, "y", fallback, key.value[1], p)) return false;
        // Only translations are lengths, so only they carry scale_; with a scale of 0.5, x = 10
        // becomes 5. Scale factors and shear angles keep a unit of 1.
        key.value[0] *= unit, key.value[1] *= unit;
        return true;
    });
}

bool Parser::slotChannel(int slot, const std::string& kind, const Json& list, Clip& clip, const std::string& path) {
    if (kind == "attachment")
        return keys(list, ChannelKind::Attachment, slot, false, clip, path,
                    [&](const Json& k, Key& key, const std::string& p) {
                        std::string name;
                        int id = -1;
                        if (!text(k, "name", false, name, p) || !attachmentName(slot, name, id, p + ".name"))
                            return false;
                        // Keys hold floats, so the name id is stored as one and cast back to int
                        // in playback; whole numbers up to 2^24 survive this exactly.
                        key.value[0] = static_cast<float>(id);
                        return true;
                    });
    // Reported as unsupported, then dropped by the next line without failing the file.
    if (kind == "twoColor") unsupported("two-colour tint");
    if (kind != "color") return true;  // other slot timelines: not read
    return keys(list, ChannelKind::Color, slot, true, clip, path, [&](const Json& k, Key& key, const std::string& p) {
        Color4F c;
        if (!color(k, "color", c, p)) return false;
        key.value = {c.r, c.g, c.b, c.a};
        return true;
    });
}

// {skin: {slot: {attachment: [keys]}}}; each key moves the mesh's vertices by
// `vertices` from index `offset` on (the rest by nothing).
bool Parser::deformChannels(const Json& deform, Clip& clip, const std::string& path) {
    if (!deform.is_object()) return fail(path, "expected an object");
    for (const auto& [skinName, slots] : deform.items()) {
        const std::string sp = path + "." + skinName;
        const int skin = out_.findSkin(skinName);
        if (skin < 0) return fail(sp, "unknown skin '" + skinName + "'");
        if (!slots.is_object()) return fail(sp, "expected an object");
        for (const auto& [slotName, attachments] : slots.items()) {
            const std::string slp = sp + "." + slotName;
            const int slot = out_.findSlot(slotName);
            if (slot < 0) return fail(slp, "unknown slot '" + slotName + "'");
            if (!attachments.is_object()) return fail(slp, "expected an object");
            for (const auto& [name, list] : attachments.items()) {
                // Two lookups: the text gives a name id, and skin, slot and id together give the
                // picture. find() is used on names_ so that an unknown name is not added by the
                // search.
                const auto id = names_.find(name);
                const auto found = id == names_.end() ? out_.attachmentIndex.end()
                                                      : out_.attachmentIndex.find(attachmentKey(skin, slot, id->second));
                if (found == out_.attachmentIndex.end() ||
                    out_.pictures[static_cast<size_t>(found->second)].mesh < 0)
                    return fail(slp + "." + name, "no mesh '" + name + "' for this slot in skin '" + skinName + "'");
                if (!deformChannel(found->second, slot, list, clip, slp + "." + name)) return false;
            }
        }
    }
    return true;
}

// Each key becomes a full frame of deformSize floats, and its value[0] holds the frame's index.
// The frames are gathered outside keys(), which owns the channel while reading, and are attached
// to it afterwards.
bool Parser::deformChannel(int picture, int slot, const Json& list, Clip& clip, const std::string& path) {
    const MeshShape& shape = out_.meshes[static_cast<size_t>(out_.pictures[static_cast<size_t>(picture)].mesh)];
    const size_t size = static_cast<size_t>(shape.deformSize);
    std::vector<std::vector<float>> frames;
    const bool ok = keys(list, ChannelKind::Deform, slot, true, clip, path, [&](const Json& k, Key& key, const std::string& p) {
        float offset = 0;
        if (!number(k, "offset", 0, offset, p)) return false;
        // Starts as zeros, so values not listed do not move. With a size of 8, an offset of 2, two
        // values 1, 2 and a scale of 1, the frame is 0 0 1 2 0 0 0 0.
        std::vector<float> frame(size, 0.0f);
        const auto v = k.find("vertices");
        if (v != k.end() && !v->is_null()) {
            if (!v->is_array()) return fail(p + ".vertices", "expected an array of numbers");
            // The offset is checked first because the unsigned subtraction would wrap if it were
            // larger than the size. With a size of 8 and an offset of 6, at most two values fit.
            if (offset < 0 || offset != std::floor(offset) || offset > static_cast<float>(size) ||
                v->size() > size - static_cast<size_t>(offset))
                return fail(p + ".vertices", "more values than the mesh has from the offset on");
            for (size_t i = 0; i < v->size(); ++i) {
                float value = 0;
                const Json& n = (*v)[i];
                if (!n.is_number() || !std::isfinite(n.get<double>()) || std::fabs(n.get<double>()) > 1e30)
                    return fail(p + ".vertices[" + std::to_string(i) + "]", "expected a number");
                value = static_cast<float>(n.get<double>());
                frame[static_cast<size_t>(offset) + i] = value * scale_;
            }
        }
        key.value[0] = static_cast<float>(frames.size());
        frames.push_back(std::move(frame));
        return true;
    });
    // Without frames keys() added no channel, and back() would then name an earlier timeline's
    // channel or nothing at all.
    if (!ok || frames.empty()) return ok;
    clip.channels.back().attachment = picture;
    clip.channels.back().frames = std::move(frames);
    return true;
}

// One draw order from a key's offsets: each named slot moves `offset` places from
// its setup place, the others keep their setup order in the places left over.
bool Parser::drawOrderKey(const Json& offsets, std::vector<int>& order, const std::string& path) {
    // With four slots and one entry moving slot 0 by 2, slot 0 takes place 2 and slots 1, 2 and 3
    // are unmoved. Filling the open places from the end gives the order 1 2 0 3.
    const int count = static_cast<int>(out_.slots.size());
    if (!offsets.is_array() || offsets.size() > static_cast<size_t>(count))
        return fail(path, "expected an array of slot offsets");
    // -1 marks a place as still open.
    order.assign(static_cast<size_t>(count), -1);
    std::vector<int> unmoved;
    int next = 0;  // setup index of the next slot not yet placed
    for (size_t i = 0; i < offsets.size(); ++i) {
        const Json& o = offsets[i];
        const std::string op = path + "[" + std::to_string(i) + "]";
        if (!o.is_object()) return fail(op, "expected an object");
        std::string name;
        float offset = 0;
        if (!text(o, "slot", true, name, op) || !number(o, "offset", 0, offset, op)) return false;
        const int slot = out_.findSlot(name);
        if (slot < 0) return fail(op + ".slot", "unknown slot '" + name + "'");
        // `next` is already past the last named slot, so this also refuses a slot named twice.
        if (slot < next) return fail(op + ".slot", "slots must come in their setup order");
        while (next < slot) unmoved.push_back(next++);
        const float place = static_cast<float>(slot) + offset;
        // The range tests must stand before the array read, which happens only for a whole number
        // inside the order.
        if (offset != std::floor(offset) || place < 0 || place >= static_cast<float>(count) ||
            order[static_cast<size_t>(place)] >= 0)
            return fail(op + ".offset", "moves the slot outside the order or onto another");
        order[static_cast<size_t>(place)] = next++;
    }
    while (next < count) unmoved.push_back(next++);
    // Taking from the back of `unmoved` while walking places backwards keeps the setup order. As
    // each named slot filled exactly one place, there are as many open places as unmoved slots, so
    // back() is never called on an empty list.
    for (int i = count - 1; i >= 0; --i) {
        if (order[static_cast<size_t>(i)] >= 0) continue;
        order[static_cast<size_t>(i)] = unmoved.back();
        unmoved.pop_back();
    }
    return true;
}

bool Parser::drawOrderChannel(const Json& list, Clip& clip, const std::string& path) {
    return keys(list, ChannelKind::DrawOrder, 0, false, clip, path, [&](const Json& k, Key& key, const std::string& p) {
        const auto offsets = k.find("offsets");
        key.value[0] = -1;  // no offsets: the setup order
        if (offsets == k.end() || offsets->is_null()) return true;
        std::vector<int> order;
        if (!drawOrderKey(*offsets, order, p + ".offsets")) return false;
        // The index has to be taken before the push, while the size still equals the position the
        // new order will get.
        key.value[0] = static_cast<float>(clip.drawOrders.size());
        clip.drawOrders.push_back(std::move(order));
        return true;
    });
}

bool Parser::ikChannels(const Json& obj, Clip& clip, const std::string& path) {
    if (!obj.is_object()) return fail(path, "expected an object");
    for (const auto& item : obj.items()) {
        const std::string& name = item.key();
        const Json& list = item.value();
        const auto it = std::find_if(out_.ik.begin(), out_.ik.end(), [&](const IkSetup& c) { return c.name == name; });
        if (it == out_.ik.end()) return fail(path + "." + name, "unknown IK constraint '" + name + "'");
        const int index = static_cast<int>(it - out_.ik.begin());
        const bool ok = keys(list, ChannelKind::Ik, index, true, clip, path + "." + name,
                             [&](const Json& k, Key& key, const std::string& p) {
                                 bool bend = true, compress = false, stretch = false;
                                 if (!number(k, "mix", 1, key.value[0], p) ||
                                     !number(k, "softness", 0, key.value[1], p) ||
                                     !boolean(k, "bendPositive", true, bend, p) ||
                                     !boolean(k, "compress", false, compress, p) ||
                                     !boolean(k, "stretch", false, stretch, p))
                                     return false;
                                 if (key.value[1] > 0) unsupported("IK softness");
                                 key.value[1] *= scale_;
                                 key.value[2] = bend ? 1.0f : -1.0f;
                                 // Packs two flags into one float: compress adds 1 and stretch
                                 // adds 2, so both give 3. Playback takes them apart again with &
                                 // 1 and & 2, and reads the bend direction from the sign of
                                 // value[2].
                                 key.value[3] = static_cast<float>(compress) + 2.0f * static_cast<float>(stretch);
                                 return true;
                             });
        if (!ok) return false;
    }
    return true;
}

bool Parser::transformChannels(const Json& obj, Clip& clip, const std::string& path) {
    if (!obj.is_object()) return fail(path, "expected an object");
    for (const auto& item : obj.items()) {
        const std::string& name = item.key();
        const Json& list = item.value();
        const auto it = std::find_if(out_.transforms.begin(), out_.transforms.end(),
                                     [&](const TransformSetup& c) { return c.name == name; });
        if (it == out_.transforms.end()) return fail(path + "." + name, "unknown transform constraint '" + name + "'");
        const int index = static_cast<int>(it - out_.transforms.begin());
        const bool ok = keys(list, ChannelKind::TransformMix, index, true, clip, path + "." + name,
                             [&](const Json& k, Key& key, const std::string& p) {
                                 // A mix that is left out means full effect, not the constraint's
                                 // setup mix.
                                 return number(k, "rotateMix", 1, key.value[0], p) &&
                                        number(k, "translateMix", 1, key.value[1], p) &&
                                        number(k, "scaleMix", 1, key.value[2], p) &&
                                        number(k, "shearMix", 1, key.value[3], p);
                             });
        if (!ok) return false;
    }
    return true;
}

// Every object with a numeric "time" is a key of some timeline (events included).
void Parser::lastKeys(const Json& node, float& latest, int depth) const {
    // Bounds the recursion, so deeply nested input cannot exhaust the stack; keys below this depth
    // do not count.
    if (depth > 16) return;
    if (node.is_object()) {
        const auto t = node.find("time");
        if (t != node.end() && t->is_number()) {
            const double d = t->get<double>();
            // `latest` only grows, and the upper limit keeps the cast to float in range.
            if (std::isfinite(d) && d > latest && d < 1e30) latest = static_cast<float>(d);
        }
        for (const auto& [key, value] : node.items())
            if (value.is_structured()) lastKeys(value, latest, depth + 1);
    } else if (node.is_array()) {
        for (const Json& v : node)
            if (v.is_structured()) lastKeys(v, latest, depth + 1);
    }
}

bool Parser::clip(const std::string& name, const Json& anim, Clip& out) {
    const std::string path = "animations." + name;
    if (!anim.is_object()) return fail(path, "expected an object");
    out.name = name;
    // Gives a pointer into `anim`, or nullptr when the key is absent. A section written as null is
    // present, so it fails its reader's type check.
    const auto section = [&](const char* key) { const auto it = anim.find(key); return it == anim.end() ? nullptr : &*it; };
    if (const Json* b = section("bones");
        b && !targets(*b, path + ".bones", "bone", [&](const std::string& n) { return out_.findBone(n); },
                      [&](int i, const std::string& kind, const Json& list, const std::string& p) {
                          return boneChannel(i, kind, list, out, p);
                      }))
        return false;
    if (const Json* s = section("slots");
        s && !targets(*s, path + ".slots", "slot", [&](const std::string& n) { return out_.findSlot(n); },
                      [&](int i, const std::string& kind, const Json& list, const std::string& p) {
                          return slotChannel(i, kind, list, out, p);
                      }))
        return false;
    if (const Json* d = section("deform"); d && !deformChannels(*d, out, path + ".deform")) return false;
    const Json* order = section("drawOrder");
    if (!order) order = section("draworder");
    if (order && !drawOrderChannel(*order, out, path + ".drawOrder")) return false;
    if (const Json* ik = section("ik"); ik && !ikChannels(*ik, out, path + ".ik")) return false;
    if (const Json* t = section("transform"); t && !transformChannels(*t, out, path + ".transform")) return false;
    // Looks at the raw JSON, so timelines that are not read still lengthen the clip: bone keys
    // ending at 1.5 and an event at 2 give a duration of 2.
    lastKeys(anim, out.duration, 0);
    return true;
}

bool Parser::animations(const Json& root) {
    const auto it = root.find("animations");
    // A skeleton without animations is valid and gets no clips.
    if (it == root.end() || it->is_null()) return true;
    if (!it->is_object()) return fail("animations", "expected an object");
    if (it->size() > kMaxSkeletonClips) return fail("animations", "too many animations");
    for (const auto& [name, anim] : it->items()) {
        Clip c;
        if (!clip(name, anim, c)) return false;
        out_.clips.push_back(std::move(c));
    }
    return true;
}

}  // namespace kite::skeleton_json
