// Private to the renderer's and the app shell's .cpp files: the GL entry points, linked directly
// from the system's GL dispatch library. The renderer calls only what OpenGL 3.3 core and OpenGL
// ES 3.0 both have, so on the desktop the same entry points drive either kind of context; phone
// builds compile against the ES 3.0 headers alone, which keeps desktop-only calls out of the
// renderer (the desktop build compiles the GL code that way too, as kiln_render_es_headers).
// Public headers never include this.
#pragma once

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#if defined(__ANDROID__) || defined(KILN_GL_ES_HEADERS)
#include <GLES3/gl3.h>
#elif defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
#include <OpenGLES/ES3/gl.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
