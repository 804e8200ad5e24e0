"""Backgrounds (three sets of three layers) and the PELLIMOR logo."""
import math
import random

from pixart import Canvas, Sheet

# The sky is drawn at half resolution (8 art pixels a unit) and is as wide as the widest zoom shows:
# 48 units, and 16 units tall, from y -2 (below the lowest peak of the far range, which hides everything
# lower) up to the top of the widest zoom. Every row it does not draw is fill the software rasteriser saves. The hills are drawn at the game's 16 pixels a unit, 16 units wide, and repeat sideways.
SKY_W, SKY_H, SKY_PPU = 384, 128, 8
HILL_W = 256
# Heights the hill layers keep after trimming the empty rows above their peaks (7.125 and 5.875 units).
MIDDLE_H, FRONT_H = 114, 94
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]

# Colours of the backgrounds alone: the night set and a deeper day sky.
COLOURS = [
    ("(", "#6cb6ea", "day sky top"),
    (")", "#141c36", "night sky top"),
    ("[", "#1f2c4f", "night sky"),
    ("]", "#33446f", "night sky low"),
    ("{", "#4d5f8c", "night horizon"),
    ("}", "#2b3858", "night range"),
    ("_", "#222c47", "night range shade"),
    ("|", "#6f84b0", "night rim"),
    ("`", "#1e3340", "night hill"),
    ('"', "#172833", "night hill shade"),
    ("I", "#3f6272", "night hill rim"),
    ("#", "#d9e2f2", "moon"),
    ("J", "#a9b8d6", "moon shade"),
]


def sky(bands, stops, sun=None, clouds=0, stars=0, seed=1, moon=None, ground=None):
    """Horizontal colour bands, top first, ending at the given rows and dithered where they meet; repeats
    sideways. A sun is a disc with a halo; a moon is a disc with a darker side. `ground` (row, key) paints
    everything from that row down in the near hills' colour, so a pit in the level shows hill, not sky."""
    w, h = SKY_W, SKY_H
    c = Canvas(w, h)
    for y in range(h):
        i = 0
        while i < len(stops) - 1 and y >= stops[i]:
            i += 1
        k = bands[i]
        # the last six rows above a band's end blend into the next band
        if i < len(stops) and i + 1 < len(bands):
            f = (y - (stops[i] - 6)) / 6
            for x in range(w):
                c.set(x, y, bands[i + 1] if f * 16 > BAYER[y % 4][x % 4] + 0.5 else k)
        else:
            c.hline(0, w - 1, y, k)
    rnd = random.Random(seed)
    for _ in range(stars):
        x, y = rnd.randrange(w), rnd.randrange(int(stops[0] * 1.6))
        c.set(x, y, "w" if rnd.random() < 0.3 else "l")
    if sun:
        cx, cy, r, k, halo = sun
        c.disc(cx, cy, r + 2, halo)
        c.disc(cx, cy, r, k)
    if moon:
        cx, cy, r = moon
        c.disc(cx, cy, r, "#")
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if c.get(x, y) == "#" and (x - cx + 2) ** 2 + (y - cy - 1) ** 2 > (r - 1) ** 2 and x > cx:
                    c.set(x, y, "J")
        c.set(cx - 2, cy - 1, "J")
        c.set(cx + 1, cy + 2, "J")
    for k in range(clouds):
        cx, cy = rnd.randrange(w), rnd.randrange(14, stops[0] + 10)
        lobes = rnd.randrange(3, 6)
        for j in range(lobes):
            ox = (j - (lobes - 1) / 2) * 5
            big = 0 < j < lobes - 1
            for dx in (0, w, -w):
                c.ellipse(cx + ox + dx, cy + (0 if big else 2), 5 + big * 2, 3 + big, "w")
        for dx in (0, w, -w):
            c.hline(int(cx - lobes * 3 + dx), int(cx + lobes * 3 + dx), cy + 4, "2")
    if ground:
        row, k = ground
        for y in range(row, h):
            c.hline(0, w - 1, y, k)
    return c


