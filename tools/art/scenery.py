"""Backgrounds (two sets of three layers) and the PELLIMOR logo."""
import math
import random

from pixart import Canvas, Sheet

BW = 128


def sky(bands, h, sun=None, clouds=0, stars=0, seed=1):
    """Vertical colour bands, top first, dithered where they meet; repeats sideways."""
    c = Canvas(BW, h)
    n = len(bands)
    bayer = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
    for y in range(h):
        t = y / (h - 1) * (n - 1)
        i = min(int(t), n - 2)
        f = t - i
        # solid bands that blend over a few rows where they meet
        f = max(0.0, (f - 0.6) / 0.4)
        for x in range(BW):
            c.set(x, y, bands[i + 1] if f * 16 > bayer[y % 4][x % 4] + 0.5 else bands[i])
    rnd = random.Random(seed)
    for _ in range(stars):
        c.set(rnd.randrange(BW), rnd.randrange(h // 2), "w")
    if sun:
        cx, cy, r, k, halo = sun
        c.disc(cx, cy, r + 3, halo)
        c.disc(cx, cy, r, k)
    for k in range(clouds):
        cx, cy = rnd.randrange(BW), rnd.randrange(6, h // 2)
        for j in range(4):
            ox = (j - 1.5) * 5
            for dx in (0, BW, -BW):
                c.ellipse(cx + ox + dx, cy + (0 if j in (1, 2) else 2), 5 + (j in (1, 2)) * 2, 3 + (j in (1, 2)), "w")
        for dx in (0, BW, -BW):
            c.hline(int(cx - 10 + dx), int(cx + 10 + dx), cy + 4, "2")
    return c


def ridge(h, main, shade, light, freqs, base, amp, seed, trees=False):
    """A range of hills whose outline repeats every BW pixels; pivot at the bottom."""
    rnd = random.Random(seed)
    phases = [rnd.uniform(0, 2 * math.pi) for _ in freqs]
    c = Canvas(BW, h)
    tops = []
    for x in range(BW):
        y = base
        for (f, a), p in zip(freqs, phases):
            y += math.sin(2 * math.pi * f * x / BW + p) * a * amp
        tops.append(int(y))
    for x, top in enumerate(tops):
        c.vline(x, max(0, top), h - 1, main)
        c.set(x, top, light)
        # shading on the slopes that face away from the light
        if x + 1 < BW and tops[(x + 1) % BW] < top:
            c.vline(x, top + 1, min(h - 1, top + 3), shade)
    for y in range(h):
        for x in range(BW):
            if y > h * 0.8 and c.get(x, y) == main and (x + 2 * y) % 4 == 0:
                c.set(x, y, shade)
    if trees:
        for x in range(3, BW - 3, 9):
            top = tops[x]
            tx = x + rnd.randrange(-2, 3)
            th = rnd.randrange(4, 8)
            for k in range(th):
                w = max(0, (k + 1) // 2)
                c.hline(tx - w, tx + w, top - th + k, shade)
    return c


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
    s = Sheet("backgrounds", """Backgrounds: two sets (day, dusk) of three layers, 128 pixels wide and repeating sideways, meant
to be stretched or tiled. back is the sky (pivot at the centre); middle and front are hills with the
pivot at the bottom centre.""")
    s.add("day/back", sky(["1", "1", "2", "3"], 72, sun=(96, 18, 6, "h", "$"), clouds=4, seed=3),
          note="Day: blue sky with a pale sun and clouds; far blue range; green hills with trees.")
    s.add("day/middle", ridge(48, "7", "8", "2", [(1, 1.0), (3, 0.5), (7, 0.25)], 20, 9, 5), pivot=(0.5, 0))
    s.add("day/front", ridge(40, "4", "5", "E", [(2, 1.0), (5, 0.4)], 18, 6, 7, trees=True), pivot=(0.5, 0))
    s.add("dusk/back", sky(["+", "0", "-", "9", "3"], 72, sun=(40, 52, 9, "y", "9"), stars=18, seed=4),
          note="Dusk: purple to orange sky with a low sun and first stars; purple mesas; dark hills.")
    s.add("dusk/middle", ridge(48, "<", ">", "9", [(1, 1.0), (2, 0.6), (9, 0.15)], 22, 8, 9), pivot=(0.5, 0))
    s.add("dusk/front", ridge(40, ">", "+", "<", [(2, 1.0), (6, 0.3)], 20, 6, 11, trees=True), pivot=(0.5, 0))
    s2 = Sheet("logo", "The game's name, drawn in pixels. Pivot at the centre.")
    s2.add("pellimor", logo())
    return [s, s2]
