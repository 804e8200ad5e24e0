/*
 * Fills the open space between shadow casters with a mesh of slanted quads, as seen along rays at
 * a swaying angle. Generate drives it every frame: it casts rays from caster corners into
 * rawLines_, copies them to lines, moves the outermost ones past the view's sides and joins
 * neighbours into quads. Rays are cast again only when the casters or the snapped angle change,
 * and the mesh is rebuilt only after that or a camera change. Hotspots are read back from the
 * vertices of the last mesh built.
 */
#include "environment/occlusion_mesh_generator.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/render/material.h"
#include "core/render/mesh.h"
#include "core/scene2d/camera.h"
#include "core/scene_draw/mesh_renderer.h"
#include "environment/shadow_casters.h"
#include "grid/map.h"

namespace pel {

PEL_REGISTER_COMPONENT(OcclusionMeshGenerator) {
    type.CellField("limitHeightMax", &OcclusionMeshGenerator::limitHeightMax);
    type.CellField("limitHeightMin", &OcclusionMeshGenerator::limitHeightMin);
    type.Field("rayAngle", &OcclusionMeshGenerator::rayAngle);
    type.Field("swayAmount", &OcclusionMeshGenerator::swayAmount);
    type.Field("swaySpeed", &OcclusionMeshGenerator::swaySpeed);
    type.Field("uvVelocity", &OcclusionMeshGenerator::uvVelocity);
    type.Field("uvParallaxAmount", &OcclusionMeshGenerator::uvParallaxAmount);
    type.Field("uvScale", &OcclusionMeshGenerator::uvScale);
    type.State("currentRayAngle", [](const OcclusionMeshGenerator& g) { return Json(g.currentRayAngle); });
    type.State("lines", [](const OcclusionMeshGenerator& g) { return Json(g.lines.size()); });
}

namespace {

// Caps the borders crossed each way. A forward trace still short of a height limit after 50 steps
// yields no line.
constexpr int kMaxSteps = 50;
constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Squared, because GenerateMesh only compares distances.
float Dist2(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// The distance, as a multiple of the direction's component, to the next cell border (odd coordinate) along
// one axis; a whole cell from a point on a border.
float BorderDistance(float p, float d) {
    const float b = float(Map::blockSize);
    // The result carries the sign of d. With a block size of 2, p = 0 gives u = 0.5 and so 1 or
    // -1; p = 1 lies on a border and gives 2 or -2, so a trace never stalls there.
    const float u = (p + 1) / b;
    return d > 0 ? (std::floor(u + 1) - u) * b : (std::ceil(u - 1) - u) * b;
}

}  // namespace

void OcclusionMeshGenerator::OnCreate() {
    meshFilter = GetComponent<MeshRenderer>();
    sc = gameObject()->GetComponentInParent<ShadowCasters>();
}

void OcclusionMeshGenerator::OnStart() {
    if (MeshRenderer* r = meshFilter.get()) r->mesh().SetName("Occlusion Mesh");
}

void OcclusionMeshGenerator::OnUpdate() { Generate(Time::time()); }

// Uses sc unchecked, so it may run only after Generate's test for it.
bool OcclusionMeshGenerator::IsCaster(Vec2 p) const { return sc->ShadowCasterAt(p); }

float OcclusionMeshGenerator::QuantiseAngle(float degrees) {
    const float tenths = RoundHalfEven(degrees * 10);
    // Snapping holds a slow sway on one angle for several frames, so the lines can be reused:
    // 12.34 becomes 123 tenths, then 12.35.
    float angle = tenths * 0.1f + 0.05f;
    const float a = std::fabs(angle);
    // Near 0, 45 and 26.6 degrees a ray would run along cell borders or straight through corners,
    // so it is turned a little further: 45 becomes 45.05, then 45.3.
    if (std::fabs(a - 45) <= 0.1f || std::fabs(a - 26.6f) <= 0.1f || a < 0.1f) angle += 0.25f;
    return angle;
}

Vec2 OcclusionMeshGenerator::Step(Vec2 pos, Vec2 dir) {
    const bool movesX = dir.x != 0, movesY = dir.y != 0;
    if (!movesX && !movesY) return pos;
    // Each move as the distance along the ray (in units of dir), so the two compare directly.
    const float tx = movesX ? BorderDistance(pos.x, dir.x) / dir.x : INFINITY;
    const float ty = movesY ? BorderDistance(pos.y, dir.y) / dir.y : INFINITY;
    // The nearer border wins. From (1, 1) along (0.6, 0.8) with a block size of 2, tx is 3.33 and
    // ty 2.5, so the point moves to (2.5, 3).
    if (tx < ty) return {pos.x + BorderDistance(pos.x, dir.x), pos.y + dir.y * tx};
    return {pos.x + dir.x * ty, pos.y + BorderDistance(pos.y, dir.y)};
}

// Traces from one corner and stores a line only if the forward trace meets a height limit before a
// caster.
void OcclusionMeshGenerator::Ray(Vec2 current, Vec2 dir) {
    const float len = dir.Length();
    dir = len < 0.00001f ? Vec2{0, 0} : dir / len;
    const Vec2 side{dir.y, -dir.x};  // one unit to the right of the ray

    // A corner on a silhouette edge: the ray just behind it is in the open, and exactly one side is solid.
    const bool grazing = !IsCaster(current - dir * 0.01f) && (IsCaster(current + side) != IsCaster(current - side));
    Vec2 lower = current;
    // Open space goes on behind a grazing corner, so its line starts further back; any other line
    // starts at the corner itself.
    if (grazing) {
        const float w = float(ShadowCasters::ScanWidth());
        for (int i = 0; i < kMaxSteps; ++i) {
            if (IsCaster(lower - dir * 0.0005f)) break;
            lower = Step(lower, Vec2{-dir.x, -dir.y});
            if (std::fabs(lower.x) >= w || lower.y >= float(limitHeightMax) || lower.y <= float(limitHeightMin)) break;
        }
    }

    Vec2 upper = current;
    bool reachedLimit = false;
    for (int i = 0; i < kMaxSteps; ++i) {
        // After a step the point lies on a border, so the test looks a hair ahead into the cell
        // being entered.
        if (IsCaster(upper + dir * 0.0005f)) break;
        upper = Step(upper, dir);
        if (upper.y >= float(limitHeightMax) || upper.y <= float(limitHeightMin)) {
            reachedLimit = true;
            break;
        }
    }
    if (!reachedLimit) return;

    const Vec2 drop{0, 0.125f};
    Line l;
    // The upper end's x orders the lines and later becomes their texture coordinate.
    l.index = upper.x;
    l.vtxStart = lower - drop;
    l.vtxEnd = upper - drop;
    l.hasVtxMid = grazing;
    l.vtxMid = grazing ? current - drop : Vec2{};
    rawLines_.push_back(l);
}

void OcclusionMeshGenerator::GenerateLines(float angle) {
    const float rad = angle * kDegToRad;
    // The angle is measured from straight up, and positive angles lean right.
    const Vec2 dir{std::sin(rad), std::cos(rad)};
    rawLines_.clear();
    rawLines_.reserve(size_t(linesCapacity));
    const int32_t b = Map::blockSize;
    for (const Vec2i c : sc->GetShadowCasters()) {
        const bool left = sc->ShadowCasterAtCell({c.x - b, c.y});
        const bool above = sc->ShadowCasterAtCell({c.x, c.y + b});
        const bool upperLeft = sc->ShadowCasterAtCell({c.x - b, c.y + b});
        const bool upperRight = sc->ShadowCasterAtCell({c.x + b, c.y + b});
        const float x0 = float(c.x - 1), x1 = float(c.x + 1), y0 = float(c.y - 1), y1 = float(c.y + 1);
        // A corner shared with a solid left neighbour is left to that neighbour, whose upper right
        // corner is the same point.
        if (!left && !above && !upperLeft) Ray({x0, y1}, dir);
        if (!above && !upperRight) Ray({x1, y1}, dir);
        // Lower corners count only on the side the rays lean to. One buried against a solid right
        // neighbour is dropped in Ray, whose first look ahead lands in that cell.
        if (dir.x > 0) Ray({x1, y0}, dir);
        if (dir.x < 0 && !left) Ray({x0, y0}, dir);
    }
    linesCapacity = std::max(linesCapacity, int32_t(rawLines_.capacity()));
    // GenerateMesh joins each line to the next, so this order decides the quads.
    std::sort(rawLines_.begin(), rawLines_.end(), SortByIndex);
}

// Slides the outermost lines outwards so the mesh leaves no gap at the view's sides: with camLeft
// at -10 and a rightmost point at -8, the first line moves by -2. It must work on the copy in
// lines, since rawLines_ is reused for other camera positions.
void OcclusionMeshGenerator::ReachScreenEdges() {
    auto shift = [](Line& l, float dx) {
        l.index += dx;
        l.vtxStart.x += dx;
        l.vtxEnd.x += dx;
        l.vtxMid.x += dx;
    };
    if (!lines.empty()) {
        Line& first = lines.front();
        float most = std::max(first.vtxStart.x, first.vtxEnd.x);
        if (first.hasVtxMid) most = std::max(most, first.vtxMid.x);
        if (most > camLeft) shift(first, camLeft - most);
    }
    if (lines.size() >= 2) {
        Line& last = lines.back();
        float least = std::min(last.vtxStart.x, last.vtxEnd.x);
        if (last.hasVtxMid) least = std::min(least, last.vtxMid.x);
        if (least < camRight) shift(last, camRight - least);
    }
}

void OcclusionMeshGenerator::GenerateMesh() {
    vertices.clear();
    uvs.clear();
    std::vector<int> triangles;
    const float a = std::fmod((cam ? cam->position().x : 0.f) * uvParallaxAmount, 40.f);
    const float height = float(limitHeightMax - limitHeightMin);
    const Transform& xf = transform();
    auto local = [&xf](Vec2 w) {
        const Vec3 p = xf.InverseTransformPoint({w.x, w.y, xf.position().z});
        return Vec3{p.x, p.y, 0};
    };
    for (size_t k = 0; k + 1 < lines.size(); ++k) {
        const Line& l = lines[k];
        const Line& n = lines[k + 1];
        const float d = Dist2(l.vtxStart, n.vtxStart);
        Vec2 ll = l.vtxStart, lr = n.vtxStart;
        // A corner point nearer to the other line's start replaces the far start, giving a shorter
        // lower edge. At most one side is swapped.
        if (l.hasVtxMid && Dist2(l.vtxMid, n.vtxStart) < d) ll = l.vtxMid;
        else if (n.hasVtxMid && Dist2(n.vtxMid, l.vtxStart) < d) lr = n.vtxMid;
        const float f = height != 0 ? (ll.y - float(limitHeightMin)) / height : 0;
        const int m = int(vertices.size()) + 4;
        // Each quad owns four vertices, in the order lower left, upper left, upper right, lower
        // right, which TryGetHotspot relies on. Both ends of a line share one u, so the texture
        // follows the rays.
        vertices.insert(vertices.end(), {local(ll), local(l.vtxEnd), local(n.vtxEnd), local(lr)});
        uvs.insert(uvs.end(), {{(a + l.index) * uvScale.x, f * uvScale.y},
                               {(a + l.index) * uvScale.x, uvScale.y},
                               {(a + n.index) * uvScale.x, uvScale.y},
                               {(a + n.index) * uvScale.x, f * uvScale.y}});
        triangles.insert(triangles.end(), {m - 4, m - 3, m - 1, m - 3, m - 2, m - 1});
    }
    if (MeshRenderer* r = meshFilter.get()) {
        Mesh& mesh = r->mesh();
        mesh.Clear();
        mesh.SetVertices(vertices);
        mesh.SetUVs(uvs);
        mesh.SetTriangles(std::move(triangles));
    }
    // Lets the warning in TryGetHotspot sound again the next time the mesh is empty.
    if (!vertices.empty()) warnedNoVertices_ = false;
}

void OcclusionMeshGenerator::ApplyScroll() {
    MeshRenderer* r = meshFilter.get();
    if (!r) return;
    // The time part of the texture scroll runs in the material, in texture repeats per second.
    const Vec2 scroll{uvVelocity.x * uvScale.x, uvVelocity.y * uvScale.y};
    // The flag makes the first call send its values even if they equal the initial appliedScroll_.
    if (scrollApplied_ && scroll == appliedScroll_) return;
    Material& m = r->materialInstance();
    m.SetFloat("_ScrollX", scroll.x);
    m.SetFloat("_ScrollY", scroll.y);
    appliedScroll_ = scroll;
    scrollApplied_ = true;
}

void OcclusionMeshGenerator::Generate(double time) {
    if (!cam) cam = Camera::main();
    if (Camera* c = cam.get()) {
        const float half = c->orthographicSize * c->aspect();
        camLeft = c->position().x - half;
        camRight = camLeft + 2 * half;
    }
    currentRayAngle = rayAngle + swayAmount * float(std::sin(time * double(swaySpeed)));
    ApplyScroll();
    if (!sc) return;

    sc->Refresh();
    bool linesChanged = false;
    // With no casters the previous raw lines are kept and the angle stays unsnapped.
    if (!sc->GetShadowCasters().empty()) {
        currentRayAngle = QuantiseAngle(currentRayAngle);
        if (!haveRawLines_ || sc->version() != linesCasterVersion_ || currentRayAngle != linesAngle_) {
            GenerateLines(currentRayAngle);
            haveRawLines_ = true;
            linesCasterVersion_ = sc->version();
            linesAngle_ = currentRayAngle;
            linesChanged = true;
        }
    }
    const float parallax = std::fmod((cam ? cam->position().x : 0.f) * uvParallaxAmount, 40.f);
    // Any camera move rebuilds the mesh from the kept raw lines, without new rays. A new input to
    // GenerateMesh must join this test, or its changes wait for the next rebuild.
    if (!linesChanged && haveMesh_ && camLeft == meshCamLeft_ && camRight == meshCamRight_ && parallax == meshParallax_)
        return;
    lines = rawLines_;
    ReachScreenEdges();
    GenerateMesh();
    haveMesh_ = true;
    meshCamLeft_ = camLeft;
    meshCamRight_ = camRight;
    meshParallax_ = parallax;
    ++rebuilds_;
}

// Picks a quad at random, whatever its width, then a point along its lower edge. With no quads it
// gives the origin and false, and warns once.
bool OcclusionMeshGenerator::TryGetHotspot(Vec2& out) {
    const size_t quads = vertices.size() / 4;
    if (quads == 0) {
        if (!warnedNoVertices_) {
            warnedNoVertices_ = true;
            Log::Warning("Occlusion mesh has no vertices.");
        }
        out = {0, 0};
        return false;
    }
    Random& rng = Engine::Get().random();
    const size_t q = size_t(rng.Range(0, int(quads)));
    const float t = rng.Range(0.f, 1.f);
    // Back to world space: the lower edge runs from the quad's first vertex to its fourth.
    const Transform& xf = transform();
    const Vec3 ll = xf.TransformPoint(vertices[q * 4]), lr = xf.TransformPoint(vertices[q * 4 + 3]);
    out = Vec2{ll.x + t * (lr.x - ll.x), ll.y + t * (lr.y - ll.y)};
    return true;
}

// Drops the result flag, so the origin may also mean that there is no mesh.
Vec2 OcclusionMeshGenerator::GetHotspot() {
    Vec2 p;
    TryGetHotspot(p);
    return p;
}

}  // namespace pel
