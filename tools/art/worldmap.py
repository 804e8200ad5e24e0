"""The world map: level nodes, lock nodes, path tiles and the selector."""
import math
import random

from pixart import Canvas, Sheet
from selector import brackets

NODE = {  # state: (rim, face, light)
    "inaccessible": ("g", "K", "s"),
    "accessible": ("B", "b", "u"),
    "completed": ("e", "G", "E"),
    "perfected": ("Y", "y", "h"),
}


def node(state, atom_slot):
    rim, face, light = NODE[state]
    c = Canvas(32, 32)
    c.ellipse(16, 27, 12, 3, "*")  # shadow on the map
    c.disc(16, 15, 12, "k")
    c.disc(16, 15, 11, rim)
    c.disc(16, 14, 9, face)
    c.ring(16, 14, 7.5, 9, light) if state != "inaccessible" else None
    c.disc(16, 14, 7.5, face)
    if state in ("completed", "perfected"):
        # a check mark
        for (x, y) in ((11, 14), (12, 15), (13, 16), (14, 17), (15, 16), (16, 15), (17, 14), (18, 13), (19, 12), (20, 11)):
            c.rect(x, y - 1, x, y + 1, "W")
        c.set(11, 15, "k") if False else None
    elif state == "accessible":
        c.disc(16, 14, 3.5, "W")
        c.disc(16, 14, 2, light)
    else:
        c.disc(16, 14, 3, "g")
    if atom_slot:
        # the Atom socket: empty until the Atom of the level is taken
        c.disc(25, 6, 5, "k")
        if state == "perfected":
            c.disc(25, 6, 4, "z"); c.disc(24, 5, 2, "p"); c.set(23, 4, "W")
        else:
            c.disc(25, 6, 4, "Z" if state != "inaccessible" else "g")
            c.disc(25, 6, 2.5, "K")
    return c


def lock_node(is_open):
    c = Canvas(32, 32)
    c.ellipse(16, 29, 12, 2.5, "*")
    # shackle
    if is_open:
        c.ring(21, 10, 4.5, 7.5, "k"); c.ring(21, 10, 5.5, 6.6, "H")
        c.rect(14, 10, 30, 13, ".")
        c.rect(25, 10, 28, 14, "k"); c.rect(26, 10, 27, 14, "H")
    else:
        c.ring(16, 10, 4.5, 7.5, "k"); c.ring(16, 10, 5.5, 6.6, "H")
        c.rect(9, 10, 23, 13, ".")
        for x in (8, 20):
            c.rect(x, 10, x + 3, 14, "k"); c.rect(x + 1, 10, x + 2, 14, "H")
    main, light, shade = ("y", "h", "Y") if not is_open else ("G", "E", "e")
    c.rect(6, 13, 25, 28, "k")
    c.rect(7, 14, 24, 27, main)
    c.hline(7, 24, 14, light); c.hline(7, 24, 27, shade); c.vline(24, 15, 27, shade)
    c.rect(15, 17, 16, 23, "k"); c.rect(14, 17, 17, 19, "k")
    return c


def path_tile(edges):
    """A dotted road through a 16 x 16 tile, joining the sides marked in edges (up, right, down, left)."""
    c = Canvas(16, 16)
    pts = [(8, 8)]
    for side, on in enumerate(edges):
        if on:
            dx, dy = ((0, -1), (1, 0), (0, 1), (-1, 0))[side]
            for t in (4, 8):
                pts.append((8 + dx * t, 8 + dy * t))
    for (x, y) in pts:
        x = min(max(x, 1), 15) if False else x
        c.disc(x, y, 2, "k")
    for (x, y) in pts:
        c.disc(x, y, 1.3, "i")
    return c


