#pragma once
// The camera that shows the world map. On the way back from a level the level-common scene, with its
// own main camera, stays loaded for the map's first frames, and the first main camera found may be that
// one, which is about to go: the map's pieces take the main camera of their own scene when it has one.
namespace pel {

class Camera;
class GameObject;

// The first active main camera in `of`'s scene, else the main camera.
Camera* WorldMapCamera(const GameObject* of);

}  // namespace pel
