"""Blocks and mechanisms, 32 x 32 pixels each (one grid cell), pivot at the centre.

Sprites whose look depends on the facing come in four frames NAME/up, /right, /down, /left, drawn by
turning the Up drawing a quarter at a time."""
import math

from pixart import Canvas, Sheet, directions
from common import plate, RED_TINT, WHITE_TINT

S = 32


def new():
    return Canvas(S, S)


# ---------------------------------------------------------------- basic crate
def basic():
    c = new()
    plate(c, 0, 0, 31, 31, "x", "i", "X")
    # inner frame of planks and a diagonal brace
    c.box(4, 4, 27, 27, "X")
    c.rect(5, 5, 26, 26, "x")
    for y in (11, 18, 25):
        c.hline(5, 26, y, "X")
    c.line(5, 26, 26, 5, "X")
    c.line(6, 26, 26, 6, "i")
    c.line(5, 25, 25, 5, "X")
    c.hline(5, 26, 5, "i")
    # corner brackets of steel with bolts
    for (x, y) in ((2, 2), (26, 2), (2, 26), (26, 26)):
        c.rect(x, y, x + 3, y + 3, "s")
        c.set(x + 1, y + 1, "l")
        c.set(x + 2, y + 2, "g")
    return c


# ---------------------------------------------------------------- beam emitter
BEAM_CORE, BEAM_MID, BEAM_GLOW = "W", "c", "@"


def beam_emitter_up():
    c = new()
    plate(c, 1, 5, 30, 31, "l", "w", "s")
    # housing detail: vents and a dark core
    c.rect(7, 14, 24, 26, "g")
    c.box(7, 14, 24, 26, "k")
    for x in range(9, 23, 3):
        c.vline(x, 16, 24, "K")
    c.rect(10, 28, 21, 28, "s")
    # barrel and lens on the facing side
    c.rect(9, 2, 22, 9, "k")
    c.rect(10, 3, 21, 9, "s")
    c.hline(10, 21, 3, "l")
    c.ellipse(16, 4, 5.5, 3.2, "k")
    c.ellipse(16, 4, 4.5, 2.4, "C")
    c.ellipse(16, 3.6, 3.2, 1.6, "c")
    c.set(14, 3, "W"); c.set(15, 3, "W")
    c.rect(0, 0, 31, 0, ".")
    # status lights
    c.set(4, 9, "c"); c.set(27, 9, "c")
    return c


