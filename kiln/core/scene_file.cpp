/*
 * Turns scene and template JSON into detached object trees, all or nothing. Each file gets one
 * LoadContext, and readObject builds an entry's object, then its components, overrides and
 * children, recursively. Most problems inside the JSON only add an error to the context while the
 * walk goes on, so one pass can report many. finish then binds the deferred references, which
 * needs the complete tree, and either lets the roots through or logs the errors and discards what
 * was built. Nested templates are loaded through the engine, whose list of templates being read
 * stops cycles.
 */
#include "kiln/core/scene_file.h"

#include <algorithm>
#include <cmath>

#include "kiln/assets/asset_path.h"
#include "kiln/assets/asset_reader.h"
#include "kiln/assets/project_settings.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/object_template.h"
#include "kiln/core/type_registry.h"

namespace kiln {

using Json = nlohmann::json;

namespace {

// Templates inside templates deeper than this are refused: each level is one more file read
// recursively, and the game's deepest chain is two.
constexpr std::size_t kMaxTemplateDepth = 16;
// Scale axes beyond this size (or nearer zero than its inverse) break physics and picking.
constexpr float kMaxScale = 1e6f;

// Mirrored axes pass because only the size counts: -2 is accepted, 0 is not.
bool usableScale(const glm::vec3& scale) {
    for (int axis = 0; axis < 3; ++axis) {
        const float size = std::fabs(scale[axis]);
        // Written as a negated range check so that NaN, for which both comparisons are false, is
        // refused too.
        if (!(size >= 1.0f / kMaxScale && size <= kMaxScale)) return false;
    }
    return true;
}

// Reports each unknown key at its own path, so a misspelt "postion" becomes an error instead of
// being silently ignored. One such error is enough for finish to refuse the whole file.
bool checkKeys(const Json& json, std::initializer_list<std::string_view> allowed,
               LoadContext& context) {
    bool ok = true;
    for (const auto& [key, value] : json.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            auto scope = context.at(key);
            context.error("unknown key '" + key + "'");
            ok = false;
        }
    }
    return ok;
}

template <class T>
void readValue(const Json& json, std::string_view key, T& out, LoadContext& context) {
    // An absent key leaves `out` untouched, so the value the caller put there stands as the
    // default. The check also guards the lookup below: operator[] on a const json requires the key
    // to exist.
    if (!json.contains(key)) return;
    auto scope = context.at(key);
    FieldCodec<T>::load(out, json[std::string(key)], context);
}

}  // namespace

// No LoadContext exists at this point, so a failure is recorded and logged here rather than in
// finish.
std::optional<Json> SceneFileReader::readFile(std::string_view assetPath) {
    std::string error;
    auto json = engine_.assets().readJson(assetPath, error);
    if (!json) {
        errors_.push_back(error);
        log::error(error);
    }
    return json;
}

std::optional<std::vector<SceneObject*>> SceneFileReader::readScene(std::string_view name) {
    const std::string assetPath = "scenes/" + std::string(name) + ".json";
    auto json = readFile(assetPath);
    if (!json) return std::nullopt;
    return readSceneJson(*json, assetDisplayName(assetPath));
}

std::optional<std::vector<SceneObject*>> SceneFileReader::readSceneJson(
    const Json& json, const std::string& displayName) {
    LoadContext context(engine_, displayName);
    std::vector<SceneObject*> roots;
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
        context.error("expected { \"objects\": [ ... ] }");
    } else {
        checkKeys(json, {"objects"}, context);
        auto scope = context.at("objects");
        const Json& objects = json["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            auto element = context.at(i);
            // A null root has already recorded its error, so the loop goes on to report problems
            // in the remaining objects too.
            if (SceneObject* root = readObject(objects[i], context)) roots.push_back(root);
        }
    }
    if (!finish(context, roots)) return std::nullopt;
    return roots;
}

