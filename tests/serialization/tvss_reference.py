#!/usr/bin/env python3
"""A second, independent reader and writer of the tvss byte forms, for checking the engine's codecs.

Documents and object graphs are described as operation lists, one operation a line:
  documents: null | bool 0/1 | int N | uint N | str HEX | array | object | end
  graphs:    a first line "graph HEX-TYPE VERSION", then
             null | bool 0/1 | int N | uint N | float PATTERN | str HEX | field HEX | static HEX
             | ref N | object N HEX-CLASS | endobject | array | endarray
Strings are given as the hexadecimal of their bytes, floats as the 16 hexadecimal digits of their IEEE 754
pattern ("nan" for every not-a-number).

  tvss_reference.py gen-doc SEED COUNT DIR     writes DIR/docI.tvss and DIR/docI.ops, I below COUNT
  tvss_reference.py check-doc COUNT DIR        reads DIR/oursI.tvss; compares with DIR/docI.ops and
                                               with this writer's own bytes for them
  tvss_reference.py gen-graph SEED COUNT DIR   the same for graphs (graphI.tvss, graphI.ops)
  tvss_reference.py check-graph COUNT DIR      reads DIR/ours_graphI.tvss likewise
The checks print one line per mismatch and nothing when all agree.
"""

import math
import random
import struct
import sys

SIGNATURE = bytes([0x74, 0x76, 0x73, 0x73, 0x00, 0x0D, 0x0A, 0x1A, 0x0A, 0xFF, 0x71, 0x3D])
GRAPH_VERSION = 138


class Writer:
    """Writes elements; canonical=False mixes in the forms a reader must accept but no encoder writes."""

    def __init__(self, rng=None):
        self.out = bytearray(SIGNATURE)
        self.table = {}
        self.rng = rng

    def odd(self):
        return self.rng is not None and self.rng.random() < 0.25

    def sized(self, tag, n):
        if n < 15 and not self.odd():
            self.out.append(tag | n)
        else:
            self.out.append(tag | 15)
            self.number(n)

    def number(self, v):
        if v < 0:
            m, tag = -v - 1, 0x90
        else:
            m, tag = v, 0x80
        if v >= 0 and v < 128 and not self.odd():
            self.out.append(v)
            return
        body = m.to_bytes(8, "big").lstrip(b"\0")
        if self.odd() and len(body) < 8:
            body = bytes(self.rng.randint(1, 8 - len(body))) + body
        self.sized(tag, len(body))
        self.out += body

    def text(self, data, literal, reference):
        if data in self.table:
            self.out.append(reference)
            self.number(self.table[data])
            return
        self.table[data] = len(self.table)
        self.sized(literal, len(data))
        self.out += data

    def float(self, pattern):
        if self.odd():
            self.out.append(0xE8)
            self.out += pattern.to_bytes(8, "big")
            return
        x = struct.unpack(">d", pattern.to_bytes(8, "big"))[0]
        if math.isnan(x):
            self.out.append(0xFB)
        elif x == 0:
            self.out.append(0xFA if pattern >> 63 else 0xF9)
        elif math.isinf(x):
            self.out.append(0xF8 if x < 0 else 0xF7)
        else:
            m, e = math.frexp(abs(x))
            m, e = m * 2, e - 1
            fraction = int((m - 1) * 2**64)
            self.out.append(0xE5 if x < 0 else 0xE4)
            self.number(e)
            self.number(int.from_bytes(fraction.to_bytes(8, "big"), "little"))


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0
        self.table = []
        if data[:12] != SIGNATURE:
            raise ValueError("no signature")
        self.pos = 12

    def peek(self):
        return self.data[self.pos] if self.pos < len(self.data) else None

    def byte(self):
        if self.pos >= len(self.data):
            raise ValueError("past end")
        self.pos += 1
        return self.data[self.pos - 1]

    def magnitude(self, lead):
        if lead < 0x80:
            return lead
        if lead >> 4 not in (8, 9):
            raise ValueError("not an integer")
        n = lead & 15
        if n == 15:
            n = self.unsigned()
        if n > 8:
            raise ValueError("integer too wide")
        value = 0
        for _ in range(n):
            value = value << 8 | self.byte()
        return value

    def unsigned(self):
        lead = self.byte()
        if lead >> 4 == 9:
            raise ValueError("negative")
        return self.magnitude(lead)

    def signed(self):
        lead = self.byte()
        m = self.magnitude(lead)
        if m >= 2**63:
            raise ValueError("out of range")
        return -m - 1 if lead >> 4 == 9 else m

    def text(self, kind):
        lead = self.byte()
        if lead == 0xE0 + kind:
            n = self.unsigned()
            return self.table[n]
        if lead >> 4 != 0xA + kind:
            raise ValueError("not a string of kind %d at %d" % (kind, self.pos))
        n = lead & 15
        if n == 15:
            n = self.unsigned()
        data = self.data[self.pos : self.pos + n]
        if len(data) != n:
            raise ValueError("past end")
        self.pos += n
        self.table.append(data)
        return data

    def float(self):
        lead = self.byte()
        if lead in (0xE4, 0xE5):
            e = self.signed()
            r = self.unsigned()
            fraction = int.from_bytes(r.to_bytes(8, "little"), "big")
            m = 1.0
            for k in range(64):
                if fraction >> (63 - k) & 1:
                    m += 2.0 ** -(k + 1)
            try:
                x = math.ldexp(m, max(-1100, min(1100, e)))
            except OverflowError:
                x = math.inf
            return -x if lead == 0xE5 else x
        if lead == 0xE8:
            return struct.unpack(">d", bytes(self.byte() for _ in range(8)))[0]
        specials = {0xF7: math.inf, 0xF8: -math.inf, 0xF9: 0.0, 0xFA: -0.0, 0xFB: math.nan}
        return specials[lead]


