# An independent reader and writer of resource archives for the tests.
#   quintash.py make FILE VERSION   writes an archive with a plain, an xz and an empty entry
#   quintash.py dump FILE           prints each entry as "name<TAB>content in hex", checking digests
import hashlib
import lzma
import struct
import sys

ENTRIES = [("plain.txt", b"plain bytes\n", False),
           ("maps/packed", bytes(range(256)) * 40, True),
           ("empty", b"", False)]


def make(path, version):
    header = b"quintash archive" if version < 0 else b"tavrenk archive\0" + struct.pack("<i", version)
    body, records = bytearray(header), []
    for name, content, packed in ENTRIES:
        stored = lzma.compress(content, format=lzma.FORMAT_XZ) if packed and version >= 0 else content
        record = struct.pack("<I", len(name)) + name.encode()
        record += struct.pack("<III", len(body), len(stored), len(content))
        if version >= 0:
            record += struct.pack("<I", 1 if stored is not content else 0)
        if version >= 1:
            record += hashlib.sha512(stored).digest()
        records.append(record)
        body += stored
    directory = len(body)
    body += struct.pack("<i", len(records)) + b"".join(records)
    body += struct.pack("<II", directory, 0)
    open(path, "wb").write(body)


def dump(path):
    data = open(path, "rb").read()
    version, pos = -1, 16
    if data[:16] == b"tavrenk archive\0":
        version, = struct.unpack_from("<i", data, 16)
    directory, base = struct.unpack_from("<II", data, len(data) - 8)
    pos = base + directory
    count, = struct.unpack_from("<i", data, pos)
    pos += 4
    for _ in range(count):
        n, = struct.unpack_from("<I", data, pos)
        name = data[pos + 4:pos + 4 + n].decode()
        pos += 4 + n
        offset, stored_size, size = struct.unpack_from("<III", data, pos)
        pos += 12
        packed = 0
        if version >= 0:
            packed, = struct.unpack_from("<I", data, pos)
            pos += 4
        stored = data[base + offset:base + offset + stored_size]
        if version >= 1:
            if hashlib.sha512(stored).digest() != data[pos:pos + 64]:
                raise SystemExit("bad digest for " + name)
            pos += 64
        content = lzma.decompress(stored, format=lzma.FORMAT_XZ) if packed else stored
        if len(content) != size:
            raise SystemExit("bad size for " + name)
        print(name + "\t" + content.hex())


if sys.argv[1] == "make":
    make(sys.argv[2], int(sys.argv[3]))
else:
    dump(sys.argv[2])
