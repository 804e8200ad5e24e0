"""Short effects: dust, splashes, flashes, path dots, line segments, glows, the undo wipe, weather bits."""
import math
import random

from pixart import Canvas, Sheet


def puff(size, i, n, seed):
    """A dust cloud that spreads and thins out over n frames."""
    rnd = random.Random(seed)
    c = Canvas(size, size)
    t = (i + 1) / n
    blobs = [(rnd.uniform(-0.5, 0.5), rnd.uniform(-0.2, 0.3), rnd.uniform(0.55, 0.9)) for _ in range(5)]
    for bx, by, br in blobs:
        cx = size / 2 + bx * size * (0.3 + 0.6 * t)
        cy = size * 0.62 + by * size * 0.4 - t * size * 0.12
        r = br * size * (0.12 + 0.16 * t) * (1.2 - 0.5 * t)
        c.disc(cx, cy, r, "w" if i < n - 2 else "&")
        c.disc(cx - r * 0.25, cy + r * 0.3, r * 0.7, "l" if i < n - 2 else "&")
    if i >= n - 2:
        # break the last frames up so the cloud melts away
        for y in range(size):
            for x in range(size):
                if (x + y + i) % 2 == 0 and c.get(x, y) != ".":
                    c.set(x, y, ".")
    return c


def splash(i, n=5, key="a", light="q"):
    c = Canvas(16, 24)
    t = i / (n - 1)
    for k, (vx, vy) in enumerate(((-3, 10), (-1.5, 14), (0, 16), (1.5, 14), (3, 10), (-4.5, 6), (4.5, 6))):
        x = 8 + vx * t * 1.6
        y = 23 - (vy * t - 9 * t * t) * 1.4
        if 0 <= y < 24:
            c.disc(x, y, 1.4 - 0.5 * t, light if k % 2 else key)
    if i < 2:
        c.ellipse(8, 22.5, 6 + i * 1.5, 1.5, key)
        c.ellipse(8, 22.5, 4 + i, 0.8, light)
    return c


def star_flash(i, main, light, size=32):
    c = Canvas(size, size)
    m = size / 2
    r = [6, 12, 15, 15][i]
    if i < 3:
        c.disc(m, m, r, "&")
    c.ring(m, m, r - 2, r, "%" if i < 3 else "&")
    arm = [14, 15, 10, 5][i]
    for k in range(4):
        a = k * math.pi / 2
        for t in range(arm):
            c.set(m + math.cos(a) * t - 0.5, m + math.sin(a) * t - 0.5, light if t > 3 else "W")
    for k in range(4):
        a = k * math.pi / 2 + math.pi / 4
        for t in range(int(arm * 0.5)):
            c.set(m + math.cos(a) * t - 0.5, m + math.sin(a) * t - 0.5, main)
    if i < 2:
        c.disc(m, m, 3 - i, "W")
    return c


def cell_flash(i, main, glow):
    c = Canvas(32, 32)
    inset = [0, 1, 3, 6][i]
    fill = [glow, glow, "&", None][i]
    if fill:
        c.rect(inset, inset, 31 - inset, 31 - inset, fill)
    c.box(inset, inset, 31 - inset, 31 - inset, main if i < 3 else glow)
    if i == 0:
        c.rect(10, 10, 21, 21, "%")
    return c


def line_segment(main, core):
    c = Canvas(4, 16)
    c.rect(0, 0, 3, 15, main)
    c.rect(1, 0, 2, 15, core)
    return c


def glow(i, key, mid):
    c = Canvas(32, 32)
    r = [12, 14, 15, 14][i]
    c.disc(16, 16, r, key)
    c.disc(16, 16, r * 0.6, mid)
    return c


def undo_strip():
    """A tall band that sweeps across the screen: solid in the middle, dithered towards both edges."""
    c = Canvas(32, 16, "+")
    for x in range(32):
        d = min(x, 31 - x)
        for y in range(16):
            if d < 3 and (x + y) % 2:
                c.set(x, y, ".")
            elif d < 6 and (x + y) % 4 == 0:
                c.set(x, y, ".")
            elif d < 8 and (x % 8 == 3) and y % 8 == 0:
                c.set(x, y, "n")
    return c


def contact_splash(i):
    c = Canvas(16, 16)
    for k in range(6):
        a = -math.pi / 2 + (k - 2.5) * 0.45
        r = 3 + i * 2.5
        c.disc(8 + math.cos(a) * r, 12 + math.sin(a) * r, 1.5 - i * 0.25, "c" if k % 2 else "W")
    if i < 2:
        c.ellipse(8, 13, 5, 2, "@")
    return c


def stream_segment():
    """Running water seen from the side: a lit edge, a body with streaks of foam that follow the flow, and
    a deep edge; it joins itself end to end."""
    c = Canvas(5, 16)
    c.vline(0, 0, 15, "q")
    c.rect(1, 0, 3, 15, "a")
    c.vline(4, 0, 15, "A")
    for x, y0, y1 in ((1, 1, 4), (2, 6, 10), (3, 12, 14), (1, 11, 12), (2, 0, 1), (3, 3, 4), (2, 15, 15)):
        c.vline(x, y0, y1, "q" if x < 3 else "u")
    return c


