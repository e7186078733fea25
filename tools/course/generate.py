"""Writes the race course kit as templates: course units, point panels and the stage scenes.

Usage: generate.py ASSETS

A course unit starts at its pivot ("OriginPoint", unturned) heading +z, and ends at "EndPoint",
where the next unit starts; its "Points" carry the path points through it, not repeating the
start (the start unit's excepted). Units turn only about the vertical axis, so that they chain
exactly. Distances are path units; the road's lanes lie at x -3 (LEFT) and 0 (CENTER).

The rules the content keeps, since the game's own rules would otherwise strand a car:
- A car that runs into another from behind stops dead, and only a descent starts it again; so
  past the start straight the road falls all the way to the goal ramp (at least 4.6 in 40), and
  steeper descents ease in and out of that slope, so that the path's smoothing never flattens a
  join.
- Obstacles stand only on descents, where a stopped car speeds up again, and never first after a
  bend or a drop: the race camera shows each one a second before the car reaches it.
- The goal lies on a 5-degree ramp with a trigger too wide and tall to jump over, and the path
  goes on beyond it; the road ends a little past it, so a launched car flies.
- The landing area lies 20 below the ramp and reaches 800 ahead and 310 to each side, past the
  longest steered flight; the panels stand 1.5 above it, 2.5 apart (wider than a car body).
- Dash lanes are 8 long: each second on one adds 10 to the top speed.
A stage starts as high as its road falls, so that its goal lies near the sea; piers carry the
ocean roads and clouds drift beside the sky roads, none of it solid.
The output depends on nothing but this file.
"""

import json
import math
import random
import sys
from pathlib import Path

LANE_LEFT, LANE_CENTER = -3.0, 0.0
MID = -1.5  # between the two lanes
UNIT = 40.0


def r(v):
    return round(v, 4)


def vec(x, y, z):
    return [r(x), r(y), r(z)]


def point_objects(points):
    return [{"name": f"P{i + 1}", "transform": {"localPosition": vec(*p)}}
            for i, p in enumerate(points)]


def unit(name, points, end, end_yaw=0.0, kind="WAYPOINT", extra=()):
    """A unit template: origin, end, its points and any course objects."""
    refs = [f"Points/P{i + 1}" for i in range(len(points))]
    end_transform = {"localPosition": vec(*end)}
    if end_yaw:
        end_transform["localEulerAngles"] = [0, r(end_yaw % 360), 0]
    return {
        "name": name,
        "children": [
            {"name": "OriginPoint"},
            {"name": "EndPoint", "transform": end_transform},
            {"name": "Points",
             "components": [{"type": "App::Game::SmartWaypoint", "pointType": kind,
                             "pointList": refs}],
             "children": point_objects(points)},
            *extra,
        ],
    }


def box(name, position, size, color, euler=None, collider=None, components=(), layer=None):
    obj = {"name": name, "transform": {"localPosition": vec(*position)},
           "components": [{"type": "App::Game::BoxShape", "size": vec(*size), "color": color}]}
    if euler:
        obj["transform"]["localEulerAngles"] = [r(a % 360) for a in euler]
    if collider is not None:
        obj["components"].append({"type": "BoxCollider", "size": vec(*collider[0]),
                                  "isTrigger": collider[1]})
    obj["components"].extend(components)
    if layer is not None:
        obj["layer"] = layer
    return obj


def trigger(name, position, size, component, euler=None):
    obj = {"name": name, "transform": {"localPosition": vec(*position)},
           "components": [{"type": "BoxCollider", "size": vec(*size), "isTrigger": True},
                          component]}
    if euler:
        obj["transform"]["localEulerAngles"] = [r(a % 360) for a in euler]
    return obj


def straight_points(length=UNIT, rise=0.0, step=10.0, include_start=False):
    n = int(length / step)
    first = 0 if include_start else 1
    return [(0.0, rise * i / n, length * i / n) for i in range(first, n + 1)]


def slope_euler(length, rise):
    """Pitch in degrees for a slope: a positive x pitches the nose down."""
    return (-math.degrees(math.atan2(rise, length)), 0, 0)


