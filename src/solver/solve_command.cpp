/*
 * Turns the command-line options into one solve request and its report into console output and an
 * exit code.
 */
#include "solver/solve_command.h"

#include <cstdio>

#include "solver/solver.h"

namespace pel {

int RunSolveCommand(const AppOptions& options) {
    solver::SolveOptions o;
    // The level must be set before this call, since it is dereferenced without a check.
    o.level = *options.solveLevel;
    o.assetsDir = options.assetsDir;
    o.program = options.program;
    o.seed = options.seed;
    o.limits.maxStates = options.solveMaxStates;
    o.limits.maxSeconds = options.solveMaxSeconds;
    const solver::SolveReport r = solver::SolveLevel(o);
    if (!r.error.empty()) {
        std::fprintf(stderr, "pellimor: cannot solve %s:\n%s\n", o.level.c_str(), r.error.c_str());
        return 1;
    }
    std::fputs(solver::FormatReport(o.level, r).c_str(), stdout);
    auto print = [](const char* what, const solver::SolvedGoal& g) {
        if (g.verified) std::printf("\n--- input script: %s ---\n%s", what, g.script.c_str());
    };
    print("to the exit", r.toExit);
    if (r.hasAtom) print("to the Atom and then the exit", r.viaAtom);
    // Errors are tested before success: a verified exit with a failed Atom plan still returns 1,
    // while a search that found no plan leaves the error empty and returns 3.
    const bool failed = (!r.toExit.error.empty()) || (r.hasAtom && !r.viaAtom.error.empty());
    if (failed) return 1;
    return r.toExit.verified ? 0 : 3;
}

}  // namespace pel
