#!/usr/bin/env python3
"""Writes the browser page's words into it: the web.* texts of data/texts, English and each other
language's over it, as the page's @TEXTS@ object. Every text id the page names (data-text="..." and
say("...")) must be an English web.* text.

usage: page_texts.py TEXTS_DIR PAGE_IN PAGE_OUT
"""
import json
import os
import re
import sys


def fail(message):
    print("page_texts.py: " + message, file=sys.stderr)
    sys.exit(1)


def web_texts(path):
    try:
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
    except (OSError, ValueError) as e:
        fail("%s: %s" % (path, e))
    texts = table.get("texts") if isinstance(table, dict) else None
    if not isinstance(texts, dict):
        fail("%s: expected {\"texts\": {id: text, ...}}" % path)
    return {k: v for k, v in texts.items() if k.startswith("web.") and isinstance(v, str)}


def main(argv):
    if len(argv) != 4:
        fail("usage: page_texts.py TEXTS_DIR PAGE_IN PAGE_OUT")
    texts_dir, page_in, page_out = argv[1:]
    languages = {}
    for name in sorted(os.listdir(texts_dir)):
        if name.endswith(".json"):
            languages[name[:-5]] = web_texts(os.path.join(texts_dir, name))
    if "en" not in languages:
        fail("%s: no en.json" % texts_dir)
    with open(page_in, encoding="utf-8") as f:
        page = f.read()
    if page.count("@TEXTS@") != 1:
        fail("%s: expected one @TEXTS@ to fill in" % page_in)
    named = set(re.findall(r'data-text="([^"]+)"', page)) | set(re.findall(r'say\("([^"]+)"', page))
    missing = sorted(named - set(languages["en"]))
    if missing:
        fail("%s names texts that %s/en.json lacks: %s" % (page_in, texts_dir, ", ".join(missing)))
    # Inside a <script>: no "</" may end it early.
    text = json.dumps(languages, ensure_ascii=False, sort_keys=True).replace("</", "<\\/")
    with open(page_out, "w", encoding="utf-8") as f:
        f.write(page.replace("@TEXTS@", text))


if __name__ == "__main__":
    main(sys.argv)
