/*
 * Builds a scene or template file with the engine, lets its ChainParent components collect their
 * links, and puts the links' paths back into the JSON. The parsed file is held in two forms: one
 * keeps its key order and is edited, the other is a copy without the old lists, from which the
 * engine builds objects. ChainListFiller walks the edited JSON and the built objects in step and
 * records problems and changes. The file is rewritten only when there were no problems and at
 * least one list changed.
 */
#include "tools/chains/chain_lists.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "game/game_types.h"
#include "game/level/chain_link.h"
#include "game/level/chain_parent.h"
#include "kiln/anim/anim_types.h"
#include "kiln/assets/asset_path.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_file.h"
#include "kiln/fx/fx_types.h"
#include "kiln/physics/physics_system.h"
#include "kiln/render/render_system.h"
#include "kiln/ui/ui_types.h"

namespace orbel_tools {
namespace {

using OrderedJson = nlohmann::ordered_json;
// Compared with a value's one-line text plus its indent, in bytes.
constexpr std::size_t kLineWidth = 100;

void registerAllTypesOnce() {
    // A function-local static is initialised once per process, so filling several files in one run
    // registers the types only on the first call.
    static const bool registered = [] {
        kiln::registerRenderTypes();
        kiln::registerPhysicsTypes();
        kiln::registerFxTypes();
        kiln::registerAnimTypes();
        kiln::ui::registerTypes();
        registerGameTypes();
        return true;
    }();
    (void)registered;
}

// The house style: two-space indents, and whatever fits in the line width kept on one line.
std::string compact(const OrderedJson& value) {
    if (value.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + compact(value[i]);
        return out + "]";
    }
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            // The key goes through dump too, which adds the quotes and escapes.
            out += (first ? "" : ", ") + OrderedJson(key).dump() + ": " + compact(item);
            first = false;
        }
        return out + "}";
    }
    // Scalars take the library's spelling: a number written as 0.50 comes back as 0.5.
    return value.dump();
}

std::string render(const OrderedJson& value, std::size_t indent) {
    std::string flat = compact(value);
    // A scalar has nowhere to break, so it stays whole at any length. At indent 4, a list of 96
    // bytes stays on one line and one of 97 is broken up.
    if (!value.is_structured() || flat.size() + indent <= kLineWidth) return flat;
    const std::string pad(indent + 2, ' ');
    std::string out = value.is_array() ? "[\n" : "{\n";
    bool first = true;
    // For an array, items() gives the index as the key, so the key is written for objects only.
    for (const auto& [key, item] : value.items()) {
        out += first ? "" : ",\n";
        out += pad;
        if (value.is_object()) out += OrderedJson(key).dump() + ": ";
        out += render(item, indent + 2);
        first = false;
    }
    return out + "\n" + std::string(indent, ' ') + (value.is_array() ? "]" : "}");
}

// The lists about to be refilled may name links that are gone: the copy the engine reads goes
// without them, so a stale list never stops its own repair.
void dropChainLists(OrderedJson& object) {
    // This runs before the reader has checked the file, so a value of the wrong shape is passed
    // over here.
    if (!object.is_object()) return;
    if (object.contains("components") && object["components"].is_array()) {
        for (OrderedJson& component : object["components"]) {
            if (component.is_object() && component.value("type", "") == "ChainParent" &&
                component.contains("fields") && component["fields"].is_object()) {
                component["fields"].erase("allChains");
            }
        }
    }
    if (object.contains("children") && object["children"].is_array()) {
        for (OrderedJson& child : object["children"]) dropChainLists(child);
    }
}

// One file's pass: the written objects beside the objects the engine built from them.
class ChainListFiller {
public:
    // `file` is the name put in front of report lines. The report stream is held by reference and
    // must outlive the filler.
    ChainListFiller(std::string file, std::ostream& report)
        : file_(std::move(file)), report_(report) {}

    // Walks a written object and the object built from it together. A template's own children
    // come first in the built object, then the written ones.
    void visit(OrderedJson& written, kiln::SceneObject& built, const std::string& pointer) {
        fill(written, built, pointer);
        if (!written.contains("children")) return;
        OrderedJson& children = written["children"];
        const auto& builtChildren = built.node().children();
        // An instance with two template children and one written child has 3 built children, so 3
        // - 1 = 2 and written child 0 pairs with built child 2. Without a template the offset is
        // 0. This relies on one built child for each written one, in the same order.
        const std::size_t fromTemplate = builtChildren.size() - children.size();
        for (std::size_t i = 0; i < children.size(); ++i) {
            visit(children[i], builtChildren[fromTemplate + i]->object(),
                  pointer + "/children/" + std::to_string(i));
        }
    }

