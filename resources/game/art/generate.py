"""Draws every picture and synthesises every sound of the game into one folder:

    python3 generate.py <output folder>
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import course  # noqa: E402
import icons  # noqa: E402
import pictures  # noqa: E402
import sounds  # noqa: E402


def main(out):
    os.makedirs(out, exist_ok=True)

    def save(name, canvas, size):
        assert (canvas.w, canvas.h) == size, (name, canvas.w, canvas.h)
        canvas.save_bmp(os.path.join(out, name + ".bmp"))

    finished = course.draw_course(with_ball=True)
    for name, tile in course.tiles(finished).items():
        save(name, tile, (160 if name == "tile03" else 80, 80))
    save("wall", course.wall(), (80, 80))
    save("board", course.board_background(course.draw_course(with_ball=False)), (464, 284))
    save("course", course.course_view(finished), (364, 284))
    save("stroke", pictures.stroke_heading(), (85, 32))
    save("results", pictures.results_scene(), (328, 209))
    save("splash", pictures.splash(), (412, 320))
    save("golfer", pictures.golfer(), (100, 147))
    save("logo", pictures.logo(), (136, 98))
    icons.write_icon(os.path.join(out, "golf.ico"))
    icons.write_cursor(os.path.join(out, "hand.cur"))
    sounds.club_hit(os.path.join(out, "GOLFBALLHIT.WAV"))
    sounds.ball_in_cup(os.path.join(out, "GOLFBALLIN.WAV"))
    sounds.start_chime(os.path.join(out, "START.WAV"))
    sounds.little_tune(os.path.join(out, "8MUSC38.WAV"))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: generate.py <output folder>")
    main(sys.argv[1])
