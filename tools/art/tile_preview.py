"""Paints a small sample level from the tile sheet (ground chosen by its neighbours, panels, water,
scaffolding, a few blocks and the robot) to check that tiles join up and that things read together.

  python3 tools/art/tile_preview.py [-o build/art/preview/level.png]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from preview import parse_sheet, write_png  # noqa: E402

# One character per tile: '#' ground, 'P' panel, 'S' scaffolding, '~' water.
LAYOUT = """
..........................................
..........................................
..PPPPPPPP........................PPPP....
..PPPPPPPP........................PPPP....
..PPPPPPPP.......####.............PPPP....
..PPPPPPPP.......####.............PPPP....
..PPPPPPPP.....SS####.............PPPP....
..PPPPPPPP.....SS####.............PPPP....
..########.....SS####.....####....####....
..########.....SS####.....####....####....
..##################################..##..
..##################################..##..
~~##################################~~##~~
~~##################################~~##~~
"""
BLOCKS = [  # (sheet frame, tile x of the cell's left, tile y of its top)
    ("blocks/basic", 4, 6), ("blocks/beam/right", 6, 6), ("blocks/gate/red/closed", 26, 6),
    ("blocks/receptor/blue/on", 30, 6), ("blocks/exit/0", 34, 6), ("blocks/atom/1", 22, 4),
    ("blocks/teleporter/off", 11, 8), ("blocks/lock/body", 2, 6),
]
# Pieces placed by pixel (left, top): a piston pushed out to the right, one at rest, and a lock whose
# Up arm has closed over a crate (the closed arm is turned half a turn, as the game does).
PIECES = [
    ("blocks/piston/shaft/right", 20 * 16 + 16 + 8 - 16, 2 * 16 + 16 - 3, 0),
    ("blocks/piston/right", 20 * 16, 2 * 16, 0), ("blocks/piston/head/right", 22 * 16, 2 * 16, 0),
    ("blocks/piston/shaft/up", 14 * 16 + 16 - 3, 0, 0),
    ("blocks/piston/up", 14 * 16, 0, 0), ("blocks/piston/head/up", 14 * 16, 0, 0),
    ("blocks/basic", 2 * 16, 4 * 16, 0), ("blocks/lock/arm/enabled", 2 * 16, 4 * 16, 2),
    ("blocks/lock/arm/disabled", 4 * 16, 6 * 16, 1),
]
ROBOT = ("robot/idle/0", 9, 8)  # feet at the bottom of tile row 8


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("-o", "--out", default="build/art/preview/level.png")
    ap.add_argument("-s", "--scale", type=int, default=2)
    a = ap.parse_args()
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    frames, pal = {}, {}
    for name in ("tiles", "blocks", "robot", "backgrounds"):
        path = os.path.join(root, "assets", "sprites", name + ".sheet")
        if not os.path.exists(path):
            continue
        p, fr = parse_sheet(path)
        pal.update(p)
        for f in fr:
            frames[name + "/" + f["name"]] = f["rows"]
    rows = [r for r in LAYOUT.strip("\n").splitlines()]
    th, tw = len(rows), len(rows[0])
    W, H = tw * 16, th * 16
    img = [(143, 211, 244, 255)] * (W * H)
    bg = "backgrounds/day/back"
    if bg in frames:
        b = frames[bg]
        for y in range(H):
            for x in range(W):
                k = b[y * len(b) // H][x * len(b[0]) // W]
                img[y * W + x] = pal.get(k, (255, 0, 255, 255))

    def draw(fr, ox, oy):
        for y, row in enumerate(fr):
            for x, k in enumerate(row):
                c = pal.get(k, (255, 0, 255, 255))
                px, py = ox + x, oy + y
                if c[3] == 0 or not (0 <= px < W and 0 <= py < H):
                    continue
                base = img[py * W + px]
                al = c[3] / 255.0
                img[py * W + px] = tuple(int(c[i] * al + base[i] * (1 - al)) for i in range(3)) + (255,)

    def at(x, y, ch):
        return 0 <= y < th and 0 <= x < tw and rows[y][x] == ch

    for y in range(th):
        for x in range(tw):
            ch = rows[y][x]
            if ch == "#":
                key = "".join("1" if at(x + dx, y + dy, "#") else "0" for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)))
                draw(frames["tiles/ground/" + key], x * 16, y * 16)
            elif ch == "P":
                draw(frames["tiles/panel"], x * 16, y * 16)
            elif ch == "S":
                draw(frames["tiles/scaffolding"], x * 16, y * 16)
            elif ch == "~":
                draw(frames["tiles/water/body"], x * 16, y * 16)
                if not at(x, y - 1, "~"):
                    draw(frames["tiles/water/surface/0"], x * 16, y * 16 - 2)
    for name, x, y in BLOCKS:
        draw(frames[name], x * 16, y * 16)
    for name, x, y, turns in PIECES:
        fr = frames[name]
        for _ in range(turns):
            fr = ["".join(fr[len(fr) - 1 - r][c] for r in range(len(fr))) for c in range(len(fr[0]))]
        draw(fr, x, y)
    name, x, y = ROBOT
    draw(frames[name], x * 16 - 8, y * 16 - 32)
    s = a.scale
    big = [img[(y // s) * W + (x // s)] for y in range(H * s) for x in range(W * s)]
    os.makedirs(os.path.dirname(a.out), exist_ok=True)
    write_png(a.out, W * s, H * s, big)
    print(a.out)


if __name__ == "__main__":
    main()