def curve(name, right, angle=45.0, radius=50.0, drop=0.0):
    """An arc, falling by `drop` over its length at an even slope."""
    side = 1 if right else -1
    steps = max(6, int(angle / 7.5))
    points = []
    for i in range(1, steps + 1):
        t = math.radians(angle * i / steps)
        points.append((side * (radius - radius * math.cos(t)), drop * i / steps,
                       radius * math.sin(t)))
    mid = math.radians(angle / 2)
    centre = (side * (radius - radius * math.cos(mid)) + MID * math.cos(mid), 1.5 + drop / 2,
              radius * math.sin(mid))
    zone = trigger("CurveZone", centre, (14, 4 + abs(drop), radius * math.radians(angle) + 4),
                   {"type": "App::Game::Curve"}, euler=(0, side * angle / 2, 0))
    return unit(name, points, points[-1], side * angle, extra=[zone])


ITEM_COLOR = "#FFD23F"
BOARD_COLOR = "#3FE0FF"
LANE_COLOR = "#2EE59D"
OBSTACLE_COLOR = "#8A5A3C"


def accel_item(name, x, z):
    return {"name": name, "transform": {"localPosition": vec(x, 1.5, z)},
            "components": [{"type": "BoxCollider", "size": [2.2, 2.2, 1.0], "isTrigger": True},
                           {"type": "App::Game::AccelItem", "effect": "Course/Effects/ItemPickup",
                            "respawnTime": 0.5},
                           {"type": "App::Game::BoxShape", "size": [1.3, 1.3, 1.3],
                            "color": ITEM_COLOR}]}


CRUISE_DROP = -4.6  # a gentle descent: steep enough that a stopped car starts again
DIP_DROP = -8.0      # the descent an obstacle stands on
DROP = (80.0, -26.0)  # a long drop: length, fall


def height(z, length, fall):
    """The road's height at z along a straight unit that falls by `fall`. A descent steeper than
    the cruise one eases in and out of the cruise slope, so that the path's smoothing never
    flattens the joins below the slope at which a stopped car starts again."""
    cruise = CRUISE_DROP / UNIT
    if fall >= cruise * length:
        return fall * z / length
    extra = fall - cruise * length
    u = z / length
    return cruise * z + extra * (u - math.sin(2 * math.pi * u) / (2 * math.pi))


def pitch_at(z, length, fall):
    """Pitch in degrees of the road at z: a positive x pitches the nose down."""
    dz = 0.01
    slope = (height(z + dz, length, fall) - height(z - dz, length, fall)) / (2 * dz)
    return r(-math.degrees(math.atan(slope)) % 360)


def profile_points(length, fall, step=5.0):
    n = int(length / step)
    return [(0.0, height(length * i / n, length, fall), length * i / n) for i in range(1, n + 1)]


def on_slope(obj, fall, length=UNIT, tilt=False):
    """Puts a flat unit's object onto the road's profile, turned with it when `tilt`."""
    t = obj["transform"]
    p = t["localPosition"]
    p[1] = r(p[1] + height(p[2], length, fall))
    if tilt:
        t["localEulerAngles"] = [pitch_at(p[2], length, fall), 0, 0]
    return obj


def obstacle(name, x, z, fall):
    obj = {"name": name, "transform": {"localPosition": vec(x, 1.2, z)},
           "components": [{"type": "BoxCollider", "size": [2.4, 2.4, 1.0], "isTrigger": True},
                          {"type": "App::Game::Obstacle"},
                          {"type": "App::Game::BoxShape", "size": [2.2, 2.0, 1.0],
                           "color": OBSTACLE_COLOR}]}
    return on_slope(obj, fall, tilt=True)


def dash_board(name, x, z, fall):
    look = box(name + "Look", (x, 0.03, z), (2.6, 0.06, 2.4), BOARD_COLOR)
    pad = trigger(name, (x, 0.5, z), (2.6, 1.0, 1.0), {"type": "App::Game::DashBoard"})
    return [on_slope(pad, fall, tilt=True), on_slope(look, fall, tilt=True)]


