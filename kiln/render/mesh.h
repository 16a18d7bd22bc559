// Mesh: triangles with positions, normals and texture coordinates, kept on the CPU and uploaded
// to the GPU the first time it is drawn (so meshes can be built with no GL context at all).
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "kiln/render/gpu_context.h"

namespace kiln {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

// An axis-aligned box in the mesh's own space.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
};

class Mesh {
public:
    // `indices` are triangles (three per face, counter-clockwise seen from outside).
    Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    const Bounds& bounds() const { return bounds_; }

    // Renderer use: the vertex array of this mesh in the current context, uploading on first
    // call. Needs a current GL context.
    std::uint32_t vertexArray() const;

private:
    void upload() const;
    void release() const;

    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    mutable gpu::Handle vao_;
    mutable std::uint32_t vbo_ = 0;
    mutable std::uint32_t ibo_ = 0;
};

}  // namespace kiln
