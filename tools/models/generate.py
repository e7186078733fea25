"""Writes the game's low-poly models as binary glTF files into GENERATED/Models.

Usage: generate.py GENERATED

Every shape is a loft: rings of points joined side by side and capped at both ends, drawn flat,
one colour a segment. Shapes are built in the game's axes (x right, y up, z forward, one unit a
metre, the origin on the ground under the model's centre) and written in glTF's, which mirror x.
The output depends on nothing but this file: the same bytes every run.
"""

import json
import math
import struct
import sys
from pathlib import Path

import numpy as np

# A bright palette, in the 0..1 values the game draws with.
PAINT_PLAYER = (1.00, 0.32, 0.14)
PAINT_RIVAL = (0.20, 0.55, 1.00)
TYRE = (0.13, 0.13, 0.15)
TREAD = (0.30, 0.30, 0.34)
DARK = (0.20, 0.21, 0.25)
RIM_GOLD = (1.00, 0.78, 0.18)
RIM_SILVER = (0.80, 0.83, 0.88)
WHITE = (0.97, 0.97, 0.97)
YELLOW = (1.00, 0.84, 0.12)
SUIT = (0.16, 0.36, 0.92)
SUIT_RIVAL = (0.86, 0.87, 0.92)
SKIN = (0.98, 0.78, 0.62)
VISOR = (0.10, 0.13, 0.22)
CHROME = (0.72, 0.74, 0.78)
SAND = (0.99, 0.87, 0.58)
SAND_DARK = (0.92, 0.75, 0.46)
GRASS = (0.40, 0.80, 0.30)
GRASS_DARK = (0.30, 0.66, 0.26)
TRUNK = (0.62, 0.43, 0.26)
TRUNK_DARK = (0.50, 0.34, 0.20)
LEAF = (0.24, 0.74, 0.32)
LEAF_DARK = (0.16, 0.58, 0.26)
COCONUT = (0.46, 0.30, 0.16)
ROCK = (0.60, 0.60, 0.65)
CLOUD = (1.00, 1.00, 1.00)
CLOUD_SHADE = (0.88, 0.92, 0.99)
BUOY_RED = (0.96, 0.22, 0.20)
LAMP = (1.00, 0.92, 0.40)
DIRT = (0.58, 0.40, 0.26)
DIRT_DARK = (0.46, 0.31, 0.21)
CRYSTAL = (0.55, 0.85, 1.00)


def v(*xyz):
    return np.array(xyz, dtype=np.float64)


class Part:
    """The triangles of one node: vertex-coloured ones and, apart, those drawn with paint."""

    def __init__(self):
        self.groups = {"Palette": [], "Paint": []}

    def triangle_count(self):
        return sum(len(t) for t in self.groups.values())

    def loft(self, rings, colors, paint=None):
        """Joins rings of equal length (each an array of points, wound the same way round) and
        caps both ends. `colors` is one colour, or one a segment; a segment's colour may be a list,
        taken in turn round the ring (tread blocks, spokes), and a cap takes its end segment's. A
        segment whose index is in `paint` goes to the paint group. A ring of one repeated point
        makes a tip."""
        rings = [np.asarray(r, dtype=np.float64) for r in rings]
        n = len(rings[0])
        segments = len(rings) - 1
        if not isinstance(colors, list):
            colors = [colors] * segments
        paint = set(paint or [])
        faces = []  # (a, b, c, colour, group)

        def add(a, b, c, s, j):
            color = colors[s][j % len(colors[s])] if isinstance(colors[s], list) else colors[s]
            faces.append((a, b, c, color, "Paint" if s in paint else "Palette"))

        for s in range(segments):
            a, b = rings[s], rings[s + 1]
            for j in range(n):
                k = (j + 1) % n
                add(a[j], a[k], b[k], s, j)
                add(a[j], b[k], b[j], s, j)
        first, last = rings[0], rings[-1]
        for end, (cap, s) in enumerate(((first, 0), (last, segments - 1))):
            color = colors[s]
            # A cap of one colour is its ring cut into n - 2 triangles, two fewer than a fan
            # from its centre; a cap of turns of colour (spokes) keeps the centre's fan.
            uniform = not isinstance(color, list) or len(set(color)) == 1
            pieces = ears(cap) if uniform else None
            if pieces is None:
                centre = cap.mean(axis=0)
                pieces = [(centre, cap[(j + 1) % n], cap[j]) for j in range(n)]
            for j, (a, b, c) in enumerate(pieces):
                if end == 1:
                    b, c = c, b
                add(a, b, c, s, j)
        # The winding is consistent; the sign of the enclosed volume says whether it faces out.
        volume = sum(np.dot(a, np.cross(b, c)) for a, b, c, _, _ in faces)
        for a, b, c, color, group in faces:
            if volume < 0:
                b, c = c, b
            if np.linalg.norm(np.cross(b - a, c - a)) < 1e-9:
                continue
            self.groups[group].append((a, b, c, color))

    def flat(self, x0, z0, x1, z1, y, color, paint=False):
        """A rectangle from (x0, z0) to (x1, z1) at height y, facing up: two triangles."""
        p00, p01, p10, p11 = v(x0, y, z0), v(x0, y, z1), v(x1, y, z0), v(x1, y, z1)
        group = self.groups["Paint" if paint else "Palette"]
        group.append((p00, p01, p11, color))
        group.append((p00, p11, p10, color))


