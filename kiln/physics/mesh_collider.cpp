/*
 * Fills a collider with the triangles of a mesh file, parsing the file only when PhysicsSystem has
 * no live mesh under the same path, and presents them as a convex or hollow shape.
 */
#include "kiln/physics/mesh_collider.h"

#include "kiln/assets/asset_path.h"
#include "kiln/assets/asset_reader.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/physics/mesh_file.h"
#include "kiln/physics/physics_system.h"

namespace kiln {

void MeshCollider::Awake() {
    if (!meshPath_.empty() && !mesh_) setMeshPath(meshPath_);
}

void MeshCollider::setMeshPath(std::string path) {
    meshPath_ = std::move(path);
    // Dropped before the lookup, so a failed read leaves no stale mesh behind, and the same path
    // is parsed afresh if nothing else holds the old mesh.
    mesh_.reset();
    const AssetReader& assets = engine().assets();
    const std::string where = "MeshCollider on '" + gameObject().path() + "': ";
    PhysicsSystem& physics = PhysicsSystem::of(engine());
    mesh_ = physics.sharedMesh(meshPath_);
    if (!mesh_) {
        std::string error;
        if (const auto text = assets.readText(meshPath_, error); !text) {
            log::error(where + error);
        } else if (mesh_ = parseMeshText(*text, assetDisplayName(meshPath_), error); !mesh_) {
            log::error(where + error);
        } else {
            physics.shareMesh(meshPath_, mesh_);
        }
    }
    shapeChanged();
}

ColliderShape MeshCollider::shape() const {
    return convex_ ? ColliderShape::convexMesh(mesh_) : ColliderShape::triangleMesh(mesh_);
}

}  // namespace kiln
