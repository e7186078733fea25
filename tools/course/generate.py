"""Writes the race course kit as templates: course units, point panels and the two stages.

Usage: generate.py ASSETS

A course unit starts at its pivot ("OriginPoint", unturned) heading +z, and ends at "EndPoint",
where the next unit starts; its "Points" carry the path points through it, not repeating the
start (the start unit's excepted). Units turn only about the vertical axis, so that they chain
exactly. Distances are path units; the road's lanes lie at x -3 (LEFT) and 0 (CENTER).

The rules the content keeps, since the game's own rules would otherwise strand a car:
- Obstacles stand only on descents, where a stopped car speeds up again.
- The goal lies on a 5-degree ramp with a trigger too wide and tall to jump over, and the path
  goes on beyond it; the road ends a little past it, so a launched car flies.
- The landing area lies 20 below the ramp and reaches 800 ahead and 310 to each side, past the
  longest steered flight; the panels stand 1.5 above it, 2.5 apart (wider than a car body).
- Dash lanes are 8 long: each second on one adds 10 to the top speed.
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


def curve(name, right, angle=45.0, radius=50.0):
    side = 1 if right else -1
    steps = 6
    points = []
    for i in range(1, steps + 1):
        t = math.radians(angle * i / steps)
        points.append((side * (radius - radius * math.cos(t)), 0.0, radius * math.sin(t)))
    mid = math.radians(angle / 2)
    centre = (side * (radius - radius * math.cos(mid)) + MID * math.cos(mid), 1.5,
              radius * math.sin(mid))
    zone = trigger("CurveZone", centre, (14, 4, radius * math.radians(angle) + 4),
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


def units():
    out = {}
    start_line = box("StartLine", (MID, 0.02, 10), (8, 0.04, 0.6), "#FFFFFF")
    out["Start"] = unit("Start", straight_points(include_start=True), (0, 0, UNIT), kind="START",
                        extra=[start_line])
    out["Straight"] = unit("Straight", straight_points(), (0, 0, UNIT))
    out["CurveRight"] = curve("CurveRight", True)
    out["CurveLeft"] = curve("CurveLeft", False)
    climb_rise, descent_drop = 8.0, -10.0
    out["Climb"] = unit("Climb", straight_points(rise=climb_rise), (0, climb_rise, UNIT))
    out["Descent"] = unit("Descent", straight_points(rise=descent_drop), (0, descent_drop, UNIT))
    out["Items"] = unit("Items", straight_points(), (0, 0, UNIT),
                        extra=[accel_item("ItemLeft", LANE_LEFT, 20),
                               accel_item("ItemCenter", LANE_CENTER, 20)])
    board = lambda n, x: trigger(n, (x, 0.5, 20), (2.6, 1.0, 1.0), {"type": "App::Game::DashBoard"})
    out["DashBoards"] = unit("DashBoards", straight_points(), (0, 0, UNIT),
                             extra=[board("BoardLeft", LANE_LEFT), board("BoardCenter", LANE_CENTER),
                                    box("BoardLeftLook", (LANE_LEFT, 0.03, 20), (2.6, 0.06, 2.4),
                                        BOARD_COLOR),
                                    box("BoardCenterLook", (LANE_CENTER, 0.03, 20),
                                        (2.6, 0.06, 2.4), BOARD_COLOR)])
    # A solid strip the car drives over, its top flush with the road.
    dash_lane = {"name": "DashLane", "transform": {"localPosition": vec(LANE_LEFT, -0.5, 20)},
                 "components": [{"type": "BoxCollider", "size": [2.6, 1.0, 8.0]},
                                {"type": "App::Game::DashLane"}]}
    dash_look = box("DashLaneLook", (LANE_LEFT, 0.03, 20), (2.6, 0.06, 8.0), LANE_COLOR)
    out["DashLane"] = unit("DashLane", straight_points(), (0, 0, UNIT), extra=[dash_lane, dash_look])
    # The obstacle stands halfway down a descent, in the centre lane.
    pitch = slope_euler(UNIT, descent_drop)
    y_mid = descent_drop / 2
    obstacle = {"name": "Obstacle", "transform": {"localPosition": vec(LANE_CENTER, y_mid + 1.2, 20),
                                                  "localEulerAngles": [r(pitch[0] % 360), 0, 0]},
                "components": [{"type": "BoxCollider", "size": [2.4, 2.4, 1.0], "isTrigger": True},
                               {"type": "App::Game::Obstacle"},
                               {"type": "App::Game::BoxShape", "size": [2.2, 2.0, 1.0],
                                "color": OBSTACLE_COLOR}]}
    out["ObstacleDescent"] = unit("ObstacleDescent", straight_points(rise=descent_drop),
                                  (0, descent_drop, UNIT), extra=[obstacle])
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
                            "color": "#E9D8A6"}]}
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
                            "color": color}]}
    return out


STAGES = {
    "S_001": ["Start", "Straight", "CurveRight", "Items", "ObstacleDescent", "Climb", "DashBoards",
              "CurveLeft", "DashLane", "Descent", "Straight", "Goal"],
    "S_002": ["Start", "CurveLeft", "Items", "Climb", "ObstacleDescent", "CurveRight", "DashLane",
              "Straight", "DashBoards", "Descent", "Goal"],
}


def stage(name, unit_names):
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
            {"name": "Path", "components": [
                {"type": "SmoothPath", "looped": False, "resolution": 16},
                {"type": "App::Game::RoadBuilder", "path": "ThreeD/Path",
                 "end": "ThreeD/Course/Goal/RoadEnd"}]},
            {"name": "Course", "components": [
                {"type": "App::Game::StageAlignManager", "smoothPath": "ThreeD/Path",
                 "road": "ThreeD/Path", "Goal": "ThreeD/Course/Goal/GoalLine"}],
             "children": course},
            {"name": "Field", "components": [
                {"type": "App::Game::RailCarGenerator", "path": "ThreeD/Path",
                 "playerOrigin": "Cars/PlayerCar", "npcOrigin": "Cars/RivalCar",
                 "field": "ThreeD/Field", "offset": 10}]},
        ]},
        {"name": "RaceCamera", "transform": {"localPosition": [0, 6, -14]},
         "components": [{"type": "Camera", "clearFlags": "SolidColor",
                         "backgroundColor": "#8FD3FF", "fieldOfView": 60,
                         "farClipPlane": 1500},
                        {"type": "App::Game::CameraController", "distance": 12, "rotateX": 17,
                         "offset": [0, 1.2, 0.12]}]},
        {"name": "Sun", "transform": {"localEulerAngles": [50, 30, 0]},
         "components": [{"type": "Light", "intensity": 1.0}]},
    ]}


def prop(name, model, pos, scale, yaw):
    return {"name": name, "transform": {"localPosition": pos, "localScale": [scale] * 3,
                                        "localEulerAngles": [0, yaw, 0]},
            "components": [{"type": "ModelRenderer", "model": model}]}


def sea(surface=-39.4, deep=5.0):
    """Water a little over the props' feet, and an opaque floor `deep` below it to see through
    to; neither collides with anything."""
    water = {"type": "Assets::Scripts::Water::WaterPropertyBlockSetter",
             "waterRenderers": ["Sea:Engine::MeshRenderer"],
             "waterColor": "#1E7FC8", "borderColor": "#E6F8FF",
             "waterTex": "pictures/Water/Ripples", "distortionTex": "pictures/Water/Distortion",
             "waterTile": [150, 150], "distortionTile": [40, 40], "moveDirection": [0.02, 0.05],
             "textureVisibility": 0.55, "waterHeight": surface, "waterDeep": deep,
             "waterDepthParam": 6, "waterMinAlpha": 0.55, "borderWidth": 0.01}
    area = {"type": "Assets::Scripts::Water::WaterArea", "waterProperties": "Sea"}
    surface_mesh = {"type": "Assets::Scripts::Water::WaterSurface", "size": [3000, 3000]}
    return [{"name": "Sea", "transform": {"localPosition": [0, surface, 300]},
             "components": [{"type": "MeshRenderer"}, surface_mesh, water, area]},
            {"name": "SeaFloor", "transform": {"localPosition": [0, surface - deep - 0.5, 300]},
             "components": [{"type": "App::Game::BoxShape", "size": [3000, 1, 3000],
                             "color": "#2B8FA8"}]}]


def environments():
    """Props scattered well away from the road, without colliders: the flights cross them."""
    rng = random.Random(7)
    ocean = sea()
    models = ["Models/PalmTree", "Models/RockA", "Models/RockB", "Models/RockC", "Models/Island",
              "Models/Buoy"]
    for i in range(40):
        x = rng.choice([-1, 1]) * rng.uniform(14, 160)
        z = rng.uniform(-40, 1200)
        m = models[i % len(models)]
        scale = rng.uniform(3, 7) if m == "Models/Island" else rng.uniform(1.5, 3.5)
        ocean.append(prop(f"Prop{i + 1}", m, [r(x), -39.5, r(z)], r(scale), rng.randrange(360)))
    sky = [{"name": "CloudFloor", "transform": {"localPosition": [0, -60, 300]},
            "components": [{"type": "App::Game::BoxShape", "size": [3000, 1, 3000],
                            "color": "#F4F8FF"}]}]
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
    for name, data in units().items():
        write(assets / "Course" / "Units" / f"{name}.json", data)
    for name, data in panels().items():
        write(assets / "Course" / "Panels" / f"{name}.json", data)
    for name, data in environments().items():
        write(assets / "Course" / "Env" / f"{name}.json", data)
    for name, names in STAGES.items():
        write(assets / "Scenes" / f"{name}.json", stage(name, names))


if __name__ == "__main__":
    main()
