/*
 * Prepares the GL attributes that SDL reads when it makes a window, then creates that window's
 * context and turns down one that is too old. The calls go in order: SetContextAttributes, window
 * creation, CreateContext, and finally DestroyContext.
 */
#include "sdl/sdl_gl_context.h"

#include "core/render/gl.h"

namespace pel::sdl_gl {

void SetContextAttributes() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

SDL_GLContext CreateContext(SDL_Window* window, std::string& error) {
    SDL_GLContext ctx = SDL_GL_CreateContext(window);
    if (!ctx) {
        error = SDL_GetError();
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(window, ctx) != 0) {
        // The message is copied before the delete, since a later SDL call may replace it.
        error = SDL_GetError();
        SDL_GL_DeleteContext(ctx);
        return nullptr;
    }
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // 3.2 fails on its minor number, while 4.0 passes because the minor only counts when the major
    // is 3.
    if (major < 3 || (major == 3 && minor < 3)) {
        error = "OpenGL " + std::to_string(major) + "." + std::to_string(minor) + " is older than 3.3";
        SDL_GL_DeleteContext(ctx);
        return nullptr;
    }
    return ctx;
}

void DestroyContext(SDL_GLContext ctx) {
    if (ctx) SDL_GL_DeleteContext(ctx);
}

}  // namespace pel::sdl_gl
