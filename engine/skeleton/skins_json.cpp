// skins_json.cpp - skins and their attachments: regions, meshes, weighted meshes and
// linked meshes (see json_parser.h).
#include <algorithm>
#include <cmath>

#include "skeleton/json_parser.h"

namespace kite::skeleton_json {

// An id is the name's position in attachmentNames. A repeated name keeps its first id whatever its
// skin or slot: "hat", "sword", "hat" give 0, 1, 0.
int Parser::nameId(const std::string& name) {
    const auto [it, added] = names_.emplace(name, static_cast<int>(out_.attachmentNames.size()));
    if (added) out_.attachmentNames.push_back(name);
    return it->second;
}

// Both layouts: an array of {"name", "attachments", "bones", "ik", "transform"},
// or an object of skin name -> attachments. The skin named "default" is skin 0; the
// others follow in file order.
bool Parser::skins(const Json& root) {
    const auto it = root.find("skins");
    if (it == root.end() || it->is_null()) return true;
    struct Entry {
        std::string name;
        // Both pointers refer into `root`, so the list must not outlive it.
        const Json* attachments;
        const Json* skin;  // the array layout's skin object, for its bone and constraint lists
    };
    std::vector<Entry> list;
    if (it->is_object()) {
        for (const auto& item : it->items()) list.push_back({item.key(), &item.value(), nullptr});
    } else if (it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& s = (*it)[i];
            const std::string path = "skins[" + std::to_string(i) + "]";
            if (!s.is_object()) return fail(path, "expected an object");
            std::string name;
            if (!text(s, "name", true, name, path)) return false;
            const auto att = s.find("attachments");
            // A skin without attachments is still registered, so that it can be found by name and
            // can carry bones and constraints.
            list.push_back({name, att == s.end() || att->is_null() ? nullptr : &*att, &s});
        }
    } else {
        return fail("skins", "expected an array or an object");
    }
    if (list.size() > kMaxSkins) return fail("skins", "too many skins");
    bool sawDefault = false;
    for (const Entry& e : list) {
        int index = out_.findSkin(e.name);
        // Skin 0 may be in the list before the file names it, so finding it once is no error. A
        // hit on a later index, or a second hit on 0, means that the file repeats a name.
        if (index > 0 || (index == 0 && sawDefault)) return fail("skins." + e.name, "duplicate skin");
        sawDefault = sawDefault || index == 0;
        if (index < 0) {
            index = static_cast<int>(out_.skins.size());
            // These three lists grow together, so that one skin index is good for all of them.
            out_.skins.push_back(e.name);
            out_.skinBones.emplace_back();
            out_.skinConstraints.emplace_back();
        }
        const std::string path = "skins." + e.name;
        if (e.skin && !skinParts(index, *e.skin, path)) return false;
        if (e.attachments && !skin(index, *e.attachments, path)) return false;
    }
    return true;
}

// The bones and constraints a skin brings along (those marked "skin": true are
// active only while a skin that lists them is shown).
bool Parser::skinParts(int skinIndex, const Json& skin, const std::string& path) {
    const size_t s = static_cast<size_t>(skinIndex);
    if (!boneList(skin, "bones", out_.skinBones[s], path)) return false;
    // Reads one list of names and stores each as a kind and an index. The kind is needed because
    // IK and transform constraints are numbered separately, so index 0 can mean either. A missing
    // or null list is fine; an entry that is not a string fails like an unknown name.
    auto constraints = [&](const char* key, ConstraintKind kind, auto names) {
        const auto it = skin.find(key);
        if (it == skin.end() || it->is_null()) return true;
        if (!it->is_array() || it->size() > kMaxConstraints) return fail(path + "." + key, "expected an array of names");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& n = (*it)[i];
            const int index = n.is_string() ? names(n.template get<std::string>()) : -1;
            if (index < 0) return fail(path + "." + key + "[" + std::to_string(i) + "]", "unknown constraint");
            out_.skinConstraints[s].push_back({kind, index});
        }
        return true;
    };
    auto find = [](const auto& list, const std::string& name) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].name == name) return static_cast<int>(i);
        return -1;
    };
    // The names are looked up in out_.ik and out_.transforms, so both must be filled before skins
    // are read. A failure in the first list stops the second from being read.
    return constraints("ik", ConstraintKind::Ik, [&](const std::string& n) { return find(out_.ik, n); }) &&
           constraints("transform", ConstraintKind::Transform,
                       [&](const std::string& n) { return find(out_.transforms, n); });
}

