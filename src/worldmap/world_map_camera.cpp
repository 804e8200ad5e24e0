/*
 * Searches the objects tagged "MainCamera" for an enabled camera in the given object's scene; a
 * null object goes straight to Camera::main().
 */
#include "worldmap/world_map_camera.h"

#include "core/engine.h"
#include "core/scene2d/camera.h"

namespace pel {

Camera* WorldMapCamera(const GameObject* of) {
    if (of)
        for (GameObject* o : Engine::Get().FindAllWithTag("MainCamera"))
            if (o->scene() == of->scene())
                if (auto* c = o->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    return Camera::main();
}

}  // namespace pel
