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
then pushes the robot along the room.
""", """
#...........#.......#
#...........#.......#
#...........#.......#
#...........#.......#
#bA.....PPPR#.......#
###.........#.......#
###P@.c.#c..G....E..#
#####################
#####################
""", {"A": ATOM, "E": EXIT, "b": B("beam", "Emitter", "Right"), "R": B("receptor", "Receptor", "Left"),
      "G": B("gate", "Door", open=True, comment="Open at the start: the lit receptor shuts it."),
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
    hints=[("What you carry comes along", "Z undoes a move, R restarts", "Undo", "undoes a move", 4, 6)])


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
    hints=[("A piston pushes what is in front of it", "Z undoes a move, R restarts", "Undo", "undoes a move", 6, 6)])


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


def main():
    only = set(sys.argv[1:])
    for id, (comment, picture, legend, hints, end_level, extra) in LEVELS.items():
        if only and id not in only:
            continue
        write_level(os.path.join(ROOT, "assets", "levels", id + ".scene"), comment, picture, legend, hints, end_level,
                    extra)


if __name__ == "__main__":
    main()
