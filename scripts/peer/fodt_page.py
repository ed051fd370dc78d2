#!/usr/bin/python3
"""Prints the page of a flat OpenDocument text (.fodt) as its first page shows it: paper,
orientation and margins, the first page's header and footer, and those of the pages after
it, one item a line, so that a test can compare two readings of a document.
Usage: fodt_page.py FILE.fodt

  page <width> x <height> <orientation>, margins <left> <top> <right> <bottom>
  first header: <text>     the header and footer of page 1
  first footer: <text>
  then header: <text>      the header and footer of the pages after it
  then footer: <text>

Only the standard library: it runs wherever Debian's python3 does.
"""
import sys
import xml.etree.ElementTree as ET

from fodt_names import NS, q


def text_of(node):
    if node is None:
        return ""
    return " ".join("".join(p.itertext()).strip() for p in node.iter(q("text:p"))).strip()


def main(path):
    root = ET.parse(path).getroot()
    masters = {m.get(q("style:name")): m for m in root.iter(q("style:master-page"))}
    layouts = {l.get(q("style:name")): l for l in root.iter(q("style:page-layout"))}
    styles = {s.get(q("style:name")): s for s in root.iter(q("style:style"))}
    body = root.find("office:body/office:text", NS)
    first = "Standard"
    for node in body:
        if node.tag in (q("text:p"), q("text:h"), q("table:table")):
            name = node.get(q("text:style-name")) or node.get(q("table:style-name"))
            style = styles.get(name)
            if style is not None and style.get(q("style:master-page-name")):
                first = style.get(q("style:master-page-name"))
            break
    master = masters[first]
    props = layouts[master.get(q("style:page-layout-name"))].find("style:page-layout-properties", NS)
    p = lambda a: props.get(q(a), "?")
    print("page %s x %s %s, margins %s %s %s %s" % (
        p("fo:page-width"), p("fo:page-height"), p("style:print-orientation"),
        p("fo:margin-left"), p("fo:margin-top"), p("fo:margin-right"), p("fo:margin-bottom")))
    # A first page is either a master page of its own or the first-page variants of one.
    for kind in ("header", "footer"):
        own = master.find("style:%s-first" % kind, NS)
        print("first %s: %s" % (kind, text_of(own if own is not None else master.find("style:" + kind, NS))))
    then = masters.get(master.get(q("style:next-style-name")) or first, master)
    for kind in ("header", "footer"):
        print("then %s: %s" % (kind, text_of(then.find("style:" + kind, NS))))


if __name__ == "__main__":
    main(sys.argv[1])
