#pragma once
// Tracks whether an OpenGL context is current, so GPU objects can be made lazily and freed safely.
// Textures, meshes and shaders keep their pixels and vertices on the CPU and upload on first use; each
// upload remembers the context generation, so after a context is lost and remade everything re-uploads
// instead of using names that belong to a dead context.
#include <cstdint>
#include <string>

namespace pel {

struct GlInfo {
    std::string vendor, renderer, version, shadingLanguage;
};

namespace gl_context {

// Called by the window code right after it made a context current, and before destroying it.
void NotifyCreated();
void NotifyDestroyed();

// True while a context made by the window is alive and current.
bool Available();
// Increases every time a new context is made; 0 while none was ever made.
uint32_t Generation();

// Reads the driver strings of the current context (empty when none).
GlInfo QueryInfo();

// Logs (once per distinct message) any pending GL errors, naming where they were seen. Returns true when
// there was none.
bool CheckErrors(const char* where);

}  // namespace gl_context
}  // namespace pel
