#pragma once
// The files named on the command line, checked before the game starts: a script that is a folder, or a
// dump or screenshot with nowhere to go, is reported at once instead of after the whole run.
#include <string>

#include "app/app_options.h"

namespace pel {

// False, with a message naming the file, when one of them cannot serve.
bool CheckOptionFiles(const AppOptions& options, std::string& error);

}  // namespace pel
