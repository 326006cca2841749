#!/usr/bin/env python3
"""Turns the manual's Markdown pages into HTML pages in OUTDIR.

Usage: manual_html.py OUTDIR PAGE.md...
Links between pages name the .md file, so that they work in the source tree too;
here they become links to the .html pages.
"""
import pathlib
import re
import sys

import markdown

CJK = "\u3000-\u303f\u3400-\u9fff\uff00-\uffef"
CJK_BREAK = re.compile(f"(?<=[{CJK}])\n(?=[{CJK}])")

STYLE = """body { font-family: "Noto Sans CJK TC", sans-serif; max-width: 52em; margin: 1em auto;
  padding: 0 1em; line-height: 1.6; }
img { max-width: 100%; border: 1px solid #ccc; }
code, pre { font-family: "Noto Sans Mono CJK TC", monospace; background: #f4f4f4; }
pre { padding: 0.5em; overflow-x: auto; }
table { border-collapse: collapse; }
th, td { border: 1px solid #bbb; padding: 0.2em 0.5em; vertical-align: top; }
nav { margin-bottom: 1em; }
"""

PAGE = """<!DOCTYPE html>
<html lang="zh-Hant">
<head>
<meta charset="utf-8">
<title>{title}</title>
<link rel="stylesheet" href="style.css">
</head>
<body>
<nav><a href="index.html">目錄</a></nav>
{body}
</body>
</html>
"""


def main(out, pages):
    out = pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    (out / "style.css").write_text(STYLE, encoding="utf-8")
    for page in map(pathlib.Path, pages):
        text = page.read_text(encoding="utf-8")
        # A line break inside Chinese text is no space between words.
        text = re.sub(CJK_BREAK, "", text)
        text = re.sub(r"\]\(([\w-]+)\.md(#[\w-]*)?\)", r"](\1.html\2)", text)
        title = re.search(r"^# (.+)$", text, re.M)
        body = markdown.markdown(text, extensions=["tables", "fenced_code", "toc"], output_format="html")
        html = PAGE.format(title=title.group(1) if title else page.stem, body=body)
        (out / (page.stem + ".html")).write_text(html, encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: manual_html.py OUTDIR PAGE.md...")
    main(sys.argv[1], sys.argv[2:])