def dash_lane(name, x, z, fall):
    # A solid strip the car drives over, its top flush with the road.
    solid = {"name": name, "transform": {"localPosition": vec(x, -0.5, z)},
             "components": [{"type": "BoxCollider", "size": [2.6, 1.0, 8.0]},
                            {"type": "App::Game::DashLane"}]}
    look = box(name + "Look", (x, 0.03, z), (2.6, 0.06, 8.0), LANE_COLOR)
    return [on_slope(solid, fall, tilt=True), on_slope(look, fall, tilt=True)]


LANES = {"L": LANE_LEFT, "C": LANE_CENTER}


def straight_unit(name, drop, objects):
    """A straight 40 units with course objects: (kind, lane, z) with kind one of item, board,
    dash, rock."""
    extra = []
    for i, (kind, lane, z) in enumerate(objects):
        x = LANES[lane]
        tag = f"{kind.title()}{lane}{i + 1}"
        if kind == "item":
            extra.append(on_slope(accel_item(tag, x, z), drop))
        elif kind == "board":
            extra.extend(dash_board(tag, x, z, drop))
        elif kind == "dash":
            extra.extend(dash_lane(tag, x, z, drop))
        elif kind == "rock":
            extra.append(obstacle(tag, x, z, drop))
    return unit(name, profile_points(UNIT, drop), (0, drop, UNIT), extra=extra)


# Straight units by name: their fall over 40 units and their objects.
STRAIGHTS = {
    "Run": (CRUISE_DROP, []),
    "ItemL": (CRUISE_DROP, [("item", "L", 20)]),
    "ItemC": (CRUISE_DROP, [("item", "C", 20)]),
    "ItemsLL": (CRUISE_DROP, [("item", "L", 10), ("item", "L", 30)]),
    "ItemsCL": (CRUISE_DROP, [("item", "C", 10), ("item", "L", 30)]),
    "BoardC": (CRUISE_DROP, [("board", "C", 20)]),
    "FlatBoardL": (0.0, [("board", "L", 20)]),
    "FlatItemL": (0.0, [("item", "L", 20)]),
    "DashL": (CRUISE_DROP, [("dash", "L", 20)]),
    "DashC": (CRUISE_DROP, [("dash", "C", 20)]),
    "RockC": (DIP_DROP, [("rock", "C", 20)]),
    "RockL": (DIP_DROP, [("rock", "L", 20)]),
    "RockCItemL": (DIP_DROP, [("rock", "C", 24), ("item", "L", 24)]),
    "RockLItemC": (DIP_DROP, [("rock", "L", 24), ("item", "C", 24)]),
    "RockCDashL": (DIP_DROP, [("rock", "C", 22), ("dash", "L", 22)]),
}


def units():
    out = {}
    start_line = box("StartLine", (MID, 0.02, 10), (8, 0.04, 0.6), "#FFFFFF")
    # A gate ahead of the grid, wide of the road's edges.
    gate = [box("StartBanner", (MID, 7.5, 30), (14, 1.4, 0.4), "#FF5A5A"),
            *[box(f"StartPost{i}", (MID + side * 7, 3.75, 30), (0.5, 7.5, 0.5), "#FFFFFF")
              for i, side in enumerate((-1, 1))]]
    out["Start"] = unit("Start", straight_points(include_start=True), (0, 0, UNIT), kind="START",
                        extra=[start_line, *gate])
    for name, (drop, objects) in STRAIGHTS.items():
        out[name] = straight_unit(name, drop, objects)
    out["CurveRight"] = curve("CurveRight", True, drop=CRUISE_DROP)
    out["CurveLeft"] = curve("CurveLeft", False, drop=CRUISE_DROP)
    out["TightRight"] = curve("TightRight", True, angle=90, radius=26, drop=CRUISE_DROP)
    out["TightLeft"] = curve("TightLeft", False, angle=90, radius=26, drop=CRUISE_DROP)
    length, fall = DROP
    out["Drop"] = unit("Drop", profile_points(length, fall), (0, fall, length))
    out["Goal"] = goal_unit()
    return out


