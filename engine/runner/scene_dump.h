// scene_dump.h - the running scene as JSON, and aim points for the monkey.
//
// dumpScene gives {"scene": NAME, "root": NODE}; each NODE holds type, name (the
// picture, skeleton or particle file it shows; empty for plain nodes), x, y, z,
// scaleX, scaleY, rotation, opacity, visible, tag, anchorX, anchorY, box (the
// bounding box in the parent's space, [x, y, w, h]), world (the node's content box in
// design space), actions (running actions) and children in drawing order. Numbers
// are rounded to 1/10000 so dumps read well and compare across runs.
// touchTargets lists the centres of the visible, on-screen nodes smaller than the
// screen: the places a child would poke at.
// Depends on: core/node.h, core/layer.h, nlohmann_json.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/types.h"

namespace kite {
class Node;
class Scene;
}  // namespace kite

namespace kite::runner {

nlohmann::json dumpNode(const Node& node);
// A null scene gives {"scene": "", "root": null}.
nlohmann::json dumpScene(const Scene* scene);
// Writes dumpScene (indented) to `path`, atomically; false with `error` on failure.
bool writeSceneDump(const std::string& path, const Scene* scene, std::string* error);

std::vector<Vec2> touchTargets(const Scene* scene, Size design);

}  // namespace kite::runner
