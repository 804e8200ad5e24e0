#pragma once
// The game's version for the player: "Pellimor " and the version the build was made as. `Version` sets
// it before its first frame; every `VersionText` shows it from then on (and nothing before).
#include <optional>
#include <string>
#include <vector>

#include "core/object.h"

namespace pel {

class TextLabel;

class Version : public Component {
public:
    static inline std::optional<std::string> versionString;

    static std::string GetVersionString() { return versionString.value_or(""); }
    void OnStart() override;
};

class VersionText : public Component {
public:
    std::vector<Ref<TextLabel>> texts;  // set on the scene object
    std::string s;                      // the text last shown

    void OnUpdate() override;
};

}  // namespace pel