bool Parser::skin(int skinIndex, const Json& attachments, const std::string& path) {
    if (!attachments.is_object()) return fail(path, "expected an object");
    for (const auto& [slotName, entries] : attachments.items()) {
        const std::string sp = path + "." + slotName;
        // Slots are found by name, so they must have been parsed before the skins.
        const int slot = out_.findSlot(slotName);
        if (slot < 0) return fail(sp, "unknown slot '" + slotName + "'");
        if (!entries.is_object()) return fail(sp, "expected an object");
        for (const auto& [name, a] : entries.items()) {
            if (out_.pictures.size() >= kMaxAttachments) return fail(sp, "too many attachments");
            if (!a.is_object()) return fail(sp + "." + name, "expected an object");
            if (!attachment(a, skinIndex, slot, name, sp + "." + name)) return false;
        }
    }
    return true;
}

// Builds one picture and registers it under skin, slot and the id of its key in the skin. That
// key, not the optional "name" member, is what identifies it later; "name" only helps to choose
// the atlas region.
bool Parser::attachment(const Json& a, int skin, int slot, const std::string& name, const std::string& path) {
    SkinPicture pic;
    pic.name = name;
    pic.slot = slot;
    pic.skin = skin;
    std::string type;
    if (!text(a, "type", false, type, path)) return false;
    // This is the position the picture will take when it is pushed at the end. Nothing may be
    // added to pictures in between, because mesh() and the pending links record the same number.
    const int index = static_cast<int>(out_.pictures.size());
    bool ok = true;
    if (type.empty() || type == "region") {
        ok = region(a, pic, path);
    } else if (type == "mesh" || type == "linkedmesh") {
        const AtlasPiece* found = nullptr;
        ok = color(a, "color", pic.color, path) && piece(a, name, found, path);
        pic.kind = AttachmentKind::Mesh;
        // `found` may still be null after a failed read, so it is followed only when ok is set.
        pic.page = ok ? found->page : -1;
        if (ok && type == "mesh") {
            ok = mesh(a, pic, *found, path);
        } else if (ok) {
            // The parent may stand later in the file or in another skin, so only the request is
            // stored here and linkMeshes() fills in the geometry. The stored piece pointer needs
            // the atlas to stay in place until then.
            PendingLink link{index, found, {}, {}, true, path};
            ok = text(a, "parent", true, link.parent, path) && text(a, "skin", false, link.parentSkin, path) &&
                 boolean(a, "deform", true, link.deform, path);
            links_.push_back(std::move(link));
        }
    } else {
        // Bounding boxes, points, paths and clipping areas draw nothing.
        pic.kind = AttachmentKind::Hidden;
        if (type == "clipping") unsupported("clipping attachments");
    }
    if (!ok) return false;
    out_.attachmentIndex[attachmentKey(skin, slot, nameId(name))] = index;
    out_.pictures.push_back(std::move(pic));
    return true;
}

// The atlas region of an attachment: `path`, else `name`, else the attachment's key.
bool Parser::piece(const Json& a, const std::string& key, const AtlasPiece*& out, const std::string& path) {
    std::string regionName, regionPath;
    if (!text(a, "name", false, regionName, path) || !text(a, "path", false, regionPath, path)) return false;
    const std::string& lookup = !regionPath.empty() ? regionPath : !regionName.empty() ? regionName : key;
    out = atlas_.find(lookup);
    if (!out) return fail(path, "no region '" + lookup + "' in the atlas");
    return true;
}