def beam_segment(phase):
    """A stretch of beam one cell long, running up; the phase moves its ripples along."""
    c = new()
    for y in range(S):
        w = 3 + (1 if (y + phase * 3) % 8 < 4 else 0)
        c.rect(16 - w - 2, y, 15 + w + 2, y, BEAM_GLOW)
        c.rect(16 - w, y, 15 + w, y, BEAM_MID)
        c.rect(15 - (w // 3), y, 16 + (w // 3), y, BEAM_CORE)
    return c


def burst(n, r, key, core, size=16, spokes=8, phase=0.0):
    c = Canvas(size, size)
    cx = cy = size / 2
    for i in range(spokes):
        a = 2 * math.pi * (i / spokes + phase)
        for t in range(int(r)):
            x, y = cx + math.cos(a) * t, cy + math.sin(a) * t
            c.set(int(x), int(y), key if t > r * 0.4 else core)
    c.disc(cx, cy, max(1, r * 0.35), core)
    return c


def beam_hit(i):
    c = Canvas(16, 16)
    c.disc(8, 8, 7 - i, BEAM_GLOW)
    c.disc(8, 8, 5 - i, BEAM_MID)
    c.disc(8, 8, 3 - i * 0.7, BEAM_CORE)
    for a in range(6):
        ang = a * math.pi / 3 + i * 0.5
        x, y = 8 + math.cos(ang) * (6 + i), 8 + math.sin(ang) * (6 + i)
        c.set(x, y, BEAM_MID)
    return c


def dot(size, ring, core, glow=None):
    c = Canvas(size, size)
    m = size / 2
    if glow:
        c.disc(m, m, m, glow)
    c.disc(m, m, m * 0.7, ring)
    c.disc(m, m, max(0.6, m * 0.35), core)
    return c


# ---------------------------------------------------------------- blank
def blank():
    c = new()
    c.rect(1, 1, 30, 30, "?")
    for i in range(1, 31):
        k = "n" if (i // 3) % 2 == 0 else "m"
        c.set(i, 1, k); c.set(i, 30, k); c.set(1, i, k); c.set(30, i, k)
    c.rect(14, 10, 17, 21, "n")
    c.rect(10, 14, 21, 17, "n")
    c.rect(15, 11, 16, 20, "W")
    c.rect(11, 15, 20, 16, "W")
    return c


# ---------------------------------------------------------------- atom
def atom(i, n=4):
    c = new()
    c.disc(16, 16, 9, ":")
    # two tilted orbits
    for t in range(120):
        a = 2 * math.pi * t / 120
        for tilt in (0.6, -0.6):
            x = math.cos(a) * 13
            y = math.sin(a) * 5
            rx = x * math.cos(tilt) - y * math.sin(tilt)
            ry = x * math.sin(tilt) + y * math.cos(tilt)
            c.set(16 + rx, 16 + ry, "n")
    c.disc(16, 16, 6, "Z")
    c.disc(16, 16, 5, "z")
    c.disc(15, 15, 2.6, "p")
    c.disc(14.5, 14.5, 1.3, "W")
    # the electrons go round
    for tilt, off in ((0.6, 0.0), (-0.6, 0.5)):
        a = 2 * math.pi * (i / n + off)
        x, y = math.cos(a) * 13, math.sin(a) * 5
        rx = x * math.cos(tilt) - y * math.sin(tilt)
        ry = x * math.sin(tilt) + y * math.cos(tilt)
        c.disc(16 + rx, 16 + ry, 1.8, "W")
        c.disc(16 + rx, 16 + ry, 2.6, "%") if False else None
    return c


def atom_decoration():
    """A pedestal of light under the Atom; it goes away for good once the Atom is taken."""
    c = new()
    c.ellipse(16, 29, 12, 2.5, ":")
    c.ellipse(16, 29, 8, 1.6, "z")
    c.ellipse(16, 29, 4, 1, "W")
    for x, h in ((9, 5), (16, 8), (23, 5), (12, 3), (20, 3)):
        c.vline(x, 28 - h, 28, ":")
    return c


# ---------------------------------------------------------------- duplicator
def duplicator_pad():
    c = new()
    # the base the blank-maker stands on, low on the cell so a block can sit on it
    plate(c, 0, 24, 31, 31, "g", "s", "K")
    c.rect(4, 26, 27, 28, "M")
    for x in range(5, 27, 4):
        c.rect(x, 27, x + 1, 27, "n")
    # pylons at the sides with purple lights
    for x in (0, 28):
        c.rect(x, 10, x + 3, 24, "k")
        c.rect(x + 1, 11, x + 2, 23, "s")
        c.rect(x + 1, 12, x + 2, 14, "m")
        c.set(x + 1, 12, "n")
    # a dashed hologram of a block over the pad: put one here to have it copied
    for i in range(7, 25):
        if (i // 2) % 2 == 0:
            for (x, y) in ((i, 5), (i, 22), (7, y0) if False else (7, i - 1), (24, i - 1)):
                c.set(x, y, "?")
    c.rect(14, 11, 17, 16, "?"); c.rect(12, 13, 19, 14, "?")
    c.ellipse(16, 24.5, 9, 1.5, "n")
    return c


def cell_outline(key, glow, dash=False):
    c = new()
    for i in range(S):
        for (x, y) in ((i, 0), (i, 31), (0, i), (31, i)):
            on = not dash or (i // 4) % 2 == 0
            if on:
                c.set(x, y, key)
        for (x, y) in ((i, 1), (i, 30), (1, i), (30, i)):
            if 1 <= i <= 30:
                c.set(x, y, glow)
    # bright corners
    for (x, y) in ((0, 0), (31, 0), (0, 31), (31, 31)):
        c.rect(min(x, 28), min(y, 28), min(x, 28) + 3, min(y, 28) + 3, ".")
    for (x0, y0, dx, dy) in ((0, 0, 1, 1), (31, 0, -1, 1), (0, 31, 1, -1), (31, 31, -1, -1)):
        for t in range(6):
            c.set(x0 + dx * t, y0, "W"); c.set(x0, y0 + dy * t, "W")
    return c


# ---------------------------------------------------------------- exit
def exit_door(i):
    c = new()
    # stone arch
    c.rect(2, 4, 29, 31, "k")
    c.ellipse(16, 12, 14, 10, "k")
    c.rect(3, 12, 28, 30, "s")
    c.ellipse(16, 12, 13, 9, "s")
    c.rect(3, 30, 28, 30, "g")
    c.hline(3, 28, 30, "g")
    # the portal
    c.rect(7, 14, 24, 29, "e")
    c.ellipse(16, 14, 9, 7, "e")
    c.rect(8, 14, 23, 29, "G")
    c.ellipse(16, 14, 8, 6, "G")
    # a swirl turning with the frame
    for t in range(40):
        a = t * 0.35 + i * math.pi / 2
        r = t * 0.19
        c.set(16 + math.cos(a) * r, 19 + math.sin(a) * r * 1.2, "E")
    c.disc(16, 19, 1.8, "W")
    # stones of the arch
    for (x, y) in ((4, 8), (8, 4), (16, 3), (24, 4), (27, 8), (3, 16), (28, 16), (3, 24), (28, 24)):
        c.set(x, y, "l")
    c.rect(2, 30, 29, 31, "k")
    # step
    c.hline(6, 25, 29, "E")
    return c


# ---------------------------------------------------------------- gates
def gate(colour, is_open):
    main, shade, light = {"red": ("r", "R", "p"), "blue": ("b", "B", "u")}[colour]
    glow = {"red": "=", "blue": "!"}[colour]
    c = new()
    # caps at top and bottom, joined by side posts
    for y0 in (0, 26):
        plate(c, 0, y0, 31, y0 + 5, "s", "l", "g")
        c.rect(4, y0 + 2, 27, y0 + 3, shade)
        c.rect(5, y0 + 2, 26, y0 + 2, main)
    for x in (0, 27):
        c.rect(x, 5, x + 4, 26, "k")
        c.rect(x + 1, 6, x + 3, 25, "g")
        c.vline(x + 2, 6, 25, "s")
    if is_open:
        # bars pulled back into the caps: short stubs and an open doorway
        for x in (9, 15, 21):
            c.rect(x, 6, x + 1, 7, main)
            c.rect(x, 24, x + 1, 25, main)
        for y in (10, 21):
            c.set(5, y, light); c.set(26, y, light)
    else:
        c.rect(5, 6, 26, 25, glow)
        for x in (8, 14, 20):
            c.rect(x, 6, x + 3, 25, shade)
            c.rect(x + 1, 6, x + 2, 25, main)
            c.vline(x + 1, 6, 25, light)
        # a no-entry stripe across
        c.rect(5, 14, 26, 17, "k")
        c.rect(6, 15, 25, 16, light)
    return c


# ---------------------------------------------------------------- piston
PLATE_ROWS = (0, 6)
ROD = (13, 18)
ROD_END = 24  # last row of the rod slot in the housing and of the rod on the pusher


def piston_head():
    """The pusher, drawn for Up: a plate on the far edge of its cell and the top of the rod."""
    c = new()
    plate(c, 0, 0, 31, 6, "l", "w", "s")
    c.rect(4, 2, 27, 3, "o")
    c.hline(4, 27, 3, "O")
    c.rect(ROD[0], 7, ROD[1], ROD_END, "k")
    c.rect(ROD[0] + 1, 7, ROD[1] - 1, ROD_END, "l")
    c.vline(ROD[0] + 1, 7, ROD_END, "w")
    c.vline(ROD[1] - 1, 7, ROD_END, "s")
    return c


def piston_shaft():
    """The rod between body and pusher, 6 pixels wide and one cell long, centred on its object: at rest it
    hides behind the housing, extended (0.5 units out) it bridges the housing and the pusher's rod."""
    c = Canvas(6, 32)
    c.rect(0, 0, 5, 31, "k")
    c.rect(1, 0, 4, 31, "l")
    c.vline(1, 0, 31, "w")
    c.vline(4, 0, 31, "s")
    for y in range(3, 32, 8):
        c.hline(1, 4, y, "s")
    return c


def piston_body_up():
    """The housing, drawn for Up. Its top rows and the rod slot are left clear: the pusher's plate and
    rod show through there when it is pulled in, so the look does not depend on which is drawn first."""
    c = new()
    plate(c, 0, 7, 31, 31, "s", "l", "g")
    # collar around the slot
    c.rect(9, 7, 22, 10, "k")
    c.rect(10, 8, 21, 9, "N")
    c.hline(10, 21, 8, "l")
    # hazard stripes low on the housing
    for x in range(2, 30):
        c.set(x, 28, "y" if (x // 2) % 2 == 0 else "k")
        c.set(x, 29, "y" if ((x + 1) // 2) % 2 == 0 else "k")
    # the red light: pistons answer to red
    c.rect(4, 12, 7, 15, "k"); c.rect(5, 13, 6, 14, "r"); c.set(5, 13, "p")
    c.rect(24, 12, 27, 15, "k"); c.rect(25, 13, 26, 14, "r"); c.set(25, 13, "p")
    c.rect(ROD[0], 7, ROD[1], ROD_END, ".")
    c.vline(ROD[0] - 1, 10, ROD_END + 1, "k"); c.vline(ROD[1] + 1, 10, ROD_END + 1, "k")
    c.hline(ROD[0] - 1, ROD[1] + 1, ROD_END + 1, "k")
    return c


# ---------------------------------------------------------------- receptor
def receptor(colour, on):
    main, shade, light = {"red": ("r", "R", "p"), "blue": ("b", "B", "u")}[colour]
    glow = {"red": "=", "blue": "!"}[colour]
    c = new()
    plate(c, 0, 0, 31, 31, main, light, shade)
    c.rect(3, 3, 28, 28, "k")
    c.rect(4, 4, 27, 27, "K" if not on else shade)
    # a crystal that catches beams from any side
    pts = [(16, 6), (25, 16), (16, 25), (7, 16)]
    for y in range(S):
        for x in range(S):
            if abs(x + 0.5 - 16) + abs(y + 0.5 - 16) <= 10:
                c.set(x, y, "k")
            if abs(x + 0.5 - 16) + abs(y + 0.5 - 16) <= 9:
                c.set(x, y, (main if on else "g"))
            if abs(x + 0.5 - 16) + abs(y + 0.5 - 16) <= 5:
                c.set(x, y, (light if on else "s"))
    c.line(13, 12, 16, 9, "W" if on else "l")
    c.set(14, 12, "W" if on else "l")
    if on:
        c.disc(16, 16, 2, "W")
        for (x, y) in pts:
            c.set(x, y, "W")
        for (x, y) in ((5, 5), (26, 5), (5, 26), (26, 26)):
            c.set(x, y, light)
    # small notches showing the colour on the frame
    for (x, y) in ((15, 1), (16, 1), (15, 30), (16, 30), (1, 15), (1, 16), (30, 15), (30, 16)):
        c.set(x, y, "W" if on else light)
    return c


# ---------------------------------------------------------------- teleporter
def teleporter(frame=None, metal=("y", "Y", "h"), inner="gold"):
    """frame None is the idle (power off) look; 0..3 are the door frames while it sends the robot."""
    main, shade, light = metal
    c = new()
    plate(c, 0, 0, 31, 31, main, light, shade)
    c.rect(4, 3, 27, 31, "k")
    c.rect(5, 4, 26, 30, "K")
    # rune at the top of the frame
    c.rect(13, 0, 18, 2, "k"); c.rect(14, 1, 17, 1, light)
    if frame is None:
        c.rect(6, 5, 25, 29, "v")
        for y in range(6, 29, 4):
            c.hline(7, 24, y, "K")
        c.rect(14, 16, 17, 19, shade)
        c.rect(15, 17, 16, 18, "g")
    else:
        glow = "$" if inner == "gold" else "/"
        c.rect(6, 5, 25, 29, glow)
        # doors slide in from the sides, then part again
        shut = [2, 7, 10, 5][frame]
        c.rect(6, 5, 6 + shut, 29, shade)
        c.rect(25 - shut, 5, 25, 29, shade)
        c.vline(6 + shut, 5, 29, light)
        c.vline(25 - shut, 5, 29, light)
        # sparkle in the gap
        c.disc(16, 17, 4 - abs(frame - 2), "W" if frame != 3 else light)
        for t in range(3):
            y = 7 + ((frame * 7 + t * 9) % 21)
            c.set(15 + (t % 2), y, "W")
    c.hline(4, 27, 31, "k")
    return c


# ---------------------------------------------------------------- lock
def lock_body():
    c = new()
    plate(c, 0, 0, 31, 31, "N", "S", "g")
    # rivets
    for (x, y) in ((3, 3), (28, 3), (3, 28), (28, 28)):
        c.set(x, y, "H"); c.set(x + (1 if x < 16 else -1), y + (1 if y < 16 else -1), "k")
    # padlock: shackle and body
    c.ring(16, 13, 4.5, 7.5, "k")
    c.ring(16, 13, 5.5, 6.6, "H")
    c.rect(8, 13, 24, 16, ".")  # keep the shackle an arch
    c.rect(8, 13, 24, 16, "N")
    c.vline(9, 13, 17, "k"); c.vline(10, 13, 17, "H"); c.vline(11, 13, 17, "k")
    c.vline(20, 13, 17, "k"); c.vline(21, 13, 17, "H"); c.vline(22, 13, 17, "k")
    plate(c, 7, 16, 24, 28, "y", "h", "Y", corner=1)
    c.rect(15, 19, 16, 22, "k")
    c.rect(14, 19, 17, 20, "k")
    c.rect(15, 23, 16, 25, "k")
    return c


def lock_arm(enabled):
    """An arm, drawn in its own frame as the Up arm sees it: the lock is below, the cell it guards is
    this sprite. Open (disabled): two small jaws folded against the lock's edge. Closed (enabled): the
    game turns the arm half a turn, so the strap drawn here along the bottom ends up across the far side
    of the clamped block, its legs reaching back to the lock."""
    c = new()
    if enabled:
        main, light, shade = "y", "h", "Y"
        c.rect(0, 26, 31, 31, "k")
        c.rect(1, 27, 30, 30, main)
        c.hline(1, 30, 27, light)
        c.hline(1, 30, 30, shade)
        for x in (0, 27):
            c.rect(x, 0, x + 4, 27, "k")
            c.rect(x + 1, 0, x + 3, 27, main)
            c.vline(x + 1, 0, 27, light)
            c.vline(x + 3, 0, 27, shade)
        c.rect(12, 27, 19, 30, "k")
        c.rect(13, 28, 18, 29, "H")
    else:
        for x in (0, 25):
            c.rect(x, 24, x + 6, 31, "k")
            c.rect(x + 1, 25, x + 5, 31, "s")
            c.hline(x + 1, x + 5, 25, "l")
            c.set(x + 3, 28, "k")
    return c


# ---------------------------------------------------------------- firework
def firework_block():
    c = new()
    plate(c, 0, 12, 31, 31, "r", "p", "R")
    for x in range(1, 31):
        for y in range(13, 31):
            if ((x + y) // 4) % 2 == 0 and 17 <= y <= 26:
                c.set(x, y, "w")
    c.rect(1, 16, 30, 16, "k")
    c.rect(1, 27, 30, 27, "k")
    c.rect(1, 28, 30, 30, "R")
    c.rect(12, 19, 19, 24, "k"); c.rect(13, 20, 18, 23, "y"); c.set(15, 21, "W")
    # the rocket waiting in its tube
    c.rect(11, 3, 20, 12, "k")
    c.rect(12, 4, 19, 12, "w")
    c.rect(12, 7, 19, 8, "r")
    c.vline(18, 4, 12, "l")
    c.rect(13, 1, 18, 3, "k")
    c.rect(14, 0, 17, 2, "k")
    c.rect(14, 1, 17, 3, "y")
    c.rect(15, 0, 16, 0, "k")
    c.set(15, 1, "h")
    c.rect(9, 10, 22, 12, "k"); c.rect(10, 11, 21, 11, "s")
    return c


def rocket():
    c = Canvas(8, 16)
    c.rect(2, 3, 5, 12, "w")
    c.rect(2, 6, 5, 7, "r")
    c.vline(5, 3, 12, "l")
    c.rect(2, 1, 5, 2, "y"); c.rect(3, 0, 4, 0, "y"); c.set(3, 1, "h")
    c.rect(0, 10, 1, 13, "r"); c.rect(6, 10, 7, 13, "r")
    c.rect(3, 13, 4, 15, "o"); c.set(3, 15, "y")
    return c.outline("k") if False else c


# ---------------------------------------------------------------- panel activators
def activator(colour, pressed=False):
    main, shade, light = {"red": ("r", "R", "p"), "blue": ("b", "B", "u")}[colour]
    glow = {"red": "=", "blue": "!"}[colour]
    c = new()
    # a pressure plate on the floor of the cell
    top = 27 if pressed else 25
    c.rect(2, top, 29, 31, "k")
    c.rect(3, top + 1, 28, 30, main)
    c.hline(3, 28, top + 1, light)
    c.hline(3, 28, 30, shade)
    c.rect(0, 29, 31, 31, "k"); c.rect(1, 30, 30, 30, "g")
    # a floating diamond above it says which colour it flips
    cy = 14 if not pressed else 15
    for y in range(S):
        for x in range(S):
            d = abs(x + 0.5 - 16) + abs(y + 0.5 - cy) * 1.2
            if d <= 8:
                c.set(x, y, glow if not pressed else ".")
            if d <= 6:
                c.set(x, y, "k")
            if d <= 5:
                c.set(x, y, main)
            if d <= 2.5:
                c.set(x, y, light if not pressed else "W")
    c.set(14, cy - 2, "W")
    return c


def flash_overlay(key, edge):
    c = new()
    c.rect(0, 0, 31, 31, key)
    c.hline(0, 31, 0, edge); c.hline(0, 31, 31, edge); c.vline(0, 0, 31, edge); c.vline(31, 0, 31, edge)
    for (x, y) in ((0, 0), (31, 0), (0, 31), (31, 31)):
        c.set(x, y, ".")
    return c


def crate_moss():
    """A cushion of moss along a crate's lid with grass blades and one small flower."""
    c = Canvas(32, 7)
    for x in range(2, 30):
        top = 4 - (1 if 6 <= x <= 13 or 19 <= x <= 25 else 0) - (1 if 8 <= x <= 11 else 0)
        c.vline(x, top, 5, "G")
        c.set(x, 6, "e")
        if c.get(x, top) == "G" and x % 3 == 0:
            c.set(x, top, "E")
    for x, h in ((4, 2), (9, 3), (15, 2), (22, 3), (27, 2)):
        c.vline(x, 4 - h, 4, "E" if x % 2 else "G")
    c.set(17, 1, "y"); c.set(16, 2, "y"); c.set(18, 2, "y"); c.set(17, 2, "h"); c.set(17, 3, "e")
    return c


def build():
    s = Sheet("blocks", """Blocks and mechanisms: 32 x 32 pixels, one grid cell (2 x 2 world units), pivot at the centre.
Directional sprites: NAME/up, NAME/right, NAME/down, NAME/left. NAME/flash-* are the refused-action
looks for FlashSprite (a red-tinted copy of each facing).""")
    flashable = []

    def add(name, c, note=None, flash=False, **kw):
        s.add(name, c, note=note, **kw)
        if flash:
            flashable.append((name, c))

    add("basic", basic(), "A sturdy wooden crate: the plain block.", flash=True)
    add("crate-moss", crate_moss(), "Moss and grass grown over a crate's lid, 32 x 7, pivot at the bottom; it falls off when the crate is first lifted.", pivot=(0.5, 0))
    for d, c in directions(beam_emitter_up()).items():
        add("beam/" + d, c, "Beam emitter: the lens points along its facing." if d == "up" else None, flash=True)
    for i in range(3):
        add("beam/segment/%d" % i, beam_segment(i),
            "One cell of beam running up, three frames of ripple; turn it for other facings." if i == 0 else None)
    for i in range(3):
        add("beam/segment-h/%d" % i, beam_segment(i).rot(1), "The same running sideways." if i == 0 else None)
    for i in range(3):
        add("beam/hit/%d" % i, beam_hit(i), "Hit splash where a beam stops (16 x 16)." if i == 0 else None)
    add("beam/spray", dot(4, "c", "W", None), "Spray particle, 4 x 4.")
    add("blank", blank(), "Blank: a ghost block waiting to become a copy.", flash=True)
    for i in range(4):
        add("atom/%d" % i, atom(i), "The Atom: a glowing particle with two orbits (4 frames)." if i == 0 else None)
    add("atom/decoration", atom_decoration(), "A pedestal of light under the Atom, hidden once it is taken.")
    add("atom/particle", dot(4, "z", "W", None), "Atom particle, 4 x 4.")
    add("duplicator/pad", duplicator_pad(), "Duplicator pad: a low base; the block put on it stands in front.")
    add("duplicator/outline", cell_outline("n", "?"), "Duplicator outline around its cell.")
    for i in range(4):
        add("exit/%d" % i, exit_door(i), "The exit: a stone arch with a green portal (4 frames)." if i == 0 else None)
    for colour in ("red", "blue"):
        add("gate/%s/closed" % colour, gate(colour, False), "Gate, closed: a wall of bars." if colour == "red" else None, flash=True)
        add("gate/%s/open" % colour, gate(colour, True), "Gate, open: the bars pulled into the caps." if colour == "red" else None, flash=True)
    add("gate/spark", dot(3, "h", "W", None), "Spark particle of a closed gate, 3 x 3.")
    for d, c in directions(piston_body_up()).items():
        add("piston/" + d, c, """Piston housing. Its top rows and the rod slot are clear: with the pusher pulled in (at the
block's centre) its plate and rod show through.""" if d == "up" else None, flash=True)
    for d, c in directions(piston_head()).items():
        add("piston/head/" + d, c, """The pusher, a full cell: plate on the far edge, rod behind it. At rest at the block's centre;
extended it fills the next cell.""" if d == "up" else None)
    sh = piston_shaft()
    add("piston/shaft/up", sh, "The rod between them, 6 x 32, centred on its object (0.5 units out when extended).")
    add("piston/shaft/right", sh.rot(1))
    add("piston/shaft/down", sh.rot(2))
    add("piston/shaft/left", sh.rot(3))
    for colour in ("red", "blue"):
        add("receptor/%s/off" % colour, receptor(colour, False), "Receptor: a crystal that a beam lights." if colour == "red" else None, flash=True)
        add("receptor/%s/on" % colour, receptor(colour, True), flash=True)
    glow = Canvas(32, 32)
    glow.disc(16, 16, 15, "&"); glow.disc(16, 16, 10, "%"); glow.disc(16, 16, 5, "W")
    add("receptor/glow", glow, "Soft glow for a lit receptor (white: tint it).")
    add("teleporter/off", teleporter(None), "Teleporter door, idle (its power-off look).", flash=True)
    for i in range(4):
        add("teleporter/%d" % i, teleporter(i), "Door frames while it sends the robot: the doors close and part." if i == 0 else None)
    silver = ("H", "S", "w")
    add("swell/off", teleporter(None, silver, "silver"), "Swell teleporter: the same door in silver.")
    for i in range(4):
        add("swell/%d" % i, teleporter(i, silver, "silver"))
    add("lock/body", lock_body(), "Lock body with its padlock.", flash=True)
    add("lock/arm/enabled", lock_arm(True), """Lock arms, drawn as the Up arm sees them (the lock below). Closed: a strap that the half turn
carries over the clamped block. Open: jaws folded at the lock's edge.""")
    add("lock/arm/disabled", lock_arm(False))
    add("firework/block", firework_block(), "Firework launcher with its rocket.", flash=True)
    add("firework/rocket", rocket(), "A rocket in flight, 8 x 16, nose up.")
    add("firework/trail", dot(4, "%", "W", "&"), "Trail particle (white: the code tints it).")
    add("firework/spark", dot(3, "W", "W", None), "Explosion particle (white: the code tints it).")
    for colour in ("red", "blue"):
        add("activator/%s" % colour, activator(colour), "Panel activator: a pressure plate and a diamond of its colour." if colour == "red" else None)
        add("activator/%s/pressed" % colour, activator(colour, True))
        add("activator/%s/outline" % colour, cell_outline({"red": "r", "blue": "b"}[colour], {"red": "=", "blue": "!"}[colour], dash=True))
    add("activator/particle/red", dot(4, "r", "p", None), "Burst particles of the activators.")
    add("activator/particle/blue", dot(4, "b", "u", None))
    add("flash/white", flash_overlay("%", "W"), "Plain flash overlays for a whole cell.")
    add("flash/red", flash_overlay("=", "f"))
    for name, c in flashable:
        s.add(name + "/flash-red" if "/" not in name or name.count("/") >= 1 else name, c.map(RED_TINT),
              note="Red flash looks: each block tinted." if name == flashable[0][0] else None)
    for name, c in flashable:
        s.add(name + "/flash-white", c.map(WHITE_TINT), note="White flash looks." if name == flashable[0][0] else None)
    return [s]