def ears(points):
    """A planar ring cut into n - 2 triangles by clipping ears, each wound against the ring's
    order as a fan from its centre would be; None for fewer than three points, or when no such
    cut is free of triangles of no area (dropped, they would leave the cap's edges unmatched)."""
    n = len(points)
    if n < 3:
        return None
    centre = points.mean(axis=0)
    normal = sum(np.cross(points[j] - centre, points[(j + 1) % n] - centre) for j in range(n))
    if np.linalg.norm(normal) < 1e-9:
        return None
    normal /= np.linalg.norm(normal)

    def turn(a, b, c):
        return np.dot(np.cross(b - a, c - b), normal)

    def inside(p, a, b, c):
        return turn(a, b, p) >= 0 and turn(b, c, p) >= 0 and turn(c, a, p) >= 0

    left = list(range(n))
    pieces = []
    while len(left) > 3:
        for i in range(len(left)):
            a, b, c = (points[left[i - 1]], points[left[i]], points[left[(i + 1) % len(left)]])
            if turn(a, b, c) <= 1e-9:
                continue
            if any(inside(points[q], a, b, c) for q in left if q not in
                   (left[i - 1], left[i], left[(i + 1) % len(left)])):
                continue
            pieces.append((a, c, b))
            del left[i]
            break
        else:
            return None
    a, b, c = (points[q] for q in left)
    if turn(a, b, c) <= 1e-9:
        return None
    pieces.append((a, c, b))
    return pieces


def ring(centre, u, w, points):
    """Points (x, y) of a profile placed in the plane spanned by u and w around centre."""
    centre, u, w = np.asarray(centre, float), np.asarray(u, float), np.asarray(w, float)
    return [centre + u * x + w * y for x, y in points]


def circle(sides, radius, phase=0.0, jitter=None):
    out = []
    for i in range(sides):
        a = phase + 2 * math.pi * i / sides
        r = radius * (jitter[i] if jitter is not None else 1.0)
        out.append((math.cos(a) * r, math.sin(a) * r))
    return out


def chamfered(half_width, half_height, chamfer):
    """A rectangle with its corners cut, counter-clockwise from the right; uncut for a chamfer of
    0."""
    w, h, c = half_width, half_height, min(chamfer, half_width * 0.9, half_height * 0.9)
    if c <= 0:
        return [(w, -h), (w, h), (-w, h), (-w, -h)]
    return [(w, -h + c), (w, h - c), (w - c, h), (-w + c, h), (-w, h - c), (-w, -h + c),
            (-w + c, -h), (w - c, -h)]


X, Y, Z = v(1, 0, 0), v(0, 1, 0), v(0, 0, 1)


def box(part, lo, hi, color, chamfer=0.0, paint=False):
    """An axis-aligned box from lo to hi, its four edges along z cut by `chamfer`."""
    lo, hi = v(*lo), v(*hi)
    centre = (lo + hi) / 2
    hw, hh = (hi[0] - lo[0]) / 2, (hi[1] - lo[1]) / 2
    profile = chamfered(hw, hh, chamfer)
    rings = [ring(v(centre[0], centre[1], z), X, Y, profile) for z in (lo[2], hi[2])]
    part.loft(rings, color, paint=[0] if paint else None)


def beam(part, a, b, thickness, color, sides=4):
    """A thin prism from point a to point b."""
    a, b = v(*a), v(*b)
    axis = (b - a) / np.linalg.norm(b - a)
    helper = Y if abs(axis[1]) < 0.9 else X
    u = np.cross(helper, axis)
    u /= np.linalg.norm(u)
    w = np.cross(axis, u)
    profile = circle(sides, thickness / 2, math.pi / sides)
    part.loft([ring(a, u, w, profile), ring(b, u, w, profile)], color)


def sphere(part, centre, radius, color, sides=8, stacks=5, squash=(1, 1, 1), jitter=None,
           colors=None):
    """A low sphere from its bottom tip to its top one, scaled by `squash`."""
    centre, squash = v(*centre), v(*squash)
    rings = []
    for s in range(stacks + 1):
        t = math.pi * s / stacks
        y = -math.cos(t)
        r = math.sin(t)
        points = []
        for i in range(sides):
            a = 2 * math.pi * (i + 0.5 * (s % 2)) / sides
            p = v(math.cos(a) * r, y, math.sin(a) * r)
            if jitter is not None and 0 < s < stacks:
                p = p * jitter[s - 1][i]
            points.append(centre + p * radius * squash)
        rings.append(points)
    part.loft(rings, colors if colors is not None else color)


# ---- cars -----------------------------------------------------------------------------------


