// GlassPane: a flat sheet of glass that shatters into rigid fragments. The pane lies in its
// node's local x-y plane, `size` wide and high and `thickness` deep, centred on the node; the
// object's own renderer and colliders show and hold the intact pane.
//
// Shatter hides them and puts a piece for every fragment in its place, as a body of glass that
// falls, tumbles and collides, pushed along the force direction, hardest near the point of
// impact. With destroyPieces on, the pieces go away destroyPiecesAfter seconds later.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/fx/shatter_pattern.h"

namespace kiln {

class Material;

class GlassPane : public Component {
public:
    static void describe(TypeBuilder<GlassPane>& type);

    glm::vec2 size{1.0f, 1.0f};  // metres, in the node's x and y
    float thickness = 0.04f;     // metres
    int pieces = 24;
    float density = 2500.0f;  // kg per cubic metre
    float force = 2.0f;       // impulse in newton-seconds at the point of impact
    bool destroyPieces = false;
    float destroyPiecesAfter = 3.0f;  // seconds
    // What the pieces are drawn with; none: the material of the pane's own renderer.
    std::shared_ptr<Material> pieceMaterial;
    std::uint32_t seed = 1;

    // Breaks the pane at `surfacePoint` (pane coordinates, metres from its centre) pushing the
    // pieces along the world direction `forceDirection`. A broken pane does not break again.
    void shatter(glm::vec2 surfacePoint, glm::vec3 forceDirection);
    bool isShattered() const { return shattered_; }
    // The pieces still alive.
    std::vector<SceneObject*> pieceObjects() const;
    // The fragments of the last shatter, in pane coordinates.
    const std::vector<ShatterFragment>& fragments() const { return fragments_; }
    // The intact pane again, without pieces.
    void restore();

private:
    void removePieces();
    void showIntact(bool intact);

    bool shattered_ = false;
    std::vector<ShatterFragment> fragments_;
    std::vector<Ref<SceneObject>> pieces_;
};

}  // namespace kiln
