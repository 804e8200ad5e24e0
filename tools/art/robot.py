"""The robot: a small white maintenance bot with an orange chest plate and a cyan eye behind a visor.

Frames are 16 x 32 art pixels (one world unit wide, two tall); the pivot is the bottom centre, the point
between the feet, and the sprite faces right (the game mirrors it for left)."""
from pixart import Canvas, Sheet

W, H = 16, 32


def head(eye="mid", blink=False, glow="y"):
    c = Canvas(16, 12)
    # antenna: ball on a short stem
    c.rect(7, 0, 8, 0, "k")
    c.set(6, 1, "k"); c.set(9, 1, "k"); c.set(7, 1, glow); c.set(8, 1, "h" if glow == "y" else glow)
    c.set(6, 2, "k"); c.set(9, 2, "k"); c.set(7, 2, "Y" if glow == "y" else glow); c.set(8, 2, glow)
    c.rect(7, 3, 8, 3, "k")
    c.set(7, 4, "g"); c.set(8, 4, "k")
    # skull, cols 2..13, rows 5..13
    c.rect(3, 5, 12, 5, "k")
    c.rect(2, 6, 13, 12, "k")
    c.rect(3, 13, 12, 13, "k")
    c.rect(3, 6, 12, 12, "w")
    c.rect(3, 6, 11, 6, "W")
    c.rect(12, 6, 12, 12, "l")
    c.rect(3, 12, 12, 12, "l")
    c.set(12, 12, "s")
    # visor on the front (right) side
    c.rect(5, 7, 12, 11, "k")
    c.rect(6, 8, 12, 10, "v")
    c.set(6, 8, "N")
    # ear bolt at the back
    c.set(2, 9, "o"); c.set(2, 10, "O")
    # the eye: two pixels of cyan that move with the gaze
    ey = {"up": 8, "mid": 9, "down": 10}[eye] if eye in ("up", "mid", "down") else 9
    if blink:
        c.rect(9, 9, 11, 9, "C")
    else:
        c.rect(9, ey - (1 if eye != "down" else 0), 10, ey - (1 if eye != "down" else 0) + 1, "c")
        c.set(10, ey - (1 if eye != "down" else 0), "W")
    return c


def torso(arms="down"):
    c = Canvas(16, 10)
    # neck
    c.rect(6, 0, 9, 0, "k"); c.rect(7, 0, 8, 0, "s")
    # body box cols 3..12, rows 1..8
    c.rect(3, 1, 12, 8, "k")
    c.rect(4, 2, 11, 7, "w")
    c.rect(11, 2, 11, 7, "l")
    c.rect(4, 7, 11, 7, "s")
    # chest plate with a status light
    c.rect(4, 3, 11, 5, "o")
    c.rect(4, 5, 11, 5, "O")
    c.set(4, 3, "y")
    c.set(9, 4, "h"); c.set(10, 4, "y")
    c.rect(4, 9, 11, 9, "k")  # hips
    c.rect(5, 9, 10, 9, "g")
    if arms == "down":
        for x, ox in ((2, 1), (13, 14)):
            c.rect(ox, 2, ox, 6, "k"); c.rect(x, 1, x, 6, "k")
            c.rect(x, 2, x, 5, "s" if x == 2 else "l")
            c.set(x, 6, "g"); c.set(ox, 7, "k"); c.set(x, 7, "k")
            c.set(ox, 6, "k")
    elif arms == "fore":  # both arms held out in front, as if holding something up
        c.rect(12, 2, 15, 4, "k"); c.rect(12, 3, 15, 3, "l"); c.set(15, 3, "g")
        c.rect(1, 2, 2, 5, "k"); c.rect(2, 2, 2, 4, "s")
    return c


def arms_up(reach=0):
    """Both arms raised beside the head, hands open to grip; reach lifts the hands further."""
    ink = Canvas(16, 32)
    top = 9 - reach
    for x, hand in ((1, 0), (14, 14)):
        ink.rect(x, top + 2, x, 20, "s" if x == 1 else "l")
        ink.rect(hand, top, hand + 1, top + 1, "g")
    ink.rect(2, 19, 2, 20, "s"); ink.rect(13, 19, 13, 20, "l")
    return ink.outline("k")


