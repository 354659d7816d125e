#!/usr/bin/env python3
"""Writes the level catalogue and the level scenes from level_table.txt.

    tools/make_levels.py            rewrite Resources/Configs/LevelList.json and the scenes
    tools/make_levels.py --check    exit 1 if any written file differs from what is committed

Each scene holds the level's LevelController, its entry route (PlayerEntryWayPoint), the sun,
the street the rig rides along (ground and rows of blocky buildings, laid out from the level
number so every level has its own street) and the crowd at the stop: people in the body
templates of Resources/Prefabs/Bodies, some of them aliens, picked from the level and step. The catalogue lists, per level, its seven steps and
seven bonus entries naming the one bonus scene. The street materials are written too.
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
STREET_MATERIALS = {
    GROUND: "#6E9A5E",
    "Materials/LevelBuilding0": "#E8B87A",
    "Materials/LevelBuilding1": "#D98C7A",
    "Materials/LevelBuilding2": "#A9B7D9",
    "Materials/LevelBuilding3": "#E3D4A8",
    "Materials/LevelBuilding4": "#B6D3C4",
    "Materials/LevelBuilding5": "#C9A7C9",
}


def solid(name, mesh, material, position, scale):
    return {"name": name, "layer": VISIBLE_LAYER,
            "transform": {"position": position, "scale": scale},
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


def scene(level, route, action, step):
    waypoints = [{"position": [x, y, z], "eulerAngles": [0, yaw, 0]} for x, y, z, yaw in ROUTES[route]]
    return {
        "objects": [
            {"name": "LevelController", "components": [{"type": "LevelController", "isActionLevel": action}]},
            {
                "name": "PlayerEntryWayPoint",
                "components": [{"type": "PlayerEntryWayPoint", "waypoints": waypoints,
                                "leftYRotation": 80, "rightYRotation": 80}],
            },
        ] + street(level) + [crowd(level, step)]
    }


def catalogue(levels):
    items = []
    for level, _, _, _ in levels:
        items.append({
            "levelId": level,
            "levelBonus": [{"sceneName": bonus_scene(level)} for _ in range(STEPS)],
            "steps": [{"sceneName": step_scene(level, step), "isBossLevel": False} for step in range(1, STEPS + 1)],
        })
    return {"type": "LevelList", "levels": items, "levelIcons": []}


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
    return {path: dump(content) for path, content in files.items()}


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        sys.exit(__doc__)
    files = outputs(parse_table(TABLE.read_text()))
    return write_or_check(files, check)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
