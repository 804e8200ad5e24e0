/*
 * Holds one vertex array with its vertex and index buffers, created on the first upload. Uploads
 * go through Create, which makes new objects when the stored context generation is out of date;
 * drawing takes Bind first, then DrawTriangles, which relies on the array still being bound.
 */
#include "core/render/gpu_geometry.h"

#include <cstddef>

#include "core/render/gl.h"
#include "core/render/gl_context.h"

namespace pel {

GpuGeometry::~GpuGeometry() { Release(); }

bool GpuGeometry::Valid() const { return vao_ != 0 && gl_context::Available() && generation_ == gl_context::Generation(); }

void GpuGeometry::Release() {
    // Names from an earlier context are dropped without a GL call, since the same numbers may
    // belong to other objects in the current one.
    if (Valid()) {
        GLuint b[2] = {vbo_, ibo_};
        glDeleteBuffers(2, b);
        GLuint a = vao_;
        glDeleteVertexArrays(1, &a);
    }
    vao_ = vbo_ = ibo_ = 0;
    vboCapacity_ = iboCapacity_ = 0;
}

void GpuGeometry::Create() {
    if (Valid()) return;
    vao_ = vbo_ = ibo_ = 0;
    vboCapacity_ = iboCapacity_ = 0;
    if (!gl_context::Available()) return;
    generation_ = gl_context::Generation();
    GLuint a = 0, b[2] = {0, 0};
    glGenVertexArrays(1, &a);
    glGenBuffers(2, b);
    vao_ = a;
    vbo_ = b[0];
    ibo_ = b[1];
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The index buffer binding is stored in the vertex array, so it must be bound while that array
    // is, and UploadIndices needs only the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised: colour bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

void GpuGeometry::UploadVertices(const std::vector<Vertex>& vertices, bool streaming) {
    Create();
    if (!Valid()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices.size() * sizeof(Vertex);
    // Streamed data reuses storage that is large enough: after 8000 bytes, an upload of 6000 is
    // written in place and the capacity stays 8000, while 9000 reallocates. Static data is always
    // reallocated.
    if (bytes > vboCapacity_ || !streaming) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), vertices.data(), streaming ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        vboCapacity_ = bytes;
    } else if (bytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
    }
    glBindVertexArray(0);
}

void GpuGeometry::UploadIndices(const std::vector<uint32_t>& indices) {
    Create();
    if (!Valid()) return;
    glBindVertexArray(vao_);
    const size_t bytes = indices.size() * sizeof(uint32_t);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(bytes), indices.data(), GL_STATIC_DRAW);
    iboCapacity_ = bytes;
    glBindVertexArray(0);
}

void GpuGeometry::Upload(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices, bool streaming) {
    UploadVertices(vertices, streaming);
    UploadIndices(indices);
}

bool GpuGeometry::Bind() {
    if (!Valid()) return false;
    glBindVertexArray(vao_);
    return true;
}

void GpuGeometry::DrawTriangles(uint32_t firstIndex, uint32_t indexCount) {
    if (indexCount == 0) return;
    glDrawElements(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(uintptr_t(firstIndex) * sizeof(uint32_t)));
}

}  // namespace pel
