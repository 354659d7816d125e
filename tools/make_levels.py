#!/usr/bin/env python3
"""Writes the level catalogue and the level scenes from level_table.txt.

    tools/make_levels.py            rewrite Resources/Configs/LevelList.json and the scenes
    tools/make_levels.py --check    exit 1 if any written file differs from what is committed

Each scene holds the level's LevelController, its entry route (PlayerEntryWayPoint), the sun,
the street the rig rides along (ground and rows of blocky buildings, laid out from the level
number so every level has its own street) and the crowd at the stop: people in the body
templates of Resources/Prefabs/Bodies, some of them aliens, picked from the level and step. The
first level is placed by hand (LEVEL_ONE) to show the game a feature a step, with its props
built here from primitives: a door on the route, a king with its lines, a jammer, a passing car,
a rescue in water with its route. The catalogue lists, per level, its seven steps and seven
bonus entries naming the one bonus scene. The street and prop materials are written too.

"Script Test" is a test level outside the catalogue (opened with --level) whose scripted
characters use every script step kind. Every scene is checked: a script that would remove a
live enemy (SARemoveCharacter under an alien) is refused.
"""
import json
import random
import re
import sys
from pathlib import Path

from generated_files import write_or_check

ROOT = Path(__file__).resolve().parent.parent
TABLE = Path(__file__).resolve().parent / "level_table.txt"
RESOURCES = ROOT / "Resources"
STEPS = 7

# Entry routes: points (x, y, z, yaw in degrees) from where the rig starts to where it stops.
# Every route ends at the stop in front of the crowd, facing +z.
ROUTES = {
    "straight": [(0, 0, -12, 0), (0, 0, -3, 0)],
    "left": [(4, 0, -14, -30), (-2, 0, -8, -20), (0, 0, -3, 0)],
    "right": [(-4, 0, -14, 30), (2, 0, -8, 20), (0, 0, -3, 0)],
    "long": [(0, 0, -24, 0), (3, 0, -16, 40), (-3, 0, -9, -40), (0, 0, -3, 0)],
}