bool Parser::region(const Json& a, SkinPicture& pic, const std::string& path) {
    float x, y, rotation, sx, sy, width, height;
    const AtlasPiece* p = nullptr;
    if (!number(a, "x", 0, x, path) || !number(a, "y", 0, y, path) ||
        !number(a, "rotation", 0, rotation, path) || !number(a, "scaleX", 1, sx, path) ||
        !number(a, "scaleY", 1, sy, path) || !number(a, "width", 0, width, path) ||
        !number(a, "height", 0, height, path) || !color(a, "color", pic.color, path))
        return false;
    // Width and height default to 0 when absent, so this also rejects a region that leaves them
    // out.
    if (width <= 0) return fail(path + ".width", "expected a number > 0");
    if (height <= 0) return fail(path + ".height", "expected a number > 0");
    if (!piece(a, pic.name, p, path)) return false;
    const AtlasPiece& piece = *p;
    // Only lengths are scaled; the rotation and the scale factors have no unit of length.
    x *= scale_, y *= scale_, width *= scale_, height *= scale_;

    // The packed (trimmed) picture's place inside the original, centred on the origin.
    const float ux = width / static_cast<float>(piece.origWidth);
    const float uy = height / static_cast<float>(piece.origHeight);
    const float left = -width / 2 + static_cast<float>(piece.offsetX) * ux;
    const float bottom = -height / 2 + static_cast<float>(piece.offsetY) * uy;
    const float right = left + static_cast<float>(piece.width) * ux;
    const float top = bottom + static_cast<float>(piece.height) * uy;
    const Affine local = boneLocal(x, y, rotation, sx, sy);
    // The order is lower left, lower right, upper left, upper right. The texture coordinates below
    // must keep it, since draw() pairs the two arrays by index.
    pic.corners = {local.apply({left, bottom}), local.apply({right, bottom}), local.apply({left, top}),
                   local.apply({right, top})};

    const Size page = pageSizes_[static_cast<size_t>(piece.page)];
    const float pw = page.width, ph = page.height;
    // The piece's width and height are those of the upright picture, so a rotated 60 x 20 piece
    // covers 20 x 60 on its page.
    const int spanX = piece.rotated ? piece.height : piece.width;
    const int spanY = piece.rotated ? piece.width : piece.height;
    // v grows downwards on the page, so v0 is the upper edge of the area and v1 the lower one.
    const float u0 = static_cast<float>(piece.x) / pw, v0 = static_cast<float>(piece.y) / ph;
    const float u1 = static_cast<float>(piece.x + spanX) / pw;
    const float v1 = static_cast<float>(piece.y + spanY) / ph;
    // A rotated piece was stored turned a quarter counter-clockwise: the picture's
    // top edge runs up the left side of its page area.
    if (piece.rotated)
        pic.uvs = {Vec2{u1, v1}, Vec2{u1, v0}, Vec2{u0, v1}, Vec2{u0, v0}};
    else
        pic.uvs = {Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u0, v0}, Vec2{u1, v0}};
    pic.page = piece.page;
    return true;
}

namespace {

// A numeric array member with an even (pairs) or any count.
bool numbers(const Json& obj, const char* key, std::vector<float>& out) {
    const auto it = obj.find(key);
    // Cleared first, so old contents never mix with new ones. A missing member fails like a wrong
    // one, and checks on the count are left to the caller.
    out.clear();
    if (it == obj.end() || !it->is_array()) return false;
    out.reserve(it->size());
    for (const Json& v : *it) {
        if (!v.is_number()) return false;
        const double d = v.get<double>();
        // The bound lies well inside float's range, so the cast below stays finite.
        if (!std::isfinite(d) || std::fabs(d) > 1e30) return false;
        out.push_back(static_cast<float>(d));
    }
    return true;
}

// Tells whether v is a whole number from 0 up to but not including limit: with limit 4, 3 passes
// while 4, 2.5 and -1 fail. Checking this first makes the later casts to integer types exact.
bool wholeIn(float v, int limit) { return v >= 0 && v < static_cast<float>(limit) && v == std::floor(v); }

}  // namespace

// Mesh texture coordinates are fractions of the original (untrimmed) picture, y down;
// they go to the packed piece's place in its page.
void Parser::meshUvs(const AtlasPiece& piece, const std::vector<float>& regionUvs, MeshShape& shape) const {
    const Size page = pageSizes_[static_cast<size_t>(piece.page)];
    const float w = static_cast<float>(piece.width), h = static_cast<float>(piece.height);
    // offsetY counts from the bottom, while the coordinates run down from the top, so this is the
    // number of rows trimmed off above the piece: 100 - 10 - 60 = 30.
    const float top = static_cast<float>(piece.origHeight - piece.offsetY - piece.height);
    shape.uvs.resize(regionUvs.size() / 2);
    for (size_t i = 0; i < shape.uvs.size(); ++i) {
        // s and t are fractions of the packed piece. With an original width of 100, offset 10 and
        // piece width 60, a coordinate of 0.4 gives (40 - 10) / 60 = 0.5. A point in the trimmed
        // margin falls outside 0 to 1.
        const float s = (regionUvs[2 * i] * static_cast<float>(piece.origWidth) - static_cast<float>(piece.offsetX)) / w;
        const float t = (regionUvs[2 * i + 1] * static_cast<float>(piece.origHeight) - top) / h;
        // For a rotated piece, going down the picture moves right on the page, and going right
        // moves up. The picture's upper right corner (s 1, t 0) therefore lands on the area's
        // upper left, as in region().
        const float px = piece.rotated ? static_cast<float>(piece.x) + t * h : static_cast<float>(piece.x) + s * w;
        const float py = piece.rotated ? static_cast<float>(piece.y) + (1 - s) * w : static_cast<float>(piece.y) + t * h;
        shape.uvs[i] = {px / page.width, py / page.height};
    }
}

