#!/usr/bin/python3
"""Prints the padding of every table cell of a flat OpenDocument text (.fodt), one cell a
line in document order, so that a test can compare how two files' tables are read.
Usage: fodt_cell_padding.py FILE.fodt

  cell <left> <top> <right> <bottom>   the cell's padding in twips (1440 an inch)

Only the standard library: it runs wherever Debian's python3 does.
"""
import re
import sys
import xml.etree.ElementTree as ET

from fodt_names import q

TWIPS = {"in": 1440.0, "cm": 1440 / 2.54, "mm": 144 / 2.54, "pt": 20.0, "pc": 240.0}


def twips(length):
    m = re.fullmatch(r"(-?[0-9.]+)([a-z]+)", length or "0in")
    return round(float(m.group(1)) * TWIPS.get(m.group(2), 0)) if m else 0


def main(path):
    root = ET.parse(path).getroot()
    padding = {}
    for st in root.iter(q("style:style")):
        props = st.find(q("style:table-cell-properties"))
        if props is None:
            continue
        every = props.get(q("fo:padding"))
        padding[st.get(q("style:name"))] = [
            twips(props.get(q("fo:padding-" + side), every)) for side in ("left", "top", "right", "bottom")
        ]
    for cell in root.iter(q("table:table-cell")):
        sides = padding.get(cell.get(q("table:style-name")), [0, 0, 0, 0])
        print("cell %d %d %d %d" % tuple(sides))


if __name__ == "__main__":
    main(sys.argv[1])
