#pragma once
// Making an OpenGL 3.3 core context with SDL. Attributes must be set before the window is created.
#include <SDL.h>

#include <string>

namespace pel::sdl_gl {

// Asks for GL 3.3 core, double buffered, RGBA8, no depth buffer (draw order comes from sorting).
void SetContextAttributes();
// Creates and makes current a context for the window. Null on failure, with the reason in error
// (including a context older than 3.3).
SDL_GLContext CreateContext(SDL_Window* window, std::string& error);
void DestroyContext(SDL_GLContext ctx);

}  // namespace pel::sdl_gl
