#!/usr/bin/env python3
"""An independent writer of object graphs of the serializer's test classes (tests/serialization/
graph_classes.hpp), in the indented text form and, through tvss_reference.py, in the compact form.

Classes: "record" (name, number, real, label, link, children) and "A" (x, self). Objects are written by
value when first met, depth first in member order, and by number afterwards.

  graph_reference.py gen SEED COUNT DIR
      writes DIR/graphI.txt (text), DIR/graphI.tvss (compact, with forms only readers meet when I is odd)
      and DIR/graphI.canon.tvss (compact as an encoder writes it), I below COUNT; DIR/graphI.roots holds
      the number of top-level values.
"""

import os
import random
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tvss_reference  # noqa: E402

DOC_TYPE = b"graphs"
VERSION = 138
CANONICAL_NAN = 0x7FF8000000000000


def quote(data, q):
    out = bytearray(q)
    for b in data:
        if b == q[0]:
            out += b"\\" + q
        elif b == 0x5C:
            out += b"\\\\"
        elif b == 0x0A:
            out += b"\\n"
        elif b < 0x20 or b > 0x7E:
            out += b"\\X%02x" % b
        else:
            out.append(b)
    return bytes(out + q)


def float_text(pattern):
    x = struct.unpack(">d", pattern.to_bytes(8, "big"))[0]
    if x != x:
        return "-nan" if pattern >> 63 else "nan"
    if x in (float("inf"), float("-inf")):
        return "inf" if x > 0 else "-inf"
    return "%.17g" % x


def render_text(ops):
    """The text form of a list of operations (the op lines of tvss_reference.py)."""
    out = []
    depth = 1
    after_field = False

    def line(text, opens=0):
        nonlocal depth, after_field
        if opens < 0:
            depth += opens
        if after_field:
            after_field = False
        else:
            out.append(b"  " * depth)
        out.append(text)
        if opens > 0:
            depth += opens

    out.append(b"[\n")
    line(quote(DOC_TYPE, b"'") + b",\n")
    line(b"%d,\n" % VERSION)
    for op in ops:
        word, _, arg = op.partition(" ")
        if word == "field":
            line(b":" + bytes.fromhex(arg) + b" ")
            after_field = True
        elif word == "str":
            line(quote(bytes.fromhex(arg), b"'") + b",\n")
        elif word == "static":
            line(quote(bytes.fromhex(arg), b'"') + b",\n")
        elif word in ("int", "uint"):
            line(arg.encode() + b",\n")
        elif word == "float":
            line(float_text(CANONICAL_NAN if arg == "nan" else int(arg, 16)).encode() + b",\n")
        elif word == "bool":
            line(b"true,\n" if arg == "1" else b"false,\n")
        elif word == "null":
            line(b"null,\n")
        elif word == "ref":
            line(b"*" + arg.encode() + b",\n")
        elif word == "object":
            number, class_id = arg.split(" ")
            line(b"&" + number.encode() + b" " + quote(bytes.fromhex(class_id), b'"') + b"(\n", 1)
        elif word == "endobject":
            line(b"),\n", -1)
        elif word == "array":
            line(b"[\n", 1)
        elif word == "endarray":
            line(b"],\n", -1)
    line(b"],\n", -1)
    return b"".join(out)


class Record:
    def __init__(self, rng, pool):
        self.name = tvss_reference.random_string(rng, pool)
        self.number = rng.randrange(-(2**63), 2**63) if rng.random() < 0.5 else rng.randrange(-300, 300)
        pattern = tvss_reference.random_pattern(rng)
        x = struct.unpack(">d", pattern.to_bytes(8, "big"))[0]
        self.real = CANONICAL_NAN if x != x else pattern
        self.label = random_istring(rng, pool, 0)
        self.link = None
        self.children = []


class Example:
    def __init__(self, rng):
        self.x = rng.randrange(-(2**63), 2**63)
        self.self = None


def random_istring(rng, pool, depth):
    arguments = [random_istring(rng, pool, depth + 1) for _ in range(rng.randint(0, 3 - depth))] if depth < 3 else []
    number = rng.choice([0, 1, 2**32 - 1, rng.randrange(2**32)])
    return (tvss_reference.random_string(rng, pool), rng.randint(0, 1), number, arguments)


def write_istring(s, ops):
    text, flag, number, arguments = s
    ops += ["str " + text.hex(), "bool %d" % flag, "uint %d" % number, "array"]
    for argument in arguments:
        write_istring(argument, ops)
    ops.append("endarray")


def write_pointer(obj, ops, numbers):
    if obj is None:
        ops.append("null")
        return
    if id(obj) in numbers:
        ops.append("ref %d" % numbers[id(obj)])
        return
    number = len(numbers)
    numbers[id(obj)] = number
    if isinstance(obj, Example):
        ops += ["object %d %s" % (number, b"A".hex()), "field " + b"x".hex(), "int %d" % obj.x]
        ops.append("field " + b"self".hex())
        write_pointer(obj.self, ops, numbers)
        ops.append("endobject")
        return
    ops += ["object %d %s" % (number, b"record".hex()), "field " + b"name".hex(), "str " + obj.name.hex()]
    ops += ["field " + b"number".hex(), "int %d" % obj.number]
    ops += ["field " + b"real".hex(), "float " + ("nan" if obj.real == CANONICAL_NAN else "%016x" % obj.real)]
    ops.append("field " + b"label".hex())
    write_istring(obj.label, ops)
    ops.append("field " + b"link".hex())
    write_pointer(obj.link, ops, numbers)
    ops += ["field " + b"children".hex(), "array"]
    for child in obj.children:
        write_pointer(child, ops, numbers)
    ops += ["endarray", "endobject"]


def random_graph(rng):
    pool = []
    objects = [Example(rng) if rng.random() < 0.2 else Record(rng, pool) for _ in range(rng.randint(1, 12))]

    def pick():
        return None if rng.random() < 0.2 else rng.choice(objects)

    for obj in objects:
        if isinstance(obj, Example):
            obj.self = pick()
        else:
            obj.link = pick()
            obj.children = [pick() for _ in range(rng.randint(0, 4))]
    return [pick() for _ in range(rng.randint(1, 4))]


def gen(seed, count, folder):
    rng = random.Random(seed)
    for i in range(count):
        roots = random_graph(rng)
        ops, numbers = [], {}
        for root in roots:
            write_pointer(root, ops, numbers)
        prefix = "%s/graph%d" % (folder, i)
        tvss_reference.write_file(prefix + ".roots", b"%d\n" % len(roots))
        tvss_reference.write_file(prefix + ".txt", render_text(ops))
        tvss_reference.write_file(prefix + ".canon.tvss", tvss_reference.write_graph(DOC_TYPE, VERSION, ops))
        odd = rng if i % 2 else None
        tvss_reference.write_file(prefix + ".tvss", tvss_reference.write_graph(DOC_TYPE, VERSION, ops, odd))


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "gen":
        gen(int(args[0]), int(args[1]), args[2])
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
