"""Writes a level scene from a compact description: one picture of the room, a legend for its blocks.

The picture has one character per map cell, 21 columns (x -20..20) and 9 rows (y 8..-8) unless the level
says otherwise; the top-left character is the cell (-20, 8). In the picture:
  #  solid ground          P  placement area (a block may be put down here)
  .  empty                 @  the robot's start (empty cell, feet on the floor below)
  any other character is a block from the legend; a legend entry with `panel=True` also marks its cell as
  placement area.

Used by tools/levels/levels.py, which holds the game's levels; the scenes it writes are the shipped files.
"""

ORIGIN_X, ORIGIN_Y = -20, 8

TEMPLATES = {
    "crate": "basic", "beam": "beam", "blank": "blank", "atom": "collectible", "pad": "duplicator",
    "exit": "exit", "gate": "gate-red", "bgate": "gate-blue", "piston": "piston", "receptor": "receptor-red",
    "breceptor": "receptor-blue", "tele": "teleporter", "lock": "lock", "firework": "firework",
    "panel": "panel-red", "bpanel": "panel-blue",
}


class B:
    """A block of the legend: kind (a TEMPLATES key), name, and its settings."""

    def __init__(self, kind, name, dir=None, open=False, byBlocks=False, target=None, blanks=None, panel=False,
                 comment=None):
        self.kind, self.name, self.dir, self.open = kind, name, dir, open
        self.byBlocks, self.target, self.blanks, self.panel, self.comment = byBlocks, target, blanks, panel, comment


def cell_of(col, row):
    return ORIGIN_X + 2 * col, ORIGIN_Y - 2 * row


def q(name):
    return name if name.replace("-", "").isalnum() and " " not in name else '"%s"' % name


# The weather of each area of the world map: its sky (background), rain, sun shafts and wind.
WEATHER = {
    "Meadow": ("a day sky, sun shafts and leaves on the wind", "day", False, True, 20, True),
    "Quarry": ("an evening sky, sun shafts and leaves on the wind", "dusk", False, True, 35, True),
    "Harbour": ("a day sky and rain", "day", True, False, 20, False),
    "Observatory": ("a night sky, clear and still", "night", False, False, 20, False),
}


def weather_text(area):
    what, sky, rain, sun, sun_angle, wind = WEATHER[area]
    b = lambda v: "true" if v else "false"
    return "\n".join([
        "# The weather of this level, as in all of the %s: %s." % (area.lower(), what),
        'object "Level Weather"', "  component WeatherConfig", "    background = data:data/backgrounds/%s" % sky,
        "    isWide = false", "    rainEnabled = %s" % b(rain), "    rainAngle = -20", "    rainSwayAmount = 10",
        "    rainSwaySpeed = 0.1", "    sunEnabled = %s" % b(sun), "    sunAngle = %d" % sun_angle,
        "    sunSwayAmount = 8", "    sunSwaySpeed = 0.05", "    windDebrisEnabled = %s" % b(wind), ""])


