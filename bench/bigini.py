#!/usr/bin/env python3
"""Writes a product folder for the setupcheck bench: a setup.ini of KEYS keys
(10 bytes a line, so 100,000 keys make about 1 MB), a description file and
its cabinet. Usage: bigini.py FOLDER KEYS

Every known section appears once and holds an equal share of the keys, so
that each key is checked; nearly all are unknown keys, a warning each, and
every tenth repeats the key five lines above it (a repeated-key warning that
points back at the first). The folder with the fewest keys (the head alone)
costs setupcheck what any folder costs, and the bench subtracts it.
"""
import os
import struct
import sys

SECTIONS = ["general", "dialog", "background", "selectiondlg", "infodlg",
            "euladlg", "confirmdlg", "donedlg"]
# The keys of a valid product, in their sections; they count among KEYS.
HEAD = {"general": ["title=Bench", "version=1.0"],
        "selectiondlg": ["text1=App", "ini1=app.ini"]}
DESCRIPTION = ("[CEAppManager]\r\nVersion=1.0\r\nComponent=App\r\n[App]\r\n"
               "Description=App\r\nCabFiles=app.cab\r\n")
CABINET_HEADER = 36


def main():
    folder, keys = sys.argv[1], int(sys.argv[2])
    head = sum(len(v) for v in HEAD.values())
    if keys < head:
        sys.exit(f"bigini: KEYS must be at least {head}")
    bulk = keys - head
    lines = []
    number = 0
    for s, name in enumerate(SECTIONS):
        lines.append(f"[{name}]")
        lines += HEAD.get(name, [])
        share = bulk * (s + 1) // len(SECTIONS) - bulk * s // len(SECTIONS)
        first = number
        for i in range(share):
            # Names are k and five digits: 10 bytes with "=1" and CR LF.
            if i % 10 == 9:
                lines.append(f"k{first + i - 5:05d}=2")
            else:
                lines.append(f"k{first + i:05d}=1")
        number += share
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "setup.ini"), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    with open(os.path.join(folder, "app.ini"), "w", newline="") as f:
        f.write(DESCRIPTION)
    with open(os.path.join(folder, "app.cab"), "wb") as f:
        f.write(b"MSCF" + bytes(4) + struct.pack("<I", CABINET_HEADER)
                + bytes(CABINET_HEADER - 12))


if __name__ == "__main__":
    main()
