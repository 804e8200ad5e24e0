"""The game's levels past the teaching ones, each as a picture of its room and a legend of its blocks.

Run `python3 tools/levels/levels.py` to write assets/levels/*.scene again after editing a picture. Each
level's solution plans live in tests/content/plans (LEVEL-exit.plan and LEVEL-atom.plan); `pellimor_plan`
plays a plan and writes the input script that the content tests replay (tools/levels/make_scripts.sh).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from scene_writer import B, write_level  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
LEVELS = {}


def level(id, comment, picture, legend, hints=(), end_level=False, extra=""):
    LEVELS[id] = (comment, picture, legend, hints, end_level, extra)


ATOM = B("atom", "Atom")
EXIT = B("exit", "Exit")
KEYS_UNDO = ("Z undoes a move, R restarts", "Undo", "undoes a move")


def stream(x, comment):
    """Running water that pours in from above the view at x, over whatever stands below it."""
    return "\n".join(["# " + line for line in comment.split("\n")] + [
        "object Stream", "  tag WaterStream", "  component ShadowCasters", "  component Stream",
        "    sources = [(%d, 12)]" % x, "    speed = (0.1, 0.25)",
        "    spriteTemplate = template:templates/effects/stream-segment", ""])

# ---------------------------------------------------------------- the meadow: lifting and climbing

level("12-floating-stair", """
Floating Stair: a wall three cells high and two crates. A crate stays where it is put, even in the air:
one crate at the foot of the wall, the other put down from on top of it, one cell higher and one cell
nearer the wall, make a stair of two steps. The Atom stands on a pillar as high at the other end: build
the stair there first, then take it apart from the top and build it again at the wall.
""", """
#...................#
#...................#
#...................#
#A................E.#
###............######
###P..........P######
###.P.@..c.c.P.######
#####################
#####################
""", {"A": ATOM, "E": EXIT, "c": B("crate", "Crate", "Right", panel=True)},
    hints=[("Blocks stay where you put them, even in the air",) + KEYS_UNDO + (6, 6)])


level("13-overhead", """
Overhead: a crate hangs in the air over the floor, and a wall two cells high stands before the exit. Look
up to lift the crate from under it and build the step. The Atom floats past a bump in the floor, one
cell higher than the robot can reach: put the crate back up in the air beside the bump (looking up puts
it down over your head, too), climb the bump and the crate, then lift the crate from under it once more.
""", """
#...................#
#...................#
#...................#
#...................#
#...........A.....E.#
#......a....P...#####
#..@.......#...P#####
#####################
#####################
""", {"A": ATOM, "E": EXIT, "a": B("crate", "Crate", "Right", panel=True)},
    hints=[("Look up to lift the block over your head", "Up or W, then Space", "Use", "lifts what you look at", 5, 6)])

level("14-three-steps", """
Three Steps: a wall four cells high and three crates. Each step of the stair can only be put down from
the one below it, so the stair is built from the bottom up: the foot, then one cell higher and nearer,
then the last one from on top of that. The Atom waits on a shelf as high on the left; reaching it means
building the stair there first and taking it apart from the top, the highest crate first.
""", """
#...................#
#...................#
#A..................#
##.................E#
##P...............P##
##.P.............P.##
##..P.@.c.c.c...P..##
#####################
#####################
""", {"A": ATOM, "E": EXIT, "c": B("crate", "Crate", "Right", panel=True)})


level("23-four-steps", """
Four Steps: a cliff five cells high and four crates in a row. The stair against it has four steps, each
put down from the one below, so the four lifts come in one order: foot, second, third, top. The Atom
is on a shelf four cells high at the start; its stair of three comes first and is taken apart from the
top before the crates go to the cliff.
""", """
#...................#
#.................E.#
#A...............####
###.............P####
###P...........P.####
###.P.........P..####
###..P@.cccc.P...####
#####################
#####################
""", {"A": ATOM, "E": EXIT, "c": B("crate", "Crate", "Right", panel=True)})


level("24-three-pits", """
Three Pits: three pits, each one cell wide and too deep to climb out of, then a wall two cells high, and a
single crate. Put down over a pit, the crate is a hump to walk over; from the far side it can be lifted
again, so the one crate crosses every pit in turn and is still there for the wall. The Atom is on a
pillar behind the start, one more use of the crate before it sets out.
""", """
#...................#
#...................#
#...................#
#A................E.#
###..............####
###P@c.P...P..P.P####
#######.###.##.######
#######.###.##.######
#####################
""", {"A": ATOM, "E": EXIT, "c": B("crate", "Crate", "Right", panel=True)})


level("31-headroom", """
Headroom: a crate hangs in the air over the foot of the wall, just where a step is needed, and nobody
climbs with a block over their head. Lift it from under it, step back, and put it down where it hung,
one cell lower. The Atom's pillar has its own hanging crate.
""", """
#...................#
#...................#
#...................#
#...................#
#..A..............E.#
#..#c.........c######
#..#P..@......P######
#####################
#####################
""", {"A": ATOM, "E": EXIT, "c": B("crate", "Crate", "Right")},
    hints=[("A block over your head stops a climb", "Z undoes a move, R restarts", "Undo", "undoes a move", 8, 6)])


level("32-wrong-foot", """
Wrong Foot: a crate already stands at the foot of a wall three cells high, and it looks like the first
step; it is one step too low. The stair needs the other crate floating one cell up at the wall, put down
from on top of a crate one cell further out: move the first crate back a cell, then stand on it. The
Atom is on a pillar at the start, where the second crate makes a step before it goes to the wall.
""", """
#...................#
#...................#
#...................#
#.................E.#
#A.............######
##............P######
##P@..a......Pb######
#####################
#####################
""", {"A": ATOM, "E": EXIT, "a": B("crate", "Crate A", "Right", panel=True),
      "b": B("crate", "Crate B", "Right", panel=True)})


level("38-sky-bridge", """
Sky Bridge: a deep valley two cells wide, and the far side stands one cell higher. A crate put down over
the near half of the valley is a hump; from on top of it the next crate goes down one cell higher over
the far half, and the two make a stair through the air to the far cliff. The nearer crate is in the way
of the first one: take the far one first. The Atom is on a pillar at the start.
""", """
#...................#
#...................#
#...................#
#A...............E..#
##.......P###########
##P@.c.cP.###########
########..###########
########..###########
#####################
""", {"A": ATOM, "E": EXIT, "c": B("crate", "Crate", "Right", panel=True)})


# ---------------------------------------------------------------- the quarry: beams, colours, gates, locks

level("15-elevator", """
Elevator: the exit stands on a cliff five cells high, and a beam emitter at its foot points up. Climb on
to the emitter: its beam carries the robot up to the ceiling, and from there it walks out on to the
cliff. The Atom stands on a ledge beside the beam, halfway up: step out of the beam sideways as it
passes the ledge, then walk back into the beam to ride on.
""", """
#####################
#................E..#
#...........#########
#.........A.#########
#.........#.#########
#...........#########
#..@.......b#########
#####################
#####################
""", {"A": ATOM, "E": EXIT, "b": B("beam", "Emitter", "Up")},
    hints=[("An upward beam carries you", "Walk on to the emitter", "Use", "walk on to the emitter", 5, 6)])

level("16-cut-the-beam", """
Cut the Beam: a beam runs along the room to a red receptor on a wall, and while it is lit the red door in
the wall stays shut. Put a crate into the beam from the top of the bump: the beam pushes it along to the
receptor and then lights the crate instead, the receptor goes out and the door opens. The Atom lies in
the beam itself, on the ledge under the emitter: a second crate makes the step up to it, and the beam
then pushes the robot along the room. The lock over the door holds it, so the door cannot be lifted out
of the way.
""", """
#...........#.......#
#...........#.......#
#...........#.......#
#...........#.......#
#bA.....PPPR#.......#
###.........L.......#
###P@.c.#c..G....E..#
#####################
#####################
""", {"A": ATOM, "E": EXIT, "b": B("beam", "Emitter", "Right"), "R": B("receptor", "Receptor", "Left"),
      "G": B("gate", "Door", open=True, comment="Open at the start: the lit receptor shuts it."),
      "L": B("lock", "Lock", "Down", comment="Over the door, so that the door cannot be lifted out of the way."),
      "c": B("crate", "Crate", "Right", panel=True)})

level("17-cancel-out", """
Cancel Out: a crate rests on a red panel, and that is what holds the red door above the wall open. The
wall is two cells high, so the crate is needed as a step too, and lifting it shuts the door. Every red
flip turns the door over: the foot of the wall is a red panel as well, so the crate put down there
makes the step and opens the door again. The Atom is on a pillar at the other end, where the step
cell has no panel: the door stays shut while the crate stands there.
""", """
#...............#...#
#...............#...#
#...............#...#
#...............#...#
#A..............G.E.#
###..........########
###P.@a.....b########
#####################
#####################
""", {"A": ATOM, "E": EXIT, "G": B("gate", "Door"),
      "a": [B("panel", "Red Panel A", byBlocks=True), B("crate", "Crate", "Right")],
      "b": B("panel", "Red Panel B", byBlocks=True)},
    hints=[("Two red panels pressed cancel out", "Z undoes a move, R restarts", "Undo", "undoes a move", 5, 6)])


level("29-high-beam", """
High Beam: a beam crosses the room high up, over the wall with the red door in it, and a red receptor lies
on the floor. The door opens when the receptor is lit, and it can be carried into the beam: climb the
bump, put the crate down before you, stand on it and put the receptor down over your head, in the beam.
The Atom waits on a pillar: the crate makes a step there first. Locks hold the door and the emitter, so
neither can be lifted out of the way or turned on the receptor.
""", """
#...................#
#...................#
#K..................#
#b........P.........#
#A..........#.......#
##........P.L.......#
##P@..r.c#..G....E..#
#####################
#####################
""", {"A": ATOM, "E": EXIT, "b": B("beam", "Emitter", "Right"),
      "r": B("receptor", "Receptor", "Left", panel=True), "c": B("crate", "Crate", "Right", panel=True),
      "G": B("gate", "Door"),
      "L": B("lock", "Lock", "Down", comment="Over the door, so that the door cannot be lifted out of the way."),
      "K": B("lock", "Emitter Lock", "Down",
             comment="Over the emitter, so that it cannot be lifted from the pillar and turned on the receptor.")})


level("30-gate-step", """
Gate Step: the exit is behind a red door on a wall two cells high, and the only block in the room is a red
gate, lying open, so it is no step at all. Every red flip turns both over. The foot of the wall is a red
panel that a block presses: put the open gate down on it, and the flip it makes shuts the gate, which is
now a step, and opens the door. The Atom is on a pillar with a red panel at its foot as well.
""", """
#...............#...#
#...............#...#
#...............#...#
#...............#...#
#A..............G.E.#
##............#######
##r@...g.....q#######
#####################
#####################
""", {"A": ATOM, "E": EXIT, "G": B("gate", "Door"), "g": B("gate", "Gate Block", open=True, panel=True),
      "r": B("panel", "Red Panel Pillar", byBlocks=True), "q": B("panel", "Red Panel Wall", byBlocks=True)})


level("33-long-reach", """
Long Reach: the red door opens while a block presses the red panel, but the panel hangs high up against
the wall, out of reach. A beam runs along that height and ends on the panel: put the crate into the beam
from the top of the bump, and the beam carries it along until it rests on the panel. The Atom is on a
pillar behind the start, where the crate makes a step first. The lock over the door holds it, so the
door cannot be lifted out of the way.
""", """
#.............#.....#
#.............#.....#
#.............#.....#
#.............#.....#
#A.b.PPPPPPPPq#.....#
##............L.....#
##P@.#c.......G...E.#
#####################
#####################
""", {"A": ATOM, "E": EXIT, "b": B("beam", "Emitter", "Right"), "c": B("crate", "Crate", "Right", panel=True),
      "q": B("panel", "Red Panel", byBlocks=True), "G": B("gate", "Door"),
      "L": B("lock", "Lock", "Down", comment="Over the door, so that the door cannot be lifted out of the way.")})

level("35-lift-the-load", """
Lift the Load: the door to the exit opens while a block presses the red panel, and the panel is on top of
a cliff five cells high. The beam pointing up carries the robot, and whatever it carries, to the top: put
the crate on the panel up there, walk back into the beam and off its far side, and down to the door. There
is no Atom here.
""", """
#####################
#..#.......q........#
#..#.....####.......#
#..#.....####.......#
#..#.....####.......#
#..#.....####.......#
#E.G.@c.b####.......#
#####################
#####################
""", {"E": EXIT, "b": B("beam", "Elevator", "Up"), "c": B("crate", "Crate", "Right", panel=True),
      "q": B("panel", "Red Panel", byBlocks=True), "G": B("gate", "Door")})


level("36-double-cut", """
Double Cut: two rooms, two beams, two doors. In each room a beam lights a receptor that holds its door
shut, red in the first room and blue in the second. Both crates start in the first room: one cuts the
first beam, and the other has to go through the red door to cut the blue beam. There is no Atom here.
""", """
#........#......#...#
#........#......#...#
#........#......#...#
#........#......#...#
#b..PPPR.#b.PPQ.#...#
#........#......#...#
#.c@#.c..G..#...H.E.#
#####################
#####################
""", {"E": EXIT, "b": B("beam", "Emitter", "Right"), "c": B("crate", "Crate", "Right", panel=True),
      "R": B("receptor", "Red Receptor", "Left"), "Q": B("breceptor", "Blue Receptor", "Left"),
      "G": B("gate", "Red Door", open=True), "H": B("bgate", "Blue Door", open=True)})


# ---------------------------------------------------------------- the harbour: pistons and teleporters

level("18-sealed-room", """
Sealed Room: the exit stands on a shelf inside a room with no door, and the only way in is the
teleporter on the ledge outside. The shelf is two cells high: carry the crate into the teleporter, and it
comes along to the room, where it makes the step. The Atom is on a pillar outside; the crate makes the
step there first and is fetched back before the trip.
""", """
#..........#........#
#..........#........#
#..........#........#
#..........#........#
#A.........#.E......#
###....t...#.###....#
###P@c###..#.###P..T#
#####################
#####################
""", {"A": ATOM, "E": EXIT, "c": B("crate", "Crate", "Right", panel=True),
      "t": B("tele", "Teleporter Out", target="Teleporter In"),
      "T": B("tele", "Teleporter In", target="Teleporter Out")},
    hints=[("What you carry comes along", "Z undoes a move, R restarts", "Undo", "undoes a move", 4, 6)], extra=stream(-8, "Rain gathers into a stream that pours onto the ground beside the crate and falls over its edge."))


level("19-piston-step", """
Piston Step: the exit is on a ledge two cells high, and the crate that would make the step is shut inside
the ledge's face, out of reach. A piston behind it faces out. Stand on the red panel: the piston shoves
the crate out into the air, and when the robot steps off, the arm pulls back and leaves a notch in the
ledge one cell high, which is the step. But the crate now hangs over the foot of the ledge, and nobody
climbs with a block over their head: lift it from under it and carry it up. The Atom is on a pillar at
the start: the crate makes the step there first.
""", """
#...................#
#...................#
#...................#
#...................#
#A................E.#
###...........Pcp####
###Pr@.........######
#####################
#####################
""", {"A": ATOM, "E": EXIT, "c": B("crate", "Crate", "Right", panel=True), "p": B("piston", "Piston", "Left"),
      "r": B("panel", "Red Panel")},
    hints=[("A piston pushes what is in front of it", "Z undoes a move, R restarts", "Undo", "undoes a move", 6, 6)], extra=stream(10, "Rain gathers into a stream that pours in from above onto the crate by the piston and runs off it\nto the floor; it finds its way again wherever the crate goes."))


level("20-window", """
Window: the exit is in a room sealed but for a window high in its wall, and a beam shines in through the
window from the far side of the room outside. Teleporters go where they are put, and beams push them:
put one teleporter into the beam from the top of the bump, and the beam carries it through the window
into the room. Then walk into its partner. There is no Atom here.
""", """
#...........#.......#
#...........#.......#
#...........#.......#
#...........#.......#
#b...PPPPPPPPPPPPPPP#
#...........#.......#
#t.@.#..u...#...E...#
#####################
#####################
""", {"E": EXIT, "b": B("beam", "Emitter", "Right"),
      "t": B("tele", "Teleporter Home", target="Teleporter Away"),
      "u": B("tele", "Teleporter Away", target="Teleporter Home", panel=True)})


level("28-two-trips", """
Two Trips: the exit is on a shelf three cells high inside a sealed room, and the stair up to it needs two
crates. A teleporter carries one crate at a time, and it works both ways: carry the first crate in and
put it at the foot, walk back into the teleporter for the second, and put that one down from on top of
the first. The Atom is on a pillar at the start, one step more for a crate before the trips.
""", """
#..........#........#
#..........#........#
#..........#........#
#..........#.E......#
#A.........####.....#
##.........####P....#
##P@c.c.t..####.P..T#
#####################
#####################
""", {"A": ATOM, "E": EXIT, "c": B("crate", "Crate", "Right", panel=True),
      "t": B("tele", "Teleporter Out", target="Teleporter In"),
      "T": B("tele", "Teleporter In", target="Teleporter Out")}, extra=stream(-10, "Rain gathers into a stream that pours into the left room between the two crates and runs along the\nfloor until a crate stops it."))


level("34-inside-job", """
Inside Job: the red door to the exit opens while a block presses the red panel, and the panel is in a
sealed room. Carry the crate through the teleporter into the room, put it on the panel, and come back
out the same way: the door is open. The Atom is on a pillar by the start, where the crate makes a step
first.
""", """
#....#.........#....#
#....#.........#....#
#....#.........#....#
#....#.........#....#
#....#A........#....#
#....##........#....#
#T.q.##P@c..t..G..E.#
#####################
#####################
""", {"A": ATOM, "E": EXIT, "c": B("crate", "Crate", "Right", panel=True),
      "t": B("tele", "Teleporter Out", target="Teleporter In"),
      "T": B("tele", "Teleporter In", target="Teleporter Out"),
      "q": B("panel", "Red Panel", byBlocks=True), "G": B("gate", "Door")})


level("39-piston-pair", """
Piston Pair: one red panel fires two pistons. One shoves a crate over the pit, where it stays as a bridge;
the other shoves a crate out of the wall's face, where it leaves a notch to climb and hangs over the foot
of the wall. Stand on the panel once, step off, cross, and lift the hanging crate from under it before
climbing. The Atom is on a pillar at the start: carry the hanging crate back over the bridge for it.
""", """
#...................#
#...................#
#...................#
#A................E.#
##.............Pbp###
##P@r.....PaQ...#####
##########.##########
##########.##########
#####################
""", {"A": ATOM, "E": EXIT, "r": B("panel", "Red Panel"), "a": B("crate", "Bridge Crate", "Right", panel=True),
      "Q": B("piston", "Piston Low", "Left"), "b": B("crate", "Wall Crate", "Right", panel=True),
      "p": B("piston", "Piston High", "Left")})


level("41-return-ticket", """
Return Ticket: the red door to the exit opens while a block presses the red panel, and the panel hangs in
a shaft one cell wide with a teleporter at its foot; the way in is its partner on the floor outside. Carry
the crate in, look up and put it on the panel: the door opens, but the teleporter that brought the robot
will not send it back until it is entered afresh, and in the shaft there is no stepping out and in. An
undo puts the robot back where it last lifted: so lift the crate off the panel once more, standing on the
teleporter, and undo that lift. The crate is back on the panel, the robot is back on the teleporter as if
it had just walked in, and it is sent out. The Atom is on a pillar at the start, where the crate makes a
step first. The lock over the door holds it, so the door cannot be lifted out of the way.
""", """
#...................#
#...................#
#..............###..#
#..............#q#..#
#A.............#T#..#
##.............L##..#
##P@..c...t....G.E..#
#####################
#####################
""", {"A": ATOM, "E": EXIT, "c": B("crate", "Crate", "Right", panel=True),
      "t": B("tele", "Teleporter Out", target="Teleporter In"),
      "T": B("tele", "Teleporter In", target="Teleporter Out"),
      "q": B("panel", "Red Panel", byBlocks=True), "G": B("gate", "Door"),
      "L": B("lock", "Lock", "Down", comment="Over the door, so that the door cannot be lifted out of the way.")},
    hints=[("Undo puts you back where you last lifted", "Z undoes a move, R restarts", "Undo", "undoes a move", 6, 6)])


level("43-four-trips", """
Four Trips: the exit is on a cliff five cells high inside a sealed room, and the stair up to it takes all
four crates, carried in one at a time through the teleporter. But the teleporter inside stands just where
the stair must start, and the robot arrives in it. The first crate goes up over the robot's head, where
the second step will be; then the teleporter is lifted aside on to the floor behind, and three more trips
build the stair under that crate: the foot, then the third step from on top of the second, then the top
one, five lifts in one order. The Atom is on a pillar at the start: the first crate makes a step there
before its trip.
""", """
#.........#.........#
#.........#........E#
#.........#.......###
#.........#......P###
#A........#.....P.###
##........#....P..###
##P@cccc.t#.PPT...###
#####################
#####################
""", {"A": ATOM, "E": EXIT, "c": B("crate", "Crate", "Right", panel=True),
      "t": B("tele", "Teleporter Out", target="Teleporter In"),
      "T": B("tele", "Teleporter In", target="Teleporter Out", panel=True)})


# ---------------------------------------------------------------- the observatory: duplicator, fireworks

level("21-twin-beams", """
Twin Beams: two doors, red and blue, stand between the robot and the exit; far up on the right wall hang a
red and a blue receptor, and at the left two blanks wait at their height. One emitter lies on the floor.
Put it on the duplicator pad and both blanks become emitters facing the way it faces, lighting both
receptors at once. It must face right: carry it past the pad and turn round before putting it down.
The doors close again if the emitter is lifted off the pad. There is no Atom here.
""", """
#...................#
#...................#
#.B................R#
#.B................Q#
#............#.#....#
#..d.........#.#....#
####...e.@...G.H..E.#
#####################
#####################
""", {"E": EXIT, "B": B("blank", "Blank", "Right"), "d": B("pad", "Duplicator", blanks=["Blank 1", "Blank 2"]),
      "e": B("beam", "Emitter", "Down", panel=True), "R": B("breceptor", "Blue Receptor", "Left"),
      "Q": B("receptor", "Red Receptor", "Left"), "G": B("gate", "Red Door"), "H": B("bgate", "Blue Door")})


level("22-bridge-of-two", """
Bridge of Two: a pit two cells wide, one crate and one firework. A crate put down over the near half of
the pit makes half a bridge, and nothing can be put down over the far half from the near side. But a
firework put down facing the crate knocks it one cell on, over the far half; then the firework itself,
put down once more where the crate was, is the other half (its second rocket only bumps against the
crate). The Atom is on a pillar at the start: the crate makes the step there first.
""", """
#...................#
#...................#
#...................#
#A..................#
###.................#
###P@c.fPPP.......E.#
#########..##########
#########..##########
#####################
""", {"A": ATOM, "E": EXIT, "c": B("crate", "Crate", "Right", panel=True),
      "f": B("firework", "Firework", "Right", panel=True)})


level("25-door-and-stair", """
Door and Stair: the exit is behind a red door on top of a cliff three cells high. A crate on a red panel
holds the door open; the stair up the cliff needs two crates, and its foot is a red panel too. Lifting
the crate off the first panel shuts the door, and a crate on the second opens it again, so the crate
that held the door becomes the foot of the stair and the other one the step above it. The Atom sits on
a pillar on the left, reached with a crate before the stair is built.
""", """
#...............#...#
#...............#...#
#...............G.E.#
#A............#######
###..........P#######
###P@.a..c..b.#######
#####################
#####################
#####################
""", {"A": ATOM, "E": EXIT, "G": B("gate", "Door"),
      "a": [B("panel", "Red Panel A", byBlocks=True), B("crate", "Crate A", "Right")],
      "b": B("panel", "Red Panel B", byBlocks=True), "c": B("crate", "Crate B", "Right", panel=True)})

level("26-clone-stair", """
Clone Stair: a cliff three cells high with a blank floating one cell up before it, and a single crate.
The duplicator pad is the foot of the stair: the crate put on it turns the blank into a crate, and the
two make the stair. The Atom is on a pillar at the start, where the crate makes a step before it goes on
to the pad.
""", """
#...................#
#...................#
#...................#
#A................E.#
###............b#####
###P@.c.......d.#####
#####################
#####################
#####################
""", {"A": ATOM, "E": EXIT, "b": B("blank", "Blank", "Right"), "d": B("pad", "Duplicator", blanks=["Blank"]),
      "c": B("crate", "Crate", "Right", panel=True)})

level("27-clone-door", """
Clone Door: the exit is in a room without a door, and the two teleporters outside lead only to each
other. A blank stands outside and another inside the room: put a teleporter on the duplicator pad and the
two blanks become a pair of their own, one each side of the wall. The Atom waits on a pillar beside the
second teleporter: walk into the first one before it goes on the pad.
""", """
#...........#.......#
#...........#.......#
#...........#.......#
#...........#.......#
#At.........#.......#
###.........#.......#
###.@T.s.d..#..E...k#
#####################
#####################
""", {"A": ATOM, "E": EXIT, "T": B("tele", "Teleporter A", target="Teleporter B", panel=True),
      "t": B("tele", "Teleporter B", target="Teleporter A"),
      "s": B("blank", "Blank Out", "Right"), "k": B("blank", "Blank In", "Right"),
      "d": B("pad", "Duplicator", blanks=["Blank Out", "Blank In"])})


level("40-observatory", """
Observatory, the last level: three ideas in one order. A crate put into the beam from the bump puts out
the receptor, and the red door in the wall opens; the second crate goes through the door and makes the
step up to the emitter that points up, whose beam carries the robot to the top of the tower and the
exit. The Atom rests on a ledge beside the beam near the top: step out of the beam sideways to take it.
The lock over the door holds it, so the door cannot be lifted out of the way.
""", """
#####################
#.........#.......E.#
#.........#.A.#######
#.........#.#.#######
#b...PPPPR#...#######
#.........L..u#######
#.@c.#.c..G.P########
#####################
#####################
""", {"A": ATOM, "E": EXIT, "b": B("beam", "Emitter", "Right"), "R": B("receptor", "Receptor", "Left"),
      "G": B("gate", "Door", open=True, comment="Open at the start: the lit receptor shuts it."),
      "L": B("lock", "Lock", "Down", comment="Over the door, so that the door cannot be lifted out of the way."),
      "c": B("crate", "Crate", "Right", panel=True), "u": B("beam", "Elevator", "Up")}, end_level=True, extra="""