def wheel(radius, width, rim, far=False):
    """A tyre around the x axis with a rim on either side, centred on its node. Tread blocks and
    two-tone spokes make its turning show from behind and from the side. `far` keeps the outline
    in eight sides, the spokes on the flat sides and the rounded shoulders cut straight."""
    part = Part()
    h = width / 2
    if far:
        spokes = [rim, tuple(c * 0.55 for c in rim)]
        # Eight sides from angle 0 reach the radius straight down, where the wheel meets the road.
        part.loft([ring(v(x, 0, 0), Y, Z, circle(8, radius * r))
                   for x, r in [(-h, 0.80), (-h + 0.07, 1.0), (h - 0.07, 1.0), (h, 0.80)]],
                  [spokes, [TYRE, TREAD], spokes])
        return part
    sides = 10
    rings = []
    # The hubs are low cones of spokes, a triangle a spoke.
    for x, r in [(-h - 0.05, 0.0), (-h, 0.80), (-h + 0.07, 1.0), (h - 0.07, 1.0), (h, 0.80),
                 (h + 0.05, 0.0)]:
        # Turned by an eighth of a turn, ten sides reach as far up and down as front and back.
        rings.append(ring(v(x, 0, 0), Y, Z, circle(sides, radius * r, math.pi / 4)))
    spokes = [rim, tuple(c * 0.55 for c in rim)]
    part.loft(rings, [spokes, TYRE, [TYRE, TREAD], TYRE, spokes])
    return part


def body_shell(part, sections, color, paint=True, far=False):
    """A loft along z through (z, half width, bottom, top) sections; `far` leaves the corners
    uncut."""
    rings = []
    for z, hw, bottom, top in sections:
        hh = (top - bottom) / 2
        rings.append(ring(v(0, (top + bottom) / 2, z), X, Y,
                          chamfered(hw, hh, 0 if far else min(0.16, hh * 0.6))))
    part.loft(rings, color, paint=range(len(rings)) if paint else None)


def driver(suit, helmet_stripe, far=False):
    """A driver seated at the node's origin, facing +z, with a helmet. `far` leaves out what the
    body hides or what is under a pixel wide at its distance: hands, steering wheel and neck."""
    part = Part()
    cut = 0 if far else 1
    # Torso, leaning back a little, and shoulders.
    part.loft([ring(v(0, 0.0, -0.05), X, Y, chamfered(0.26, 0.05, 0.04 * cut)),
               ring(v(0, 0.22, -0.08), X, Y, chamfered(0.27, 0.12, 0.06 * cut)),
               ring(v(0, 0.42, -0.12), X, Y, chamfered(0.24, 0.08, 0.05 * cut))], suit)
    # Arms reaching for the wheel, and hands.
    for side in (-1, 1):
        beam(part, (side * 0.25, 0.38, -0.08), (side * 0.18, 0.24, 0.34), 0.11, suit)
        if not far:
            box(part, (side * 0.18 - 0.05, 0.19, 0.32), (side * 0.18 + 0.05, 0.29, 0.42), DARK)
    if not far:
        # The steering wheel and its column.
        beam(part, (0, 0.24, 0.40), (0, 0.08, 0.62), 0.05, DARK)
        part.loft([ring(v(0, 0.24, 0.40), X, Y, circle(8, 0.16, math.pi / 8)),
                   ring(v(0, 0.26, 0.36), X, Y, circle(8, 0.16, math.pi / 8))], DARK)
        # The neck.
        beam(part, (0, 0.45, -0.12), (0, 0.58, -0.10), 0.12, SKIN)
    # The helmet, a stripe over its crown and a visor at its front.
    if far:
        sphere(part, (0, 0.72, -0.08), 0.24, WHITE, sides=6, stacks=4,
               colors=[WHITE, helmet_stripe, helmet_stripe, WHITE])
    else:
        sphere(part, (0, 0.72, -0.08), 0.24, WHITE, sides=9, stacks=5,
               colors=[WHITE, WHITE, helmet_stripe, helmet_stripe, WHITE])
    part.loft([ring(v(0, 0.72, 0.08), X, Y, chamfered(0.17, 0.07, 0.05 * cut)),
               ring(v(0, 0.72, 0.185), X, Y, chamfered(0.15, 0.06, 0.04 * cut))], VISOR)
    return part


