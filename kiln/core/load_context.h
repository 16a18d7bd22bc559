// LoadContext: what a scene or template file's reader carries while it turns JSON into objects.
// It keeps the JSON path of the value being read, collects every problem as
// "<file>: <path>: <message>", and holds the references to bind once the whole tree exists.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kiln {

class Engine;
class Object;
class SceneObject;

class LoadContext {
public:
    LoadContext(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

    Engine& engine() const { return engine_; }
    const std::string& file() const { return file_; }

    // Records a problem at the current JSON path.
    void error(std::string_view message);
    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    // The JSON pointer of the value being read, e.g. "/objects/3/components/0/fields/speed".
    std::string pointer() const;

    // RAII step into a member or an element of the JSON being read.
    class Scope {
    public:
        Scope(LoadContext& context, std::string segment) : context_(context) {
            context_.path_.push_back(std::move(segment));
        }
        ~Scope() { context_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& context_;
    };
    Scope at(std::string_view key) { return Scope(*this, std::string(key)); }
    Scope at(std::size_t index) { return Scope(*this, std::to_string(index)); }

    // A reference by object path within the file, bound after the tree is complete. `bind`
    // receives the object and returns an error message, or an empty string when it bound.
    using Binder = std::function<std::string(SceneObject& target)>;
    void deferReference(std::string objectPath, Binder bind);

    // Binds every deferred reference against `resolve` (object path -> object), reporting
    // unknown paths and failed binds at the place they were written.
    void bindReferences(const std::function<SceneObject*(std::string_view)>& resolve);

private:
    struct Pending {
        std::string objectPath;
        std::string jsonPointer;
        Binder bind;
    };

    Engine& engine_;
    std::string file_;
    std::vector<std::string> path_;
    std::vector<std::string> errors_;
    std::vector<Pending> pending_;
};

// Remaps references from an original object tree to its copy while instantiating.
class CopyContext {
public:
    void add(const Object* original, Object* copy) { map_[original] = copy; }
    // The copy of `original` when it lies inside the copied tree, otherwise `original` itself.
    template <class T>
    T* remap(T* original) const {
        if (!original) return nullptr;
        auto found = map_.find(static_cast<const Object*>(original));
        return found == map_.end() ? original : static_cast<T*>(found->second);
    }
    Object* find(const Object* original) const {
        auto found = map_.find(original);
        return found == map_.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

}  // namespace kiln
