// scene_dump.cpp - scene tree to JSON; monkey aim points.
#include "runner/scene_dump.h"

#include <algorithm>
#include <cmath>

#include "core/files.h"
#include "core/layer.h"
#include "core/node.h"

namespace kite::runner {
namespace {

// Widens to double before scaling, so 0.1f, which is about 0.100000001 as a double, comes out as
// 0.1 rather than with the float's stray digits.
double tidy(float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; }

nlohmann::json rectJson(const Rect& r) {
    return nlohmann::json::array({tidy(r.origin.x), tidy(r.origin.y), tidy(r.size.width), tidy(r.size.height)});
}

// Maps the node's own content rectangle, from its local origin, through every transform up to the
// world; its children's extents are not added.
Rect worldBox(const Node& node) {
    return node.nodeToWorldTransform().applyRect(Rect{{0, 0}, node.contentSize()});
}

// A hidden node ends the walk for its whole subtree. A node too large to be a target is only
// skipped itself, so buttons on a full-screen layer are still found.
void collectTargets(const Node& node, const Rect& screen, std::vector<Vec2>& out) {
    if (!node.isVisible()) return;
    const Rect box = worldBox(node);
    // The limit is half the screen's area: on 1024 x 768 a 512 x 768 node sits exactly on it and
    // is left out.
    const bool small = box.size.width * box.size.height < 0.5f * screen.size.width * screen.size.height;
    if (small && box.intersects(screen)) {
        // A node partly off screen can have its centre outside; clamping moves the point to the
        // nearest edge, so a centre at x = -10 becomes 0 on a screen starting at 0.
        const float x = std::clamp(box.origin.x + box.size.width / 2, screen.minX(), screen.maxX());
        const float y = std::clamp(box.origin.y + box.size.height / 2, screen.minY(), screen.maxY());
        out.push_back({x, y});
    }
    for (const Node* child : node.children()) collectTargets(*child, screen, out);
}

}  // namespace

nlohmann::json dumpNode(const Node& node) {
    // Recurses once per tree level. The default json object sorts its keys, so the output order is
    // alphabetical, not the order listed below.
    nlohmann::json children = nlohmann::json::array();
    for (const Node* child : node.children()) children.push_back(dumpNode(*child));
    return {
        {"type", node.typeName()},
        {"name", node.displayName()},
        {"x", tidy(node.position().x)},
        {"y", tidy(node.position().y)},
        {"z", node.zOrder()},
        {"scaleX", tidy(node.scaleX())},
        {"scaleY", tidy(node.scaleY())},
        {"rotation", tidy(node.rotation())},
        {"opacity", node.opacity()},
        {"visible", node.isVisible()},
        {"tag", node.tag()},
        {"anchorX", tidy(node.anchorPoint().x)},
        {"anchorY", tidy(node.anchorPoint().y)},
        {"box", rectJson(node.boundingBox())},
        {"world", rectJson(worldBox(node))},
        {"actions", node.numberOfRunningActions()},
        {"children", std::move(children)},
    };
}

nlohmann::json dumpScene(const Scene* scene) {
    if (!scene) return {{"scene", ""}, {"root", nullptr}};
    return {{"scene", scene->name()}, {"root", dumpNode(*scene)}};
}

bool writeSceneDump(const std::string& path, const Scene* scene, std::string* error) {
    // The replace handler turns invalid UTF-8 in a name into a replacement character; the default
    // handler would throw and lose the dump.
    const std::string text =
        dumpScene(scene).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return writeFileAtomic(path, text.data(), text.size(), error);
}

std::vector<Vec2> touchTargets(const Scene* scene, Size design) {
    std::vector<Vec2> out;
    if (scene) collectTargets(*scene, Rect{{0, 0}, design}, out);
    return out;
}

}  // namespace kite::runner