def butterfly(i):
    """A small butterfly from the side, wings up (frame 0) and spread (frame 1)."""
    c = Canvas(7, 6)
    c.vline(3, 1, 4, "k")
    if i == 0:
        c.rect(1, 0, 2, 2, "o"); c.rect(4, 0, 5, 2, "o"); c.set(1, 0, "y"); c.set(5, 0, "y")
        c.set(2, 3, "O"); c.set(4, 3, "O")
    else:
        c.rect(0, 2, 2, 3, "o"); c.rect(4, 2, 6, 3, "o"); c.set(0, 2, "y"); c.set(6, 2, "y")
        c.set(1, 4, "O"); c.set(5, 4, "O")
    c.set(2, 0, "k") if i else None
    return c


def build():
    s = Sheet("effects", """Short effects, pivot at the centre unless a frame says otherwise. Particles and flashes that the
code colours are drawn white.""")
    for name, size, n, seed in (("dust/large", 24, 5, 1), ("dust/medium", 16, 4, 2), ("dust/small", 10, 4, 3)):
        for i in range(n):
            s.add("%s/%d" % (name, i), puff(size, i, n, seed),
                  note=("Dust puffs: large %dx%d (5 frames), medium 16x16, small 10x10 (4 frames)." % (size, size)) if i == 0 and seed == 1 else None)
    for i in range(5):
        s.add("splash/%d" % i, splash(i), pivot=(0.5, 0),
              note="Water splash, 16 x 24, pivot on the water line (bottom centre), 5 frames." if i == 0 else None)
    for i in range(4):
        s.add("teleport-flash/gold/%d" % i, star_flash(i, "y", "h"), note="Teleporter flash, gold." if i == 0 else None)
    for i in range(4):
        s.add("teleport-flash/silver/%d" % i, star_flash(i, "H", "w"), note="Teleporter flash, silver." if i == 0 else None)
    for i in range(4):
        s.add("gate-flash/red/%d" % i, cell_flash(i, "r", "="), note="Gate flash over a whole cell, red and blue." if i == 0 else None)
    for i in range(4):
        s.add("gate-flash/blue/%d" % i, cell_flash(i, "b", "!"))
    pd = Canvas(6, 6)
    pd.disc(3, 3, 3, "k"); pd.disc(3, 3, 2.2, "u"); pd.set(2, 2, "W")
    s.add("path-dot", pd, note="Route dot of click-to-move, 6 x 6.")
    for name, main, core in (("white", "%", "W"), ("red", "r", "p"), ("blue", "b", "u"), ("purple", "m", "n")):
        s.add("line/" + name, line_segment(main, core), pivot=(0.5, 0),
              note="Line segments, 4 x 16 (one unit): pivot at the base, extending up." if name == "white" else None)
    for i in range(4):
        s.add("duplicator-glow/%d" % i, glow(i, "?", "n"), note="Duplicator target glow, pulsing." if i == 0 else None)
    s.add("undo-wipe", undo_strip(), note="""Undo wipe: 32 x 16, repeats up and down; stretch it sideways. Dark night purple with
dithered edges and a few stars.""")
    for i in range(4):
        s.add("beam-contact/%d" % i, contact_splash(i), note="Spray where a beam meets the robot." if i == 0 else None)
    s.add("stream", stream_segment(), pivot=(0.5, 1),
          note="Stream segment, 5 x 16: pivot at the top, hanging one unit down; repeats along its length.")
    for i in range(2):
        s.add("butterfly/%d" % i, butterfly(i), note="A butterfly resting in a level, two frames of wing beat." if i == 0 else None)
    for i in range(3):
        s.add("refraction/%d" % i, Canvas(8, 8).ring(4, 4, 1 + i, 2 + i, "&"), note="Refraction puff." if i == 0 else None)
    bp = Canvas(3, 3)
    bp.rect(0, 1, 2, 1, "%"); bp.rect(1, 0, 1, 2, "%"); bp.set(1, 1, "W")
    s.add("bg-particle", bp, note="Background particle (white: the background data colours it).")
    leaf = Canvas(5, 4)
    leaf.rect(1, 1, 3, 2, "G"); leaf.set(0, 2, "e"); leaf.set(4, 1, "E"); leaf.set(2, 0, "E"); leaf.set(2, 3, "e")
    s.add("debris/leaf/0", leaf, note="Wind debris: a leaf, two frames of tumbling.")
    s.add("debris/leaf/1", leaf.rot(1))
    drop = Canvas(1, 6)
    drop.rect(0, 0, 0, 5, "%"); drop.set(0, 5, "W")
    s.add("rain/drop", drop, note="Rain streak and its splash.")
    for i in range(3):
        rs = Canvas(7, 3)
        rs.set(3 - i - 1, 2 - (i > 0), "%"); rs.set(3 + i + 1, 2 - (i > 0), "%"); rs.hline(3 - i, 3 + i, 2, "&")
        s.add("rain/splash/%d" % i, rs, pivot=(0.5, 0))
    shaft = Canvas(16, 16)
    for x in range(16):
        k = "&" if 3 <= x <= 12 else "."
        if 6 <= x <= 9:
            k = "%"
        shaft.vline(x, 0, 15, k) if k != "." else None
    s.add("sun-shaft", shaft, note="Sun shaft texture: bright in the middle, across u; repeats along v.")
    rain = Canvas(16, 16)
    for (x, y) in ((2, 1), (7, 6), (12, 3), (4, 10), (10, 12), (14, 9)):
        rain.vline(x, y, y + 3, "%")
    s.add("rain-texture", rain, note="Rain texture: streaks that repeat both ways.")
    return [s]
