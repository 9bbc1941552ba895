# The six sheet cells as poses (joint angles, facing right) and the painting
# of a whole figure in one of them: body, clothes, damage and effects.
import math

from PIL import Image

from .art_puppet import SCALE, Painter, add, lerp, mix, shade, solve, torso_quad

# Angles: legs and arms from straight down, positive towards the front;
# lean and head from upright, positive towards the front.
POSES = {
    "healthy": dict(lean=6, head=0, leg_f=(22, 4), leg_b=(-22, -6),
                    arm_f=(55, 132), arm_b=(28, 160), expr="fierce", dmg=0),
    "hurt": dict(lean=-9, head=-12, leg_f=(20, 12), leg_b=(-16, -2),
                 arm_f=(28, 115), arm_b=(12, 105), expr="pain", dmg=1, x=100),
    "bad": dict(lean=24, head=16, leg_f=(42, -8), leg_b=(-8, -30),
                arm_f=(8, 18), arm_b=(-12, 78), expr="agony", dmg=2, x=92),
    "ready": dict(lean=12, head=-4, leg_f=(40, -4), leg_b=(-30, -18),
                  arm_f=(70, 150), arm_b=(44, 168), expr="fierce", dmg=0, x=92),
    "click": dict(lean=10, head=4, leg_f=(42, 6), leg_b=(-14, -4),
                  arm_f=(92, 90), arm_b=(-48, 40), expr="shout", dmg=0, x=52,
                  strike=True),
    "down": dict(lean=8, head=38, leg_f=(118, 22), leg_b=(104, 40),
                 arm_f=(6, 20), arm_b=(-34, -12), expr="out", dmg=2, x=72,
                 seated=True),
}

# Sheet order: row 0 healthy, hurt, badly hurt; row 1 ready, click, defeated.
CELL_ORDER = ["healthy", "hurt", "bad", "ready", "click", "down"]

BRUISE = (128, 84, 160)
PLASTER = (238, 206, 150)
SWEAT = (150, 210, 255)


def paint_figure(style, pose_name):
    pose = dict(POSES[pose_name])
    pose.update(style.get("pose_tweaks", {}).get(pose_name, {}))
    body, j = fitted_body(style["body"], pose)
    p = Painter(style["ink"])
    fit_cell(p, j, body, pose)
    hooks = style.get("hooks", {})
    ctx = dict(style=style, body=body, pose=pose, j=j, dmg=pose["dmg"],
               expr=pose["expr"], name=pose_name)
    if "behind" in hooks:
        hooks["behind"](p, ctx)
    draw_arm(p, ctx, "b")
    draw_leg(p, ctx, "b")
    draw_torso(p, ctx)
    draw_leg(p, ctx, "f")
    if "over_legs" in hooks:
        hooks["over_legs"](p, ctx)
    style["head"](p, ctx)
    draw_arm(p, ctx, "f")
    if "front" in hooks:
        hooks["front"](p, ctx)
    draw_effects(p, ctx)
    return settle(p.img)


def settle(img, margin=2 * SCALE):
    """Keeps all of the art (hair, tails, clubs included) clear of the cell's
    edges: a figure that reaches out is moved in, or drawn a little smaller."""
    l, t, r, b = img.getchannel("A").getbbox()
    w, h = img.size
    k = min(1.0, (w - 2 * margin) / (r - l), (h - 2 * margin) / (b - t),
            (min(b, h - margin) - margin) / (b - t))
    if k < 1.0:
        small = img.resize((int(w * k), int(h * k)), Image.BILINEAR)
        cx = (l + r) / 2
        out = Image.new("RGBA", img.size, (0, 0, 0, 0))
        out.paste(small, (int(cx - cx * k), int(b - b * k)))
        img = out
        l, t, r, b = img.getchannel("A").getbbox()
    shift = margin - l if l < margin else (w - margin - r if r > w - margin else 0)
    lift = min(0, h - margin - b)
    if shift or lift:
        out = Image.new("RGBA", img.size, (0, 0, 0, 0))
        out.paste(img, (int(shift), int(lift)))
        img = out
    return img


def extent(j, body, pose):
    xs = [v[0] for v in j.values()]
    lo = min(min(xs) - body["limb_w"] - 4, j["head"][0] - body["head_r"] * 1.3)
    hi = max(max(xs) + body["limb_w"] + 4, j["head"][0] + body["head_r"] * 1.3)
    if pose.get("strike"):
        hi += 16
    return lo, hi


def fitted_body(body, pose):
    """A pose too wide for the cell is drawn a little smaller."""
    j = solve(body, pose)
    lo, hi = extent(j, body, pose)
    if hi - lo <= 196:
        return body, j
    k = 196 / (hi - lo)
    small = {key: v * k for key, v in body.items()}
    return small, solve(small, pose)


def fit_cell(p, j, body, pose):
    """Slides the figure sideways so that it stays inside the cell."""
    lo, hi = extent(j, body, pose)
    if lo < 2:
        p.dx = 2 - lo
    elif hi > 198:
        p.dx = 198 - hi


