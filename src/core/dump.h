#pragma once
// The state dump of the headless mode: every loaded scene, every object with its components' fields
// (through the field registry) and the log.
#include "core/json.h"

namespace pel {

class GameObject;
class Component;

Json DumpComponent(const Component& c);
Json DumpObject(const GameObject& o);
// frame, time, scenes, objects and log. Game layers add their own sections (the grid map) to the result.
Json DumpEngineState();

}  // namespace pel