def ridge(h, main, shade, light, freqs, base, amp, seed, trees=False, tree_key=None, w=HILL_W):
    """A range of hills whose outline repeats every w pixels; pivot at the bottom."""
    rnd = random.Random(seed)
    phases = [rnd.uniform(0, 2 * math.pi) for _ in freqs]
    c = Canvas(w, h)
    tops = []
    for x in range(w):
        y = base
        for (f, a), p in zip(freqs, phases):
            y += math.sin(2 * math.pi * f * x / w + p) * a * amp
        tops.append(int(y))
    for x, top in enumerate(tops):
        c.vline(x, max(0, top), h - 1, main)
        c.set(x, top, light)
        # shading on the slopes that face away from the light
        if tops[(x + 1) % w] < top:
            c.vline(x, top + 1, min(h - 1, top + 3), shade)
    for y in range(h):
        for x in range(w):
            if y > h * 0.8 and c.get(x, y) == main and (x + 2 * y) % 4 == 0:
                c.set(x, y, shade)
    if trees:
        for x in range(3, w - 3, 9):
            top = tops[x]
            tx = x + rnd.randrange(-2, 3)
            th = rnd.randrange(4, 8)
            for k in range(th):
                hw = max(0, (k + 1) // 2)
                c.hline(tx - hw, tx + hw, top - th + k, tree_key or shade)
    return c


def trim_top(c, keep):
    """Keeps the lowest `keep` rows: the empty sky above the highest peak is drawn as part of one quad
    across the view, and every empty row of it still costs the software rasteriser. The pivot is at the
    bottom, so nothing moves; every set keeps the same height, so the layers' drawn size fits them all."""
    assert all(k == "." for y in range(c.h - keep) for k in c.px[y]), "a peak would be cut"
    return c.crop(0, c.h - keep, c.w, keep)


LETTERS = {
    "P": ["11110", "11011", "11011", "11110", "11000", "11000", "11000"],
    "E": ["11111", "11000", "11000", "11110", "11000", "11000", "11111"],
    "L": ["11000", "11000", "11000", "11000", "11000", "11000", "11111"],
    "I": ["11", "11", "11", "11", "11", "11", "11"],
    "M": ["1000001", "1100011", "1110111", "1111111", "1101011", "1100011", "1100011"],
    "O": ["01110", "11011", "11011", "11011", "11011", "11011", "01110"],
    "R": ["11110", "11011", "11011", "11110", "11100", "11110", "11011"],
}


def logo():
    word = "PELLIMOR"
    widths = [len(LETTERS[ch][0]) for ch in word]
    w = sum(widths) + (len(word) - 1) + 4
    c = Canvas(w, 12)
    x = 2
    ink = Canvas(w, 12)
    for ch in word:
        g = LETTERS[ch]
        for gy, row in enumerate(g):
            for gx, b in enumerate(row):
                if b == "1":
                    ink.set(x + gx, 2 + gy, "o" if gy >= 4 else "y")
                    if gy == 0:
                        ink.set(x + gx, 2 + gy, "h")
                    if gy == 6:
                        ink.set(x + gx, 2 + gy, "O")
        x += len(g[0]) + 1
    shadow = ink.silhouette("K").shift(0, 1)
    c.blit(shadow.outline("k"), 0, 0)
    c.blit(ink.outline("k"), 0, 0)
    return c


def build():
    s = Sheet("backgrounds", """Backgrounds: three sets (day, dusk, night) of three layers. back is the sky, 384 x 128 at 8 pixels
a unit (48 x 16 units: what the widest zoom shows above the hills), pivot at the bottom centre; middle (far range) and front
(near hills) are 256 pixels (16 units) wide, repeat sideways and have their pivot at the bottom centre.
The skies stay calm and the hills low in contrast, so the level's tiles, blocks and robot stand out.""",
              palette=COLOURS)
    # Rows of the sky: row r is 14 - r / 8 units above the rig, so the near hills' foot (y -6) is row 160.
# Its pivot is at the bottom (y -2), above the hills' foot: the hills cover everything below.
    s.add("day/back", sky(["(", "1", "2", "3", "2"], [36, 80, 108, 128], sun=(300, 40, 9, "h", "$"),
                          clouds=5, seed=3), ppu=SKY_PPU, pivot=(0.5, 0),
          note="Day: blue sky with a pale sun and a few clouds; far blue range; green hills with trees.")
    s.add("day/middle", trim_top(ridge(128, "7", "8", "2", [(1, 1.0), (3, 0.5), (7, 0.25)], 36, 14, 5), MIDDLE_H), pivot=(0.5, 0))
    s.add("day/front", trim_top(ridge(112, "4", "5", "E", [(2, 1.0), (5, 0.4)], 36, 9, 7, trees=True), FRONT_H), pivot=(0.5, 0))
    s.add("dusk/back", sky(["+", "0", "-", "9", "3"], [40, 76, 102, 128], sun=(110, 96, 12, "y", "9"),
                           stars=28, seed=4), ppu=SKY_PPU, pivot=(0.5, 0),
          note="Dusk: purple to orange sky with a low sun and first stars; purple mesas; dark hills.")
    s.add("dusk/middle", trim_top(ridge(128, "<", ">", "9", [(1, 1.0), (2, 0.6), (9, 0.15)], 40, 12, 9), MIDDLE_H), pivot=(0.5, 0))
    s.add("dusk/front", trim_top(ridge(112, ">", "+", "<", [(2, 1.0), (6, 0.3)], 38, 9, 11, trees=True), FRONT_H), pivot=(0.5, 0))
    s.add("night/back", sky([")", "[", "]", "{", "]"], [48, 90, 114, 128], moon=(270, 46, 10),
                            stars=60, seed=6), ppu=SKY_PPU, pivot=(0.5, 0),
          note="Night: deep blue sky with stars and a half-lit moon; blue-grey range; dark teal hills.")
    s.add("night/middle", trim_top(ridge(128, "}", "_", "|", [(1, 1.0), (4, 0.35), (11, 0.12)], 38, 13, 13), MIDDLE_H), pivot=(0.5, 0))
    s.add("night/front", trim_top(ridge(112, "`", '"', "I", [(2, 1.0), (7, 0.3)], 38, 8, 17, trees=True, tree_key='"'), FRONT_H),
          pivot=(0.5, 0))
    s2 = Sheet("logo", "The game's name, drawn in pixels. Pivot at the centre.")
    s2.add("pellimor", logo())
    return [s, s2]
