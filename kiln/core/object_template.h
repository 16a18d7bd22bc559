// ObjectTemplate: a stored object tree read from a template file under assets/. Its objects
// never come to life; Engine::instantiate copies them.
#pragma once

#include <string>

namespace kiln {

class SceneObject;

class ObjectTemplate {
public:
    ObjectTemplate(std::string assetPath, SceneObject& root)
        : assetPath_(std::move(assetPath)), root_(&root) {}

    const std::string& assetPath() const { return assetPath_; }
    // The stored tree; instantiate it with Engine::instantiate(template.root()).
    const SceneObject& root() const { return *root_; }

private:
    std::string assetPath_;
    SceneObject* root_;
};

}  // namespace kiln
