#!/usr/bin/env python3
"""Writes the furniture pictures' SVG sources and their manifest under art/furniture/.

Each piece is put together from a few solid shapes (boxes, cylinders, domes, hulls) on the
dimetric grid, lit from the upper left. One source serves every layer of a piece: the
parameter `layer` is 0 for the body and 1 to 3 for a colour mask, where the mask's own parts
are drawn in neutral greys (their lightness becomes the mask's alpha) and every other part in
black, so that parts in front of a mask hide it.

    python3 tools/furnituregen/furnituregen.py            (from the repository's top)
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "art", "furniture")

SX, SY = 0.6, 0.21  # ground unit -> screen (a cell is 100 x 100 units, 120 x 42 px)


def P(x, y, z):
    return (SX * (x - y), SY * (x + y) - z)


def hexrgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) / 255 for i in (0, 2, 4))


def rgbhex(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(v * 255))) for v in (r, g, b))


def shade(c, k):
    """k > 0 lightens towards white, k < 0 darkens towards black."""
    r, g, b = hexrgb(c)
    if k >= 0:
        return rgbhex(r + (1 - r) * k, g + (1 - g) * k, b + (1 - b) * k)
    return rgbhex(r * (1 + k), g * (1 + k), b * (1 + k))


def mix(a, b, t):
    ra, ga, ba = hexrgb(a)
    rb, gb, bb = hexrgb(b)
    return rgbhex(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


NEUTRAL = "#E6E6E6"  # a mask part's base grey: bright, so the tint keeps its strength


class Piece:
    def __init__(self, name, colours):
        self.name = name
        self.colours = colours  # role -> (hex, mask index or 0)
        self.items = []  # (svg text template with {F} {S} placeholders resolved later)
        self.pts = []
        self.grad = 0

    # A colour of a layer: the part's own colour in the body, grey in its mask, else black.
    def fill(self, role, k=0.0):
        c, m = self.colours[role]
        body = shade(c, k)
        if m:
            grey = shade(NEUTRAL, k * 0.9)
            return "{{if:layer==0,%s,{{if:layer==%d,%s,#000000}}}}" % (body, m, grey)
        return "{{if:layer==0,%s,#000000}}" % body

    def line(self, role):
        c, m = self.colours[role]
        return "{{if:layer==0,%s,#000000}}" % shade(c, -0.35)

    def poly(self, pts, role, k=0.0, stroke=True, opacity=1.0):
        self.pts += pts
        d = " ".join("%.1f,%.1f" % p for p in pts)
        st = ' stroke="%s" stroke-width="1.4" stroke-linejoin="round"' % self.line(role) if stroke else ""
        op = ' opacity="%.2f"' % opacity if opacity < 1 else ""
        self.items.append('<polygon points="%s" fill="%s"%s%s/>' % (d, self.fill(role, k), st, op))

    def box(self, x0, y0, x1, y1, z0, z1, role, top=True):
        self.poly([P(x0, y1, z0), P(x1, y1, z0), P(x1, y1, z1), P(x0, y1, z1)], role, 0.0)
        self.poly([P(x1, y0, z0), P(x1, y1, z0), P(x1, y1, z1), P(x1, y0, z1)], role, -0.22)
        if top:
            self.poly([P(x0, y0, z1), P(x1, y0, z1), P(x1, y1, z1), P(x0, y1, z1)], role, 0.16)
            # a soft highlight along the lit back edge
            a, b = P(x0, y0, z1), P(x0, y1, z1)
            self.items.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" stroke-width="1" '
                              'stroke-linecap="round" opacity="0.6"/>' % (a[0], a[1] + 1, b[0], b[1] + 1, self.fill(role, 0.45)))

    def ellipse_pts(self, cx, cy, r, z, n=28):
        return [P(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n), z) for i in range(n)]

    def cyl(self, cx, cy, r, z0, z1, role, top=True, topk=0.16):
        lo, hi = self.ellipse_pts(cx, cy, r, z0), self.ellipse_pts(cx, cy, r, z1)
        hull = convex_hull(lo + hi)
        self.pts += hull
        gid = self.gid()
        cxs = P(cx, cy, 0)[0]
        rx = 0.849 * r
        self.items.append(
            '<defs><linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%.1f" y1="0" x2="%.1f" y2="0">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.35" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</linearGradient></defs>' % (gid, cxs - rx, cxs + rx, self.fill(role, 0.05), self.fill(role, 0.12), self.fill(role, -0.28)))
        d = " ".join("%.1f,%.1f" % p for p in hull)
        self.items.append('<polygon points="%s" fill="url(#%s)" stroke="%s" stroke-width="1.4" stroke-linejoin="round"/>'
                          % (d, gid, self.line(role)))
        if top:
            self.poly(hi, role, topk)

    def disc(self, cx, cy, r, z, role, k=0.16, stroke=True, opacity=1.0):
        self.poly(self.ellipse_pts(cx, cy, r, z), role, k, stroke, opacity)

    def dome(self, cx, cy, z, r, role, sy=1.0):
        """A ball (a bush's clump, a lamp's globe) centred above ground point cx,cy at height z."""
        x, y = P(cx, cy, z)
        self.pts += [(x - r, y - r * sy), (x + r, y + r * sy)]
        gid = self.gid()
        self.items.append(
            '<defs><radialGradient id="%s" cx="0.36" cy="0.3" r="0.75">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.6" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</radialGradient></defs>' % (gid, self.fill(role, 0.3), self.fill(role, 0.0), self.fill(role, -0.3)))
        self.items.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#%s)" stroke="%s" stroke-width="1.2"/>'
                          % (x, y, r, r * sy, gid, self.line(role)))

    def hull(self, pts3, role, k=0.0):
        self.poly(convex_hull([P(*p) for p in pts3]), role, k)

    def rod(self, a, b, role, w=2.5):
        """A thin rod between two ground points with heights (ropes, handles, spokes)."""
        pa, pb = P(*a), P(*b)
        self.pts += [pa, pb]
        self.items.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" stroke-width="%.1f" stroke-linecap="round"/>'
                          % (pa[0], pa[1], pb[0], pb[1], self.fill(role, -0.1), w))

    def eyes(self, cx, cy, z, spread=10, role="decor"):
        for s in (-1, 1):
            x, y = P(cx + s * spread * 0.7, cy - s * spread * 0.7, z)
            self.pts += [(x - 7, y - 7), (x + 7, y + 7)]
            self.items.append('<circle cx="%.1f" cy="%.1f" r="6.5" fill="%s" stroke="%s" stroke-width="1.2"/>'
                              % (x, y, self.fill(role, 0.1), self.line(role)))
            self.items.append('<circle cx="%.1f" cy="%.1f" r="4.2" fill="{{if:layer==0,#FFFDF5,#000000}}"/>' % (x, y - 0.5))
            self.items.append('<circle cx="%.1f" cy="%.1f" r="2.3" fill="{{if:layer==0,#3B2F2A,#000000}}"/>' % (x + 0.6, y - 0.2))
            self.items.append('<circle cx="%.1f" cy="%.1f" r="0.9" fill="{{if:layer==0,#FFFFFF,#000000}}"/>' % (x - 0.3, y - 1.4))

    def spots(self, cx, cy, z, role, n=5, r=3.0, spread=16, seed=1):
        rnd = seed
        for i in range(n):
            rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
            dx = (rnd % 1000) / 1000 * 2 - 1
            rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
            dy = (rnd % 1000) / 1000 * 2 - 1
            x, y = P(cx + dx * spread, cy + dy * spread, z)
            self.items.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (x, y, r, self.fill(role, 0.0)))

    def glow(self, cx, cy, z, r):
        x, y = P(cx, cy, z)
        gid = self.gid()
        self.items.append('<defs><radialGradient id="%s"><stop offset="0" stop-color="#FFF2B8" stop-opacity="0.75"/>'
                          '<stop offset="1" stop-color="#F6C85F" stop-opacity="0"/></radialGradient></defs>' % gid)
        self.items.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="{{if:layer==0,url(#%s),#000000}}" '
                          'opacity="{{if:layer==0,1,0}}"/>' % (x, y, r, gid))

    def gid(self):
        self.grad += 1
        return "%s-g%d" % (self.name, self.grad)


def convex_hull(pts):
    pts = sorted(set((round(x, 2), round(y, 2)) for x, y in pts))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


# ---------------------------------------------------------------- materials

# frame: the structure; soft: cushions, mattresses, doors; accent: blankets, trims, knobs.
MATERIALS = {
    "pallet": {"frame": "#C8A46E", "soft": "#7FA6C9", "accent": "#8FB996"},
    "rattan": {"frame": "#D9B77E", "soft": "#F5F0E1", "accent": "#B07A4E"},
    "iron": {"frame": "#4A4E57", "soft": "#C9B79C", "accent": "#8C6A4F"},
    "rustic": {"frame": "#8B5A2B", "soft": "#D8C3A5", "accent": "#6B8F71"},
    "rock": {"frame": "#A39C8E", "soft": "#C9C2B2", "accent": "#7DBA5C"},
    "wood": {"frame": "#A67B5B", "soft": "#E3D5B8", "accent": "#7DBA5C"},
    "bamboo": {"frame": "#C9B26B", "soft": "#F1E7C6", "accent": "#4C8C4A"},
    "box": {"frame": "#B08968", "soft": "#E6CCB2", "accent": "#8C6A4F"},
    "asian": {"frame": "#B23A48", "soft": "#F2D0A4", "accent": "#2E4057"},
    "insect": {"frame": "#6B8F4E", "soft": "#B8DC8A", "accent": "#C8455A"},
    "frog": {"frame": "#7DBA5C", "soft": "#B8DC8A", "accent": "#F6C85F"},
    "kid": {"frame": "#F4A6C1", "soft": "#8ECAE6", "accent": "#FFD166"},
}

FIXED = {
    "decor": "#7DBA5C", "leaf": "#4C8C4A", "leaf2": "#7DBA5C", "pot": "#B8614A", "soil": "#6B4F3A",
    "water": "#4FA3A5", "shallow": "#8FD3C8", "stone": "#A39C8E", "pebble": "#C9C2B2", "enamel": "#F4F1EA",
    "metal": "#8C8F96", "dark": "#4A4E57", "glass": "#FFF2B8", "rope": "#D8C48A", "sand": "#E5D3A8",
    "wood": "#B07A4E", "straw": "#D8C48A", "blossom": "#F2A7C3", "berry": "#C8455A", "sun": "#F6C85F",
    "sky": "#BFE3F2", "cream": "#FFF6DA", "honey": "#E8A93A", "hive": "#F2E2B6", "bark": "#7A5A3E",
    "reed": "#C9B06B", "bug": "#3E7A5A",
}


# ---------------------------------------------------------------- kinds
# Ground coordinates: a piece of a x b cells covers x in [-100a, 0], y in [-100b, 0]; the origin is
# the footprint's bottom vertex. Parts are drawn back to front.

def chair(p, mat):
    for x, y in ((-78, -78), (-30, -78)):
        p.box(x, y, x + 7, y + 7, 0, 24, "frame")
    p.box(-80, -80, -22, -22, 24, 31, "frame")
    p.box(-80, -80, -73, -22, 31, 80, "frame")
    p.box(-73, -76, -68, -26, 36, 74, "soft")
    p.box(-74, -76, -26, -26, 31, 37, "soft")
    for x, y in ((-78, -30), (-30, -30)):
        p.box(x, y, x + 7, y + 7, 0, 24, "frame")
    p.box(-80, -80, -72, -22, 80, 84, "accent")
    if mat == "frog":
        p.eyes(-76, -51, 90)
    if mat == "insect":
        p.spots(-50, -50, 37, "accent", 4, 2.6, 16)


def armchair(p, mat):
    p.box(-85, -85, -15, -15, 4, 30, "frame")
    p.box(-85, -85, -70, -15, 30, 78, "frame")
    p.box(-70, -85, -15, -72, 30, 52, "frame")
    p.box(-70, -80, -20, -22, 30, 40, "soft")
    p.box(-70, -28, -15, -15, 30, 52, "frame")
    p.box(-68, -62, -56, -34, 40, 60, "soft")


def table(p, mat):
    legs = ((-80, -80), (-27, -80), (-80, -27), (-27, -27))
    for x, y in legs[:3]:
        p.box(x, y, x + 7, y + 7, 0, 42, "frame")
    p.box(-27, -27, -20, -20, 0, 42, "frame")
    p.box(-86, -86, -14, -14, 42, 49, "frame")
    p.box(-76, -60, -24, -40, 49, 51, "soft")
    p.cyl(-46, -50, 6, 51, 62, "accent")
    if mat == "frog":
        p.eyes(-50, -50, 70, 14)
    if mat == "insect":
        p.spots(-50, -50, 50, "accent", 6, 2.4, 24)


def bed(p, mat):
    p.box(-196, -90, -184, -10, 0, 66, "frame")
    p.box(-186, -88, -18, -12, 6, 22, "frame")
    p.box(-184, -84, -22, -16, 22, 33, "soft")
    p.box(-180, -78, -150, -22, 33, 42, "soft")
    p.box(-130, -86, -20, -14, 33, 36, "accent")
    p.box(-24, -90, -14, -10, 0, 36, "frame")
    if mat == "insect":
        p.spots(-75, -50, 36, "frame", 8, 3, 40)
    if mat == "kid":
        for y in (-80, -60, -40, -20):
            p.rod((-18, y, 22), (-18, y, 44), "frame", 2.2)
        p.rod((-18, -88, 44), (-18, -12, 44), "frame", 3)


def couch(p, mat):
    p.box(-190, -90, -10, -12, 4, 26, "frame")
    p.box(-190, -90, -10, -74, 26, 64, "frame")
    p.box(-190, -74, -172, -12, 26, 46, "frame")
    for x0, x1 in ((-170, -94), (-92, -30)):
        p.box(x0, -74, x1, -68, 30, 58, "soft")
        p.box(x0, -68, x1, -16, 26, 36, "soft")
    p.box(-150, -70, -128, -60, 36, 54, "accent")
    p.box(-28, -74, -10, -12, 26, 46, "frame")
    if mat == "frog":
        p.eyes(-100, -82, 72, 30)
    if mat == "insect":
        p.spots(-100, -40, 36, "accent", 6, 2.6, 50)


def bench(p, mat):
    for x in (-182, -30):
        p.box(x, -80, x + 10, -70, 0, 26, "frame")
        p.box(x, -30, x + 10, -20, 0, 26, "frame")
    p.box(-188, -84, -14, -16, 26, 32, "frame")
    p.box(-188, -88, -14, -80, 32, 70, "frame")
    p.box(-180, -80, -22, -24, 32, 36, "soft")
    p.box(-186, -87, -16, -82, 58, 66, "accent")


def lamp(p, mat):
    p.cyl(-50, -50, 20, 0, 7, "frame")
    p.cyl(-50, -50, 3.5, 7, 68, "frame")
    p.glow(-50, -50, 76, 34)
    p.cyl(-50, -50, 24, 62, 90, "soft", topk=0.3)
    if mat == "frog":
        p.eyes(-50, -50, 98, 12)
    if mat in ("insect", "asian"):
        p.box(-52, -52, -48, -48, 90, 96, "accent")


def reedlantern(p, mat):
    p.cyl(-50, -50, 14, 0, 5, "stone")
    for dx in (-3, 0, 3):
        p.rod((-50 + dx, -50 - dx, 5), (-50 + dx, -50 - dx, 86), "reed", 2.4)
    p.glow(-50, -50, 70, 30)
    p.box(-60, -60, -40, -40, 58, 84, "glass")
    p.box(-62, -62, -38, -38, 84, 89, "reed")


def lamppost(p, mat):
    p.cyl(-50, -50, 16, 0, 9, "dark")
    p.cyl(-50, -50, 4, 9, 130, "dark")
    p.glow(-50, -50, 138, 40)
    p.box(-60, -60, -40, -40, 126, 150, "glass")
    p.hull([(-64, -64, 150), (-36, -64, 150), (-36, -36, 150), (-64, -36, 150), (-50, -50, 164)], "dark", 0.1)


def shelf(p, mat):
    p.box(-74, -88, -66, -12, 0, 96, "frame")
    p.box(-66, -88, -36, -82, 0, 96, "frame")
    for z in (4, 34, 64):
        p.box(-66, -82, -36, -18, z, z + 5, "frame")
        p.box(-64, -76, -50, -62, z + 5, z + 22, "soft")
        p.box(-62, -56, -46, -48, z + 5, z + 16, "accent")
        p.cyl(-52, -32, 6, z + 5, z + 18, "soft")
    p.box(-66, -18, -36, -12, 0, 96, "frame")
    p.box(-76, -90, -34, -10, 96, 101, "frame")
    if mat == "insect":
        p.spots(-50, -50, 101, "accent", 3, 2.4, 10)


def cabinet(p, mat):
    p.box(-78, -86, -28, -14, 0, 6, "frame")
    p.box(-76, -84, -30, -16, 6, 78, "frame")
    p.box(-30, -80, -27, -52, 12, 72, "soft")
    p.box(-30, -48, -27, -20, 12, 72, "soft")
    p.box(-27, -55, -25, -52, 40, 46, "accent")
    p.box(-27, -48, -25, -45, 40, 46, "accent")
    p.box(-80, -88, -26, -12, 78, 84, "frame")
    if mat == "frog":
        p.eyes(-52, -50, 92, 16)
    if mat == "insect":
        p.spots(-52, -50, 84, "accent", 4, 2.4, 14)


def hanger(p, mat):
    p.cyl(-50, -50, 18, 0, 6, "frame")
    p.cyl(-50, -50, 4, 6, 112, "frame")
    for a in (0, 90, 180, 270):
        dx, dy = 14 * math.cos(math.radians(a)), 14 * math.sin(math.radians(a))
        p.rod((-50, -50, 104), (-50 + dx, -50 + dy, 110), "frame", 3)
    p.cyl(-50, -50, 6, 112, 116, "frame")
    p.box(-42, -50, -36, -26, 60, 96, "accent")


def bathstorage(p, mat):
    cabinet(p, mat)


def bath(p, mat):
    for x, y in ((-176, -82), (-28, -82), (-176, -24), (-28, -24)):
        p.cyl(x, y, 5, 0, 9, "metal")
    p.box(-182, -88, -18, -12, 9, 44, "enamel")
    p.poly([P(-172, -80, 44), P(-28, -80, 44), P(-28, -20, 44), P(-172, -20, 44)], "water", 0.05)
    p.poly([P(-160, -70, 44.2), P(-120, -70, 44.2), P(-120, -60, 44.2)], "shallow", 0.3, False)
    p.cyl(-176, -50, 3, 44, 60, "metal")
    p.box(-180, -54, -168, -46, 58, 62, "metal")


def bathsink(p, mat):
    p.cyl(-50, -50, 11, 0, 46, "enamel")
    p.cyl(-50, -50, 30, 46, 58, "enamel")
    p.disc(-50, -50, 23, 58.2, "water", 0.05)
    p.cyl(-68, -50, 3, 58, 72, "metal")
    p.box(-70, -52, -56, -48, 70, 73, "metal")


def log(p, mat):
    pts = []
    for x in (-170, -30):
        for i in range(24):
            a = 2 * math.pi * i / 24
            pts.append((x, -50 + 24 * math.cos(a), 24 + 24 * math.sin(a)))
    p.hull(pts, "bark", 0.0)
    ring = [P(-30, -50 + 24 * math.cos(2 * math.pi * i / 24), 24 + 24 * math.sin(2 * math.pi * i / 24)) for i in range(24)]
    p.poly(ring, "wood", 0.25)
    ring2 = [P(-29.5, -50 + 13 * math.cos(2 * math.pi * i / 24), 24 + 13 * math.sin(2 * math.pi * i / 24)) for i in range(24)]
    p.poly(ring2, "wood", 0.05, False)
    p.dome(-120, -56, 50, 5, "leaf2", 0.7)


def wheelbarrow(p, mat):
    p.rod((-150, -72, 0), (-140, -72, 22), "soft", 3)
    p.rod((-150, -28, 0), (-140, -28, 22), "soft", 3)
    p.hull([(-160, -80, 52), (-60, -80, 52), (-160, -20, 52), (-60, -20, 52),
            (-140, -66, 22), (-80, -66, 22), (-140, -34, 22), (-80, -34, 22)], "frame", 0.0)
    p.poly([P(-156, -76, 52), P(-64, -76, 52), P(-64, -24, 52), P(-156, -24, 52)], "frame", -0.3)
    p.rod((-160, -74, 40), (-196, -74, 46), "soft", 3.5)
    p.rod((-160, -26, 40), (-196, -26, 46), "soft", 3.5)
    pts = [(-44, -50 + 2 * s, 0) for s in (-1, 1)]
    ring = []
    for i in range(24):
        a = 2 * math.pi * i / 24
        ring.append((-44 + 17 * math.cos(a), -50, 18 + 17 * math.sin(a)))
    p.hull(ring + [(x, -46, z) for x, _, z in ring], "accent", 0.0)
    p.hull([(x, -50, z) for x, _, z in ring if True][:24:2] + [(-44, -50, 18)], "dark", 0.0)


def platform(p, mat):
    p.box(-192, -192, -8, -8, 0, 14, "wood")
    for i in range(6):
        y = -184 + i * 29.5
        p.poly([P(-186, y, 14.2), P(-14, y, 14.2)], "wood", -0.25)
    p.cyl(-36, -36, 8, 14, 20, "pebble")


def birdhouse(p, mat):
    p.cyl(-50, -50, 14, 0, 5, "stone")
    p.box(-53, -53, -47, -47, 5, 78, "wood")
    p.box(-68, -68, -32, -32, 78, 112, "frame")
    p.disc(-32, -50, 7, 95, "dark", 0.0)
    p.hull([(-72, -72, 110), (-28, -72, 110), (-72, -28, 110), (-28, -28, 110), (-72, -50, 132), (-28, -50, 132)], "soft", 0.05)
    p.rod((-28, -50, 86), (-18, -50, 86), "wood", 2.5)


def bush(p, mat):
    for cx, cy, z, r in ((-70, -70, 26, 22), (-40, -70, 22, 20), (-70, -40, 22, 20), (-55, -55, 40, 22),
                         (-35, -40, 18, 18), (-48, -30, 20, 16)):
        p.dome(cx, cy, z, r, "leaf" if z < 30 else "leaf2", 0.9)
    p.spots(-50, -50, 30, "blossom", 6, 2.8, 28, 7)


def swing(p, mat):
    for x in (-186, -14):
        p.rod((x, -86, 0), (x, -50, 110), "frame", 5)
        p.rod((x, -14, 0), (x, -50, 110), "frame", 5)
    p.cyl(-100, -50, 4, 108, 112, "frame", False)
    p.rod((-186, -50, 110), (-14, -50, 110), "frame", 6)
    for x in (-130, -70):
        p.rod((x, -50, 110), (x, -50, 38), "rope", 2)
    p.box(-136, -62, -64, -38, 32, 38, "soft")


def waterfountain(p, mat):
    p.cyl(-100, -100, 85, 0, 26, "stone")
    p.disc(-100, -100, 75, 26.2, "water", 0.0)
    p.disc(-115, -115, 40, 26.4, "shallow", 0.2, False, 0.5)
    p.cyl(-100, -100, 10, 26, 72, "pebble")
    p.cyl(-100, -100, 30, 72, 80, "pebble")
    p.disc(-100, -100, 24, 80.2, "water", 0.05)
    p.cyl(-100, -100, 4, 80, 96, "pebble")
    for a in range(0, 360, 45):
        dx, dy = 36 * math.cos(math.radians(a)), 36 * math.sin(math.radians(a))
        p.rod((-100, -100, 96), (-100 + dx, -100 + dy, 28), "shallow", 1.6)


def well(p, mat):
    p.cyl(-100, -100, 60, 0, 40, "stone")
    p.disc(-100, -100, 48, 40.2, "water", -0.2)
    for y in (-160, -40):
        p.box(-104, y - 4, -96, y + 4, 40, 124, "wood")
    p.rod((-100, -160, 100), (-100, -40, 100), "wood", 4)
    p.rod((-100, -100, 100), (-100, -100, 70), "rope", 1.6)
    p.cyl(-100, -100, 10, 58, 72, "wood")
    p.hull([(-132, -172, 120), (-68, -172, 120), (-132, -28, 120), (-68, -28, 120), (-100, -172, 150), (-100, -28, 150)], "bark", 0.05)


def beehive(p, mat):
    for x, y in ((-74, -74), (-32, -74), (-74, -32), (-32, -32)):
        p.box(x, y, x + 6, y + 6, 0, 16, "wood")
    p.box(-80, -80, -20, -20, 16, 22, "wood")
    for i, z in enumerate((22, 46, 70)):
        p.box(-76, -76, -24, -24, z, z + 22, "hive" if i % 2 == 0 else "honey")
    p.box(-24, -56, -22, -44, 24, 28, "dark")
    p.hull([(-82, -82, 92), (-18, -82, 92), (-82, -18, 92), (-18, -18, 92), (-50, -50, 106)], "wood", 0.12)
    for x, y, z in ((-10, -60, 80), (-4, -30, 62), (-30, -6, 96)):
        p.dome(x, y, z, 3.2, "sun", 0.8)


def insecthotel(p, mat):
    p.box(-78, -82, -24, -18, 0, 8, "wood")
    p.box(-76, -80, -26, -20, 8, 100, "wood")
    for z in (38, 68):
        p.box(-26, -80, -22, -20, z, z + 4, "wood")
    cells = [(-70, 12, "bark"), (-42, 12, "straw"), (-70, 42, "straw"), (-42, 42, "bark"), (-70, 72, "reed"), (-42, 72, "bark")]
    for y, z, role in cells:
        p.poly([P(-25.5, y, z), P(-25.5, y + 24, z), P(-25.5, y + 24, z + 24), P(-25.5, y, z + 24)], role, -0.1)
        for dy, dz in ((6, 6), (16, 8), (10, 16), (18, 18)):
            x0, y0 = P(-25.3, y + dy, z + dz)
            p.items.append('<circle cx="%.1f" cy="%.1f" r="2.2" fill="{{if:layer==0,#4A3626,#000000}}"/>' % (x0, y0))
    p.hull([(-84, -88, 100), (-18, -88, 100), (-84, -12, 100), (-18, -12, 100), (-51, -88, 124), (-51, -12, 124)], "bark", 0.05)


def kidpool(p, mat):
    p.cyl(-100, -100, 84, 0, 30, "frame")
    p.disc(-100, -100, 70, 30.2, "water", 0.05)
    p.disc(-118, -118, 30, 30.4, "shallow", 0.25, False, 0.5)
    p.cyl(-100, -100, 84, 30, 34, "soft", True, 0.2)
    p.disc(-100, -100, 70, 34.2, "water", 0.05)
    p.dome(-70, -120, 38, 7, "sun", 0.8)


def kidsandbox(p, mat):
    p.box(-190, -190, -10, -10, 0, 18, "wood")
    p.poly([P(-178, -178, 18.2), P(-22, -178, 18.2), P(-22, -22, 18.2), P(-178, -22, 18.2)], "sand", 0.1)
    p.dome(-130, -120, 24, 14, "sand", 0.6)
    p.cyl(-60, -80, 10, 18, 34, "frame")
    p.cyl(-90, -50, 9, 18, 30, "soft")
    p.rod((-60, -80, 34), (-52, -80, 44), "accent", 2.2)


def kidteepee(p, mat):
    base = [(-100 + 80 * math.cos(2 * math.pi * i / 24), -100 + 80 * math.sin(2 * math.pi * i / 24), 0) for i in range(24)]
    for a in (200, 250, 300):
        dx, dy = 70 * math.cos(math.radians(a)), 70 * math.sin(math.radians(a))
        p.rod((-100 + dx, -100 + dy, 0), (-100, -100, 190), "accent", 3)
    p.hull(base + [(-100, -100, 170)], "frame", 0.0)
    band = [(-100 + 50 * math.cos(2 * math.pi * i / 24), -100 + 50 * math.sin(2 * math.pi * i / 24), 64) for i in range(24)]
    p.hull([b for b in band] + [(-100 + 58 * math.cos(2 * math.pi * i / 24), -100 + 58 * math.sin(2 * math.pi * i / 24), 46) for i in range(24)], "soft", 0.0)
    p.poly([P(-22, -100, 0), P(-52, -100, 0), P(-62, -100, 70)], "dark", 0.1)
    for a in (20, 80, 130):
        dx, dy = 70 * math.cos(math.radians(a)), 70 * math.sin(math.radians(a))
        p.rod((-100 + dx * 0.2, -100 + dy * 0.2, 168), (-100 - dx * 0.12, -100 - dy * 0.12, 196), "accent", 3)


def potplant(p, mat, style):
    p.cyl(-50, -50, 22, 0, 30, "pot")
    p.disc(-50, -50, 18, 30.2, "soil", 0.0)
    if style == "dieffenbachia":
        for cx, cy, z, r in ((-62, -62, 50, 20), (-38, -62, 56, 18), (-62, -38, 56, 18), (-46, -46, 72, 20), (-34, -34, 48, 16)):
            p.dome(cx, cy, z, r, "leaf", 0.55)
            p.spots(cx, cy, z, "leaf2", 3, 3.2, 8, int(z))
    elif style == "bamboo":
        for dx, dy, h in ((-8, 0, 120), (6, -6, 140), (2, 10, 104)):
            p.cyl(-50 + dx, -50 + dy, 3.5, 30, 30 + h, "reed", True, 0.1)
            for k in range(3):
                p.dome(-50 + dx + (8 if k % 2 else -8), -50 + dy, 60 + k * 26 + h * 0.15, 9, "leaf2", 0.45)
    else:
        for i, (dx, dy, h) in enumerate(((-10, 0, 74), (6, -4, 92), (0, 8, 66), (10, 4, 82), (-4, -10, 58))):
            bx, by = P(-50 + dx, -50 + dy, 30)
            tx, ty = P(-50 + dx * 1.6, -50 + dy * 1.6, 30 + h)
            w = 6
            role = "leaf" if i % 2 else "leaf2"
            p.pts += [(bx - w, by), (tx, ty)]
            p.items.append('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" fill="%s" stroke="%s" stroke-width="1.2"/>'
                           % (bx - w, by, bx - w - 2, (by + ty) / 2, tx, ty, bx + w + 2, (by + ty) / 2, bx + w, by,
                              p.fill(role, 0.05), p.line(role)))


def slide(p, mat):
    for y in (-80, -20):
        p.rod((-180, y, 0), (-180, y, 96), "frame", 4)
        p.rod((-160, y, 0), (-160, y, 96), "frame", 4)
    for z in (20, 44, 68):
        p.rod((-178, -80, z), (-178, -20, z), "soft", 3)
    p.box(-182, -82, -150, -18, 92, 98, "frame")
    p.hull([(-150, -70, 98), (-150, -30, 98), (-20, -70, 8), (-20, -30, 8), (-150, -70, 92), (-150, -30, 92),
            (-20, -70, 2), (-20, -30, 2)], "accent", 0.1)
    p.eyes(-166, -50, 108, 16)


def seesaw(p, mat):
    p.hull([(-110, -60, 0), (-90, -60, 0), (-110, -40, 0), (-90, -40, 0), (-100, -50, 30)], "frame", 0.0)
    p.box(-192, -58, -8, -42, 38, 44, "soft")
    p.rod((-192, -50, 38), (-8, -50, 16), "soft", 0.1)
    for x, z in ((-172, 44), (-28, 44)):
        p.box(x - 8, -60, x + 8, -40, z, z + 4, "accent")
        p.rod((x, -50, z), (x, -50, z + 20), "frame", 3)
        p.rod((x, -58, z + 20), (x, -42, z + 20), "frame", 3)
    p.eyes(-100, -50, 54, 12)


def flowerbasket(p, mat, n):
    p.cyl(-50, -50, 30, 0, 34, "frame")
    for z in (8, 16, 24):
        ring = p.ellipse_pts(-50, -50, 30.5, z)
        front = [q for q in ring if q[1] >= P(-50, -50, z)[1] - 1]
        p.items.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="1.2" opacity="0.7"/>'
                       % (" ".join("%.1f,%.1f" % q for q in sorted(front)), p.line("frame")))
    p.disc(-50, -50, 27, 34.2, "leaf", 0.0)
    colours = [["blossom", "sun", "berry"], ["sun", "sky", "blossom"], ["berry", "cream", "sun"]][n - 1]
    for i, (cx, cy, z) in enumerate(((-66, -58, 40), (-48, -70, 42), (-58, -40, 44), (-38, -52, 44), (-44, -34, 40), (-66, -30, 38))):
        p.dome(cx, cy, z, 7.5, colours[i % 3], 0.8)
    p.hull([(-78, -50, 34), (-74, -50, 58), (-50, -50, 70), (-26, -50, 58), (-22, -50, 34),
            (-76, -50, 34), (-72, -50, 56), (-50, -50, 66), (-28, -50, 56), (-24, -50, 34)], "soft", 0.0)


# ---------------------------------------------------------------- the pieces of the item table

def plan(name):
    """(kind function, material, footprint a, b) of an item name."""
    special = {
        "bath": (bath, "wood", 2, 1), "log": (log, "wood", 2, 1), "armchair": (armchair, "rustic", 1, 1),
        "wheelbarrow": (wheelbarrow, "iron", 2, 1), "reedlantern": (reedlantern, "rattan", 1, 1),
        "lamppost": (lamppost, "iron", 1, 1), "square-platform": (platform, "wood", 2, 2),
        "birdhouse": (birdhouse, "wood", 1, 1), "bush": (bush, "wood", 1, 1), "swing": (swing, "wood", 2, 1),
        "waterfountain": (waterfountain, "rock", 2, 2), "well": (well, "rock", 2, 2), "hanger": (hanger, "wood", 1, 1),
        "bathstorage": (bathstorage, "wood", 1, 1), "bathsink": (bathsink, "wood", 1, 1),
        "beehive": (beehive, "wood", 1, 1), "insecthotel": (insecthotel, "wood", 1, 1),
        "kidpool": (kidpool, "kid", 2, 2), "kidcrib": (bed, "kid", 2, 1), "kidsandbox": (kidsandbox, "kid", 2, 2),
        "kidshelf": (shelf, "kid", 1, 1), "kidteepee": (kidteepee, "kid", 2, 2),
        "dieffenbachiaplant": (lambda p, m: potplant(p, m, "dieffenbachia"), "wood", 1, 1),
        "bambooplant": (lambda p, m: potplant(p, m, "bamboo"), "wood", 1, 1),
        "snakeplant": (lambda p, m: potplant(p, m, "snake"), "wood", 1, 1),
        "frogslide": (slide, "frog", 2, 1), "frogseesaw": (seesaw, "frog", 2, 1),
        "rusticbench": (bench, "rustic", 2, 1),
    }
    if name in special:
        return special[name]
    if name.startswith("flowerbasket"):
        n = int(name[-1])
        return (lambda p, m: flowerbasket(p, m, n), "rattan", 1, 1)
    kinds = {"chair": (chair, 1, 1), "table": (table, 1, 1), "bed": (bed, 2, 1), "lamp": (lamp, 1, 1),
             "shelf": (shelf, 1, 1), "cabinet": (cabinet, 1, 1), "couch": (couch, 2, 1)}
    for kind, (fn, a, b) in kinds.items():
        if name.endswith(kind):
            mat = name[: -len(kind)]
            if mat in MATERIALS:
                return (fn, mat, a, b)
    raise SystemExit("furnituregen: no plan for " + name)


def colours_of(item, mat):
    """role -> (hex, mask): the item's own colours on its masks, the material's elsewhere."""
    base = dict(MATERIALS[mat])
    roles = {k: (v, 0) for k, v in FIXED.items()}
    masks = {}
    cols = item.get("colors") or {}
    for role, key, idx in (("frame", "mask1", 1), ("soft", "mask2", 2), ("accent", "mask3", 3)):
        c = cols.get(key, "")
        if c:
            masks[role] = (c if c.startswith("#") else "#" + c, idx)
    for role in ("frame", "soft", "accent"):
        roles[role] = masks.get(role, (base[role], 0))
    return roles, sorted(i for _, i in masks.values())


def build(item):
    name = item["name"]
    fn, mat, a, b = plan(name)
    roles, masks = colours_of(item, mat)
    p = Piece(name, roles)
    fn(p, mat)
    # the soft shadow below the piece, at the footprint
    xs = [q[0] for q in p.pts]
    ys = [q[1] for q in p.pts]
    fx = [P(-100 * a, 0, 0)[0], P(0, -100 * b, 0)[0]]
    pad = 6
    left = math.floor(min(xs + fx) - pad)
    right = math.ceil(max(xs + fx) + pad)
    top = math.floor(min(ys) - pad)
    bottom = math.ceil(max(ys + [0]) + pad)
    cx, cy = P(-50 * a, -50 * b, 0)
    shadow = ('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="{{if:layer==0,#3B2F2A,#000000}}" '
              'opacity="{{if:layer==0,0.16,1}}"/>' % (cx + 4, cy + 2, 30 * (a + b) * 0.82, 10.5 * (a + b) * 0.82))
    w, h = right - left, bottom - top
    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="{{W}}" height="{{H}}" viewBox="0 0 {{W}} {{H}}">',
           '<!-- %s: made by tools/furnituregen; layer 0 is the body, 1 to 3 its colour masks -->' % name,
           '<rect width="{{W}}" height="{{H}}" fill="#000000" opacity="{{if:layer==0,0,1}}"/>',
           '<g transform="translate(%d %d)">' % (-left, -top), shadow]
    svg += p.items
    svg += ["</g>", "</svg>", ""]
    return "\n".join(svg), (w, h), (-left, -top), (a, b), masks


# The furniture sets the shops sell whole: three of their pieces side by side on one picture,
# which also makes the set's icon.
SETS = {"kidset": ["kidcrib", "kidteepee", "kidpool"], "ironset": ["ironcouch", "ironlamp", "ironchair"],
        "rusticset": ["rusticbench", "rusticlamp", "rusticchair"]}


def build_set(name, members, items):
    parts, pts = [], []
    dx = 0.0
    for m in members:
        item = next(it for it in items if it["name"] == m)
        fn, mat, a, b = plan(m)
        roles, _ = colours_of(item, mat)
        p = Piece(name + "-" + m, roles)
        fn(p, mat)
        xs = [q[0] for q in p.pts]
        shift = dx - min(xs)
        parts.append('<g transform="translate(%.1f 0)">' % shift + "\n".join(p.items) + "</g>")
        pts += [(x + shift, y) for x, y in p.pts]
        dx = max(xs) + shift + 2
    left = math.floor(min(q[0] for q in pts) - 6)
    right = math.ceil(max(q[0] for q in pts) + 6)
    top = math.floor(min(q[1] for q in pts) - 6)
    bottom = math.ceil(max(q[1] for q in pts) + 6)
    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="{{W}}" height="{{H}}" viewBox="0 0 {{W}} {{H}}">',
           '<!-- %s: made by tools/furnituregen from three of its pieces -->' % name,
           '<g transform="translate(%d %d)">' % (-left, -top)]
    svg += parts
    svg += ["</g>", "</svg>", ""]
    return "\n".join(svg), (right - left, bottom - top)


def main():
    items = json.load(open(os.path.join(ROOT, "res", "Objects", "objectdata.json")))
    pieces = [it for it in items if it.get("objscene") == "Furniture/furniture"]
    os.makedirs(os.path.join(OUT, "pieces"), exist_ok=True)
    outputs = []
    for it in pieces:
        svg, size, anchor, fp, masks = build(it)
        with open(os.path.join(OUT, "pieces", it["name"] + ".svg"), "w") as f:
            f.write(svg)
        out = {"template": "furniture/pieces/%s.svg" % it["name"], "size": list(size), "anchor": list(anchor),
               "footprint": list(fp), "params": {"name": it["name"]}}
        if masks:
            out["also"] = [{"out": "Furniture/images/{{name}}/mask%d.png" % m, "frames": [{"layer": m}], "tint": True}
                           for m in masks]
        outputs.append(out)
    os.makedirs(os.path.join(OUT, "sets"), exist_ok=True)
    for name, members in SETS.items():
        svg, size = build_set(name, members, items)
        with open(os.path.join(OUT, "sets", name + ".svg"), "w") as f:
            f.write(svg)
        outputs.append({"out": "Furniture/images/sets/{{name}}.png", "template": "furniture/sets/%s.svg" % name,
                        "size": list(size), "frames": [{"layer": 0}], "params": {"name": name},
                        "icon": {"out": "Furniture/icontextures/{{name}}.png", "frame": 0}})
    manifest = {
        "_note": "Made by tools/furnituregen/furnituregen.py from the item table; run it again after adding a piece. "
                 "Furniture/images/NAME/body.png is the piece (its anchor the footprint's bottom vertex), maskN.png its "
                 "white tint layers (light in alpha), Furniture/images/NAME.png its inventory icon.",
        "icon_template": "common/icon.svg",
        "icon_size": [96, 96],
        "icon_defaults": {"fit": "min((W-16)/SW,(H-16)/SH)", "fx": "SW/2", "fy": "SH/2", "dx": "0", "dy": "0"},
        "output_defaults": {"out": "Furniture/images/{{name}}/body.png", "frames": [{"layer": 0}],
                            "icon": {"out": "Furniture/images/{{name}}.png", "frame": 0}},
        "outputs": outputs,
    }
    with open(os.path.join(OUT, "manifest.json"), "w") as f:
        json.dump(manifest, f, indent=1)
        f.write("\n")
    print("furnituregen: %d pieces" % len(pieces))


if __name__ == "__main__":
    sys.exit(main())
