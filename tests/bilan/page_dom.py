# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A small element tree of an HTML page, built with the standard library's parser, to read the
class summary's table as a browser would see its elements."""

from html.parser import HTMLParser

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"}


class Element:
    def __init__(self, tag, attrs, parent=None):
        self.tag = tag
        self.attrs = dict(attrs)
        self.parent = parent
        self.children = []  # Elements and strings

    def iter(self, tag=None):
        for child in self.children:
            if isinstance(child, Element):
                if tag is None or child.tag == tag:
                    yield child
                yield from child.iter(tag)

    def find_id(self, ident):
        return next((e for e in self.iter() if e.attrs.get("id") == ident), None)

    def classes(self):
        return set(self.attrs.get("class", "").split())

    def text(self, skip_class=None):
        """The text inside, leaving out the elements of the class (or classes) skip_class."""
        skip = {skip_class} if isinstance(skip_class, str) else set(skip_class or ())
        parts = []
        for child in self.children:
            if isinstance(child, str):
                parts.append(child)
            elif not (skip & child.classes()):
                parts.append(child.text(skip))
        return "".join(parts)


class _Builder(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Element("#document", [])
        self.current = self.root

    def handle_starttag(self, tag, attrs):
        element = Element(tag, attrs, self.current)
        self.current.children.append(element)
        if tag not in VOID:
            self.current = element

    def handle_startendtag(self, tag, attrs):
        self.current.children.append(Element(tag, attrs, self.current))

    def handle_endtag(self, tag):
        node = self.current
        while node is not self.root and node.tag != tag:
            node = node.parent
        if node is not self.root:
            self.current = node.parent

    def handle_data(self, data):
        self.current.children.append(data)


def parse(html_text):
    builder = _Builder()
    builder.feed(html_text)
    builder.close()
    return builder.root


def _table_of(element):
    while element is not None and element.tag != "table":
        element = element.parent
    return element


def table_rows(root, ident="eleves"):
    """The header texts and, per body row, the cells' texts (the notes under a name and the small
    notes under a figure left out) and the cell elements."""
    table = root.find_id(ident)
    if table is None:
        raise AssertionError("no table with id %r" % ident)
    rows = [tr for tr in table.iter("tr") if _table_of(tr) is table]  # not the rows of a table in a cell
    header = [c.text().strip() for c in rows[0].children if isinstance(c, Element)]
    body = []
    for tr in rows[1:]:
        cells = [c for c in tr.children if isinstance(c, Element) and c.tag in ("td", "th")]
        body.append(([c.text(skip_class={"notes", "note"}).strip() for c in cells], cells))
    return header, body
