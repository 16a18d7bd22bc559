// Reads scene and template files into object trees that are not yet alive.
//
// A scene file:    { "objects": [ <object>, ... ] }
// A template file: { "object": <object> }
// An object:
// {
//   "name": "Ball",                      required unless "template" gives it
//   "template": "templates/ball.json",   optional: starts from a copy of that template
//   "active": true, "layer": "Balls",
//   "position": [0, 1, 0], "rotation": [30, 0, 0] (Euler degrees), "scale": [1, 1, 1],
//   "components": [ { "type": "Rigidbody", "enabled": true, "fields": { "mass": 2 } } ],
//   "overrides": [ { "path": "Shell/Inner", "type": "Rigidbody", "fields": { ... } } ],
//   "children": [ <object>, ... ]
// }
// References name objects by "/"-separated path from the file's top-level objects ("Ball/Shell").
// Everything is checked before anything comes to life: one problem anywhere loads nothing, and
// every problem is logged as "<file>: <JSON path>: <what is wrong>".
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiln {

class Engine;
class LoadContext;
class SceneObject;

class SceneFileReader {
public:
    explicit SceneFileReader(Engine& engine) : engine_(engine) {}

    // assets/scenes/<name>.json as detached root objects.
    std::optional<std::vector<SceneObject*>> readScene(std::string_view name);
    // A template file as one detached root object, or nullptr.
    SceneObject* readTemplate(std::string_view assetPath);
    // The same from JSON already in memory; `displayName` names it in messages.
    std::optional<std::vector<SceneObject*>> readSceneJson(const nlohmann::json& json,
                                                           const std::string& displayName);

    // Throws away a tree this reader returned that was never placed in a scene.
    void discard(SceneObject& root);

    const std::vector<std::string>& errors() const { return errors_; }

private:
    std::optional<nlohmann::json> readFile(std::string_view assetPath);
    SceneObject* readObject(const nlohmann::json& json, LoadContext& context);
    void readComponents(const nlohmann::json& json, SceneObject& object, LoadContext& context);
    void readOverrides(const nlohmann::json& json, SceneObject& object, LoadContext& context);
    void readFields(const nlohmann::json& json, class Component& component, LoadContext& context);
    // Logs the problems and throws away what was built; true when there were none.
    bool finish(LoadContext& context, const std::vector<SceneObject*>& roots);

    Engine& engine_;
    std::vector<std::string> errors_;
};

}  // namespace kiln
