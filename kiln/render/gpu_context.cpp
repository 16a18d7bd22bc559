#include "kiln/render/gpu_context.h"

namespace kiln::gpu {

namespace {
std::uint32_t g_generation = 0;
bool g_available = false;
}  // namespace

void contextCreated() {
    ++g_generation;
    g_available = true;
}

void contextDestroyed() {
    g_available = false;
}

bool available() {
    return g_available;
}

std::uint32_t generation() {
    return g_generation;
}

}  // namespace kiln::gpu
