# The seven fighters: the player "zev" (CHARA1) and the opponents of rounds
# 0-5 (CHARA2-CHARA7). Each is a body, colours and a few drawing hooks for
# what makes it itself: hair, hats, horns, a tail, a club or a ladle.
import math

from .art_poses import Face, bruises, eyes, mouth
from .art_puppet import add, lerp, mix, shade

HUMAN = dict(head_r=31, neck=4, torso=90, shoulder_w=62, waist_w=50, hip_w=40,
             upper_arm=44, fore_arm=42, thigh=62, shin=62, limb_w=18, leg_w=23,
             foot_l=28, foot_h=10)


def body(**changes):
    b = dict(HUMAN)
    b.update(changes)
    return b


def hair_arc(f, r_in, r_out, a0, a1, spikes, jag=0.0):
    """A band of hair along the head's outline from angle a0 to a1 (degrees,
    0 = front, 90 = down, -90 = top), with spikes pointing outwards."""
    outer, inner = [], []
    n = spikes * 2
    for k in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * k / n)
        ro = r_out if k % 2 else r_out - jag
        outer.append(f.at(math.cos(a) * ro, math.sin(a) * ro))
    for k in range(n + 1):
        a = math.radians(a1 - (a1 - a0) * k / n)
        inner.append(f.at(math.cos(a) * r_in, math.sin(a) * r_in))
    return outer + inner


def human_head(p, ctx, nose=True):
    s, hooks = ctx["style"], ctx["style"].get("hooks", {})
    f = Face(ctx)
    if "hair_back" in hooks:
        hooks["hair_back"](p, ctx, f)
    p.ellipse(f.c, f.r * 0.96, f.r, s["skin"])
    p.ellipse(f.at(-0.45, 0.12), f.r * 0.14, f.r * 0.2, s["skin"])
    p.line([f.at(-0.47, 0.04), f.at(-0.42, 0.2)], 1.4, shade(s["skin"], 0.7))
    bruises(p, f, ctx)
    eyes(p, f, ctx, [(0.58, -0.02), (0.18, -0.02)], size=0.2)
    if nose:
        p.poly([f.at(0.9, 0.02), f.at(1.1, 0.24), f.at(0.9, 0.3)], s["skin"])
        p.ellipse(f.at(0.9, 0.17), f.r * 0.1, f.r * 0.13, s["skin"], ink=False)
    mouth(p, f, ctx)
    if "hair_front" in hooks:
        hooks["hair_front"](p, ctx, f)


# ---- zev, the player ----------------------------------------------------------

def zev_hair_back(p, ctx, f):
    tail0 = f.at(-0.9, -0.42)
    sway = 6 if ctx["name"] in ("click", "ready") else 0
    p.poly([tail0, add(tail0, (-26, 6 + sway)), add(tail0, (-20, 16 + sway)), f.at(-0.8, -0.22)],
           (210, 30, 40))
    p.poly([tail0, add(tail0, (-30, 22 + sway)), add(tail0, (-20, 26 + sway)), f.at(-0.8, -0.22)],
           (180, 24, 34))


def zev_hair_front(p, ctx, f):
    p.poly(hair_arc(f, 0.7, 1.42, -200, -20, 6, jag=0.45), (40, 36, 48))
    p.poly([f.at(-0.4, -0.95), f.at(0.75, -0.75), f.at(0.62, -0.42), f.at(0.3, -0.58),
            f.at(0.1, -0.4), f.at(-0.5, -0.5)], (40, 36, 48))
    p.line([f.at(-0.96, -0.42), f.at(0.2, -0.6), f.at(0.95, -0.45)], 6.5, (214, 32, 40))


