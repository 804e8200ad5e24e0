/*
 * Turns content paths into parsed files and built data assets, remembering successes and failures
 * alike until ClearCache. Scene, Template and Data add their extension and meet in Parse; Data
 * then builds an object from the parsed file and keeps it in a cache of its own. The project file
 * is read on the first call of buildOrder or version. Nothing here takes a lock, so calls must not
 * overlap across threads.
 */
#include "core/assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/log.h"
#include "core/scene_builder.h"

namespace pel {

namespace fs = std::filesystem;

Assets& Assets::Get() {
    static Assets a;
    return a;
}

void Assets::SetRoot(std::string dir) {
    root_ = std::move(dir);
    ClearCache();
}

std::string Assets::FindDefaultRoot(const char* argv0) {
    // A non-empty variable wins outright, without a check that project.json is there; an empty one
    // counts as unset.
    if (const char* env = std::getenv("PELLIMOR_ASSETS"); env && *env) return env;
    std::error_code ec;
    // The running binary itself, wherever it was started from (a launcher finds it through PATH, so
    // argv[0] may be a bare name); argv[0] where the system does not say.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        ec.clear();
        exe = argv0 ? fs::weakly_canonical(fs::path(argv0), ec) : fs::path();
    }
    if (!exe.empty()) {
        const fs::path dir = exe.parent_path();
        // A build tree keeps the content beside the binary; an install puts it in share/pellimor.
        for (fs::path p : {dir / "assets", dir / "../share/pellimor", dir / "../share/pellimor/assets"})
            if (fs::exists(p / "project.json", ec)) return p.lexically_normal().string();
    }
    return PELLIMOR_SOURCE_ASSETS;
}

// Objects already handed out live on through their shared pointers, but the next request builds a
// new one, so identities differ across a clear.
void Assets::ClearCache() {
    files_.clear();
    failed_.clear();
    data_.clear();
    projectLoaded_ = false;
}

bool Assets::ReadText(const std::string& relative, std::string& out) const {
    std::ifstream f(FullPath(relative), std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

bool Assets::FileExists(const std::string& relative) const {
    std::error_code ec;
    return fs::is_regular_file(FullPath(relative), ec);
}

std::shared_ptr<const DataFile> Assets::Parse(const std::string& file) {
    if (auto it = files_.find(file); it != files_.end()) return it->second;
    // A failed file is not read again until ClearCache, so its errors are logged once rather than
    // on each request.
    if (failed_.count(file)) return nullptr;
    std::string text;
    if (!ReadText(file, text)) {
        Log::Error(file + ": file not found in " + root_);
        failed_[file] = true;
        return nullptr;
    }
    auto df = std::make_shared<DataFile>();
    std::vector<DataError> errors;
    if (!ParseDataFile(text, file, *df, errors)) {
        for (auto& e : errors) Log::Error(e.ToString());
        failed_[file] = true;
        return nullptr;
    }
    // Stored only after a full parse, so a half-filled DataFile never reaches the cache. The key
    // includes the extension, which keeps a scene and a template of the same path apart.
    files_[file] = df;
    return df;
}

std::shared_ptr<const DataFile> Assets::Scene(const std::string& path) { return Parse(path + ".scene"); }
std::shared_ptr<const DataFile> Assets::Template(const std::string& path) { return Parse(path + ".template"); }

// The registered type must equal the expected one exactly; asking by a base class is refused. The
// template overload relies on this for its unchecked static_pointer_cast.
std::shared_ptr<Object> Assets::Data(const std::string& path, std::type_index expected) {
    if (auto it = data_.find(path); it != data_.end()) {
        const TypeInfo* t = Registry::Get().Find(typeid(*it->second));
        if (t && t->type == expected) return it->second;
        Log::Error(path + ".asset: is a " + (t ? t->name : "?") + ", not the type asked for");
        return nullptr;
    }
    auto file = Parse(path + ".asset");
    if (!file) return nullptr;
    std::vector<DataError> errors;
    auto obj = BuildDataAsset(*file, path, errors);
    for (auto& e : errors) Log::Error(e.ToString());
    if (!obj) return nullptr;
    // Cached before the type check: a request for the wrong type returns null, yet a later one for
    // the right type gets this same object.
    data_[path] = obj;
    const TypeInfo* t = Registry::Get().Find(typeid(*obj));
    if (!t || t->type != expected) {
        Log::Error(path + ".asset: is a " + (t ? t->name : "?") + ", not the type asked for");
        return nullptr;
    }
    return obj;
}

void Assets::LoadProject() {
    if (projectLoaded_) return;
    // Set before reading, so a missing or broken project.json is reported once and not on every
    // query.
    projectLoaded_ = true;
    buildOrder_.clear();
    std::string text;
    if (!ReadText("project.json", text)) {
        Log::Error("project.json: not found in " + root_);
        return;
    }
    try {
        auto j = nlohmann::json::parse(text);
        // A missing "scenes" or an entry that is not a string throws to the handler below; scenes
        // read before the bad entry stay in the list.
        for (auto& s : j.at("scenes")) buildOrder_.push_back(s.get<std::string>());
        version_ = j.value("version", std::string());
    } catch (const std::exception& e) {
        Log::Error(std::string("project.json: ") + e.what());
    }
}

const std::vector<std::string>& Assets::buildOrder() {
    LoadProject();
    return buildOrder_;
}

std::string Assets::version() {
    LoadProject();
    return version_;
}

bool FieldCodec<TemplateRef>::Parse(TemplateRef& out, const DataValue& v, LoadContext& ctx) {
    std::string p;
    bool none;
    if (!ParseAssetName(v, ctx, "template:", "template", p, none)) return false;
    // A reference marked as none skips the path check. The output is written only on success, so a
    // bad value leaves the field as it was.
    if (!none && !ctx.CheckPath("template", p)) {
        ctx.Error(v.line, "no template '" + p + "'");
        return false;
    }
    out.path = std::move(p);
    return true;
}

}  // namespace pel
