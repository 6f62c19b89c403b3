#!/usr/bin/env python3
"""guide-help.py - cuts the desktop program's help pages out of the user's
guide, so that the guide and the help are one text.

A section of docs/guide.md whose heading is followed by the line
    <!-- help-page: NAME CONTEXT ... -->
becomes the page help/NAME.html (the section runs to the next heading of
its level or above); the help contexts listed open the page at its top
(a page without any is listed under the contents' context 0, after the
contents page that context opens). A heading inside such a section
followed by
    <!-- help: CONTEXT ... -->
makes those contexts open the page at that heading's place. The tool
writes the pages, the contents page index.html (context 0) and the table
HelpPages.txt into data/help/. Every page carries the FNV-1a hash of the
guide text it was cut from; a test computes the hash of the guide's
sections again and fails when a page is out of step.

    tools/guide-help.py            write data/help/ from docs/guide.md
    tools/guide-help.py --check    exit 1 when data/help/ is out of step
"""

import html
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GUIDE = os.path.join(ROOT, "docs", "guide.md")
HELP = os.path.join(ROOT, "data", "help")

PAGE_MARK = re.compile(r"^<!-- help-page: ([a-z0-9-]+)((?: \d+)*) -->$")
PLACE_MARK = re.compile(r"^<!-- help: (\d+(?: \d+)*) -->$")
HEADING = re.compile(r"^(#{1,6}) (.*)$")
STYLE = ("body{font-family:sans-serif;max-width:46em;margin:1em auto;"
         "padding:0 1em;line-height:1.4}code,pre{background:#f2f2f2}"
         "table{border-collapse:collapse}td,th{border:1px solid #bbb;"
         "padding:2px 6px}")


def fnv1a64(text):
    h = 0xcbf29ce484222325
    for b in text.encode("utf-8"):
        h ^= b
        h = (h * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def slug(title):
    return re.sub(r"[^a-z0-9]+", "-", title.lower()).strip("-")


def inline(text):
    out = []
    for i, part in enumerate(re.split(r"`([^`]*)`", text)):
        if i % 2:
            out.append("<code>%s</code>" % html.escape(part))
            continue
        part = html.escape(part, quote=False)
        part = re.sub(r"\*\*([^*]+)\*\*", r"<b>\1</b>", part)
        part = re.sub(r"\[([^\]]+)\]\(([^)]+)\)", r'<a href="\2">\1</a>', part)
        out.append(part)
    return "".join(out)


def to_html(lines, top_level):
    """The section's markdown as HTML; its heading becomes <h1>."""
    out, para, i = [], [], 0

    def flush():
        if para:
            out.append("<p>%s</p>" % inline(" ".join(para)))
            para.clear()

    while i < len(lines):
        line = lines[i]
        m = HEADING.match(line)
        if line.startswith("<!--"):
            flush()
        elif m:
            flush()
            level = min(6, len(m.group(1)) - top_level + 1)
            out.append('<h%d id="%s">%s</h%d>' %
                       (level, slug(m.group(2)), inline(m.group(2)), level))
        elif line.startswith("```"):
            flush()
            i += 1
            code = []
            while i < len(lines) and not lines[i].startswith("```"):
                code.append(html.escape(lines[i]))
                i += 1
            out.append("<pre>%s</pre>" % "\n".join(code))
        elif line.startswith("|"):
            flush()
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                cells = [c.strip() for c in lines[i].strip("|").split("|")]
                if not all(re.fullmatch(r":?-+:?", c) for c in cells):
                    rows.append(cells)
                i += 1
            i -= 1
            body = ["<tr>%s</tr>" % "".join(
                "<%s>%s</%s>" % (t, inline(c), t) for c in r)
                for n, r in enumerate(rows) for t in ["th" if n == 0 else "td"]]
            out.append("<table>%s</table>" % "".join(body))
        elif re.match(r"^(- |\d+\. )", line):
            flush()
            items = []
            while i < len(lines) and re.match(r"^(- |\d+\. |  )", lines[i]):
                if re.match(r"^(- |\d+\. )", lines[i]):
                    items.append(re.sub(r"^(- |\d+\. )", "", lines[i]))
                else:
                    items[-1] += " " + lines[i].strip()
                i += 1
            i -= 1
            out.append("<ul>%s</ul>" % "".join(
                "<li>%s</li>" % inline(t) for t in items))
        elif not line.strip():
            flush()
        else:
            para.append(line.strip())
        i += 1
    flush()
    return "\n".join(out)


def cut_pages(guide_text):
    """[(name, title, contexts, places, section_lines)] in guide order."""
    lines = guide_text.split("\n")
    pages = []
    for n, line in enumerate(lines):
        m = PAGE_MARK.match(line)
        if not m:
            continue
        head = HEADING.match(lines[n - 1]) if n > 0 else None
        if not head:
            sys.exit("guide line %d: a help-page mark must follow a heading"
                     % (n + 1))
        level = len(head.group(1))
        end = n + 1
        while end < len(lines):
            h = HEADING.match(lines[end])
            if h and len(h.group(1)) <= level:
                break
            end += 1
        section = lines[n - 1:end]
        while section and not section[-1].strip():
            section.pop()
        places = []
        for k, sub in enumerate(section):
            p = PLACE_MARK.match(sub)
            if p:
                h = HEADING.match(section[k - 1])
                if not h:
                    sys.exit("guide: a help mark must follow a heading")
                places += [(int(c), slug(h.group(2))) for c in p.group(1).split()]
        contexts = [int(c) for c in m.group(2).split()]
        pages.append((m.group(1), head.group(2), contexts, places, section,
                      level))
    return pages


def page_html(title, body, digest):
    return ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
            "<meta name=\"kyv-guide-hash\" content=\"%s\">\n"
            "<title>%s</title><style>%s</style></head>\n<body>\n%s\n"
            "<p><a href=\"index.html\">Help contents</a></p>\n"
            "</body></html>\n" % (digest, html.escape(title), STYLE, body))