def draw_arm(p, ctx, side):
    s, b, j = ctx["style"], ctx["body"], ctx["j"]
    sh, el, ha = j["sh_" + side], j["elbow_" + side], j["hand_" + side]
    k = 0.88 if side == "b" else 1.0
    upper, fore = s["upper_arm"], s["fore_arm"]
    if side == "b":
        upper, fore = shade(upper, 0.86), shade(fore, 0.86)
    w = b["limb_w"] * k
    p.limb(sh, el, w * 1.08, upper)
    p.limb(el, ha, w, fore)
    if ctx["dmg"] >= 2 and side == "f" and s.get("sleeves"):
        rip = lerp(sh, el, 0.7)
        p.ellipse(rip, w * 0.32, w * 0.28, s["skin"], ink=False)
    p.ellipse(ha, w * 0.78, w * 0.72, shade(s["hand"], k))


def draw_leg(p, ctx, side):
    s, b, j = ctx["style"], ctx["body"], ctx["j"]
    hip, knee, foot = j["hip_" + side], j["knee_" + side], j["foot_" + side]
    k = 0.86 if side == "b" else 1.0
    w = b["leg_w"] * (0.95 if side == "b" else 1.0)
    p.limb(hip, knee, w * 1.05, shade(s["thigh"], k))
    p.limb(knee, foot, w * 0.92, shade(s["shin"], k))
    if ctx["dmg"] >= 2 and side == "f" and s.get("trousers"):
        p.ellipse(lerp(knee, foot, 0.2), w * 0.3, w * 0.22, s["skin"], ink=False)
    toe = add(foot, (1, 0), b["foot_l"] * 0.55)
    heel = add(foot, (-1, 0), b["foot_l"] * 0.15)
    p.capsule(add(heel, (0, b["foot_h"] * 0.45)), add(toe, (0, b["foot_h"] * 0.45)),
              b["foot_h"], shade(s["foot"], k))


def draw_torso(p, ctx):
    s, b, j, pose = ctx["style"], ctx["body"], ctx["j"], ctx["pose"]
    quad = torso_quad(j, b, pose["lean"])
    p.ellipse(j["neck"], b["shoulder_w"] * 0.2, b["shoulder_w"] * 0.2, s["skin"])
    p.poly(quad, s["torso"])
    p.ellipse(lerp(quad[0], quad[1], 0.5), b["shoulder_w"] * 0.5, b["shoulder_w"] * 0.16,
              s["torso"], ink=False)
    lit = [lerp(quad[0], quad[1], 0.25), lerp(quad[0], quad[1], 0.75),
           lerp(quad[3], quad[2], 0.75), lerp(quad[3], quad[2], 0.25)]
    p.poly(lit, mix(s["torso"], (255, 255, 255), 0.12), ink=False)
    if "torso_detail" in s.get("hooks", {}):
        s["hooks"]["torso_detail"](p, ctx, quad)
    if ctx["dmg"] >= 1 and s.get("tearable", True):
        centre = lerp(lerp(quad[0], quad[2], 0.5), lerp(quad[1], quad[3], 0.5), 0.5)
        centre = lerp(centre, quad[1], 0.25 if ctx["dmg"] == 1 else 0.1)
        tear(p, centre, 7 if ctx["dmg"] == 1 else 12, s["skin"], ctx["dmg"])
        if ctx["dmg"] >= 2:
            tear(p, lerp(quad[2], quad[3], 0.3), 8, s["skin"], 3)


def tear(p, c, r, skin, seed):
    pts = []
    for k in range(10):
        a = k * math.pi / 5 + seed
        rr = r * (1.0 if k % 2 == 0 else 0.45)
        pts.append((c[0] + math.cos(a) * rr, c[1] + math.sin(a) * rr * 0.8))
    p.poly(pts, skin, ink=False)
    p.line(pts + [pts[0]], 1.0, shade(skin, 0.6))


def draw_effects(p, ctx):
    j, b, pose = ctx["j"], ctx["body"], ctx["pose"]
    hr = b["head_r"]
    if pose.get("strike"):
        fist = j["hand_f"]
        arm_dir = (fist[0] - j["elbow_f"][0], fist[1] - j["elbow_f"][1])
        n = math.hypot(*arm_dir) or 1
        ux, uy = arm_dir[0] / n, arm_dir[1] / n
        for off, ln in ((-13, 34), (0, 46), (13, 30), (24, 20)):
            a = add(fist, (-uy, ux), off)
            a = add(a, (ux, uy), -16)
            p.line([a, add(a, (ux, uy), -ln)], 2.2, (255, 255, 255))
        tip = add(fist, (ux, uy), b["limb_w"] * 0.9)
        p.star(tip, 17, 7, 8, (255, 226, 60), rot=11)
        p.star(tip, 8, 4, 8, (255, 255, 230), rot=33, ink=False)
    if ctx["dmg"] >= 1 and ctx["name"] != "down":
        h = j["head"]
        drops = [(-0.95, -0.55)] if ctx["dmg"] == 1 else [(-0.95, -0.55), (-1.15, 0.1), (0.3, -1.3)]
        for u, v in drops:
            c = (h[0] + u * hr, h[1] + v * hr)
            p.poly([(c[0], c[1] - 7), (c[0] + 3.6, c[1] + 1), (c[0], c[1] + 4.6),
                    (c[0] - 3.6, c[1] + 1)], SWEAT)
    if ctx["name"] == "down":
        h = j["head"]
        for k in range(3):
            a = math.radians(200 + k * 60)
            c = (h[0] + math.cos(a) * hr * 1.05, h[1] - hr * 1.15 + math.sin(a) * hr * 0.3)
            p.star(c, 7, 3, 5, (255, 230, 80), rot=k * 20)