PANELS = [("ORENGE", "#FF8A1F", 1000), ("YELLOW", "#FFE23F", 500), ("PINK", "#FF6FB5", 300),
          ("SKY", "#6FD3FF", 200), ("BLUE", "#3F6FFF", 100)]
PANEL_SIZE, PANEL_PITCH = 10.0, 12.5


def goal_unit():
    slope = math.tan(math.radians(5))
    length = 60.0
    points = [(0.0, z * slope, z) for z in (10.0, 20.0, 30.0, 40.0, 50.0, 60.0)]
    goal_z = 20.0
    goal_line = trigger("GoalLine", (MID, goal_z * slope + 5, goal_z), (16, 14, 1.0),
                        {"type": "App::Game::Goal"}, euler=(-5, 0, 0))
    banner = box("GoalBanner", (MID, goal_z * slope + 7.5, goal_z), (12, 1.2, 0.4), "#FFFFFF",
                 euler=(-5, 0, 0))
    posts = [box(f"GoalPost{i}", (MID + side * 6.5, goal_z * slope + 3.75, goal_z),
                 (0.5, 7.5, 0.5), "#FFFFFF") for i, side in enumerate((-1, 1))]
    road_end_z = 26.0
    road_end = {"name": "RoadEnd", "transform": {"localPosition": vec(0, road_end_z * slope, road_end_z)}}
    field_top = road_end_z * slope - 20.0
    area_length, area_width = 800.0, 620.0
    area = {"name": "LandingArea",
            "transform": {"localPosition": vec(MID, field_top - 0.5, road_end_z + area_length / 2 - 20)},
            "components": [{"type": "BoxCollider", "size": vec(area_width, 1.0, area_length)},
                           {"type": "App::Game::GoalJumpLandingArea"},
                           {"type": "App::Game::BoxShape", "size": vec(area_width, 1.0, area_length),
                            "color": "#4E9A45"}]}
    slots = []
    rows, cols = 17, 5
    first_z = road_end_z + 150.0
    for row in range(rows):
        for col in range(cols):
            x = MID + (col - (cols - 1) / 2) * PANEL_PITCH
            z = first_z + row * PANEL_PITCH
            slots.append({"name": f"Slot{row * cols + col + 1}",
                          "transform": {"localPosition": vec(x, field_top + 1.5 - 0.5, z)}})
    counts = {"OrengeCount": 5, "SkyCount": 20, "YellowCount": 10, "PinkCount": 15, "BlueCount": 35}
    panel_field = {"name": "PanelField",
                   "components": [{"type": "App::Game::GoalPanel",
                                   "positionList": [f"PanelField/{s['name']}" for s in slots],
                                   "panelList": [{"type": t, "panel": f"Course/Panels/{t.title()}"}
                                                 for t, _, _ in PANELS],
                                   **counts}],
                   "children": slots}
    goal_end = {"name": "GoalEnd", "transform": {"localPosition": vec(MID, field_top, road_end_z)}}
    return unit("Goal", points, points[-1], kind="GOAL",
                extra=[goal_line, banner, *posts, road_end, goal_end, area, panel_field])


def panels():
    out = {}
    for t, color, points in PANELS:
        out[t.title()] = {
            "name": f"Panel{t.title()}",
            "components": [{"type": "BoxCollider", "size": [PANEL_SIZE, 1.0, PANEL_SIZE]},
                           {"type": "App::Game::PointPanel", "point": points, "panelType": t},
                           {"type": "App::Game::BoxShape", "size": [PANEL_SIZE, 1.0, PANEL_SIZE],
                            "color": color, "bottomless": True}],
            # The points in digits on the top face, one model a value (tools/models), and from
            # where a digit is some two pixels wide, a block a digit.
            "children": [{"name": "Digits", "transform": {"localPosition": [0, 0.5, 0]},
                          "components": [{"type": "ModelRenderer",
                                          "model": f"Models/Digits{points}",
                                          "farModel": f"Models/Digits{points}Far",
                                          "farDistance": 600,
                                          "paint": "#FFFFFF" if t == "BLUE" else "#2B2B3A"}]}]}
    return out


