/*
 * Compiles a fixed vertex stage with each shader's own fragment stage and keeps the program for
 * the current GL context. Use is the entry point: it compiles on first need or after a context
 * change, then makes the program current. Location caches uniform lookups for that program, so it
 * belongs after a successful Use. A failed compile is remembered and not tried again in the same
 * context.
 */
#include "core/render/shader.h"

#include "core/log.h"
#include "core/render/gl.h"
#include "core/render/gl_context.h"

namespace pel {

namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 _ViewProj;
uniform mat4 _Model;
out vec2 vUV;
out vec4 vColor;
void main() {
    gl_Position = _ViewProj * (_Model * vec4(aPos, 0.0, 1.0));
    vUV = aUV;
    vColor = aColor;
}
)";

GLuint CompileStage(GLenum kind, const std::string& src, const std::string& shaderName, bool& ok) {
    GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint status = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &status);
    if (!status) {
        char logText[2048] = {0};
        glGetShaderInfoLog(s, sizeof logText - 1, nullptr, logText);
        Log::Error("render: shader \"" + shaderName + "\" " + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " stage does not compile: " + logText);
        // The failure only sets a flag, so Compile goes on and errors in both stages are logged in
        // one go.
        ok = false;
    }
    return s;
}
}  // namespace

const char* Shader::VertexSource() { return kVertex; }

Shader::Shader(std::string name, std::string fragmentSource, std::vector<ShaderProperty> properties, BlendMode blend,
               bool readsScreen)
    : name_(std::move(name)), fragment_(std::move(fragmentSource)), properties_(std::move(properties)),
      blend_(blend), readsScreen_(readsScreen) {}

Shader::~Shader() {
    if (program_ && gl_context::Available() && generation_ == gl_context::Generation()) glDeleteProgram(program_);
}

bool Shader::Compile() {
    // Use gets here only with no program or one from another context, so the old name is dropped
    // without a delete.
    program_ = 0;
    locations_.clear();
    generation_ = gl_context::Generation();
    bool ok = true;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, kVertex, name_, ok);
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragment_, name_, ok);
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // GL only marks attached shaders for deletion; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint status = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &status);
    // After a compile error the link fails as well, so only a link failure on its own is logged.
    if (ok && !status) {
        char logText[2048] = {0};
        glGetProgramInfoLog(prog, sizeof logText - 1, nullptr, logText);
        Log::Error("render: shader \"" + name_ + "\" does not link: " + logText);
        ok = false;
    }
    if (!ok) {
        glDeleteProgram(prog);
        failed_ = true;
        return false;
    }
    program_ = prog;
    // glUniform1i writes to the program in use, so it must be current before the units are set.
    glUseProgram(program_);
    // Fixed texture units: 0 the sprite or main texture, 1 the screen copy, then material textures.
    GLint loc = glGetUniformLocation(program_, "_MainTex");
    if (loc >= 0) glUniform1i(loc, 0);
    loc = glGetUniformLocation(program_, "_GrabTexture");
    if (loc >= 0) glUniform1i(loc, 1);
    return true;
}

bool Shader::Use() {
    if (!gl_context::Available()) return false;
    if (program_ == 0 || generation_ != gl_context::Generation()) {
        // Without this, a broken shader would compile and log again on every draw.
        if (failed_ && generation_ == gl_context::Generation()) return false;
        failed_ = false;
        if (!Compile()) return false;
    }
    glUseProgram(program_);
    return true;
}

int Shader::Location(const std::string& uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    int loc = program_ ? glGetUniformLocation(program_, uniform.c_str()) : -1;
    // Missing uniforms are cached as -1 too; Compile clears the map, since locations belong to one
    // program.
    locations_.emplace(uniform, loc);
    return loc;
}

}  // namespace pel