    // Must be called before visit: resolve searches these roots, and with none every link would be
    // reported as a problem.
    void setRoots(std::vector<kiln::SceneObject*> roots) { roots_ = std::move(roots); }
    bool ok() const { return ok_; }
    // Counts lists that were changed, not links.
    int changed() const { return changed_; }

private:
    void fill(OrderedJson& written, kiln::SceneObject& built, const std::string& pointer) {
        if (!written.contains("components")) return;
        OrderedJson& components = written["components"];
        // Positions in the written array, kept so that edits and report lines point at the right
        // entry among other component types.
        std::vector<std::size_t> entries;
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (components[i].value("type", "") == "ChainParent") entries.push_back(i);
        }
        // The written ChainParents are the last ones on the built object, after the template's.
        const std::vector<ChainParent*> parents = built.getComponents<ChainParent>();
        // If the template brings one ChainParent and the instance writes another, 2 - 1 = 1 and
        // the written entry pairs with parents[1].
        const std::size_t first = parents.size() - entries.size();
        for (std::size_t j = 0; j < entries.size(); ++j) {
            ChainParent& parent = *parents[first + j];
            // The engine read a copy without the old lists, so allChains has to be collected
            // before the loop below uses it.
            parent.GetAllChains();
            const std::string where = pointer + "/components/" + std::to_string(entries[j]);
            OrderedJson paths = OrderedJson::array();
            for (const kiln::Ref<ChainLink>& link : parent.allChains) {
                kiln::SceneObject& object = link->gameObject();
                // The path must lead back to this very object. Of two siblings called L under C,
                // C/L finds the first, so the second fails here.
                if (resolve(object.path()) != &object) {
                    problem(where + ": the link '" + object.path() +
                            "' shares its path with another object, so no reference can name it");
                    // Going on lets one run report all the clashes; the recorded problem already
                    // keeps the file from being written.
                    continue;
                }
                paths.push_back(object.path());
            }
            OrderedJson& entry = components[entries[j]];
            if (!entry.contains("fields")) entry["fields"] = OrderedJson::object();
            // A missing list counts as null, which differs from an empty array, so a parent
            // without links gets an explicit empty list once and is unchanged on the next run.
            if (entry["fields"].value("allChains", OrderedJson()) != paths) {
                entry["fields"]["allChains"] = paths;
                ++changed_;
                report_ << file_ << ": " << where << ": " << built.path() << " lists "
                        << paths.size() << " links\n";
            }
        }
    }

    // The object a reference with this path binds to: the first match, as scene loading does.
    kiln::SceneObject* resolve(const std::string& path) const {
        // "C/L" splits into the root name C and the rest L. A path without a slash names a root
        // itself.
        const auto slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (kiln::SceneObject* root : roots_) {
            // Only the first root with this name is searched; a later one of the same name is
            // never tried.
            if (root->name() != first) continue;
            if (slash == std::string::npos) return root;
            kiln::SceneNode* node = root->node().find(path.substr(slash + 1));
            return node ? &node->object() : nullptr;
        }
        return nullptr;
    }

    void problem(const std::string& line) {
        report_ << file_ << ": " << line << "\n";
        ok_ = false;
    }

    std::string file_;
    std::ostream& report_;
    std::vector<kiln::SceneObject*> roots_;
    bool ok_ = true;
    int changed_ = 0;
};

}  // namespace

bool fillChainLists(const std::filesystem::path& assetsRoot, const std::string& assetPath,
                    std::ostream& report) {
    registerAllTypesOnce();
    std::string error;
    const auto file = kiln::resolveAssetPath(assetsRoot, assetPath, error);
    if (!file) {
        report << error << "\n";
        return false;
    }
    const std::string name = kiln::assetDisplayName(assetPath);
    std::ifstream in(*file);
    if (!in) {
        report << name << ": cannot be read\n";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    OrderedJson written;
    try {
        written = OrderedJson::parse(text.str());
    } catch (const nlohmann::json::exception& parseError) {
        report << name << ": " << parseError.what() << "\n";
        return false;
    }
    // A template is read as a scene of its one object: its references name paths the same way.
    const bool isTemplate = written.is_object() && written.contains("object");
    // Points at the array to edit, inside `wrapped` or `written`, and stays null when the file is
    // neither a template nor a scene.
    OrderedJson* objects = nullptr;
    OrderedJson wrapped;
    if (isTemplate) {
        // The object is copied into the wrapper, so edits to it reach `written` only through the
        // copy back before writing.
        wrapped = OrderedJson{{"objects", OrderedJson::array({written["object"]})}};
        objects = &wrapped["objects"];
    } else if (written.is_object() && written.contains("objects")) {
        objects = &written["objects"];
    }

    kiln::EngineConfig config;
    config.assetsRoot = assetsRoot;
    kiln::Engine engine(config);
    engine.loadProjectSettings();
    // The old lists are removed from a copy because fill compares the new lists with those in
    // `written`; stripping them there would make each list look changed.
    OrderedJson toRead = isTemplate ? wrapped : written;
    if (toRead.contains("objects") && toRead["objects"].is_array()) {
        for (OrderedJson& object : toRead["objects"]) dropChainLists(object);
    }
    kiln::SceneFileReader reader(engine);
    // Dumping and parsing again turns the ordered JSON into the plain json type.
    const std::optional<std::vector<kiln::SceneObject*>> roots =
        reader.readSceneJson(nlohmann::json::parse(toRead.dump()), name);
    // Checked after reading, so a file of the wrong shape also gets whatever errors the reader
    // collected.
    if (!objects || !roots) {
        for (const std::string& problem : reader.errors()) report << problem << "\n";
        if (!objects) report << name << ": expected a scene or a template file\n";
        return false;
    }

    ChainListFiller filler(name, report);
    filler.setRoots(*roots);
    for (std::size_t i = 0; i < objects->size(); ++i) {
        // Roots pair with objects by index. A template's pointer starts at /object, its place in
        // the file, not at its place in the wrapper.
        filler.visit((*objects)[i], *(*roots)[i],
                     isTemplate ? "/object" : "/objects/" + std::to_string(i));
    }
    // Comes before the change count: one problem holds back the whole file, even if other lists
    // were already filled in memory.
    if (!filler.ok()) return false;
    // Returning here leaves a file with correct lists byte for byte as it was, even if its layout
    // is not the house style.
    if (filler.changed() == 0) return true;
    if (isTemplate) written["object"] = (*objects)[0];
    // Opening the stream empties the file, so the checks on its content have to come before this.
    std::ofstream out(*file);
    out << render(written, 0) << "\n";
    if (!out) {
        report << name << ": cannot be written\n";
        return false;
    }
    return true;
}

}  // namespace orbel_tools