def parse_table(text):
    levels = []
    for number, line in enumerate(text.splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        fields = line.split()
        if len(fields) != STEPS + 3:
            sys.exit(f"{TABLE.name}:{number}: expected level, {STEPS} routes, action steps, bonus route")
        level = int(fields[0])
        routes = fields[1:STEPS + 1]
        action = set() if fields[STEPS + 1] == "-" else {int(s) for s in fields[STEPS + 1].split(",")}
        bonus = fields[STEPS + 2]
        for route in routes + [bonus]:
            if route not in ROUTES:
                sys.exit(f"{TABLE.name}:{number}: unknown route '{route}'")
        if not action <= set(range(1, STEPS + 1)):
            sys.exit(f"{TABLE.name}:{number}: action steps must be 1..{STEPS}")
        levels.append((level, routes, action, bonus))
    expected = list(range(1, len(levels) + 1))
    if [level for level, *_ in levels] != expected:
        sys.exit(f"{TABLE.name}: levels must be numbered 1..{len(levels)} in order")
    return levels


def step_scene(level, step):
    return f"Level {level}.{step}"


def bonus_scene(level):
    return f"Level {level}-{level}"


VISIBLE_LAYER = 10
GROUND = "Materials/LevelGround"
BUILDINGS = ["Materials/LevelBuilding%d" % i for i in range(6)]
WALL, DOOR, CAR, GLASS, TYRE, POOL = ("Materials/LevelWall", "Materials/LevelDoor", "Materials/LevelCar",
                                       "Materials/LevelCarGlass", "Materials/LevelTyre", "Materials/LevelPool")
STREET_MATERIALS = {
    GROUND: "#6E9A5E",
    WALL: "#C9C1B3",
    DOOR: "#8A5A33",
    CAR: "#D8443C",
    GLASS: "#34495E",
    TYRE: "#26262B",
    POOL: "#4F6E80",
    "Materials/LevelBuilding0": "#E8B87A",
    "Materials/LevelBuilding1": "#D98C7A",
    "Materials/LevelBuilding2": "#A9B7D9",
    "Materials/LevelBuilding3": "#E3D4A8",
    "Materials/LevelBuilding4": "#B6D3C4",
    "Materials/LevelBuilding5": "#C9A7C9",
}


def solid(name, mesh, material, position, scale, rotation=None):
    transform = {"position": position, "scale": scale}
    if rotation:
        transform["rotation"] = rotation
    return {"name": name, "layer": VISIBLE_LAYER, "transform": transform,
            "components": [{"type": "MeshFilter", "mesh": mesh},
                           {"type": "MeshRenderer", "materials": [material]}]}


def street(level):
    """The ground and two rows of buildings beside the route, the same for every step of a level."""
    rng = random.Random(level)
    buildings = []
    def add(x, z, width, depth, height):
        buildings.append(solid(f"Building {len(buildings) + 1}", "Cube", rng.choice(BUILDINGS),
                               [round(x, 2), round(height / 2, 2), round(z, 2)],
                               [round(width, 2), round(height, 2), round(depth, 2)]))

    for side in (-1, 1):  # along the street, just clear of the widest route
        z = -30.0
        while z < 30:
            depth, width, height = rng.uniform(3, 6), rng.uniform(3, 5), rng.uniform(3, 10)
            add(side * (5.5 + width / 2 + rng.uniform(0, 1)), z + depth / 2, width, depth, height)
            z += depth + rng.uniform(0.3, 1.5)
    x = -14.0
    while x < 14:  # across the far end
        width = rng.uniform(3, 6)
        add(x + width / 2, rng.uniform(32, 36), width, rng.uniform(3, 5), rng.uniform(5, 14))
        x += width + rng.uniform(0.2, 1)
    return [
        {"name": "Sun", "transform": {"rotation": [50, -30, 0]},
         "components": [{"type": "Light", "lightType": 1, "intensity": 1}]},
        solid("Ground", "Plane", GROUND, [0, 0, 0], [8, 1, 8]),
        {"name": "Street", "children": buildings},
    ]


PEOPLE = ["Man1", "Man2", "Man3", "Man4", "Woman1", "Woman2", "Woman3", "Woman4", "LittleBoy", "LittleGirl"]
IDLES = ["Idle", "IdleLook", "IdleArmsCrossed", "Talk", "Idle", "female_act_dance_01", "Wave"]
CHARACTER_IDS = 900  # file ids of the crowd's Character components


def crowd(level, step):
    """People in two loose rows before the stop, facing it. Aliens react to each other's deaths;
    humans duck and run off to the nearer side of the street."""
    rng = random.Random(level * 100 + step)
    count = 4 + (level + step) % 3
    aliens = set(rng.sample(range(count), 1 + (level * 3 + step) % min(3, count - 1)))
    infected = rng.randrange(count) if (level + step) % 4 == 0 else -1
    slots = [(x, z) for z in (4.0, 6.0) for x in (-2.4, -0.8, 0.8, 2.4)]
    rng.shuffle(slots)
    people = []
    for i in range(count):
        x, z = slots[i]
        x = round(x + rng.uniform(-0.3, 0.3), 2)
        z = round(z + rng.uniform(-0.4, 0.4), 2)
        side = -1 if x < 0 else 1
        enemy = i in aliens or i == infected
        fields = {"type": "Character", "id": CHARACTER_IDS + i, "isEnemy": enemy, "isInfected": i == infected,
                  "startAnimName": rng.choice(IDLES), "animOffset": round(rng.random(), 2),
                  "startExpression": rng.choice([0, 1, 3, 4, 5])}
        if enemy:
            fields["reactTo"] = [CHARACTER_IDS + j for j in range(count) if j != i]
        else:
            fields["escapeRoute"] = [{"position": [round(x + side * 1.5, 2), 0, z + 1]},
                                     {"position": [round(side * 9.0, 2), 0, z + 3]}]
        people.append({"name": f"{'Alien' if enemy else 'Person'} {i + 1}",
                       "transform": {"position": [x, 0, z], "rotation": [0, 180, 0]},
                       "components": [fields],
                       "children": [{"prefab": "Prefabs/Bodies/" + rng.choice(PEOPLE)}]})
    return {"name": "Crowd", "children": people}


# The first level shows the game's features one step at a time; its people stand where the
# view at the stop sees them. A person: (body, x, z, is an alien), facing the stop.
FRONT, BACK = 4.0, 6.0
LEVEL_ONE = {
    # the tutorial: one alien among humans
    1: [("Man2", -1.4, FRONT, False), ("Woman1", -0.45, FRONT, True), ("LittleBoy", 0.5, FRONT, False),
        ("Woman3", 1.4, FRONT, False)],
    # a door on the way in
    2: [("Man1", -1.5, FRONT, False), ("Woman2", -0.5, FRONT, True), ("Man4", 0.5, FRONT, False),
        ("Woman4", 1.5, FRONT, True), ("LittleGirl", 0, BACK, False)],
    # the king, who talks once its aliens are gone
    3: [("Man3", -1.5, FRONT, True), ("Woman1", -0.5, FRONT, False), ("Man1", 0.5, FRONT, False),
        ("Woman2", 1.5, FRONT, True), ("King", 0, BACK + 0.5, True)],
    # a jammer: the scanner stays dark until it is zapped
    4: [("Woman3", -1.5, FRONT, False), ("Man2", -0.5, FRONT, True), ("LittleBoy", 0.5, FRONT, False),
        ("Man4", 1.5, FRONT, True), ("Woman4", -1.0, BACK, False)],
    # a car drives past behind the crowd
    5: [("Man1", -1.5, FRONT, True), ("Woman2", -0.5, FRONT, False), ("Man3", 0.5, FRONT, True),
        ("Woman1", 1.5, FRONT, False), ("LittleGirl", 1.0, BACK, True)],
    # a rescue: someone floats in the water; the rig rides there once the aliens are gone
    6: [("Woman4", -1.0, FRONT, False), ("Man2", 0, FRONT, True), ("Woman3", 1.0, FRONT, False),
        ("Man4", 0.5, BACK, True)],
    # the gun from the start, and the king again
    7: [("Man1", -1.5, FRONT, True), ("Woman1", -0.5, FRONT, False), ("Man3", 0.5, FRONT, True),
        ("Woman2", 1.5, FRONT, True), ("King", -0.6, BACK + 0.5, True), ("Man4", 0.8, BACK, False)],
}
KING_LINES = {
    3: ["You found my soldiers, human.", "But the mothership is already on its way!"],
    7: ["Enough! You zapped my whole army.", "I will be back... with more disguises!"],
}


def placed_crowd(level, step, people):
    """The people of a step, placed by hand: aliens react to each other, humans flee sideways."""
    rng = random.Random(level * 100 + step)
    ids = [CHARACTER_IDS + i for i in range(len(people))]
    objects = []
    for i, (body, x, z, enemy) in enumerate(people):
        side = -1 if x < 0 else 1
        fields = {"type": "Character", "id": ids[i], "isEnemy": enemy, "startAnimName": rng.choice(IDLES[:5]),
                  "animOffset": round(rng.random(), 2), "startExpression": rng.choice([0, 1, 3, 4, 5])}
        if enemy:
            fields["reactTo"] = [j for j in ids if j != ids[i]]
        else:
            fields["escapeRoute"] = [{"position": [round(x + side * 1.5, 2), 0, z + 1]},
                                     {"position": [side * 9.0, 0, z + 3]}]
        components = [fields]
        if body == "King":
            components.append({"type": "KingTalkScript",
                               "talkData": {"steps": [{"content": line} for line in KING_LINES[step]]}})
        name = "King" if body == "King" else f"{'Alien' if enemy else 'Person'} {i + 1}"
        objects.append({"name": name, "transform": {"position": [x, 0, z], "rotation": [0, 180, 0]},
                        "components": components, "children": [{"prefab": "Prefabs/Bodies/" + body}]})
    return {"name": "Crowd", "children": objects}


def jammer():
    return {"prefab": "Prefabs/Tools/Jammer", "name": "Jammer",
            "transform": {"position": [1.55, 0, 8], "rotation": [0, 190, 0]}}


# File ids of the props that route points and cars refer to.
DOOR_ID, CAR_ROUTE_ID, RESCUE_POINT_ID, RESCUE_ROUTE_ID = 950, 960, 970, 971
DOOR_Z = -7.0
HALF_DOORWAY = 0.8


def door():
    """A wall across the street with a door the entry ride opens: it swings away from the rig."""
    side_width = 5.5 - HALF_DOORWAY
    wall = [solid(f"Wall {name}", "Cube", WALL, [sign * (HALF_DOORWAY + side_width / 2), 1.6, DOOR_Z],
                  [side_width, 3.2, 0.3]) for name, sign in (("Left", -1), ("Right", 1))]
    wall.append(solid("Lintel", "Cube", WALL, [0, 2.8, DOOR_Z], [2 * HALF_DOORWAY, 0.8, 0.3]))
    leaf = {"name": "Door", "transform": {"position": [-HALF_DOORWAY, 0, DOOR_Z]},
            "components": [{"type": "Door", "id": DOOR_ID, "triggerEuler": [0, -100, 0], "rotationTime": 0.7}],
            "children": [solid("Panel", "Cube", DOOR, [HALF_DOORWAY, 1.2, 0], [2 * HALF_DOORWAY - 0.04, 2.4, 0.1]),
                         solid("Knob", "Sphere", TYRE, [2 * HALF_DOORWAY - 0.2, 1.1, -0.08], [0.1, 0.1, 0.1])]}
    return {"name": "Doorway", "children": wall + [leaf]}


# Through the doorway; the door opens as the rig leaves the middle point.
DOOR_ROUTE = [{"position": [0, 0, -16], "eulerAngles": [0, 0, 0]},
              {"position": [0, 0, -11.5], "eulerAngles": [0, 0, 0]},
              {"position": [0, 0, -3], "eulerAngles": [0, 0, 0], "triggerable": DOOR_ID}]


def car():
    """A car that drives to and fro behind the crowd, pausing on the way; wheels first (they spin)."""
    route = [{"position": [-6, 0, 9.5], "moveDelay": 0.5}, {"position": [0, 0, 9.5], "moveDelay": 1},
             {"position": [6, 0, 9.5], "moveDelay": 0.5}]
    wheels = []
    for i, (x, z) in enumerate([(-0.65, -0.45), (0.65, -0.45), (-0.65, 0.45), (0.65, 0.45)]):
        wheels.append({"name": f"Wheel {i + 1}", "transform": {"position": [x, 0.3, z], "rotation": [0, 90, 0]},
                       "children": [solid("Tyre", "Cylinder", TYRE, [0, 0, 0], [0.6, 0.12, 0.6], [0, 0, 90])]})
    body = [solid("Body", "Cube", CAR, [0, 0.6, 0], [2.0, 0.5, 0.9]),
            solid("Cabin", "Cube", GLASS, [-0.1, 1.05, 0], [1.1, 0.45, 0.8])]
    return {"name": "MovingCar", "transform": {"position": route[0]["position"]},
            "components": [{"type": "WayPointController", "id": CAR_ROUTE_ID, "waypoints": route},
                           {"type": "MovingCar", "speed": 4, "repeat": True, "wayPointController": CAR_ROUTE_ID}],
            "children": wheels + body}


def rescue():
    """Someone floating in water beside the crowd, and the ride that reaches them after the win."""
    # The point sits in a pit: the water brims over the ground with the person's head above it.
    point = {"name": "RescuePoint", "transform": {"position": [-2.6, -0.9, 7], "rotation": [0, 90, 0]},
             "components": [{"type": "RescuePosTrigger", "id": RESCUE_POINT_ID, "characterRotation": 90}]}
    pool = solid("Pool", "Cylinder", POOL, [-2.6, 0, 7], [3.4, 0.02, 3.4])
    route = [{"position": [-1.0, 0, 0], "eulerAngles": [0, -30, 0]},
             {"position": [-1.6, 0, 3.4], "eulerAngles": [0, -20, 0], "triggerable": RESCUE_POINT_ID}]
    ride = {"name": "RescueRoute",
            "components": [{"type": "WayPointController", "id": RESCUE_ROUTE_ID, "waypoints": route},
                           {"type": "RescueWayPoint", "wayPointController": RESCUE_ROUTE_ID}]}
    return [pool, point, ride]


def level_one_props(step):
    """What stands in a step of the first level besides the street and the crowd."""
    return {2: [door()], 4: [jammer()], 5: [car()], 6: rescue()}.get(step, [])


def scene(level, route, action, step):
    waypoints = [{"position": [x, y, z], "eulerAngles": [0, yaw, 0]} for x, y, z, yaw in ROUTES[route]]
    people = LEVEL_ONE.get(step) if level == 1 else None
    if people and step == 2:
        waypoints = DOOR_ROUTE
    return {
        "objects": [
            {"name": "LevelController", "components": [{"type": "LevelController", "isActionLevel": action}]},
            {
                "name": "PlayerEntryWayPoint",
                "components": [{"type": "PlayerEntryWayPoint", "waypoints": waypoints,
                                "leftYRotation": 80, "rightYRotation": 80}],
            },
        ] + street(level) + (level_one_props(step) if people else [])
        + [placed_crowd(level, step, people) if people else crowd(level, step)]
    }


# The scripted-actions test level (not in the catalogue: opened by name). Every step kind runs
# in it; the bot wins it. File ids of its characters and props.
SCRIPT_TEST = "Script Test"
WALKER, SHIP, GUNMAN, LEAVER, WATCHER = 1001, 1002, 1003, 1004, 1005
SCRIPT_DOOR, SCRIPT_SLIDE, SHIP_PATH = 1101, 1102, 1103
LEDGE = (3.0, 1.2, 7.5)  # the top of the crate the gunman jumps onto
WALK_X = -2.6            # the walker's lane, through both doorways
SWING_Z, SLIDE_Z = 7.5, 10.0


def doorway(name, z, leaf):
    """A short wall across the walker's lane with a doorway in it holding `leaf`."""
    half, side = 0.55, 1.3
    parts = [solid(f"{name} Wall {label}", "Cube", WALL, [round(WALK_X + sign * (half + side / 2), 2), 1.2, z],
                   [side, 2.4, 0.25]) for label, sign in (("Left", -1), ("Right", 1))]
    parts.append(solid(f"{name} Lintel", "Cube", WALL, [WALK_X, 2.2, z], [2 * half, 0.4, 0.25]))
    return {"name": name, "children": parts + [leaf]}


def script_props():
    half = 0.55
    swing = {"name": "Door", "transform": {"position": [round(WALK_X - half, 2), 0, SWING_Z]},
             "components": [{"type": "Door", "id": SCRIPT_DOOR, "triggerEuler": [0, -100, 0], "rotationTime": 0.6}],
             "children": [solid("Panel", "Cube", DOOR, [half, 1.0, 0], [2 * half - 0.04, 2.0, 0.1])]}
    slide = {"name": "SlidingDoor", "transform": {"position": [WALK_X, 0, SLIDE_Z]},
             "components": [{"type": "DoorSlide", "id": SCRIPT_SLIDE, "offset": [1.1, 0, 0], "moveDuration": 0.5}],
             "children": [solid("Panel", "Cube", DOOR, [0, 1.0, 0], [2 * half - 0.04, 2.0, 0.1])]}
    crate = solid("Crate", "Cube", WALL, [LEDGE[0], LEDGE[1] / 2, LEDGE[2]], [1.2, LEDGE[1], 1.2])
    return [doorway("Swing Doorway", SWING_Z, swing), doorway("Slide Doorway", SLIDE_Z, slide), crate]


def scripted(name, body, file_id, position, steps, **fields):
    """A character whose script is `steps`, all on its own object, in order."""
    character = dict({"type": "Character", "id": file_id, "startAnimName": "Idle", "scriptedActions": []}, **fields)
    components = [character]
    for i, step in enumerate(steps):
        step = dict(step, id=file_id * 10 + i)
        character["scriptedActions"].append(step["id"])
        components.append(step)
    return {"name": name, "transform": {"position": position, "rotation": [0, 180, 0]},
            "components": components, "children": [{"prefab": "Prefabs/Bodies/" + body}]}


def script_crowd():
    point = lambda x, z, **more: dict({"position": [x, 0, z]}, **more)
    walker = scripted("Walker", "Man3", WALKER, [-1.4, 0, 4.6], [
        {"type": "SAWaitForLevelStart"},
        {"type": "SAChangeEscapeRoute", "waypoints": []},
        {"type": "SAMoveWaypoints", "startDelay": 1, "movementAnim": "Walk", "moveSpeed": 1.6,
         "waypoints": [point(WALK_X, 6.2), point(WALK_X, 8.7, triggerable=SCRIPT_DOOR),
                       point(WALK_X, 11.5, triggerable=SCRIPT_SLIDE)]},
        {"type": "SAChangeAnimation", "animName": "Wave"},
        {"type": "SAWaitForTrigger", "startDelay": 1},
        {"type": "SAChooseNextSA", "nextScriptableAction": 3},  # back to the wait (3 + 1), for ever
    ])
    ship = scripted("Ship", "Ship", SHIP, [-2.0, 3.2, 9.0], [
        {"type": "SAFly", "path": SHIP_PATH, "moveSpeed": 2.5},
    ], isEnemy=True, isUFO=True)
    ship["components"].append({"type": "PathComponent", "id": SHIP_PATH,
                               "points": [[-2.0, 3.2, 9.0], [2.0, 3.2, 9.0], [2.0, 3.6, 12.0], [-2.0, 3.6, 12.0]]})
    gunman = scripted("Gunman", "Alien", GUNMAN, [1.5, 0, 5.0], [
        {"type": "SAWaitForLevelStart"},
        {"type": "SAJump", "startDelay": 0.5, "point": {"position": list(LEDGE), "eulerAngles": [0, 200, 0]}},
        {"type": "SAPlaySFX", "audioToPlay": {"audioClip": "Audio/Jammer", "defaultVolume": 0.8}},
        {"type": "SAChangeAnimation", "startDelay": 0.3, "animName": "draw_gun"},
    ])
    leaver = scripted("Leaver", "Woman2", LEAVER, [0.3, 0, 5.8], [
        {"type": "SAInteract", "startDelay": 0.2, "interactiveTrigger": SCRIPT_DOOR, "reset": True},
        {"type": "SAWaitForTimeOrDeath", "isAll": False, "deathsToWaitFor": [SHIP, GUNMAN]},
        {"type": "SARemoveCharacter", "startDelay": 1},
    ])
    watcher = scripted("Watcher", "Woman4", WATCHER, [-0.2, 0, 4.2], [
        {"type": "SAWaitForTimeOrDeath", "deathsToWaitFor": [SHIP, GUNMAN]},
        {"type": "SAShootPlayer"},  # too late: the last alien's death has decided the level
    ])
    return {"name": "Crowd", "children": [walker, ship, gunman, leaver, watcher]}


ALIEN_BODIES = {path.stem for path in (RESOURCES / "Prefabs" / "Bodies").glob("*.json")
                if '"isAlien": true' in path.read_text()}


def check_scripts(name, node, enemy=None):
    """Refuses a scene where SARemoveCharacter would remove a live enemy: its nearest enclosing
    character counts toward the aliens to zap, so the level could neither be won nor lost."""
    components = node.get("components", [])
    for c in components:
        if c.get("type") == "Character":
            bodies = {child.get("prefab", "").rsplit("/", 1)[-1] for child in node.get("children", [])}
            enemy = bool(c.get("isEnemy")) or bool(bodies & ALIEN_BODIES)
    for c in components:
        if c.get("type") == "SARemoveCharacter" and enemy:
            sys.exit(f"{name}: SARemoveCharacter on '{node.get('name')}' would remove a live enemy")
    for child in node.get("children", []):
        check_scripts(name, child, enemy)


def script_test_scene():
    waypoints = [{"position": [x, y, z], "eulerAngles": [0, yaw, 0]} for x, y, z, yaw in ROUTES["straight"]]
    return {"objects": [
        {"name": "LevelController", "components": [{"type": "LevelController", "isActionLevel": False}]},
        {"name": "PlayerEntryWayPoint", "components": [{"type": "PlayerEntryWayPoint", "waypoints": waypoints,
                                                        "leftYRotation": 80, "rightYRotation": 80}]},
    ] + street(0) + script_props() + [script_crowd()]}


def catalogue(levels):
    """The third and the seventh step of a level are its boss steps; level n's icon is the picture
    tools/make_ui_art.py draws for it."""
    items = []
    for level, _, _, _ in levels:
        items.append({
            "levelId": level,
            "levelBonus": [{"sceneName": bonus_scene(level)} for _ in range(STEPS)],
            "steps": [{"sceneName": step_scene(level, step), "isBossLevel": step in (3, 7)}
                      for step in range(1, STEPS + 1)],
        })
    icons = [f"UI/Sprites/LevelIcon{level}" for level, _, _, _ in levels]
    return {"type": "LevelList", "levels": items, "levelIcons": icons}


NUMBER_ARRAY = re.compile(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]")


def dump(content):
    """Indented JSON with arrays of numbers (positions, angles) kept on one line."""
    text = json.dumps(content, indent=2)
    return NUMBER_ARRAY.sub(lambda m: "[" + re.sub(r",\s*", ", ", m.group(1)) + "]", text) + "\n"


def outputs(levels):
    files = {RESOURCES / "Configs" / "LevelList.json": catalogue(levels)}
    for path, color in STREET_MATERIALS.items():
        files[RESOURCES / f"{path}.json"] = {"type": "Material", "shader": "Lit", "colors": {"_Color": color}}
    for level, routes, action, bonus in levels:
        for step, route in enumerate(routes, 1):
            files[RESOURCES / "Scenes" / f"{step_scene(level, step)}.json"] = scene(level, route, step in action, step)
        files[RESOURCES / "Scenes" / f"{bonus_scene(level)}.json"] = scene(level, bonus, True, STEPS + 1)
    files[RESOURCES / "Scenes" / f"{SCRIPT_TEST}.json"] = script_test_scene()
    for path, content in files.items():
        if path.parent.name == "Scenes":
            for node in content["objects"]:
                check_scripts(path.stem, node)
    return {path: dump(content) for path, content in files.items()}


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        sys.exit(__doc__)
    files = outputs(parse_table(TABLE.read_text()))
    return write_or_check(files, check)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