def build(guide_text):
    """{file name: text} of data/help/."""
    files, table, seen = {}, [], {}
    pages = cut_pages(guide_text)
    contents = []
    for name, title, contexts, places, section, level in pages:
        digest = fnv1a64("\n".join(section))
        files[name + ".html"] = page_html(title, to_html(section, level),
                                          digest)
        for c in contexts:
            table.append((c, name + ".html"))
        if not contexts:
            # Listed under the contents' context, after the contents page
            # (which that context opens), so that the viewer lists it.
            table.append((None, name + ".html"))
        for c, place in places:
            table.append((c, "%s.html#%s" % (name, place)))
        subs = [(HEADING.match(l).group(2)) for l in section[1:]
                if HEADING.match(l)]
        contents.append('<li><a href="%s.html">%s</a>%s</li>' % (
            name, html.escape(title), "" if not subs else "<ul>%s</ul>" % "".join(
                '<li><a href="%s.html#%s">%s</a></li>' % (name, slug(s),
                                                          html.escape(s))
                for s in subs)))
    for c, page in table:
        if c is None:
            continue
        if c in seen:
            sys.exit("help context %d has two pages: %s and %s"
                     % (c, seen[c], page))
        seen[c] = page
    files["index.html"] = page_html(
        "KYV help", "<h1>KYV help</h1>\n<p>Each page is a section of the "
        "user's guide.</p>\n<ul>%s</ul>" % "\n".join(contents),
        fnv1a64(""))
    lines = ["// HelpPages.txt - the help page of each help context: "
             "\"<context> <page>\"",
             "// or \"<context> <page>#<place>\". Written by tools/"
             "guide-help.py from docs/guide.md;",
             "// do not edit.", "0 index.html"]
    # In the guide's order, which the viewer lists the pages in.
    lines += ["%d %s" % (c or 0, p) for c, p in table]
    files["HelpPages.txt"] = "\n".join(lines) + "\n"
    return files


def main():
    with open(GUIDE, encoding="utf-8") as f:
        files = build(f.read())
    check = "--check" in sys.argv[1:]
    stale = []
    for name, text in sorted(files.items()):
        path = os.path.join(HELP, name)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        stale.append(name)
        if not check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    kept = set(files) | {"README.md"}
    extra = [n for n in os.listdir(HELP) if n not in kept]
    if check:
        if stale or extra:
            print("data/help is out of step with docs/guide.md: %s; run "
                  "tools/guide-help.py" % ", ".join(stale + extra))
            return 1
        return 0
    for name in extra:
        os.remove(os.path.join(HELP, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
