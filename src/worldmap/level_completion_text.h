#pragma once
// The world map's progress line: "3 Atoms collected" and "45% completed" in a label and its shadow.
#include <string>

#include "core/object.h"

namespace pel {

class LevelNodeInfo;
class TextLabel;

class LevelCompletionText : public Component {
public:
    Ref<TextLabel> text, textShadow;  // set on the scene object
    Ref<LevelNodeInfo> levelNodeInfo;  // set on the scene object
    int pAtoms = -1;                   // the Atom count last shown

    // "N% completed", N the completion in whole percent (halves to even).
    static std::string CompletionLine(float completion);
    // "1 Atom collected" or "N Atoms collected".
    static std::string AtomLine(int atoms);

    void OnStart() override;
    void OnUpdate() override;

private:
    void Show(const std::string& s);
};

}  // namespace pel
