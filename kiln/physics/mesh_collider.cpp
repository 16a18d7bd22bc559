#include "kiln/physics/mesh_collider.h"

#include <map>

#include "kiln/assets/asset_path.h"
#include "kiln/core/engine.h"
#include "kiln/core/log.h"
#include "kiln/physics/mesh_file.h"

namespace kiln {

namespace {
// Mesh files already read, so that many colliders on one mesh share its triangles.
std::map<std::filesystem::path, std::weak_ptr<const TriangleMesh>>& readMeshes() {
    static std::map<std::filesystem::path, std::weak_ptr<const TriangleMesh>> meshes;
    return meshes;
}
}  // namespace

void MeshCollider::Awake() {
    if (!meshPath_.empty() && !mesh_) setMeshPath(meshPath_);
}

void MeshCollider::setMeshPath(std::string path) {
    meshPath_ = std::move(path);
    mesh_.reset();
    std::string error;
    auto file = resolveAssetPath(gameObject().engine().config().assetsRoot, meshPath_, error);
    if (file) {
        auto& cache = readMeshes();
        mesh_ = cache[*file].lock();
        if (!mesh_) {
            mesh_ = readMeshFile(*file, error);
            if (mesh_) cache[*file] = mesh_;
        }
    }
    if (!mesh_) {
        log::error("MeshCollider on '" + gameObject().path() + "': " + assetDisplayName(meshPath_) +
                   " " + error);
    }
    shapeChanged();
}

ColliderShape MeshCollider::shape() const {
    return convex_ ? ColliderShape::convexMesh(mesh_) : ColliderShape::triangleMesh(mesh_);
}

}  // namespace kiln
