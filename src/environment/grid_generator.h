#pragma once
// The water below every level: a grid mesh that shows the reflection camera's picture of the strip just
// above the water line, upside down below it, and ripples by shifting its vertices sideways with two sine
// waves whose amplitude grows with depth. The object is a child of the main camera; `Reflection` on the
// same object stretches the unit grid across the view and flips it.
//
// The mesh is rebuilt only when a camera's size, aspect or height changes, or while a swell plays (the
// water line then follows the swell's tween); the waves move the vertices every frame.
#include <cstdint>
#include <string>
#include <vector>

#include "core/math.h"
#include "core/object.h"
#include "core/tween/tween.h"

namespace pel {

class Camera;
class CameraTransition;
class MeshRenderer;

class GridGenerator : public Component {
public:
    // ---- set on the scene object ----
    int32_t xSize = 1;                 // quads across
    int32_t yDensityPerUnit = 1;       // rows per world unit of thickness
    float zPos = 0;                    // world z forced on the object every frame
    float reflectionHeight = 0;        // the water line, relative to the main camera's y
    float reflectionMeshThickness = 1; // depth of the water below the line, world units
    float frequency1 = 0, frequency2 = 0;  // time frequencies of the two waves
    float amp = 0;                     // wave amplitude factor (in units of the view's width)
    float amp2Multiplier = 0;          // weight of the second wave
    float verticalPhaseMultiplier = 0, horizontalPhaseMultiplier = 0;  // phase per world unit of y and x
    float distanceFactor = 0, distanceFactorFloor = 0;  // amplitude growth with depth, and its base
    Ref<Camera> cam;                   // the reflection camera
    Ref<GameObject> camMain;           // the main camera
    // The camera rig's level-begin drop. The water hangs from the camera, so while the rig is above its
    // resting height the line is held that much lower: the water stays at its resting world height and
    // the level never comes down under it.
    Ref<CameraTransition> drop;
    std::string swellEaseType = "InOutSine";  // easing of each rise and fall, by name
    float swellDuration = 1;           // seconds per rise and per fall
    float swellStartHeight = 0;        // height of the first rise
    int32_t swellRepeats = 0;          // number of further rises
    float swellHeightMultiplier = 1;   // each further rise is this much of the one before

    // ---- computed ----
    int32_t ySize = 0;
    float reflectionHeightBase = 0;    // reflectionHeight as it was at creation
    std::vector<Vec3> vertices;
    std::vector<Vec3> vertexOriginalPositions;
    std::vector<Vec3> vertexWorldPositions;  // world x and z, and the mirrored y the waves are phased by
    float camSize = 0, camAspect = 0, camY = 0;
    float camMainY = 0;
    bool isSwellPlaying = false;

    // The rise and fall of the water line: up by swellStartHeight and back, then swellRepeats more times,
    // each rise swellHeightMultiplier times the one before.
    void Swell();
    void EndSwell() { isSwellPlaying = false; }
    // The water line as drawn, relative to the main camera's y: reflectionHeight, held down during the drop.
    float waterLine() const;
    // How many times the mesh has been built.
    uint64_t buildCount() const { return builds_; }

    void OnCreate() override;
    void OnStart() override;
    // After every per-frame call and tween, so that the water follows the camera and the swell of this
    // very frame.
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void BuildMesh();
    void AnimateWaves(float time);
    void TakeWavePhases();

    // Per vertex: the sines and cosines of both waves' phases, and both amplitudes (0 on the edge columns).
    struct WavePhase {
        float sin1 = 0, cos1 = 0, sin2 = 0, cos2 = 0, amplitude = 0, amplitude2 = 0;
    };
    std::vector<WavePhase> wavePhases_;

    Ref<MeshRenderer> meshFilter_;
    TweenSequence swell_;
    uint64_t builds_ = 0;
};

}  // namespace pel
