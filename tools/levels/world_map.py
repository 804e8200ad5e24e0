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
    ("Return Ticket", "41-return-ticket", 26, 4, "Harbour", True),
    ("Four Trips", "43-four-trips", 26, 6, "Harbour", True),
    # The observatory: the duplicator, fireworks and the last rooms.
    ("Duplicator", "10-duplicator", 28, 0, "Observatory", True),
    ("Twin Beams", "21-twin-beams", 28, 2, "Observatory", False),
    ("Clone Elevator", "37-clone-elevator", 30, 2, "Observatory", False),
    ("Clone Stair", "26-clone-stair", 30, 0, "Observatory", True),
    ("Clone Door", "27-clone-door", 32, 0, "Observatory", True),
    ("Homecoming", "42-homecoming", 32, 2, "Observatory", True),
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

# Each area's ground colour (multiplied into the ground tiles), its name and its landmark: sprites stacked
# upwards from a free cell beside the area's nodes, with the name above them.
AREAS = {
    "Meadow": ("#ffffff", "The Meadow", (0, 2), ["blocks/basic", "blocks/basic", "blocks/basic"]),
    "Quarry": ("#f0c090", "The Quarry", (18, 6), ["blocks/beam/up", "blocks/beam/segment/0"]),
    "Harbour": ("#a8bcd8", "The Harbour", (20, -8), ["blocks/teleporter/off", "blocks/piston/right"]),
    "Observatory": ("#b0a0e0", "The Observatory", (38, 0), ["blocks/firework/block", "blocks/exit/0"]),
}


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


def terrain_text():
    """The ground under the nodes (a 2 x 2 patch of ground tiles around every node, joined where they
    meet), the road between neighbouring nodes, and each area's name and landmark."""
    cells = {}  # tile centre (x2, y2 in half units) -> area
    nodes = [(n[2], n[3], n[4]) for n in NODES]
    area_at = {(x, y): a for x, y, a in nodes}
    for name, req, x, y, levels in LOCKS:
        area_at[(x, y)] = next(n[4] for n in NODES if n[0] == levels[-1])
    for (x, y), a in area_at.items():
        for dx in (-1, 1):
            for dy in (-1, 1):
                cells[(2 * x + dx, 2 * y + dy)] = a
    out = ["object \"Map Ground\"", "  at (0, 0, 0.5)"]
    for (cx, cy), a in sorted(cells.items()):
        code = "".join("1" if (cx + dx, cy + dy) in cells else "0" for dx, dy in ((0, 2), (2, 0), (0, -2), (-2, 0)))
        out += ["  object Ground", "    at (%g, %g, 0)" % (cx / 2, cy / 2), "    component SpriteRenderer",
                "      sprite = sprite:tiles/ground/%s" % code, "      color = %s" % AREAS[a][0],
                "      sortingOrder = -3"]
    # The road: a tile on every node and one on every step between two neighbours.
    road = {}
    for (x, y) in area_at:
        for dx, dy, bit in ((2, 0, 1), (0, 2, 0), (-2, 0, 3), (0, -2, 2)):
            if (x + dx, y + dy) in area_at:
                road.setdefault((2 * x, 2 * y), [0, 0, 0, 0])[bit] = 1
                mid = road.setdefault((2 * x + dx, 2 * y + dy), [0, 0, 0, 0])
                mid[bit] = 1
                mid[(bit + 2) % 4] = 1
    out += ["", "object \"Map Road\"", "  at (0, 0, 0.4)"]
    for (cx, cy), bits in sorted(road.items()):
        out += ["  object Road", "    at (%g, %g, 0)" % (cx / 2, cy / 2), "    component SpriteRenderer",
                "      sprite = sprite:worldmap/path/%s" % "".join(map(str, bits)), "      sortingOrder = -2"]
    out += ["", "object \"Map Landmarks\"", "  at (0, 0, 0.3)"]
    for a, (color, title, (lx, ly), sprites) in AREAS.items():
        out += ["  object %s" % q(title), "    at (%d, %g, 0)" % (lx, ly + 2 * len(sprites) - 0.6), "    component TextLabel",
                '      text = "%s"' % title, "      color = #f7dc7b", "      alignment = Center",
                "      pixelSize = 0.125", "      sortingOrder = 2"]
        for i, sp in enumerate(sprites):
            out += ["    object Landmark", "      at (0, %g, 0)" % (-2 * (len(sprites) - i) + 0.6),
                    "      component SpriteRenderer", "        sprite = sprite:%s" % sp, "        sortingOrder = -1"]
    return "\n".join(out) + "\n"


def main():
    path = os.path.join(ROOT, "assets", "scenes", "world-map.scene")
    text = open(path).read()
    begin = re.search(r"^  (# ---- |instance worldmap/level-node)", text, re.M).start()
    end = text.index("# Starts on the first level")
    text = text[:begin] + nodes_text() + "\n" + text[end:]
    text = re.sub(r"initiallyAccessible = \[[^\]]*\]", "initiallyAccessible = [@%s]" % q(START), text)
    begin_mark = "# ---- the ground, the road and the landmarks (written by tools/levels/world_map.py) ----\n"
    end_mark = "# ---- end of the ground ----\n"
    if begin_mark in text:
        text = text[:text.index(begin_mark)] + text[text.index(end_mark) + len(end_mark):]
    text = text.rstrip("\n") + "\n\n" + begin_mark + terrain_text() + end_mark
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
