"""Small raster library for the picture generator: shapes as signed distance
functions, an anti-aliased RGBA canvas with affine transforms, and a PNG codec.

Standard library only. Coordinates are pixels with y pointing down; a shape's
distance is negative inside. Every shape knows its bounding box so a fill only
visits the pixels that can be touched.
"""
import math
import struct
import zlib
from contextlib import contextmanager

BIG = 1e6


# ---------------------------------------------------------------- colours

def hexc(h, a=1.0):
    h = h.lstrip('#')
    c = (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0)
    return c if a == 1.0 else c + (a,)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def darker(c, k=0.82):
    return tuple(x * k for x in c[:3]) + tuple(c[3:])


def lighter(c, k=0.35):
    return tuple(x + (1 - x) * k for x in c[:3]) + tuple(c[3:])


def clamp01(v):
    return 0.0 if v < 0.0 else (1.0 if v > 1.0 else v)


def smoothstep(e0, e1, x):
    t = clamp01((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


# ---------------------------------------------------------------- shapes

class Shape:
    __slots__ = ('bb',)

    def d(self, x, y):
        raise NotImplementedError


class Circle(Shape):
    __slots__ = ('cx', 'cy', 'r')

    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r
        self.bb = (cx - r, cy - r, cx + r, cy + r)

    def d(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r


class Ellipse(Shape):
    """Close to exact near the edge, which is all anti-aliasing needs."""
    __slots__ = ('cx', 'cy', 'rx', 'ry')

    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.bb = (cx - rx, cy - ry, cx + rx, cy + ry)

    def d(self, x, y):
        px, py = (x - self.cx), (y - self.cy)
        k0 = math.hypot(px / self.rx, py / self.ry)
        k1 = math.hypot(px / (self.rx * self.rx), py / (self.ry * self.ry))
        if k1 < 1e-9:
            return -min(self.rx, self.ry)
        return k0 * (k0 - 1.0) / k1


class Box(Shape):
    """Rounded box from x0,y0 to x1,y1; r is one radius or (tl, tr, br, bl)."""
    __slots__ = ('cx', 'cy', 'hw', 'hh', 'rad')

    def __init__(self, x0, y0, x1, y1, r=0.0):
        self.cx, self.cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
        self.hw, self.hh = abs(x1 - x0) / 2.0, abs(y1 - y0) / 2.0
        if not isinstance(r, (tuple, list)):
            r = (r, r, r, r)
        m = min(self.hw, self.hh)
        self.rad = tuple(min(v, m) for v in r)
        self.bb = (min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1))

    def d(self, x, y):
        px, py = x - self.cx, y - self.cy
        tl, tr, br, bl = self.rad
        if px > 0:
            r = br if py > 0 else tr
        else:
            r = bl if py > 0 else tl
        qx = abs(px) - self.hw + r
        qy = abs(py) - self.hh + r
        if qx > 0 and qy > 0:
            return math.hypot(qx, qy) - r
        return max(qx, qy) - r


class Seg(Shape):
    """Capsule around the segment (x0,y0)-(x1,y1)."""
    __slots__ = ('x0', 'y0', 'dx', 'dy', 'l2', 'r')

    def __init__(self, x0, y0, x1, y1, r):
        self.x0, self.y0, self.r = x0, y0, r
        self.dx, self.dy = x1 - x0, y1 - y0
        self.l2 = self.dx * self.dx + self.dy * self.dy or 1e-12
        self.bb = (min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r)

    def d(self, x, y):
        px, py = x - self.x0, y - self.y0
        t = (px * self.dx + py * self.dy) / self.l2
        t = 0.0 if t < 0 else (1.0 if t > 1 else t)
        return math.hypot(px - self.dx * t, py - self.dy * t) - self.r


class Cone(Shape):
    """Capsule whose radius goes from r0 at (x0,y0) to r1 at (x1,y1)."""
    __slots__ = ('ax', 'ay', 'bx', 'by', 'r0', 'r1', 'l2', 'rr', 'a2', 'il2')

    def __init__(self, x0, y0, r0, x1, y1, r1):
        self.ax, self.ay, self.r0, self.r1 = x0, y0, r0, r1
        self.bx, self.by = x1 - x0, y1 - y0
        self.l2 = self.bx * self.bx + self.by * self.by
        self.rr = r0 - r1
        self.a2 = self.l2 - self.rr * self.rr
        self.il2 = 1.0 / self.l2
        m = max(r0, r1)
        self.bb = (min(x0, x1) - m, min(y0, y1) - m, max(x0, x1) + m, max(y0, y1) + m)

    def d(self, x, y):
        pax, pay = x - self.ax, y - self.ay
        bx, by, l2 = self.bx, self.by, self.l2
        yy = pax * bx + pay * by
        z = yy - l2
        qx, qy = pax * l2 - bx * yy, pay * l2 - by * yy
        x2 = qx * qx + qy * qy
        y2 = yy * yy * l2
        z2 = z * z * l2
        rr = self.rr
        k = (1 if rr > 0 else -1) * rr * rr * x2
        if (1 if z > 0 else -1) * self.a2 * z2 > k:
            return math.sqrt(x2 + z2) * self.il2 - self.r1
        if (1 if yy > 0 else -1) * self.a2 * y2 < k:
            return math.sqrt(x2 + y2) * self.il2 - self.r0
        return (math.sqrt(x2 * self.a2 * self.il2) + yy * rr) * self.il2 - self.r0


class Poly(Shape):
    """Exact distance to a closed polygon (any winding)."""
    __slots__ = ('pts',)

    def __init__(self, pts):
        self.pts = [(float(a), float(b)) for a, b in pts]
        xs = [p[0] for p in self.pts]
        ys = [p[1] for p in self.pts]
        self.bb = (min(xs), min(ys), max(xs), max(ys))

    def d(self, x, y):
        pts = self.pts
        n = len(pts)
        vx, vy = pts[0]
        best = (x - vx) ** 2 + (y - vy) ** 2
        s = 1.0
        j = n - 1
        for i in range(n):
            ix, iy = pts[i]
            jx, jy = pts[j]
            ex, ey = jx - ix, jy - iy
            wx, wy = x - ix, y - iy
            ee = ex * ex + ey * ey
            t = (wx * ex + wy * ey) / ee if ee > 0 else 0.0
            t = 0.0 if t < 0 else (1.0 if t > 1 else t)
            bx, by = wx - ex * t, wy - ey * t
            dd = bx * bx + by * by
            if dd < best:
                best = dd
            c1 = y >= iy
            c2 = y < jy
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(best)


class Line(Shape):
    """Stroke of width 2r along an open polyline (closed=True joins the ends)."""
    __slots__ = ('segs', 'r')

    def __init__(self, pts, r, closed=False):
        pts = [(float(a), float(b)) for a, b in pts]
        if closed:
            pts = pts + [pts[0]]
        self.r = r
        self.segs = []
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            dx, dy = bx - ax, by - ay
            self.segs.append((ax, ay, dx, dy, (dx * dx + dy * dy) or 1e-12))
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self.bb = (min(xs) - r, min(ys) - r, max(xs) + r, max(ys) + r)

    def d(self, x, y):
        best = BIG
        for ax, ay, dx, dy, l2 in self.segs:
            px, py = x - ax, y - ay
            t = (px * dx + py * dy) / l2
            t = 0.0 if t < 0 else (1.0 if t > 1 else t)
            qx, qy = px - dx * t, py - dy * t
            dd = qx * qx + qy * qy
            if dd < best:
                best = dd
        return math.sqrt(best) - self.r


class Ring(Shape):
    __slots__ = ('cx', 'cy', 'r', 'w')

    def __init__(self, cx, cy, r, w):
        self.cx, self.cy, self.r, self.w = cx, cy, r, w / 2.0
        e = r + self.w
        self.bb = (cx - e, cy - e, cx + e, cy + e)

    def d(self, x, y):
        return abs(math.hypot(x - self.cx, y - self.cy) - self.r) - self.w


class Plane(Shape):
    """Half plane: inside is where (p - p0) . n < 0; n need not be unit."""
    __slots__ = ('x0', 'y0', 'nx', 'ny')

    def __init__(self, x0, y0, nx, ny):
        ln = math.hypot(nx, ny)
        self.x0, self.y0, self.nx, self.ny = x0, y0, nx / ln, ny / ln
        self.bb = (-BIG, -BIG, BIG, BIG)

    def d(self, x, y):
        return (x - self.x0) * self.nx + (y - self.y0) * self.ny


def Above(y):
    return Plane(0, y, 0, 1)


def Below(y):
    return Plane(0, y, 0, -1)


def LeftOf(x):
    return Plane(x, 0, 1, 0)


def RightOf(x):
    return Plane(x, 0, -1, 0)


class Union(Shape):
    __slots__ = ('parts',)

    def __init__(self, *parts):
        self.parts = [p for p in parts if p is not None]
        self.bb = (min(p.bb[0] for p in self.parts), min(p.bb[1] for p in self.parts),
                   max(p.bb[2] for p in self.parts), max(p.bb[3] for p in self.parts))

    def d(self, x, y):
        return min(p.d(x, y) for p in self.parts)


class SmoothUnion(Shape):
    __slots__ = ('parts', 'k')

    def __init__(self, k, *parts):
        self.parts, self.k = parts, k
        self.bb = (min(p.bb[0] for p in parts), min(p.bb[1] for p in parts),
                   max(p.bb[2] for p in parts), max(p.bb[3] for p in parts))

    def d(self, x, y):
        k = self.k
        it = iter(self.parts)
        a = next(it).d(x, y)
        for p in it:
            b = p.d(x, y)
            h = clamp01(0.5 + 0.5 * (b - a) / k)
            a = b + (a - b) * h - k * h * (1 - h)
        return a


class Inter(Shape):
    __slots__ = ('parts',)

    def __init__(self, *parts):
        self.parts = parts
        self.bb = (max(p.bb[0] for p in parts), max(p.bb[1] for p in parts),
                   min(p.bb[2] for p in parts), min(p.bb[3] for p in parts))

    def d(self, x, y):
        return max(p.d(x, y) for p in self.parts)


class Sub(Shape):
    __slots__ = ('a', 'b')

    def __init__(self, a, *b):
        self.a = a
        self.b = b[0] if len(b) == 1 else Union(*b)
        self.bb = a.bb

    def d(self, x, y):
        return max(self.a.d(x, y), -self.b.d(x, y))


class Offset(Shape):
    """Grows the shape by k (shrinks when k < 0); also rounds its corners."""
    __slots__ = ('a', 'k')

    def __init__(self, a, k):
        self.a, self.k = a, k
        e = max(k, 0)
        self.bb = (a.bb[0] - e, a.bb[1] - e, a.bb[2] + e, a.bb[3] + e)

    def d(self, x, y):
        return self.a.d(x, y) - self.k


class Shell(Shape):
    """A band of width w centred on the shape's edge."""
    __slots__ = ('a', 'w')

    def __init__(self, a, w):
        self.a, self.w = a, w / 2.0
        e = self.w
        self.bb = (a.bb[0] - e, a.bb[1] - e, a.bb[2] + e, a.bb[3] + e)

    def d(self, x, y):
        return abs(self.a.d(x, y)) - self.w


class Move(Shape):
    __slots__ = ('a', 'dx', 'dy')

    def __init__(self, a, dx, dy):
        self.a, self.dx, self.dy = a, dx, dy
        self.bb = (a.bb[0] + dx, a.bb[1] + dy, a.bb[2] + dx, a.bb[3] + dy)

    def d(self, x, y):
        return self.a.d(x - self.dx, y - self.dy)


class Rot(Shape):
    """Turns a shape by deg degrees about (cx, cy); positive turns clockwise on screen."""
    __slots__ = ('a', 'cx', 'cy', 'c', 's')

    def __init__(self, a, deg, cx, cy):
        self.a, self.cx, self.cy = a, cx, cy
        t = math.radians(deg)
        self.c, self.s = math.cos(t), math.sin(t)
        x0, y0, x1, y1 = a.bb
        pts = [self._fwd(px, py) for px, py in ((x0, y0), (x1, y0), (x0, y1), (x1, y1))]
        self.bb = (min(p[0] for p in pts), min(p[1] for p in pts),
                   max(p[0] for p in pts), max(p[1] for p in pts))

    def _fwd(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        return (self.cx + dx * self.c - dy * self.s, self.cy + dx * self.s + dy * self.c)

    def d(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        return self.a.d(self.cx + dx * self.c + dy * self.s, self.cy - dx * self.s + dy * self.c)


class MirrorX(Shape):
    """The shape and its mirror image about the vertical line x = cx."""
    __slots__ = ('a', 'cx')

    def __init__(self, a, cx):
        self.a, self.cx = a, cx
        x0, y0, x1, y1 = a.bb
        m0, m1 = 2 * cx - x1, 2 * cx - x0
        self.bb = (min(x0, m0), y0, max(x1, m1), y1)

    def d(self, x, y):
        return min(self.a.d(x, y), self.a.d(2 * self.cx - x, y))


class Flip(Shape):
    """Only the mirror image about x = cx."""
    __slots__ = ('a', 'cx')

    def __init__(self, a, cx):
        self.a, self.cx = a, cx
        x0, y0, x1, y1 = a.bb
        self.bb = (2 * cx - x1, y0, 2 * cx - x0, y1)

    def d(self, x, y):
        return self.a.d(2 * self.cx - x, y)


def star_points(cx, cy, ro, ri, n=5, rot=0.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot - 90 + i * 180.0 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def Star(cx, cy, ro, ri, n=5, rot=0.0, round_=0.0):
    p = Poly(star_points(cx, cy, ro - round_, ri - round_, n, rot))
    return Offset(p, round_) if round_ else p


def arc_points(cx, cy, rx, ry, a0, a1, n=16):
    """Points on an ellipse arc, angles in degrees, 0 = right, 90 = down (screen)."""
    out = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def Arc(cx, cy, rx, ry, a0, a1, w, n=16):
    return Line(arc_points(cx, cy, rx, ry, a0, a1, n), w / 2.0)


# ---------------------------------------------------------------- canvas

class Canvas:
    """RGBA canvas, premultiplied floats. `ow` is the standard outline width in
    output pixels (outline widths given to fill and blob are design pixels where
    4 means standard); `T` maps local to pixel coordinates."""

    def __init__(self, w, h, bg=None, ow=4.0):
        self.w, self.h = w, h
        n = w * h
        if bg is None:
            self.R = [0.0] * n
            self.G = [0.0] * n
            self.B = [0.0] * n
            self.A = [0.0] * n
        else:
            self.R = [bg[0]] * n
            self.G = [bg[1]] * n
            self.B = [bg[2]] * n
            self.A = [1.0] * n
        self.T = (1.0, 0.0, 0.0, 0.0, 1.0, 0.0)
        self.ow = ow
        self.opaque = bg is not None

    @property
    def s(self):
        a, b, c, d, e, f = self.T
        return math.sqrt(abs(a * e - b * d))

    @property
    def px(self):
        """One output pixel in local units."""
        return 1.0 / self.s

    @contextmanager
    def at(self, tx=0.0, ty=0.0, rot=0.0, sc=1.0, pivot=(0.0, 0.0), flip=False):
        """Local frame: local point p lands at (tx,ty) + R(rot) * sc * (p - pivot)."""
        old = self.T
        a, b, c, d, e, f = old
        t = math.radians(rot)
        co, si = math.cos(t) * sc, math.sin(t) * sc
        fx = -1.0 if flip else 1.0
        # M = [[co*fx, -si], [si*fx, co]], offset = (tx,ty) - M*pivot
        m00, m01, m10, m11 = co * fx, -si, si * fx, co
        ox = tx - (m00 * pivot[0] + m01 * pivot[1])
        oy = ty - (m10 * pivot[0] + m11 * pivot[1])
        self.T = (a * m00 + b * m10, a * m01 + b * m11, a * ox + b * oy + c,
                  d * m00 + e * m10, d * m01 + e * m11, d * ox + e * oy + f)
        try:
            yield self
        finally:
            self.T = old

    def _pixel_box(self, bb, pad):
        a, b, c, d, e, f = self.T
        x0, y0, x1, y1 = bb
        x0, y0 = max(x0, -BIG / 10), max(y0, -BIG / 10)
        x1, y1 = min(x1, BIG / 10), min(y1, BIG / 10)
        xs, ys = [], []
        for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
            xs.append(a * x + b * y + c)
            ys.append(d * x + e * y + f)
        X0 = max(0, int(math.floor(min(xs) - pad)))
        Y0 = max(0, int(math.floor(min(ys) - pad)))
        X1 = min(self.w, int(math.ceil(max(xs) + pad)))
        Y1 = min(self.h, int(math.ceil(max(ys) + pad)))
        return X0, Y0, X1, Y1

    def fill(self, shape, col, ow=0.0, oc=None, alpha=1.0, soft=1.0):
        """Fills shape with col (rgb, rgba or a function (x, y) -> rgba of local
        coordinates); ow > 0 draws an inner outline of that many pixels in oc.
        soft widens the anti-aliasing ramp (pixels), for hazy shapes."""
        if oc is None:
            oc = INK
        ow = ow * self.ow / 4.0
        X0, Y0, X1, Y1 = self._pixel_box(shape.bb, 2 + soft)
        if X0 >= X1 or Y0 >= Y1:
            return
        a, b, c, d, e, f = self.T
        det = a * e - b * d
        ia, ib, id_, ie = e / det, -b / det, -d / det, a / det
        s = math.sqrt(abs(det))
        sd = shape.d
        fn = col if callable(col) else None
        if fn is None:
            cr, cg, cb = col[0], col[1], col[2]
            ca = col[3] if len(col) > 3 else 1.0
        orr, og, ob = oc[0], oc[1], oc[2]
        oa = oc[3] if len(oc) > 3 else 1.0
        R, G, B, A = self.R, self.G, self.B, self.A
        w = self.w
        inv_soft = 1.0 / soft
        for py in range(Y0, Y1):
            yy = py + 0.5 - f
            row = py * w
            lx = ia * (X0 + 0.5 - c) + ib * yy
            ly = id_ * (X0 + 0.5 - c) + ie * yy
            for px in range(X0, X1):
                dist = sd(lx, ly) * s
                cov = 0.5 - dist * inv_soft
                if cov > 0.0:
                    if cov > 1.0:
                        cov = 1.0
                    if fn is not None:
                        q = fn(lx, ly)
                        cr, cg, cb = q[0], q[1], q[2]
                        ca = q[3] if len(q) > 3 else 1.0
                    if ow > 0.0:
                        t = 0.5 - dist - ow
                        if t < 1.0:
                            if t < 0.0:
                                t = 0.0
                            r_ = orr + (cr - orr) * t
                            g_ = og + (cg - og) * t
                            b_ = ob + (cb - ob) * t
                            a_ = oa + (ca - oa) * t
                        else:
                            r_, g_, b_, a_ = cr, cg, cb, ca
                    else:
                        r_, g_, b_, a_ = cr, cg, cb, ca
                    sa = cov * a_ * alpha
                    if sa > 0.0:
                        i = row + px
                        k = 1.0 - sa
                        R[i] = r_ * sa + R[i] * k
                        G[i] = g_ * sa + G[i] * k
                        B[i] = b_ * sa + B[i] * k
                        A[i] = sa + A[i] * k
                lx += ia
                ly += id_

    def blob(self, shape, col, sh=None, ow=4.0, off=(-5.0, -5.0), hi=None, hi_shape=None, oc=None):
        """The house look: outlined fill, a darker crescent away from the light
        (upper left) and an optional soft highlight. ow is in design pixels:
        4 is the standard outline, scaled by the canvas's own outline width."""
        self.fill(shape, col, ow=ow, oc=oc)
        inner = Offset(shape, -ow * self.ow / 4.0 * self.px)
        if sh is not None:
            self.fill(Sub(inner, Move(shape, off[0], off[1])), sh)
        if hi is not None and hi_shape is not None:
            self.fill(Inter(inner, hi_shape), hi)

    @property
    def ol(self):
        """The standard outline width in local units."""
        return self.ow * self.px

    def line(self, shape, col=None):
        """A detail stroke in ink (or col); the shape is the stroke itself."""
        self.fill(shape, INK if col is None else col)

    def paste(self, other, x, y, alpha=1.0):
        """Composites another canvas with its top left at integer (x, y)."""
        for yy in range(other.h):
            ty = y + yy
            if ty < 0 or ty >= self.h:
                continue
            for xx in range(other.w):
                tx = x + xx
                if tx < 0 or tx >= self.w:
                    continue
                j = yy * other.w + xx
                sa = other.A[j] * alpha
                if sa <= 0:
                    continue
                i = ty * self.w + tx
                k = 1.0 - sa
                self.R[i] = other.R[j] * alpha + self.R[i] * k
                self.G[i] = other.G[j] * alpha + self.G[i] * k
                self.B[i] = other.B[j] * alpha + self.B[i] * k
                self.A[i] = sa + self.A[i] * k

    def flatten(self, col):
        """Every pixel becomes col, keeping its coverage (silhouettes)."""
        for i in range(self.w * self.h):
            a = self.A[i]
            self.R[i], self.G[i], self.B[i] = col[0] * a, col[1] * a, col[2] * a

    def to_rgba_bytes(self, dither=False):
        """Straight-alpha 8-bit rows; fully transparent pixels borrow a
        neighbour's colour so filtered edges do not darken."""
        w, h = self.w, self.h
        R, G, B, A = self.R, self.G, self.B, self.A
        n = w * h
        out_r = [0.0] * n
        out_g = [0.0] * n
        out_b = [0.0] * n
        for i in range(n):
            a = A[i]
            if a > 1e-6:
                out_r[i] = R[i] / a
                out_g[i] = G[i] / a
                out_b[i] = B[i] / a
        if not self.opaque:
            # one bleed pass: empty pixels take a covered neighbour's colour
            for i in range(n):
                if A[i] > 1e-6:
                    continue
                x = i % w
                for j in (i - 1 if x > 0 else -1, i + 1 if x < w - 1 else -1, i - w, i + w):
                    if 0 <= j < n and A[j] > 1e-6:
                        out_r[i], out_g[i], out_b[i] = out_r[j], out_g[j], out_b[j]
                        break
        bayer = (0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5)
        rows = []
        ch = 3 if self.opaque else 4
        for y in range(h):
            buf = bytearray(w * ch)
            base = y * w
            o = 0
            for x in range(w):
                i = base + x
                dv = ((bayer[(y & 3) * 4 + (x & 3)] + 0.5) / 16.0) if dither else 0.5
                r = int(out_r[i] * 255.0 + dv)
                g = int(out_g[i] * 255.0 + dv)
                b = int(out_b[i] * 255.0 + dv)
                buf[o] = 255 if r > 255 else (0 if r < 0 else r)
                buf[o + 1] = 255 if g > 255 else (0 if g < 0 else g)
                buf[o + 2] = 255 if b > 255 else (0 if b < 0 else b)
                if ch == 4:
                    a = int(A[i] * 255.0 + 0.5)
                    buf[o + 3] = 255 if a > 255 else (0 if a < 0 else a)
                o += ch
            rows.append(bytes(buf))
        return rows, ch


INK = hexc('#1d2433')


# ---------------------------------------------------------------- PNG

def _sub_bytes(cur, prev, mask_hi, mask_all):
    """Bytewise (cur - prev) mod 256 over a whole row at once (SWAR on big ints)."""
    x = int.from_bytes(cur, 'big')
    y = int.from_bytes(prev, 'big')
    z = ((x | mask_hi) - (y & (mask_all ^ mask_hi))) ^ ((x ^ (mask_all ^ y)) & mask_hi)
    return z.to_bytes(len(cur), 'big')


def write_png(path, w, h, rows, ch):
    """rows: list of byte rows (RGB when ch == 3, RGBA when 4). Up filter."""
    n = w * ch
    mask_hi = int.from_bytes(b'\x80' * n, 'big')
    mask_all = (1 << (8 * n)) - 1
    parts = []
    prev = None
    for r in rows:
        if prev is None:
            parts.append(b'\x00' + r)
        else:
            parts.append(b'\x02' + _sub_bytes(r, prev, mask_hi, mask_all))
        prev = r
    raw = b''.join(parts)

    def chunk(tag, data):
        c = struct.pack('>I', len(data)) + tag + data
        return c + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)

    color_type = 2 if ch == 3 else 6
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, color_type, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as fh:
        fh.write(png)


def read_png(path):
    """Returns (w, h, rgba bytes) for 8-bit RGB/RGBA/grey PNGs without interlace."""
    with open(path, 'rb') as fh:
        data = fh.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(path + ': not a PNG')
    pos = 8
    idat = []
    w = h = ct = 0
    while pos < len(data):
        ln, = struct.unpack('>I', data[pos:pos + 4])
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + ln]
        pos += 12 + ln
        if tag == b'IHDR':
            w, h, bd, ct, _, _, il = struct.unpack('>IIBBBBB', body)
            if bd != 8 or il != 0 or ct not in (0, 2, 4, 6):
                raise ValueError(path + ': unsupported PNG format')
        elif tag == b'IDAT':
            idat.append(body)
        elif tag == b'IEND':
            break
    ch = {0: 1, 2: 3, 4: 2, 6: 4}[ct]
    raw = zlib.decompress(b''.join(idat))
    stride = w * ch
    out = bytearray(w * h * 4)
    prev = bytearray(stride)
    p = 0
    for y in range(h):
        ft = raw[p]
        line = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        if ft == 1:
            for i in range(ch, stride):
                line[i] = (line[i] + line[i - ch]) & 255
        elif ft == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif ft == 3:
            for i in range(stride):
                left = line[i - ch] if i >= ch else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif ft == 4:
            for i in range(stride):
                a = line[i - ch] if i >= ch else 0
                b = prev[i]
                c = prev[i - ch] if i >= ch else 0
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pr = a if (pa <= pb and pa <= pc) else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
        o = y * w * 4
        for x in range(w):
            q = x * ch
            if ch == 4:
                out[o:o + 4] = line[q:q + 4]
            elif ch == 3:
                out[o:o + 3] = line[q:q + 3]
                out[o + 3] = 255
            elif ch == 2:
                out[o] = out[o + 1] = out[o + 2] = line[q]
                out[o + 3] = line[q + 1]
            else:
                out[o] = out[o + 1] = out[o + 2] = line[q]
                out[o + 3] = 255
            o += 4
        prev = line
    return w, h, bytes(out)