def float_text(x):
    return "nan" if math.isnan(x) else struct.pack(">d", x).hex()


# Documents


def random_string(rng, pool):
    if pool and rng.random() < 0.4:
        return rng.choice(pool)
    size = rng.choice([0, 1, 5, 14, 15, 16, 40, 200, 300])
    data = bytes(rng.randrange(256) for _ in range(size))
    pool.append(data)
    return data


def random_int(rng):
    width = rng.randint(0, 8)
    v = rng.getrandbits(8 * width) if width else rng.randrange(128)
    if rng.random() < 0.4:
        return "int", -v - 1 if v < 2**63 else -(2**63)
    if v >= 2**63 or rng.random() < 0.2:
        return "uint", v
    return "int", v


def random_doc(rng, depth, pool, ops):
    choice = rng.random() if depth < 12 else 0.9
    if choice < 0.12:
        ops.append("array")
        for _ in range(rng.randint(0, 6)):
            random_doc(rng, depth + 1, pool, ops)
        ops.append("end")
    elif choice < 0.22:
        ops.append("object")
        for _ in range(rng.randint(0, 5)):
            ops.append("str " + random_string(rng, pool).hex())
            random_doc(rng, depth + 1, pool, ops)
        ops.append("end")
    elif choice < 0.3:
        ops.append("null")
    elif choice < 0.38:
        ops.append("bool %d" % rng.randint(0, 1))
    elif choice < 0.7:
        ops.append("%s %d" % random_int(rng))
    else:
        ops.append("str " + random_string(rng, pool).hex())


def write_doc(ops, rng=None):
    w = Writer(rng)
    for op in ops:
        word, _, arg = op.partition(" ")
        if word == "null":
            w.out.append(0xF0)
        elif word == "bool":
            w.out.append(0xF1 + int(arg))
        elif word in ("int", "uint"):
            w.number(int(arg))
        elif word == "str":
            w.text(bytes.fromhex(arg), 0xA0, 0xE0)
        else:
            w.out.append({"array": 0xF3, "object": 0xF4, "end": 0xFF}[word])
    return bytes(w.out)


