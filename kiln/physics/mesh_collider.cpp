#include "kiln/physics/mesh_collider.h"

#include <map>

#include "kiln/assets/asset_path.h"
#include "kiln/assets/asset_reader.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/physics/mesh_file.h"

namespace kiln {

namespace {
// Mesh files already read, so that many colliders on one mesh share its triangles.
// Keyed by the asset source and the path.
std::map<std::string, std::weak_ptr<const TriangleMesh>>& readMeshes() {
    static std::map<std::string, std::weak_ptr<const TriangleMesh>> meshes;
    return meshes;
}
}  // namespace

void MeshCollider::Awake() {
    if (!meshPath_.empty() && !mesh_) setMeshPath(meshPath_);
}

void MeshCollider::setMeshPath(std::string path) {
    meshPath_ = std::move(path);
    mesh_.reset();
    const AssetReader& assets = gameObject().engine().assets();
    const std::string where = "MeshCollider on '" + gameObject().path() + "': ";
    auto& cached = readMeshes()[assets.key() + "\n" + meshPath_];
    mesh_ = cached.lock();
    if (!mesh_) {
        std::string error;
        if (const auto text = assets.readText(meshPath_, error); !text) {
            log::error(where + error);
        } else if (mesh_ = parseMeshText(*text, assetDisplayName(meshPath_), error); !mesh_) {
            log::error(where + error);
        } else {
            cached = mesh_;
        }
    }
    shapeChanged();
}

ColliderShape MeshCollider::shape() const {
    return convex_ ? ColliderShape::convexMesh(mesh_) : ColliderShape::triangleMesh(mesh_);
}

}  // namespace kiln
