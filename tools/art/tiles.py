"""Tiles, 16 x 16 pixels = one world unit (a map cell is four tiles): ground of the 16 edge types, the
placement panels and their flash, scaffolding and water."""
import random

from pixart import Canvas, Sheet

T = 16
SIDES = ("up", "right", "down", "left")


def code(edges):
    return "".join("1" if e else "0" for e in edges)


def earth(seed, extra=None):
    rnd = random.Random(seed)
    c = Canvas(T, T, "d")
    for _ in range(10):
        x, y = rnd.randrange(T), rnd.randrange(T)
        c.set(x, y, "t")
        if rnd.random() < 0.5:
            c.set(x + 1, y, "t")
        c.set(x, y + 1, "D")
    for _ in range(6):
        c.set(rnd.randrange(T), rnd.randrange(T), "D")
    if extra == "stone":
        c.ellipse(9, 9, 4, 3, "k")
        c.ellipse(9, 9, 3, 2, "s")
        c.hline(7, 10, 7, "l")
        c.set(11, 10, "g"); c.set(10, 10, "g")
    if extra == "roots":
        c.line(3, 0, 6, 6, "X"); c.line(6, 6, 5, 10, "X"); c.line(6, 6, 10, 8, "X")
    return c


def ground(edges, seed, extra=None):
    up, right, down, left = edges
    c = earth(seed, None if extra == "flower" else extra)
    rnd = random.Random(seed * 7 + 1)
    if not left:
        c.vline(0, 0, 15, "k"); c.vline(1, 0, 15, "D")
    if not right:
        c.vline(15, 0, 15, "k"); c.vline(14, 0, 15, "D")
    if not down:
        c.hline(0, 15, 15, "k"); c.hline(0, 15, 14, "T"); c.hline(0, 15, 13, "D")
        if not left:
            c.set(1, 14, "k"); c.set(0, 15, "."); c.set(1, 15, "k")
        if not right:
            c.set(14, 14, "k"); c.set(15, 15, "."); c.set(14, 15, "k")
    if not up:
        c.hline(0, 15, 0, "k")
        c.hline(0, 15, 1, "E")
        c.rect(0, 2, 15, 3, "G")
        c.hline(0, 15, 4, "e")
        # grass hangs over the earth in tufts; the tufts sit away from the sides so they meet cleanly
        for x in range(2, 14):
            h = rnd.choice((0, 0, 1, 1, 2))
            if h:
                c.vline(x, 5, 4 + h, "e")
        c.set(3, 2, "E"); c.set(9, 3, "E"); c.set(12, 2, "E")
        if not left:
            c.set(0, 0, "."); c.set(1, 0, "k"); c.set(0, 1, "k"); c.rect(0, 2, 0, 4, "k")
        if not right:
            c.set(15, 0, "."); c.set(14, 0, "k"); c.set(15, 1, "k"); c.rect(15, 2, 15, 4, "k")
        if not down:
            c.hline(0, 15, 15, "k")
        if extra == "flower":
            c.set(6, 0, "y"); c.set(5, 0, "k"); c.set(7, 0, "k")
            c.set(6, 1, "h")
    return c


def panel_cell(base, line, light, flash=False):
    """A whole map cell of placement panel (32 x 32), to be cut into four tiles."""
    c = Canvas(32, 32, base)
    c.box(0, 0, 31, 31, line)
    # corner brackets: "a block goes here"
    for (x0, y0, dx, dy) in ((1, 1, 1, 1), (30, 1, -1, 1), (1, 30, 1, -1), (30, 30, -1, -1)):
        for t in range(5):
            c.set(x0 + dx * t, y0, light); c.set(x0, y0 + dy * t, light)
    # a dotted cross in the middle
    for t in range(-3, 4):
        c.set(15 + (t > 0), 16 + t - (t > 0), line)
    c.rect(15, 15, 16, 16, light)
    for t in (-6, 6):
        c.set(15 + t, 15, line); c.set(16 + t, 16, line)
        c.set(15, 15 + t, line); c.set(16, 16 + t, line)
    return c