def leg(c, hip_x, foot_x, foot_y, front):
    """A leg from the hip (row 25) down to a foot whose sole is at foot_y."""
    ink = Canvas(16, 32)
    ink.line(hip_x, 25, foot_x, foot_y - 2, "s" if not front else "l")
    ink.line(hip_x + 1, 25, foot_x + 1, foot_y - 2, "s" if not front else "l")
    # boot, toe to the right
    ink.rect(foot_x - 1, foot_y - 1, foot_x + 2, foot_y, "O" if not front else "o")
    ink.set(foot_x + 2, foot_y - 1, "O" if not front else "o")
    ink.rect(foot_x - 1, foot_y, foot_x + 2, foot_y, "O")
    ink = ink.outline("k")
    c.blit(ink, 0, 0)


def frame(legs, dy=0, eye="mid", blink=False, arms="down", raise_arms=None, glow="y"):
    """legs: ((hip_x, foot_x, sole_y), (hip_x, foot_x, sole_y)) for the far and the near leg."""
    c = Canvas(W, H)
    (fh, ff, fs), (nh, nf, ns) = legs
    body = Canvas(W, H)
    body.blit(head(eye, blink, glow), 0, 6)
    body.blit(torso("none" if raise_arms is not None else arms), 0, 17)
    if raise_arms is not None:
        body.blit(arms_up(raise_arms), 0, 0)
    back = Canvas(W, H)
    leg(back, fh, ff, fs, False)
    front = Canvas(W, H)
    leg(front, nh, nf, ns, True)
    c.blit(back.shift(0, dy), 0, 0)
    c.blit(front.shift(0, dy), 0, 0) if False else c.blit(front, 0, 0)
    c.blit(body.shift(0, dy), 0, 0)
    return c


STAND = ((5, 4, 30), (9, 9, 30))


def build():
    s = Sheet("robot", """The robot. 16 x 32 pixels a frame (1 x 2 world units); the body is 14 pixels wide and 30 tall.
Pivot at the bottom centre, between the feet. Drawn facing right; the game mirrors it for left.""",
              ppu=16, pivot=(0.5, 0))
    # Legs are drawn from the hips; sole rows below 30 would leave the frame, so feet rest on row 30
    # and the lowest outline row is 31.
    s.add("idle/0", frame(STAND), note="Idle: standing, then a blink with the antenna light dimmed.")
    s.add("idle/1", frame(STAND, blink=True, glow="Y"))
    s.add("idle-up/0", frame(STAND, eye="up"), note="Looking up and down: the eye moves in the visor.")
    s.add("idle-up/1", frame(STAND, eye="up", dy=-1))
    s.add("idle-down/0", frame(STAND, eye="down"))
    s.add("idle-down/1", frame(STAND, eye="down", dy=1))
    # Walk: 0 passing (body up), 1 near foot lands in front, 2 passing, 3 far foot lands in front.
    s.add("walk/0", frame(((6, 6, 29), (9, 8, 30)), dy=-1), note="Walk: feet touch the ground on frames 1 and 3.")
    s.add("walk/1", frame(((5, 3, 30), (9, 11, 30))))
    s.add("walk/2", frame(((5, 6, 30), (9, 8, 29)), dy=-1))
    s.add("walk/3", frame(((6, 9, 30), (8, 5, 30))))
    # Climb: grip, pull, knee up, push over.
    s.add("climb/0", frame(((5, 5, 30), (9, 9, 30)), raise_arms=2, eye="up"),
          note="Climb: the hands grip on frames 0 and 2; the pull lifts the body.")
    s.add("climb/1", frame(((5, 5, 28), (9, 10, 27)), dy=-2, raise_arms=1, eye="up"))
    s.add("climb/2", frame(((5, 4, 30), (9, 11, 26)), dy=-1, raise_arms=2))
    s.add("climb/3", frame(((5, 6, 29), (9, 10, 29)), dy=-2, raise_arms=0))
    s.add("fall/0", frame(((5, 4, 29), (9, 10, 28)), raise_arms=3, eye="down"),
          note="Extra poses (not played by the code today): falling, landing, carrying.")
    s.add("land/0", frame(((5, 3, 30), (9, 11, 30)), dy=2, eye="down"))
    s.add("carry/0", frame(STAND, arms="fore"))
    return [s]