// Reads a mesh in either vertex layout, checking each index before it is stored. The shape goes
// into out_.meshes, and the picture keeps only its index there.
bool Parser::mesh(const Json& a, SkinPicture& pic, const AtlasPiece& piece, const std::string& path) {
    std::vector<float> uvs, triangles, vertices;
    if (!numbers(a, "uvs", uvs) || uvs.size() % 2 != 0 || uvs.empty())
        return fail(path + ".uvs", "expected an array of coordinate pairs");
    const size_t count = uvs.size() / 2;
    // Triangle indices are narrowed to uint16_t below, so this limit must not exceed 65536.
    if (count > kMaxMeshVertices) return fail(path + ".uvs", "too many vertices");
    if (!numbers(a, "triangles", triangles) || triangles.size() % 3 != 0)
        return fail(path + ".triangles", "expected an array of vertex index triples");
    if (!numbers(a, "vertices", vertices)) return fail(path + ".vertices", "expected an array of numbers");
    MeshShape shape;
    shape.vertexCount = static_cast<int>(count);
    for (float t : triangles) {
        if (!wholeIn(t, shape.vertexCount)) return fail(path + ".triangles", "vertex index out of range");
        shape.triangles.push_back(static_cast<uint16_t>(t));
    }
    // The length alone tells the two layouts apart. They cannot be confused: a weighted vertex
    // takes at least five numbers (a count and one bone's four), while a plain one takes exactly
    // two.
    if (vertices.size() == uvs.size()) {  // x, y per vertex in the slot bone's space
        for (float& v : vertices) v *= scale_;
        shape.vertices = std::move(vertices);
        shape.deformSize = static_cast<int>(shape.vertices.size());
    } else {  // per vertex: bone count, then bone, x, y, weight for each
        const int boneCount = static_cast<int>(out_.bones.size());
        size_t i = 0;
        for (size_t v = 0; v < count; ++v) {
            // At least one bone is required; the limit is boneCount + 1 because a vertex may use
            // every bone.
            if (i >= vertices.size() || !wholeIn(vertices[i], boneCount + 1) || vertices[i] < 1)
                return fail(path + ".vertices", "expected a bone count for vertex " + std::to_string(v));
            const int n = static_cast<int>(vertices[i++]);
            // i is at most vertices.size() here, so the unsigned subtraction cannot wrap.
            if (vertices.size() - i < static_cast<size_t>(n) * 4)
                return fail(path + ".vertices", "vertex " + std::to_string(v) + " is cut short");
            // influences holds the count and then the bone indices, and vertices holds x, y,
            // weight in the same order. A vertex on bones 3 and 5 adds 2, 3, 5 to the first and
            // six numbers to the second.
            shape.influences.push_back(n);
            for (int k = 0; k < n; ++k, i += 4) {
                if (!wholeIn(vertices[i], boneCount))
                    return fail(path + ".vertices", "bone index out of range at vertex " + std::to_string(v));
                shape.influences.push_back(static_cast<int>(vertices[i]));
                // The weight is a proportion, so it is not scaled like the position.
                shape.vertices.insert(shape.vertices.end(),
                                      {vertices[i + 1] * scale_, vertices[i + 2] * scale_, vertices[i + 3]});
            }
        }
        // Leftover numbers mean that the list does not match the vertex count given by uvs.
        if (i != vertices.size()) return fail(path + ".vertices", "more numbers than the vertices use");
        // Each influence stores three numbers, but only x and y can be deformed: six stored
        // numbers give a deform size of 4.
        shape.deformSize = static_cast<int>(shape.vertices.size() / 3 * 2);
    }
    meshUvs(piece, uvs, shape);
    // The picture has not been pushed yet, so the current size is its own index. A mesh read here
    // is the source of its own deform keys.
    const int picture = static_cast<int>(out_.pictures.size());
    shape.deformOf = picture;
    // The original coordinates are kept so that a linked mesh can map them onto its own region.
    // The move must come after meshUvs(), which still reads them.
    regionUvs_[picture] = std::move(uvs);
    pic.mesh = static_cast<int>(out_.meshes.size());
    out_.meshes.push_back(std::move(shape));
    return true;
}