def build():
    s = Sheet("worldmap", """World map: level nodes (32 x 32, pivot at the centre) in four states, with an Atom socket at the
top right (node/STATE) or without one for levels that have no Atom (node/STATE/no-atom); lock
nodes; path tiles 16 x 16 named path/URDL like the ground tiles; the selector.""")
    for state in ("inaccessible", "accessible", "completed", "perfected"):
        s.add("node/" + state, node(state, True),
              note="Nodes of levels with an Atom: the socket fills when it is taken (perfected)." if state == "inaccessible" else None)
    for state in ("inaccessible", "accessible", "completed"):
        s.add("node/%s/no-atom" % state, node(state, False), note="Nodes of levels without an Atom." if state == "inaccessible" else None)
    s.add("lock/locked", lock_node(False), note="Lock nodes: locked (gold) and open (green, shackle lifted).")
    s.add("lock/open", lock_node(True))
    am = Canvas(12, 12)
    am.disc(6, 6, 6, ":"); am.disc(6, 6, 4, "k"); am.disc(6, 6, 3.2, "z"); am.disc(5, 5, 1.5, "p"); am.set(4, 4, "W")
    s.add("atom-marker", am, note="Atom marker, 12 x 12 (next to counts and requirements).")
    for n in range(16):
        edges = tuple(bool(n >> (3 - i) & 1) for i in range(4))
        s.add("path/" + "".join("1" if e else "0" for e in edges), path_tile(edges),
              note="Path tiles: digits for up, right, down, left; 1 where the road leaves that side." if n == 0 else None)
    for i, inset in enumerate((1, 2, 3, 2)):
        s.add("selector/%d" % i, brackets(inset, "y", "h"), note="World-map selector (Selector: 4 frames)." if i == 0 else None)
    for i, inset in enumerate((1, 3)):
        s.add("selector/red/%d" % i, brackets(inset, "r", "p", cross=True), note="Selector Red: the level cannot be entered." if i == 0 else None)
    pv = Canvas(64, 36, "P")
    pv.box(0, 0, 63, 35, "k"); pv.box(1, 1, 62, 34, "Q")
    for (x, y) in ((28, 10), (29, 9), (30, 9), (31, 9), (32, 9), (33, 9), (34, 10), (34, 11), (34, 12), (33, 13), (32, 14), (31, 15), (31, 16), (31, 17), (31, 21), (31, 22)):
        pv.rect(x, y, x + 1, y + 1, "j")
    s.add("preview-default", pv, pivot=(0, 0), note="Default level preview, 64 x 36, until a thumbnail exists.")
    for i in range(4):
        fx = Canvas(32, 32)
        r = 5 + i * 3.5
        for k in range(8):
            a = k * math.pi / 4 + i * 0.2
            fx.disc(16 + math.cos(a) * r, 16 + math.sin(a) * r, 2.2 - i * 0.45, "E" if k % 2 else "W")
        s.add("completed-fx/%d" % i, fx, note="Burst when a level is completed (green) and when its Atom is counted (pink)." if i == 0 else None)
    for i in range(4):
        fx = Canvas(32, 32)
        r = 4 + i * 3.5
        for k in range(6):
            a = k * math.pi / 3 - i * 0.3
            fx.disc(16 + math.cos(a) * r, 16 + math.sin(a) * r, 2.2 - i * 0.45, "z" if k % 2 else "p")
        s.add("collectible-fx/%d" % i, fx)
    for i, (w, h, seed) in enumerate(((40, 14, 3), (28, 11, 8))):
        s.add("cloud/%d" % i, cloud(w, h, seed), note="Clouds that drift over the map, 40 x 14 and 28 x 11." if i == 0 else None)
    s.add("compass", compass(), note="Compass rose kept at the map view's top right corner, 24 x 24.")
    return [s]


def cloud(w, h, seed):
    """A soft cloud: round puffs on a flat base, lit from above, a shade along the bottom."""
    rnd = random.Random(seed)
    c = Canvas(w, h)
    base = h - 3
    r0 = h * 0.42
    puffs = [(w * 0.45, base - r0 * 0.8, r0), (w * 0.25, base - r0 * 0.35, r0 * 0.7), (w * 0.72, base - r0 * 0.45, r0 * 0.8)]
    for _ in range(2):
        puffs.append((rnd.uniform(w * 0.3, w * 0.65), base - rnd.uniform(r0 * 0.6, r0 * 1.1), rnd.uniform(r0 * 0.5, r0 * 0.7)))
    for cx, cy, r in puffs:
        c.disc(cx, cy, r, "w")
    c.rect(int(w * 0.12), base - 2, int(w * 0.88), base, "w")
    for x in range(w):  # no holes between the puffs: each column is cloud from its top down to the base
        ys = [y for y in range(h) if c.get(x, y) == "w"]
        if ys:
            c.vline(x, ys[0], max(ys), "w")
    for y in range(h):
        for x in range(w):
            if c.get(x, y) == "w" and c.get(x, y - 1) == ".":
                c.set(x, y, "W")
    for y in range(h):
        for x in range(w):
            if c.get(x, y) in "wW" and (c.get(x, y + 1) == "." or y >= base):
                c.set(x, y, "l")
    return c


def compass():
    """A compass rose: a brass ring, the long north-south needle (north red) and the short east-west one."""
    c = Canvas(24, 24)
    c.ring(12, 12, 9, 10.6, "k")
    c.ring(12, 12, 8, 9, "x")
    for y in range(3, 21):
        half = max(0.0, 2.2 - abs(y + 0.5 - 12) * 0.25)
        c.hline(int(round(12 - half)), int(round(12 + half)) - 1, y, "r" if y < 12 else "w")
    for x in range(5, 19):
        if c.get(x, 11) == ".":
            half = 1 if abs(x + 0.5 - 12) < 4 else 0
            c.vline(x, 12 - half - (1 if half else 0) + (0 if half else 0), 11 + half, "s")
    c.rect(11, 11, 12, 12, "y")
    c.set(11, 1, "r"); c.set(12, 1, "r"); c.set(11, 0, "k"); c.set(12, 0, "k")
    return c