def zev_torso(p, ctx, q):
    # The crossed front of the gi and a black belt.
    a, b = lerp(q[0], q[1], 0.3), lerp(q[0], q[1], 0.85)
    m = lerp(lerp(q[3], q[2], 0.55), lerp(q[0], q[1], 0.55), 0.35)
    p.poly([a, b, m], (240, 200, 165), ink=False)
    p.line([a, m, b], 3.0, (236, 236, 250))
    p.line([lerp(q[3], q[0], 0.12), lerp(q[2], q[1], 0.12)], 8.0, (30, 28, 34))
    p.line([lerp(q[2], q[3], 0.35), add(lerp(q[2], q[3], 0.35), (6, 20))], 4.0, (30, 28, 34))


ZEV = dict(
    body=body(),
    ink=(28, 22, 36), skin=(242, 196, 158), torso=(46, 96, 200),
    upper_arm=(46, 96, 200), fore_arm=(242, 196, 158), hand=(250, 250, 244),
    thigh=(32, 44, 96), shin=(32, 44, 96), foot=(120, 60, 40),
    sleeves=True, trousers=True, head=human_head,
    hooks=dict(hair_back=zev_hair_back, hair_front=zev_hair_front,
               torso_detail=zev_torso),
)


# ---- アオス: a tall fighter with a long teal ponytail -------------------------

def aos_hair_back(p, ctx, f):
    root = f.at(-0.85, -0.55)
    swing = {"click": -12, "down": 20, "bad": 14}.get(ctx["name"], 0)
    mid = add(root, (-20, 40 + swing * 0.3))
    tip = add(root, (-10 + swing, 110))
    p.poly([root, add(mid, (-10, 0)), add(tip, (-4, 0)), tip, add(mid, (8, 6)), f.at(-0.7, -0.2)],
           (24, 120, 130))
    p.ellipse(root, 6, 6, (230, 190, 60))


def aos_hair_front(p, ctx, f):
    p.poly(hair_arc(f, 0.78, 1.1, -195, -15, 9, jag=0.12), (30, 140, 150))
    p.poly([f.at(0.2, -1.0), f.at(0.95, -0.5), f.at(0.78, -0.2), f.at(0.55, -0.55), f.at(0.2, -0.6)],
           (30, 140, 150))


def aos_torso(p, ctx, q):
    p.line([lerp(q[3], q[0], 0.1), lerp(q[2], q[1], 0.1)], 9.0, (236, 120, 40))
    p.line([lerp(q[0], q[1], 0.2), lerp(lerp(q[3], q[2], 0.5), q[2], 0.3)], 4.0, (90, 200, 190))


AOS = dict(
    body=body(torso=104, thigh=82, shin=80, upper_arm=54, fore_arm=52, shoulder_w=52,
              waist_w=38, limb_w=13, leg_w=18, head_r=23),
    ink=(20, 36, 44), skin=(236, 206, 176), torso=(22, 150, 140),
    upper_arm=(236, 206, 176), fore_arm=(236, 206, 176), hand=(60, 60, 80),
    thigh=(70, 60, 120), shin=(70, 60, 120), foot=(40, 34, 40),
    trousers=True, head=human_head,
    hooks=dict(hair_back=aos_hair_back, hair_front=aos_hair_front, torso_detail=aos_torso),
)


# ---- 北白豚: a big white pig from the north, fur hat and scarf ----------------

