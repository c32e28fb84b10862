#!/usr/bin/env python3
"""Decodes a compiled level file from its byte layout alone and prints one line per object:
"<type code> <x> <y> <class fields...>", then "end <bytes left>". Integers are little-endian,
doubles big-endian; the object records follow the documented layouts of their classes.
"""
import struct
import sys

ITEM, PERSON, STATUE, CORPSE = 8, 40, 38, 5
# Creature type codes, and which of them write one byte before their counter and state.
CREATURES = {0, 1, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
             28, 29, 30, 31, 32, 34, 35, 36, 37, 41, 42, 43, 44, 45}
LEAD_BYTE = {0, 1, 6, 9, 10, 16, 17, 18, 19, 20, 21, 22, 27, 28, 29, 30, 31, 32, 34}


def main(path):
    data = open(path, 'rb').read()
    at = 0

    def take(fmt):
        nonlocal at
        values = struct.unpack_from(fmt, data, at)
        at += struct.calcsize(fmt)
        return values

    version, width, height, level_type, fog = take('<iiiii')
    print('level', version, width, height, level_type, fog)
    flags = []
    for _ in range(width * height):
        take('<14H')
        f0, f1 = take('<HH')
        either = f0 | f1
        if either & 0x400:
            take('<BB')
        if either & 0x700:
            take('<B')
        flags.append(either)
    for either in flags:
        if either & 0x200:
            take('<B')
        if either & 0x100:
            take('<B')
    while True:
        (code,) = take('<B')
        if code == 255:
            break
        take('<B')
        x, y = take('>dd')
        if code in CREATURES:
            (version_byte,) = take('<B')
            tx, ty, angle = take('>ddd')
            hit_points, freeze = take('<ii')
            (gassed,) = take('<B')
            if code in LEAD_BYTE:
                take('<B')
            counter, state = take('<ii')
            fields = [version_byte, tx, ty, angle, hit_points, freeze, gassed, counter, state]
        elif code in (ITEM, PERSON):
            fields = list(take('<ii'))
        elif code in (STATUE, CORPSE):
            fields = list(take('<i'))
        else:
            raise SystemExit(f'unexpected object type {code} at byte {at}')
        print(code, x, y, *fields)
    print('end', len(data) - at)


if __name__ == '__main__':
    main(sys.argv[1])
