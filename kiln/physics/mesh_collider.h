// MeshCollider: the triangles of a mesh, hollow, or with `convex` their convex hull. Hollow
// meshes suit static and kinematic geometry and the insides of moving shells; a convex hull
// suits anything that tumbles.
//
// The mesh comes from a file under assets/ ("mesh": "meshes/ramp.obj", a Wavefront OBJ file of
// which vertices and faces are read) or from code through setMesh.
#pragma once

#include <memory>
#include <string>

#include "kiln/physics/collider.h"

namespace kiln {

class MeshCollider : public Collider {
public:
    static void describe(TypeBuilder<MeshCollider>& type);

    bool convex() const { return convex_; }
    void setConvex(bool convex) {
        convex_ = convex;
        shapeChanged();
    }
    const std::string& meshPath() const { return meshPath_; }
    // Reads the mesh file now (once per file for the whole engine); a file that cannot be read
    // leaves the collider out of the simulation with one error line.
    void setMeshPath(std::string path);
    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const TriangleMesh> mesh) {
        mesh_ = std::move(mesh);
        shapeChanged();
    }

    ColliderShape shape() const override;
    void Awake() override;

private:
    std::string meshPath_;
    bool convex_ = false;
    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace kiln