// Gives the one root of the template, or nullptr after logging why. The two checks on the engine's
// list come before the file is opened, so a cycle or an overlong chain ends without another read.
SceneObject* SceneFileReader::readTemplate(std::string_view assetPath) {
    std::vector<std::string>& reading = engine_.templatesReading_;
    // If template A uses B and B uses A, the second request for A finds it still on the list and
    // stops here.
    if (std::find(reading.begin(), reading.end(), assetPath) != reading.end()) {
        const std::string error = assetDisplayName(assetPath) + ": the template contains itself";
        errors_.push_back(error);
        log::error(error);
        return nullptr;
    }
    // The list holds the templates being read right now, so with 16 of them open a seventeenth is
    // refused.
    if (reading.size() >= kMaxTemplateDepth) {
        const std::string error = assetDisplayName(assetPath) + ": templates nested deeper than " +
                                  std::to_string(kMaxTemplateDepth) + " levels";
        errors_.push_back(error);
        log::error(error);
        return nullptr;
    }
    auto json = readFile(assetPath);
    if (!json) return nullptr;
    LoadContext context(engine_, assetDisplayName(assetPath));
    std::vector<SceneObject*> roots;
    if (!json->is_object() || !json->contains("object")) {
        context.error("expected { \"object\": { ... } }");
    } else {
        checkKeys(*json, {"object"}, context);
        auto scope = context.at("object");
        // Must be on the list before readObject runs, because that call is what can lead to
        // further templates.
        reading.emplace_back(assetPath);
        // Off the list again however the read ends.
        struct DoneReading {
            // Popping the last entry is enough because nested reads add and remove theirs in stack
            // order.
            std::vector<std::string>& reading;
            ~DoneReading() { reading.pop_back(); }
        } done{reading};
        if (SceneObject* root = readObject((*json)["object"], context)) roots.push_back(root);
    }
    if (!finish(context, roots)) return nullptr;
    // The list cannot be empty here: whenever readObject gives nullptr it has recorded an error,
    // and finish has then returned false.
    return roots.front();
}

// For trees from a successful read only; finish has already discarded those of a failed one.
void SceneFileReader::discard(SceneObject& root) {
    engine_.discardDetached(root);
}

// Binding comes before the check of ok() because an unknown path or a failed bind adds errors of
// its own, and those must refuse the file as well.
bool SceneFileReader::finish(LoadContext& context, const std::vector<SceneObject*>& roots) {
    context.bindReferences([&](std::string_view path) -> SceneObject* {
        const auto slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        // For "Ball/Shell" the first segment picks a root named "Ball" and the rest is looked up
        // below it. When roots share a name, the first one that contains the rest of the path
        // wins; a bare "Ball" gives the first such root.
        for (SceneObject* root : roots) {
            if (root->name() != first) continue;
            if (slash == std::string_view::npos) return root;
            if (SceneNode* node = root->node().find(path.substr(slash + 1))) return &node->object();
        }
        return nullptr;
    });
    if (context.ok()) return true;
    for (const std::string& error : context.errors()) {
        errors_.push_back(error);
        log::error(error);
    }
    for (SceneObject* root : roots) engine_.discardDetached(*root);
    return false;
}

// Starts from a template copy or a new object, then applies the entry's own values on top. Returns
// nullptr only before an object has been made; later problems are just recorded, so whatever was
// built stays attached to a tree that finish can discard.
SceneObject* SceneFileReader::readObject(const Json& json, LoadContext& context) {
    if (!json.is_object()) {
        context.error("expected an object");
        return nullptr;
    }
    checkKeys(json,
              {"name", "template", "active", "layer", "position", "rotation", "scale", "components",
               "overrides", "children"},
              context);

    SceneObject* object = nullptr;
    if (json.contains("template")) {
        auto scope = context.at("template");
        const ObjectTemplate* stored =
            json["template"].is_string() ? engine_.loadTemplate(json["template"].get<std::string>())
                                         : nullptr;
        if (!stored) {
            context.error(json["template"].is_string() ? "the template cannot be loaded"
                                                       : "expected a template path");
            return nullptr;
        }
        CopyContext remap;
        // The stored tree is const and stays as it is; the rest of this function changes only the
        // copy.
        object = &engine_.copyTree(stored->root(), remap);
    } else if (!json.contains("name") || !json["name"].is_string()) {
        auto scope = context.at("name");
        context.error("expected the object's name");
        return nullptr;
    } else {
        object = &engine_.newDetachedObject(json["name"].get<std::string>());
    }

    // Starting from the present name keeps the template's name when the entry gives none.
    std::string name = object->name();
    readValue(json, "name", name, context);
    object->setName(name);
    readValue(json, "active", object->activeSelf_, context);
    if (json.contains("layer")) {
        auto scope = context.at("layer");
        // A value that is not a string becomes -1 and so shares the error for an unknown layer.
        const int layer = json["layer"].is_string()
                              ? engine_.project().layerIndex(json["layer"].get<std::string>())
                              : -1;
        if (layer < 0) {
            context.error("expected the name of a layer of the project");
        } else {
            object->layer_ = layer;
        }
    }
    SceneNode& node = object->node();
    // Read from the node first, so that an entry giving only "position" keeps the template's
    // rotation and scale.
    glm::vec3 position = node.localPosition();
    glm::quat rotation = node.localRotation();
    glm::vec3 scale = node.localScale();
    readValue(json, "position", position, context);
    readValue(json, "rotation", rotation, context);
    readValue(json, "scale", scale, context);
    // Checked even when the entry has no "scale", so a copied value is covered too. The fallback
    // of 1 keeps an unusable scale off the node while reading goes on; the recorded error still
    // refuses the file.
    if (!usableScale(scale)) {
        auto scope = context.at("scale");
        context.error("expected each axis between 1e-6 and 1e6 in size");
        scale = glm::vec3(1.0f);
    }
    node.setLocalPosition(position);
    node.setLocalRotation(rotation);
    node.setLocalScale(scale);

    if (json.contains("components")) {
        auto scope = context.at("components");
        readComponents(json["components"], *object, context);
    }
    // Overrides run after the components and before the children, so they can reach components
    // added just above and objects that came with the template, but not objects listed under this
    // entry's "children".
    if (json.contains("overrides")) {
        auto scope = context.at("overrides");
        readOverrides(json["overrides"], *object, context);
    }
    if (json.contains("children")) {
        auto scope = context.at("children");
        const Json& children = json["children"];
        if (!children.is_array()) context.error("expected an array of objects");
        // The array test is repeated in the condition because a JSON object also has a size;
        // without it, a wrongly typed value would be indexed by number.
        for (std::size_t i = 0; children.is_array() && i < children.size(); ++i) {
            auto element = context.at(i);
            if (SceneObject* child = readObject(children[i], context)) {
                // Both sides of the link are set together so that parent and child agree. Children
                // from the file are appended after those copied from the template, in file order.
                child->node_.parent_ = &node;
                node.children_.push_back(&child->node_);
            }
        }
    }
    return object;
}

