#!/usr/bin/env python3
"""One-off generator of the twelve point-table grids in assets/tables.

Not run by the build: the committed grids are the sources, and an instructor
may edit them by hand afterwards. Run it only to start the grids afresh:
    python3 tools/tables_model/make_tables.py assets/tables

The model, per table and gender:
  * A reference curve for one reference age: anchor points (measurement,
    points) joined by straight lines, 0 at and below the first anchor and 100
    at and above the last.
  * For every age a zero measurement (the best result still worth 0) and a full
    measurement (the least result worth 100). A result is mapped linearly from
    that age's zero..full span onto the reference curve's span and read off
    the curve, rounded half up. The reference age's span is the curve's own.
  * Times count as better the shorter they are, so for the shuttle run the
    spans run from the slow zero time down to the fast full time.
Because both ends of the span grow harder with age (more repetitions, longer
jumps, faster times), the points for one result never rise with age, and
they never fall as the result improves. Only the published rows of each
printed page are written; the tail maker fills the cells between them with
the points of the next lowest published measurement.
"""
import math
import os
import sys

AGES = list(range(5, 20))
AGE_HEADINGS = [str(a) for a in range(5, 18)] + ["Coll", "Meet"]


def steps(first, last, by):
    return list(range(first, last + 1, by)) if by > 0 else list(range(first, last - 1, by))


def inches(feet, inch):
    return feet * 12 + inch


def every_two_inches(first, last):
    return list(range(first, last + 1, 2))


def secs(minutes, seconds):
    return minutes * 60 + seconds


# The published row lists, in printed order (repetitions, inches or seconds).
ROWS = {
    "sit_ups_girl": steps(2, 32, 2) + [33, 34, 36, 38, 39, 40, 42, 44, 45, 46, 48, 50, 55, 60, 70, 80, 90, 100],
    "sit_ups_boy": steps(3, 78, 3) + [80, 83, 86, 89, 91, 93, 95, 97, 99, 100, 101],
    "push_ups": [1] + steps(2, 32, 2) + [35, 38, 40, 42, 44, 46, 48, 50, 54, 58, 60],
    "pull_ups": steps(1, 20, 1) + steps(22, 36, 2),
    "long_jump_girl": every_two_inches(inches(3, 0), inches(7, 10))
    + [inches(7, 11), inches(8, 2), inches(8, 5), inches(8, 8), inches(9, 0), inches(9, 4), inches(9, 8), inches(9, 10)],
    "long_jump_boy": every_two_inches(inches(3, 0), inches(7, 2))
    + [inches(7, 5), inches(7, 8), inches(7, 11), inches(8, 2), inches(8, 5), inches(8, 8)]
    + [inches(9, 0), inches(9, 4), inches(9, 8), inches(9, 10)],
    "shuttle_run_girl": [secs(2, 0)] + steps(secs(1, 58), secs(1, 18), -2)
    + [secs(1, s) for s in (17, 16, 15, 13, 11, 8, 5, 2)] + [59, 56, 53, 50],
    "shuttle_run_boy": [secs(2, 0)] + steps(secs(1, 58), 44, -2),
    "modified_push_ups": steps(4, 60, 4) + steps(63, 78, 3) + [80, 84, 86, 90, 95, 100, 125, 150],
    "modified_pull_ups": [1, 2] + steps(4, 79, 3) + steps(83, 101, 3) + [102, 104, 110, 120, 130, 135, 138, 140, 145],
}