def pig_head(p, ctx):
    s = ctx["style"]
    f = Face(ctx)
    for u in (-0.55, 0.35):
        p.poly([f.at(u - 0.3, -0.75), f.at(u + 0.05, -1.45), f.at(u + 0.35, -0.7)], s["skin"])
        p.poly([f.at(u - 0.15, -0.8), f.at(u + 0.05, -1.2), f.at(u + 0.2, -0.8)], (246, 170, 176), ink=False)
    p.ellipse(f.c, f.r * 1.05, f.r, s["skin"])
    bruises(p, f, ctx)
    eyes(p, f, ctx, [(0.45, -0.12), (0.0, -0.12)], size=0.13)
    p.ellipse(f.at(0.9, 0.18), f.r * 0.34, f.r * 0.27, (246, 164, 172))
    for v in (0.08, 0.28):
        p.ellipse(f.at(1.0, v), f.r * 0.06, f.r * 0.07, (120, 50, 64), ink=False)
    p.ellipse(f.at(0.2, 0.35), f.r * 0.14, f.r * 0.08, (250, 180, 186), ink=False)
    mouth(p, f, ctx, u=0.5, v=0.62, width=0.34)
    # A small fur cap pushed back on the head.
    p.poly(hair_arc(f, 0.72, 1.1, -175, -60, 8, jag=0.1), (150, 104, 66))
    p.line([f.at(-0.98, -0.5), f.at(-0.4, -0.93), f.at(0.25, -0.95)], 5.0, (206, 160, 110))


def pig_torso(p, ctx, q):
    belly = lerp(lerp(q[0], q[2], 0.5), lerp(q[1], q[3], 0.5), 0.5)
    belly = lerp(belly, q[2], 0.2)
    p.ellipse(add(belly, (6, 0)), 44, 42, (252, 246, 242))
    p.line([lerp(q[0], q[1], 0.1), lerp(q[0], q[1], 0.9)], 12, (210, 40, 44))
    end = lerp(q[0], q[1], 0.75)
    p.poly([end, add(end, (-4, 30)), add(end, (8, 32)), add(end, (8, 0))], (210, 40, 44))


PIG = dict(
    body=body(head_r=34, neck=-4, torso=88, shoulder_w=84, waist_w=96, hip_w=54,
              upper_arm=40, fore_arm=40, thigh=52, shin=50, limb_w=20, leg_w=28,
              foot_l=28, foot_h=11),
    ink=(96, 70, 74), skin=(248, 232, 226), torso=(60, 110, 200),
    upper_arm=(248, 232, 226), fore_arm=(248, 232, 226), hand=(90, 140, 220),
    thigh=(60, 110, 200), shin=(248, 232, 226), foot=(120, 80, 60),
    head=pig_head, hooks=dict(torso_detail=pig_torso),
    pose_tweaks={"click": dict(x=70), "healthy": dict(arm_f=(60, 110), arm_b=(30, 120)),
                 "ready": dict(arm_f=(70, 120), arm_b=(40, 130))},
)


# ---- ただし: a salaryman with glasses and a red tie --------------------------

def tadashi_hair_front(p, ctx, f):
    p.poly(hair_arc(f, 0.8, 1.08, -200, -30, 10, jag=0.03), (24, 24, 30))
    p.poly([f.at(-0.2, -1.05), f.at(0.9, -0.5), f.at(0.5, -0.62), f.at(-0.1, -0.7)], (24, 24, 30))
    # Glasses: the lens cracks once he is hurt.
    frame = (30, 30, 40)
    for i, (u, v) in enumerate(((0.55, 0.0), (0.12, 0.0))):
        c = f.at(u, v)
        rr = f.r * (0.24 if i == 0 else 0.2)
        p.ring(c, rr, 2.0, frame)
        if ctx["dmg"] >= 1 and i == 0:
            p.line([add(c, (-rr * 0.7, -rr * 0.6)), add(c, (0, 0)), add(c, (rr * 0.4, rr * 0.8))], 1.2, (250, 250, 255))
    p.line([f.at(0.31, 0.0), f.at(0.36, 0.0)], 2.0, frame)
    p.line([f.at(-0.08, -0.05), f.at(-0.4, -0.1)], 2.0, frame)