# Each stage: its id, its short name, its theme and its units after the start, in order. Stage 1
# teaches lanes and boosts; obstacles, dash lanes, tight bends and long drops come in later, and
# an obstacle is never the first thing after a bend or a drop, so that it is in view for a second.
STAGES = [
    (1, "Harbour Run", "Ocean",
     "FlatBoardL Run ItemL Run ItemC CurveRight Run ItemsLL Run ItemL BoardC DashL Run CurveLeft "
     "Run ItemL Run ItemsCL Run Run"),
    (2, "Cloud Steps", "Sky",
     "FlatBoardL Run ItemsLL CurveLeft Run RockC Run ItemL Run Run DashL CurveRight Run ItemC Run "
     "RockL Run ItemsCL Run Run"),
    (3, "Reef Bends", "Ocean",
     "FlatItemL Run RockC CurveRight Run ItemsLL Run TightLeft Run ItemL RockCItemL Run DashC "
     "CurveLeft Run RockL ItemL Run ItemsCL Run"),
    (4, "Sky Ladder", "Sky",
     "FlatBoardL ItemL Run RockCItemL Run Drop Run DashL Run TightRight Run RockLItemC Run Run "
     "ItemsLL Drop Run RockC Run ItemL Run"),
    (5, "Lagoon Loop", "Ocean",
     "FlatItemL Run TightLeft Run RockCDashL Run ItemsCL Run TightRight Run RockL ItemC Run Drop "
     "Run RockCItemL Run DashL CurveLeft Run ItemL Run Run"),
    (6, "Thunder Drop", "Sky",
     "FlatBoardL Run RockC ItemL Drop Run RockLItemC Run TightLeft Run DashC Run RockCItemL Drop "
     "Run ItemsLL TightRight Run RockL Run RockCDashL Run ItemC Run"),
    (7, "Coral Slalom", "Ocean",
     "FlatItemL Run RockCItemL Run RockLItemC Run TightRight Run RockCDashL Run Drop Run ItemsLL "
     "RockC Run TightLeft Run RockLItemC Run RockCItemL Drop Run DashL Run Run"),
    (8, "Storm Summit", "Sky",
     "FlatBoardL Run RockCItemL TightLeft Run RockLItemC Run RockCDashL Drop Run ItemsCL "
     "TightRight Run RockL Run RockCItemL Drop Run TightLeft Run RockLItemC Run DashC RockC Run "
     "ItemsLL Run"),
    (100, "Pier Sprint", "Ocean",
     "FlatBoardL ItemL Run ItemC CurveLeft Run RockCItemL Run ItemsLL Run DashL Run CurveRight "
     "Run RockL Run ItemL Run ItemsLL Run"),
    (101, "Balloon Way", "Sky",
     "FlatItemL Run ItemsCL CurveRight Run RockCItemL Run Drop Run DashC Run RockL CurveLeft Run "
     "ItemL Run ItemsLL Run Run"),
    (102, "Tide Pools", "Ocean",
     "FlatBoardL Run RockCDashL Run TightLeft Run ItemsLL Run RockLItemC Run CurveRight Run RockC "
     "ItemL Run DashL ItemL Run Run"),
    (103, "Kite Hill", "Sky",
     "FlatItemL Run Drop Run RockCItemL Run TightRight Run DashL Run RockL Run ItemsCL Drop Run "
     "RockC Run ItemL Run"),
    (104, "Seagull Bay", "Ocean",
     "FlatBoardL ItemL Run TightRight Run RockCItemL Run RockLItemC Run Drop Run DashC Run "
     "TightLeft Run RockCDashL Run ItemsLL Run Run"),
    (105, "Rainbow Arc", "Sky",
     "FlatItemL Run CurveLeft Run RockCItemL CurveRight Run RockL ItemC Drop Run DashL Run "
     "TightLeft Run RockCItemL Run ItemsCL Run RockL Run Run"),
    (106, "Lighthouse Cliffs", "Ocean",
     "FlatBoardL Run RockC ItemsLL Drop Run RockLItemC TightRight Run RockCDashL Run Drop Run "
     "ItemsLL Run RockC ItemL TightLeft Run RockLItemC Run ItemL Run"),
    (107, "Jet Stream", "Sky",
     "FlatItemL Run RockCItemL Drop Run TightLeft Run RockLItemC Run DashC RockC Run TightRight "
     "Run RockCDashL Drop Run ItemsCL Run RockL Run ItemL Run"),
    (108, "Typhoon Run", "Ocean",
     "FlatBoardL Run RockCItemL TightRight Run RockLItemC Run RockCDashL Drop Run TightLeft Run "
     "RockC ItemL Run RockLItemC Drop Run TightRight Run RockCItemL Run DashL RockL Run ItemsCL "
     "Run"),
]


