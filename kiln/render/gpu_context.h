// Which GL context the renderer's GPU objects belong to. Meshes and textures upload lazily and
// remember the context generation they were made in: a handle from an older (destroyed) context
// is neither used nor deleted, and the object uploads again in the new one.
#pragma once

#include <cstdint>
#include <string_view>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace kiln {

// The two kinds of context the renderer draws through: desktop OpenGL 3.3 core, and OpenGL ES 3.0
// (phones, and the desktop when asked). The renderer uses only calls both have; the shaders get
// the version and precision header of the context they compile in.
enum class GlApi { Core33, Es30 };

// ES 3.0 on phone platforms, GL 3.3 core everywhere else.
constexpr GlApi defaultGlApi() {
#if defined(__ANDROID__) || (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return GlApi::Es30;
#else
    return GlApi::Core33;
#endif
}

// "OpenGL 3.3 core" or "OpenGL ES 3.0", for log lines.
std::string_view glApiName(GlApi api);

}  // namespace kiln

namespace kiln::gpu {

// Called by whoever creates and destroys the GL context (the app shell's Window).
void contextCreated(GlApi api);
void contextDestroyed();

// True while a context made by contextCreated() is current on this thread.
bool available();
// Increases with every contextCreated(); 0 means "never uploaded".
std::uint32_t generation();
// The kind of the current (or last) context.
GlApi api();

// A GPU handle and the generation it belongs to.
struct Handle {
    std::uint32_t id = 0;
    std::uint32_t generation = 0;
    bool valid() const { return id != 0 && generation == gpu::generation() && available(); }
};

}  // namespace kiln::gpu
