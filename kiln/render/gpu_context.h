// Which GL context the renderer's GPU objects belong to. Meshes and textures upload lazily and
// remember the context generation they were made in: a handle from an older (destroyed) context
// is neither used nor deleted, and the object uploads again in the new one.
#pragma once

#include <cstdint>

namespace kiln::gpu {

// Called by whoever creates and destroys the GL context (the app shell's Window).
void contextCreated();
void contextDestroyed();

// True while a context made by contextCreated() is current on this thread.
bool available();
// Increases with every contextCreated(); 0 means "never uploaded".
std::uint32_t generation();

// A GPU handle and the generation it belongs to.
struct Handle {
    std::uint32_t id = 0;
    std::uint32_t generation = 0;
    bool valid() const { return id != 0 && generation == gpu::generation() && available(); }
};

}  // namespace kiln::gpu
