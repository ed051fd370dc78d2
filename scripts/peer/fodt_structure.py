#!/usr/bin/python3
"""Prints the page header, the page footer, the links and the list paragraphs that a flat
OpenDocument text (.fodt) holds, one item a line, so that a test can compare them with
what quibo wrote. Usage: fodt_structure.py FILE.fodt

  header: <text>          the text of the page header of the first page style with one;
  footer: <text>          page-number and page-count fields as <page> and <pages>
  link <target>: <text>   a link of the body
  bookmark <name>         a bookmark of the body
  list <level>: <text>    a paragraph in a list, its level the depth of nested lists

Only the standard library: it runs wherever Debian's python3 does.
"""
import sys
import xml.etree.ElementTree as ET

from fodt_names import q


def text_of(node):
    out = node.text or ""
    for child in node:
        if child.tag == q("text:page-number"):
            out += "<page>"
        elif child.tag == q("text:page-count"):
            out += "<pages>"
        elif child.tag == q("text:s"):
            out += " " * int(child.get(q("text:c"), "1"))
        elif child.tag == q("text:tab"):
            out += "\t"
        else:
            out += text_of(child)
        out += child.tail or ""
    return out


def paragraphs_text(node):
    return " / ".join(text_of(p) for p in node.iter() if p.tag in (q("text:p"), q("text:h")))


def main():
    root = ET.parse(sys.argv[1]).getroot()
    lines = []
    for kind in ("header", "footer"):
        for page in root.iter(q("style:master-page")):
            part = page.find(q("style:" + kind))
            if part is not None and paragraphs_text(part).strip():
                lines.append("%s: %s" % (kind, paragraphs_text(part)))
                break
    body = root.find(q("office:body")).find(q("office:text"))
    for a in body.iter(q("text:a")):
        lines.append("link %s: %s" % (a.get(q("xlink:href")), text_of(a)))
    for mark in body.iter():
        if mark.tag in (q("text:bookmark"), q("text:bookmark-start")):
            lines.append("bookmark %s" % mark.get(q("text:name")))

    def lists(node, level):
        for child in node:
            if child.tag == q("text:list"):
                lists(child, level + 1)
            elif child.tag == q("text:list-item"):
                lists(child, level)
            elif child.tag in (q("text:p"), q("text:h")) and level > 0:
                lines.append("list %d: %s" % (level, text_of(child)))
            else:
                lists(child, level)

    lists(body, 0)
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
