#!/usr/bin/env python3
"""Draws the program's artwork with nothing but the Python standard library.

Outputs (written next to this script, or into the folder given as the first
argument):

  appicon.ico  - one 64x64 32-bit BGRA image: a handheld EMG unit with two
                 electrode leads on a transparent background.
  picture.bmp  - a 778x271 24-bit banner: the handheld unit, its electrodes,
                 a Compact Flash card, a sensor clip, a small stimulator and a
                 stroked wordmark on a soft gradient.

Everything is rendered by a small polygon rasterizer onto a supersampled
canvas (premultiplied RGBA floats) and box-filtered down, so edges are
anti-aliased.  All randomness comes from a fixed-seed generator, so every run
produces identical bytes.
"""

import math
import os
import struct
import sys


# ---------------------------------------------------------------------------
# Colours and paints
# ---------------------------------------------------------------------------

def hexc(s, a=1.0):
    """'#rrggbb' -> (r, g, b, a) floats."""
    s = s.lstrip('#')
    return (int(s[0:2], 16) / 255.0, int(s[2:4], 16) / 255.0,
            int(s[4:6], 16) / 255.0, a)


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def _lut(stops, size=512):
    """Premultiplied colour table for a list of (t, colour) stops."""
    stops = sorted(stops, key=lambda s: s[0])
    out = []
    k = 0
    for i in range(size):
        t = i / (size - 1)
        while k < len(stops) - 2 and t > stops[k + 1][0]:
            k += 1
        t0, c0 = stops[k]
        t1, c1 = stops[min(k + 1, len(stops) - 1)]
        f = 0.0 if t1 <= t0 else min(1.0, max(0.0, (t - t0) / (t1 - t0)))
        r, g, b, a = mix(c0, c1, f)
        out.append((r * a, g * a, b * a, a))
    return out


class Solid:
    def __init__(self, colour):
        self.c = colour


class Linear:
    """Gradient along the line p0 -> p1."""

    def __init__(self, p0, p1, stops):
        self.x0, self.y0 = p0
        dx, dy = p1[0] - p0[0], p1[1] - p0[1]
        l2 = dx * dx + dy * dy or 1.0
        self.ux, self.uy = dx / l2, dy / l2
        self.lut = _lut(stops)

    def row(self, y, x0, dx, n):
        lut = self.lut
        top = len(lut) - 1
        t0 = ((x0 - self.x0) * self.ux + (y - self.y0) * self.uy) * top
        dt = dx * self.ux * top
        return [lut[0 if v < 0 else (top if v > top else int(v))]
                for v in (t0 + k * dt for k in range(n))]


class Radial:
    """Elliptical gradient: t = 0 at the centre, 1 at radius (rx, ry)."""

    def __init__(self, c, rx, ry, stops):
        self.cx, self.cy = c
        self.rx, self.ry = rx, ry
        self.lut = _lut(stops)

    def row(self, y, x0, dx, n):
        lut = self.lut
        top = len(lut) - 1
        ny = ((y - self.cy) / self.ry) ** 2
        cx, rx = self.cx, self.rx
        out = []
        for k in range(n):
            nx = (x0 + k * dx - cx) / rx
            v = math.sqrt(nx * nx + ny) * top
            out.append(lut[top if v > top else int(v)])
        return out


class SoftRect:
    """Blurred rounded rectangle, used for drop shadows."""

    def __init__(self, x0, y0, x1, y1, r, blur, colour):
        self.cx, self.cy = (x0 + x1) / 2, (y0 + y1) / 2
        self.hx, self.hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
        self.r, self.blur = r, blur
        cr, cg, cb, ca = colour
        self.lut = [(cr * a, cg * a, cb * a, a)
                    for a in (ca * self._fall(i / 255.0) for i in range(256))]

    @staticmethod
    def _fall(t):
        # t = 0 deep inside, 1 fully outside; smooth falloff.
        return 1.0 - t * t * (3 - 2 * t)

    def row(self, y, x0, dx, n):
        qy = abs(y - self.cy) - self.hy
        qy2 = qy if qy > 0 else 0.0
        inner_y = qy if qy < 0 else 0.0
        cx, hx, r, b = self.cx, self.hx, self.r, self.blur
        lut = self.lut
        out = []
        for k in range(n):
            qx = abs(x0 + k * dx - cx) - hx
            qx2 = qx if qx > 0 else 0.0
            d = math.sqrt(qx2 * qx2 + qy2 * qy2) + min(max(qx, inner_y), 0.0) - r
            t = (d + b) / (2 * b)
            out.append(lut[0 if t <= 0 else (255 if t >= 1 else int(t * 255))])
        return out


# ---------------------------------------------------------------------------
# Geometry helpers (all coordinates in output pixels, y pointing down)
# ---------------------------------------------------------------------------

def _area(c):
    s = 0.0
    n = len(c)
    for i in range(n):
        x0, y0 = c[i]
        x1, y1 = c[(i + 1) % n]
        s += x0 * y1 - x1 * y0
    return s / 2


def orient(c, positive=True):
    """Give a contour a fixed winding so that unions fill without gaps."""
    if (_area(c) >= 0) != positive:
        return c[::-1]
    return c


