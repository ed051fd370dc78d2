#!/usr/bin/python3
"""Prints what a flat OpenDocument text (.fodt) holds, one item a line, so that a test can
compare it with what quibo wrote. Usage: fodt_summary.py FILE.fodt

  p <runs>                a paragraph; runs of bold or italic text as [b]..[/], [i]..[/], [bi]..[/]
  table <rows>x<columns>  a table; its cells follow, indented by one space per nesting level
  cell <r>,<c> span <h>,<v>
  frame <w>x<h>           a picture, its size in dots (600 a inch)

Only the standard library: it runs wherever Debian's python3 does.
"""
import sys
import xml.etree.ElementTree as ET

from fodt_names import q


class Styles:
    """Text properties by style name, following parent styles."""

    def __init__(self, root):
        self.props = {}
        self.parent = {}
        for holder in ("office:styles", "office:automatic-styles"):
            for node in root.iter(q(holder)):
                for st in node.findall(q("style:style")):
                    name = st.get(q("style:name"))
                    tp = st.find(q("style:text-properties"))
                    self.props[name] = {} if tp is None else {
                        "bold": tp.get(q("fo:font-weight")),
                        "italic": tp.get(q("fo:font-style")),
                    }
                    self.parent[name] = st.get(q("style:parent-style-name"))
        # The default paragraph style holds the document's defaults.
        self.default = {}
        for ds in root.iter(q("style:default-style")):
            if ds.get(q("style:family")) == "paragraph":
                tp = ds.find(q("style:text-properties"))
                if tp is not None:
                    self.default = {"bold": tp.get(q("fo:font-weight")), "italic": tp.get(q("fo:font-style"))}

    def get(self, name, key):
        seen = set()
        while name and name not in seen:
            seen.add(name)
            value = self.props.get(name, {}).get(key)
            if value is not None:
                return value
            name = self.parent.get(name)
        return None


def length_to_dots(value):
    units = {"in": 600.0, "cm": 600 / 2.54, "mm": 60 / 2.54, "pt": 600 / 72.0, "pc": 600 / 6.0, "px": 600 / 96.0}
    for unit, factor in units.items():
        if value.endswith(unit):
            return round(float(value[: -len(unit)]) * factor)
    return round(float(value))


class Summary:
    def __init__(self, root):
        self.styles = Styles(root)
        self.lines = []
        self.parents = {child: parent for parent in root.iter() for child in parent}

    def flags(self, chain):
        bold = italic = None
        for name in chain:
            if bold is None:
                bold = self.styles.get(name, "bold")
            if italic is None:
                italic = self.styles.get(name, "italic")
        bold = bold or self.styles.default.get("bold")
        italic = italic or self.styles.default.get("italic")
        return ("b" if bold == "bold" else "") + ("i" if italic == "italic" else "")

    def runs(self, node, chain, out, frames):
        style = node.get(q("text:style-name"))
        if style:
            chain = [style] + chain
        if node.text:
            out.append((self.flags(chain), node.text))
        for child in node:
            tag = child.tag
            if tag == q("text:s"):
                out.append((self.flags(chain), " " * int(child.get(q("text:c"), "1"))))
            elif tag == q("text:tab"):
                out.append((self.flags(chain), "\t"))
            elif tag == q("text:line-break"):
                out.append((self.flags(chain), "\n"))
            elif tag == q("draw:frame"):
                frames.append(child)
            elif tag in (q("text:span"), q("text:a")):
                self.runs(child, chain, out, frames)
            elif tag in (q("text:bookmark"), q("text:bookmark-start"), q("text:bookmark-end"),
                         q("text:soft-page-break")):
                pass
            else:
                self.runs(child, chain, out, frames)
            if child.tail:
                out.append((self.flags(chain), child.tail))

    def paragraph(self, node, indent):
        out, frames = [], []
        self.runs(node, [], out, frames)
        text, current = "", ""
        for flags, chunk in out:
            if flags != current:
                if current:
                    text += "[/]"
                if flags:
                    text += "[" + flags + "]"
                current = flags
            text += chunk
        if current:
            text += "[/]"
        self.lines.append(indent + "p " + text)
        for f in frames:
            w = length_to_dots(f.get(q("svg:width"), "0"))
            h = length_to_dots(f.get(q("svg:height"), "0"))
            self.lines.append(indent + "frame %dx%d" % (w, h))

    def table(self, node, indent):
        columns = 0
        for col in node.iter(q("table:table-column")):
            if self.owner(node, col):
                columns += int(col.get(q("table:number-columns-repeated"), "1"))
        rows = [r for r in node.iter(q("table:table-row")) if self.owner(node, r)]
        self.lines.append(indent + "table %dx%d" % (len(rows), columns))
        for r, row in enumerate(rows):
            c = 0
            for cell in row:
                if cell.tag == q("table:covered-table-cell"):
                    c += int(cell.get(q("table:number-columns-repeated"), "1"))
                    continue
                if cell.tag != q("table:table-cell"):
                    continue
                h = int(cell.get(q("table:number-columns-spanned"), "1")) - 1
                v = int(cell.get(q("table:number-rows-spanned"), "1")) - 1
                self.lines.append(indent + " cell %d,%d span %d,%d" % (r, c, h, v))
                self.block(cell, indent + "  ")
                c += int(cell.get(q("table:number-columns-repeated"), "1"))

    def owner(self, table, node):
        """Whether node belongs to this table and not to one nested in it."""
        return self.nearest_table(node) is table

    def nearest_table(self, node):
        p = self.parents.get(node)
        while p is not None and p.tag != q("table:table"):
            p = self.parents.get(p)
        return p

    def block(self, node, indent):
        for child in node:
            if child.tag in (q("text:p"), q("text:h")):
                self.paragraph(child, indent)
            elif child.tag == q("table:table"):
                self.table(child, indent)
            elif child.tag in (q("text:list"), q("text:list-item"), q("text:section")):
                self.block(child, indent)


def main():
    root = ET.parse(sys.argv[1]).getroot()
    s = Summary(root)
    body = root.find(q("office:body")).find(q("office:text"))
    s.block(body, "")
    sys.stdout.write("\n".join(s.lines) + "\n")


if __name__ == "__main__":
    main()
