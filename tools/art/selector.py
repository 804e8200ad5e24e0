"""The carry marker (the selector over the cell that "Use" acts on), the lift flash and hover sparkle."""
import math

from pixart import Canvas, Sheet


def brackets(inset, main, light, arm=7, cross=False):
    c = Canvas(32, 32)
    a, b = inset, 31 - inset
    for (x0, y0, dx, dy) in ((a, a, 1, 1), (b, a, -1, 1), (a, b, 1, -1), (b, b, -1, -1)):
        for t in range(arm):
            for w in range(2):
                c.set(x0 + dx * t, y0 + dy * w, main)
                c.set(x0 + dx * w, y0 + dy * t, main)
        c.set(x0, y0, light)
    if cross:
        for t in range(-4, 5):
            for w in (0, 1):
                c.set(16 + t - (1 - w), 16 + t, main)
                c.set(16 + t - (1 - w), 15 - t, main)
    return c.outline("k")


def lift_flash(i):
    c = Canvas(32, 32)
    r = 6 + i * 3.5
    c.ring(16, 16, r - (2.5 - i * 0.5), r, "%" if i < 3 else "&")
    if i < 2:
        c.disc(16, 16, r - 3, "&")
    return c


def sparkle(big):
    c = Canvas(5, 5)
    c.set(2, 2, "W")
    if big:
        for d in ((0, 2), (4, 2), (2, 0), (2, 4)):
            c.set(*d, "%")
        for d in ((1, 2), (3, 2), (2, 1), (2, 3)):
            c.set(*d, "u")
    else:
        for d in ((1, 2), (3, 2), (2, 1), (2, 3)):
            c.set(*d, "%")
    return c


def build():
    s = Sheet("selector", """The carry marker over the cell that Use acts on, 32 x 32, pivot at the centre: blue corner
brackets that breathe when Use can act, red brackets with a cross when it is refused. Also the lift
flash (a ring that opens, played once) and the sparkle of a hovering block.""")
    for i, inset in enumerate((1, 2, 3, 2)):
        s.add("blue/%d" % i, brackets(inset, "b", "u"), note="Selector (blue): 4 frames." if i == 0 else None)
    for i, inset in enumerate((1, 3)):
        s.add("red/%d" % i, brackets(inset, "r", "p", cross=True), note="Selector Red: 2 frames." if i == 0 else None)
    for i in range(4):
        s.add("lift-flash/%d" % i, lift_flash(i), note="Lift flash, played once." if i == 0 else None)
    s.add("hover/0", sparkle(True), note="Hover particle, 5 x 5.")
    s.add("hover/1", sparkle(False))
    return [s]