def tadashi_torso(p, ctx, q):
    top = lerp(q[0], q[1], 0.55)
    p.poly([lerp(q[0], q[1], 0.35), lerp(q[0], q[1], 0.78), lerp(top, lerp(q[3], q[2], 0.6), 0.55)],
           (246, 246, 250))
    knot = lerp(top, lerp(q[3], q[2], 0.6), 0.08)
    tip = lerp(top, lerp(q[3], q[2], 0.6), 0.7)
    flap = 8 if ctx["name"] in ("click", "bad") else 0
    p.poly([add(knot, (-4, 0)), add(knot, (4, 0)), add(tip, (4 + flap, 0)), add(tip, (flap, 7)),
            add(tip, (-4 + flap, 0))], (200, 30, 40))
    for t in (0.55, 0.78):
        p.ellipse(lerp(lerp(q[0], q[1], 0.5), lerp(q[3], q[2], 0.5), t), 2, 2, (30, 30, 40), ink=False)


TADASHI = dict(
    body=body(torso=100, thigh=78, shin=78, shoulder_w=54, waist_w=44, head_r=24),
    ink=(26, 28, 38), skin=(240, 204, 170), torso=(112, 118, 136),
    upper_arm=(112, 118, 136), fore_arm=(112, 118, 136), hand=(240, 204, 170),
    thigh=(90, 96, 114), shin=(90, 96, 114), foot=(30, 26, 28),
    sleeves=True, trousers=True, head=human_head,
    hooks=dict(hair_front=tadashi_hair_front, torso_detail=tadashi_torso),
)


# ---- オニ君: a little red oni with horns and an iron club ---------------------

def oni_hair_back(p, ctx, f):
    p.poly(hair_arc(f, 0.6, 1.28, -230, 40, 9, jag=0.16), (40, 44, 40))


def oni_hair_front(p, ctx, f):
    for u, h in ((0.42, 1.0), (-0.32, 0.85)):
        base_l, base_r = f.at(u - 0.24, -0.8), f.at(u + 0.24, -0.8)
        tip = f.at(u + 0.3, -0.8 - 1.0 * h)
        p.poly([base_l, tip, base_r], (250, 226, 120))
        p.line([lerp(base_l, tip, 0.35), lerp(base_r, tip, 0.35)], 1.6, (200, 160, 60))
    p.poly(hair_arc(f, 0.8, 1.04, -150, -50, 5, jag=0.12), (40, 44, 40))
    if ctx["expr"] in ("fierce", "shout", "pain"):
        p.poly([f.at(0.38, 0.5), f.at(0.46, 0.72), f.at(0.53, 0.5)], (255, 255, 255))


def oni_torso(p, ctx, q):
    band_t, band_b = lerp(q[3], q[0], 0.22), lerp(q[2], q[1], 0.22)
    p.poly([band_t, band_b, add(q[2], (6, 18)), add(q[3], (-6, 18))], (250, 196, 40))
    for t in (0.2, 0.5, 0.8):
        a = lerp(band_t, band_b, t)
        p.line([a, add(lerp(q[3], q[2], t), (2, 14))], 3.0, (30, 26, 24))


def oni_club(p, ctx):
    j = ctx["j"]
    hand = j["hand_b"]
    ang = {"click": (40, -60), "ready": (10, -60), "down": (70, 10), "bad": (-4, 66)}.get(ctx["name"], (22, -64))
    top = add(hand, ang)
    butt = add(hand, (-ang[0] * 0.18, -ang[1] * 0.18))
    p.capsule(butt, hand, 6, (90, 60, 40))
    p.capsule(hand, top, 13, (110, 110, 124))
    for t in (0.35, 0.6, 0.85):
        c = lerp(hand, top, t)
        p.ellipse(c, 2.6, 2.6, (220, 220, 230), ink=False)


def oni_behind(p, ctx):
    if ctx["name"] == "click":
        oni_club(p, ctx)


def oni_front(p, ctx):
    if ctx["name"] != "click":
        oni_club(p, ctx)


