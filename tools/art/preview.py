"""Renders .sheet files to PNG contact sheets for looking at the art.

  python3 tools/art/preview.py assets/sprites/robot.sheet [more.sheet ...] [-o out_dir] [-s scale]

Each frame is drawn on a grey checkerboard (so transparency shows), with its name above it in a tiny
font. Needs only the Python standard library.
"""
import argparse
import os
import struct
import sys
import zlib

# 3x5 glyphs for frame labels.
GLYPHS = {
    "a": "010101111101101", "b": "110101110101110", "c": "011100100100011", "d": "110101101101110",
    "e": "111100110100111", "f": "111100110100100", "g": "011100101101011", "h": "101101111101101",
    "i": "111010010010111", "j": "001001001101010", "k": "101101110101101", "l": "100100100100111",
    "m": "101111111101101", "n": "110101101101101", "o": "010101101101010", "p": "110101110100100",
    "q": "010101101110011", "r": "110101110101101", "s": "011100010001110", "t": "111010010010010",
    "u": "101101101101111", "v": "101101101101010", "w": "101101111111101", "x": "101101010101101",
    "y": "101101010010010", "z": "111001010100111", "0": "111101101101111", "1": "010110010010111",
    "2": "110001010100111", "3": "110001010001110", "4": "101101111001001", "5": "111100110001110",
    "6": "011100111101111", "7": "111001010010010", "8": "111101111101111", "9": "111101111001110",
    "/": "001001010100100", "-": "000000111000000", "_": "000000000000111", " ": "000000000000000",
}


def parse_sheet(path):
    palette = {".": (0, 0, 0, 0)}
    frames = []
    cur = None
    mode = None
    with open(path) as f:
        for raw in f:
            if raw.strip().startswith(";"):
                continue
            line = raw[: raw.index(";")] if ";" in raw else raw
            s = line.strip()
            if not s:
                if mode == "frame":
                    mode = None
                continue
            word = s.split()[0]
            if word in ("sheet", "pixels-per-unit", "pivot"):
                mode = None
                continue
            if word == "palette":
                mode = "palette"
                continue
            if word == "frame":
                cur = {"name": s.split()[1], "rows": []}
                frames.append(cur)
                mode = "frame"
                continue
            if mode == "palette":
                k, col = s.split()[:2]
                col = col.lstrip("#")
                rgba = tuple(int(col[i:i + 2], 16) for i in range(0, len(col), 2))
                if len(rgba) == 3:
                    rgba += (255,)
                palette[k] = rgba
            elif mode == "frame":
                cur["rows"].append(s)
    return palette, frames


def write_png(path, w, h, pixels):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw.extend(pixels[y * w + x])
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(path, out, scale, width_limit=640, labels=True, bg=None):
    palette, frames = parse_sheet(path)
    pad = 4
    label_h = 8 if labels else 0
    # Lay frames out left to right, wrapping rows.
    placed = []
    x = y = pad
    row_h = 0
    for fr in frames:
        fw = len(fr["rows"][0]) if fr["rows"] else 1
        fh = len(fr["rows"])
        cellw = max(fw * scale, (len(fr["name"]) * 4 if labels else 0))
        if x + cellw + pad > width_limit * scale and x > pad:
            x = pad
            y += row_h + pad
            row_h = 0
        placed.append((fr, x, y + label_h, fw, fh))
        x += cellw + pad
        row_h = max(row_h, fh * scale + label_h)
    W = max([p[1] + max(p[3] * scale, len(p[0]["name"]) * 4) for p in placed] + [8]) + pad
    H = y + row_h + pad
    img = [(40, 40, 48, 255)] * (W * H)
    img = list(img)

    def put(px, py, c):
        if 0 <= px < W and 0 <= py < H:
            if c[3] == 255:
                img[py * W + px] = c
            elif c[3] > 0:
                b = img[py * W + px]
                a = c[3] / 255.0
                img[py * W + px] = tuple(int(c[i] * a + b[i] * (1 - a)) for i in range(3)) + (255,)

    for fr, fx, fy, fw, fh in placed:
        if labels:
            for i, ch in enumerate(fr["name"].lower()):
                g = GLYPHS.get(ch, GLYPHS["-"])
                for gy in range(5):
                    for gx in range(3):
                        if g[gy * 3 + gx] == "1":
                            put(fx + i * 4 + gx, fy - 7 + gy, (220, 220, 230, 255))
        for py in range(fh * scale):
            for px in range(fw * scale):
                if bg:
                    c = bg
                else:
                    c = (120, 120, 130, 255) if ((px // (4 * scale // 2 or 1)) + (py // (4 * scale // 2 or 1))) % 2 else (150, 150, 160, 255)
                put(fx + px, fy + py, c)
        for ry, row in enumerate(fr["rows"]):
            for rx, k in enumerate(row):
                c = palette.get(k, (255, 0, 255, 255))
                for sy in range(scale):
                    for sx in range(scale):
                        put(fx + rx * scale + sx, fy + ry * scale + sy, c)
    write_png(out, W, H, img)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("sheets", nargs="+")
    ap.add_argument("-o", "--out", default="build/art/preview")
    ap.add_argument("-s", "--scale", type=int, default=3)
    ap.add_argument("-w", "--width", type=int, default=400)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    for s in a.sheets:
        out = os.path.join(a.out, os.path.splitext(os.path.basename(s))[0] + ".png")
        render(s, out, a.scale, a.width)
        print(out)


if __name__ == "__main__":
    sys.exit(main())
