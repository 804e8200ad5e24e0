/*
 * Version puts the version line in a static that VersionText copies to its labels every frame, so
 * either component may start first.
 */
#include "ui/version_text.h"

#include "core/application.h"
#include "core/registry.h"
#include "core/scene2d/text_label.h"

namespace pel {

PEL_REGISTER_COMPONENT(Version) {}
PEL_REGISTER_COMPONENT(VersionText) {
    type.Field("texts", &VersionText::texts);
    type.State("s", [](const VersionText& v) { return v.s; });
}

void Version::OnStart() { versionString = "Pellimor " + Application::version(); }

void VersionText::OnUpdate() {
    s = Version::GetVersionString();
    for (const Ref<TextLabel>& t : texts)
        if (t) t->text = s;
}

}  // namespace pel
