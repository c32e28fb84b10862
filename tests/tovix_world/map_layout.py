#!/usr/bin/env python3
"""Reads compiled second-campaign maps by their byte layout and compares each with its source.

usage: map_layout.py <source folder> <compiled folder>
Prints one line per difference and a summary; exits 1 when anything differs.
"""
import pathlib
import struct
import sys


def expected(source):
    """Size, cells, colours (fog, sky, floor) and fog distance that a source describes."""
    lines = source.read_text().split("\n")
    header, kinds, tunnels = {}, {}, {}
    row = 0
    while lines[row] != "map":
        words = lines[row].split(";")[0].split()
        row += 1
        if not words:
            continue
        if words[0] == "kind":
            kinds[words[1]] = int(words[2])
        elif words[0] == "tunnel":
            tunnels[int(words[1])] = int(words[2])
        else:
            header[words[0]] = words[1:]
    width, height = (int(v) for v in header["size"])
    grid = lines[row + 1:row + 1 + height]
    assert lines[row + 1 + height] == "end"

    def colour(word):
        return 0x8000 if word == "none" else int(word, 16)

    cells = []
    for text in grid:
        assert len(text) == width
        for ch in text:
            if ch.isdigit():
                cells.append(tunnels.get(int(ch), kinds.get("T", 7)))
            elif ch in kinds:
                cells.append(kinds[ch])
            elif ch in "@cmio":
                cells.append(kinds["."])
            else:
                assert ch in "CMIO", ch
                cells.append(kinds[","])
    colours = tuple(colour(header[k][0]) for k in ("fog", "sky", "floor"))
    return width, height, cells, colours, int(header["fog_distance"][0])


def compiled(path):
    data = path.read_bytes()
    width, height = struct.unpack_from("<HH", data, 1)
    cells = list(data[5:5 + width * height])
    fog, sky, floor, distance = struct.unpack_from("<HHHB", data, 5 + width * height)
    return len(data), width, height, cells, (fog, sky, floor), distance


def main(source_dir, compiled_dir):
    sources = sorted(pathlib.Path(source_dir).glob("map*.txt"))
    problems = 0
    for source in sources:
        name = source.name[:-len(".txt")]
        width, height, cells, colours, distance = expected(source)
        size, c_width, c_height, c_cells, c_colours, c_distance = compiled(pathlib.Path(compiled_dir) / name)
        checks = [
            ("file size", size, width * height + 12),
            ("size", (c_width, c_height), (width, height)),
            ("colours fog, sky, floor", c_colours, colours),
            ("fog distance", c_distance, distance),
        ]
        for what, got, want in checks:
            if got != want:
                print(f"{name}: {what} {got}, the source says {want}")
                problems += 1
        for i, (got, want) in enumerate(zip(c_cells, cells)):
            if got != want:
                print(f"{name}: cell ({i % width}, {i // width}) is kind {got}, the source says {want}")
                problems += 1
    print(f"{len(sources)} maps, {problems} differences")
    return 1 if problems or not sources else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