def car(player, far=False):
    """A kart; `far` is its stand-in for a distance where it is some thirty pixels wide: corners
    uncut, round parts in four or eight sides, and without the thin beams along its sides."""
    paint = PAINT_PLAYER if player else PAINT_RIVAL
    cut = 0 if far else 1
    round_sides = 4 if far else 8
    body = Part()
    # The floor pan between the wheels, and the side bumpers that keep karts apart.
    box(body, (-0.6, 0.16, -1.55), (0.6, 0.30, 1.60), DARK, chamfer=0.05 * cut)
    for side in (-1, 1):
        x = side * 0.72
        box(body, (x - 0.16, 0.22, -0.70), (x + 0.16, 0.56, 0.70), paint, chamfer=0.1 * cut,
            paint=True)
        if not far:
            beam(body, (side * 0.92, 0.32, -0.52), (side * 0.92, 0.32, 0.52), 0.10, DARK)
    if player:
        # A pointed nose, a low cockpit and a raised engine cover.
        body_shell(body, [(1.88, 0.26, 0.26, 0.44), (1.45, 0.48, 0.24, 0.62),
                          (0.75, 0.60, 0.24, 0.76), (-0.25, 0.62, 0.24, 0.66),
                          (-0.95, 0.62, 0.24, 0.92), (-1.50, 0.50, 0.26, 0.80)], paint,
                   far=far)
        # A yellow stripe over the nose and a front wing on end plates.
        body_shell(body, [(1.87, 0.10, 0.36, 0.46), (1.45, 0.12, 0.54, 0.64),
                          (0.90, 0.12, 0.65, 0.75)], YELLOW, paint=False, far=far)
        box(body, (-0.98, 0.14, 1.62), (0.98, 0.24, 1.86), WHITE, chamfer=0.03 * cut)
        for side in (-1, 1):
            box(body, (side * 0.98 - 0.04, 0.10, 1.58), (side * 0.98 + 0.04, 0.36, 1.90), paint,
                paint=True)
        # The big rear wing on two struts, with end plates.
        for side in (-1, 1):
            beam(body, (side * 0.30, 0.80, -1.35), (side * 0.30, 1.20, -1.62), 0.08, DARK)
            box(body, (side * 0.86 - 0.04, 0.98, -1.84), (side * 0.86 + 0.04, 1.36, -1.42),
                paint, paint=True)
        box(body, (-0.86, 1.18, -1.82), (0.86, 1.28, -1.44), WHITE, chamfer=0.04 * cut)
        # Twin exhausts.
        for side in (-1, 1):
            beam(body, (side * 0.22, 0.52, -1.40), (side * 0.22, 0.58, -1.80), 0.13, CHROME,
                 sides=4 if far else 6)
        rim, suit, stripe = RIM_GOLD, SUIT, YELLOW
    else:
        # A blunt nose with a round bumper, a tall engine box and a roll hoop.
        body_shell(body, [(1.75, 0.40, 0.24, 0.50), (1.40, 0.54, 0.24, 0.66),
                          (0.70, 0.60, 0.24, 0.74), (-0.30, 0.62, 0.24, 0.66),
                          (-0.80, 0.62, 0.24, 1.02), (-1.55, 0.56, 0.24, 0.96)], paint,
                   far=far)
        beam(body, (-0.70, 0.30, 1.86), (0.70, 0.30, 1.86), 0.14, DARK, sides=round_sides)
        if not far:
            beam(body, (-0.70, 0.30, 1.86), (-0.55, 0.30, 1.55), 0.10, DARK)
            beam(body, (0.70, 0.30, 1.86), (0.55, 0.30, 1.55), 0.10, DARK)
        box(body, (-0.45, 0.60, 1.00), (0.45, 0.78, 1.30), WHITE, chamfer=0.05 * cut)
        beam(body, (-0.40, 0.66, -0.55), (-0.40, 1.25, -0.60), 0.08, CHROME)
        beam(body, (0.40, 0.66, -0.55), (0.40, 1.25, -0.60), 0.08, CHROME)
        beam(body, (-0.44, 1.25, -0.60), (0.44, 1.25, -0.60), 0.08, CHROME)
        box(body, (-0.58, 0.96, -1.58), (0.58, 1.04, -1.20), WHITE, chamfer=0.03 * cut)
        beam(body, (0, 0.50, -1.50), (0, 0.54, -1.78), 0.16, CHROME, sides=round_sides)
        rim, suit, stripe = RIM_SILVER, SUIT_RIVAL, WHITE

    # A seat back behind the driver.
    box(body, (-0.30, 0.55, -0.62), (0.30, 1.05, -0.50), DARK, chamfer=0.06 * cut)
    nodes = [{"name": "Body", "part": body, "children": [
        {"name": "Driver", "part": driver(suit, stripe, far), "position": (0, 0.62, -0.20)}]}]
    front, rear = wheel(0.40, 0.34, rim, far), wheel(0.46, 0.42, rim, far)
    for name, x, z, r, part in [("WheelFL", -0.80, 1.18, 0.40, front),
                                ("WheelFR", 0.80, 1.18, 0.40, front),
                                ("WheelRL", -0.77, -1.15, 0.46, rear),
                                ("WheelRR", 0.77, -1.15, 0.46, rear)]:
        nodes.append({"name": name, "part": part, "position": (x, r, z),
                      "mesh": "WheelFront" if z > 0 else "WheelRear"})
    materials = {"Paint": paint}
    return nodes, materials


# ---- props ----------------------------------------------------------------------------------


