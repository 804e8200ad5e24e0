#pragma once
// Vertex and index buffers on the GPU with the shared vertex layout. Made lazily in the current
// context and remade if the context changed. Copies start empty: a copied mesh or tile layer uploads
// its own buffers.
#include <cstdint>
#include <vector>

#include "core/render/vertex.h"

namespace pel {

class GpuGeometry {
public:
    GpuGeometry() = default;
    ~GpuGeometry();
    GpuGeometry(const GpuGeometry&) {}
    GpuGeometry& operator=(const GpuGeometry&) { return *this; }

    // Replaces the contents. Streams (usage hint) when the data changes every frame.
    void Upload(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices, bool streaming);
    // Uploads vertices only; indices stay as they were.
    void UploadVertices(const std::vector<Vertex>& vertices, bool streaming);
    void UploadIndices(const std::vector<uint32_t>& indices);
    // True when the buffers exist in the current context (false after a context change).
    bool Valid() const;
    // Binds the vertex array; returns false when there is nothing to draw with.
    bool Bind();
    void DrawTriangles(uint32_t firstIndex, uint32_t indexCount);

private:
    void Create();
    void Release();
    uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
    uint32_t generation_ = 0;
    size_t vboCapacity_ = 0, iboCapacity_ = 0;
};

}  // namespace pel