def read_doc(data, expected):
    """Reads in the order of the expected operations, so integers are read as written."""
    r = Reader(data)
    ops = []
    for op in expected:
        word = op.partition(" ")[0]
        lead = r.peek()
        if word in ("int", "uint"):
            ops.append("%s %d" % (word, r.signed() if word == "int" else r.unsigned()))
        elif word == "str":
            ops.append("str " + r.text(0).hex())
        else:
            kinds = {0xF0: "null", 0xF1: "bool 0", 0xF2: "bool 1", 0xF3: "array", 0xF4: "object", 0xFF: "end"}
            if lead not in kinds:
                raise ValueError("unexpected byte %r at %d" % (lead, r.pos))
            r.byte()
            ops.append(kinds[lead])
    if r.pos != len(data):
        raise ValueError("trailing bytes")
    return ops


# Object graphs


def random_pattern(rng):
    kind = rng.random()
    sign = rng.getrandbits(1) << 63
    if kind < 0.15:
        exponent = 0
    elif kind < 0.3:
        exponent = 2047
    else:
        exponent = rng.randrange(2048)
    fraction = rng.getrandbits(52)
    if rng.random() < 0.3:
        fraction &= ~((1 << rng.randrange(53)) - 1)
    return sign | exponent << 52 | fraction


def random_graph_value(rng, depth, pool, ops, objects):
    choice = rng.random() if depth < 10 else 0.9
    if choice < 0.1:
        ops.append("array")
        for _ in range(rng.randint(0, 5)):
            random_graph_value(rng, depth + 1, pool, ops, objects)
        ops.append("endarray")
    elif choice < 0.22:
        number = objects[0]
        objects[0] += 1
        ops.append("object %d %s" % (number, random_string(rng, pool).hex()))
        for _ in range(rng.randint(0, 4)):
            ops.append("field " + random_string(rng, pool).hex())
            random_graph_value(rng, depth + 1, pool, ops, objects)
        ops.append("endobject")
    elif choice < 0.27 and objects[0]:
        ops.append("ref %d" % rng.randrange(objects[0]))
    elif choice < 0.32:
        ops.append("static " + random_string(rng, pool).hex())
    elif choice < 0.36:
        ops.append("null")
    elif choice < 0.4:
        ops.append("bool %d" % rng.randint(0, 1))
    elif choice < 0.6:
        x = struct.unpack(">d", random_pattern(rng).to_bytes(8, "big"))[0]
        ops.append("float " + float_text(x))
    elif choice < 0.8:
        ops.append("%s %d" % random_int(rng))
    else:
        ops.append("str " + random_string(rng, pool).hex())


def write_graph(doc_type, version, ops, rng=None):
    w = Writer(rng)
    w.out.append(0xF3)
    w.text(doc_type, 0xA0, 0xE0)
    w.number(version)
    kinds = {"str": 0, "field": 1, "static": 2}
    for op in ops:
        word, _, arg = op.partition(" ")
        if word in kinds:
            w.text(bytes.fromhex(arg), 0xA0 + 16 * kinds[word], 0xE0 + kinds[word])
        elif word in ("int", "uint"):
            w.number(int(arg))
        elif word == "float":
            w.float(0x7FF8000000000000 if arg == "nan" else int(arg, 16))
        elif word == "bool":
            w.out.append(0xF1 + int(arg))
        elif word == "ref":
            w.out.append(0xE3)
            w.number(int(arg))
        elif word == "object":
            w.out.append(0xF6)
            w.text(bytes.fromhex(arg.split(" ")[1]), 0xA0, 0xE0)
        else:
            w.out.append({"null": 0xF0, "array": 0xF3, "endarray": 0xFF, "endobject": 0xFF}[word])
    w.out.append(0xFF)
    return bytes(w.out)


