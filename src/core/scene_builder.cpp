/*
 * Turns parsed object declarations into live scene objects, and copies live ones. A build runs in
 * two passes: Make creates the objects and components and queues the field blocks, then
 * ApplyFields parses the values, when the objects they may refer to exist. Errors are collected
 * along the way, and a build that added one is rolled back, so none of its objects stay in the
 * scene. Components reach the engine only in Commit, after both passes. Clone keeps the same order
 * with live objects as its source, while BuildDataAsset fills an asset that belongs to no scene.
 */
#include "core/scene_builder.h"

#include <deque>
#include <functional>
#include <unordered_map>

#include "core/assets.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"

namespace pel {
namespace {

// Depth grows by one on entering a template, not for ordinary children, so this limits instances
// within templates and ends the recursion of a template that contains itself.
constexpr int kMaxTemplateDepth = 16;

// The names one file can refer to with @Name or @Parent/Child.
struct Scope {
    std::vector<GameObject*> objects;                        // in creation order
    // Kept apart from the live name because an instance can rename a template's root: if the root
    // "Robot" becomes "Boss", @Robot inside the template file still finds it.
    std::unordered_map<GameObject*, std::string> declared;  // name given in this file
    // The first segment is looked up among this file's objects and each later one among the direct
    // children of the object found so far. For "Robot/Arm" that is the first "Robot" created in
    // this scope, then its first child "Arm". Objects inside an instance are not in the outer
    // scope's list, so the outer file reaches them through the instance's name. Null when a
    // segment has no match.
    GameObject* Resolve(const std::string& path) const {
        size_t start = 0;
        GameObject* cur = nullptr;
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            GameObject* next = nullptr;
            if (!cur) {
                for (auto* o : objects)
                    if (NameOf(o) == seg) {
                        next = o;
                        break;
                    }
            } else {
                for (auto* ch : cur->children())
                    if (NameOf(ch) == seg) {
                        next = ch;
                        break;
                    }
            }
            if (!next) return nullptr;
            cur = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return cur;
    }
    std::string NameOf(GameObject* o) const {
        auto it = declared.find(o);
        // Objects this file did not declare, such as the children inside an instance, go by their
        // live name.
        return it == declared.end() ? o->name() : it->second;
    }
};

// One component block waiting for its fields to be parsed. It points into the parsed file and into
// a Scope, so both must stay alive and in place until ApplyFields has run.
struct PendingFields {
    Component* component;
    const ComponentDecl* decl;
    std::string file;
    const Scope* scope;
};

class Build : public LoadContext {
public:
    Build(Scene& scene, std::vector<DataError>& errors) : scene_(scene), errors_(errors) {}

    // A scope is current only while ApplyFields runs; at other times nothing resolves.
    GameObject* ResolveObject(const std::string& path) override { return current_ ? current_->Resolve(path) : nullptr; }
    std::shared_ptr<Object> LoadAsset(const std::string& path, std::type_index type) override {
        return Assets::Get().Data(path, type);
    }
    void Error(int line, const std::string& message) override { errors_.push_back({file_, line, message}); }
    void Warning(int line, const std::string& message) override { Log::Warning(DataError{file_, line, message}.ToString()); }
    bool CheckPath(const std::string& kind, const std::string& path) override {
        // Only template paths are checked for a file; other kinds are accepted here.
        if (kind == "template") return Assets::Get().FileExists(path + ".template");
        return true;
    }

    // Counts only errors added after SetErrorBase, since the caller's list may already hold some
    // from elsewhere.
    bool failed() const { return errors_.size() > errorBase_; }
    void SetFile(std::string f) { file_ = std::move(f); }

