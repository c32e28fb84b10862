# Reads a picture bank of back-to-back t5p images and prints one line per
# picture: number, width, height, transparent pixels, mean luminance (0..1),
# top-bottom symmetric (0/1), left-right symmetric (0/1), lowest 5-bit channel
# value among opaque pixels. Fails when the bank is not exactly whole images.
import struct, sys

data = open(sys.argv[1], 'rb').read()
pos = n = 0
while pos < len(data):
    if data[pos:pos + 4] != b't5p\0' or data[pos + 4:pos + 12] != bytes(8):
        sys.exit('bad header at byte %d' % pos)
    w, h = struct.unpack('>HH', data[pos + 12:pos + 16])
    pos += 16
    px = struct.unpack('<%dH' % (w * h), data[pos:pos + 2 * w * h])
    if len(px) != w * h:
        sys.exit('short image %d' % n)
    pos += 2 * w * h
    rows = [px[y * w:(y + 1) * w] for y in range(h)]
    clear = sum(1 for v in px if v & 0x8000)
    solid = [v for v in px if not v & 0x8000]
    lum = sum(0.299 * (v >> 10 & 31) + 0.587 * (v >> 5 & 31) + 0.114 * (v & 31) for v in solid) / 31 / max(1, len(solid))
    low = min((min(v >> 10 & 31, v >> 5 & 31, v & 31) for v in solid), default=0)
    tb = int(rows == rows[::-1])
    lr = int(all(r == r[::-1] for r in rows))
    print(n, w, h, clear, '%.4f' % lum, tb, lr, low)
    n += 1