ONI = dict(
    body=body(head_r=29, neck=2, torso=80, shoulder_w=58, waist_w=50, hip_w=40,
              upper_arm=42, fore_arm=40, thigh=58, shin=56, limb_w=16, leg_w=21,
              foot_l=24, foot_h=9),
    ink=(70, 20, 20), skin=(224, 70, 52), torso=(224, 70, 52),
    upper_arm=(224, 70, 52), fore_arm=(224, 70, 52), hand=(224, 70, 52),
    thigh=(224, 70, 52), shin=(224, 70, 52), foot=(120, 90, 60),
    tearable=False, head=human_head,
    hooks=dict(hair_back=oni_hair_back, hair_front=oni_hair_front, torso_detail=oni_torso,
               behind=oni_behind, front=oni_front),
)


# ---- おたま: a tadpole warrior with a big ladle -------------------------------

def tadpole_head(p, ctx):
    s = ctx["style"]
    f = Face(ctx)
    p.ellipse(f.c, f.r * 1.08, f.r, s["skin"])
    p.ellipse(f.at(0.35, 0.45), f.r * 0.55, f.r * 0.38, (170, 190, 150), ink=False)
    shine = f.at(-0.35, -0.55)
    p.ellipse(shine, f.r * 0.22, f.r * 0.12, mix(s["skin"], (255, 255, 255), 0.35), ink=False)
    if ctx["dmg"] >= 1:
        p.ellipse(f.at(-0.2, 0.2), f.r * 0.13, f.r * 0.1, (100, 70, 130), ink=False)
    if ctx["dmg"] >= 2:
        p.ellipse(f.at(0.7, -0.35), f.r * 0.2, f.r * 0.2, (100, 70, 130), ink=False)
    eyes(p, f, ctx, [(0.62, -0.32), (0.2, -0.36)], size=0.2, white=True)
    mouth(p, f, ctx, u=0.62, v=0.2, width=0.42, ink=(20, 30, 20))
    # A small golden crown: the last opponent of the normal rounds.
    if ctx["name"] != "down":
        base = [f.at(-0.45, -0.9), f.at(0.25, -0.98)]
        p.poly([base[0], add(base[0], (-2, -12)), lerp(base[0], base[1], 0.25), add(lerp(base[0], base[1], 0.5), (0, -16)),
                lerp(base[0], base[1], 0.75), add(base[1], (2, -12)), base[1]], (250, 200, 40))


def tadpole_tail(p, ctx):
    j = ctx["j"]
    root = j["hip"]
    wag = {"click": 1.0, "ready": -0.6, "down": 0.2}.get(ctx["name"], -0.2)
    pts = []
    for k in range(7):
        t = k / 6
        pts.append(add(root, (-18 - 70 * t, -10 - 30 * t + math.sin(t * 4 + wag) * 16 * t)))
    top = [add(q, (0, -11 * (1 - k / 6) - 2)) for k, q in enumerate(pts)]
    bot = [add(q, (0, 11 * (1 - k / 6) + 2)) for k, q in enumerate(pts)]
    p.poly(top + bot[::-1], (60, 84, 66))


def tadpole_ladle(p, ctx):
    j = ctx["j"]
    hand = j["hand_f"]
    if ctx["name"] == "click":
        d = (40, -44)
    elif ctx["name"] in ("down", "bad"):
        d = (30, 26)
    else:
        d = (14, -62)
    bowl = add(hand, d)
    p.capsule(add(hand, (-d[0] * 0.15, -d[1] * 0.15)), bowl, 5, (200, 206, 220))
    p.ellipse(add(bowl, (d[0] * 0.2, d[1] * 0.2)), 15, 12, (214, 220, 232))
    p.ellipse(add(bowl, (d[0] * 0.2, d[1] * 0.2 + 2)), 10, 7, (150, 160, 180), ink=False)


