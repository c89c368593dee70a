#!/usr/bin/env bash
# On a queue whose driver renders text (into PDF here), every page of a run
# is one page of paper, on A4 as on Letter: as many pages as the run has
# form feeds, each with a line of paper for each of its lines (none wrapped)
# and its widest line whole. The destination's own text options (lpoptions)
# are the job's; the program's own fill in only what they leave out.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"
command -v pdftotext >/dev/null || { echo "SKIP: pdftotext (poppler-utils) is missing"; exit 77; }

# lpoptions writes the user's file under HOME: this test's own.
export HOME="$E2E_WORK/home"
mkdir -p "$HOME"

# Compares the rendered job $2 with the raw run $1, at $3 characters and $4
# lines an inch: pages, where each line is, and each page's widest line.
cat >"$E2E_WORK/pages.py" <<'PY'
import re, subprocess, sys
raw = open(sys.argv[1], "rb").read()
for setup in (b"\x1b@\x1bP\x1b2\x1bx1", b"\x1bE\x1b(10U\x1b(sp10H\x1b&l6D"):
    raw = raw.replace(setup, b"")
pages = raw.split(b"\x0c")[:-1]
cpi, lpi = float(sys.argv[3]), float(sys.argv[4])
layout = subprocess.run(["pdftotext", "-bbox", sys.argv[2], "-"], capture_output=True, text=True, check=True).stdout
got = re.findall(r'<page width="[\d.]+" height="[\d.]+">(.*?)</page>', layout, re.S)
if len(got) != len(pages):
    sys.exit("%d pages of paper for the run's %d" % (len(got), len(pages)))
for n, (page, body) in enumerate(zip(pages, got), 1):
    lines = page.split(b"\r\n")
    filled = [i for i, l in enumerate(lines) if l.strip()]
    words = [tuple(map(float, w)) for w in re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)"', body)]
    # Each line of paper where the page has its line, one pitch apart (a
    # line of glyphs the text tool does not read may be missing).
    rows = sorted({w[1] for w in words})
    at = [filled[0] + round((y - rows[0]) / (72 / lpi)) for y in rows]
    if any(abs((y - rows[0]) / (72 / lpi) - round((y - rows[0]) / (72 / lpi))) > 0.1 for y in rows):
        sys.exit("page %d: lines not %g an inch apart" % (n, lpi))
    if not set(at) <= set(filled) or at[-1] != filled[-1]:
        sys.exit("page %d: lines on paper at %s for the page's %s" % (n, at, filled))
    # The text starts at the program's left margin, a quarter inch; a
    # letter may end a little short of its column's right edge.
    widest = max(len(l.rstrip()) for l in lines)
    columns = (max(w[2] for w in words) - 18) / (72 / cpi)
    if not widest - 1 < columns < widest + 0.6:
        sys.exit("page %d: %.1f columns at %g an inch for its widest line of %d" % (n, columns, cpi, widest))
PY
expect_pages() { python3 "$E2E_WORK/pages.py" "$@" || fail "$2 does not lay the run out page for page"; }

score_and_print() {
    "$E2E_PROGRAM" --score-class "$GOLDEN/class_25.csv" --print >/dev/null 2>"$E2E_WORK/details" </dev/null || true
    grep -qF "not printed" "$E2E_WORK/details" && fail "the class was not printed"
    return 0
}

cups_start_program
# The booklet run on the raw queue: the bytes every rendering is held to.
to_forms_item
print_booklet_run() {
    keys Down Enter  # "ORV Program Booklet"
    wait_for "TO BEGIN PRINT"
    keys p
    wait_run_over_untroubled 60
    keys Up  # back to "Forms Menu"
}
print_booklet_run
booklet_raw=$(cups_wait_for_job 1)

for paper in A4 Letter; do
    cups_add_pdf_queue "pdf$paper" "$paper"
    jobs=$(cups_job_count)
    score_and_print
    expect_pages "$GOLDEN/print_class_line_printer.bin" "$(cups_wait_for_job $((jobs + 1)))" 11 7
    print_booklet_run
    expect_pages "$booklet_raw" "$(cups_wait_for_job $((jobs + 2)))" 11 7
done

# The destination's own options come first.
lpoptions -d pdfA4 -o cpi=12 -o lpi=8 >/dev/null
CUPS_QUEUE=pdfA4
jobs=$(cups_job_count)
score_and_print
expect_pages "$GOLDEN/print_class_line_printer.bin" "$(cups_wait_for_job $((jobs + 1)))" 12 8
keys Escape
wait_for "MAIN MENU"
quit_program
echo "print on rendering queues: ok"