def _segs(r, quarter=False):
    n = max(8, int(r * 6.0))
    n = min(n, 160)
    return max(3, n // 4) if quarter else n


def circle(cx, cy, r):
    n = _segs(r)
    return [orient([(cx + r * math.cos(2 * math.pi * i / n),
                     cy + r * math.sin(2 * math.pi * i / n)) for i in range(n)])]


def rrect(x0, y0, x1, y1, r):
    r = max(0.0, min(r, (x1 - x0) / 2, (y1 - y0) / 2))
    if r <= 0:
        return [orient([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])]
    n = _segs(r, quarter=True)
    pts = []
    for cx, cy, a0 in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0),
                       (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for i in range(n + 1):
            a = math.radians(a0 + 90.0 * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return [orient(pts)]


def poly(pts):
    return [orient(list(pts))]


def ring(outer, inner):
    """Outer shape minus inner shape (inner gets opposite winding)."""
    return [orient(c) for c in outer] + [orient(c, False) for c in inner]


def bezier(p0, p1, p2, p3, n=48):
    pts = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        pts.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] +
                    3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] +
                    3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return pts


def stroke(pts, width, closed=False):
    """Thick polyline with round joins, as a union of same-winding pieces."""
    hw = width / 2
    out = []
    n = len(pts)
    last = n if closed else n - 1
    for i in range(last):
        (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
        dx, dy = x1 - x0, y1 - y0
        ln = math.hypot(dx, dy)
        if ln < 1e-9:
            continue
        nx, ny = -dy / ln * hw, dx / ln * hw
        out.append(orient([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny),
                           (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]))
    for x, y in pts:
        out += circle(x, y, hw)
    return out


def transform(contours, cx, cy, ang=0.0, dx=0.0, dy=0.0):
    """Rotate contours by ang (radians) about (cx, cy), then move them."""
    ca, sa = math.cos(ang), math.sin(ang)
    return [[(cx + (x - cx) * ca - (y - cy) * sa + dx,
              cy + (x - cx) * sa + (y - cy) * ca + dy) for x, y in c]
            for c in contours]


def arc_pts(cx, cy, r, a0, a1, n=None):
    n = n or max(6, int(abs(a1 - a0) * r * 1.5))
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / n),
             cy + r * math.sin(a0 + (a1 - a0) * i / n)) for i in range(n + 1)]