def palm_tree(far=False):
    """A palm; `far` is its stand-in for a distance where it stands under a twentieth of the
    screen tall: the same outline in fewer pieces, its fronds flat underneath and pointed."""
    part = Part()
    # A trunk that leans and curves, in rings of alternating bark.
    count, sides = (4, 5) if far else (6, 6)
    spine = [v(0.9 * (t ** 2), 5.6 * t, 0.25 * t) for t in np.linspace(0, 1, count)]
    rings = []
    for i, p in enumerate(spine):
        r = 0.36 - 0.14 * i / (count - 1)
        rings.append(ring(p, X, Z, circle(sides, r, 0.36 * i)))
    part.loft(rings, [TRUNK if i % 2 == 0 else TRUNK_DARK for i in range(count - 1)])
    top = spine[-1]
    # Fronds: arching, tapering blades, thicker along their spine so both sides show.
    for i in range(8):
        a = 2 * math.pi * i / 8 + 0.2
        out = v(math.cos(a), 0, math.sin(a))
        side = np.cross(Y, out)
        reach = 2.9 if i % 2 == 0 else 2.4
        blade = []
        for t in np.linspace(0, 1, 3 if far else 4):
            centre = top + out * (reach * t) + Y * (0.6 * math.sin(math.pi * t * 0.8) - 1.7 * t * t)
            width = 0.75 * math.sin(math.pi * min(t * 1.1, 1.0)) + 0.06
            lift = 0.10 * (1 - t) + 0.02
            if far and t == 1:
                blade.append([centre] * 3)
            elif far:
                blade.append([centre + side * width, centre + Y * lift, centre - side * width])
            else:
                blade.append([centre + side * width, centre + Y * lift, centre - side * width,
                              centre - Y * lift])
        part.loft(blade, [LEAF, LEAF_DARK, LEAF] if i % 2 == 0 else [LEAF_DARK, LEAF, LEAF_DARK])
    for i in range(0 if far else 3):
        a = 2 * math.pi * i / 3
        sphere(part, top + v(math.cos(a) * 0.28, -0.25, math.sin(a) * 0.28), 0.18, COCONUT,
               sides=5, stacks=3)
    return [{"name": "PalmTree", "part": part}], {}


def rock(seed, stones, far=False):
    """Stones of jittered spheres; `far` is the stand-in for a distance where a stone is some
    fifteen pixels wide: stones of six sides and four stacks, as lumpy and shaded alike."""
    rng = np.random.default_rng(seed)
    part = Part()
    for centre, radius, squash in stones:
        jitter = 0.78 + 0.4 * rng.random((4, 8))
        shade = 0.9 + 0.2 * rng.random()
        color = tuple(min(1.0, c * shade) for c in ROCK)
        dark, light = tuple(c * 0.85 for c in color), tuple(min(1.0, c * 1.08) for c in color)
        if far:
            sphere(part, centre, radius, color, sides=6, stacks=4, squash=squash,
                   jitter=[jitter[s][[0, 1, 3, 4, 5, 7]] for s in (0, 1, 3)],
                   colors=[dark, color, color, light])
        else:
            sphere(part, centre, radius, color, sides=8, stacks=5, squash=squash,
                   jitter=[jitter[0], jitter[1], jitter[2], jitter[3]],
                   colors=[dark, color, color, color, light])
    return [{"name": "Rock", "part": part}], {}


def island(far=False):
    """A sandy island; `far` is its stand-in for a distance where it is some hundred pixels wide:
    the same outline without the part under the water, and its two stones in fewer pieces."""
    rng = np.random.default_rng(7)
    part = Part()
    jitter = 0.88 + 0.24 * rng.random(14)
    profile = [(-1.2, 3.0), (0.0, 3.3), (0.30, 3.0), (0.55, 2.4)]
    rings = [ring(v(0, y, 0), X, Z, circle(14, r, 0.0, jitter))
             for y, r in (profile[1:] if far else profile)]
    part.loft(rings, [SAND, SAND] if far else [SAND_DARK, SAND, SAND])
    grass = 0.85 + 0.3 * rng.random(10)
    part.loft([ring(v(-0.3, y, 0.2), X, Z, circle(10, r, 0.4, grass))
               for y, r in [(0.45, 1.7), (0.72, 1.5), (0.82, 1.1)]], [GRASS_DARK, GRASS])
    if far:
        sphere(part, (2.0, 0.45, -1.0), 0.45, ROCK, sides=5, stacks=3, squash=(1.2, 0.8, 1.0))
        sphere(part, (1.5, 0.40, -1.6), 0.28, ROCK, sides=5, stacks=3)
    else:
        sphere(part, (2.0, 0.45, -1.0), 0.45, ROCK, sides=7, stacks=4, squash=(1.2, 0.8, 1.0))
        sphere(part, (1.5, 0.40, -1.6), 0.28, ROCK, sides=6, stacks=4)
    return [{"name": "Island", "part": part}], {}


def cloud(far=False):
    """Five puffs, shaded underneath; `far` is its stand-in for a distance where it is some fifty
    pixels wide: puffs of six sides and four stacks."""
    part = Part()
    sides, stacks = (6, 4) if far else (9, 5)
    shades = [CLOUD_SHADE, CLOUD_SHADE] + [CLOUD] * (stacks - 2)
    for centre, radius, squash in [((0, 1.4, 0), 1.5, (1.2, 0.95, 1.0)),
                                   ((-1.7, 1.0, 0.2), 1.1, (1.2, 0.9, 1.0)),
                                   ((1.8, 1.0, -0.1), 1.2, (1.2, 0.9, 1.0)),
                                   ((0.6, 1.9, 0.3), 1.0, (1.0, 0.9, 1.0)),
                                   ((-0.6, 0.8, -0.5), 1.0, (1.5, 0.7, 1.0))]:
        sphere(part, centre, radius, CLOUD, sides=sides, stacks=stacks, squash=squash,
               colors=shades)
    return [{"name": "Cloud", "part": part}], {}


