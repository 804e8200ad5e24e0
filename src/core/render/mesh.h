#pragma once
// A triangle mesh from vertex, texture-coordinate, colour and triangle lists, in mesh-local units. The
// lists may be replaced every frame (water ripples, screen-space UVs); the GPU copy follows on next draw.
#include <cstdint>
#include <string>
#include <vector>

#include "core/math.h"
#include "core/render/gpu_geometry.h"

namespace pel {

class Mesh {
public:
    explicit Mesh(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    // Empties every list.
    void Clear();
    void SetVertices(std::vector<Vec3> v);
    void SetUVs(std::vector<Vec2> uv);
    void SetColors(std::vector<Color> c);
    // Three indices per triangle, into the vertex list.
    void SetTriangles(std::vector<int> t);

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int triangleCount() const { return int(triangles_.size() / 3); }

    // Bounds of the vertices in mesh space (x, y).
    Rect bounds() const;
    // Bounds after a transform (world bounds of a renderer).
    Rect TransformedBounds(const struct Affine2& xf) const;

    // GPU copy, uploaded when a list changed. Missing UVs read (0, 0) and missing colours white;
    // triangles naming vertices that do not exist are dropped (and reported once).
    GpuGeometry& gpu();
    uint32_t indexCount();
    uint64_t version() const { return version_; }

private:
    void Touch() { ++version_; }
    std::string name_;
    std::vector<Vec3> vertices_;
    std::vector<Vec2> uv_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    uint64_t version_ = 1, uploadedVersion_ = 0;
    uint64_t trianglesVersion_ = 1, uploadedTrianglesVersion_ = 0;
    uint32_t indexCount_ = 0;
    uint32_t uploads_ = 0;
    bool reportedBadTriangles_ = false;
    GpuGeometry gpu_;
    std::vector<Vertex> scratch_;
    std::vector<uint32_t> indexScratch_;
};

}  // namespace pel
