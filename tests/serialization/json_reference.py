#!/usr/bin/env python3
"""Random JSON documents written by python's json module in several styles, and a check that python reads
back what the engine wrote, for the conformance test of the engine's text documents.

Values are compared in a canonical text: n, t, f, i<decimal>, s<hex of the UTF-8 bytes>, [a,b,...] and
{k<hex>:v,...} with the members sorted by key and a repeated key keeping its later value.

  json_reference.py gen SEED COUNT DIR    writes DIR/docI.json and DIR/docI.canon, I below COUNT
  json_reference.py check COUNT DIR       reads DIR/oursI.json and prints one line per document whose
                                          value differs from DIR/docI.canon (nothing when all agree)
"""

import json
import random
import sys


class Pairs(list):
    """An object as a list of members, so that a key may repeat."""


def canon(v):
    if v is None:
        return "n"
    if v is True:
        return "t"
    if v is False:
        return "f"
    if isinstance(v, int):
        return "i%d" % v
    if isinstance(v, str):
        return "s" + v.encode("utf-8").hex()
    if isinstance(v, Pairs):
        v = dict(v)
    if isinstance(v, dict):
        members = sorted((k.encode("utf-8").hex(), canon(x)) for k, x in v.items())
        return "{" + ",".join("k%s:%s" % m for m in members) + "}"
    return "[" + ",".join(canon(x) for x in v) + "]"


def random_char(rng):
    kind = rng.random()
    if kind < 0.5:
        return chr(rng.randrange(0x20, 0x7F))
    if kind < 0.6:
        return rng.choice('"\\/\n\t\b\f\r')
    if kind < 0.65:
        return chr(rng.randrange(0x00, 0x20))
    if kind < 0.8:
        return chr(rng.randrange(0x80, 0x800))
    if kind < 0.9:
        c = rng.randrange(0x800, 0x10000 - 0x800)
        return chr(c + 0x800 if c >= 0xD800 else c)
    return chr(rng.randrange(0x10000, 0x110000))


def random_string(rng, pool):
    if pool and rng.random() < 0.3:
        return rng.choice(pool)
    s = "".join(random_char(rng) for _ in range(rng.choice([0, 1, 3, 8, 20])))
    pool.append(s)
    return s


def random_value(rng, depth, pool):
    roll = rng.random() if depth < 8 else 0.5
    if roll < 0.15:
        return [random_value(rng, depth + 1, pool) for _ in range(rng.randint(0, 5))]
    if roll < 0.28:
        members = Pairs()
        for _ in range(rng.randint(0, 5)):
            key = random_string(rng, pool)
            members.append((key, random_value(rng, depth + 1, pool)))
            if rng.random() < 0.15:
                members.append((key, random_value(rng, depth + 1, pool)))
        return members
    if roll < 0.35:
        return None
    if roll < 0.42:
        return rng.random() < 0.5
    if roll < 0.75:
        bits = rng.randint(0, 63)
        return rng.randrange(-(2**bits), 2**bits)
    return random_string(rng, pool)


def emit(v, style, level):
    """json.dumps's layout, but with objects given as member lists."""
    indent, separators, ensure_ascii = style
    if not isinstance(v, (list, Pairs)):
        return json.dumps(v, ensure_ascii=ensure_ascii)
    if isinstance(v, Pairs):
        opening, closing = "{", "}"
        items = [json.dumps(k, ensure_ascii=ensure_ascii) + separators[1] + emit(x, style, level + 1) for k, x in v]
    else:
        opening, closing = "[", "]"
        items = [emit(x, style, level + 1) for x in v]
    if not items:
        return opening + closing
    if indent is None:
        return opening + separators[0].join(items) + closing
    inner = "\n" + " " * (indent * (level + 1))
    return opening + inner + (separators[0].rstrip() + inner).join(items) + "\n" + " " * (indent * level) + closing


STYLES = [
    (None, (", ", ": "), True),
    (None, (",", ":"), False),
    (2, (",", ": "), True),
    (4, (",", ": "), False),
    (0, (", ", ": "), True),
    (1, (",", ":"), False),
]


def gen(seed, count, folder):
    rng = random.Random(seed)
    for i in range(count):
        pool = []
        top = [random_value(rng, 1, pool) for _ in range(rng.randint(0, 6))]
        if rng.random() < 0.3:
            top = Pairs((random_string(rng, pool), x) for x in top)
        text = emit(top, STYLES[i % len(STYLES)], 0)
        if canon(json.loads(text)) != canon(top):
            sys.exit("doc%d: python reads its own text differently" % i)
        with open("%s/doc%d.json" % (folder, i), "w", encoding="utf-8") as f:
            f.write(text)
        with open("%s/doc%d.canon" % (folder, i), "w", encoding="utf-8") as f:
            f.write(canon(top))


def check(count, folder):
    for i in range(count):
        with open("%s/doc%d.canon" % (folder, i), encoding="utf-8") as f:
            expected = f.read()
        with open("%s/ours%d.json" % (folder, i), "rb") as f:
            ours = f.read()
        try:
            got = canon(json.loads(ours.decode("ascii")))
        except ValueError as e:
            print("ours%d: not read: %s" % (i, e))
            continue
        if got != expected:
            print("ours%d: read back differently" % i)


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "gen":
        gen(int(args[0]), int(args[1]), args[2])
    elif command == "check":
        check(int(args[0]), args[1])
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
