"""Writes the "Level Nodes" part of assets/scenes/world-map.scene and the level list of project.json from
the table below: every level's node (name, id, cell, area), the locks and the one-way links.

Nodes on neighbouring cells of the 2-unit grid open each other; a lock opens the levels listed with it
once the Atoms collected reach its requirement. Run `python3 tools/levels/world_map.py`, then
`pellimor --paint-thumbnails` for the previews.
"""
import json
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

# (display name, level id, x, y, area, has Atom)
NODES = [
    # The meadow: walking, climbing and lifting.
    ("First Steps", "01-walk", 0, 0, "Meadow", True),
    ("Stairs", "02-climb", 2, 0, "Meadow", True),
    ("Headroom", "31-headroom", 2, 2, "Meadow", True),
    ("Lifting", "03-lift", 4, 0, "Meadow", True),
    ("Overhead", "13-overhead", 4, 2, "Meadow", True),
    ("Floating Stair", "12-floating-stair", 6, 0, "Meadow", True),
    ("Three Pits", "24-three-pits", 6, 2, "Meadow", True),
    ("Sky Bridge", "38-sky-bridge", 6, 4, "Meadow", True),
    ("Three Steps", "14-three-steps", 8, 0, "Meadow", True),
    ("Four Steps", "23-four-steps", 8, 2, "Meadow", True),
    ("Wrong Foot", "32-wrong-foot", 10, 2, "Meadow", True),
    # The quarry: beams, colours, gates and locks.
    ("Beams", "04-beams", 12, 0, "Quarry", True),
    ("Elevator", "15-elevator", 12, 2, "Quarry", True),
    ("Long Reach", "33-long-reach", 12, 4, "Quarry", True),
    ("Lift the Load", "35-lift-the-load", 12, 6, "Quarry", False),
    ("Panels", "05-panels", 14, 0, "Quarry", True),
    ("Cut the Beam", "16-cut-the-beam", 14, 2, "Quarry", True),
    ("High Beam", "29-high-beam", 14, 4, "Quarry", True),
    ("Gates", "06-gates", 16, 0, "Quarry", True),
    ("Cancel Out", "17-cancel-out", 16, 2, "Quarry", True),
    ("Gate Step", "30-gate-step", 16, 4, "Quarry", True),
    ("Locks", "07-locks", 18, 0, "Quarry", True),
    ("Door and Stair", "25-door-and-stair", 18, 2, "Quarry", True),
    ("Double Cut", "36-double-cut", 18, 4, "Quarry", False),
    # The harbour: pistons and teleporters.
    ("Pistons", "08-pistons", 22, 0, "Harbour", True),
    ("Piston Step", "19-piston-step", 22, 2, "Harbour", True),
    ("Inside Job", "34-inside-job", 22, 4, "Harbour", True),
    ("Piston Pair", "39-piston-pair", 24, -4, "Harbour", True),
    ("Teleporters", "09-teleporters", 24, 0, "Harbour", True),
    ("Sealed Room", "18-sealed-room", 24, 2, "Harbour", True),
    ("Two Trips", "28-two-trips", 26, 2, "Harbour", True),
    ("Window", "20-window", 24, -2, "Harbour", False),
    # The observatory: the duplicator, fireworks and the last rooms.
    ("Duplicator", "10-duplicator", 28, 0, "Observatory", True),
    ("Twin Beams", "21-twin-beams", 28, 2, "Observatory", False),
    ("Clone Elevator", "37-clone-elevator", 30, 2, "Observatory", False),
    ("Clone Stair", "26-clone-stair", 30, 0, "Observatory", True),
    ("Clone Door", "27-clone-door", 32, 0, "Observatory", True),
    ("Fireworks", "11-fireworks", 26, -4, "Observatory", True),
    ("Bridge of Two", "22-bridge-of-two", 26, -6, "Observatory", True),
    ("Observatory", "40-observatory", 36, 0, "Observatory", True),
]

# (lock name, requirement, x, y, the levels on both sides)
LOCKS = [
    ("Meadow Gate", 3, 10, 0, ["Three Steps", "Beams"]),
    ("Quarry Gate", 9, 20, 0, ["Locks", "Pistons"]),
    ("Harbour Gate", 11, 26, 0, ["Teleporters", "Duplicator"]),
    ("Star Gate", 14, 34, 0, ["Clone Door", "Observatory"]),
]

# One-way links: (from, to).
LINKS = [("Pistons", "Fireworks")]

START = "First Steps"


def q(name):
    return '"%s"' % name if not re.fullmatch(r"[A-Za-z0-9_]+", name) else name


def nodes_text():
    by_name = {n[0]: n for n in NODES}
    locks_of = {n[0]: [] for n in NODES}
    for lock in LOCKS:
        for lv in lock[4]:
            assert lv in by_name, "lock %s names no level %s" % (lock[0], lv)
            locks_of[lv].append(lock[0])
    links_of = {n[0]: [] for n in NODES}
    for a, b in LINKS:
        links_of[a].append(b)
    out = []
    area = None
    for name, id, x, y, ar, atom in NODES:
        if ar != area:
            out.append("  # ---- %s ----" % ar)
            area = ar
        out += ["  instance worldmap/level-node as %s" % q(name), "    at (%d, %d)" % (x, y), "    component LevelNode",
                '      id = "%s"' % id, "      scene = scene:levels/%s" % id]
        if not atom:
            out.append("      containsNoCollectible = true")
        if locks_of[name]:
            out.append("      adjacentLocks = [%s]" % ", ".join("@" + q(l) for l in locks_of[name]))
        if links_of[name]:
            out.append("      additionalAdjacentLevels = [%s]" % ", ".join("@" + q(l) for l in links_of[name]))
        out.append("")
    for name, req, x, y, levels in LOCKS:
        out += ["  # Opens with %d Atoms." % req, "  instance worldmap/lock-node as %s" % q(name),
                "    at (%d, %d)" % (x, y), "    component LockNode", "      atomRequirement = %d" % req,
                "      adjacentLevels = [%s]" % ", ".join("@" + q(l) for l in levels), ""]
    return "\n".join(out)


def main():
    path = os.path.join(ROOT, "assets", "scenes", "world-map.scene")
    text = open(path).read()
    begin = re.search(r"^  instance worldmap/level-node", text, re.M).start()
    end = text.index("# Starts on the first level")
    text = text[:begin] + nodes_text() + "\n" + text[end:]
    text = re.sub(r"initiallyAccessible = \[[^\]]*\]", "initiallyAccessible = [@%s]" % q(START), text)
    open(path, "w").write(text)

    pj = os.path.join(ROOT, "assets", "project.json")
    project = json.load(open(pj))
    fixed = [s for s in project["scenes"] if not s.startswith("levels/")]
    project["scenes"] = fixed + ["levels/" + n[1] for n in sorted(NODES, key=lambda n: n[1])]
    with open(pj, "w") as f:
        json.dump(project, f, indent=4)
        f.write("\n")


if __name__ == "__main__":
    main()
