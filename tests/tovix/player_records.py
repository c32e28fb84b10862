#!/usr/bin/env python3
"""Second-campaign player records written and read from their byte layout alone.

  player_records.py write VERSION FILE   writes the sample record in that version (0 to 4)
  player_records.py read FILE            prints the fields of a version-4 record, one a line

Integers are little-endian, doubles big-endian. The record: the object record (a format byte, x,
y), the version byte, heading, x, y, hit points, spell, cool-down, known spells (2 bytes), the
motion (version 1 on), level, 16 quest stages, the inventory record (a byte, 88 counts of 2
bytes, the selection in 4), 32 level states of 113 bytes (visited, 64 door states, 16 switch
states, 16 trigger flags of 2 bytes), the 32 auto-maps (version 2 on; width, and for a width
other than 0 the height and the cells), the difficulty (version 3 on) and the zoom byte (version 4).
"""
import struct
import sys

NUM_LEVELS, NUM_DOORS, NUM_SWITCHES, NUM_TRIGGER_FLAGS, NUM_ITEMS = 32, 64, 16, 16, 88

# The sample: what the game must find in it.
SAMPLE = {
    'angle': 1.25, 'x': 3.5, 'y': 4.25, 'hit_points': 777, 'spell': 2, 'cool_down': 7,
    'known_spells': 0x0E, 'dx': 0.5, 'dy': -0.25, 'level': 9,
    'quests': [3 * i - 1 for i in range(16)],
    'items': {0: 120, 2: 1, 85: 3}, 'selected': 1,
    # level: (door index, state), (switch index, state), (trigger flag index, value)
    'level_states': {9: ((3, 40), (2, 1), (5, 0x1234)), 31: ((63, 255), (15, 1), (15, 0xFFFF))},
    # level: (width, height, seen cells)
    'auto_maps': {9: (3, 2, {(0, 0), (2, 1)})},
    'difficulty': 4, 'zoom': 1,
}


def double(value):
    return struct.pack('>d', value)


def record(version):
    s = SAMPLE
    out = bytearray([0]) + double(99.0) + double(98.0)  # the first copy of the position is not kept
    out += bytes([version]) + double(s['angle']) + double(s['x']) + double(s['y'])
    out += struct.pack('<iii', s['hit_points'], s['spell'], s['cool_down'])
    out += struct.pack('<H', s['known_spells'])
    if version >= 1:
        out += double(s['dx']) + double(s['dy'])
    out += struct.pack('<i', s['level'])
    out += struct.pack('<16i', *s['quests'])
    out += bytes([0]) + struct.pack('<88H', *[s['items'].get(k, 0) for k in range(NUM_ITEMS)])
    out += struct.pack('<i', s['selected'])
    for level in range(NUM_LEVELS):
        doors, switches, flags = [0] * NUM_DOORS, [0] * NUM_SWITCHES, [0] * NUM_TRIGGER_FLAGS
        visited = level in s['level_states']
        if visited:
            (d, ds), (w, ws), (f, fv) = s['level_states'][level]
            doors[d], switches[w], flags[f] = ds, ws, fv
        out += bytes([7 if visited else 0]) + bytes(doors) + bytes(switches)
        out += struct.pack('<16H', *flags)
    if version >= 2:
        for level in range(NUM_LEVELS):
            if level not in s['auto_maps']:
                out += struct.pack('<i', 0)
                continue
            width, height, seen = s['auto_maps'][level]
            out += struct.pack('<ii', width, height)
            out += bytes(1 if (x, y) in seen else 0 for y in range(height) for x in range(width))
    if version >= 3:
        out += struct.pack('<i', s['difficulty'])
    if version >= 4:
        out.append(s['zoom'])
    return bytes(out)


def read(path):
    data = open(path, 'rb').read()
    pos = 0

    def take(fmt):
        nonlocal pos
        values = struct.unpack_from(fmt, data, pos)
        pos += struct.calcsize(fmt)
        return values

    base = take('>Bdd')
    print('object %d %r %r' % base)
    version, angle, x, y = take('>Bddd')
    print(f'version {version}\nangle {angle!r}\nposition {x!r} {y!r}')
    print('hit_points %d\nspell %d\ncool_down %d' % take('<iii'))
    print('known_spells %d' % take('<H'))
    print('motion %r %r' % take('>dd'))
    print('level %d' % take('<i'))
    print('quests ' + ' '.join(map(str, take('<16i'))))
    take('<B')
    counts = take('<88H')
    print('items ' + ' '.join(f'{k}:{n}' for k, n in enumerate(counts) if n))
    print('selected %d' % take('<i'))
    for level in range(NUM_LEVELS):
        visited = take('<B')[0]
        doors = take(f'<{NUM_DOORS}B')
        switches = take(f'<{NUM_SWITCHES}B')
        flags = take(f'<{NUM_TRIGGER_FLAGS}H')
        if visited or any(doors) or any(switches) or any(flags):
            print(f'level_state {level} visited {visited} doors ' +
                  ' '.join(f'{i}:{v}' for i, v in enumerate(doors) if v) + ' switches ' +
                  ' '.join(f'{i}:{v}' for i, v in enumerate(switches) if v) + ' flags ' +
                  ' '.join(f'{i}:{v}' for i, v in enumerate(flags) if v))
    for level in range(NUM_LEVELS):
        width = take('<i')[0]
        if width == 0:
            continue
        height = take('<i')[0]
        cells = take(f'<{width * height}B')
        seen = [f'{i % width},{i // width}' for i, c in enumerate(cells) if c]
        print(f'auto_map {level} {width}x{height} seen ' + ' '.join(seen))
    print('difficulty %d' % take('<i'))
    print('zoom %d' % take('<B'))
    print(f'trailing {len(data) - pos}')


def main():
    if sys.argv[1] == 'write':
        with open(sys.argv[3], 'wb') as f:
            f.write(record(int(sys.argv[2])))
    elif sys.argv[1] == 'read':
        read(sys.argv[2])
    else:
        raise SystemExit(__doc__)


if __name__ == '__main__':
    main()