def panel_tile(base, line, light):
    """One tile that repeats seamlessly: a quarter mark at each corner makes a small cross wherever
    four tiles meet."""
    c = Canvas(T, T, base)
    for (x, y) in ((0, 0), (15, 0), (0, 15), (15, 15)):
        c.set(x, y, light)
        c.set(x + (1 if x == 0 else -1), y, line)
        c.set(x, y + (1 if y == 0 else -1), line)
    for (x, y) in ((7, 7), (8, 8)):
        c.set(x, y, line)
    c.set(8, 7, line); c.set(7, 8, line)
    return c


def scaffold():
    c = Canvas(T, T)
    for x in (1, 13):
        c.rect(x, 0, x + 1, 15, "X")
        c.vline(x, 0, 15, "x")
        c.vline(x - 1, 0, 15, "k"); c.vline(x + 2, 0, 15, "k")
    c.rect(0, 1, 15, 3, "k")
    c.rect(0, 2, 15, 2, "x")
    c.hline(0, 15, 1, "i")
    c.line(3, 4, 12, 13, "X")
    c.line(3, 13, 12, 4, "X")
    c.set(2, 2, "s"); c.set(14, 2, "s")
    return c


def water_surface(phase):
    c = Canvas(T, 6)
    for x in range(T):
        y = 1 + (1 if (x + phase * 4) % 16 < 8 else 0)
        c.rect(x, y + 1, x, 5, "~")
        c.set(x, y, "q")
        if (x + phase * 4) % 16 in (3, 4):
            c.set(x, y - 1, "W")
    return c


def water_body():
    c = Canvas(T, T, "~")
    c.hline(2, 6, 4, "a"); c.hline(9, 13, 11, "a")
    return c


def build():
    s = Sheet("tiles", """Tiles: 16 x 16 pixels, one world unit each (a map cell is 2 x 2 tiles), pivot at the centre.
Ground types are named ground/URDL: four digits for the sides up, right, down, left, 1 where the
ground goes on across that side (matching the tile type's edges), 0 where it ends.""")
    for n in range(16):
        edges = tuple(bool(n >> (3 - i) & 1) for i in range(4))
        s.add("ground/" + code(edges), ground(edges, n + 1),
              note="Ground, 16 edge types (weight 1 each)." if n == 0 else None)
    s.add("ground/1111-stone", ground((True,) * 4, 40, "stone"), note="Variants for variety (same edges, lower weight).")
    s.add("ground/1111-roots", ground((True,) * 4, 41, "roots"))
    for n in range(8):
        edges = (False,) + tuple(bool(n >> (2 - i) & 1) for i in range(3))
        s.add("ground/" + code(edges) + "-flower", ground(edges, 60 + n, "flower"))
    s.add("ground/simple", earth(99), note="simpleTile: plain earth for tiles outside the set.")
    s.add("ground/plain/a", Canvas(T, T, "d").rect(0, 0, 15, 0, "t").rect(0, 0, 0, 15, "t"),
          note="Plain checker for simplified visuals.")
    s.add("ground/plain/b", Canvas(T, T, "D").rect(0, 0, 15, 0, "d").rect(0, 0, 0, 15, "d"))
    s.add("panel", panel_tile("P", "Q", "j"), note="Placement panel: one tile that repeats.")
    s.add("panel-flash", panel_tile("R", "f", "F"), note="Its flash tile (the panel layer blinks red on a refused drop).")
    cell = panel_cell("P", "Q", "j")
    flash = panel_cell("R", "f", "F")
    for i, (x, y) in enumerate(((0, 0), (16, 0), (0, 16), (16, 16))):
        s.add("panel/%d" % i, cell.crop(x, y, T, T),
              note="Panel as a whole cell in four tiles: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right." if i == 0 else None)
    for i, (x, y) in enumerate(((0, 0), (16, 0), (0, 16), (16, 16))):
        s.add("panel-flash/%d" % i, flash.crop(x, y, T, T), note="Their flash tiles, paired by number." if i == 0 else None)
    s.add("scaffolding", scaffold(), note="Scaffolding: timber poles and braces; stacks seamlessly.")
    for i in range(4):
        s.add("water/surface/%d" % i, water_surface(i), pivot=(0.5, 1),
              note="Water surface strip, 16 x 6, pivot at the top; tiles sideways; 4 frames of waves." if i == 0 else None)
    s.add("water/body", water_body(), note="See-through water below the surface.")
    return [s]
