// Private to the renderer's and the app shell's .cpp files: the OpenGL 3.3 core entry points,
// linked directly from the system's GL dispatch library. Public headers never include this.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