def floating_island(far=False):
    """A floating rock with a grass top, a little tree and a crystal; `far` is its stand-in for a
    distance where it is some fifty pixels wide: eight sides of the same jitter in place of twelve,
    a tree crown of six sides and four stacks, and trunk and crystal of four sides."""
    rng = np.random.default_rng(11)
    part = Part()
    sides = 8 if far else 12
    # The far rings take every other jitter but one of three: the same lumps, fewer of them.
    pick = [int(i * 1.5) for i in range(8)] if far else list(range(12))
    top = (0.9 + 0.2 * rng.random(12))[pick]
    part.loft([ring(v(0, y, 0), X, Z, circle(sides, r, 0.0, top))
               for y, r in [(-0.25, 3.0), (0.0, 3.1), (0.25, 2.8)]], [DIRT, GRASS])
    under = [(0.75 + 0.5 * rng.random(12))[pick] for _ in range(3)]
    part.loft([ring(v(0, -0.25, 0), X, Z, circle(sides, 3.0, 0.0, top)),
               ring(v(0.2, -1.2, 0.1), X, Z, circle(sides, 2.2, 0.2, under[0])),
               ring(v(-0.1, -2.3, 0.0), X, Z, circle(sides, 1.2, 0.4, under[1])),
               ring(v(0.1, -3.4, -0.1), X, Z, circle(sides, 0.45, 0.6, under[2])),
               ring(v(0.0, -4.2, 0.0), X, Z, circle(sides, 0.02))],
              [DIRT_DARK, DIRT, DIRT_DARK, DIRT])
    # A little tree and a crystal growing out of the rock.
    thin = 4 if far else 5
    part.loft([ring(v(-1.0, 0.2, 0.6), X, Z, circle(thin, 0.16)),
               ring(v(-1.0, 1.3, 0.6), X, Z, circle(thin, 0.10))], TRUNK)
    if far:
        sphere(part, (-1.0, 1.8, 0.6), 0.8, LEAF, sides=6, stacks=4, squash=(1, 0.9, 1),
               colors=[LEAF_DARK, LEAF_DARK, LEAF, LEAF])
    else:
        sphere(part, (-1.0, 1.8, 0.6), 0.8, LEAF, sides=8, stacks=5, squash=(1, 0.9, 1),
               colors=[LEAF_DARK, LEAF_DARK, LEAF, LEAF, LEAF])
    part.loft([ring(v(1.4, 0.1, -0.8), X, Z, circle(thin, 0.30)),
               ring(v(1.5, 0.9, -0.8), X, Z, circle(thin, 0.22)),
               ring(v(1.55, 1.4, -0.8), X, Z, circle(thin, 0.01))], CRYSTAL)
    return [{"name": "FloatingIsland", "part": part}], {}


def buoy(far=False):
    """A buoy; `far` is its stand-in for a distance where it stands some fifteen pixels tall: six
    sides, three-sided legs and no lamp inside the cage."""
    part = Part()
    sides = 6 if far else 10
    profile = [(-0.35, 0.30), (-0.10, 0.62), (0.20, 0.70), (0.45, 0.70), (0.70, 0.70),
               (0.92, 0.56), (1.00, 0.30)]
    rings = [ring(v(0, y, 0), X, Z, circle(sides, r, math.pi / sides)) for y, r in profile]
    part.loft(rings, [BUOY_RED, BUOY_RED, WHITE, BUOY_RED, WHITE, BUOY_RED])
    # A cage of four legs around a lamp, under a cone.
    for i in range(4):
        a = math.pi / 4 + i * math.pi / 2
        beam(part, (math.cos(a) * 0.28, 0.98, math.sin(a) * 0.28),
             (math.cos(a) * 0.16, 1.80, math.sin(a) * 0.16), 0.06, DARK, sides=3 if far else 4)
    if not far:
        sphere(part, (0, 1.45, 0), 0.16, LAMP, sides=6, stacks=3)
    cone = 6 if far else 8
    part.loft([ring(v(0, 1.78, 0), X, Z, circle(cone, 0.26)),
               ring(v(0, 1.86, 0), X, Z, circle(cone, 0.26)),
               ring(v(0, 2.20, 0), X, Z, circle(cone, 0.01))], BUOY_RED)
    return [{"name": "Buoy", "part": part}], {}


# Each rock's name, seed and stones (centre, radius, squash).
ROCKS = [("A", 1, [((0, 0.45, 0), 0.8, (1.2, 0.75, 1.0))]),
         ("B", 2, [((-0.3, 0.55, 0), 0.75, (1.0, 0.9, 0.9)),
                   ((0.6, 0.35, 0.3), 0.5, (1.1, 0.8, 1.0))]),
         ("C", 3, [((0, 0.9, 0), 0.8, (0.8, 1.3, 0.8)), ((0.7, 0.3, -0.2), 0.35, (1.0, 0.9, 1.0)),
                   ((-0.6, 0.25, 0.4), 0.3, (1.0, 0.9, 1.0))])]

