/*
 * Turns the parsed command line into one kind of run and an exit code. A bad argument gives 2 and
 * the usage text, while an option file that fails its check gives 1 and just the message.
 */
#include "app/app.h"

#include <cstdio>
#include <string>

#include "app/app_options.h"
#include "app/headless.h"
#include "app/option_files.h"
#include "app/windowed.h"
#include "core/assets.h"
#include "solver/solve_command.h"
#include "worldmap/thumbnail_painter.h"

namespace pel {

int RunApp(int argc, char** argv) {
    AppOptions options;
    std::string error;
    switch (ParseAppOptions(argc, argv, options, error)) {
        case ParseResult::Help:
            std::fputs(AppUsage().c_str(), stdout);
            return 0;
        case ParseResult::Error:
            std::fprintf(stderr, "pellimor: %s\n\n%s", error.c_str(), AppUsage().c_str());
            return 2;
        case ParseResult::Run:
            break;
    }
    // Solving and painting return before the option files are checked, so that check covers only
    // headless and windowed play. With both --solve and --paint-thumbnails given, only the solver
    // runs.
    if (options.solveLevel) return RunSolveCommand(options);
    if (options.paintThumbnails)
        return RunThumbnailPainter(options.assetsDir ? *options.assetsDir
                                                     : Assets::FindDefaultRoot(options.program.empty() ? nullptr
                                                                                      : options.program.c_str()));
    if (!CheckOptionFiles(options, error)) {
        std::fprintf(stderr, "pellimor: %s\n", error.c_str());
        return 1;
    }
    return options.headless ? RunHeadless(options) : RunWindowed(options);
}

}  // namespace pel
