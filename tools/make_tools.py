#!/usr/bin/env python3
"""Writes the player's tools: the gun and scanner models, their materials and the player rig.

    tools/make_tools.py            rewrite the files below
    tools/make_tools.py --check    exit 1 if any written file differs from what is committed

Resources/Prefabs/Tools/Gun{i}.json and Scanner{i}.json are the catalogues' models (the shop
preview; the scanners also on the unlock stage, where a gun shows as GunDisplay{i}.json, lying
along x); Resources/Prefabs/Tools/PlayerRig.json is the rig of the main scene with its cameras,
the scanner holding every scanner model, the ray gun holding every gun model and its beam, the
tool switch and the four pose markers; Resources/Prefabs/Tools/Jammer.json is the jammer prop; Resources/Scenes/Xray Test.json is the test level with one character of each
kind and a jammer in front of the rig. The meshes and textures they name are drawn by the game's
code (game/tools/ToolArt.cpp).
"""
import json
import sys
from pathlib import Path

from generated_files import Ids, write_or_check

ROOT = Path(__file__).resolve().parent.parent
RESOURCES = ROOT / "Resources"
MODELS = 8

TOOL_LAYER = 8
VISIBLE, HIDDEN, OUTSIDE, SHOOT_MISS = 10, 12, 14, 15
WORLD_MASK = (1 << 0) | (1 << VISIBLE) | (1 << OUTSIDE) | (1 << SHOOT_MISS)

# Beam colour per gun, and which guns fire several lines.
BEAM_COLORS = ["#FFB347", "#5FFFE8", "#FF6FC8", "#C8FF5A", "#FFE45C", "#6FA8FF", "#FF5C5C", "#C38CFF"]
MULTI_LINE = {1, 3, 5, 7}
TAUNTS = ["Missed!", "Not there!", "So close!", "Try again!", "Aim for the aliens!"]

# Poses in the tool camera's space: the scanner in hand (and stowed), the gun in hand (and stowed).
SCANNER_SCALE = 0.26
POSES = {
    "WieldScanner": ([0, -0.05, 0.75], [0, 0, 0], SCANNER_SCALE),
    "StowedScanner": ([0.5, -0.85, 0.6], [35, -20, 0], SCANNER_SCALE),
    "WieldGun": ([0.14, -0.3, 0.5], [0, -6, 0], 1),
    "StowedGun": ([0.45, -0.85, 0.45], [45, 0, 0], 1),
}


def node(name, ids, components=(), children=(), position=None, rotation=None, scale=None, layer=TOOL_LAYER,
         active=True, transform_id=None):
    n = {"name": name, "id": ids(), "layer": layer}
    if not active:
        n["active"] = False
    transform = {}
    if transform_id is not None:
        transform["id"] = transform_id
    if position is not None:
        transform["position"] = position
    if rotation is not None:
        transform["rotation"] = rotation
    if scale is not None:
        transform["scale"] = [scale] * 3 if isinstance(scale, (int, float)) else scale
    if transform:
        n["transform"] = transform
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def mesh(path, material, renderer_id=None):
    renderer = {"type": "MeshRenderer", "materials": [material]}
    if renderer_id is not None:
        renderer = {"type": "MeshRenderer", "id": renderer_id, "materials": [material]}
    return [{"type": "MeshFilter", "mesh": path}, renderer]