MODELS = {
    "CarPlayer": lambda: car(True),
    "CarRival": lambda: car(False),
    "CarRivalFar": lambda: car(False, far=True),
    "PalmTree": palm_tree,
    "PalmTreeFar": lambda: palm_tree(far=True),
    **{f"Rock{name}{'Far' if far else ''}": lambda seed=seed, stones=stones, far=far:
       rock(seed, stones, far) for far in (False, True) for name, seed, stones in ROCKS},
    "Island": island,
    "IslandFar": lambda: island(far=True),
    "Cloud": cloud,
    "CloudFar": lambda: cloud(far=True),
    "FloatingIsland": floating_island,
    "FloatingIslandFar": lambda: floating_island(far=True),
    "Buoy": buoy,
    "BuoyFar": lambda: buoy(far=True),
}

# ---- point panels ---------------------------------------------------------------------------

# Seven-segment digits: which of the segments a (top), b, c (right, top down), d (bottom), e, f
# (left, bottom up) and g (middle) each digit lights.
SEGMENTS = {"0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg", "5": "acdfg",
            "6": "acdefg", "7": "abc", "8": "abcdefg", "9": "abcdfg"}
DIGIT_W, DIGIT_H, STROKE, DIGIT_GAP = 1.7, 3.2, 0.42, 0.55
# The points a panel can carry.
PANEL_POINTS = (100, 200, 300, 500, 1000)


def digits(points, far=False):
    """The points a panel scores, written on its top face in seven-segment digits to be read from
    behind the panel (from -z): flat strokes 4 cm above the node, all of them one mesh in the
    paint group, so that each panel sets their colour. Only their tops are drawn; their 4 cm
    sides never show from a camera above the field. Two lit segments one above the other on a
    side are one stroke: the same area in half the triangles. `far` is the stand-in for a distance
    where a digit is some two pixels wide and its strokes under half a pixel: each digit a single
    rectangle over the middle of its strokes, as much of it lit as of the digit."""
    part = Part()
    text = str(points)
    width = len(text) * DIGIT_W + (len(text) - 1) * DIGIT_GAP
    for i, ch in enumerate(text):
        x0 = -width / 2 + i * (DIGIT_W + DIGIT_GAP)
        xm, x1 = x0 + DIGIT_W / 2, x0 + DIGIT_W
        z0, zm, z1 = -DIGIT_H / 2, 0.0, DIGIT_H / 2
        across = (DIGIT_W, STROKE)
        along = (STROKE, DIGIT_H / 2 + STROKE / 2)
        where = {"a": ((xm, z1), across), "g": ((xm, zm), across), "d": ((xm, z0), across),
                 "b": ((x1 - STROKE / 2, (zm + z1) / 2), along),
                 "c": ((x1 - STROKE / 2, (z0 + zm) / 2), along),
                 "f": ((x0 + STROKE / 2, (zm + z1) / 2), along),
                 "e": ((x0 + STROKE / 2, (z0 + zm) / 2), along)}
        where["bc"] = ((x1 - STROKE / 2, zm), (STROKE, DIGIT_H + STROKE / 2))
        where["ef"] = ((x0 + STROKE / 2, zm), (STROKE, DIGIT_H + STROKE / 2))
        strokes = list(SEGMENTS[ch])
        for pair in ("bc", "ef"):
            if pair[0] in strokes and pair[1] in strokes:
                strokes = [seg for seg in strokes if seg not in pair] + [pair]
        rects = []
        for seg in strokes:
            (x, z), (w, d) = where[seg]
            rects.append((x - w / 2, z - d / 2, x + w / 2, z + d / 2))
        if far:
            rects = [ink_block(rects)]
        for x0_, z0_, x1_, z1_ in rects:
            part.flat(x0_, z0_, x1_, z1_, 0.04, WHITE, paint=True)
    return [{"name": "Digits", "part": part}], {"Paint": WHITE}


def ink_block(rects, cells=64):
    """One rectangle as lit as the union of `rects`: their bounding box shrunk about the lit
    area's centre until its area is the lit area's."""
    lo, hi = np.min([r[:2] for r in rects], axis=0), np.max([r[2:] for r in rects], axis=0)
    xs = lo[0] + (np.arange(cells) + 0.5) / cells * (hi[0] - lo[0])
    zs = lo[1] + (np.arange(cells) + 0.5) / cells * (hi[1] - lo[1])
    gx, gz = np.meshgrid(xs, zs)
    lit = np.zeros_like(gx, dtype=bool)
    for x0, z0, x1, z1 in rects:
        lit |= (gx >= x0) & (gx <= x1) & (gz >= z0) & (gz <= z1)
    k = math.sqrt(lit.mean())
    cx, cz = gx[lit].mean(), gz[lit].mean()
    hw, hd = k * (hi[0] - lo[0]) / 2, k * (hi[1] - lo[1]) / 2
    return (cx - hw, cz - hd, cx + hw, cz + hd)


for _points in PANEL_POINTS:
    MODELS[f"Digits{_points}"] = lambda points=_points: digits(points)
    MODELS[f"Digits{_points}Far"] = lambda points=_points: digits(points, far=True)