// Adds components in file order. A bad entry is reported and skipped, so the entries after it are
// still checked.
void SceneFileReader::readComponents(const Json& json, SceneObject& object, LoadContext& context) {
    if (!json.is_array()) return context.error("expected an array of components");
    for (std::size_t i = 0; i < json.size(); ++i) {
        auto element = context.at(i);
        const Json& entry = json[i];
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            context.error("expected { \"type\": ..., \"fields\": { ... } }");
            continue;
        }
        checkKeys(entry, {"type", "enabled", "fields"}, context);
        const std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::global().find(typeName);
        if (!type || !type->create) {
            auto scope = context.at("type");
            context.error(type ? "component type '" + typeName + "' cannot be created"
                               : "unknown component type '" + typeName + "'");
            continue;
        }
        // Fields that the entry leaves out keep the values the component was created with, since
        // readFields touches only the names it finds.
        Component& component = object.attach(type->create());
        readValue(entry, "enabled", component.enabled_, context);
        if (entry.contains("fields")) {
            auto scope = context.at("fields");
            readFields(entry["fields"], component, context);
        }
    }
}

// Changes components that already exist and never adds one. With path "Shell/Inner", type
// "Rigidbody" and fields { "mass": 2 }, only the mass of that object's Rigidbody is written.
void SceneFileReader::readOverrides(const Json& json, SceneObject& object, LoadContext& context) {
    if (!json.is_array()) return context.error("expected an array of overrides");
    for (std::size_t i = 0; i < json.size(); ++i) {
        auto element = context.at(i);
        const Json& entry = json[i];
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            context.error("expected { \"path\": ..., \"type\": ..., \"fields\": { ... } }");
            continue;
        }
        checkKeys(entry, {"path", "type", "enabled", "fields"}, context);
        std::string path;
        readValue(entry, "path", path, context);
        // A missing or empty path means the object itself.
        SceneNode* target = path.empty() ? &object.node() : object.node().find(path);
        if (!target) {
            auto scope = context.at("path");
            context.error("no object '" + path + "' inside '" + object.name() + "'");
            continue;
        }
        const std::string typeName = entry["type"].get<std::string>();
        Component* component = nullptr;
        // The first component whose registered name matches is taken, so when an object has two of
        // the same type, only the earlier one can be overridden.
        for (const auto& candidate : target->object().components_) {
            const TypeInfo* type = candidate->typeInfo();
            if (type && type->name == typeName) {
                component = candidate.get();
                break;
            }
        }
        if (!component) {
            auto scope = context.at("type");
            context.error("object '" + target->object().path() + "' has no " + typeName);
            continue;
        }
        readValue(entry, "enabled", component->enabled_, context);
        if (entry.contains("fields")) {
            auto scope = context.at("fields");
            readFields(entry["fields"], *component, context);
        }
    }
}

// Serves new components and overrides alike: each named field is loaded over its present value.
void SceneFileReader::readFields(const Json& json, Component& component, LoadContext& context) {
    if (!json.is_object()) return context.error("expected an object of fields");
    const TypeInfo* type = component.typeInfo();
    // nlohmann::json keeps object keys sorted, so fields load in alphabetical order and not in the
    // order written: "mass" comes before "drag" in a file, yet "drag" is loaded first.
    for (const auto& [name, value] : json.items()) {
        auto scope = context.at(name);
        // Without type information no field can be found, so each name is reported as unknown.
        const FieldInfo* field = type ? type->findField(name) : nullptr;
        if (!field) {
            context.error(component.typeName() + " has no field '" + name + "'");
            continue;
        }
        field->load(component, value, context);
    }
}

}  // namespace kiln
