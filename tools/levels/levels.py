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


# ---------------------------------------------------------------- the quarry: beams, colours, gates, locks

level("15-elevator", """
Elevator: the exit stands on a cliff five cells high, and a beam emitter at its foot points up. Climb on
to the emitter: its beam carries the robot up to the ceiling, and from there it walks out on to the
cliff. The Atom hides in a niche beside the beam, halfway up: step out of the beam sideways at the
right moment to land in it, then walk back into the beam to ride on.
""", """
#####################
#................E..#
#.........#.#########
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
receptor and then lights the crate instead, the receptor goes out and the door opens. The Atom waits on
a shelf behind the wall, two cells up: the second crate has to be carried through the door as well.
""", """
#...........#.......#
#...........#.......#
#...........#.......#
#...........#.......#
#b......P..R#.....A.#
#...........#....####
#..@.c.c#...G..EP####
#####################
#####################
""", {"A": ATOM, "E": EXIT, "b": B("beam", "Emitter", "Right"), "R": B("receptor", "Receptor", "Left"),
      "G": B("gate", "Door", open=True, comment="Open at the start: the lit receptor shuts it."),
      "c": B("crate", "Crate", "Right", panel=True)})


def main():
    only = set(sys.argv[1:])
    for id, (comment, picture, legend, hints, end_level, extra) in LEVELS.items():
        if only and id not in only:
            continue
        write_level(os.path.join(ROOT, "assets", "levels", id + ".scene"), comment, picture, legend, hints, end_level,
                    extra)


if __name__ == "__main__":
    main()
