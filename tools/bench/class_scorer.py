#!/usr/bin/env python3
"""A plain scorer of a class list, written as one would in an afternoon with
the csv module and dictionaries, for make bench to measure the program
against on the same file:

    class_scorer.py TABLES.csv CLASS.csv SCORED.csv

TABLES.csv is the export of `ksm --export-tables`; the girls' standard
tables are used (the program is run with --modified-tables off). It reads
the forms the benchmark's class is written in: counts, a long jump as
5'10", 5-10 or 70in, a shuttle run as 1:05 or seconds."""
import csv
import re
import sys

EVENTS = [("Sit-Ups", "Sit-Ups"), ("Push-Ups", "Push-Ups"), ("Long-Jump", "Long Jump"), ("Pull-Ups", "Pull-Ups"),
          ("Shuttle-Run", "Shuttle Run")]
GENDERS = {"girl": "Girl", "g": "Girl", "f": "Girl", "1": "Girl", "boy": "Boy", "b": "Boy", "m": "Boy", "2": "Boy"}
AGES = {str(a): a for a in range(5, 20)}
AGES.update({"coll": 18, "meet": 19})
FEET_INCHES = re.compile(r"(\d)\s*(?:'|-|\s)\s*(\d+)\"?")
INCHES = re.compile(r"(\d+)\s*in")


def load_tables(path):
    points = {}
    with open(path, newline="") as f:
        rows = csv.reader(f)
        next(rows)
        for row in rows:
            for i, p in enumerate(row[3:]):
                points[(row[0], row[1], row[2], 5 + i)] = int(p)
    return points


def measurement(table, text):
    if table == "Long-Jump":
        m = FEET_INCHES.fullmatch(text)
        n = int(m[1]) * 12 + int(m[2]) if m else None
        if n is None:
            m = INCHES.fullmatch(text)
            n = int(m[1]) if m else None
        return None if n is None else f"{n // 12}'{n % 12}\""
    if table == "Shuttle-Run":
        if ":" in text:
            minutes, seconds = text.split(":")
            n = int(minutes) * 60 + round(float(seconds))
        else:
            n = round(float(text.rstrip("s")))
        return f"{n // 60}:{n % 60:02d}"
    return str(round(float(text)))


def main(tables_path, class_path, out_path):
    points = load_tables(tables_path)
    with open(class_path, newline="", encoding="utf-8") as f, open(out_path, "w", newline="", encoding="utf-8") as out:
        reader = csv.DictReader(f)
        added = [table + " Points" for table, _ in EVENTS] + ["Points Total", "Award Earned", "Events Missing"]
        writer = csv.DictWriter(out, fieldnames=reader.fieldnames + added, lineterminator="\n")
        writer.writeheader()
        refused = False
        for row in reader:
            gender = GENDERS.get(row["Gender"].strip().lower())
            age = AGES.get(row["Age"].strip().lower())
            total, missing, ok = 0, [], gender is not None and age is not None
            for table, column in EVENTS:
                text = row.get(column, "").strip()
                if not text:
                    missing.append(column.lower())
                    continue
                p = points.get((table, gender, measurement(table, text), age)) if ok else None
                if p is None:
                    ok = False
                    continue
                row[table + " Points"] = p
                total += p
            row["Points Total"] = total if ok else ""
            row["Award Earned"] = ("YES" if total >= 250 and not missing else "NO") if ok else "?"
            row["Events Missing"] = ", ".join(missing)
            refused |= not ok
            writer.writerow(row)
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
