#pragma once
// The content database: finds files under the assets folder, parses and caches scenes, templates and
// data assets, and knows the scene build order (assets/project.json).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "core/data_parser.h"
#include "core/registry.h"

namespace pel {

// A template referred to by path ("template:blocks/basic" in data, "blocks/basic" in code).
struct TemplateRef {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

template <>
struct FieldCodec<TemplateRef> {
    static bool Parse(TemplateRef& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const TemplateRef& t) { return t.empty() ? Json(nullptr) : Json(t.path); }
};

class Assets {
public:
    static Assets& Get();

    // The folder that holds project.json, scenes/, templates/ ...
    void SetRoot(std::string dir);
    const std::string& root() const { return root_; }
    // Looks in $PELLIMOR_ASSETS, beside the executable (assets/), in its installed place
    // (../share/pellimor), then in the source tree.
    static std::string FindDefaultRoot(const char* argv0);

    std::string FullPath(const std::string& relative) const { return root_ + "/" + relative; }
    bool ReadText(const std::string& relative, std::string& out) const;
    bool FileExists(const std::string& relative) const;

    // Parsed files, cached by path (without extension). Null when missing or broken (errors logged).
    std::shared_ptr<const DataFile> Scene(const std::string& path);
    std::shared_ptr<const DataFile> Template(const std::string& path);
    // A data asset, built once and shared. Null (error logged) when missing, broken or of another type.
    std::shared_ptr<Object> Data(const std::string& path, std::type_index expected);
    template <class T>
    std::shared_ptr<T> Data(const std::string& path) {
        return std::static_pointer_cast<T>(Data(path, typeid(T)));
    }

    // Scene build order from project.json: index -> scene path.
    const std::vector<std::string>& buildOrder();
    std::string version();
    void ClearCache();

private:
    std::shared_ptr<const DataFile> Parse(const std::string& relativeFile);
    void LoadProject();

    std::string root_;
    std::map<std::string, std::shared_ptr<const DataFile>> files_;
    std::map<std::string, bool> failed_;
    std::map<std::string, std::shared_ptr<Object>> data_;
    bool projectLoaded_ = false;
    std::vector<std::string> buildOrder_;
    std::string version_;
};

}  // namespace pel
