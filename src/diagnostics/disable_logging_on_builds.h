#pragma once
// The quiet log of a release: with `disableLogs` set, a release build drops every information message
// (console, screen and log file alike). Warnings and errors still go everywhere, the log file included,
// so that a player's report of a problem always comes with its cause. A development build logs all.
#include "core/object.h"

namespace pel {

class DisableLoggingOnBuilds : public Component {
public:
    bool disableLogs = false;  // set on the scene object

    void OnCreate() override;
    void OnDestroy() override;

private:
    bool silenced_ = false;
};

}  // namespace pel
