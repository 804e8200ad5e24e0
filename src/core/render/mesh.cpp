/*
 * Holds a mesh's lists on the CPU and copies them to GPU buffers lazily. Each setter replaces one
 * list and raises version_, and those that affect index validity raise trianglesVersion_ too.
 * gpu() compares both with the versions last uploaded, so several edits between draws cost one
 * upload and a UV or colour change does not resend the indices.
 */
#include "core/render/mesh.h"

#include <algorithm>

#include "core/log.h"
#include "core/render/affine2.h"

namespace pel {

void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    Touch();
    ++trianglesVersion_;
}

void Mesh::SetVertices(std::vector<Vec3> v) {
    vertices_ = std::move(v);
    Touch();
    // Index validity depends on the vertex count.
    ++trianglesVersion_;
}
void Mesh::SetUVs(std::vector<Vec2> uv) {
    uv_ = std::move(uv);
    Touch();
}
void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    Touch();
}
void Mesh::SetTriangles(std::vector<int> t) {
    triangles_ = std::move(t);
    Touch();
    ++trianglesVersion_;
}

Rect Mesh::bounds() const { return TransformedBounds(Affine2{}); }

Rect Mesh::TransformedBounds(const Affine2& xf) const {
    if (vertices_.empty()) {
        // With no vertices the result is a zero-size rectangle at the transform's origin, not the
        // inverted extremes used below.
        Vec2 o = xf.translation();
        return {o.x, o.y, 0, 0};
    }
    // Starts inside out so that the first vertex sets all four edges.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec3& v : vertices_) {
        Vec2 p = xf.Apply({v.x, v.y});
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

GpuGeometry& Mesh::gpu() {
    // A buffer that is not valid yet needs both uploads, whatever the version numbers say.
    const bool fresh = !gpu_.Valid();
    if (fresh || uploadedVersion_ != version_) {
        scratch_.resize(vertices_.size());
        for (size_t i = 0; i < vertices_.size(); ++i) {
            Vertex& o = scratch_[i];
            o.x = vertices_[i].x;
            o.y = vertices_[i].y;
            // The UV and colour lists may be shorter than the vertex list; vertices past their end
            // take the defaults.
            o.u = i < uv_.size() ? uv_[i].x : 0.f;
            o.v = i < uv_.size() ? uv_[i].y : 0.f;
            o.color = i < colors_.size() ? Rgba8::FromColor(colors_[i]) : Rgba8{255, 255, 255, 255};
        }
        // A mesh rewritten again and again (ripples) streams; one built once stays put.
        gpu_.UploadVertices(scratch_, ++uploads_ > 2);
        if (fresh || uploadedTrianglesVersion_ != trianglesVersion_) {
            indexScratch_.clear();
            const size_t n = vertices_.size();
            size_t bad = 0;
            // Stops before an incomplete last triangle: with 7 indices it handles those at 0 to 2
            // and 3 to 5 and ignores the one at 6.
            for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
                const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
                // The sign is tested before the cast, since a negative int turned into size_t
                // becomes a huge number.
                if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n) {
                    ++bad;
                    continue;
                }
                indexScratch_.insert(indexScratch_.end(), {uint32_t(a), uint32_t(b), uint32_t(c)});
            }
            // The flag is never reset, so a mesh whose triangles are rewritten each frame logs at
            // most one such warning in its life.
            if ((bad || triangles_.size() % 3) && !reportedBadTriangles_) {
                reportedBadTriangles_ = true;
                Log::Warning("render: mesh \"" + name_ + "\" has " + std::to_string(bad) +
                             " triangles naming missing vertices" +
                             (triangles_.size() % 3 ? " and a triangle list not a multiple of 3" : "") +
                             "; they are not drawn");
            }
            gpu_.UploadIndices(indexScratch_);
            indexCount_ = uint32_t(indexScratch_.size());
            uploadedTrianglesVersion_ = trianglesVersion_;
        }
        uploadedVersion_ = version_;
    }
    return gpu_;
}

uint32_t Mesh::indexCount() {
    // Brings the buffers up to date first, because indexCount_ is only set during an index upload
    // and excludes dropped triangles.
    gpu();
    return indexCount_;
}

}  // namespace pel
