#!/usr/bin/env python3
"""Writes the golden byte files of the printouts under tests/golden/.

Written from the page layouts themselves, apart from the program's code: the
points come from the readable grids in assets/tables, the document texts from
assets/documents, and every line is put together here by column. Run it after
a deliberate change of a layout or of the content, check the difference, and
commit the files:

    python3 tests/make_print_goldens.py
"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLES = os.path.join(ROOT, "assets", "tables")
DOCUMENTS = os.path.join(ROOT, "assets", "documents")
GOLDEN = os.path.join(ROOT, "tests", "golden")

ESC = "\x1b"
LINE_PRINTER_SETUP = (ESC + "@" + ESC + "P" + ESC + "2" + ESC + "x1").encode("ascii")
CRLF = b"\r\n"
FF = b"\x0c"


def cp437(text):
    return text.encode("cp437")


class Page:
    """Bytes of one printout, with the print column the layouts count in."""

    def __init__(self):
        self.out = bytearray()
        self.column = 1

    def text(self, s):
        self.out += cp437(s)
        self.column += len(s)

    def at(self, column, s):
        if self.column > column:
            self.end()
            self.out += b" " * (column - 1)
        else:
            self.out += b" " * (column - self.column)
        self.column = column
        self.text(s)

    def end(self):
        self.out += CRLF
        self.column = 1

    def line(self, s=""):
        self.text(s)
        self.end()

    def form_feed(self):
        self.out += FF


def steps(first, last, by):
    return list(range(first, last + (1 if by > 0 else -1), by))


def inches(feet, inch):
    return feet * 12 + inch


def seconds(minutes, secs):
    return minutes * 60 + secs


# The published rows of every page, in printing order.
ROWS = {
    "sit_ups_girl": steps(2, 32, 2) + [33, 34, 36, 38, 39, 40, 42, 44, 45, 46, 48, 50, 55, 60, 70, 80, 90, 100],
    "sit_ups_boy": steps(3, 78, 3) + [80, 83, 86, 89, 91, 93, 95, 97, 99, 100, 101],
    "push_ups": [1] + steps(2, 32, 2) + [35, 38, 40, 42, 44, 46, 48, 50, 54, 58, 60],
    "pull_ups": steps(1, 20, 1) + steps(22, 36, 2),
    "long_jump_girl": steps(inches(3, 0), inches(7, 10), 2)
    + [inches(7, 11), inches(8, 2), inches(8, 5), inches(8, 8), inches(9, 0), inches(9, 4), inches(9, 8), inches(9, 10)],
    "long_jump_boy": steps(inches(3, 0), inches(7, 2), 2)
    + [inches(7, 5), inches(7, 8), inches(7, 11), inches(8, 2), inches(8, 5), inches(8, 8)]
    + [inches(9, 0), inches(9, 4), inches(9, 8), inches(9, 10)],
    "shuttle_run_girl": [seconds(2, 0)]
    + steps(seconds(1, 58), seconds(1, 18), -2)
    + [seconds(1, s) for s in (17, 16, 15, 13, 11, 8, 5, 2)]
    + [seconds(0, s) for s in (59, 56, 53, 50)],
    "shuttle_run_boy": [seconds(2, 0)] + steps(seconds(1, 58), seconds(0, 44), -2),
    "modified_push_ups": steps(4, 60, 4) + steps(63, 78, 3) + [80, 84, 86, 90, 95, 100, 125, 150],
    "modified_pull_ups": [1, 2] + steps(4, 79, 3) + steps(83, 101, 3) + [102, 104, 110, 120, 130, 135, 138, 140, 145],
}
ROW_COUNTS = {
    "sit_ups_girl": 34, "sit_ups_boy": 37, "push_ups": 28, "pull_ups": 28, "long_jump_girl": 38,
    "long_jump_boy": 36, "shuttle_run_girl": 34, "shuttle_run_boy": 39, "modified_push_ups": 29,
    "modified_pull_ups": 44,
}

# (title, title column, left heading, kind, row list per gender, grid file per gender)
TABLES_IN_ORDER = [
    ("SIT-UPS TABLE - ", 30, "Reps", "count", ["sit_ups_girl", "sit_ups_boy"], ["sit_ups_girl", "sit_ups_boy"]),
    ("PUSH-UPS TABLE - ", 30, "Reps", "count", ["push_ups", "push_ups"], ["push_ups_girl", "push_ups_boy"]),
    ("STANDING LONG JUMP TABLE - ", 25, "Ft/In", "distance", ["long_jump_girl", "long_jump_boy"],
     ["long_jump_girl", "long_jump_boy"]),
    ("PULL-UPS TABLE - ", 30, "Reps", "count", ["pull_ups", "pull_ups"], ["pull_ups_girl", "pull_ups_boy"]),
    ("SHUTTLE RUN TABLE - ", 28, "Time", "time", ["shuttle_run_girl", "shuttle_run_boy"],
     ["shuttle_run_girl", "shuttle_run_boy"]),
    ("MODIFIED PUSH-UPS TABLE - ", 25, "Reps", "count", ["modified_push_ups"], ["modified_push_ups"]),
    ("MODIFIED PULL-UPS TABLE - ", 25, "Reps", "count", ["modified_pull_ups"], ["modified_pull_ups"]),
]
GENDER_TEXT = ["Girl", "Boy "]


def label_text(kind, measurement):
    if kind == "distance":
        return "%d'%d\"" % (measurement // 12, measurement % 12)
    if kind == "time":
        return "%d:%02d" % (measurement // 60, measurement % 60)
    return "%4d" % measurement


def read_grid(name):
    """The points of a grid source: {row label: [15 points]} in file order."""
    rows = []
    with open(os.path.join(TABLES, name + ".txt"), encoding="utf-8") as f:
        lines = [l.split() for l in f if l.strip() and not l.lstrip().startswith("#")]
    for words in lines[1:]:
        rows.append((words[0], [int(w) for w in words[1:]]))
    return rows


def grid_label(kind, measurement):
    if kind == "distance":
        return "%d'%d" % (measurement // 12, measurement % 12)
    return label_text(kind, measurement).strip()


def table_page(title, title_column, heading, kind, gender, row_list, grid_name):
    rows = ROWS[row_list]
    assert len(rows) == ROW_COUNTS[row_list], row_list
    grid = read_grid(grid_name)
    assert [g[0] for g in grid] == [grid_label(kind, m) for m in rows], grid_name
    wide = 1 if kind == "distance" else 0
    p = Page()
    p.line()
    p.at(16, "BRANDELL ORVANE PROGRAM")
    p.end()
    p.at(6, "╔" + "═" * (67 + wide) + "╗")
    p.end()
    p.at(6, "║")
    p.at(title_column, title + GENDER_TEXT[gender])
    p.at(74 + wide, "║")
    p.end()
    p.at(6, "╟" + "─" * (4 + wide) + "┬" + "─" * 52 + "┬────┬────╢")
    p.end()
    p.at(6, "║")
    p.at(11 + wide, "│")
    p.at(39, "AGE")
    p.at(64 + wide, "│ 18 │ 19 ║")
    p.end()
    p.at(6, "║" + heading + "│")
    for age in range(5, 17):
        p.text("%4d" % age)
    p.text(" 17+" + "│" + "Coll" + "│" + "Meet" + "║")
    p.end()
    p.at(6, "╟" + "─" * (4 + wide) + "┼" + "─" * 52 + "┼────┼────╢")
    p.end()
    for measurement, (_, points) in zip(rows, grid):
        p.text("     ║" + label_text(kind, measurement))
        p.at(11 + wide, "│")
        for age in range(5, 18):
            p.text("%4d" % points[age - 5])
        p.text("│%4d│" % points[13])
        p.text("%4d║" % points[14])
        p.end()
    p.at(6, "╚" + "═" * (4 + wide) + "╧" + "═" * 52 + "╧════╧════╝")
    p.end()
    p.line()
    p.at(11, "ALL SCORES SHOULD BE COMPUTED TO THE NEXT LOWEST MEASUREMENT.")
    p.end()
    p.line()
    p.at(37, "EXAMPLE")
    p.end()
    p.at(12, "If scores are given in the table for 3 reps and 6 reps,")
    p.end()
    p.at(12, "then the score for 5 reps would be the same as the score")
    p.end()
    p.at(12, "for 3 reps, not 6 reps even though its closest to 5 reps.")
    p.form_feed()
    page = bytes(p.out)
    assert page.count(CRLF) == len(rows) + 15, grid_name  # rows + 16 lines, the last without a line end
    return page


def table_pages(index):
    title, column, heading, kind, row_lists, grids = TABLES_IN_ORDER[index]
    return [table_page(title, column, heading, kind, g, row_lists[g], grids[g]) for g in range(len(grids))]


def document(name, count):
    with open(os.path.join(DOCUMENTS, name), encoding="utf-8", newline="\n") as f:
        lines = f.read().split("\n")
    assert lines[-1] == "", name
    lines = lines[:-1]
    assert len(lines) == count, name
    return lines


def printed_lines(lines):
    return b"".join(cp437(l) + CRLF for l in lines)


FORMS_IN_PRINT_ORDER = [("scoring_sheet.txt", 58), ("certificate_request.txt", 58), ("annual_record.txt", 58),
                        ("entry_form.txt", 57)]
SHEET_LINES = [58, 52, 59, 58, 58, 58, 58, 58, 58, 58, 58, 58]


def form_run(name, count, setup=LINE_PRINTER_SETUP):
    return setup + printed_lines(document(name, count)) + FF


def booklet_run():
    booklet = []
    for sheet, count in enumerate(SHEET_LINES, 1):
        booklet += document(os.path.join("booklet", "sheet-%02d.txt" % sheet), count)
    assert len(booklet) == 691
    out = LINE_PRINTER_SETUP + printed_lines(booklet) + FF
    for name, count in FORMS_IN_PRINT_ORDER:
        out += form_run(name, count)
    out += LINE_PRINTER_SETUP
    for index in range(len(TABLES_IN_ORDER)):
        out += b"".join(table_pages(index))
    return out


LASER_SETUP = (ESC + "E" + ESC + "(10U" + ESC + "(sp10H" + ESC + "&l6D").encode("ascii")

# A class of 25 for the scored scoring sheet: name, gender, age, then the five
# results, each as (typed, measurement in reps, inches or seconds); None for
# a result left empty, and a measurement of None for a refused one. The
# typed forms are those people write in a spreadsheet.
CLASS_SCHOOL = "Brookside Elementary School of the Arts"
CLASS = [
    ("Abigail Brown", "Girl", "10", ("24", 24), ("40", 40), ("4'8\"", 56), ("12", 12), ("1:05", 65)),
    ("Ben Carter", "Boy", "12", ("40", 40), ("15", 15), ("5-10", 70), ("8", 8), ("0:58", 58)),
    ("Chloé Dubois", "G", "9", ("30", 30), ("36", 36), ("4 6", 54), ("20", 20), ("70", 70)),
    ("Daniel Evans", "B", "11", ("35", 35), ("12", 12), ("66in", 66), ("5", 5), ("62s", 62)),
    ("Ella Fitzgerald-Hughes", "F", "13", ("50", 50), ("60", 60), ("5'6", 66), ("30", 30), ("01:02:00 AM", 62)),
    ("Finn Garcia", "M", "14", ("60", 60), ("30", 30), ("6'8\"", 80), ("12", 12), ("0:52", 52)),
    ("Grace Harris", "1", "8", ("12.5", 12), ("20", 20), ("4'0\"", 48), ("9", 9), ("1:15", 75)),
    ("Henry Iqbal", "2", "7", ("18", 18), ("8", 8), ("4'2\"", 50), ("2", 2), ("1:20", 80)),
    ("Isla Jones", "girl", "Coll", ("45", 45), ("100", 100), ("6'0\"", 72), ("60", 60), ("0:59", 59)),
    ("Jack King", "boy", "Meet", ("70", 70), ("40", 40), ("8'2\"", 98), ("20", 20), ("0:47", 47)),
    ("Katie Lopez", "Girl", "5", ("10", 10), ("16", 16), ("3'4\"", 40), ("4", 4), ("1:40", 100)),
    ("Liam Murphy", "Boy", "6", ("15", 15), ("6", 6), ("3'10\"", 46), ("1", 1), None),
    ("Mia Nguyen", "Girl", "15", ("150", None), ("48", 48), ("5'9\"", 69), ("25", 25), ("1:00", 60)),
    ("Noah O'Brien", "Boy", "16", ("75", 75), ("44", 44), ("7'6\"", 90), ("16", 16), ("0:49", 49)),
    ("Olivia Patel", "Girl", "17", ("55", 55), ("72", 72), ("5'11\"", 71), ("40", 40), ("0:57", 57)),
    ("Oscar Quinn", "Boy", "17", ("80", 80), ("50", 50), ("8'0\"", 96), ("22", 22), ("0:46", 46)),
    ("Poppy Russell", "Girl", "12", ("33", 33), ("52", 52), ("5'2\"", 62), ("28", 28), ("1:02", 62)),
    ("Ryan Smith", "Boy", "13", ("44", 44), ("24", 24), ("6'2\"", 74), ("10", 10), ("0:55", 55)),
    ("Sophie Taylor", "Girl", "11", ("28", 28), ("44", 44), ("4'11\"", 59), ("16", 16), ("1:08", 68)),
    ("Thomas Upton", "Boy", "10", ("30", 30), ("14", 14), ("5'0\"", 60), ("6", 6), ("1:00", 60)),
    ("Uma Vance", "Girl", "14", ("40", 40), ("56", 56), ("5'4\"", 64), ("32", 32), ("1:01", 61)),
    ("Victor White", "Boy", "15", ("65", 65), ("36", 36), ("7'0\"", 84), ("14", 14), ("0:51", 51)),
    ("Willow Xu", "Girl", "16", ("48", 48), ("64", 64), ("5'8\"", 68), ("36", 36), ("0:58", 58)),
    ("Xavier Young", "Boy", "9", ("26", 26), ("10", 10), ("4'10\"", 58), ("4", 4), ("1:06", 66)),
    ("Zoe Adams", "Girl", "7", ("16", 16), ("24", 24), ("3'11\"", 47), ("10", 10), ("1:22", 82)),
]
# Girls' push-ups and pull-ups score on the modified tables, as delivered.
EVENT_GRIDS = [
    ({"G": ("sit_ups_girl", "sit_ups_girl"), "B": ("sit_ups_boy", "sit_ups_boy")}, "count"),
    ({"G": ("modified_push_ups", "modified_push_ups"), "B": ("push_ups_boy", "push_ups")}, "count"),
    ({"G": ("long_jump_girl", "long_jump_girl"), "B": ("long_jump_boy", "long_jump_boy")}, "distance"),
    ({"G": ("modified_pull_ups", "modified_pull_ups"), "B": ("pull_ups_boy", "pull_ups")}, "count"),
    ({"G": ("shuttle_run_girl", "shuttle_run_girl"), "B": ("shuttle_run_boy", "shuttle_run_boy")}, "time"),
]


def class_csv():
    head = "Name,Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run\r\n"

    def cell(text):
        return '"' + text.replace('"', '""') + '"' if any(c in text for c in ',"') else text

    rows = [",".join(cell(r[0]) if isinstance(r, tuple) else cell(r or "") for r in p) for p in CLASS]
    return (head + "".join(r + "\r\n" for r in rows)).encode("utf-8")


def points_of(grid_name, rows_name, kind, measurement, age):
    """The points of the best published row the result reaches; 0 below the first."""
    better = (lambda m: -m) if kind == "time" else (lambda m: m)
    points = 0
    for row, (_, grid_points) in zip(ROWS[rows_name], read_grid(grid_name)):
        if better(row) <= better(measurement):
            points = grid_points[age - 5]
    return points


def shown_result(kind, measurement):
    if kind == "distance":
        text = "%d'%d\"" % (measurement // 12, measurement % 12)
        return text if len(text) <= 4 else text[:-1]
    if kind == "time":
        return "%d:%02d" % (measurement // 60, measurement % 60)
    return str(measurement)


def overlay(line, column, text):
    """The line with text written over it from the 1-based column, padded with blanks."""
    line = line.ljust(column - 1 + len(text))
    return line[:column - 1] + text + line[column - 1 + len(text):]


def centred(text, width, fill=" "):
    left = (width - len(text)) // 2
    return fill * left + text + fill * (width - len(text) - left)


def class_sheet_run(setup):
    form = document("scoring_sheet.txt", 58)
    ages = {"Coll": 18, "Meet": 19}
    genders = {"girl": "G", "g": "G", "f": "G", "1": "G", "boy": "B", "b": "B", "m": "B", "2": "B"}
    widths = [14, 3, 2, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 5]
    rows = []
    for name, gender, age_text, *results in CLASS:
        g = genders[gender.lower()]
        age = ages.get(age_text) or int(age_text)
        cells = [" " + name, {18: "Col", 19: "Mt"}.get(age, str(age)), g]
        total, refused = 0, False
        for result, (grids, kind) in zip(results, EVENT_GRIDS):
            if result is None:
                cells += ["", ""]
                continue
            typed, measurement = result
            if measurement is None:
                refused = True
                cells += [typed, ""]
                continue
            points = points_of(grids[g][0], grids[g][1], kind, measurement, age)
            total += points
            cells += [shown_result(kind, measurement), str(points)]
        cells += ["", "  ?  "] if refused else [str(total), " YES " if total >= 250 else ""]
        rows.append((cells, None if refused else total))
    sheets = [rows[i:i + 20] for i in range(0, len(rows), 20)]
    out = setup
    for number, sheet in enumerate(sheets, 1):
        lines = list(form)
        lines[2] = overlay(lines[2], 13, CLASS_SCHOOL[:36])
        lines[2] = overlay(lines[2], 56, centred(str(number), 5))
        lines[2] = overlay(lines[2], 65, centred(str(len(sheets)), 5))
        lines[4] = lines[4].replace(" FALL ", "[FALL]")
        for index, (cells, _) in enumerate(sheet):
            line = "║"
            for c, (text, width) in enumerate(zip(cells, widths)):
                line += (text[:width].ljust(width) if c == 0 else text.rjust(width)) + ("║" if c == 14 else "│")
            lines[10 + 2 * index] = line
        awarded = sum(1 for _, total in sheet if total is not None and total >= 250)
        fewer = sum(1 for _, total in sheet if total is not None and total < 250)
        lines[51] = lines[51].replace("_________", centred(str(awarded), 9, "_"))
        lines[53] = lines[53].replace("_________", centred(str(fewer), 9, "_"))
        out += printed_lines(lines) + FF
    return out


def write(name, data):
    with open(os.path.join(GOLDEN, name), "wb") as f:
        f.write(data)
    print("%-36s %6d bytes" % (name, len(data)))


def main():
    sit_ups = table_pages(0)
    long_jump = table_pages(2)
    pull_ups = table_pages(3)
    shuttle_run = table_pages(4)
    modified_pull_ups = table_pages(6)[0]
    assert modified_pull_ups.count(CRLF) + 1 == 60
    write("print_sit_ups_girl.bin", sit_ups[0])
    write("print_long_jump_boy.bin", long_jump[1])
    write("print_shuttle_run_girl.bin", shuttle_run[0])
    write("print_modified_pull_ups.bin", modified_pull_ups)
    write("print_pull_ups_pages.bin", pull_ups[0] + pull_ups[1])
    write("print_scoring_sheet_form.bin", form_run("scoring_sheet.txt", 58))
    run = booklet_run()
    write("print_booklet_run_first_kb.bin", run[:1024])
    write("print_booklet_run_last_kb.bin", run[-1024:])
    print("booklet run: %d bytes in all" % len(run))
    write("class_25.csv", class_csv())
    write("print_class_line_printer.bin", class_sheet_run(LINE_PRINTER_SETUP))
    write("print_class_laser.bin", class_sheet_run(LASER_SETUP))
    return 0


if __name__ == "__main__":
    sys.exit(main())
