#!/usr/bin/env python3
"""Generate Setup/res/setup.ico, the application icon of Quorvane Setup.

The emblem (a blue rounded square holding a white handheld device whose
cyan screen shows a downward arrow) is drawn procedurally at 48, 32 and
16 pixels, and stored as nine uncompressed DIB images:
4 bpp (16-colour VGA palette), 8 bpp (6x6x6 colour cube plus greys) and
32 bpp (anti-aliased, with alpha), each at 48x48, 32x32 and 16x16.

Uses the Python 3 standard library only; the output is byte-identical on
every run.  Rerun from the repository root with:

    python3 Setup/res/make_icon.py
    python3 Setup/res/make_icon.py --banner examples/demo/banner.ico
"""
import os
import struct

SIZES = (48, 32, 16)

VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
         (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
         (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
         (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
CUBE256 = ([(r * 51, g * 51, b * 51)
            for r in range(6) for g in range(6) for b in range(6)] +
           [(v, v, v) for v in (round(i * 255 / 41) for i in range(1, 41))])

BG_LIGHT, BG_DEEP = (36, 80, 228), (10, 28, 120)       # background gradient
SCREEN_TOP, SCREEN_LOW = (96, 212, 250), (52, 168, 236)
ARROW = (16, 40, 128)
BODY = (255, 255, 255)
BUTTON = (150, 170, 200)


def lerp(a, b, t):
    t = min(1.0, max(0.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def in_rrect(x, y, x0, y0, x1, y1, r):
    """Point inside the rounded rectangle [x0,x1] x [y0,y1], corner radius r."""
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    dx = max(x0 + r - x, 0.0, x - (x1 - r))
    dy = max(y0 + r - y, 0.0, y - (y1 - r))
    return dx * dx + dy * dy <= r * r


def geometry(s):
    """Shape positions for an s x s icon, with straight edges on pixel lines."""
    m = round(s / 24)
    dx0, dy0 = round(s * 0.28), round(s * 0.14)
    b = max(1, round(s * 0.05))
    sx0, sy0, sx1, sy1 = dx0 + b, dy0 + b, s - dx0 - b, round(s * 0.68)
    w, h = sx1 - sx0, sy1 - sy0
    shaft = max(1, round(w * 0.15))
    half = max(3, round(w * 0.4))               # arrow head: 45 degree sides
    tip = sy1 - max(1, round(h * 0.1))
    return dict(
        bg=(m, m, s - m, s - m, s * 0.19),
        body=(dx0, dy0, s - dx0, s - dy0, s * 0.07),
        screen=(sx0, sy0, sx1, sy1, s * 0.025),
        shaft=(s / 2 - shaft, sy0 + max(1, round(h * 0.12)), s / 2 + shaft, tip - half),
        head=(tip - half, half, tip),                       # top, half width, tip
        button=((sy1 + s - dy0) / 2, s * 0.05),
    )


def scene(x, y, s, g):
    """Colour of the point (x, y) of the picture, or None where transparent."""
    if not in_rrect(x, y, *g['bg']):
        return None
    colour = lerp(BG_LIGHT, BG_DEEP, (x + y) / (2 * s))
    if in_rrect(x, y, *g['body']):
        colour = BODY
        by, br = g['button']
        if (x - s / 2) ** 2 + (y - by) ** 2 <= br * br:
            colour = BUTTON
        _, sy0, _, sy1, _ = g['screen']
        if in_rrect(x, y, *g['screen']):
            colour = lerp(SCREEN_TOP, SCREEN_LOW, (y - sy0) / (sy1 - sy0))
            ax0, ay0, ax1, ay1 = g['shaft']
            top, half, tip = g['head']
            in_shaft = ax0 <= x <= ax1 and ay0 <= y <= ay1
            in_head = top <= y <= tip and abs(x - s / 2) <= half * (tip - y) / (tip - top)
            if in_shaft or in_head:
                colour = ARROW
    return colour


def render(s, n):
    """Rows (top first) of RGBA pixels, with n x n samples per pixel."""
    g = geometry(s)
    rows = []
    for py in range(s):
        row = []
        for px in range(s):
            acc, hits = [0.0, 0.0, 0.0], 0
            for j in range(n):
                for i in range(n):
                    c = scene(px + (i + 0.5) / n, py + (j + 0.5) / n, s, g)
                    if c is not None:
                        hits += 1
                        acc = [a + v for a, v in zip(acc, c)]
            if hits:
                row.append(tuple(round(a / hits) for a in acc) + (round(255 * hits / (n * n)),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def nearest(palette, rgb, cache={}):
    key = (id(palette), rgb)
    if key not in cache:
        cache[key] = min(range(len(palette)), key=lambda k: sum(
            (a - b) ** 2 for a, b in zip(palette[k], rgb)))
    return cache[key]


def pad4(data):
    return data + b'\0' * (-len(data) % 4)


def dib(s, bpp):
    """One icon image: BITMAPINFOHEADER, palette, XOR bitmap, AND mask."""
    if bpp == 4:
        rows, palette = render(s, 1), VGA16      # hard edges: no stray colours
    elif bpp == 8:
        rows, palette = render(s, 4), CUBE256
    else:
        rows, palette = render(s, 4), []
    opaque_at = 128 if palette else 1            # 32 bpp: transparent iff alpha 0
    xor, mask = b'', b''
    for row in reversed(rows):                   # DIBs are stored bottom-up
        if bpp == 32:
            line = b''.join(bytes((b, g, r, a)) for r, g, b, a in row)
        else:
            idx = [nearest(palette, p[:3]) if p[3] >= opaque_at else 0 for p in row]
            if bpp == 4:
                idx += [0] * (len(idx) % 2)
                line = bytes(idx[k] << 4 | idx[k + 1] for k in range(0, len(idx), 2))
            else:
                line = bytes(idx)
        xor += pad4(line)
        bits = [1 if p[3] < opaque_at else 0 for p in row] + [0] * 7
        mask += pad4(bytes(sum(bits[k + i] << (7 - i) for i in range(8))
                            for k in range(0, s, 8)))
    header = struct.pack('<IiiHHIIiiII', 40, s, 2 * s, 1, bpp, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    pal = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + pal + xor + mask


def main():
    import sys
    # "--banner PATH" writes a one-image 48 x 48 icon for the demo's pages.
    banner = len(sys.argv) == 3 and sys.argv[1] == '--banner'
    if banner:
        images = [(48, 32, dib(48, 32))]
    else:
        images = [(s, bpp, dib(s, bpp)) for bpp in (4, 8, 32) for s in SIZES]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, bpp, data in images:
        out += struct.pack('<BBBBHHII', s, s, 16 if bpp == 4 else 0, 0, 1, bpp,
                           len(data), offset)
        offset += len(data)
    out += b''.join(data for _, _, data in images)
    path = (sys.argv[2] if banner else
            os.path.join(os.path.dirname(os.path.abspath(__file__)), 'setup.ico'))
    with open(path, 'wb') as f:
        f.write(out)
    print('wrote %s (%d bytes)' % (path, len(out)))


if __name__ == '__main__':
    main()