def beam(i, ids, refs):
    """The beam of gun i at its muzzle: the line (or lines), the flash and the hit sparks."""
    color = BEAM_COLORS[i]
    material = f"Materials/Tools/Beam{i}"
    flash = node("Flash", ids, mesh("Sphere", material), position=[0, 0, 0.01], scale=0.035,
                 transform_id=ids())
    hit = node("Hit", ids, [{
        "type": "ParticleSystem",
        "main": {"duration": 0.5, "looping": True, "playOnAwake": False, "startLifetime": [0.2, 0.45],
                 "startSpeed": [1, 3], "startSize": [0.05, 0.14], "startColor": color, "gravityModifier": 0.4,
                 "simulationSpace": "World", "maxParticles": 80},
        "emission": {"rateOverTime": 90},
        "shape": {"shapeType": "Sphere", "radius": 0.1},
    }], transform_id=ids())
    line = {"startWidth": 0.02, "endWidth": 0.3, "startColor": "#FFFFFF", "endColor": color,
            "positions": [[0, 0, 0], [0, 0, 1]]}
    laser_id = ids()
    kind = {"MainTextureLength": 0.6, "NoiseTextureLength": 0.25, "hitEffect": hit["transform"]["id"],
            "Flash": flash["transform"]["id"]}
    children = [flash, hit]
    if i in MULTI_LINE:
        lines = []
        for k, offset in enumerate([-0.012, 0, 0.012]):
            renderer_id = ids()
            lines.append(node(f"Line{k}", ids, [dict({"type": "LineRenderer", "id": renderer_id,
                                                         "materials": [material]}, **line)],
                              position=[offset, 0, 0]))
            kind.setdefault("Lasers", []).append(renderer_id)
        children = lines + children
        components = [dict({"type": "LaserController2", "id": laser_id}, **kind)]
    else:
        components = [dict({"type": "LineRenderer", "materials": [material]}, **line),
                      dict({"type": "LaserController", "id": laser_id}, **kind)]
    beam_node = node("Beam", ids, components, children, position=[0, 0, 0.01])
    refs["laser"] = laser_id
    refs["beam"] = beam_node["id"]
    return beam_node


def gun_display(i, ids):
    """Gun i lying along x at the scanners' size (ToolArt.BuildGunDisplay): the unlock stage's model."""
    return node(f"GunDisplay{i}", ids, [{"type": "ToolModel"}] + mesh(f"Meshes/Tools/GunDisplay{i}", "Materials/Tools/ToolBody"))


def gun(i, ids, preview):
    refs = {}
    beam_node = beam(i, ids, refs)
    components = [{"type": "ToolModel"}] + mesh(f"Meshes/Tools/Gun{i}", "Materials/Tools/ToolBody")
    children = [beam_node]
    if preview:
        components.append({"type": "GunControl", "laser": refs["laser"]})
        # The shop aims the beam along -x of this point, which turns that onto the barrel (+z).
        children.insert(0, node("firePoint", ids, position=[0, 0, 0.01], rotation=[0, 90, 0]))
    model = node(f"Gun{i}", ids, components, children)
    refs["gun"] = model["id"]
    return model, refs


def scanner(i, ids, active=True, parts=None):
    """Scanner model i; `parts` receives the renderer ids of its three screen parts."""
    renderers = {name: ids() for name in ("Screen", "ScreenEffect", "ScreenBackground")}
    if parts is not None:
        parts.update(renderers)
    children = [
        node("Screen", ids, [{"type": "ScreenScanner"}] + mesh("Quad", "Materials/Tools/ScannerScreen",
                                                                renderers["Screen"])),
        node("ScreenEffect", ids, [{"type": "ScanMaterial"}] + mesh("Quad", "Materials/Tools/ScannerLines",
                                                                    renderers["ScreenEffect"]),
             position=[0, 0, -0.01]),
        node("ScreenBackground", ids, mesh("Quad", "Materials/Tools/ScannerCover", renderers["ScreenBackground"]),
             position=[0, 0, -0.02]),
    ]
    return node(f"Scanner{i}", ids, [{"type": "ToolModel"}] + mesh(f"Meshes/Tools/Scanner{i}", "Materials/Tools/ToolBody"),
                children, active=active)


def pose(name, ids):
    position, rotation, scale = POSES[name]
    transform_id = ids()
    return node(name, ids, position=position, rotation=rotation, scale=scale, transform_id=transform_id), transform_id


