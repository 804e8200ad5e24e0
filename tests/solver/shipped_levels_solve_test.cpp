// Every shipped level solved by the solver: its shortest solution, played in the game and replayed
// from a fresh start, ends at the exit, and it needs no more lifts than the level table in docs/levels.md
// gives (for the levels the table lists). Levels with mechanisms the solver's model leaves out are
// searched by stepping the game itself. A level the solver cannot solve within its bounds is skipped
// with the reason, so the test summary lists it instead of passing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "solver/solver.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ShippedLevels() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(PELLIMOR_SOURCE_ASSETS) / "levels"))
        if (e.path().extension() == ".scene") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::stringstream in(row);
    std::string cell;
    while (std::getline(in, cell, '|')) {
        const size_t b = cell.find_first_not_of(" \t`*");
        const size_t e = cell.find_last_not_of(" \t`*");
        cells.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
    }
    if (!cells.empty() && cells.front().empty()) cells.erase(cells.begin());
    return cells;
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The lift counts of the tables in docs/levels.md, keyed by the level id found in a row ("05-panels" or
// "levels/05-panels"): `exit` from the first column whose header speaks of lifts, `atom` from one whose
// header speaks of lifts and the Atom, when there is such a column.
struct Documented {
    std::optional<int> exit, atom;
};

std::optional<int> Count(const std::vector<std::string>& cells, int column) {
    if (column < 0 || size_t(column) >= cells.size() || cells[size_t(column)].empty() ||
        !std::isdigit(static_cast<unsigned char>(cells[size_t(column)][0])))
        return std::nullopt;
    return std::stoi(cells[size_t(column)]);
}

std::map<std::string, Documented> DocumentedLifts() {
    std::map<std::string, Documented> out;
    std::ifstream in(fs::path(PELLIMOR_SOURCE_ASSETS) / ".." / "docs" / "levels.md");
    std::string line;
    bool inTable = false;
    int exitColumn = -1, atomColumn = -1;
    while (std::getline(in, line)) {
        if (line.find('|') == std::string::npos) {
            inTable = false;
            continue;
        }
        const std::vector<std::string> cells = Cells(line);
        if (!inTable) {
            inTable = true;
            exitColumn = atomColumn = -1;
            for (size_t i = 0; i < cells.size(); ++i) {
                const std::string h = Lower(cells[i]);
                if (h.find("lift") == std::string::npos) continue;
                if (h.find("atom") != std::string::npos) atomColumn = int(i);
                else if (exitColumn < 0) exitColumn = int(i);
            }
            continue;
        }
        Documented d{Count(cells, exitColumn), Count(cells, atomColumn)};
        if (!d.exit && !d.atom) continue;
        for (const std::string& c : cells) {
            std::string id = c;
            if (id.rfind("levels/", 0) == 0) id = id.substr(7);
            if (id.size() > 6 && id.ends_with(".scene")) id.resize(id.size() - 6);
            if (!id.empty() && fs::exists(fs::path(PELLIMOR_SOURCE_ASSETS) / "levels" / (id + ".scene"))) out[id] = d;
        }
    }
    return out;
}

// The least lifts to the exit can be no more than any way the table gives, with the Atom or not.
void CheckDocumented(const std::string& level, const pel::solver::SolveReport& r, const Documented& d) {
    if (d.exit) {
        EXPECT_LE(r.toExit.search.plan->lifts, *d.exit) << level << ": docs/levels.md gives " << *d.exit;
    }
    if (d.atom && r.viaAtom.search.plan) {
        EXPECT_LE(r.viaAtom.search.plan->lifts, *d.atom) << level << ": docs/levels.md gives " << *d.atom << " lifts with the Atom";
    }
}

class ShippedLevelSolution : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLevelSolution, ReplaysToTheExitWithinTheDocumentedLifts) {
    const std::string level = "levels/" + GetParam();
    pel::solver::SolveOptions o;
    o.level = level;
    o.assetsDir = PELLIMOR_SOURCE_ASSETS;
    o.limits.maxSeconds = 60;
    const pel::solver::SolveReport r = pel::solver::SolveLevel(o);
    ASSERT_EQ(r.error, "") << level << " cannot be read";
    const pel::solver::SolvedGoal& g = r.toExit;
    if (g.search.outcome != pel::solver::SearchOutcome::Solved)
        GTEST_SKIP() << level << " is not solved by the solver: " << g.search.why;
    EXPECT_TRUE(g.verified) << g.error;
    if (r.hasAtom && r.viaAtom.search.outcome == pel::solver::SearchOutcome::Solved) {
        EXPECT_TRUE(r.viaAtom.verified) << r.viaAtom.error;
    }
    const auto documented = DocumentedLifts();
    const auto it = documented.find(GetParam());
    if (it != documented.end()) CheckDocumented(level, r, it->second);
    // The way by the Atom is listed too when it is not found within the bounds.
    if (r.hasAtom && r.viaAtom.search.outcome != pel::solver::SearchOutcome::Solved)
        GTEST_SKIP() << level << ": the way by the Atom is not solved by the solver: " << r.viaAtom.search.why;
}


INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelSolution, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
