# A jointed cartoon figure: a pose (joint angles) becomes joint positions in
# a 200 x 390 cell, and the body is painted part by part with ink outlines at
# four times the cell's size. Everything faces right; opponents are mirrored.
import math

from PIL import Image, ImageDraw

SCALE = 4
CELL_W, CELL_H = 200, 390
GROUND = 381
INK_W = 2.4


def down(a):
    r = math.radians(a)
    return math.sin(r), math.cos(r)


def up(a):
    r = math.radians(a)
    return math.sin(r), -math.cos(r)


def add(p, v, k=1.0):
    return p[0] + v[0] * k, p[1] + v[1] * k


def lerp(a, b, t):
    return a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c[:3])


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


class Painter:
    """Draws in cell units onto an RGBA canvas SCALE times the cell."""

    def __init__(self, ink):
        self.img = Image.new("RGBA", (CELL_W * SCALE, CELL_H * SCALE), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)
        self.ink = ink
        self.dx = 0.0

    def _p(self, p):
        return ((p[0] + self.dx) * SCALE, p[1] * SCALE)

    def capsule(self, a, b, w, fill, ink=True):
        if ink:
            self._capsule(a, b, w + 2 * INK_W, self.ink)
        self._capsule(a, b, w, fill)

    def _capsule(self, a, b, w, fill):
        pa, pb = self._p(a), self._p(b)
        r = w * SCALE / 2
        self.d.line([pa, pb], fill=fill, width=max(1, int(round(w * SCALE))))
        for q in (pa, pb):
            self.d.ellipse([q[0] - r, q[1] - r, q[0] + r, q[1] + r], fill=fill)

    def limb(self, a, b, w, fill, ink=True):
        """A capsule with a lit side, for arms and legs."""
        if ink:
            self._capsule(a, b, w + 2 * INK_W, self.ink)
        self._capsule(a, b, w, shade(fill, 0.78))
        vx, vy = b[0] - a[0], b[1] - a[1]
        n = math.hypot(vx, vy) or 1.0
        off = (vy / n * w * 0.12, -vx / n * w * 0.12)
        if off[1] > 0:
            off = (-off[0], -off[1])
        self._capsule(add(a, off), add(b, off), w * 0.7, fill)

    def ellipse(self, c, rx, ry, fill, ink=True):
        if ink:
            self._ellipse(c, rx + INK_W, ry + INK_W, self.ink)
        self._ellipse(c, rx, ry, fill)

    def _ellipse(self, c, rx, ry, fill):
        p = self._p(c)
        self.d.ellipse([p[0] - rx * SCALE, p[1] - ry * SCALE,
                        p[0] + rx * SCALE, p[1] + ry * SCALE], fill=fill)

    def ring(self, c, r, w, colour):
        """An unfilled circle, such as a spectacle frame."""
        p = self._p(c)
        self.d.ellipse([p[0] - r * SCALE, p[1] - r * SCALE, p[0] + r * SCALE, p[1] + r * SCALE],
                       outline=colour, width=max(1, int(round(w * SCALE))))

    def poly(self, pts, fill, ink=True):
        q = [self._p(p) for p in pts]
        if ink:
            w = int(round(2 * INK_W * SCALE))
            self.d.line(q + [q[0], q[1]], fill=self.ink, width=w, joint="curve")
            r = INK_W * SCALE
            for x, y in q:
                self.d.ellipse([x - r, y - r, x + r, y + r], fill=self.ink)
        self.d.polygon(q, fill=fill)

    def line(self, pts, w, fill):
        q = [self._p(p) for p in pts]
        self.d.line(q, fill=fill, width=max(1, int(round(w * SCALE))), joint="curve")
        r = w * SCALE / 2
        for x, y in (q[0], q[-1]):
            self.d.ellipse([x - r, y - r, x + r, y + r], fill=fill)

    def star(self, c, r_out, r_in, points, fill, rot=0.0, ink=True):
        pts = []
        for k in range(points * 2):
            a = math.radians(rot + k * 180 / points)
            r = r_out if k % 2 == 0 else r_in
            pts.append((c[0] + math.cos(a) * r, c[1] + math.sin(a) * r))
        self.poly(pts, fill, ink)


def solve(body, pose):
    """Joint positions of a pose, feet (or seat) on the ground."""
    j = {}
    hip = (0.0, 0.0)
    j["hip"] = hip
    for side, k in (("f", 1), ("b", -1)):
        th, sh = pose["leg_" + side]
        hj = add(hip, (k * body["hip_w"] * 0.25, 0))
        knee = add(hj, down(th), body["thigh"])
        foot = add(knee, down(sh), body["shin"])
        j["hip_" + side], j["knee_" + side], j["foot_" + side] = hj, knee, foot
    lean = pose["lean"]
    neck = add(hip, up(lean), body["torso"])
    j["neck"] = neck
    j["head"] = add(neck, up(lean + pose["head"]), body["neck"] + body["head_r"] * 0.9)
    perp = down(lean + 90)
    for side, k in (("f", 1), ("b", -1)):
        upper, fore = pose["arm_" + side]
        sh = add(add(neck, up(lean), -body["torso"] * 0.08), perp, k * body["shoulder_w"] * 0.18)
        elbow = add(sh, down(upper), body["upper_arm"])
        hand = add(elbow, down(fore), body["fore_arm"])
        j["sh_" + side], j["elbow_" + side], j["hand_" + side] = sh, elbow, hand
    lowest = max(j["foot_f"][1], j["foot_b"][1]) + body["foot_h"]
    if pose.get("seated"):
        lowest = max(lowest, hip[1] + body["waist_w"] * 0.45)
    dy = GROUND - lowest
    hx = pose.get("x", 96)
    return {k: (v[0] + hx, v[1] + dy) for k, v in j.items()}


def torso_quad(j, body, lean):
    perp = down(lean + 90)
    n, h = j["neck"], j["hip"]
    sw, ww = body["shoulder_w"] / 2, body["waist_w"] / 2
    n2 = add(n, up(lean), -body["torso"] * 0.02)
    return [add(n2, perp, -sw), add(n2, perp, sw), add(h, perp, ww), add(h, perp, -ww)]