def rig():
    ids = Ids()
    world_cam, tool_cam, xray_cam = ids(), ids(), ids()
    scanner_comp, gun_comp, switch_comp = ids(), ids(), ids()

    markers = {}
    marker_nodes = []
    for name in POSES:
        n, transform_id = pose(name, ids)
        marker_nodes.append(n)
        markers[name] = transform_id

    # The first model's screen parts are in use until SetScanner picks another.
    first_parts = {}
    models = [scanner(i, ids, active=i == 0, parts=first_parts if i == 0 else None) for i in range(MODELS)]
    jammed = node("Jammed", ids, [{"type": "TextMesh", "text": "JAMMED", "characterSize": 0.12, "anchor": 4,
                                   "alignment": 1, "color": "#FF4040"}],
                  position=[0, 0, -0.04], active=False)
    hum = ids()
    scanner_transform = ids()
    position, rotation, scale = POSES["WieldScanner"]
    scanner_node = node("Scanner", ids, [
        {"type": "AudioSource", "id": hum, "clip": "Audio/ScannerOn", "loop": True, "playOnAwake": False},
        {"type": "Scanner", "id": scanner_comp, "scanners": [m["id"] for m in models],
         "scannerMask": [f"Textures/Tools/ScannerMask{i}" for i in range(MODELS)],
         "scannerBody": scanner_transform, "handleOffset": [0, 0, 0], "screenMeshRend": first_parts["Screen"],
         "screenLineEffect": first_parts["ScreenEffect"], "screenBackground": first_parts["ScreenBackground"],
         "backgroundColor": "#142430",
         "scannerSoundSource": hum, "jammedObj": jammed["id"]},
    ], models + [jammed], position=position, rotation=rotation, scale=scale, transform_id=scanner_transform)

    guns = []
    gun_entries = []
    for i in range(MODELS):
        model, refs = gun(i, ids, preview=False)
        if i != 0:
            model["active"] = False
        guns.append(model)
        gun_entries.append({"gun": refs["gun"], "laser": refs["beam"]})
    miss_text = ids()
    miss = node("MissText", ids, [{"type": "TextMesh", "id": miss_text, "text": "", "characterSize": 0.035,
                                   "anchor": 4, "alignment": 1, "color": "#FFF2B0"}],
                position=[0, 0.08, 0.05], active=False)
    position, rotation, scale = POSES["StowedGun"]
    gun_node = node("RayGun", ids, [
        {"type": "RayGun", "id": gun_comp, "laser": first_laser(guns[0]), "guns": gun_entries, "missText": miss_text, "randomTextMissList": TAUNTS},
    ], guns + [miss], position=position, rotation=rotation, scale=scale)

    switch = node("ToolSwitch", ids, [
        {"type": "ChangeTool", "id": switch_comp,
         "stowedGunTransform": markers["StowedGun"], "stowedScannerTransform": markers["StowedScanner"],
         "wieldGunTransform": markers["WieldGun"], "wieldScannerTransform": markers["WieldScanner"]},
        {"type": "BoxCollider", "center": [0, 0, 0], "size": [0.16, 0.16, 0.05]},
    ], [
        node("Button", ids, mesh("Cylinder", "Materials/Tools/ToolSwitch"), rotation=[-90, 0, 0],
             scale=[0.15, 0.015, 0.15]),
        node("Label", ids, [{"type": "TextMesh", "text": "SWAP", "characterSize": 0.025, "anchor": 4,
                             "alignment": 1, "color": "#FFFFFF"}], position=[0, 0, -0.02]),
    ], position=[-0.2, -0.6, 0.9])

    cameras = [
        node("WorldCamera", ids, [
            {"type": "Camera", "id": world_cam, "isMain": True, "fieldOfView": 60, "nearClipPlane": 0.1,
             "farClipPlane": 200, "clearFlags": "SolidColor", "backgroundColor": "#87A8C8",
             "cullingMask": WORLD_MASK},
            {"type": "CamSetting"},
        ], [
            node("XrayCamera", ids, [
                {"type": "Camera", "id": xray_cam, "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 200,
                 "clearFlags": "SolidColor", "backgroundColor": "#0A1F3D", "cullingMask": 1 << HIDDEN,
                 "depth": -1, "targetTexture": "RenderTextures/Xray"},
                {"type": "XrayCamera", "source": world_cam},
            ], layer=0),
        ], position=[0, 1.6, 0], layer=0),
        node("ToolCamera", ids, [
            {"type": "Camera", "id": tool_cam, "depth": 1, "fieldOfView": 60, "nearClipPlane": 0.01,
             "farClipPlane": 200, "clearFlags": "Depth", "cullingMask": 1 << TOOL_LAYER},
            {"type": "CamSetting"},
        ], marker_nodes + [scanner_node, gun_node, switch], position=[0, 1.6, 0], layer=0),
    ]
    return node("PlayerController", ids, [
        {"type": "PlayerController", "moveSpeed": 5, "rotationSpeedWaypoint": 100, "scanner": scanner_comp,
         "rayGun": gun_comp, "changeTool": switch_comp, "worldCamera": world_cam, "toolCamera": tool_cam,
         "distanceToChangeToNextRotation": 3, "currentRotateSpeed": 0},
        {"type": "InputController", "scannerDistance": 0.75, "rotateSpeed": 2, "rotateGunRotateSpeed": 0.1,
         "toolChangeLayer": 1 << TOOL_LAYER, "characterLayer": (1 << VISIBLE) | (1 << OUTSIDE) | (1 << SHOOT_MISS),
         "shootMissLayerName": "ShootMiss"},
    ], cameras, layer=0)