def unit_rise(name):
    if name in STRAIGHTS:
        return STRAIGHTS[name][0]
    if name == "Drop":
        return DROP[1]
    return CRUISE_DROP if "Curve" in name or "Tight" in name else 0.0


def chain(unit_names, kit, lift):
    """The path points of a stage in world space, as the course's alignment lays the units out:
    each unit starts where the one before ends, turned by the turns before it."""
    position, yaw = [0.0, lift, 0.0], 0.0
    out = []
    for name in unit_names:
        children = {c["name"]: c for c in kit[name]["children"]}

        def world(local):
            a = math.radians(yaw)
            x, y, z = local
            return (position[0] + x * math.cos(a) + z * math.sin(a), position[1] + y,
                    position[2] - x * math.sin(a) + z * math.cos(a))
        for point in children["Points"]["children"]:
            out.append((world(point["transform"]["localPosition"]), yaw))
        end = children["EndPoint"]["transform"]
        position = list(world(end["localPosition"]))
        yaw += end.get("localEulerAngles", [0, 0, 0])[1]
    return out


def side_point(point, yaw, offset, drop=0.0):
    a = math.radians(yaw)
    (x, y, z) = point
    return [r(x + offset * math.cos(a)), r(y - drop), r(z - offset * math.sin(a))]


def scenery(points, theme):
    """Scenery beside and under the road, up to the goal: piers down to the sea, or clouds
    drifting beside the road. Nothing of it is solid."""
    rng = random.Random(len(points) * 31 + (theme == "Sky"))
    out = []
    travelled, last = 0.0, None
    for i, (p, yaw) in enumerate(points):
        if last is not None:
            travelled += math.dist(p, last)
        last = p
        if theme == "Ocean" and i % 5 == 2 and p[1] > 4:
            height_above = p[1] + 40 - 0.6
            centre = side_point(p, yaw, MID, 0.6 + height_above / 2)
            out.append({"name": f"Pier{len(out) + 1}",
                        "transform": {"localPosition": centre,
                                      "localEulerAngles": [0, r(yaw % 360), 0]},
                        "components": [{"type": "App::Game::BoxShape",
                                        "size": [3.0, r(height_above), 2.2], "color": "#D8D2C4",
                                        "bottomless": True}]})
        if i % 13 == 6:
            side = rng.choice([-1, 1])
            if theme == "Ocean":
                spot = side_point(p, yaw, MID + side * rng.uniform(18, 34))
                spot[1] = -39.5
                out.append(prop(f"Isle{len(out) + 1}", "Models/Island", spot,
                                r(rng.uniform(1.5, 2.5)), rng.randrange(360)))
                out.append(prop(f"Palm{len(out) + 1}", "Models/PalmTree",
                                [spot[0], -38.5, spot[2]], r(rng.uniform(1.5, 2.2)),
                                rng.randrange(360)))
            else:
                spot = side_point(p, yaw, MID + side * rng.uniform(12, 22),
                                  rng.uniform(3, 9))
                out.append(prop(f"Cloud{len(out) + 1}", "Models/Cloud", spot,
                                r(rng.uniform(1.5, 3)), rng.randrange(360)))
    return {"name": "Scenery", "children": out}


SKY_COLOURS = {"Ocean": "#8FD3FF", "Sky": "#B7C8FF"}


