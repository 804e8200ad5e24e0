"""Shapes shared by several sheets."""
from pixart import Canvas


def plate(c, x0, y0, x1, y1, fill, light, shade, edge="k", corner=1):
    """A bevelled plate: outline, a light top-left rim and a shaded bottom-right rim."""
    c.rect(x0, y0, x1, y1, edge)
    c.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill)
    c.hline(x0 + 1, x1 - 1, y0 + 1, light)
    c.vline(x0 + 1, y0 + 1, y1 - 1, light)
    c.hline(x0 + 1, x1 - 1, y1 - 1, shade)
    c.vline(x1 - 1, y0 + 2, y1 - 1, shade)
    if corner:
        for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
            c.set(x, y, ".")
    return c


def bolt(c, x, y, k="s", hi="l"):
    c.set(x, y, k)
    c.set(x, y - 1, hi) if False else None


# Colour ramps used to tint whole sprites (flash looks).
RED_TINT = {
    "k": "R", "K": "R", "g": "R", "T": "R", "D": "R", "v": "R", "A": "R", "M": "R", "B": "R", "Z": "R", "e": "R",
    "X": "f", "s": "f", "N": "f", "O": "f", "Y": "f", "C": "f", "d": "f", "S": "f", "R": "f", "P": "f", "Q": "f",
    "t": "F", "x": "F", "l": "F", "H": "F", "o": "F", "y": "F", "c": "F", "r": "F", "b": "F", "m": "F",
    "z": "F", "G": "F", "j": "F", "a": "F", "i": "p", "u": "p", "n": "p", "E": "p", "q": "p", "p": "p",
    "w": "W", "W": "W", "h": "W",
}
WHITE_TINT = {k: ("l" if v == "R" else "w" if v == "f" else "W") for k, v in RED_TINT.items()}
for _k in "?!@$:,/=~^":
    RED_TINT[_k] = "="
    WHITE_TINT[_k] = "%"
