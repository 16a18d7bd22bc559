/*
 * Tracks the current context in file-level variables that contextCreated and contextDestroyed
 * write and the other functions read.
 */
#include "kiln/render/gpu_context.h"

namespace kiln {

std::string_view glApiName(GlApi api) {
    return api == GlApi::Es30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

}  // namespace kiln

namespace kiln::gpu {

namespace {
std::uint32_t g_generation = 0;
bool g_available = false;
GlApi g_api = GlApi::Core33;
}  // namespace

void contextCreated(GlApi api) {
    ++g_generation;
    g_available = true;
    g_api = api;
}

void contextDestroyed() {
    // The generation stays: old handles are invalid now because nothing is available, and later
    // because the next context raises the count.
    g_available = false;
}

bool available() {
    return g_available;
}

std::uint32_t generation() {
    return g_generation;
}

GlApi api() {
    return g_api;
}

}  // namespace kiln::gpu
