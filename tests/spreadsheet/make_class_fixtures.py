#!/usr/bin/python3
# Writes the class-list fixtures of this folder the way instructors' files
# come about: each class is typed as a comma-separated file, opened in
# LibreOffice Calc (headless, through its own UNO bridge) and saved by it as
# CSV. Run it again after changing a class: /usr/bin/python3 (the system's,
# which has LibreOffice's uno module) tests/spreadsheet/make_class_fixtures.py
import os
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue

HERE = os.path.dirname(os.path.abspath(__file__))
CSV_FILTER = "Text - txt - csv (StarCalc)"
UTF8, WINDOWS_1252 = 76, 1  # the text encodings of the filter's options

HEADER = "Name,Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run\n"
PUPILS = 'Amy Baker,Girl,10,30,36,"4\'8""",12,1:05\nBill Cole,Boy,12,40,15,5-10,8,0:58\n'

# name: (the class as typed, what is done to it in the sheet, its encoding)
CLASSES = {
    # A decimal comma typed in a comma-separated file: one cell more.
    "class_wide_row.csv": (HEADER + PUPILS + "Al Dunn,Boy,12,40,20,5-10,5,1,05\n", None, UTF8),
    # The shuttle-run column reformatted as plain numbers: the time of day
    # that 1:05 became is written as its day fraction; minutes.seconds and
    # seconds with tenths typed as numbers stay numbers.
    "class_times_as_numbers.csv": (HEADER + PUPILS + "Al Dunn,Boy,12,40,20,5-10,5,1.10\n"
                                   "Cy Egan,Girl,13,45,20,5-1,8,65.3\n", "general:7", UTF8),
    # The events under the names and units people head them with.
    "class_event_headers.csv": ("Name,Gender,Age,Curl-ups (reps),Push ups,Broad Jump (ft-in),Chin-ups,"
                                "300 yd Shuttle Run (m:ss),Notes\n" + PUPILS.replace("\n", ",\n"), None, UTF8),
    "class_event_headers_other.csv": ("Name,Gender,Age,Sit-Ups,Push-Ups,Standing Long Jump,Pull-ups,"
                                      "Shuttle Run sec\n" + PUPILS, None, UTF8),
    # Excel for Mac's "CSV (Macintosh)" ends lines with CR alone, which
    # LibreOffice does not write: its line ends are changed after the save.
    "class_cr_only.csv": (HEADER + PUPILS, None, UTF8),
    # A list saved in the encoding of Windows spreadsheets.
    "class_windows_1252.csv": (HEADER + PUPILS.replace("Amy Baker", "Zo\u00eb Bront\u00eb"), None, WINDOWS_1252),
}


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


def connect(work):
    office = subprocess.Popen(["soffice", f"-env:UserInstallation=file://{work}/profile", "--headless",
                               "--invisible", "--norestore", f"--accept=pipe,name=ksm{os.getpid()};urp;"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + 60
    while True:
        try:
            context = resolver.resolve(f"uno:pipe,name=ksm{os.getpid()};urp;StarOffice.ComponentContext")
            break
        except Exception:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.1)
    return office, context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)


def main():
    with tempfile.TemporaryDirectory() as work:
        office, desktop = connect(work)
        try:
            for name, (typed, change, encoding) in CLASSES.items():
                source = os.path.join(work, name)
                with open(source, "w", encoding="utf-8") as f:
                    f.write(typed)
                doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(source), "_blank", 0, (
                    prop("FilterName", CSV_FILTER), prop("FilterOptions", f"44,34,{UTF8},1"), prop("Hidden", True)))
                if change and change.startswith("general:"):
                    column = int(change.split(":")[1])
                    doc.Sheets.getByIndex(0).Columns.getByIndex(column).NumberFormat = 0  # General
                doc.storeToURL(uno.systemPathToFileUrl(os.path.join(HERE, name)), (
                    prop("FilterName", CSV_FILTER), prop("FilterOptions", f"44,34,{encoding},1")))
                doc.close(True)
        finally:
            try:
                desktop.terminate()
            except Exception:
                pass
            office.wait(timeout=60)
    with open(os.path.join(HERE, "class_cr_only.csv"), "rb") as f:
        text = f.read()
    with open(os.path.join(HERE, "class_cr_only.csv"), "wb") as f:
        f.write(text.replace(b"\n", b"\r"))


if __name__ == "__main__":
    sys.exit(main())