    // Creates the object and its subtree depth first, parents before children. A failing part
    // records an error and the walk goes on, so one build can report several problems; the caller
    // then checks failed().
    GameObject* Make(const ObjectDecl& d, GameObject* parent, Scope& scope, int depth) {
        if (d.kind == ObjectDecl::Kind::Instance) return MakeInstance(d, parent, scope, depth);
        GameObject* o = NewObject(d.name, parent);
        scope.objects.push_back(o);
        scope.declared[o] = d.name;
        ApplyHeader(d, o);
        for (auto& c : d.components) AddOrAmend(o, c, scope);
        for (auto& ch : d.children) {
            if (ch.kind == ObjectDecl::Kind::Override) {
                Error(ch.line, "'child' overrides belong inside an instance");
                continue;
            }
            Make(ch, o, scope, depth);
        }
        return o;
    }

    // Parses the queued blocks in the order they were queued. A template's blocks come before
    // those of the instance that uses it, so with volume 1 in the template and 0.5 in the
    // instance, 0.5 is written last and stands. Fields the instance does not name keep the
    // template's value.
    void ApplyFields() {
        for (auto& p : pending_) {
            // Each block brings back its own file and scope, so that errors name the right file
            // and an @Name is looked up where it was written.
            file_ = p.file;
            current_ = p.scope;
            const TypeInfo* t = p.component->typeInfo();
            void* self = t->self(p.component);
            for (auto& f : p.decl->fields) {
                const FieldInfo* fi = t->FindField(f.name);
                if (!fi || !fi->parse) {
                    Error(f.line, "unknown field '" + f.name + "' on " + t->name);
                    continue;
                }
                fi->parse(self, f.value, *this);
            }
        }
        current_ = nullptr;
    }

    // Components go to the engine only once the whole build has succeeded.
    void Commit() {
        for (auto* o : created_)
            for (auto& c : o->components()) Engine::Get().RegisterComponent(c.get());
    }

    // Removes the objects of this build from the scene and frees them; objects that were there
    // before stay.
    void Rollback() {
        // Detaching comes before freeing: the parent may be an object outside this build, and it
        // would be left with a pointer to a deleted child.
        for (auto* o : created_) o->DetachFromParentForRollback();
        auto& objs = SceneObjects();
        std::erase_if(objs, [&](auto& up) {
            for (auto* o : created_)
                if (o == up.get()) return true;
            return false;
        });
        created_.clear();
    }

    const std::vector<GameObject*>& created() const { return created_; }
    std::deque<Scope>& scopes() { return scopes_; }
    void SetErrorBase() { errorBase_ = errors_.size(); }

private:
    std::vector<std::unique_ptr<GameObject>>& SceneObjects();

    GameObject* NewObject(const std::string& name, GameObject* parent);

    // Only values that are present are applied. An instance that gives just a position therefore
    // keeps the tag, rotation and scale of its template.
    void ApplyHeader(const ObjectDecl& d, GameObject* o) {
        if (d.tag) o->SetTag(*d.tag);
        if (d.active) o->SetActiveWhileConstructing(*d.active);
        if (d.position) o->transform().SetLocalPosition(*d.position);
        if (d.rotation) o->transform().SetLocalRotationZ(*d.rotation);
        if (d.scale) o->transform().SetLocalScale(*d.scale);
    }

    // A block for a type the object already has amends that component instead of adding a second
    // one. This is how an instance changes its template's components, and it means that two blocks
    // of one type on an object end up in the same component.
    void AddOrAmend(GameObject* o, const ComponentDecl& c, const Scope& scope) {
        const TypeInfo* t = Registry::Get().Find(c.type);
        if (!t || !t->createComponent) {
            Error(c.line, "unknown component type '" + c.type + "'");
            return;
        }
        Component* target = nullptr;
        for (auto& existing : o->components())
            if (existing->typeInfo() == t) target = existing.get();
        if (!target) {
            auto comp = t->createComponent();
            target = o->AttachWhileConstructing(std::move(comp), t);
        }
        // A block that is not marked disabled leaves the enabled state as it was.
        if (c.disabled) target->SetEnabledWhileConstructing(false);
        pending_.push_back({target, &c, file_, &scope});
    }