def first_laser(gun_node):
    """The beam component of a gun model: the laser in use until SetGun picks another."""
    return gun_node["children"][0]["components"][-1]["id"]


def jammer():
    """A jammer tower: zapped through its Zappable, it stops jamming the scanner."""
    ids = Ids()
    return node("Jammer", ids, [
        {"type": "Jammer", "isJamming": True},
        {"type": "Zappable"},
        {"type": "BoxCollider", "center": [0, 1.1, 0], "size": [0.7, 2.2, 0.7]},
    ], [
        node("Mast", ids, mesh("Cylinder", "Materials/Tools/Jammer"), position=[0, 0.9, 0], scale=[0.25, 0.9, 0.25],
             layer=VISIBLE),
        node("Base", ids, mesh("Cube", "Materials/Tools/Jammer"), position=[0, 0.1, 0], scale=[0.7, 0.2, 0.7],
             layer=VISIBLE),
        node("Dish", ids, mesh("Sphere", "Materials/Tools/JammerLight"), position=[0, 1.95, 0], scale=0.4,
             layer=VISIBLE),
    ], layer=VISIBLE)


# The test level: one of each kind of character in two rows in front of the rig, and a jammer.
CROWD = [
    ("Human", "Man1", [-1.8, 0, 2], {}),
    ("Alien", "Alien", [-0.6, 0, 2], {}),
    ("Infected", "Woman1", [0.6, 0, 2], {"isInfected": True, "isEnemy": True}),
    ("King", "King", [1.5, 0, 2], {}),
    ("Ship", "Ship", [-2.6, 0, 5], {"isUFO": True, "isEnemy": True}),
    ("InvisibleAlien", "Alien", [-1.2, 0, 5], {"isInVisitable": True}),
    ("Dog", "Dog", [0, 0, 3.5], {}),
]