def read_graph(data, expected):
    r = Reader(data)
    if r.byte() != 0xF3:
        raise ValueError("no top-level array")
    doc_type = r.text(0)
    version = r.signed()
    ops = []
    kinds = {"str": 0, "field": 1, "static": 2}
    objects = 0
    for op in expected:
        word = op.partition(" ")[0]
        if word in kinds:
            ops.append("%s %s" % (word, r.text(kinds[word]).hex()))
        elif word in ("int", "uint"):
            ops.append("%s %d" % (word, r.signed() if word == "int" else r.unsigned()))
        elif word == "float":
            ops.append("float " + float_text(r.float()))
        elif word == "ref":
            if r.byte() != 0xE3:
                raise ValueError("not a reference")
            ops.append("ref %d" % r.signed())
        elif word == "object":
            if r.byte() != 0xF6:
                raise ValueError("not an object")
            ops.append("object %d %s" % (objects, r.text(0).hex()))
            objects += 1
        else:
            names = {0xF0: "null", 0xF1: "bool 0", 0xF2: "bool 1", 0xF3: "array"}
            lead = r.byte()
            ops.append(names.get(lead, word if lead == 0xFF and word.startswith("end") else "?%r" % lead))
    if r.byte() != 0xFF or r.pos != len(data):
        raise ValueError("bad end of document")
    return doc_type, version, ops


# Commands


def write_file(name, data):
    with open(name, "wb") as f:
        f.write(data)


def read_file(name):
    with open(name, "rb") as f:
        return f.read()


def gen_doc(seed, count, folder):
    rng = random.Random(seed)
    for i in range(count):
        ops, pool = [], []
        for _ in range(rng.randint(1, 8)):
            random_doc(rng, 0, pool, ops)
        write_file("%s/doc%d.ops" % (folder, i), ("\n".join(ops) + "\n").encode())
        write_file("%s/doc%d.tvss" % (folder, i), write_doc(ops, rng if i % 2 else None))


def check_doc(count, folder):
    for i in range(count):
        ops = read_file("%s/doc%d.ops" % (folder, i)).decode().split("\n")[:-1]
        ours = read_file("%s/ours%d.tvss" % (folder, i))
        try:
            if read_doc(ours, ops) != ops:
                print("doc%d: read back differently" % i)
        except (ValueError, IndexError, KeyError) as e:
            print("doc%d: unreadable: %s" % (i, e))
        if ours != write_doc(ops):
            print("doc%d: bytes differ" % i)


def gen_graph(seed, count, folder):
    rng = random.Random(seed)
    for i in range(count):
        ops, pool, objects = [], [], [0]
        doc_type = random_string(rng, pool)
        for _ in range(rng.randint(1, 8)):
            random_graph_value(rng, 0, pool, ops, objects)
        odd = i % 2 == 1
        version = rng.randrange(-(2**31), 2**31) if odd else GRAPH_VERSION
        header = "graph %s %d" % (doc_type.hex(), version)
        write_file("%s/graph%d.ops" % (folder, i), ("\n".join([header] + ops) + "\n").encode())
        write_file("%s/graph%d.tvss" % (folder, i), write_graph(doc_type, version, ops, rng if odd else None))


def check_graph(count, folder):
    for i in range(count):
        lines = read_file("%s/graph%d.ops" % (folder, i)).decode().split("\n")[:-1]
        _, type_hex, _ = lines[0].split(" ")
        ops = lines[1:]
        ours = read_file("%s/ours_graph%d.tvss" % (folder, i))
        try:
            doc_type, version, read = read_graph(ours, ops)
            if doc_type.hex() != type_hex or version != GRAPH_VERSION or read != ops:
                print("graph%d: read back differently" % i)
        except (ValueError, IndexError, KeyError) as e:
            print("graph%d: unreadable: %s" % (i, e))
        if ours != write_graph(bytes.fromhex(type_hex), GRAPH_VERSION, ops):
            print("graph%d: bytes differ" % i)


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "gen-doc":
        gen_doc(int(args[0]), int(args[1]), args[2])
    elif command == "check-doc":
        check_doc(int(args[0]), args[1])
    elif command == "gen-graph":
        gen_graph(int(args[0]), int(args[1]), args[2])
    elif command == "check-graph":
        check_graph(int(args[0]), args[1])
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