    // Builds the template's root in a scope of its own, then applies the instance's name, header,
    // components and children on top. Returns null, with the error recorded, when the template
    // can't be used.
    GameObject* MakeInstance(const ObjectDecl& d, GameObject* parent, Scope& outer, int depth) {
        if (depth >= kMaxTemplateDepth) {
            Error(d.line, "templates nest too deep (a template that contains itself?)");
            return nullptr;
        }
        auto file = Assets::Get().Template(d.templatePath);
        if (!file) {
            Error(d.line, "no template '" + d.templatePath + "' (or it is broken; see above)");
            return nullptr;
        }
        if (file->objects.size() != 1) {
            Error(d.line, "template '" + d.templatePath + "' must hold exactly one root object");
            return nullptr;
        }
        std::string outerFile = file_;
        // scopes_ is a deque because growing it at the end leaves references valid: `outer` and
        // the scope pointers in pending_ refer to its elements.
        scopes_.emplace_back();
        Scope& inner = scopes_.back();
        file_ = file->fileName;
        // The queued fields point at declarations inside this file, so the build shares its
        // ownership until it ends.
        keepAlive_.push_back(file);
        GameObject* root = Make(file->objects[0], parent, inner, depth + 1);
        // Errors from here on concern the instance block, which stands in the outer file.
        file_ = outerFile;
        if (!root) return nullptr;
        // Without a name of its own the instance keeps the one from the template, as it does when
        // made by Instantiate.
        if (!d.name.empty()) root->SetName(d.name);
        outer.objects.push_back(root);
        // The root is now known in two scopes: by its template name in the inner one and by its
        // final name here.
        outer.declared[root] = root->name();
        ApplyOverride(d, root, outer, depth);
        return root;
    }

    // Applies a declaration to an object that already exists. 'child' overrides are followed down
    // to their targets, and other children are created as new objects under `o`. The scope is that
    // of the file holding the instance, so references in overrides resolve there.
    void ApplyOverride(const ObjectDecl& d, GameObject* o, Scope& scope, int depth) {
        ApplyHeader(d, o);
        for (auto& c : d.components) AddOrAmend(o, c, scope);
        for (auto& ch : d.children) {
            if (ch.kind == ObjectDecl::Kind::Override) {
                GameObject* target = FindByPath(o, ch.name);
                if (!target) {
                    Error(ch.line, "the instance has no child '" + ch.name + "'");
                    continue;
                }
                ApplyOverride(ch, target, scope, depth);
            } else {
                Make(ch, o, scope, depth);
            }
        }
    }