def xray_test():
    objects = [
        {"name": "LevelController", "components": [{"type": "LevelController", "isActionLevel": False}]},
        {"name": "PlayerEntryWayPoint", "components": [{
            "type": "PlayerEntryWayPoint", "leftYRotation": 60, "rightYRotation": 60,
            "waypoints": [{"position": [0, 0, -9], "eulerAngles": [0, 0, 0]},
                          {"position": [0, 0, -4], "eulerAngles": [0, 0, 0]}]}]},
        {"name": "XrayTestStage", "components": [{"type": "XrayTestStage", "scanFrom": "Human", "scanTo": "King",
                                                   "zapTarget": "Alien", "jammer": "Jammer"}]},
        {"name": "Sun", "transform": {"rotation": [50, -30, 0]},
         "components": [{"type": "Light", "lightType": 1, "intensity": 1}]},
        {"name": "Ground", "layer": VISIBLE, "transform": {"position": [0, 0, 0], "scale": [3, 1, 3]},
         "components": [{"type": "MeshFilter", "mesh": "Plane"},
                        {"type": "MeshRenderer", "materials": ["Materials/LevelGround"]}]},
        {"name": "Backdrop", "layer": VISIBLE, "transform": {"position": [0, 3, 9], "scale": [30, 6, 1]},
         "components": [{"type": "MeshFilter", "mesh": "Cube"},
                        {"type": "MeshRenderer", "materials": ["Materials/LevelBuilding2"]}]},
    ]
    for name, body, position, flags in CROWD:
        objects.append({"name": name, "layer": VISIBLE, "transform": {"position": position, "rotation": [0, 180, 0]},
                        "components": [dict({"type": "Character"}, **flags)],
                        "children": [{"prefab": f"Prefabs/Bodies/{body}", "name": body}]})
    objects.append({"prefab": "Prefabs/Tools/Jammer", "name": "Jammer",
                    "transform": {"position": [2.9, 0, 3.5], "rotation": [0, 180, 0]}})
    return {"objects": objects}


def materials():
    files = {
        "Materials/Tools/ToolBody": {"type": "Material", "shader": "Lit"},
        "Materials/Tools/ToolSwitch": {"type": "Material", "shader": "Lit", "colors": {"_Color": "#3FB8F0"}},
        "Materials/Tools/Jammer": {"type": "Material", "shader": "Lit", "colors": {"_Color": "#4A4F5A"}},
        "Materials/Tools/JammerLight": {"type": "Material", "shader": "Lit", "colors": {"_Color": "#FF3B3B"}},
        # The x-ray picture where the screen stands, cut by the scanner's mask.
        "Materials/Tools/ScannerScreen": {"type": "Material", "shader": "ScreenMasked",
                                          "colors": {"_Color": "#C8F4FF"},
                                          "textures": {"_MainTex": {"texture": "RenderTextures/Xray"}}},
        "Materials/Tools/ScannerLines": {"type": "Material", "shader": "ScanLines", "colors": {"_Color": "#7FF6FF80"},
                                         "floats": {"_lineAlpha": 0, "_LineCount": 24, "_Speed": 0.6}},
        "Materials/Tools/ScannerCover": {"type": "Material", "shader": "Transparent", "colors": {"_Color": "#142430"}},
    }
    for i, color in enumerate(BEAM_COLORS):
        files[f"Materials/Tools/Beam{i}"] = {
            "type": "Material", "shader": "Beam", "colors": {"_Color": color}, "floats": {"_Speed": 2},
            "textures": {"_MainTex": {"texture": "Textures/Tools/Beam"}, "_Noise": {"texture": "Textures/Tools/BeamNoise"}},
        }
    return files


def dump(content):
    return json.dumps(content, indent=1) + "\n"


def outputs():
    files = {f"{path}": content for path, content in materials().items()}
    files["RenderTextures/Xray"] = {"type": "RenderTexture", "width": 270, "height": 480}
    for i in range(MODELS):
        files[f"Prefabs/Tools/Gun{i}"] = gun(i, Ids(), preview=True)[0]
        files[f"Prefabs/Tools/Scanner{i}"] = scanner(i, Ids())
        files[f"Prefabs/Tools/GunDisplay{i}"] = gun_display(i, Ids())
    files["Prefabs/Tools/PlayerRig"] = rig()
    files["Prefabs/Tools/Jammer"] = jammer()
    files["Scenes/Xray Test"] = xray_test()
    return {RESOURCES / f"{path}.json": dump(content) for path, content in files.items()}


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        sys.exit(__doc__)
    files = outputs()
    return write_or_check(files, check)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
