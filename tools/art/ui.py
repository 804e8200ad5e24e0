"""Interface pieces: nine-slice frames, toggles, sliders and the touch-control icons."""
from pixart import Canvas, Sheet


def frame9(size, edge, fill, light, shade, radius=1):
    c = Canvas(size, size)
    c.rect(0, 0, size - 1, size - 1, edge)
    c.rect(1, 1, size - 2, size - 2, fill)
    c.hline(1, size - 2, 1, light)
    c.hline(1, size - 2, size - 2, shade)
    c.hline(2, size - 3, size - 3, shade) if size > 10 else None
    for (x, y) in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
        c.set(x, y, ".")
    return c


def toggle(on):
    c = Canvas(24, 12)
    c.rect(1, 0, 22, 11, "k"); c.rect(0, 1, 23, 10, "k")
    c.rect(1, 1, 22, 10, "G" if on else "g")
    c.hline(2, 21, 1, "E" if on else "s")
    kx = 13 if on else 1
    c.rect(kx, 0, kx + 9, 11, "k")
    c.rect(kx + 1, 1, kx + 8, 10, "w")
    c.hline(kx + 1, kx + 8, 10, "l"); c.hline(kx + 1, kx + 8, 1, "W")
    if on:
        c.rect(5, 4, 6, 7, "W")
    else:
        c.rect(15, 4, 18, 7, "k"); c.rect(16, 5, 17, 6, "g")
    return c


def icon(kind):
    c = Canvas(16, 16)
    k = "w"
    if kind == "use":  # a hand lifting a block: an arrow up out of a box
        c.rect(3, 9, 12, 14, k); c.rect(4, 10, 11, 13, "."); c.rect(6, 9, 9, 10, ".")
        c.rect(7, 2, 8, 10, k)
        for t in range(4):
            c.hline(7 - t, 8 + t, 2 + t, k)
    elif kind == "undo":  # a curved arrow turning back
        c.ring(8.5, 9, 3.5, 5.5, k)
        c.rect(0, 9, 8, 15, ".")
        c.rect(0, 8, 4, 8, ".")
        for t in range(4):
            c.vline(2 + t, 6 - (3 - t), 6 + (3 - t), k) if False else None
        for t in range(5):
            c.vline(1 + t, 8 - (4 - t), 8 + (4 - t), k) if t < 4 else None
        c.rect(0, 8, 0, 8, ".")
    elif kind == "restart":  # a loop of arrow, its head at the top
        c.ring(8, 8.5, 4, 6.2, k)
        c.rect(8, 0, 15, 7, ".")
        for t in range(4):
            c.vline(8 + t, 1 + t, 7 - t, k)
    elif kind == "menu":
        for y in (3, 7, 11):
            c.rect(2, y, 13, y + 1, k)
    elif kind in ("left", "right", "up", "down"):
        a = Canvas(16, 16)
        for t in range(6):
            a.hline(7 - t, 8 + t, 3 + t, k)
        a.rect(6, 9, 9, 12, k)
        c = a.rot({"up": 0, "right": 1, "down": 2, "left": 3}[kind])
    return c.outline("k")


def build():
    s = Sheet("ui", """Interface pieces, 16 pixels to a unit. Frames with a border are nine-sliced (insets in pixels:
left, bottom, right, top); the corners keep their size when stretched.""")
    s.add("button", frame9(16, "k", "N", "S", "g"), border=(4, 4, 4, 4), note="Button frame, normal, selected and pressed.")
    s.add("button/selected", frame9(16, "k", "b", "u", "B"), border=(4, 4, 4, 4))
    s.add("button/pressed", frame9(16, "k", "B", "b", "K"), border=(4, 4, 4, 4))
    s.add("panel", frame9(16, "k", "+", "0", "K"), border=(5, 5, 5, 5), note="Menu panel.")
    tb = Canvas(12, 12, "*")
    for (x, y) in ((0, 0), (11, 0), (0, 11), (11, 11)):
        tb.set(x, y, ".")
    s.add("text-backing", tb, border=(3, 3, 3, 3), note="See-through backing for hint texts.")
    s.add("toggle/on", toggle(True), note="Toggle, 24 x 12.")
    s.add("toggle/off", toggle(False))
    tr = Canvas(16, 6)
    tr.rect(1, 0, 14, 5, "k"); tr.rect(0, 1, 15, 4, "k"); tr.rect(1, 1, 14, 4, "K"); tr.hline(1, 14, 4, "g")
    s.add("slider/track", tr, border=(3, 0, 3, 0), note="Slider: track (stretches sideways), fill, handle 8 x 12.")
    fl = Canvas(16, 6)
    fl.rect(1, 0, 14, 5, "k"); fl.rect(0, 1, 15, 4, "k"); fl.rect(1, 1, 14, 4, "o"); fl.hline(1, 14, 1, "y"); fl.hline(1, 14, 4, "O")
    s.add("slider/fill", fl, border=(3, 0, 3, 0))
    hd = Canvas(8, 12)
    hd.rect(1, 0, 6, 11, "k"); hd.rect(0, 1, 7, 10, "k"); hd.rect(1, 1, 6, 10, "w"); hd.vline(6, 1, 10, "l"); hd.hline(1, 6, 10, "s")
    hd.vline(3, 3, 8, "l"); hd.vline(4, 3, 8, "s")
    s.add("slider/handle", hd)
    tbg = Canvas(24, 24)
    tbg.disc(12, 12, 12, "k"); tbg.disc(12, 12, 11, "*"); tbg.ring(12, 12, 10, 11, "%")
    s.add("touch/background", tbg, note="Touch button background, 24 x 24, and its icons (16 x 16).")
    tbp = Canvas(24, 24)
    tbp.disc(12, 12, 12, "k"); tbp.disc(12, 12, 11, "%"); tbp.ring(12, 12, 10, 11, "W")
    s.add("touch/background-pressed", tbp)
    for kind in ("use", "undo", "restart", "menu", "left", "right", "up", "down"):
        s.add("icon/" + kind, icon(kind))
    rb = Canvas(16, 4)
    rb.rect(0, 0, 15, 3, "k"); rb.rect(1, 1, 14, 2, "o"); rb.hline(1, 14, 1, "y")
    s.add("radial-bar", rb, border=(2, 0, 2, 0), note="Bar of the radial control, stretched sideways.")
    return [s]
