#pragma once

// The OpenGL entry points: the generated GL 3.3 core loader on the desktop, the GLES 3.0 headers that WebGL 2
// implements in the browser build.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <glad/gl.h>
#endif
