/*
 * Builds the progress text and writes the same string to the label and its shadow. OnStart shows
 * the completion line alone; OnUpdate then polls the Atom count and writes both lines whenever it
 * differs from the last one shown.
 */
#include "worldmap/level_completion_text.h"

#include "core/math.h"
#include "core/registry.h"
#include "core/scene2d/text_label.h"
#include "worldmap/level_node_info.h"

namespace pel {

PEL_REGISTER_COMPONENT(LevelCompletionText) {
    type.Field("text", &LevelCompletionText::text);
    type.Field("textShadow", &LevelCompletionText::textShadow);
    type.Field("levelNodeInfo", &LevelCompletionText::levelNodeInfo);
    type.State("pAtoms", [](const LevelCompletionText& t) { return t.pAtoms; });
}

std::string LevelCompletionText::CompletionLine(float completion) {
    // A completion of 0.125 is 12.5 percent and shows 12, while 0.375 is 37.5 and shows 38.
    return std::to_string(int(RoundHalfEven(completion * 100.f))) + "% completed";
}

std::string LevelCompletionText::AtomLine(int atoms) {
    return atoms == 1 ? "1 Atom collected" : std::to_string(atoms) + " Atoms collected";
}

void LevelCompletionText::Show(const std::string& s) {
    if (text) text->text = s;
    if (textShadow) textShadow->text = s;
}

void LevelCompletionText::OnStart() {
    if (levelNodeInfo) Show(CompletionLine(levelNodeInfo->GetCompletion()));
}

void LevelCompletionText::OnUpdate() {
    if (!levelNodeInfo) return;
    const int atoms = levelNodeInfo->GetCollectedAtoms();
    // The starting value of -1 matches no real count, so the first update writes both lines even
    // with no Atoms.
    if (atoms == pAtoms) return;
    pAtoms = atoms;
    Show(AtomLine(atoms) + "\n" + CompletionLine(levelNodeInfo->GetCompletion()));
}

}  // namespace pel