    // Walks a path such as "Arm/Hand" down from `root`, one FindChild per segment, and gives null
    // as soon as one is not found.
    static GameObject* FindByPath(GameObject* root, const std::string& path) {
        GameObject* cur = root;
        size_t start = 0;
        while (cur && start <= path.size()) {
            size_t slash = path.find('/', start);
            cur = cur->FindChild(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return cur;
    }

    Scene& scene_;
    std::vector<DataError>& errors_;
    size_t errorBase_ = 0;
    std::string file_;
    const Scope* current_ = nullptr;
    std::vector<GameObject*> created_;
    std::vector<PendingFields> pending_;
    std::deque<Scope> scopes_;
    std::vector<std::shared_ptr<const DataFile>> keepAlive_;
};

}  // namespace

// Friend access lives in a named class; these forward to it.
struct SceneBuilderAccess {
    static std::vector<std::unique_ptr<GameObject>>& Objects(Scene& s) { return s.objects_; }
    static GameObject* NewObject(Scene& s, const std::string& name, GameObject* parent) {
        auto obj = std::make_unique<GameObject>(name, &s);
        GameObject* raw = obj.get();
        // The object stays marked as under construction while it is being put together.
        raw->constructing_ = true;
        s.objects_.push_back(std::move(obj));
        // Both directions of the link are set here, parent to child and child to parent.
        if (parent) {
            raw->parent_ = parent;
            parent->children_.push_back(raw);
        }
        return raw;
    }
};

std::vector<std::unique_ptr<GameObject>>& Build::SceneObjects() { return SceneBuilderAccess::Objects(scene_); }

GameObject* Build::NewObject(const std::string& name, GameObject* parent) {
    GameObject* o = SceneBuilderAccess::NewObject(scene_, name, parent);
    created_.push_back(o);
    return o;
}

// Builds a whole file into `scene`. On failure it returns false with the errors added to `errors`,
// and the objects it created are removed.
bool SceneBuilder::BuildScene(const DataFile& file, Scene& scene, std::vector<DataError>& errors) {
    Build b(scene, errors);
    b.SetErrorBase();
    b.SetFile(file.fileName);
    b.scopes().emplace_back();
    Scope& top = b.scopes().back();
    for (auto& d : file.objects) {
        if (d.kind == ObjectDecl::Kind::Override) {
            errors.push_back({file.fileName, d.line, "'child' overrides belong inside an instance"});
            continue;
        }
        b.Make(d, nullptr, top, 0);
    }
    if (!file.assets.empty()) errors.push_back({file.fileName, file.assets[0].line, "'asset' blocks belong in .asset files"});
    // Values are parsed only when the structure is sound; otherwise references to objects that
    // could not be made would add errors of their own.
    if (!b.failed()) b.ApplyFields();
    if (b.failed()) {
        b.Rollback();
        return false;
    }
    b.Commit();
    return true;
}

// Wraps the template in a nameless instance declaration and builds it like one written in a file.
// Errors are logged, not returned, and the result is then null.
GameObject* SceneBuilder::Instantiate(const std::string& templatePath, Vec3 position, GameObject* parent) {
    Engine& e = Engine::Get();
    // The parent's scene wins over the active one, and an empty scene is made when there is
    // neither.
    Scene* scene = parent ? parent->scene() : e.activeScene();
    if (!scene) scene = e.CreateEmptyScene("untitled");
    std::vector<DataError> errors;
    Build b(*scene, errors);
    b.SetFile("(instantiate " + templatePath + ")");
    b.scopes().emplace_back();
    ObjectDecl d;
    d.kind = ObjectDecl::Kind::Instance;
    d.templatePath = templatePath;
    GameObject* root = b.Make(d, parent, b.scopes().back(), 0);
    if (!b.failed()) b.ApplyFields();
    if (b.failed() || !root) {
        for (auto& err : errors) Log::Error(err.ToString());
        b.Rollback();
        return nullptr;
    }
    b.Commit();
    // The given position replaces the one from the template, and is set before FinishConstruction
    // so that whatever this starts sees the object in its final place.
    root->SetPosition(position);
    root->FinishConstruction();
    return root;
}

GameObject* Instantiate(const TemplateRef& t, Vec3 position, GameObject* parent) {
    if (t.empty()) {
        Log::Error("Instantiate: no template set");
        return nullptr;
    }
    return SceneBuilder::Instantiate(t.path, position, parent);
}

// Copies a live object with its children and registered components. The tree is created first and
// the fields are copied afterwards, because a field may refer to an object or component that comes
// later in the tree.
GameObject* SceneBuilder::Clone(GameObject* original, Vec3 position, GameObject* parent) {
    if (!original || original->IsDestroyed()) return nullptr;
    Engine& e = Engine::Get();
    Scene* scene = parent ? parent->scene() : e.activeScene();
    if (!scene) scene = original->scene();
    CloneMap map;
    std::vector<std::pair<Component*, Component*>> pairs;
    std::vector<GameObject*> made;
    std::function<GameObject*(GameObject*, GameObject*)> copy = [&](GameObject* src, GameObject* dstParent) {
        GameObject* o = SceneBuilderAccess::NewObject(*scene, src->name(), dstParent);
        made.push_back(o);
        // The map pairs each source with its copy; the field copiers receive it so that references
        // within the tree can be pointed at the copies.
        map.Add(src, o);
        o->SetTag(src->tag());
        o->SetActiveWhileConstructing(src->activeSelf());
        o->transform().SetLocalPosition(src->transform().localPosition());
        o->transform().SetLocalRotationZ(src->transform().localRotationZ());
        o->transform().SetLocalScale(src->transform().localScale());
        for (auto& c : src->components()) {
            if (c->IsDestroyed()) continue;
            const TypeInfo* t = c->typeInfo();
            // A component may carry no type info, in which case its dynamic C++ type is looked up
            // in the registry.
            if (!t) t = Registry::Get().Find(typeid(*c));
            if (!t || !t->createComponent) {
                Log::Warning("Clone: component on '" + src->name() + "' is not registered and was not copied");
                continue;
            }
            Component* n = o->AttachWhileConstructing(t->createComponent(), t);
            n->SetEnabledWhileConstructing(c->enabled());
            map.Add(c.get(), n);
            pairs.emplace_back(c.get(), n);
        }
        for (auto* ch : src->children())
            if (!ch->IsDestroyed()) copy(ch, o);
        return o;
    };
    GameObject* root = copy(original, parent);
    for (auto& [from, to] : pairs) {
        // The type is taken from the copy, since the source may have none attached.
        const TypeInfo* t = to->typeInfo();
        for (auto& f : t->fields)
            if (f.copy) f.copy(t->self(to), t->selfConst(from), map);
    }
    // Registration waits until the fields are copied, so the engine is not handed half-filled
    // components.
    for (auto* o : made)
        for (auto& c : o->components()) e.RegisterComponent(c.get());
    root->SetPosition(position);
    root->FinishConstruction();
    return root;
}

// Builds the single asset in a file, returning null with errors added when the block, its type or
// a field is wrong.
std::shared_ptr<Object> BuildDataAsset(const DataFile& file, const std::string& path, std::vector<DataError>& errors) {
    if (file.assets.size() != 1 || !file.objects.empty()) {
        errors.push_back({file.fileName, 1, "a data-asset file holds exactly one 'asset TYPE' block"});
        return nullptr;
    }
    const ComponentDecl& a = file.assets[0];
    const TypeInfo* t = Registry::Get().Find(a.type);
    if (!t || !t->createAsset) {
        errors.push_back({file.fileName, a.line, "unknown data-asset type '" + a.type + "'"});
        return nullptr;
    }
    auto obj = t->createAsset();
    struct AssetContext : LoadContext {
        const std::string& file;
        std::vector<DataError>& errs;
        AssetContext(const std::string& f, std::vector<DataError>& e) : file(f), errs(e) {}
        // An asset has no scene around it, so object references find nothing.
        GameObject* ResolveObject(const std::string&) override { return nullptr; }
        std::shared_ptr<Object> LoadAsset(const std::string& p, std::type_index ty) override { return Assets::Get().Data(p, ty); }
        void Error(int line, const std::string& m) override { errs.push_back({file, line, m}); }
        void Warning(int line, const std::string& m) override { Log::Warning(DataError{file, line, m}.ToString()); }
        bool CheckPath(const std::string& kind, const std::string& p) override {
            return kind != "template" || Assets::Get().FileExists(p + ".template");
        }
    } ctx(file.fileName, errors);
    // The list may already hold errors from the caller; only growth past this count makes the
    // asset fail.
    size_t before = errors.size();
    void* self = t->self(obj.get());
    for (auto& f : a.fields) {
        const FieldInfo* fi = t->FindField(f.name);
        if (!fi || !fi->parse) {
            ctx.Error(f.line, "unknown field '" + f.name + "' on " + t->name);
            continue;
        }
        fi->parse(self, f.value, ctx);
    }
    if (errors.size() != before) return nullptr;
    if (auto* da = dynamic_cast<DataAsset*>(obj.get())) da->assetPath = path;
    return obj;
}

}  // namespace pel