// A linked mesh takes its parent's vertices, triangles and texture layout on its own
// region, and by default follows the parent's deform keys.
bool Parser::linkMeshes() {
    // This has to run after all skins are read, since a parent may be defined after the mesh that
    // links to it.
    for (const PendingLink& link : links_) {
        SkinPicture& pic = out_.pictures[static_cast<size_t>(link.picture)];
        // With no skin named, the parent is looked for in skin 0.
        const int skin = link.parentSkin.empty() ? 0 : out_.findSkin(link.parentSkin);
        if (skin < 0) return fail(link.path + ".skin", "unknown skin '" + link.parentSkin + "'");
        const auto name = names_.find(link.parent);
        // The name is looked up without nameId(), so an unknown parent adds no new name.
        const auto found = name == names_.end()
                               ? out_.attachmentIndex.end()
                               : out_.attachmentIndex.find(attachmentKey(skin, pic.slot, name->second));
        const SkinPicture* parent =
            found == out_.attachmentIndex.end() ? nullptr : &out_.pictures[static_cast<size_t>(found->second)];
        if (!parent || parent->kind != AttachmentKind::Mesh || parent->mesh < 0)
            return fail(link.path + ".parent", "no mesh '" + link.parent + "' for this slot in skin '" +
                                                   out_.skins[static_cast<size_t>(skin)] + "'");
        // Works on a copy, so the parent's shape keeps its own texture coordinates. `pic` stays
        // valid through the loop because only out_.meshes grows, not out_.pictures.
        MeshShape shape = out_.meshes[static_cast<size_t>(parent->mesh)];
        meshUvs(*link.piece, regionUvs_[found->second], shape);
        // This is a picture index: the parent's if the link follows its deform keys, otherwise the
        // linked picture's own.
        shape.deformOf = link.deform ? found->second : link.picture;
        pic.mesh = static_cast<int>(out_.meshes.size());
        out_.meshes.push_back(std::move(shape));
    }
    return true;
}

// Turns an attachment name into its name id, not into a picture index. An empty name succeeds with
// -1, meaning no attachment.
bool Parser::attachmentName(int slot, const std::string& name, int& out, const std::string& path) {
    out = -1;
    if (name.empty()) return true;
    const auto it = names_.find(name);
    if (it != names_.end()) {
        // One skin that has the name for this slot is enough, so a slot may name an attachment
        // that the default skin lacks.
        for (size_t skin = 0; skin < out_.skins.size(); ++skin) {
            if (out_.attachmentIndex.count(attachmentKey(static_cast<int>(skin), slot, it->second))) {
                out = it->second;
                return true;
            }
        }
    }
    return fail(path, "no attachment '" + name + "' for slot '" + out_.slots[static_cast<size_t>(slot)].name +
                          "' in any skin");
}

bool Parser::linkSlotPictures(const Json& root) {
    const auto it = root.find("slots");
    if (it == root.end() || !it->is_array()) return true;
    // The slots are read a second time because their attachment names can be checked only once the
    // skins are known. out_.slots must match the JSON array in length and order, since i indexes
    // both.
    for (size_t i = 0; i < out_.slots.size(); ++i) {
        const std::string path = "slots[" + std::to_string(i) + "]";
        SlotSetup& slot = out_.slots[i];
        std::string name;
        if (!text((*it)[i], "attachment", false, name, path) ||
            !attachmentName(static_cast<int>(i), name, slot.attachmentName, path + ".attachment"))
            return false;
        // The name id is kept beside the picture found for skin 0, because the same name can lead
        // to a different picture in another skin.
        slot.attachment = out_.resolveAttachment(0, static_cast<int>(i), slot.attachmentName);
    }
    return true;
}

}  // namespace kite::skeleton_json
