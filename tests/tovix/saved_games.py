#!/usr/bin/env python3
"""Second-campaign saved games written and read from their byte layout alone.

  saved_games.py write VERSION FILE   writes the sample player record in that version, then 32
                                      object lists: level 3 holds one object of each simple
                                      class, level 9 one of each character and a gnome
  saved_games.py read FILE            prints the player's record fields, then one line per object
                                      of each list that is not empty

A list is its objects, each a type byte and its record, ended by the byte 255.
"""
import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import object_records  # noqa: E402
import player_records  # noqa: E402

CHARACTERS = [1, 3, 4, 7, 11, 12, 13, 14, 23, 24, 25]


def written(writer):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'list')
        writer(path)
        return open(path, 'rb').read()


def game(version):
    out = bytearray(player_records.record(version))
    simple = written(object_records.write_objects)
    monster = written(object_records.write_monster)
    for level in range(32):
        if level == 3:
            out += simple
        elif level == 9:
            for i, code in enumerate(CHARACTERS):
                out += bytes([code]) + object_records.base(i + 0.5, 2.5)
            out += monster
        else:
            out.append(255)
    return bytes(out)


def read(path):
    data = open(path, 'rb').read()
    with tempfile.TemporaryDirectory() as folder:
        record = os.path.join(folder, 'record')
        open(record, 'wb').write(data)
        # The player's reader prints what follows its record as trailing bytes.
        sys.stdout.flush()
        from io import StringIO
        saved, sys.stdout = sys.stdout, StringIO()
        try:
            player_records.read(record)
            lines = sys.stdout.getvalue().splitlines()
        finally:
            sys.stdout = saved
    trailing = int(lines[-1].split()[1])
    print('\n'.join(lines[:-1]))
    pos = len(data) - trailing

    def take(fmt):
        nonlocal pos
        values = struct.unpack_from(fmt, data, pos)
        pos += struct.calcsize(fmt)
        return values

    for level in range(32):
        while True:
            code = take('<B')[0]
            if code == 255:
                break
            version, x, y = take('>Bdd')
            line = f'list {level} code {code} at {x} {y}'
            if code in (object_records.ITEM, object_records.EXPLOSION):
                line += ' %d %d' % take('<ii')
            elif code == object_records.CORPSE:
                line += ' %d' % take('<i')
            elif code == object_records.MISSILE:
                line += ' motion %r %r age %d' % (take('>Bdd')[1:] + take('<i'))
            elif code == object_records.SAMPLE_MONSTER[0]:
                target = take('>Bddd')[1:]
                line += ' target %r %r heading %r' % target + ' hit points %d' % take('<i')
                line += ' counter %d state %d' % take('<Bii')[1:]
            elif code not in CHARACTERS and code != object_records.SPHERE:
                raise SystemExit(f'unexpected code {code}')
            print(line)
    print(f'trailing {len(data) - pos}')


def main():
    if sys.argv[1] == 'write':
        with open(sys.argv[3], 'wb') as f:
            f.write(game(int(sys.argv[2])))
    elif sys.argv[1] == 'read':
        read(sys.argv[2])
    else:
        raise SystemExit(__doc__)


if __name__ == '__main__':
    main()
