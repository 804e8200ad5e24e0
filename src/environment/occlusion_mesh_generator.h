#pragma once
// Light shafts or rain falling into the level from above at a slowly swaying slant, cut by the sharp
// slanted shadows of every caster cell. Rays at the current slant start from the corners of the caster
// cells; those that reach the top of the level become lines, and consecutive lines are stitched into a
// strip of quads that covers exactly the space the light or rain reaches. The mesh is drawn by the
// MeshRenderer on the same object, whose material scrolls the texture.
//
// The mesh is rebuilt only when its inputs change: the caster set (that is, the map's solid cells), the
// slant after rounding to a tenth of a degree, the view's left and right edges, and (with a parallax
// scroll) the camera's x. The texture's scroll with time runs in the material, so a still frame costs a
// few comparisons and no rebuild.
//
// Vertices are world positions taken into the object's own space; the object normally stands at the
// origin, its z placing the effect among the level's layers.
#include <cstdint>
#include <vector>

#include "core/math.h"
#include "core/object.h"

namespace pel {

class Camera;
class MeshRenderer;
class ShadowCasters;

class OcclusionMeshGenerator : public Component {
public:
    // One kept ray.
    struct Line {
        float index = 0;   // x where the ray leaves the top: the sort key and the texture's u
        Vec2 vtxStart;     // lower end: where the ray, traced back from the corner, meets a caster or a limit
        Vec2 vtxEnd;       // upper end: where the ray leaves the level at the top
        Vec2 vtxMid;       // the grazed corner, when hasVtxMid
        bool hasVtxMid = false;
    };

    // ---- set on the scene object ----
    int32_t limitHeightMax = 13;     // top of the level for rays
    int32_t limitHeightMin = -9;     // bottom of the level for rays
    float rayAngle = 20;             // mean slant from the vertical, degrees, positive leaning right
    float swayAmount = 20;           // amplitude of the sway, degrees
    float swaySpeed = 0.4f;          // radians per second of game time
    Vec2 uvVelocity{-0.4f, 0};       // texture scroll per second
    float uvParallaxAmount = 0;      // texture scroll per unit of camera x
    // Texture repeats per unit of u (one per world unit across) and per unit of v (one over the level's
    // height): the size of the art on screen.
    Vec2 uvScale{1, 1};

    float currentRayAngle = 0;       // the slant used this frame (after rounding)
    Ref<MeshRenderer> meshFilter;    // on the same object
    Ref<ShadowCasters> sc;           // on this object or a parent
    Ref<Camera> cam;                 // the main camera, looked up when missing
    float camLeft = 0, camRight = 0; // world x of the view's edges this frame
    std::vector<Line> lines;         // this frame's lines, sorted by index
    int32_t linesCapacity = 20;      // largest line-list capacity seen
    std::vector<Vec3> vertices;
    std::vector<Vec2> uvs;

    // A random point on the lower edge of a random quad of the mesh; the origin, with one warning until
    // the mesh has vertices again, when it has none.
    Vec2 GetHotspot();
    // The same, false (and the warning) when the mesh has no vertices.
    bool TryGetHotspot(Vec2& out);
    // The next crossing of a cell border along a ray.
    static Vec2 Step(Vec2 pos, Vec2 dir);
    // Traces one ray from a cell corner and appends a Line when it reaches the top of the level.
    void Ray(Vec2 current, Vec2 dir);
    static bool SortByIndex(const Line& l1, const Line& l2) { return l1.index < l2.index; }
    // The slant after rounding to x.x5 degrees and moving off the angles whose rays run exactly through
    // further cell corners or along cell borders.
    static float QuantiseAngle(float degrees);

    // Brings the mesh up to date for the given game time: what the per-frame call does.
    void Generate(double time);
    // How many times the lines and the mesh have been rebuilt.
    uint64_t rebuildCount() const { return rebuilds_; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void GenerateLines(float angle);
    void ReachScreenEdges();
    void GenerateMesh();
    void ApplyScroll();
    bool IsCaster(Vec2 p) const;

    std::vector<Line> rawLines_;  // the lines before they were stretched to the view's edges
    uint64_t linesCasterVersion_ = 0;
    float linesAngle_ = 0;
    bool haveRawLines_ = false;
    float meshCamLeft_ = 0, meshCamRight_ = 0, meshParallax_ = 0;
    bool haveMesh_ = false;
    uint64_t rebuilds_ = 0;
    bool warnedNoVertices_ = false;
    Vec2 appliedScroll_{0, 0};
    bool scrollApplied_ = false;
};

}  // namespace pel
