#!/usr/bin/python3
"""Cuts the game font down to the glyphs the game can show, for the browser download.

The characters come from every text the game ships or builds: the string tables, design
tables, scene, prefab and animation files under assets/, and the string literals of the
sources (labels written by code). Printable ASCII and the common CJK punctuation are always
kept, so numbers, amounts and player-facing formats render whatever they hold. Files that
are not UTF-8 are read as CP949, the design tables' legacy code page.

    subset_font.py --font wqy-microhei.ttc --out wqy-microhei.ttf --root REPO [--list]
"""
import argparse
import json
import os
import subprocess
import sys

TEXT_EXTENSIONS = {".json", ".csv", ".txt"}
SOURCE_FOLDERS = ["core", "world", "data", "meta", "services", "engine", "app"]
SOURCE_EXTENSIONS = {".cpp", ".h"}
ALWAYS = "".join(chr(c) for c in range(0x20, 0x7F)) + "…—–·•×÷°、。，．！？：；（）《》「」『』【】“”‘’～％＋－＝"


def read_text(path):
    with open(path, "rb") as f:
        raw = f.read()
    for encoding in ("utf-8-sig", "cp949"):
        try:
            return raw.decode(encoding)
        except UnicodeDecodeError:
            continue
    raise SystemExit(f"subset_font: {path} is neither UTF-8 nor CP949 text")


def json_strings(value):
    """Every string in a JSON document, keys included (\\u escapes decoded)."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)


def characters(root):
    chars = set(ALWAYS)
    for folder, _, files in os.walk(os.path.join(root, "assets")):
        for name in files:
            ext = os.path.splitext(name)[1].lower()
            if ext not in TEXT_EXTENSIONS:
                continue
            path = os.path.join(folder, name)
            text = read_text(path)
            chars.update(text)
            if ext == ".json":
                try:
                    for s in json_strings(json.loads(text)):
                        chars.update(s)
                except json.JSONDecodeError as e:
                    raise SystemExit(f"subset_font: {path} is not valid JSON: {e}")
    for sub in SOURCE_FOLDERS:
        for folder, _, files in os.walk(os.path.join(root, sub)):
            for name in files:
                if os.path.splitext(name)[1] in SOURCE_EXTENSIONS:
                    chars.update(read_text(os.path.join(folder, name)))
    # Control characters and the file's own line breaks are not glyphs.
    return sorted(c for c in chars if ord(c) >= 0x20 and c != "\x7f")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--font", required=True, help="the full font (.ttf or .ttc; the first face of a collection)")
    ap.add_argument("--out", required=True, help="the cut-down .ttf to write")
    ap.add_argument("--root", required=True, help="the repository (assets/ and the source folders)")
    ap.add_argument("--list", action="store_true", help="print the characters kept")
    args = ap.parse_args()

    if not os.path.isfile(args.font):
        raise SystemExit(f"subset_font: the font {args.font} is missing (Debian package fonts-wqy-microhei)")
    chars = characters(args.root)
    if args.list:
        print("".join(chars))
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    text_file = args.out + ".chars.txt"
    with open(text_file, "w", encoding="utf-8") as f:
        f.write("".join(chars))
    # Hinting and the layout tables other than kerning are not used by the text renderer.
    cmd = [sys.executable, "-m", "fontTools.subset", args.font, "--font-number=0",
           f"--text-file={text_file}", f"--output-file={args.out}",
           "--no-hinting", "--desubroutinize", "--layout-features=kern", "--name-IDs=*",
           "--notdef-outline", "--drop-tables+=DSIG"]
    result = subprocess.run(cmd, capture_output=True, text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stderr)
        raise SystemExit(f"subset_font: fontTools could not cut {args.font}")
    print(f"subset_font: {len(chars)} characters, {os.path.getsize(args.font)} -> {os.path.getsize(args.out)} bytes")


if __name__ == "__main__":
    main()
