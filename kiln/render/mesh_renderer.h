// MeshRenderer: draws a mesh with a material at its object's node. The designer sets the shared
// material; material() gives this renderer its own copy on first use, so changes made through
// it (cracks on one glass ball) leave every other user of the shared material alone.
// Switching the component off hides the mesh. When the mesh first comes into a camera's view
// (and again after each time it left every view) the object's components get OnBecameVisible.
#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "kiln/core/component.h"

namespace kiln {

class Material;
class Mesh;
template <class C>
class TypeBuilder;

class MeshRenderer final : public Component {
public:
    // Scene fields: "mesh", "material", "castShadows", "color".
    static void describe(TypeBuilder<MeshRenderer>& type);

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    // The material as the designer set it, shared with other renderers.
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    // Replaces the shared material and drops this renderer's own copy.
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: a copy of the shared one made on the first call (nullptr
    // when there is no shared material). Drawing uses it from then on.
    const std::shared_ptr<Material>& material();
    // Gives this renderer `material` as its own.
    void setMaterial(std::shared_ptr<Material> material);
    bool hasOwnMaterial() const { return instance_ != nullptr; }
    // What is drawn: the own copy if there is one, else the shared material.
    const Material* drawnMaterial() const;

    bool castShadows = true;
    glm::vec4 color{1.0f};  // multiplies the material's colour for this renderer only

    // Whether some camera saw it in the last frame drawn.
    bool isVisible() const { return visible_; }

    void OnEnable() override;
    void OnDisable() override;

    // Engine side: records this frame's visibility; true when it has just become visible.
    bool updateVisibility(bool seen);

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> sharedMaterial_;
    std::shared_ptr<Material> instance_;
    bool visible_ = false;
};

}  // namespace kiln
