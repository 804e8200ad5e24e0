#include "environment/grid_generator.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/application.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/tween/easing.h"
#include "core/registry.h"
#include "core/render/mesh.h"
#include "core/scene2d/camera.h"
#include "core/scene_draw/mesh_renderer.h"
#include "core/tween/scene_tweens.h"
#include "environment/reflection.h"
#include "grid/utils.h"
#include "undo/camera_transition.h"

namespace pel {

PEL_REGISTER_COMPONENT(GridGenerator) {
    type.Field("xSize", &GridGenerator::xSize);
    type.Field("yDensityPerUnit", &GridGenerator::yDensityPerUnit);
    type.Field("zPos", &GridGenerator::zPos);
    type.Field("reflectionHeight", &GridGenerator::reflectionHeight);
    type.Field("reflectionMeshThickness", &GridGenerator::reflectionMeshThickness);
    type.Field("frequency1", &GridGenerator::frequency1);
    type.Field("frequency2", &GridGenerator::frequency2);
    type.Field("amp", &GridGenerator::amp);
    type.Field("amp2Multiplier", &GridGenerator::amp2Multiplier);
    type.Field("verticalPhaseMultiplier", &GridGenerator::verticalPhaseMultiplier);
    type.Field("horizontalPhaseMultiplier", &GridGenerator::horizontalPhaseMultiplier);
    type.Field("distanceFactor", &GridGenerator::distanceFactor);
    type.Field("distanceFactorFloor", &GridGenerator::distanceFactorFloor);
    type.Field("cam", &GridGenerator::cam);
    type.Field("camMain", &GridGenerator::camMain);
    type.Field("drop", &GridGenerator::drop);
    type.Field("swellEaseType", &GridGenerator::swellEaseType);
    type.Field("swellDuration", &GridGenerator::swellDuration);
    type.Field("swellStartHeight", &GridGenerator::swellStartHeight);
    type.Field("swellRepeats", &GridGenerator::swellRepeats);
    type.Field("swellHeightMultiplier", &GridGenerator::swellHeightMultiplier);
    type.State("isSwellPlaying", [](const GridGenerator& g) { return Json(g.isSwellPlaying); });
    type.State("waterLine", [](const GridGenerator& g) { return Json(g.reflectionHeight); });
}

float GridGenerator::waterLine() const {
    const CameraTransition* t = drop.get();
    if (!t || t->levelEndTransition) return reflectionHeight;
    return reflectionHeight - (t->position().y - t->endHeight);
}

void GridGenerator::OnCreate() {
    meshFilter_ = GetComponent<MeshRenderer>();
    if (Camera* c = cam.get()) {
        camSize = c->orthographicSize;
        camAspect = c->aspect();
    }
    reflectionHeightBase = reflectionHeight;
}

void GridGenerator::OnStart() {
    if (MeshRenderer* r = meshFilter_.get()) r->mesh().SetName("Procedural Grid");
}

void GridGenerator::OnDestroy() { swell_.Kill(); }

void GridGenerator::OnLateUpdate() {
    // The reflection camera takes the main camera's size first, so a zoom rebuilds the water at once.
    if (Reflection* r = GetComponent<Reflection>()) r->Sync();
    Camera* c = cam.get();
    GameObject* main = camMain.get();
    const float mainY = main ? main->position().y : 0.f;
    // The size of the whole view the reflection's target holds: a camera that draws only the lowest strip
    // of its target (Reflection) has a size that much smaller.
    const float viewSize = c ? c->orthographicSize / std::max(c->viewport.height, 1e-3f) : 0.f;
    if (c && (viewSize != camSize || c->aspect() != camAspect || c->position().y != camY || mainY != camMainY ||
              isSwellPlaying)) {
        camSize = viewSize;
        camAspect = c->aspect();
        camY = c->position().y;
        BuildMesh();
        camMainY = mainY;
        // The reflection camera's lower view edge goes onto the water line.
        const Vec3 p = c->position();
        c->gameObject()->SetPosition({p.x, waterLine() + c->orthographicSize + mainY, p.z});
    }
    if (!vertices.empty() && Application::framesAreDrawn) AnimateWaves(float(Time::time()));
    const Vec3 p = position();
    if (p.z != zPos) gameObject()->SetPosition({p.x, p.y, zPos});
}

void GridGenerator::BuildMesh() {
    ++builds_;
    MeshRenderer* r = meshFilter_.get();
    if (r) r->mesh().Clear();
    transform().SetLocalPosition({0, 0, 1});
    const int32_t xs = std::max(1, xSize);
    ySize = std::max(1, int32_t(std::ceil(reflectionMeshThickness * float(yDensityPerUnit))));
    const size_t count = size_t(xs + 1) * size_t(ySize + 1);
    vertices.assign(count, {});
    vertexOriginalPositions.assign(count, {});
    vertexWorldPositions.assign(count, {});
    std::vector<Vec2> uv(count);
    // How much of the reflection camera's view (from its lower edge up) is as deep as the water is thick.
    const float vScale = camSize != 0 ? reflectionMeshThickness / camSize * 0.5f : 0.f;
    for (int32_t i = 0, k = 0; i <= ySize; ++i)
        for (int32_t j = 0; j <= xs; ++j, ++k) {
            const Vec3 v{float(j) / float(xs) - 0.5f, float(i) / float(ySize) - 0.5f, 0};
            vertices[size_t(k)] = vertexOriginalPositions[size_t(k)] = v;
            uv[size_t(k)] = {float(j) / float(xs), float(i) / float(ySize) * vScale};
        }
    const float line = waterLine();
    transform().SetLocalPosition({0, line - 0.5f * reflectionMeshThickness, 1});

    const float top = camY + line, bottom = line - reflectionMeshThickness + camY;
    for (size_t k = 0; k < count; ++k) {
        const Vec3 w = transform().TransformPoint(vertices[k]);
        vertexWorldPositions[k] = {w.x, Utils::Map(vertices[k].y, 0.5f, -0.5f, bottom, top), w.z};
    }

    std::vector<int> triangles;
    triangles.reserve(size_t(xs) * size_t(ySize) * 6);
    for (int32_t row = 0; row < ySize; ++row)
        for (int32_t col = 0; col < xs; ++col) {
            const int c = row * (xs + 1) + col;
            triangles.insert(triangles.end(), {c, c + xs + 1, c + 1, c + 1, c + xs + 1, c + xs + 2});
        }
    if (r) {
        r->mesh().SetVertices(vertices);
        r->mesh().SetUVs(std::move(uv));
        r->mesh().SetTriangles(std::move(triangles));
    }
    TakeWavePhases();
}

void GridGenerator::AnimateWaves(float t) {
    // sin(phase + a) = sin(phase) cos(a) + cos(phase) sin(a): the phases' sines were taken when the mesh was
    // built, so a frame needs four sines in all instead of two per vertex.
    const float s1 = std::sin(t * frequency1), c1 = std::cos(t * frequency1);
    const float s2 = std::sin(t * frequency2), c2 = std::cos(t * frequency2);
    for (size_t k = 0; k < vertices.size(); ++k) {
        const Vec3 p = vertexOriginalPositions[k];
        const WavePhase& w = wavePhases_[k];
        vertices[k] = {p.x + w.amplitude * (w.sin1 * c1 + w.cos1 * s1) + w.amplitude2 * (w.sin2 * c2 + w.cos2 * s2), p.y, p.z};
    }
    if (MeshRenderer* r = meshFilter_.get()) r->mesh().SetVertices(vertices);
}

void GridGenerator::TakeWavePhases() {
    wavePhases_.assign(vertices.size(), {});
    const size_t columns = size_t(std::max(1, xSize)) + 1;
    if (vertices.size() % columns != 0) return;
    const size_t rows = vertices.size() / columns;
    const float line = waterLine();
    // A wave's phase is a row's part (its mirrored height) plus a column's part (its x): the sine of the sum
    // comes from the parts' sines and cosines, a few dozen of them instead of two per vertex. That holds
    // while every row has the same x in each column, as an unrotated view gives; otherwise each vertex
    // takes its own.
    bool separable = true;
    for (size_t k = columns; k < vertices.size() && separable; ++k)
        separable = vertexWorldPositions[k].x == vertexWorldPositions[k % columns].x;
    struct SinCos {
        float s1, c1, s2, c2;
    };
    auto sinCos = [](float phase) {
        return SinCos{std::sin(phase), std::cos(phase), std::sin(phase * 1.543f), std::cos(phase * 1.543f)};
    };
    std::vector<SinCos> columnParts(separable ? columns : 0);
    for (size_t j = 0; j < columnParts.size(); ++j) columnParts[j] = sinCos(vertexWorldPositions[j].x * horizontalPhaseMultiplier);
    for (size_t i = 0; i < rows; ++i) {
        const float wy = vertexWorldPositions[i * columns].y;
        const float rowPhase = (wy + camY) * verticalPhaseMultiplier;
        const SinCos r = sinCos(rowPhase);
        const float a = ((line - wy + camY) * distanceFactor + distanceFactorFloor) * amp;
        for (size_t j = 0; j < columns; ++j) {
            const size_t k = i * columns + j;
            const Vec3 p = vertexOriginalPositions[k];
            // The edge columns stay, so the ripples never open a gap at the view's sides.
            if (p.x < -0.49f || p.x > 0.49f) continue;
            SinCos v;
            if (separable) {
                // The phase by its parts, as rowPhase + 1.543 rowPhase likewise for the second wave.
                const SinCos& c = columnParts[j];
                v = {r.s1 * c.c1 + r.c1 * c.s1, r.c1 * c.c1 - r.s1 * c.s1, r.s2 * c.c2 + r.c2 * c.s2, r.c2 * c.c2 - r.s2 * c.s2};
            } else {
                v = sinCos(rowPhase + vertexWorldPositions[k].x * horizontalPhaseMultiplier);
            }
            wavePhases_[k] = {v.s1, v.c1, v.s2, v.c2, a, amp2Multiplier * a};
        }
    }
}

void GridGenerator::Swell() {
    swell_.Kill();
    TweenSequence s = Tweens().NewSequence();
    s.SetTarget(this, LifeToken());
    const float from = reflectionHeightBase, startHeight = reflectionHeight;
    std::optional<Ease> ease = EasingFromName(swellEaseType);
    if (!ease) {
        Log::Warning("GridGenerator on '" + gameObject()->name() + "': unknown easing '" + swellEaseType +
                     "' for the swell; using InOutSine");
        swellEaseType = "InOutSine";
        ease = Ease::InOutSine;
    }
    for (int32_t n = 0; n <= swellRepeats; ++n) {
        const float to = startHeight + swellStartHeight * std::pow(swellHeightMultiplier, float(n));
        Tween rise = Tweens()
                         .To([this] { return reflectionHeight; }, [this](float v) { reflectionHeight = v; }, to,
                             swellDuration)
                         .SetStartValue(from)
                         .SetEase(*ease)
                         .SetLoops(2, LoopType::Yoyo);
        rise.SetTarget(this, LifeToken());
        s.Append(rise);
    }
    s.AppendCallback([this] { EndSwell(); });
    swell_ = s;
    isSwellPlaying = true;
}

}  // namespace pel