# Fireworks over the observatory for the last level: rockets rise from below the water near the robot,
# behind the rooms, and burst in the night sky between y 6.5 and 11.
object Fireworks
  at (0, -14, 3)
  component FireworkSpawner
    rocketTemplate = template:templates/effects/rocket-high
    explosionTemplate = template:templates/effects/explosion
    colors = [#ffd35c, #6ff5ec, #ff6fd8, #a259e6, #f2f4f8]
    explodeHeightMax = 6.5
    spawnTimeMin = 0.8
    spawnTimeMax = 2.4
""")


level("37-clone-elevator", """
Clone Elevator: a cliff five cells high, a blank at its foot, and the duplicator pad hanging in the air
over the floor. The emitter lies on the floor facing the wall. Look up under the pad to put the emitter
on it facing up: the blank becomes an emitter facing up too, and its beam carries the robot up the cliff.
There is no Atom here.
""", """
#####################
#.................E.#
#.............#######
#.............#######
#.............#######
#.....d.......#######
#.e@.........s#######
#####################
#####################
""", {"E": EXIT, "e": B("beam", "Emitter", "Left", panel=True), "s": B("blank", "Blank", "Right"),
      "d": B("pad", "Duplicator", blanks=["Blank"])})


level("42-homecoming", """
Homecoming: the exit is on a cliff five cells high, and a blank waits at its foot. The duplicator pad
hangs in a shaft one cell wide with a teleporter at its foot, reached through its partner on the floor.
Carry the emitter in and put it on the pad over your head: it faces up, and so does its clone at the foot
of the cliff, an elevator. But the teleporter will not send the robot back out until it is entered
afresh, and lifting the emitter off the pad to leave turns the elevator back into a blank. Lift it off
anyway and undo that lift: the emitter is back on the pad, the elevator is cloned again at once, and the
robot, back on the teleporter as if it had just walked in, is sent out to ride it. The Atom is on a ledge
beside the elevator's beam: step out of the beam sideways as it passes, then back in.
""", """
#####################
#.................E.#
#....###.......######
#....#d#.....A.######
#....#T#.....#.######
#....###.......######
#e@.....t.....s######
#####################
#####################
""", {"A": ATOM, "E": EXIT, "e": B("beam", "Emitter", "Left", panel=True), "s": B("blank", "Blank", "Right"),
      "d": B("pad", "Duplicator", blanks=["Blank"]),
      "t": B("tele", "Teleporter Out", target="Teleporter In"),
      "T": B("tele", "Teleporter In", target="Teleporter Out")})

def main():
    from world_map import NODES
    area_of = {n[1]: n[4] for n in NODES}
    only = set(sys.argv[1:])
    for id, (comment, picture, legend, hints, end_level, extra) in LEVELS.items():
        if only and id not in only:
            continue
        write_level(os.path.join(ROOT, "assets", "levels", id + ".scene"), comment, picture, legend, hints, end_level,
                    extra, area_of.get(id))


if __name__ == "__main__":
    main()