# ---- glTF -----------------------------------------------------------------------------------

MIRROR = np.array([-1.0, 1.0, 1.0])


class Writer:
    def __init__(self):
        self.binary = bytearray()
        self.views, self.accessors = [], []

    def add(self, data, component, kind, count, normalized=False, bounds=None, target=None):
        while len(self.binary) % 4:
            self.binary.append(0)
        view = {"buffer": 0, "byteOffset": len(self.binary), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.binary.extend(data)
        self.views.append(view)
        accessor = {"bufferView": len(self.views) - 1, "componentType": component,
                    "count": count, "type": kind}
        if normalized:
            accessor["normalized"] = True
        if bounds is not None:
            accessor["min"], accessor["max"] = bounds
        self.accessors.append(accessor)
        return len(self.accessors) - 1

    def primitive(self, triangles, material, colored):
        """Flat triangles in the game's axes to a glTF primitive: mirrored, wound back."""
        positions, normals, colors = [], [], []
        for a, b, c, color in triangles:
            a, b, c = a * MIRROR, b * MIRROR, c * MIRROR
            b, c = c, b
            n = np.cross(b - a, c - a)
            n /= np.linalg.norm(n)
            for p in (a, b, c):
                positions.append(p)
                normals.append(n)
                colors.append(color)
        count = len(positions)
        p = np.round(np.array(positions, dtype=np.float32), 5)
        n = np.array(normals, dtype=np.float32)
        attributes = {
            "POSITION": self.add(p.tobytes(), 5126, "VEC3", count,
                                 bounds=(p.min(axis=0).tolist(), p.max(axis=0).tolist()),
                                 target=34962),
            "NORMAL": self.add(n.tobytes(), 5126, "VEC3", count, target=34962),
        }
        if colored:
            rgba = np.array([[*c, 1.0] for c in colors]) * 255
            attributes["COLOR_0"] = self.add(np.round(rgba).astype(np.uint8).tobytes(), 5121,
                                             "VEC4", count, normalized=True, target=34962)
        indices = np.arange(count, dtype=np.uint16 if count < 65536 else np.uint32)
        index = self.add(indices.tobytes(), 5123 if count < 65536 else 5125, "SCALAR", count,
                         target=34963)
        return {"attributes": attributes, "indices": index, "material": material}


def write_glb(path, root_nodes, paints):
    writer = Writer()
    materials = [{"name": "Palette", "pbrMetallicRoughness": {
        "baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0, "roughnessFactor": 1}}]
    for name, color in paints.items():
        materials.append({"name": name, "pbrMetallicRoughness": {
            "baseColorFactor": [*color, 1], "metallicFactor": 0, "roughnessFactor": 1}})
    meshes, mesh_of_part, nodes = [], {}, []
    triangles = 0

    def mesh_for(layout):
        nonlocal triangles
        part = layout["part"]
        triangles += part.triangle_count()
        if id(part) in mesh_of_part:
            return mesh_of_part[id(part)]
        primitives = []
        if part.groups["Palette"]:
            primitives.append(writer.primitive(part.groups["Palette"], 0, True))
        if part.groups["Paint"]:
            primitives.append(writer.primitive(part.groups["Paint"], 1, False))
        meshes.append({"name": layout.get("mesh", layout["name"]), "primitives": primitives})
        mesh_of_part[id(part)] = len(meshes) - 1
        return len(meshes) - 1

    def node_for(layout):
        node = {"name": layout["name"], "mesh": mesh_for(layout)}
        if "position" in layout:
            node["translation"] = (np.array(layout["position"]) * MIRROR).tolist()
        nodes.append(node)
        index = len(nodes) - 1
        children = [node_for(child) for child in layout.get("children", [])]
        if children:
            nodes[index]["children"] = children
        return index

    roots = [node_for(layout) for layout in root_nodes]
    while len(writer.binary) % 4:
        writer.binary.append(0)
    document = {
        "asset": {"version": "2.0", "generator": "Rovlet model generator"},
        "scene": 0,
        "scenes": [{"name": path.stem, "nodes": roots}],
        "nodes": nodes, "meshes": meshes, "materials": materials,
        "accessors": writer.accessors, "bufferViews": writer.views,
        "buffers": [{"byteLength": len(writer.binary)}],
    }
    text = json.dumps(document, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    body = bytes(writer.binary)
    glb = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(text) + 8 + len(body))
    glb += struct.pack("<II", len(text), 0x4E4F534A) + text
    glb += struct.pack("<II", len(body), 0x004E4942) + body
    if not path.exists() or path.read_bytes() != glb:
        path.write_bytes(glb)
    return triangles


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = Path(sys.argv[1]) / "Models"
    folder.mkdir(parents=True, exist_ok=True)
    for name, build in MODELS.items():
        nodes, paints = build()
        triangles = write_glb(folder / f"{name}.glb", nodes, paints)
        limit = 1500 if name.startswith("Car") else 500
        if triangles > limit:
            sys.exit(f"{name}: {triangles} triangles, more than {limit}")
        print(f"{name}: {triangles} triangles")


if __name__ == "__main__":
    main()
