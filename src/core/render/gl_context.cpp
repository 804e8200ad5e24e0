/*
 * Keeps one process-wide record of whether a context is usable and which one it is, fed by the two
 * Notify calls. GPU objects compare their stored generation with it before using their GL names.
 */
#include "core/render/gl_context.h"

#include <cstdio>
#include <set>

#include "core/log.h"
#include "core/render/gl.h"

namespace pel::gl_context {
namespace {
struct State {
    bool available = false;
    uint32_t generation = 0;
    std::set<std::string> reported;
};
State& S() {
    static State s;
    return s;
}
std::string Str(GLenum name) {
    const GLubyte* s = glGetString(name);
    // glGetString returns null on an error, and building a std::string from null is undefined.
    return s ? reinterpret_cast<const char*>(s) : "";
}
}  // namespace

void NotifyCreated() {
    S().available = true;
    ++S().generation;
}
void NotifyDestroyed() { S().available = false; }
bool Available() { return S().available; }
uint32_t Generation() { return S().generation; }

GlInfo QueryInfo() {
    if (!Available()) return {};
    return {Str(GL_VENDOR), Str(GL_RENDERER), Str(GL_VERSION), Str(GL_SHADING_LANGUAGE_VERSION)};
}

bool CheckErrors(const char* where) {
    if (!Available()) return true;
    bool clean = true;
    // Each glGetError call returns and clears one flag, so several may be queued; the bound stops
    // an endless loop if errors keep coming.
    for (int i = 0; i < 16; ++i) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        clean = false;
        std::string msg = std::string("render: GL error 0x") + [&] {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04x", unsigned(e));
            return std::string(buf);
        }() + " at " + where;
        // insert reports whether the text is new, so an error repeated every frame is logged once.
        if (S().reported.insert(msg).second) Log::Warning(msg);
    }
    return clean;
}

}  // namespace pel::gl_context
