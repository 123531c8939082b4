#!/usr/bin/python3
"""Writes every text material's content found in the drafts under FOLDER into OUT, one file each.

    fuzz/seeds.py FOLDER OUT

Fuzz seeds made at run time from the real drafts lent beside the project, which are never copied
into it. Files that are no JSON (an encrypted draft) are passed over; prints how many contents it
wrote.
"""

import hashlib
import json
import os
import sys


def contents(value):
    if isinstance(value, dict):
        for key, member in value.items():
            if key == "content" and isinstance(member, str):
                yield member
            else:
                yield from contents(member)
    elif isinstance(value, list):
        for member in value:
            yield from contents(member)


def main():
    folder, out = sys.argv[1:3]
    os.makedirs(out, exist_ok=True)
    written = set()
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            if not name.endswith(".json"):
                continue
            try:
                with open(os.path.join(root, name), encoding="utf-8-sig") as file:
                    draft = json.load(file)
            except (ValueError, UnicodeDecodeError):
                continue
            for content in contents(draft):
                data = content.encode("utf-8", "surrogatepass")
                digest = hashlib.sha1(data).hexdigest()
                if data and digest not in written:
                    written.add(digest)
                    with open(os.path.join(out, digest), "wb") as file:
                        file.write(data)
    print(len(written))


main()
