"""Small drawing kit for the game's text pixel-art sheets.

Sprites are drawn on character canvases (one palette key per pixel, '.' transparent) and written out
as .sheet text (format: assets/sprites/README.md). Every sheet carries the same palette block, so the
whole game shares one set of colours.
"""
import math
import os

# One palette for the whole game. Keys are chosen to be easy to read in the sheets.
PALETTE = [
    # outlines and neutrals
    ("k", "#1a1424", "outline"),
    ("K", "#2d2438", "deep shade"),
    ("g", "#4b4a5e", "dark grey"),
    ("s", "#7a7d96", "mid grey"),
    ("l", "#b4bacd", "light grey"),
    ("w", "#e9edf5", "off white"),
    ("W", "#ffffff", "white"),
    ("N", "#5a6a7e", "slate"),
    ("H", "#c9d3e0", "silver"),
    ("S", "#8d99ab", "silver shade"),
    # robot accent, brass and gold
    ("o", "#f28c38", "orange"),
    ("O", "#b8542a", "orange shade"),
    ("y", "#ffd35c", "yellow"),
    ("Y", "#d99a22", "gold shade"),
    ("h", "#fff4b8", "pale yellow"),
    # glass and beam
    ("v", "#1f2b47", "visor glass"),
    ("c", "#6ff5ec", "cyan"),
    ("C", "#26a9bf", "cyan shade"),
    # the two activator colours
    ("r", "#ec4452", "red"),
    ("R", "#9c2339", "red shade"),
    ("p", "#ff9a9a", "light red"),
    ("b", "#3f8cff", "blue"),
    ("B", "#2449b0", "blue shade"),
    ("u", "#a3d4ff", "light blue"),
    # duplicator purple, atom pink, exit green
    ("m", "#a259e6", "purple"),
    ("M", "#5f2c9e", "purple shade"),
    ("n", "#dcb0ff", "light purple"),
    ("z", "#ff6fd8", "pink"),
    ("Z", "#b8309a", "pink shade"),
    ("G", "#66c466", "green"),
    ("e", "#2f7d4a", "dark green"),
    ("E", "#b6ee7a", "light green"),
    # wood of crates, earth of the ground
    ("x", "#c98b4f", "wood"),
    ("X", "#8a5530", "wood shade"),
    ("i", "#eab776", "wood light"),
    ("d", "#6e4a3c", "earth"),
    ("D", "#4a3029", "earth shade"),
    ("t", "#94684f", "earth light"),
    ("T", "#2e1d1c", "earth darkest"),
    # water
    ("a", "#3d9fd6", "water"),
    ("A", "#1d5f94", "water deep"),
    ("q", "#b4ecf7", "foam"),
    # placement panels and their flash
    ("P", "#33465e", "panel"),
    ("Q", "#4e6b8a", "panel line"),
    ("j", "#7fa6c9", "panel light"),
    ("f", "#ff5a5a", "flash red"),
    ("F", "#ffb0b0", "flash light"),
    # sky and hills of the backgrounds
    ("1", "#8fd3f4", "sky"),
    ("2", "#c4ebf7", "sky light"),
    ("3", "#fbe7c6", "horizon"),
    ("4", "#72b088", "near hill"),
    ("5", "#4f8a72", "hill"),
    ("6", "#2f5e5c", "dark hill"),
    ("7", "#a6c2d6", "far range"),
    ("8", "#7f9fba", "far range shade"),
    ("9", "#f6a96b", "dusk orange"),
    ("0", "#6a4c8c", "dusk purple"),
    ("+", "#3a2c5c", "night purple"),
    ("-", "#e7776b", "dusk red"),
    ("<", "#8a5f9e", "dusk hill"),
    (">", "#5b3f78", "dusk hill shade"),
    # see-through colours for glows and overlays
    ("%", "#ffffffa0", "white glow"),
    ("&", "#ffffff50", "faint white"),
    ("*", "#1a142460", "shadow"),
    ("~", "#3d9fd680", "water see-through"),
    ("^", "#b4ecf7b0", "foam see-through"),
    ("=", "#ec445290", "red glow"),
    ("!", "#3f8cff90", "blue glow"),
    ("?", "#a259e690", "purple glow"),
    ("@", "#6ff5ec90", "cyan glow"),
    ("$", "#ffd35c90", "yellow glow"),
    (":", "#ff6fd890", "pink glow"),
    (",", "#66c46690", "green glow"),
    ("/", "#c9d3e090", "silver glow"),
]
KEYS = {k for k, _, _ in PALETTE}