def stage(unit_names, theme, kit):
    # The course starts as high as it falls, so that the goal lies at the height of the sea.
    height = -sum(unit_rise(u) for u in unit_names)
    course = []
    for i, u in enumerate(unit_names):
        child = {"include": f"Course/Units/{u}", "name": "Goal" if u == "Goal" else f"U{i + 1:02d}{u}"}
        course.append(child)
    return {"objects": [
        {"name": "Stage",
         "components": [{"type": "App::Presenters::Game::StageScenePresenter",
                         "threeDObjectParent": "ThreeD",
                         "railCarGenerator": "ThreeD/Field",
                         "cameraController": "RaceCamera",
                         "goal": "ThreeD/Course/Goal/GoalLine",
                         "goalEndPos": "ThreeD/Course/Goal/GoalEnd"}]},
        {"name": "ThreeD", "children": [
            {"name": "StageEnv"},
            scenery(chain(unit_names[:-1], kit, height), theme),
            {"name": "Path", "components": [
                {"type": "SmoothPath", "looped": False, "resolution": 16},
                {"type": "App::Game::RoadBuilder", "path": "ThreeD/Path",
                 "end": "ThreeD/Course/Goal/RoadEnd"}]},
            {"name": "Course", "transform": {"localPosition": [0, r(height), 0]},
             "components": [
                {"type": "App::Game::StageAlignManager", "smoothPath": "ThreeD/Path",
                 "road": "ThreeD/Path", "Goal": "ThreeD/Course/Goal/GoalLine"}],
             "children": course},
            {"name": "Field", "components": [
                {"type": "App::Game::RailCarGenerator", "path": "ThreeD/Path",
                 "playerOrigin": "Cars/PlayerCar", "npcOrigin": "Cars/RivalCar",
                 "field": "ThreeD/Field", "offset": 10}]},
        ]},
        {"name": "RaceCamera", "transform": {"localPosition": [0, r(height + 6), -14]},
         "components": [{"type": "Camera", "clearFlags": "Skybox",
                         "backgroundColor": SKY_COLOURS[theme], "fieldOfView": 60,
                         "farClipPlane": 1500},
                        {"type": "App::Game::CameraController", "distance": 12, "rotateX": 17,
                         "offset": [0, 1.2, 0.12]}]},
        {"name": "Sun", "transform": {"localEulerAngles": [50, 30, 0]},
         "components": [{"type": "Light", "intensity": 1.0}]},
    ]}


# Props with a cheaper stand-in (tools/models), and the distance per unit of scale from which it
# is drawn: about 830 / 110 = 7.5 pixels of a 960-pixel window for each metre of the model. An
# island, some 6.6 metres across, switches at about a hundred pixels wide: scaled three to seven
# times, it would pass 110 a unit of scale only in the haze.
FAR_MODELS = {"Models/PalmTree": ("Models/PalmTreeFar", 110.0),
              "Models/Buoy": ("Models/BuoyFar", 110.0),
              "Models/Island": ("Models/IslandFar", 55.0),
              "Models/Cloud": ("Models/CloudFar", 110.0),
              "Models/FloatingIsland": ("Models/FloatingIslandFar", 110.0),
              **{f"Models/Rock{k}": (f"Models/Rock{k}Far", 110.0) for k in "ABC"}}


def prop(name, model, pos, scale, yaw):
    renderer = {"type": "ModelRenderer", "model": model}
    if model in FAR_MODELS:
        far, distance = FAR_MODELS[model]
        renderer.update({"farModel": far, "farDistance": r(distance * scale)})
    return {"name": name, "transform": {"localPosition": pos, "localScale": [scale] * 3,
                                        "localEulerAngles": [0, yaw, 0]},
            "components": [renderer]}


