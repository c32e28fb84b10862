#!/usr/bin/env python3
"""Second-campaign object lists and auto-maps written and read from their byte layout alone.

  object_records.py write-objects FILE   writes a list with one object of each simple class
  object_records.py read-objects FILE    prints one line per object of a stored list
  object_records.py write-monster FILE   writes a list with one monster of a species
  object_records.py write-automap FILE   writes the auto-maps of 32 levels
  object_records.py read-automap FILE    prints one line per level that has a map

Integers are little-endian, doubles big-endian. Each class level of an object record begins with
a format byte (written 0). A list ends with the byte 255.
"""
import struct
import sys

ITEM, CORPSE, SPHERE, MISSILE, EXPLOSION = 8, 5, 33, 2, 15

# (code, x, y, fields by class)
SAMPLE_OBJECTS = [
    (ITEM, 1.5, 2.25, (85, 3)),
    (CORPSE, 3.5, 4.5, (77,)),
    (SPHERE, 10.5, 0.5, ()),
    (MISSILE, 2.0, 3.0, (0.25, -0.125, 7)),
    (EXPLOSION, 6.5, 7.5, (4, 2)),
]

# A gnome vanishing: code, x, y, target x and y, heading, hit points, counter, state.
SAMPLE_MONSTER = (6, 7.5, 3.25, 9.5, -2.0, 0.75, 33, 17, 5)

# level -> (width, height, seen cells)
SAMPLE_MAPS = {0: (3, 2, {(0, 0), (2, 1)}), 5: (2, 2, {(0, 0), (1, 0), (0, 1), (1, 1)})}


def base(x, y):
    return bytes([0]) + struct.pack('>dd', x, y)


def write_objects(path):
    out = bytearray()
    for code, x, y, fields in SAMPLE_OBJECTS:
        out.append(code)
        out += base(x, y)
        if code == ITEM or code == EXPLOSION:
            out += struct.pack('<ii', *fields)
        elif code == CORPSE:
            out += struct.pack('<i', *fields)
        elif code == MISSILE:
            out += bytes([0]) + struct.pack('>dd', fields[0], fields[1]) + struct.pack('<i', fields[2])
    out.append(255)
    with open(path, 'wb') as f:
        f.write(out)


def write_monster(path):
    code, x, y, tx, ty, angle, hit_points, counter, state = SAMPLE_MONSTER
    out = bytearray([code]) + base(x, y)
    out += bytes([0]) + struct.pack('>ddd', tx, ty, angle) + struct.pack('<i', hit_points)
    out += bytes([0]) + struct.pack('<ii', counter, state)
    out.append(255)
    with open(path, 'wb') as f:
        f.write(out)


def read_objects(path):
    data = open(path, 'rb').read()
    pos = 0

    def take(fmt):
        nonlocal pos
        values = struct.unpack_from(fmt, data, pos)
        pos += struct.calcsize(fmt)
        return values

    while True:
        code = take('<B')[0]
        if code == 255:
            break
        version, x, y = take('>Bdd')
        line = f'code {code} version {version} at {x} {y}'
        if code == ITEM:
            line += ' item %d count %d' % take('<ii')
        elif code == CORPSE:
            line += ' picture %d' % take('<i')
        elif code == MISSILE:
            version2, dx, dy = take('>Bdd')
            line += f' version {version2} motion {dx} {dy} age {take("<i")[0]}'
        elif code == EXPLOSION:
            line += ' type %d frame %d' % take('<ii')
        elif code != SPHERE:
            raise SystemExit(f'unexpected code {code}')
        print(line)
    print(f'trailing {len(data) - pos}')


def write_automap(path):
    out = bytearray()
    for level in range(32):
        if level not in SAMPLE_MAPS:
            out += struct.pack('<i', 0)
            continue
        width, height, seen = SAMPLE_MAPS[level]
        out += struct.pack('<ii', width, height)
        # Any byte other than 0 counts as seen.
        out += bytes(2 if (x, y) in seen else 0 for y in range(height) for x in range(width))
    with open(path, 'wb') as f:
        f.write(out)


def read_automap(path):
    data = open(path, 'rb').read()
    pos = 0
    for level in range(32):
        width = struct.unpack_from('<i', data, pos)[0]
        pos += 4
        if width == 0:
            continue
        height = struct.unpack_from('<i', data, pos)[0]
        pos += 4
        cells = data[pos:pos + width * height]
        pos += width * height
        seen = ' '.join(f'{i % width},{i // width}' for i, c in enumerate(cells) if c)
        print(f'level {level} size {width} {height} seen {seen}')
    print(f'trailing {len(data) - pos}')


if __name__ == '__main__':
    {'write-objects': write_objects, 'read-objects': read_objects, 'write-monster': write_monster,
     'write-automap': write_automap, 'read-automap': read_automap}[sys.argv[1]](sys.argv[2])
