#!/usr/bin/env python3
"""Level files written and read from their byte layout alone, to check the game's reader and writer.

  level_file.py write FILE [VERSION]   writes the sample level (VERSION up to 101: no type field)
  level_file.py read FILE              prints a summary of a level file

Integers are little-endian, doubles big-endian. The object records are those of the tests' plain
object (type code 8): the header, then its type code and a mark, int32 each.
"""
import struct
import sys

NONE = 0xFFFF
DOOR, SWITCHABLE, TRIGGER = 0x100, 0x200, 0x400

# The sample: 3 x 2 tiles, row by row: (images frame 0, images frame 1, flags 0, flags 1,
# item, kind, tag, own frame, door state).
WALL = [1, 2, 3, 4, NONE, NONE, NONE]
SAMPLE_TILES = [
    (WALL, WALL, 0x7, 0x7, 255, 0, 0, 0, 0),
    ([10, 11, 12, 13, NONE, 5, NONE], [10, 11, 12, 13, NONE, 5, NONE], 0x2107, 0x2107, 255, 0, 0, 0, 40),
    (WALL, WALL, 0x4407, 0x4407, 255, 3, 9, 0, 0),
    (WALL, [NONE] * 7, 0x207, 0x200, 255, 0, 5, 1, 0),
    ([20] * 7, [21] * 7, 0x8707, 0x8707, 18, 1, 2, 0, 1),
    ([NONE] * 5 + [100, NONE], [NONE] * 5 + [101, NONE], 0x10, 0x10, 255, 0, 0, 0, 0),
]
SAMPLE_OBJECTS = [(8, 1.5, 0.5, 7), (8, 2.25, 1.75, -3)]


def write(path, version):
    out = bytearray(struct.pack('<iii', version, 3, 2))
    out += struct.pack('<i', 4) if version > 101 else struct.pack('<HHH', 0, 0, 0)
    out += struct.pack('<i', 24)
    for images0, images1, flags0, flags1, item, kind, tag, _, _ in SAMPLE_TILES:
        out += struct.pack('<14H', *images0, *images1) + struct.pack('<HH', flags0, flags1)
        either = flags0 | flags1
        if either & TRIGGER:
            out += bytes([item, kind])
        if either & (DOOR | SWITCHABLE | TRIGGER):
            out += bytes([tag])
    for _, _, flags0, flags1, _, _, _, own_frame, door_state in SAMPLE_TILES:
        either = flags0 | flags1
        if either & SWITCHABLE:
            out.append(own_frame)
        if either & DOOR:
            out.append(door_state)
    for code, x, y, mark in SAMPLE_OBJECTS:
        out += bytes([code, 0]) + struct.pack('>dd', x, y) + struct.pack('<ii', code, mark)
    out.append(255)
    with open(path, 'wb') as f:
        f.write(out)


def read(path):
    data = open(path, 'rb').read()
    pos = 0

    def take(fmt):
        nonlocal pos
        values = struct.unpack_from(fmt, data, pos)
        pos += struct.calcsize(fmt)
        return values

    version, width, height = take('<iii')
    level_type = take('<i')[0] if version > 101 else (take('<HHH'), 0)[1]
    fog = take('<i')[0]
    print(f'version {version} size {width} {height} type {level_type} fog {fog}')
    tiles = []
    for index in range(width * height):
        images = take('<14H')
        flags = take('<HH')
        either = flags[0] | flags[1]
        item, kind = take('<BB') if either & TRIGGER else ('-', '-')
        tag = take('<B')[0] if either & (DOOR | SWITCHABLE | TRIGGER) else '-'
        tiles.append(either)
        print(f'tile {index % width} {index // width} images {" ".join(map(str, images))} '
              f'flags {flags[0]:#x} {flags[1]:#x} item {item} kind {kind} tag {tag}')
    for index, either in enumerate(tiles):
        state = []
        if either & SWITCHABLE:
            state.append(f'frame {take("<B")[0]}')
        if either & DOOR:
            state.append(f'door {take("<B")[0]}')
        if state:
            print(f'state {index % width} {index // width} {" ".join(state)}')
    while True:
        code = take('<B')[0]
        if code == 255:
            break
        _, x, y = take('>Bdd')
        stored_code, mark = take('<ii')
        print(f'object {code} at {x} {y} code {stored_code} mark {mark}')
    print(f'trailing {len(data) - pos}')


if __name__ == '__main__':
    if sys.argv[1] == 'write':
        write(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 106)
    else:
        read(sys.argv[2])