class Canvas:
    """A grid of palette keys, row 0 at the top (as in the sheet files)."""

    def __init__(self, w, h, fill="."):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    @staticmethod
    def parse(text):
        rows = [r.strip() for r in text.strip("\n").splitlines()]
        rows = [r for r in rows if r]
        w = len(rows[0])
        for r in rows:
            assert len(r) == w, "ragged rows: %r" % rows
        c = Canvas(w, len(rows))
        for y, r in enumerate(rows):
            c.px[y] = list(r)
        return c

    def copy(self):
        c = Canvas(self.w, self.h)
        c.px = [row[:] for row in self.px]
        return c

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def set(self, x, y, k):
        x, y = int(x), int(y)
        if self.inside(x, y) and k is not None:
            self.px[y][x] = k

    def get(self, x, y):
        return self.px[y][x] if self.inside(x, y) else "."

    def rect(self, x0, y0, x1, y1, k):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            for x in range(min(x0, x1), max(x0, x1) + 1):
                self.set(x, y, k)
        return self

    def box(self, x0, y0, x1, y1, k):
        self.hline(x0, x1, y0, k)
        self.hline(x0, x1, y1, k)
        self.vline(x0, y0, y1, k)
        self.vline(x1, y0, y1, k)
        return self

    def hline(self, x0, x1, y, k):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, k)

    def vline(self, x, y0, y1, k):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, k)

    def line(self, x0, y0, x1, y1, k):
        x0, y0, x1, y1 = int(x0), int(y0), int(x1), int(y1)
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, k)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, k):
        """Fills pixels whose centres lie within r of (cx, cy) (pixel centres at +0.5)."""
        for y in range(self.h):
            for x in range(self.w):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, k)
        return self

    def ring(self, cx, cy, r0, r1, k):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r0 <= d <= r1:
                    self.set(x, y, k)
        return self

    def ellipse(self, cx, cy, rx, ry, k):
        for y in range(self.h):
            for x in range(self.w):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                    self.set(x, y, k)
        return self

    def blit(self, other, ox, oy, skip="."):
        for y in range(other.h):
            for x in range(other.w):
                k = other.px[y][x]
                if k != skip:
                    self.set(ox + x, oy + y, k)
        return self

    def map(self, table):
        """Replaces keys by the table (a dict); keys not in it stay."""
        c = self.copy()
        c.px = [[table.get(k, k) for k in row] for row in c.px]
        return c

    def silhouette(self, k, edge=None):
        """Every drawn pixel becomes k; with edge, the outermost drawn pixels become edge."""
        c = self.copy()
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x] == ".":
                    continue
                border = any(self.get(x + dx, y + dy) == "." for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                c.px[y][x] = edge if (edge and border) else k
        return c

    def outline(self, k, diagonal=False):
        """Draws k into every empty pixel next to a drawn one."""
        c = self.copy()
        steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            steps += [(1, 1), (-1, 1), (1, -1), (-1, -1)]
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x] == "." and any(self.get(x + dx, y + dy) != "." for dx, dy in steps):
                    c.px[y][x] = k
        return c

    def flip_h(self):
        c = self.copy()
        c.px = [row[::-1] for row in c.px]
        return c

    def flip_v(self):
        c = self.copy()
        c.px = c.px[::-1]
        return c

    def rot_cw(self):
        """A quarter turn clockwise: what pointed up points right."""
        c = Canvas(self.h, self.w)
        for y in range(self.h):
            for x in range(self.w):
                c.px[x][self.h - 1 - y] = self.px[y][x]
        return c

    def rot(self, quarters):
        c = self
        for _ in range(quarters % 4):
            c = c.rot_cw()
        return c

    def shift(self, dx, dy):
        c = Canvas(self.w, self.h)
        c.blit(self, dx, dy)
        return c

    def crop(self, x0, y0, w, h):
        c = Canvas(w, h)
        for y in range(h):
            for x in range(w):
                c.px[y][x] = self.get(x0 + x, y0 + y)
        return c

    def rows(self):
        return ["".join(r) for r in self.px]

    def check(self, extra=()):
        for row in self.px:
            for k in row:
                assert k == "." or k in KEYS or k in extra, "unknown key %r" % k


def directions(up):
    """The four facings of a sprite drawn pointing up, in the game's order Up, Right, Down, Left."""
    return {"up": up, "right": up.rot(1), "down": up.rot(2), "left": up.rot(3)}


class Sheet:
    def __init__(self, name, about, ppu=16, pivot=(0.5, 0.5), palette=()):
        self.name, self.about, self.ppu, self.pivot = name, about, ppu, pivot
        # Colours only this sheet uses, written after the shared block: (key, colour, what).
        self.extra = list(palette)
        for k, _, _ in self.extra:
            assert k not in KEYS, "sheet colour %r hides a shared one" % k
        self.frames = []  # (name, canvas, options, comment)
        self.names = set()

    def add(self, name, canvas, pivot=None, border=None, ppu=None, note=None):
        assert name not in self.names, "duplicate frame %s/%s" % (self.name, name)
        canvas.check({k for k, _, _ in self.extra})
        self.names.add(name)
        opts = []
        if pivot is not None:
            opts.append("pivot %g %g" % pivot)
        if border is not None:
            opts.append("border %d %d %d %d" % border)
        if ppu is not None:
            opts.append("pixels-per-unit %d" % ppu)
        self.frames.append((name, canvas, " ".join(opts), note))
        return canvas

    def text(self):
        out = []
        for line in self.about.strip().splitlines():
            out.append("; " + line if line else ";")
        out.append("; Generated by tools/art/make_sprites.py; edit the generator, not this file.")
        out.append("sheet %s" % self.name)
        out.append("pixels-per-unit %d" % self.ppu)
        out.append("pivot %g %g" % self.pivot)
        out.append("")
        out.append("palette")
        for k, col, what in PALETTE:
            out.append("  %s %s   ; %s" % (k, col, what))
        out.append("")
        if self.extra:
            out.append("; Colours of this sheet alone.")
            out.append("palette")
            for k, col, what in self.extra:
                out.append("  %s %s   ; %s" % (k, col, what))
            out.append("")
        for name, canvas, opts, note in self.frames:
            if note:
                for line in note.strip().splitlines():
                    out.append("; " + line)
            out.append(("frame %s %s" % (name, opts)).rstrip())
            for r in canvas.rows():
                out.append("  " + r)
            out.append("")
        return "\n".join(out)

    def write(self, folder):
        path = os.path.join(folder, self.name + ".sheet")
        with open(path, "w") as f:
            f.write(self.text())
        return path
