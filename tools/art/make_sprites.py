"""Writes every sheet under assets/sprites from the generators in this folder.

  python3 tools/art/make_sprites.py            # from the repository root
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import catalog  # noqa: E402
import robot  # noqa: E402
import blocks  # noqa: E402
import selector  # noqa: E402
import tiles  # noqa: E402
import effects  # noqa: E402
import scenery  # noqa: E402
import worldmap  # noqa: E402
import ui  # noqa: E402

MODULES = [robot, blocks, selector, tiles, effects, scenery, worldmap, ui]


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    out = os.path.join(root, "assets", "sprites")
    sheets = []
    for m in MODULES:
        for sheet in m.build():
            print(sheet.write(out))
            sheets.append(sheet)
    catalog.write(os.path.join(out, "CATALOG.md"), sheets)
    print(os.path.join(out, "CATALOG.md"))


if __name__ == "__main__":
    main()