def sea(surface=-39.4, deep=5.0):
    """Water a little over the props' feet, over a floor `deep` below it that the water's shader
    mixes in; it collides with nothing."""
    water = {"type": "Assets::Scripts::Water::WaterPropertyBlockSetter",
             "waterRenderers": ["Sea:Engine::MeshRenderer"],
             "waterColor": "#1E7FC8", "borderColor": "#E6F8FF",
             "waterTex": "pictures/Water/Ripples", "distortionTex": "pictures/Water/Distortion",
             "waterTile": [150, 150], "distortionTile": [40, 40], "moveDirection": [0.02, 0.05],
             "textureVisibility": 0.55, "waterHeight": surface, "waterDeep": deep,
             "waterDepthParam": 6, "waterMinAlpha": 0.55, "borderWidth": 0.01}
    area = {"type": "Assets::Scripts::Water::WaterArea", "waterProperties": "Sea"}
    surface_mesh = {"type": "Assets::Scripts::Water::WaterSurface", "size": [3000, 3000],
                    "floorColor": "#2B8FA8"}
    # As ground, it hides the sky below the horizon, which is then not drawn there.
    return [{"name": "Sea", "transform": {"localPosition": [0, surface, 300]},
             "components": [{"type": "MeshRenderer", "ground": True}, surface_mesh, water, area]}]


# Each theme's sky gradient, haze and ambient light; the haze hides where the world ends.
ATMOSPHERES = {
    "Ocean": {"ambientLight": "#8A9BB8", "fog": True, "fogColor": "#CFEFFF", "fogStart": 320,
              "fogEnd": 1450, "skyTop": "#2F8FEA", "skyHorizon": "#CFEFFF",
              "skyBottom": "#2A7FC4"},
    "Sky": {"ambientLight": "#9A94C0", "fog": True, "fogColor": "#FFE8F3", "fogStart": 320,
            "fogEnd": 1450, "skyTop": "#6C7CF0", "skyHorizon": "#FFE8F3", "skyBottom": "#B9C8FF"},
}


def atmosphere(theme):
    return {"name": "Atmosphere",
            "components": [{"type": "SceneRenderSettings", **ATMOSPHERES[theme]}]}


def environments():
    """Props scattered well away from the road, without colliders: the flights cross them."""
    rng = random.Random(7)
    ocean = [atmosphere("Ocean"), *sea()]
    models = ["Models/PalmTree", "Models/RockA", "Models/RockB", "Models/RockC", "Models/Island",
              "Models/Buoy"]
    for i in range(40):
        x = rng.choice([-1, 1]) * rng.uniform(14, 160)
        z = rng.uniform(-40, 1200)
        m = models[i % len(models)]
        scale = rng.uniform(3, 7) if m == "Models/Island" else rng.uniform(1.5, 3.5)
        ocean.append(prop(f"Prop{i + 1}", m, [r(x), -39.5, r(z)], r(scale), rng.randrange(360)))
    sky = [atmosphere("Sky"),
           {"name": "CloudFloor", "transform": {"localPosition": [0, -60, 300]},
            "components": [{"type": "MeshRenderer", "ground": True},
                           {"type": "App::Game::BoxShape", "size": [3000, 1, 3000],
                            "color": "#C9D6FF"}]}]
    for i in range(36):
        x = rng.choice([-1, 1]) * rng.uniform(16, 200)
        z = rng.uniform(-40, 1200)
        m = "Models/Cloud" if i % 3 else "Models/FloatingIsland"
        sky.append(prop(f"Prop{i + 1}", m, [r(x), r(rng.uniform(-30, 30)), r(z)],
                        r(rng.uniform(2, 5)), rng.randrange(360)))
    return {"Ocean": {"name": "Ocean", "children": ocean}, "Sky": {"name": "Sky", "children": sky}}


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(data, indent=1, ensure_ascii=False) + "\n")


def main():
    assets = Path(sys.argv[1])
    kit = units()
    for name, data in kit.items():
        write(assets / "Course" / "Units" / f"{name}.json", data)
    for name, data in panels().items():
        write(assets / "Course" / "Panels" / f"{name}.json", data)
    for name, data in environments().items():
        write(assets / "Course" / "Env" / f"{name}.json", data)
    for stage_id, _, theme, names in STAGES:
        unit_names = ["Start", *names.split(), "Goal"]
        write(assets / "Scenes" / f"S_{stage_id:03d}.json", stage(unit_names, theme, kit))


if __name__ == "__main__":
    main()