class Rng:
    """Small LCG so the drawn waveforms never depend on library versions."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def __call__(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 4294967296.0


def emg_trace(x0, x1, yb, amp, n, bursts, seed, floor=0.06):
    """Points of an EMG-like trace: a quiet baseline with spiky bursts.

    bursts holds (centre, width, height) in 0..1 units of the trace length.
    """
    rnd = Rng(seed)
    pts = []
    sign = 1
    for k in range(n + 1):
        t = k / n
        env = floor + sum(h * math.exp(-((t - c) / w) ** 2) for c, w, h in bursts)
        v = (0.35 + 0.65 * rnd()) * env * sign
        sign = -sign
        if k == 0 or k == n:
            v = 0.0
        pts.append((x0 + t * (x1 - x0), yb - v * amp))
    return pts


# ---------------------------------------------------------------------------
# Canvas
# ---------------------------------------------------------------------------

class Canvas:
    def __init__(self, w, h, ss):
        self.w, self.h, self.ss = w, h, ss
        self.W, self.H = w * ss, h * ss
        n = self.W * self.H
        self.R = [0.0] * n
        self.G = [0.0] * n
        self.B = [0.0] * n
        self.A = [0.0] * n

    def background(self, fn):
        """Opaque backdrop: fn(x, y) -> (r, g, b) evaluated once per pixel."""
        ss, W = self.ss, self.W
        for y in range(self.h):
            cols = [fn(x + 0.5, y + 0.5) for x in range(self.w)]
            rr = [c[0] for c in cols for _ in range(ss)]
            gg = [c[1] for c in cols for _ in range(ss)]
            bb = [c[2] for c in cols for _ in range(ss)]
            for j in range(y * ss, y * ss + ss):
                sl = slice(j * W, j * W + W)
                self.R[sl], self.G[sl], self.B[sl] = rr, gg, bb
                self.A[sl] = [1.0] * W

    def _spans(self, contours):
        """Yield (row, i0, i1) sample spans inside contours (non-zero rule)."""
        ss, W, H = self.ss, self.W, self.H
        buckets = {}
        for c in contours:
            n = len(c)
            for k in range(n):
                x0, y0 = c[k]
                x1, y1 = c[(k + 1) % n]
                if y0 == y1:
                    continue
                w = 1
                if y0 > y1:
                    x0, y0, x1, y1 = x1, y1, x0, y0
                    w = -1
                j0 = max(0, math.ceil(y0 * ss - 0.5))
                j1 = min(H - 1, math.ceil(y1 * ss - 0.5) - 1)
                if j0 > j1:
                    continue
                slope = (x1 - x0) / (y1 - y0)
                buckets.setdefault(j0, []).append((j1, x0, y0, slope, w))
        if not buckets:
            return
        active = []
        j = min(buckets)
        while True:
            if j in buckets:
                active += buckets.pop(j)
            active = [e for e in active if e[0] >= j]
            if not active:
                if not buckets:
                    return
                j = min(buckets)
                continue
            yc = (j + 0.5) / ss
            xs = sorted((x0 + (yc - y0) * s, w) for _, x0, y0, s, w in active)
            wind = 0
            start = 0.0
            for x, w in xs:
                prev = wind
                wind += w
                if prev == 0 and wind != 0:
                    start = x
                elif prev != 0 and wind == 0:
                    i0 = max(0, math.ceil(start * ss - 0.5))
                    i1 = min(W, math.ceil(x * ss - 0.5))
                    if i1 > i0:
                        yield j, i0, i1
            j += 1

    def fill(self, contours, paint, opacity=1.0):
        ss, W = self.ss, self.W
        R, G, B, A = self.R, self.G, self.B, self.A
        solid = isinstance(paint, Solid)
        if solid:
            r, g, b, a = paint.c
            a *= opacity
            pr, pg, pb, ia = r * a, g * a, b * a, 1.0 - a
        for j, i0, i1 in self._spans(contours):
            sl = slice(j * W + i0, j * W + i1)
            n = i1 - i0
            if solid:
                if a >= 1.0:
                    R[sl] = [pr] * n
                    G[sl] = [pg] * n
                    B[sl] = [pb] * n
                    A[sl] = [1.0] * n
                else:
                    R[sl] = [pr + v * ia for v in R[sl]]
                    G[sl] = [pg + v * ia for v in G[sl]]
                    B[sl] = [pb + v * ia for v in B[sl]]
                    A[sl] = [a + v * ia for v in A[sl]]
                continue
            cols = paint.row((j + 0.5) / ss, (i0 + 0.5) / ss, 1.0 / ss, n)
            if opacity != 1.0:
                cols = [(c0 * opacity, c1 * opacity, c2 * opacity, c3 * opacity)
                        for c0, c1, c2, c3 in cols]
            R[sl] = [c[0] + v * (1 - c[3]) for c, v in zip(cols, R[sl])]
            G[sl] = [c[1] + v * (1 - c[3]) for c, v in zip(cols, G[sl])]
            B[sl] = [c[2] + v * (1 - c[3]) for c, v in zip(cols, B[sl])]
            A[sl] = [c[3] + v * (1 - c[3]) for c, v in zip(cols, A[sl])]

    def resolve(self):
        """Box-filter down to output size; rows of (r, g, b, a) 0..255 ints,
        colour not premultiplied."""
        ss, W = self.ss, self.W
        k = 1.0 / (ss * ss)
        rows = []
        for y in range(self.h):
            chans = []
            for ch in (self.R, self.G, self.B, self.A):
                acc = None
                for j in range(y * ss, y * ss + ss):
                    line = ch[j * W:(j + 1) * W]
                    cols = list(map(sum, zip(*[line[o::ss] for o in range(ss)])))
                    acc = cols if acc is None else list(map(float.__add__, acc, cols))
                chans.append(acc)
            row = []
            for r, g, b, a in zip(*chans):
                a *= k
                if a <= 1e-6:
                    row.append((0, 0, 0, 0))
                    continue
                f = k / a
                row.append((_byte(r * f), _byte(g * f), _byte(b * f), _byte(a)))
            rows.append(row)
        return rows


def _byte(v):
    v = int(v * 255.0 + 0.5)
    return 0 if v < 0 else (255 if v > 255 else v)


# ---------------------------------------------------------------------------
# File writers
# ---------------------------------------------------------------------------

def write_bmp24(path, rows):
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) & ~3
    pad = b'\0' * (stride - w * 3)
    body = bytearray()
    for row in reversed(rows):                     # bottom-up
        for r, g, b, _ in row:
            body += bytes((b, g, r))
        body += pad
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(body), 0, 0, 14 + 40)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(body),
                       2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + bytes(body))


def write_ico32(path, rows):
    h, w = len(rows), len(rows[0])
    xor = bytearray()
    for row in reversed(rows):                     # bottom-up BGRA
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):                     # 1 = transparent pixel
        bits = bytearray(mask_stride)
        for x, px in enumerate(row):
            if px[3] == 0:
                bits[x >> 3] |= 0x80 >> (x & 7)
        mask += bits
    info = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 32, 0,
                       len(xor) + len(mask), 0, 0, 0, 0)
    image = info + bytes(xor) + bytes(mask)
    icondir = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', w & 0xFF, h & 0xFF, 0, 0, 1, 32,
                        len(image), 6 + 16)
    with open(path, 'wb') as f:
        f.write(icondir + entry + image)


# ---------------------------------------------------------------------------
# Palette
# ---------------------------------------------------------------------------

NAVY = hexc('#13293d')
NAVY2 = hexc('#0b1e2e')
SLATE = hexc('#2c4a63')
TEAL = hexc('#1f9ea3')
TEAL_L = hexc('#49c2bf')
TEAL_D = hexc('#11707c')
TEAL_E = hexc('#0c5663')
AQUA = hexc('#6ff5df')
BLUE = hexc('#2f7fc1')
BLUE_D = hexc('#1f5d93')
WHITE = hexc('#ffffff')
PAPER = hexc('#f4f8fa')
GREY = hexc('#c9d6de')
GREY_D = hexc('#8da2b0')
METAL_L = hexc('#e9eff2')
METAL_D = hexc('#7d919d')


# ---------------------------------------------------------------------------
# Drawings
# ---------------------------------------------------------------------------

def draw_handheld(cv, ox, oy, s, lod):
    """The main unit.  Designed in a 34 x 52 unit box at (ox, oy), scale s.

    lod 0 keeps only shapes that survive at icon size; lod 1 adds the finer
    details used in the banner.  Returns the positions of the two lead
    sockets in output pixels.
    """
    def X(u):
        return ox + u * s

    def Y(v):
        return oy + v * s

    def R(x0, y0, x1, y1, r):
        return rrect(X(x0), Y(y0), X(x1), Y(y1), r * s)

    def C(u, v, r):
        return circle(X(u), Y(v), r * s)

    # lead sockets on the top edge
    for u in (21.0, 27.5):
        cv.fill(R(u - 2.2, -2.6, u + 2.2, 1.0, 0.9), Solid(NAVY))
        if lod:
            cv.fill(R(u - 1.4, -2.2, u + 1.4, -1.2, 0.4), Solid(SLATE))

    # casing: dark rim, gradient face, soft top highlight
    cv.fill(R(0, 0, 34, 52, 7.5), Solid(TEAL_E))
    cv.fill(R(0.9, 0.9, 33.1, 51.1, 6.7),
            Linear((X(0), Y(0)), (X(34), Y(52)),
                   [(0.0, hexc('#5fd0cb')), (0.45, TEAL), (1.0, TEAL_D)]))
    cv.fill(R(1.6, 1.4, 32.4, 26, 6.2),
            Linear((0, Y(1.4)), (0, Y(26)),
                   [(0.0, hexc('#ffffff', 0.30)), (1.0, hexc('#ffffff', 0.0))]))
    if lod:
        # side grips
        for u0 in (0.9, 31.6):
            for k in range(5):
                v = 30.5 + k * 3.0
                cv.fill(R(u0, v, u0 + 1.5, v + 1.5, 0.7), Solid(TEAL_E), 0.55)

    # screen bezel and glass
    cv.fill(R(3.4, 4.6, 30.6, 27.4, 3.4), Solid(NAVY2))
    cv.fill(R(4.9, 6.1, 29.1, 25.9, 2.0),
            Linear((0, Y(6.1)), (0, Y(25.9)),
                   [(0.0, hexc('#1a4a63')), (1.0, hexc('#0c2536'))]))
    if lod:
        # faint grid
        for k in range(1, 6):
            u = 4.9 + k * (24.2 / 6)
            cv.fill(R(u - 0.05, 8.6, u + 0.05, 25.2, 0), Solid(hexc('#5fb8c8', 0.22)))
        for k in range(1, 4):
            v = 8.6 + k * (16.6 / 4)
            cv.fill(R(5.6, v - 0.05, 28.4, v + 0.05, 0), Solid(hexc('#5fb8c8', 0.22)))
        # status bar: battery and level meter
        cv.fill(R(24.0, 6.9, 27.6, 8.3, 0.25), Solid(hexc('#9fe9dc', 0.9)))
        cv.fill(R(27.6, 7.25, 28.0, 7.95, 0.1), Solid(hexc('#9fe9dc', 0.9)))
        cv.fill(R(24.25, 7.15, 26.6, 8.05, 0.15), Solid(hexc('#0f3346')))
        for k in range(4):
            h = 0.5 + k * 0.35
            cv.fill(R(6.0 + k * 0.9, 8.3 - h, 6.6 + k * 0.9, 8.3, 0.1),
                    Solid(hexc('#9fe9dc', 0.9)))
        # threshold line
        cv.fill(R(6.0, 12.45, 28.0, 12.6, 0), Solid(hexc('#ffc46b', 0.55)))
        trace = emg_trace(X(6.0), X(28.0), Y(18.5), 6.5 * s, 150,
                          [(0.30, 0.09, 1.0), (0.72, 0.10, 0.85)], seed=11)
        cv.fill(stroke(trace, 0.75 * s), Solid(hexc('#6ff5df', 0.25)))
        cv.fill(stroke(trace, 0.32 * s), Solid(AQUA))
    else:
        trace = emg_trace(X(6.6), X(27.4), Y(16.2), 7.2 * s, 18,
                          [(0.5, 0.2, 1.0)], seed=3, floor=0.03)
        cv.fill(stroke(trace, 1.05 * s), Solid(AQUA))
    # glass sheen
    cv.fill(poly([(X(4.9), Y(6.1)), (X(17), Y(6.1)), (X(11), Y(25.9)),
                  (X(4.9), Y(25.9))]),
            Solid(hexc('#ffffff', 0.05 if lod else 0.06)))

    # buttons: large centre key with two side keys
    cv.fill(C(17, 36.8, 5.4), Solid(TEAL_E))
    cv.fill(C(17, 36.6, 4.6),
            Linear((0, Y(32.0)), (0, Y(41.2)),
                   [(0.0, WHITE), (1.0, hexc('#cfe3e8'))]))
    for u in (7.0, 27.0):
        cv.fill(C(u, 36.8, 2.9), Solid(TEAL_E))
        cv.fill(C(u, 36.6, 2.3),
                Linear((0, Y(34.3)), (0, Y(38.9)),
                       [(0.0, hexc('#eaf6f7')), (1.0, hexc('#b9d6dc'))]))
    if lod:
        # symbols: play on the centre key, minus/plus on the sides
        cv.fill(poly([(X(15.6), Y(34.4)), (X(15.6), Y(38.8)), (X(19.2), Y(36.6))]),
                Solid(TEAL))
        cv.fill(R(5.8, 36.35, 8.2, 36.85, 0.2), Solid(TEAL_D))
        cv.fill(R(25.8, 36.35, 28.2, 36.85, 0.2), Solid(TEAL_D))
        cv.fill(R(26.75, 35.4, 27.25, 37.8, 0.2), Solid(TEAL_D))
        # speaker slots and status LED
        for k in range(3):
            v = 44.6 + k * 1.7
            cv.fill(R(12.5, v, 21.5, v + 0.7, 0.35), Solid(TEAL_E), 0.7)
        cv.fill(C(27.0, 46.3, 0.9), Solid(hexc('#7dffb0')))
        cv.fill(C(27.0, 46.3, 1.6), Solid(hexc('#7dffb0', 0.25)))
    else:
        cv.fill(R(11.5, 45.2, 22.5, 47.0, 0.9), Solid(TEAL_E), 0.8)

    return (X(21.0), Y(-2.6)), (X(27.5), Y(-2.6))


def draw_electrode(cv, cx, cy, r, lod):
    """Round adhesive electrode seen from above, with a centre snap."""
    if lod:
        cv.fill(circle(cx + r * 0.08, cy + r * 0.14, r * 1.08),
                Radial((cx + r * 0.08, cy + r * 0.14), r * 1.08, r * 1.08,
                       [(0.0, hexc('#13293d', 0.22)), (0.8, hexc('#13293d', 0.12)),
                        (1.0, hexc('#13293d', 0.0))]))
    cv.fill(circle(cx, cy, r), Solid(GREY_D))
    cv.fill(circle(cx, cy, r - max(0.9, r * 0.06)),
            Linear((cx - r, cy - r), (cx + r, cy + r),
                   [(0.0, WHITE), (1.0, hexc('#dde8ed'))]))
    cv.fill(circle(cx, cy, r * 0.62), Solid(hexc('#b8dcdf')))
    cv.fill(circle(cx, cy, r * 0.55),
            Radial((cx - r * 0.12, cy - r * 0.12), r * 0.6, r * 0.6,
                   [(0.0, hexc('#e1f4f3')), (1.0, hexc('#b3d8dc'))]))
    cv.fill(circle(cx, cy, r * 0.27), Solid(METAL_D))
    cv.fill(circle(cx, cy, r * 0.22),
            Radial((cx - r * 0.07, cy - r * 0.07), r * 0.26, r * 0.26,
                   [(0.0, METAL_L), (1.0, hexc('#9fb1bb'))]))


def draw_lead(cv, pts, width, colour, lod):
    """Cable with a darker edge and a thin highlight along its upper side."""
    dark = mix(colour, NAVY2, 0.45)
    cv.fill(stroke(pts, width), Solid(dark))
    cv.fill(stroke(pts, width * 0.68), Solid(colour))
    if lod:
        hi = [(x - width * 0.12, y - width * 0.14) for x, y in pts]
        cv.fill(stroke(hi, width * 0.22), Solid(hexc('#ffffff', 0.35)))


# ---------------------------------------------------------------------------
# Icon
# ---------------------------------------------------------------------------

def make_icon():
    cv = Canvas(64, 64, 6)
    ox, oy = 3.5, 10.0
    s1, s2 = (ox + 21.0, oy - 2.0), (ox + 27.5, oy - 2.0)
    pad1, pad2 = (53.8, 22.5), (52.6, 48.5)
    draw_electrode(cv, pad1[0], pad1[1], 7.6, 0)
    draw_electrode(cv, pad2[0], pad2[1], 7.6, 0)
    # leads nest without crossing: the outer one runs to the upper pad
    draw_lead(cv, bezier(s1, (s1[0], -3.0), (pad1[0] - 1, 1.0), pad1, 40),
              2.4, SLATE, 0)
    draw_lead(cv, bezier(s2, (s2[0] + 2, 4.5), (43.0, 25.0), pad2, 40),
              2.4, BLUE, 0)
    for p, col in ((pad1, SLATE), (pad2, BLUE)):
        cv.fill(circle(p[0], p[1], 2.2), Solid(mix(col, NAVY2, 0.45)))
        cv.fill(circle(p[0] - 0.3, p[1] - 0.3, 1.3), Solid(mix(col, WHITE, 0.25)))
    draw_handheld(cv, ox, oy, 1.0, 0)
    return cv.resolve()


# ---------------------------------------------------------------------------
# Banner
# ---------------------------------------------------------------------------

def wordmark_strokes(text, x, y, cap, gap):
    """Polylines of a rounded geometric capital alphabet (the letters used).

    Each glyph is drawn in a unit box (0..w, 0..1, y down) and scaled by cap.
    Returns (list of polylines, end x).
    """
    def O(w):
        return [arc_pts(w / 2, 0.5, 0.5, 0, 2 * math.pi, 64)]

    glyphs = {
        'T': (0.66, [[(0, 0), (0.66, 0)], [(0.33, 0), (0.33, 1)]]),
        'E': (0.52, [[(0.52, 0), (0, 0), (0, 1), (0.52, 1)], [(0, 0.5), (0.44, 0.5)]]),
        'N': (0.68, [[(0, 1), (0, 0), (0.68, 1), (0.68, 0)]]),
        'V': (0.72, [[(0, 0), (0.36, 1), (0.72, 0)]]),
        'O': (1.0, O(1.0)),
        'R': (0.58, [[(0, 1), (0, 0), (0.30, 0)] +
                     arc_pts(0.30, 0.25, 0.25, -math.pi / 2, math.pi / 2, 24) +
                     [(0, 0.5)], [(0.26, 0.5), (0.58, 1)]]),
        'A': (0.74, [[(0, 1), (0.37, 0), (0.74, 1)], [(0.125, 0.66), (0.615, 0.66)]]),
        'X': (0.66, [[(0, 0), (0.66, 1)], [(0.66, 0), (0, 1)]]),
    }
    lines = []
    cx = x
    for ch in text:
        if ch == ' ':
            cx += cap * 0.42
            continue
        w, strokes = glyphs[ch]
        for st in strokes:
            lines.append([(cx + px * cap, y + py * cap) for px, py in st])
        cx += w * cap + gap
    return lines, cx - gap


def word_width(text, cap, gap):
    return wordmark_strokes(text, 0, 0, cap, gap)[1]


def draw_cf_card(cv, x, y, w, h, ang):
    cx, cy = x + w / 2, y + h / 2

    def T(c):
        return transform(c, cx, cy, ang)

    cv.fill(T(rrect(x - 6, y - 6, x + w + 12, y + h + 14, 12)),
            SoftRect(x + 3, y + 6, x + w + 3, y + h + 6, 5, 7, hexc('#13293d', 0.30)))
    # body with a bevelled edge
    cv.fill(T(rrect(x, y, x + w, y + h, 4)), Solid(hexc('#1c3246')))
    cv.fill(T(rrect(x + 1.2, y + 1.2, x + w - 1.2, y + h - 1.2, 3.2)),
            Linear((x, y), (x + w, y + h),
                   [(0.0, hexc('#4a6a84')), (1.0, hexc('#2a4359'))]))
    # connector strip with two rows of pin holes
    cv.fill(T(rrect(x + 4, y + 4, x + w - 4, y + 13, 2)), Solid(hexc('#22394e')))
    n = 25
    for row, ry in enumerate((y + 6.6, y + 10.4)):
        for k in range(n):
            px = x + 7 + (w - 14) * (k + 0.5 * row) / (n - 0.5)
            cv.fill(T(circle(px, ry, 0.75)), Solid(hexc('#0a1622')))
    # label
    lx0, ly0, lx1, ly1 = x + 6, y + 18, x + w - 6, y + h - 7
    cv.fill(T(rrect(lx0, ly0, lx1, ly1, 3)),
            Linear((lx0, ly0), (lx1, ly1),
                   [(0.0, hexc('#3cc0bc')), (1.0, hexc('#2384b5'))]))
    cv.fill(T(rrect(lx0, ly0, lx1, ly0 + (ly1 - ly0) * 0.45, 3)),
            Solid(hexc('#ffffff', 0.12)))
    # label artwork: a trace and a capacity bar
    tr = emg_trace(lx0 + 6, lx1 - 6, ly0 + (ly1 - ly0) * 0.42, 10, 40,
                   [(0.5, 0.18, 1.0)], seed=5, floor=0.05)
    cv.fill(T(stroke(tr, 1.5)), Solid(hexc('#ffffff', 0.95)))
    by = ly1 - 9
    cv.fill(T(rrect(lx0 + 6, by, lx1 - 6, by + 3.2, 1.6)), Solid(hexc('#ffffff', 0.35)))
    cv.fill(T(rrect(lx0 + 6, by, lx0 + 6 + (lx1 - lx0 - 12) * 0.62, by + 3.2, 1.6)),
            Solid(hexc('#ffffff', 0.95)))
    # small side grip notches
    for k in range(4):
        gy = y + h - 10 - k * 4.0
        cv.fill(T(rrect(x + w - 3.2, gy, x + w - 1.4, gy + 2.0, 0.8)),
                Solid(hexc('#1c3246')))


def draw_sensor_clip(cv, x, y, s):
    """Spring-loaded sensor clip seen from the side (a 100 x 70 unit box).

    Two arms pivot on a coil spring; the front jaws stand slightly open and
    carry soft pads, the lower one with a round sensor contact.
    """
    def P(u, v):
        return (x + u * s, y + v * s)

    def R(u0, v0, u1, v1, r):
        return rrect(x + u0 * s, y + v0 * s, x + u1 * s, y + v1 * s, r * s)

    hx, hy = P(24, 37)
    up, down = -0.15, 0.03

    def U(c):
        return transform(c, hx, hy, up)

    def D(c):
        return transform(c, hx, hy, down)

    cv.fill(rrect(x - 14 * s, y + 6 * s, x + 112 * s, y + 84 * s, 20 * s),
            SoftRect(x + 2 * s, y + 30 * s, x + 100 * s, y + 66 * s, 14 * s, 9,
                     hexc('#13293d', 0.30)))
    # lower arm
    cv.fill(D(R(0, 39, 98, 57, 8)), Solid(hexc('#1c3246')))
    cv.fill(D(R(1.2, 40.2, 96.8, 55.8, 7)),
            Linear(P(0, 39), P(0, 57), [(0.0, hexc('#55758f')), (1.0, hexc('#2a4359'))]))
    cv.fill(D(R(1.2, 40.2, 96.8, 44.0, 2)), Solid(hexc('#ffffff', 0.10)))
    cv.fill(D(R(46, 35.6, 94, 40.6, 2.5)), Solid(hexc('#9fb4c2')))
    cv.fill(D(R(47, 36.2, 93, 39.4, 1.8)), Solid(hexc('#d3e0e7')))
    cv.fill(D(R(62, 34.4, 78, 36.6, 1.1)), Solid(hexc('#8fa3ae')))
    # upper arm with accent band and indicator
    cv.fill(U(R(46, 34.4, 94, 39.4, 2.5)), Solid(hexc('#9fb4c2')))
    cv.fill(U(R(47, 35.0, 93, 38.2, 1.8)), Solid(hexc('#d3e0e7')))
    cv.fill(U(R(0, 17, 98, 35.5, 9)), Solid(hexc('#8aa2b0')))
    cv.fill(U(R(1.2, 18.2, 96.8, 34.3, 8)),
            Linear(P(0, 14), P(0, 34), [(0.0, WHITE), (1.0, hexc('#d5e2e9'))]))
    cv.fill(U(R(40, 23, 88, 29.5, 3.25)),
            Linear(P(40, 0), P(88, 0), [(0.0, TEAL_L), (1.0, BLUE)]))
    cv.fill(U(circle(*P(80, 26.25), 1.8 * s)), Solid(hexc('#eafff8')))
    for k in range(3):
        u = 6 + k * 4.2
        cv.fill(U(R(u, 21, u + 1.8, 31, 0.9)), Solid(hexc('#a9bcc8')))
    # coil spring at the pivot
    cv.fill(circle(hx, hy, 8.4 * s), Solid(hexc('#5d717d')))
    cv.fill(circle(hx, hy, 7.2 * s),
            Radial((hx - 2 * s, hy - 2 * s), 8 * s, 8 * s,
                   [(0.0, METAL_L), (1.0, hexc('#8fa3ae'))]))
    cv.fill(ring(circle(hx, hy, 5.0 * s), circle(hx, hy, 4.0 * s)),
            Solid(hexc('#6c808c')))
    cv.fill(circle(hx, hy, 2.2 * s), Solid(hexc('#4d606b')))
    cv.fill(circle(hx - 0.6 * s, hy - 0.6 * s, 1.0 * s), Solid(METAL_L))


def draw_stimulator(cv, x, y, w, h):
    """Small two-channel stimulator: white casing, blue trim, two dials."""
    cv.fill(rrect(x - 10, y - 4, x + w + 16, y + h + 18, 20),
            SoftRect(x + 3, y + 6, x + w + 3, y + h + 6, 12, 9, hexc('#13293d', 0.32)))
    # output sockets
    for u in (0.34, 0.66):
        sx = x + w * u
        cv.fill(rrect(sx - 6, y - 6, sx + 6, y + 4, 2.5), Solid(hexc('#1c3246')))
        cv.fill(rrect(sx - 4, y - 5, sx + 4, y - 2, 1.2), Solid(hexc('#3b5872')))
    # casing
    cv.fill(rrect(x, y, x + w, y + h, 13), Solid(hexc('#9cb2bf')))
    cv.fill(rrect(x + 1.3, y + 1.3, x + w - 1.3, y + h - 1.3, 11.8),
            Linear((x, y), (x + w, y + h),
                   [(0.0, WHITE), (0.6, hexc('#eef3f6')), (1.0, hexc('#d3dee5'))]))
    # blue trim band on the lower half
    cv.fill(rrect(x + 1.3, y + h * 0.56, x + w - 1.3, y + h - 1.3, 11.8),
            Linear((x, y + h * 0.56), (x + w, y + h),
                   [(0.0, hexc('#3a8fd0')), (1.0, BLUE_D)]))
    cv.fill(rrect(x + 1.3, y + h * 0.56, x + w - 1.3, y + h * 0.56 + 1.2, 0),
            Solid(hexc('#ffffff', 0.35)))
    # display with two channel bars
    sx0, sy0, sx1, sy1 = x + 9, y + 12, x + w - 9, y + h * 0.44
    cv.fill(rrect(sx0 - 2, sy0 - 2, sx1 + 2, sy1 + 2, 4), Solid(NAVY2))
    cv.fill(rrect(sx0, sy0, sx1, sy1, 2.5),
            Linear((0, sy0), (0, sy1), [(0.0, hexc('#1a4a63')), (1.0, hexc('#0c2536'))]))
    bw = (sx1 - sx0 - 12)
    for ch, (lvl, col) in enumerate(((0.70, AQUA), (0.45, hexc('#8fd3ff')))):
        by = sy0 + 7 + ch * ((sy1 - sy0 - 14) / 2 + 2)
        segs = 8
        for k in range(segs):
            bx = sx0 + 6 + k * bw / segs
            on = k < round(lvl * segs)
            cv.fill(rrect(bx, by, bx + bw / segs - 1.6, by + 8, 1.0),
                    Solid(col if on else hexc('#5fb8c8', 0.18)))
    # two dials
    for u in (0.29, 0.71):
        dx, dy, r = x + w * u, y + h * 0.71, w * 0.16
        cv.fill(circle(dx, dy + 1.2, r + 1.6), Solid(hexc('#163e63')))
        cv.fill(circle(dx, dy, r),
                Linear((dx, dy - r), (dx, dy + r), [(0.0, WHITE), (1.0, hexc('#c5d4dd'))]))
        cv.fill(circle(dx, dy, r * 0.68),
                Linear((dx, dy + r), (dx, dy - r), [(0.0, WHITE), (1.0, hexc('#d8e3e9'))]))
        a = -math.pi / 2 + (0.6 if u < 0.5 else -0.35)
        cv.fill(stroke([(dx + math.cos(a) * r * 0.25, dy + math.sin(a) * r * 0.25),
                        (dx + math.cos(a) * r * 0.6, dy + math.sin(a) * r * 0.6)], 2.0),
                Solid(BLUE_D))
    # power LED
    cv.fill(circle(x + w / 2, y + h * 0.9, 2.0), Solid(hexc('#7dffb0')))
    cv.fill(circle(x + w / 2, y + h * 0.9, 3.6), Solid(hexc('#7dffb0', 0.3)))


def make_banner():
    W, H = 778, 271
    cv = Canvas(W, H, 4)

    def bg(x, y):
        # soft diagonal wash with a light glow behind the main unit
        t = (x / W) * 0.55 + (y / H) * 0.45
        c = mix(hexc('#f6fbfc'), hexc('#d3e7ee'), t)
        dx, dy = (x - 190) / 260.0, (y - 120) / 190.0
        g = max(0.0, 1.0 - (dx * dx + dy * dy)) ** 2 * 0.55
        return mix(c, WHITE, g)

    cv.background(bg)

    # gentle waves across the bottom
    def wave(yb, amp, ph, k):
        pts = [(x, yb + amp * math.sin(x / W * math.pi * k + ph))
               for x in range(-4, W + 8, 4)]
        return poly(pts + [(W + 8, H + 8), (-4, H + 8)])

    cv.fill(wave(206, 10, 0.6, 1.6), Solid(hexc('#9fd3da', 0.22)))
    cv.fill(wave(224, 8, 2.2, 2.1), Solid(hexc('#6fb7cc', 0.18)))
    cv.fill(wave(242, 6, 4.0, 1.3), Solid(hexc('#4a9fbf', 0.14)))

    # wordmark
    cap, gap, lw = 25.0, 7.0, 5.0
    w1 = word_width('TENVORA', cap, gap)
    w2 = word_width('ORVEXA', cap, gap)
    space = cap * 0.62
    total = w1 + space + w2
    wx = 548 - total / 2
    wy = 44.0
    l1, e1 = wordmark_strokes('TENVORA', wx, wy, cap, gap)
    l2, _ = wordmark_strokes('ORVEXA', e1 + space, wy, cap, gap)
    sh = []
    for ln in l1 + l2:
        sh += stroke([(px + 0.8, py + 1.4) for px, py in ln], lw)
    cv.fill(sh, Solid(hexc('#13293d', 0.10)))
    cv.fill(sum((stroke(ln, lw) for ln in l1), []), Solid(NAVY))
    cv.fill(sum((stroke(ln, lw) for ln in l2), []), Solid(TEAL))
    # underline with a small burst in its middle
    ry = wy + cap + 17
    mid = 548
    cv.fill(stroke([(wx, ry), (mid - 34, ry)], 1.6), Solid(hexc('#2c4a63', 0.35)))
    cv.fill(stroke([(mid + 34, ry), (wx + total, ry)], 1.6), Solid(hexc('#2c4a63', 0.35)))
    tr = emg_trace(mid - 34, mid + 34, ry, 18, 34, [(0.5, 0.2, 1.0)], seed=21, floor=0.0)
    cv.fill(stroke(tr, 1.6), Solid(TEAL))

    # main unit and its leads
    s = 4.25
    ox, oy = 98.0, 29.0
    bw, bh = 34 * s, 52 * s
    cv.fill(rrect(ox - 16, oy - 8, ox + bw + 24, oy + bh + 26, 40),
            SoftRect(ox + 6, oy + 10, ox + bw + 6, oy + bh + 10, 7.5 * s, 14,
                     hexc('#13293d', 0.30)))
    s1 = (ox + 21.0 * s, oy - 2.0 * s)
    s2 = (ox + 27.5 * s, oy - 2.0 * s)
    pad1, pad2 = (296.0, 168.0), (352.0, 214.0)
    # the outer lead (left socket) runs to the farther pad so they never cross
    lead1 = bezier(s1, (s1[0], -4.0), (pad2[0] + 8, 8.0), pad2, 90)
    lead2 = bezier(s2, (s2[0] + 2, 6.0), (pad1[0] + 6, 30.0), pad1, 90)
    draw_electrode(cv, pad1[0], pad1[1], 25, 1)
    draw_electrode(cv, pad2[0], pad2[1], 25, 1)
    draw_lead(cv, lead1, 5.4, SLATE, 1)
    draw_lead(cv, lead2, 5.4, BLUE, 1)
    for p, col in ((pad2, SLATE), (pad1, BLUE)):
        cv.fill(circle(p[0], p[1], 6.2), Solid(mix(col, NAVY2, 0.45)))
        cv.fill(circle(p[0], p[1], 5.0),
                Radial((p[0] - 1.5, p[1] - 1.5), 5.5, 5.5,
                       [(0.0, mix(col, WHITE, 0.35)), (1.0, col)]))
    draw_handheld(cv, ox, oy, s, 1)

    # companion products
    draw_cf_card(cv, 414, 134, 84, 70, -0.10)
    draw_sensor_clip(cv, 528, 144, 1.0)
    draw_stimulator(cv, 660, 112, 66, 120)
    return cv.resolve()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else here
    os.makedirs(out, exist_ok=True)
    write_ico32(os.path.join(out, 'appicon.ico'), make_icon())
    write_bmp24(os.path.join(out, 'picture.bmp'), make_banner())


if __name__ == '__main__':
    main()
