#pragma once
// The one place the renderer reaches OpenGL. Core functions up to 3.3 are linked straight from
// libOpenGL (GLVND), so no loader is needed and nothing here knows about the window system.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
