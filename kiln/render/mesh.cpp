/*
 * Computes a mesh's bounds when it is built and creates its GL objects when its vertex array is
 * first asked for. The vertex array is then handed back for as long as its handle stays valid;
 * after that the CPU copy is uploaded again. Upload and release are const and change mutable
 * handles, so a const Mesh can be drawn.
 */
#include "kiln/render/mesh.h"

#include <cstddef>
#include <glm/common.hpp>

#include "kiln/render/gl.h"
#include "kiln/render/vertex_layout.h"

namespace kiln {

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)) {
    if (!vertices_.empty()) {
        // Starting from a real vertex keeps the origin out of the box: with x from 2 to 5,
        // starting at zero would give min.x = 0.
        bounds_.min = bounds_.max = vertices_.front().position;
        for (const Vertex& v : vertices_) {
            bounds_.min = glm::min(bounds_.min, v.position);
            bounds_.max = glm::max(bounds_.max, v.position);
        }
    }
}

Mesh::~Mesh() {
    release();
}

std::uint32_t Mesh::vertexArray() const {
    if (!vao_.valid()) upload();
    return vao_.id;
}

void Mesh::upload() const {
    GLuint vao = 0;
    GLuint buffers[2] = {0, 0};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(attrib::Position);
    glVertexAttribPointer(attrib::Position, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(attrib::Normal);
    glVertexAttribPointer(attrib::Normal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(attrib::Uv);
    glVertexAttribPointer(attrib::Uv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    // The vertex array records this binding, so it must be made before the vertex array is unbound
    // below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    vao_ = {vao, gpu::generation()};
    vbo_ = buffers[0];
    ibo_ = buffers[1];
}

void Mesh::release() const {
    // The buffers carry no generation of their own, so the vertex array's handle answers for all
    // three names.
    if (vao_.valid()) {
        GLuint vao = vao_.id;
        GLuint buffers[2] = {vbo_, ibo_};
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(2, buffers);
    }
    vao_ = {};
    vbo_ = ibo_ = 0;
}

}  // namespace kiln
