/*
 * Streams per-instance data into a GL buffer, describes it to the vertex array and issues the
 * counted draw. The buffer is filled first, then one of the two pointing functions aims the
 * attributes at a range of it, then drawInstanced draws from there. The pointing functions change
 * whichever vertex array is bound, so the mesh's own must be bound before them.
 */
#include "kiln/render/draw_calls.h"

#include <chrono>

#include "kiln/render/mesh.h"
#include "kiln/render/vertex_layout.h"

namespace kiln {

void uploadStream(GLuint buffer, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

// Neither GL 3.3 nor ES 3.0 can start a draw at a given instance, so the pointers are shifted
// instead: with 80-byte instances, first = 10 gives a base of 800 bytes.
void pointMeshInstances(GLuint buffer, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto base = first * sizeof(MeshInstance);
    for (unsigned i = 0; i < 4; ++i) {
        // A mat4 attribute takes four consecutive slots, one per column, 16 bytes apart.
        const unsigned slot = attrib::InstanceWorld + i;
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<const void*>(base + i * sizeof(glm::vec4)));
        // Divisor 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(slot, 1);
    }
    glEnableVertexAttribArray(attrib::InstanceColor);
    glVertexAttribPointer(attrib::InstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<const void*>(base + offsetof(MeshInstance, color)));
    glVertexAttribDivisor(attrib::InstanceColor, 1);
}

void pointQuadInstances(GLuint buffer, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto base = first * sizeof(QuadInstance);
    const unsigned slots[3] = {attrib::InstanceWorld, attrib::InstanceWorld + 1,
                               attrib::InstanceColor};
    const std::size_t offsets[3] = {offsetof(QuadInstance, a), offsetof(QuadInstance, b),
                                    offsetof(QuadInstance, color)};
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(slots[i]);
        glVertexAttribPointer(slots[i], 4, GL_FLOAT, GL_FALSE, sizeof(QuadInstance),
                              reinterpret_cast<const void*>(base + offsets[i]));
        glVertexAttribDivisor(slots[i], 1);
    }
    // Slots that pointMeshInstances enabled on the same vertex array would go on reading through
    // their old pointers, perhaps past the buffer's end.
    for (unsigned slot = attrib::InstanceWorld + 2; slot < attrib::InstanceColor; ++slot) {
        glDisableVertexAttribArray(slot);
    }
}

void drawInstanced(RenderStats& stats, const Mesh& mesh, int count, bool shadowPass) {
    const auto start = std::chrono::steady_clock::now();
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices().size()),
                            GL_UNSIGNED_INT, nullptr, count);
    // CPU time spent inside the GL call, not the time the GPU takes to draw.
    stats.driverSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++stats.drawCalls;
    if (shadowPass) ++stats.shadowDrawCalls;
    stats.instances += count;
    // Widened before multiplying: 50,000 triangles times 100,000 instances is 5 billion, too many
    // for a 32-bit int.
    stats.triangles += static_cast<long long>(mesh.triangleCount()) * count;
}

}  // namespace kiln
