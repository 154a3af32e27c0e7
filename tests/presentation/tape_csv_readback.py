#!/usr/bin/env python3
"""Reads a tape's CSV back with Python's csv module and checks it against the tape's Copy text:
one row per line of the tape, each name and entry exactly (a text that starts like a formula
with a single quote before it), every bound a plain number that agrees with the entry's own
figures.

Usage: tape_csv_readback.py SAMPLE, where the program SAMPLE writes tape.csv and tape.txt into
the folder it is given; or tape_csv_readback.py --files CSV TEXT for files written already."""
import csv
import io
import os
import subprocess
import sys
import tempfile


def figures(text):
    """The numbers of an entry's shown text, as Python reads them."""
    return float(text.replace(",", "")) if text not in ("", ".") else 0.0


def expected_bounds(kind, entry):
    if kind == "sign":
        return None
    if entry.startswith("Between "):
        x, y = entry[len("Between "):].split(" and ")
        return sorted([figures(x), figures(y)])
    if entry.startswith("Approximately "):
        rest = entry[len("Approximately "):]
        x, margin = rest[:-2].split(" (+-")
        x = figures(x)
        share = x * int(margin) / 100
        return sorted([x - share, x + share])
    return [figures(entry)] * 2


FORMULA_START = ("=", "+", "-", "@", "\t", "\r")


def reads_as_number(text):
    try:
        float(text.replace(",", ""))
        return True
    except ValueError:
        return False


def unguarded(cell, own, lone_or_number_allowed):
    """The cell's text as the tape holds it, checking the guard: a cell that starts like a
    formula is a lone sign or a number (in the entry column only), and a single quote stands
    only before a text that starts like a formula."""
    if cell.startswith(FORMULA_START):
        assert lone_or_number_allowed and (len(cell) == 1 or reads_as_number(cell)), cell
        return cell
    if cell.startswith("'") and own.startswith(FORMULA_START):
        return cell[1:]
    return cell


def main():
    if sys.argv[1] == "--files":
        raw = open(sys.argv[2], "rb").read()
        tape = open(sys.argv[3], "rb").read().decode("utf-8")
    else:
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([sys.argv[1], folder], check=True)
            raw = open(os.path.join(folder, "tape.csv"), "rb").read()
            tape = open(os.path.join(folder, "tape.txt"), "rb").read().decode("utf-8")
    assert raw.endswith(b"\r\n"), "rows end with CR LF"
    text = raw.decode("utf-8")  # strict: the file is UTF-8
    rows = list(csv.reader(io.StringIO(text, newline="")))
    assert rows[0] == ["line", "name", "kind", "entry", "low", "high"], rows[0]
    lines = tape.split("\r\n")
    body = rows[1:]
    assert len(body) == len(lines), (len(body), len(lines))
    previous_sign = None
    for number, (row, line) in enumerate(zip(body, lines), start=1):
        assert len(row) == 6, row
        line_no, name, kind, entry, low, high = row
        assert int(line_no) == number, row
        shown, _, own_name = line.partition("\t")
        own_of_row = previous_sign[1] if kind == "solution" and previous_sign else own_name
        name = unguarded(name, own_of_row, False)
        entry = unguarded(entry, shown, True)
        assert entry == shown, (entry, shown)
        if kind == "solution":
            assert previous_sign is not None and previous_sign[0] == "=", row
            assert own_name == "" and name == previous_sign[1], (row, previous_sign)
        else:
            assert name == own_name, (name, own_name)
        assert kind == ("sign" if number % 2 == 0 else
                        "solution" if previous_sign and previous_sign[0] == "=" else "number"), row
        if kind == "sign":
            previous_sign = (entry, name)
            assert low == "" and high == "", row
            continue
        for bound in (low, high):
            assert "," not in bound and bound.strip() == bound, bound
        got = [float(low), float(high)]
        want = expected_bounds(kind, entry)
        for g, w in zip(got, want):
            assert abs(g - w) <= 1e-12 * max(1.0, abs(w)), (row, want)
        assert got[0] <= got[1], row
    names = [row[1] for row in body if row[1]]
    if sys.argv[1] != "--files":
        assert "Schränke, \"Eiche\"" in names and "Größe ✓ 😀" in names, names
        assert "'=HYPERLINK(\"http://example.com\",\"x\")" in names, names
        assert "'@SUM(1)" in names and "'-2+3" in names, names
    print(f"{len(body)} rows read back")


if __name__ == "__main__":
    main()
