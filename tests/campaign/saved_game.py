#!/usr/bin/env python3
"""The main campaign's saved games written and read from their byte layout alone.

  saved_game.py write FILE [VERSION]   writes the sample game of the small world
  saved_game.py read FILE STATES       prints a saved game as JSON; STATES is the number of
                                       tile-state bytes of each level

The small world is one level of 6 x 4 tiles in slot 0. Integers are little-endian, doubles
big-endian. Objects known here: items on the floor (8), corpses (5) and persons (40).
"""
import json
import struct
import sys

WIDTH, HEIGHT = 6, 4
NUM_ITEM_KINDS = 88
NUM_QUESTS = 16
NUM_AUTO_MAPS = 64
END = 255

SAMPLE = {
    "angle": 0.5, "x": 2.5, "y": 1.5, "hit_points": 700, "mana": 40, "selected_spell": 3,
    "cast_delay": 2, "known_spells": 0x0E, "motion": [0.0, 0.0], "level": 0,
    "quests": [q % 3 for q in range(NUM_QUESTS)],
    "inventory": {"counts": {5: 3, 12: 1, 40: 250}, "selected": 1},
    "auto_map": [(1, 1), (2, 1), (3, 2)],
    "difficulty": 1, "zoom": True, "pending_damage": 25,
    "door_state": 40,
    "objects": [(8, 1.5, 2.5, (7, 3)), (5, 3.5, 1.5, (120,)), (40, 4.5, 2.5, (12, 3))],
}

# Each object's fields after the header.
FIELDS = {8: "<ii", 5: "<i", 40: "<iI"}


def header(x, y):
    return struct.pack(">Bdd", 0, x, y)


def write(path, version):
    s = SAMPLE
    out = bytearray(struct.pack("<i", version))
    out += header(s["x"], s["y"])
    out += struct.pack("<B", 4) + struct.pack(">ddd", s["angle"], s["x"], s["y"])
    out += struct.pack("<iiiiH", s["hit_points"], s["mana"], s["selected_spell"], s["cast_delay"],
                       s["known_spells"])
    out += struct.pack(">dd", *s["motion"]) + struct.pack("<i", s["level"])
    out += struct.pack("<%di" % NUM_QUESTS, *s["quests"])
    counts = [s["inventory"]["counts"].get(k, 0) for k in range(NUM_ITEM_KINDS)]
    out += struct.pack("<B%dHi" % NUM_ITEM_KINDS, 0, *counts, s["inventory"]["selected"])
    cells = bytearray(WIDTH * HEIGHT)
    for x, y in s["auto_map"]:
        cells[y * WIDTH + x] = 1
    out += struct.pack("<ii", WIDTH, HEIGHT) + cells
    out += struct.pack("<i", 0) * (NUM_AUTO_MAPS - 1)
    out += struct.pack("<iB", s["difficulty"], 1 if s["zoom"] else 0)
    if version >= 104:
        out += struct.pack("<i", s["pending_damage"])
    out += struct.pack("<BB", 0, s["door_state"])
    for code, x, y, fields in s["objects"]:
        out += struct.pack("<B", code) + header(x, y) + struct.pack(FIELDS[code], *fields)
    out += struct.pack("<BB", END, END)
    with open(path, "wb") as f:
        f.write(out)


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.at + size > len(self.data):
            raise SystemExit("cut short at byte %d" % self.at)
        values = struct.unpack_from(fmt, self.data, self.at)
        self.at += size
        return values if len(values) > 1 else values[0]

    def many(self, fmt, n):
        return [self.take(fmt) for _ in range(n)]


def read(path, states):
    r = Reader(open(path, "rb").read())
    game = {"version": r.take("<i")}
    r.take(">Bdd")
    p = {"record_version": r.take("<B")}
    p["angle"], p["x"], p["y"] = r.take(">ddd")
    p["hit_points"], p["mana"], p["selected_spell"], p["cast_delay"], p["known_spells"] = r.take("<iiiiH")
    p["motion"] = list(r.take(">dd"))
    p["level"] = r.take("<i")
    p["quests"] = r.many("<i", NUM_QUESTS)
    r.take("<B")
    counts = r.many("<H", NUM_ITEM_KINDS)
    p["inventory"] = {"counts": {k: c for k, c in enumerate(counts) if c}, "selected": r.take("<i")}
    maps = {}
    for slot in range(NUM_AUTO_MAPS):
        width = r.take("<i")
        if width == 0:
            continue
        height = r.take("<i")
        cells = r.many("<B", width * height)
        maps[slot] = [[i % width, i // width] for i, c in enumerate(cells) if c]
    p["auto_maps"] = maps
    p["difficulty"], zoom = r.take("<iB")
    p["zoom"] = zoom != 0
    if game["version"] >= 104:
        p["pending_damage"] = r.take("<i")
    game["player"] = p
    game["levels"] = []
    while True:
        slot = r.take("<B")
        if slot == END:
            break
        level = {"slot": slot, "tile_states": r.many("<B", states), "objects": []}
        while True:
            code = r.take("<B")
            if code == END:
                break
            if code not in FIELDS:
                raise SystemExit("object type %d is not known here" % code)
            _, x, y = r.take(">Bdd")
            fields = r.take(FIELDS[code])
            fields = list(fields) if isinstance(fields, tuple) else [fields]
            level["objects"].append({"type": code, "x": x, "y": y, "fields": fields})
        game["levels"].append(level)
    if r.at != len(r.data):
        raise SystemExit("%d bytes follow the end mark" % (len(r.data) - r.at))
    json.dump(game, sys.stdout, sort_keys=True)


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 106)
    else:
        read(sys.argv[2], int(sys.argv[3]))
