/*
 * Swaps an intact pane for loose rigid bodies and back again. shatter computes the fragments,
 * hides the pane's own renderer and colliders, then builds one object per fragment and keeps a Ref
 * to each in pieces_. removePieces destroys those objects, while restore also clears the fragments
 * and the flag and shows the pane. The timed removal finds its method by the registered name
 * "RemovePieces", so describe, invoke and cancelInvoke must agree on that string.
 */
#include "kiln/fx/glass_pane.h"

#include <glm/geometric.hpp>

#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/fx/fragment_mesh.h"
#include "kiln/physics/collider.h"
#include "kiln/physics/collider_shape.h"
#include "kiln/physics/mesh_collider.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/render/mesh_renderer.h"
#include "kiln/render/render_fields.h"

namespace kiln {

void GlassPane::describe(TypeBuilder<GlassPane>& type) {
    type.field("size", &GlassPane::size)
        .field("thickness", &GlassPane::thickness)
        .field("pieces", &GlassPane::pieces)
        .field("density", &GlassPane::density)
        .field("force", &GlassPane::force)
        .field("destroyPieces", &GlassPane::destroyPieces)
        .field("destroyPiecesAfter", &GlassPane::destroyPiecesAfter)
        .field("pieceMaterial", &GlassPane::pieceMaterial)
        .field("seed", &GlassPane::seed)
        .method("RemovePieces", &GlassPane::removePieces)
        .method("Restore", &GlassPane::restore);
}

void GlassPane::showIntact(bool intact) {
    if (auto* renderer = gameObject().getComponent<MeshRenderer>()) renderer->setEnabled(intact);
    for (Collider* collider : gameObject().getComponents<Collider>()) collider->setEnabled(intact);
}

void GlassPane::shatter(glm::vec2 surfacePoint, glm::vec3 forceDirection) {
    if (shattered_) return;
    shattered_ = true;
    fragments_ = shatterPattern(size, surfacePoint, pieces, seed);
    std::shared_ptr<Material> material = pieceMaterial;
    if (!material) {
        if (auto* renderer = gameObject().getComponent<MeshRenderer>()) {
            material = renderer->sharedMaterial();
        }
    }
    // The pane's colliders go off before the first piece appears, since the pieces fill the same
    // space and would collide with them.
    showIntact(false);

    Engine& engine = gameObject().engine();
    SceneNode& pane = node();
    SceneNode* parent = pane.parent();
    const glm::vec3 impact = pane.transformPoint({surfacePoint, 0.0f});
    // Normalizing a zero vector would give NaN; a zero direction means no push, and the pieces
    // just drop.
    const glm::vec3 push = glm::dot(forceDirection, forceDirection) > 0
                               ? glm::normalize(forceDirection)
                               : glm::vec3(0);
    const float reach = glm::length(size) * 0.5f;
    for (const ShatterFragment& fragment : fragments_) {
        SceneObject& piece = engine.createObject(gameObject().name() + " piece", parent);
        piece.setLayer(gameObject().layer());
        // The mesh and hull are centred on the centroid, so putting the node there leaves each
        // piece exactly where it sat in the pane.
        piece.node().setPositionAndRotation(pane.transformPoint({fragment.centroid, 0.0f}),
                                            pane.rotation());
        piece.node().setLocalScale(parent ? pane.localScale() : pane.lossyScale());

        auto& renderer = piece.addComponent<MeshRenderer>();
        renderer.setMesh(fragmentMesh(fragment, thickness));
        renderer.setSharedMaterial(material);
        renderer.castShadows = false;

        // The hull has corner points but no triangles, so the collider is made convex before it
        // gets the mesh.
        auto hull = std::make_shared<TriangleMesh>();
        hull->vertices = fragmentHull(fragment, thickness);
        auto& collider = piece.addComponent<MeshCollider>();
        collider.setConvex(true);
        collider.setMesh(std::move(hull));

        auto& body = piece.addComponent<Rigidbody>();
        // Volume times density: 0.04 square metres at 0.04 thick and 2500 per cubic metre is 4 kg.
        // The floor of 5 grams keeps a sliver's mass above zero.
        body.setMass(std::max(0.005f, density * fragment.area * thickness));
        // Pieces near the blow fly off; those at the rim mostly drop.
        const float nearness =
            1.0f -
            std::min(1.0f, glm::distance(fragment.centroid, surfacePoint) / std::max(reach, 1e-3f));
        // The push falls from full force at the impact to a fifth at half the pane's diagonal. On
        // a 1 by 1 pane, a centroid 0.35 away has a nearness of about 0.5 and gets 0.6 of the
        // force. Acting at the impact and not at the piece's own centre, it also sets pieces
        // spinning.
        body.addForceAtPosition(push * force * (0.2f + 0.8f * nearness), impact,
                                ForceMode::Impulse);
        pieces_.emplace_back(&piece);
    }
    if (destroyPieces) invoke("RemovePieces", destroyPiecesAfter);
}

std::vector<SceneObject*> GlassPane::pieceObjects() const {
    std::vector<SceneObject*> alive;
    for (const Ref<SceneObject>& piece : pieces_) {
        if (SceneObject* object = piece.get()) alive.push_back(object);
    }
    return alive;
}

void GlassPane::removePieces() {
    for (SceneObject* piece : pieceObjects()) gameObject().engine().Destroy(*piece);
    pieces_.clear();
}

void GlassPane::restore() {
    // A removal still pending would hit the next set of pieces: shatter at 0 s, restore at 1 s and
    // shatter at 2 s would lose the new pieces at 3 s.
    cancelInvoke("RemovePieces");
    removePieces();
    fragments_.clear();
    shattered_ = false;
    showIntact(true);
}

}  // namespace kiln