# ---- Faces -----------------------------------------------------------------

class Face:
    """Local head coordinates: (u, v) in head radii, u towards the front,
    v downwards, turned with the head's tilt."""

    def __init__(self, ctx, centre=None, radius=None):
        self.c = centre or ctx["j"]["head"]
        self.r = radius or ctx["body"]["head_r"]
        self.t = math.radians(ctx["pose"]["lean"] * 0.5 + ctx["pose"]["head"])

    def at(self, u, v):
        x, y = u * self.r, v * self.r
        ct, st = math.cos(self.t), math.sin(self.t)
        return self.c[0] + x * ct - y * st, self.c[1] + x * st + y * ct


def eyes(p, f, ctx, spots, size=0.16, white=False, ink=(30, 20, 20)):
    """Two eyes at spots [(u, v) front, (u, v) back] in the cell's expression."""
    expr, r = ctx["expr"], f.r
    for i, (u, v) in enumerate(spots):
        c = f.at(u, v)
        sc = 1.0 if i == 0 else 0.85
        if expr == "out":
            d = size * r * 0.9 * sc
            p.line([(c[0] - d, c[1] - d), (c[0] + d, c[1] + d)], 2.2, ink)
            p.line([(c[0] - d, c[1] + d), (c[0] + d, c[1] - d)], 2.2, ink)
            continue
        squint = expr == "agony" or (expr == "pain" and i == 1)
        if squint:
            d = size * r * sc
            p.line([(c[0] - d, c[1] - d * 0.4), (c[0] + d * 0.2, c[1]), (c[0] - d, c[1] + d * 0.5)], 2.0, ink)
            continue
        if white:
            p.ellipse(c, size * r * 0.9 * sc, size * r * 1.1 * sc, (255, 255, 255), ink=True)
            p.ellipse(f.at(u + 0.05, v + 0.02), size * r * 0.45 * sc, size * r * 0.6 * sc, ink, ink=False)
        else:
            p.ellipse(c, size * r * 0.55 * sc, size * r * 0.95 * sc, ink, ink=False)
        g = f.at(u + 0.03, v - 0.06)
        p.ellipse(g, size * r * 0.2, size * r * 0.22, (255, 255, 255), ink=False)
    if expr in ("fierce", "shout", "pain"):
        for i, (u, v) in enumerate(spots):
            a = f.at(u - 0.14, v - 0.3 + (0.08 if expr != "pain" else -0.02))
            bb = f.at(u + 0.14, v - 0.22 - (0.0 if expr != "pain" else 0.1))
            p.line([a, bb], 2.4, ink)


def mouth(p, f, ctx, u=0.45, v=0.52, width=0.3, ink=(40, 20, 20)):
    expr, r = ctx["expr"], f.r
    if expr == "shout" or expr == "out":
        c = f.at(u, v)
        rx, ry = width * r * 0.55, width * r * (0.55 if expr == "shout" else 0.35)
        p.ellipse(c, rx, ry, (130, 30, 36), ink=True)
        p.ellipse(f.at(u, v + 0.08), rx * 0.6, ry * 0.4, (230, 110, 110), ink=False)
    elif expr == "pain":
        pts = [f.at(u - width / 2 + k * width / 4, v + (0.05 if k % 2 else -0.03)) for k in range(5)]
        p.line(pts, 2.0, ink)
    elif expr == "agony":
        c = f.at(u, v + 0.02)
        p.ellipse(c, width * r * 0.4, width * r * 0.22, (110, 30, 36), ink=True)
    else:
        p.line([f.at(u - width / 2, v - 0.02), f.at(u, v + 0.04), f.at(u + width / 2, v - 0.06)], 2.2, ink)


def bruises(p, f, ctx):
    """Bruises and a plaster; drawn on the bare head before the eyes."""
    dmg = ctx["dmg"]
    if dmg >= 1:
        p.ellipse(f.at(0.15, 0.38), f.r * 0.16, f.r * 0.11, BRUISE, ink=False)
        p.line([f.at(-0.35, -0.55), f.at(0.15, -0.7)], 5.0, PLASTER)
        p.line([f.at(-0.2, -0.82), f.at(0.0, -0.42)], 5.0, PLASTER)
    if dmg >= 2:
        p.ellipse(f.at(0.5, -0.02), f.r * 0.24, f.r * 0.24, BRUISE, ink=False)
        p.ellipse(f.at(-0.3, 0.3), f.r * 0.14, f.r * 0.1, BRUISE, ink=False)