# name: (title, row list, kind, reference age, curve anchors, zero by age, full by age)
# Ages run 5..17, Coll, Meet. Long jumps are in inches, times in seconds.
MODELS = {
    "sit_ups_girl": ("Sit-ups, girls", "sit_ups_girl", "count", 10,
                     [(0, 0), (8, 16), (36, 100)],
                     [0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 6],
                     [16, 20, 25, 29, 33, 36, 40, 44, 48, 52, 56, 60, 64, 80, 100]),
    "sit_ups_boy": ("Sit-ups, boys", "sit_ups_boy", "count", 10,
                    [(-4, 0), (9, 13), (86, 100)],
                    [-4, -4, -4, -4, -4, -4, -3, -2, -1, 0, 1, 2, 3, 5, 9.5],
                    [40, 50, 60, 70, 78, 86, 88, 90, 92, 94, 95, 96, 97, 99, 101]),
    "push_ups_girl": ("Push-ups, girls", "push_ups", "count", 12,
                      [(0, 0), (12, 46), (24, 100)],
                      [0, 0, 0, 0, 0, 0, 0, 0, 0.5, 0.5, 1, 1, 1.5, 2, 3],
                      [10, 12, 14, 16, 18, 20, 22, 24, 25, 26, 27, 28, 29, 32, 35]),
    "push_ups_boy": ("Push-ups, boys", "push_ups", "count", 12,
                     [(1, 0), (2, 4), (16, 32), (40, 100)],
                     [0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1.5, 2, 2.5, 3, 3, 4, 5],
                     [14, 17, 20, 24, 28, 32, 36, 40, 44, 48, 51, 54, 56, 58, 60]),
    "long_jump_girl": ("Standing long jump, girls", "long_jump_girl", "distance", 12,
                       [(44, 0), (60, 40), (78, 100)],
                       [22, 25, 28, 31, 34, 37, 40, 44, 46, 48, 50, 51, 52, 54, 58],
                       [50, 54, 58, 62, 66, 70, 74, 78, 81, 84, 86, 88, 90, 94, 100]),
    "long_jump_boy": ("Standing long jump, boys", "long_jump_boy", "distance", 12,
                      [(51, 0), (58, 14), (86, 100)],
                      [24, 27, 30, 34, 38, 42, 46, 51, 54, 57, 60, 63, 66, 69, 72],
                      [54, 58, 62, 66, 70, 75, 80, 86, 90, 96, 100, 104, 108, 112, 116]),
    "pull_ups_girl": ("Pull-ups, girls", "pull_ups", "count", 12,
                      [(0, 0), (1, 18), (6.5, 100)],
                      [0, 0, 0, 0, 0, 0, 0, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.8],
                      [3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5, 7, 7.5, 8, 8.5, 9, 10, 12]),
    "pull_ups_boy": ("Pull-ups, boys", "pull_ups", "count", 12,
                     [(0, 0), (12, 84), (14, 100)],
                     [0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5, 0.5, 1, 1, 1.5, 2],
                     [6, 7, 8, 9, 10, 12, 13, 14, 16, 18, 20, 22, 24, 28, 32]),
    "shuttle_run_girl": ("300-yard shuttle run, girls", "shuttle_run_girl", "time", 12,
                         [(114, 0), (84, 60), (70, 100)],
                         [135, 131, 127, 124, 121, 118, 116, 114, 112, 110, 108, 106, 104, 101, 97],
                         [90, 86, 83, 80, 77, 74, 72, 70, 68, 66, 64, 62, 60, 57, 53]),
    "shuttle_run_boy": ("300-yard shuttle run, boys", "shuttle_run_boy", "time", 12,
                        [(105, 0), (84, 36), (70, 68), (62, 100)],
                        [125, 122, 119, 115, 112, 109, 107, 105, 102, 99, 96, 93, 90, 87, 84],
                        [84, 80, 76, 72, 69, 66, 64, 62, 59, 56, 54, 52, 50, 48, 45]),
    "modified_push_ups": ("Modified push-ups, girls", "modified_push_ups", "count", 12,
                          [(0, 0), (16, 16), (84, 100)],
                          [0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 8],
                          [30, 36, 42, 48, 56, 66, 75, 84, 90, 95, 100, 106, 112, 125, 140]),
    "modified_pull_ups": ("Modified pull-ups, girls", "modified_pull_ups", "count", 12,
                          [(1, 0), (2, 1), (4, 2), (7, 3), (40, 30), (102, 100)],
                          [0, 0.2, 0.4, 0.6, 0.8, 1, 1, 1, 1.5, 2, 2.5, 3, 3.5, 4, 5],
                          [40, 48, 56, 64, 72, 82, 92, 102, 108, 114, 120, 126, 132, 138, 145]),
}

HEADINGS = {"count": "Reps", "distance": "Ft/In", "time": "Time"}
MEASURE = {"count": "repetitions", "distance": "feet'inches", "time": "minutes:seconds"}
RULE = {
    "count": ["# A count between two rows scores as the row above it (the next lowest",
              "# measurement); a count below the first row scores 0."],
    "distance": ["# A jump between two rows scores as the row above it (the next lowest",
                 "# measurement); 3'0, the first row, is the shortest jump the table holds."],
    "time": ["# Times run from slow to fast. A time between two rows scores as the row",
             "# above it (the next slower one); a time slower than 2:00 scores 0, one",
             "# faster than the last row scores as the last row."],
}


def curve(anchors, x):
    """The reference curve at x: straight lines between the anchors."""
    if x <= anchors[0][0]:
        return 0.0
    if x >= anchors[-1][0]:
        return 100.0
    for (x0, y0), (x1, y1) in zip(anchors, anchors[1:]):
        if x <= x1:
            return y0 + (x - x0) * (y1 - y0) / (x1 - x0)
    raise AssertionError("unreachable")


def points(model, measurement, age):
    _, _, kind, ref_age, anchors, zeros, fulls = model
    sign = -1 if kind == "time" else 1  # times: shorter is better
    anchors = [(sign * x, y) for x, y in anchors]
    i = AGES.index(age)
    zero, full = sign * zeros[i], sign * fulls[i]
    ref_zero, ref_full = anchors[0][0], anchors[-1][0]
    if age == ref_age:
        assert (zero, full) == (ref_zero, ref_full), "reference span must be the curve's own"
        x = sign * measurement
    else:
        x = ref_zero + (sign * measurement - zero) * (ref_full - ref_zero) / (full - zero)
    return int(math.floor(curve(anchors, x) + 0.5))


def label(kind, measurement):
    if kind == "distance":
        return f"{measurement // 12}'{measurement % 12}"
    if kind == "time":
        return f"{measurement // 60}:{measurement % 60:02d}"
    return str(measurement)


def grid(name, model):
    title, rows, kind = model[0], ROWS[model[1]], model[2]
    lines = [
        f"# {title}: points by {MEASURE[kind]} (rows) and age (columns).",
        *RULE[kind],
        "# Points run from 0 to 100 and never fall as the result improves.",
        f"{HEADINGS[kind]:>5}" + "".join(f"{h:>5}" for h in AGE_HEADINGS),
    ]
    for m in rows:
        lines.append(f"{label(kind, m):>5}" + "".join(f"{points(model, m, a):5d}" for a in AGES))
    return "\n".join(lines) + "\n"


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/tables"
    os.makedirs(out, exist_ok=True)
    for name, model in MODELS.items():
        with open(os.path.join(out, name + ".txt"), "w", encoding="utf-8") as f:
            f.write(grid(name, model))


if __name__ == "__main__":
    main()
