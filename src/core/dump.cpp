/*
 * Builds a JSON snapshot of the running engine from the top down: the engine state walks the
 * loaded scenes, each object is dumped in turn, and each object dumps its components. Field values
 * come from the type registry, so a component type needs no dump code here. Objects end up in one
 * flat list, tied together by scene path and parent name.
 */
#include "core/dump.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"

namespace pel {

Json DumpComponent(const Component& c) {
    const TypeInfo* t = c.typeInfo();
    // typeid on the reference yields the dynamic type, so a derived component is looked up as
    // itself, not as Component.
    if (!t) t = Registry::Get().Find(typeid(c));
    Json j = Json::object();
    j["type"] = t ? t->name : std::string("(unregistered)");
    j["enabled"] = c.enabled();
    if (t && t->selfConst) j["fields"] = Registry::DumpFields(*t, t->selfConst(&c));
    return j;
}

Json DumpObject(const GameObject& o) {
    Json j = Json::object();
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["scene"] = o.scene() ? o.scene()->path() : std::string();
    j["active"] = o.activeInHierarchy();
    j["parent"] = o.parent() ? Json(o.parent()->name()) : Json(nullptr);
    Vec3 p = o.position();
    j["position"] = Json::array({p.x, p.y, p.z});
    Json comps = Json::array();
    for (auto& c : o.components())
        if (!c->IsDestroyed()) comps.push_back(DumpComponent(*c));
    j["components"] = comps;
    return j;
}

Json DumpEngineState() {
    Engine& e = Engine::Get();
    Json j = Json::object();
    j["frame"] = e.time().frameCount;
    j["time"] = e.time().time;
    Json scenes = Json::array();
    for (int i = 0; i < e.sceneCount(); ++i) {
        Scene* s = e.GetSceneAt(i);
        scenes.push_back({{"path", s->path()}, {"active", s == e.activeScene()}});
    }
    j["scenes"] = scenes;
    Json objects = Json::array();
    for (int i = 0; i < e.sceneCount(); ++i)
        for (auto& o : e.GetSceneAt(i)->objects())
            if (!o->IsDestroyed()) objects.push_back(DumpObject(*o));
    j["objects"] = objects;
    Json log = Json::array();
    for (auto& m : Log::History()) log.push_back({{"type", LogTypeName(m.type)}, {"text", m.text}});
    j["log"] = log;
    return j;
}

}  // namespace pel