def write_level(path, comment, picture, legend, hints=(), end_level=False, extra="", area=None):
    rows = [r for r in picture.strip("\n").split("\n")]
    rows = [r.strip() for r in rows]
    width = len(rows[0])
    assert all(len(r) == width for r in rows), "ragged picture in " + path
    solid, panels, blocks, start = [], [], [], None
    counts = {ch: sum(r.count(ch) for r in rows) for ch in legend}
    seen = {}
    for r, line in enumerate(rows):
        srow, prow = "", ""
        for c, ch in enumerate(line):
            srow += "#" if ch == "#" else "."
            is_panel = ch == "P"
            if ch == "@":
                start = cell_of(c, r)
            elif ch not in "#.P":
                assert ch in legend, "no legend for %r in %s" % (ch, path)
                seen[ch] = seen.get(ch, 0) + 1
                for b in legend[ch] if isinstance(legend[ch], list) else [legend[ch]]:
                    if counts[ch] > 1:
                        b = B(**{**b.__dict__, "name": "%s %d" % (b.name, seen[ch])})
                    blocks.append((b, cell_of(c, r)))
                    is_panel = is_panel or b.panel or b.kind == "pad" or (b.kind in ("panel", "bpanel") and b.byBlocks)
            prow += "P" if is_panel else "."
        solid.append(srow)
        panels.append(prow)
    assert start, "no start in " + path
    out = []
    for line in comment.strip().split("\n"):
        out.append(("# " + line.strip()).rstrip())
    out.append("# Written by tools/levels/levels.py from its picture of the room.")
    out += [
        'object "Scene Initializer"', "  component SceneInitializer", "    loadGameManager = true",
        "    loadLevelCommon = true", "", 'object "Level Start"', "  at (%d, %d)" % (start[0], start[1] - 1),
        "  component LevelStartPosition", "    isEndLevel = %s" % ("true" if end_level else "false"), "",
        "# One character per map cell; the top-left character is the cell (%d, %d)." % (ORIGIN_X, ORIGIN_Y),
        "object GridSolid", "  tag GridSolid", "  component TileLayer", "    origin = (%d, %d)" % (ORIGIN_X, ORIGIN_Y),
        '    legend = { "#" = ground }', "    cells:"]
    out += ["      |%s|" % s for s in solid]
    out += ["  component GridMapElementHandler", "    type = Solid", "", "# Where blocks may be put down.",
            "object GridPanels", "  tag GridPanels", "  component TileLayer",
            "    origin = (%d, %d)" % (ORIGIN_X, ORIGIN_Y), "    legend = { P = panel }", "    cells:"]
    out += ["      |%s|" % s for s in panels]
    out += ["  component GridMapElementHandler", "    type = Panel", ""]
    # The pad first, so that a block put on it stands in front.
    blocks.sort(key=lambda bc: 0 if bc[0].kind == "pad" else 1)
    for b, (x, y) in blocks:
        if b.comment:
            out += ["# " + l for l in b.comment.split("\n")]
        out.append("instance templates/blocks/%s as %s" % (TEMPLATES[b.kind], q(b.name)))
        out.append("  at (%d, %d)" % (x, y))
        if b.dir:
            out += ["  component MovableBlock", "    dir = %s" % b.dir]
        if b.kind in ("gate", "bgate") and b.open:
            out += ["  component GateBehaviour", "    isActivated = true"]
        if b.kind == "tele":
            out += ["  component TeleporterBehaviour", "    target = @%s" % q(b.target)]
        if b.kind == "pad":
            out += ["  component DuplicatorBehaviour",
                    "    blanks = [%s]" % ", ".join("@" + q(n) for n in b.blanks)]
        if b.kind in ("panel", "bpanel") and b.byBlocks:
            out += ["  component ActivateBehaviorOnEnter", "    isActivatedByBlocks = true", "    useRange = false",
                    "  # Drawn in front of the placement area it lies in.", "  child Sprite", "    at (0, 0, 0)",
                    "  child Outline", "    at (0, 0, -0.01)"]
        out.append("")
    for i, h in enumerate(hints):
        text, keys, action, pad_text, col, row = h
        x, y = cell_of(col, row)
        out += ["# A hint where this level teaches.",
                'instance templates/ui/tutorial-hint as "Hint %d"' % (i + 1), "  at (%d, %d)" % (x, y + 4),
                "  component TutorialText", '    text = "%s"' % text, '    keyboardText = "%s"' % keys,
                '    joystickButtonAction = "%s"' % action, '    textWhenJoystickPresent = "%s"' % pad_text,
                "    area = (%d, %d, 8, 4)" % (x - 4, y - 2), "    delay = 0.7", ""]
    if area:
        out.append(weather_text(area))
    if extra:
        out.append(extra.strip("\n"))
        out.append("")
    with open(path, "w") as f:
        f.write("\n".join(out).rstrip("\n") + "\n")