TADPOLE = dict(
    body=body(head_r=54, neck=-34, torso=40, shoulder_w=60, waist_w=62, hip_w=40,
              upper_arm=36, fore_arm=36, thigh=56, shin=56, limb_w=15, leg_w=20,
              foot_l=30, foot_h=8),
    ink=(18, 26, 20), skin=(66, 90, 72), torso=(66, 90, 72),
    upper_arm=(104, 168, 96), fore_arm=(104, 168, 96), hand=(104, 168, 96),
    thigh=(104, 168, 96), shin=(104, 168, 96), foot=(104, 168, 96),
    tearable=False, head=tadpole_head,
    hooks=dict(behind=tadpole_tail, front=tadpole_ladle),
    pose_tweaks={"down": dict(lean=-40, head=-10), "bad": dict(lean=14, head=6)},
)


# ---- ピン子: the hidden round's fighter, pink buns and a qipao -------------------

def pinko_hair_back(p, ctx, f):
    p.poly(hair_arc(f, 0.5, 1.08, -240, 60, 10, jag=0.04), (250, 150, 186))
    for u in (-0.78, 0.2):
        c = f.at(u, -0.92)
        p.ellipse(c, f.r * 0.42, f.r * 0.42, (250, 150, 186))
        p.ellipse(c, f.r * 0.44, f.r * 0.1, (255, 220, 90), ink=False)


def pinko_hair_front(p, ctx, f):
    p.poly(hair_arc(f, 0.82, 1.06, -200, -10, 7, jag=0.1), (250, 150, 186))
    p.poly([f.at(0.0, -1.0), f.at(0.98, -0.3), f.at(0.7, -0.3), f.at(0.5, -0.55), f.at(0.2, -0.48)],
           (250, 150, 186))
    if ctx["expr"] not in ("out", "agony"):
        for u in (0.55,):
            p.ellipse(f.at(u + 0.05, 0.33), f.r * 0.14, f.r * 0.07, (250, 160, 170), ink=False)


def pinko_torso(p, ctx, q):
    p.line([lerp(q[0], q[1], 0.55), lerp(lerp(q[0], q[1], 0.9), q[2], 0.3)], 3.0, (255, 220, 90))
    p.line([lerp(q[3], q[0], 0.05), lerp(q[2], q[1], 0.05)], 6.0, (255, 220, 90))


def pinko_skirt(p, ctx):
    j, b = ctx["j"], ctx["body"]
    hip = j["hip"]
    kf, kb = j["knee_f"], j["knee_b"]
    w = b["waist_w"] / 2
    fl = lerp(hip, kf, 0.75)
    bl = lerp(hip, kb, 0.75)
    p.poly([add(hip, (-w, -6)), add(hip, (w, -6)), add(fl, (10, 2)), add(lerp(fl, bl, 0.5), (0, 6)),
            add(bl, (-10, 2))], (236, 92, 140))
    p.line([add(lerp(fl, bl, 0.5), (0, 4)), add(hip, (0, 8))], 2.0, (255, 220, 90))


PINKO = dict(
    body=body(head_r=25, torso=88, shoulder_w=48, waist_w=40, hip_w=32, limb_w=13, leg_w=16,
              thigh=72, shin=74, foot_l=24, foot_h=8),
    ink=(92, 26, 60), skin=(250, 214, 190), torso=(236, 92, 140),
    upper_arm=(236, 92, 140), fore_arm=(250, 214, 190), hand=(255, 255, 255),
    thigh=(250, 240, 244), shin=(250, 240, 244), foot=(190, 30, 50),
    sleeves=True, head=human_head,
    hooks=dict(hair_back=pinko_hair_back, hair_front=pinko_hair_front, torso_detail=pinko_torso,
               over_legs=pinko_skirt),
)

# CHARA1 is the player; CHARA2-CHARA7 the opponents of rounds 0-5.
FIGHTERS = [("CHARA1", ZEV), ("CHARA2", AOS), ("CHARA3", PIG), ("CHARA4", TADASHI),
            ("CHARA5", ONI), ("CHARA6", TADPOLE), ("CHARA7", PINKO)]

