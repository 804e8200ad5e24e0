/*
 * Builds level text by joining strings. DrawGrid turns rows of characters into two tile layers and
 * appends the objects its callback returns; the smaller helpers write the pieces from which such
 * objects and a level's head are made.
 */
#include "support/grid_level.h"

#include <cstdio>

namespace pel::test {

std::string DrawGrid(const std::vector<std::string>& rows, Vec2i origin, const CellObjects& objects) {
    std::string solid, panels, placed;
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string s, p;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const char ch = rows[r][c];
            s += ch == '#' ? '#' : '.';
            // Ground and outside air both leave this layer empty: the row "#a #" gives "#..#" as
            // solid and ".P.." as panels.
            p += (ch == '#' || ch == ' ') ? '.' : 'P';
            // Rows run downwards while y runs up: with the origin at (-4, 6), row 1, column 3 is
            // the cell (2, 4).
            if (objects) placed += objects(ch, Vec2i(origin.x + 2 * int(c), origin.y - 2 * int(r)));
        }
        solid += "      |" + s + "|\n";
        panels += "      |" + p + "|\n";
    }
    const std::string o = "(" + std::to_string(origin.x) + ", " + std::to_string(origin.y) + ")";
    return "object GridSolid\n  tag GridSolid\n  component TileLayer\n    origin = " + o +
           "\n    legend = { \"#\" = ground }\n    cells:\n" + solid +
           "  component GridMapElementHandler\n    type = Solid\n"
           "object GridPanels\n  tag GridPanels\n  component TileLayer\n    origin = " + o +
           "\n    legend = { P = panel }\n    cells:\n" + panels +
           "  component GridMapElementHandler\n    type = Panel\n" + placed;
}

std::string SessionLevelHead(Vec2i start) {
    return "object \"Scene Initializer\"\n  component SceneInitializer\n    loadGameManager = true\n"
           "    loadLevelCommon = true\n\n" +
           StartAt("\"Level Start\"", start) + "    isEndLevel = false\n\n";
}

std::string At(Vec2i cell, float dy) {
    char buf[64];
    // %g drops trailing zeros: y = -2 with dy = -1 prints -3, with dy = 0.5 it prints -1.5.
    std::snprintf(buf, sizeof buf, "  at (%d, %g)\n", cell.x, double(float(cell.y) + dy));
    return buf;
}

std::string BlockInstance(const std::string& tmpl, const std::string& name, Vec2i cell, const std::string& body) {
    return "instance templates/blocks/" + tmpl + " as \"" + name + "\"\n" + At(cell) + body;
}

// Writes `name` as given, where BlockInstance adds the quotes itself, so a name with a space has
// to bring its own.
std::string StartAt(const std::string& name, Vec2i cell) {
    return "object " + name + "\n" + At(cell, -1) + "  component LevelStartPosition\n";
}

std::string BlankRefs(const std::vector<std::string>& rows, const std::string& blankChars) {
    std::string list;
    int n = 0;
    for (const std::string& row : rows)
        for (char ch : row)
            if (blankChars.find(ch) != std::string::npos) {
                if (n) list += ", ";
                // The count runs on across rows, so the objects placed for the blanks must be
                // numbered in the same reading order for the references to match.
                list += "@\"Blank " + std::to_string(n++) + "\"";
            }
    return list;
}

std::string CellName(Vec2i cell) { return std::to_string(cell.x) + "," + std::to_string(cell.y); }

}  // namespace pel::test
