#!/usr/bin/env python3
"""Writes the shop's templates: the two shops, their list entry and the 3D preview stage.

    tools/make_shop_ui.py            rewrite the files below
    tools/make_shop_ui.py --check    exit 1 if any written file differs from what is committed

Resources/UI/GunPopup.json and ScannerPopup.json are one layout with the tab's setting, title,
analytics names and ad placements; Resources/Prefabs/UI/GunItem.json is a list entry;
Resources/Prefabs/ShopPreview.json is the stage the main scene places (PreviewGunManager with
its groups, the stage camera drawing render layer 4 into RenderTextures/ShopPreview, the unlock
effect and the editor's camera placeholder). Pictures come from tools/make_ui_art.py.
"""
import json
import sys

from generated_files import ROOT, Ids, write_or_check

SHOP = "UI/Sprites/Shop/"
HOME = "UI/Sprites/Home/"
STAGE_LAYER = 4
PREVIEW_SIZE = [640, 480]
SCANNER_SCALE = 0.18  # smaller than held: the stage is framed for the guns


def rect(size, position=(0, 0), anchor=(0.5, 0.5), **extra):
    return dict({"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "sizeDelta": list(size),
                 "anchoredPosition": list(position)}, **extra)


def image(color="#FFFFFF", sprite=None, raycast=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    return dict(c, **extra)


def text(content, size, color="#FFFFFF", **extra):
    return dict({"type": "Text", "text": content, "fontSize": size, "alignment": 4, "color": color,
                 "raycastTarget": False}, **extra)


def ui(name, components, children=(), **extra):
    n = dict({"name": name, "components": list(components)}, **extra)
    if children:
        n["children"] = list(children)
    return n


def button(ids, name, size, position, color, sprite, label, onclick=(), children=(), anchor=(0.5, 0.5), label_size=52,
           icon=None):
    bid = ids()
    calls = [{"target": t, "method": m} for t, m in onclick]
    parts = list(children)
    if icon:
        parts.append(ui("Icon", [rect([84, 84], [-size[0] / 2 + 70, 0]), image(sprite=icon)]))
    if label:
        parts.append(ui("Label", [rect([size[0] - (120 if icon else 20), size[1]], [40 if icon else 0, 0]),
                                  text(label, label_size)]))
    b = {"type": "Button", "id": bid, "transition": 2, "pressedScale": 0.92}
    if calls:
        b["onClick"] = calls
    node = ui(name, [rect(size, position, anchor), image(color, sprite, raycast=True), b], parts, id=ids())
    return node, bid


def rewarded(ids, name, placement, scenarios, popup, handler):
    """A rewarded-ad controller whose outcome goes to the popup's handler (a failure as false)."""
    cid = ids()
    return ui(name, [{"type": "ShowRewardedController", "id": cid, "scenarios": scenarios, "placement": placement,
                      "onRewardedAdsNotAvailable": [{"target": popup, "method": handler, "argument": False}],
                      "onRewardedAdsFailedToShow": [{"target": popup, "method": handler, "argument": False}],
                      "onClosed": [{"target": popup, "method": handler}]}], id=ids()), cid


def shop(is_gun):
    ids = Ids()
    popup = ids()
    kind = "gun" if is_gun else "scanner"
    screen = f"{kind}_popup"
    coin_text, coin_holder = ids(), ids()

    unlock_ad, _ = rewarded(ids, "UnlockAds", f"unlock_{kind}", screen, popup, "OnButtonWatchAdsClick")
    try_ad, _ = rewarded(ids, "TryAds", f"try_{kind}", screen, popup, "OnButtonTryClick")
    close, close_id = button(ids, "ButtonClose", [130, 130], [-90, -110], "#E0403A", HOME + "Round", "X",
                             [(popup, "OnButtonCloseClick")], anchor=(1, 1), label_size=64)
    add, add_id = button(ids, "ButtonAddCoin", [96, 96], [330, -110], "#43C463", HOME + "Round", "+",
                         [(popup, "OnButtonAddCoinClick")], anchor=(0, 1), label_size=64)
    coins = ui("Coins", [rect([260, 110], [160, -110], (0, 1)), image("#0A1422CC", HOME + "Pill"),
                         {"type": "CoinHolder", "id": coin_holder, "coinText": coin_text}], [
        ui("Icon", [rect([80, 80], [-80, 0]), image(sprite=SHOP + "Coin")]),
        ui("Count", [rect([170, 90], [40, 0]), dict(text("0", 52, "#FFD447"), id=coin_text)]),
    ])

    use, use_id = button(ids, "ButtonUse", [360, 130], [0, 0], "#2EC4B6", HOME + "Pill", "USE")
    buy_state = ids()
    buy, buy_id = button(ids, "ButtonBuy", [360, 130], [0, 0], "#FFFFFF", SHOP + "BuyOn", "3000",
                         icon=SHOP + "Coin")
    buy["components"].append({"type": "ButtonChangeState", "id": buy_state, "onSprite": SHOP + "BuyOn",
                              "offSprite": SHOP + "BuyOff", "button": buy_id})
    watch, watch_id = button(ids, "ButtonUnlock", [300, 130], [350, 0], "#9B6CFF", HOME + "Pill", "UNLOCK",
                             [(unlock_ad["id"], "Show")], icon=SHOP + "Ads", label_size=38)
    trial, trial_id = button(ids, "ButtonTry", [300, 130], [-350, 0], "#FF8A3D", HOME + "Pill", "TRY",
                             [(try_ad["id"], "Show")], icon=SHOP + "Ads", label_size=48)
    actions_id = ids()
    actions = ui("Actions", [rect([1080, 160], [0, 700], (0.5, 0), id=actions_id)], [use, buy, watch, trial])

    list_id, list_rect = ids(), ids()
    entries = ui("List", [rect([1000, 520], [0, 330], (0.5, 0), id=list_rect)], id=list_id)
    panel_id = ids()
    preview_image = ids()
    stage = ui("Stage", [rect([1000, 750], [0, -620], (0.5, 1), id=panel_id),
                         image("#FFFFFF", HOME + "Panel")], [
        ui("Preview", [rect([960, 720], [0, 0]), {"type": "RawImage", "id": preview_image, "color": "#FFFFFF",
                                                  "raycastTarget": False}]),
    ])
    title = ui("Title", [rect([600, 110], [0, -110], (0.5, 1)), text("GUNS" if is_gun else "SCANNERS", 60)])

    root_rect = ids()
    return {
        "name": "GunPopup" if is_gun else "ScannerPopup",
        "id": popup,
        "components": [
            rect([0, 0], anchor=(0, 0), anchorMax=[1, 1], id=root_rect),
            image("#0B1624", raycast=True),
            {"type": "CanvasGroup", "alpha": 1},
            {"type": "GunPopup", "_UILayer": 1, "_animDuration": 0.5, "isGun": is_gun,
             "scaleList": [panel_id, actions_id, list_rect],
             "buttonClose": close_id, "buttonUse": use_id, "buttonBuyGun": buy_state, "buttonAddCoin": add_id,
             "coinHolder": coin_holder, "prefab": "Prefabs/UI/GunItem", "container": list_rect,
             "imgPreview": preview_image, "buttonWatchAds": watch_id, "buttonTry": trial_id,
             "columns": 4, "cellSize": [240, 240]},
        ],
        "children": [stage, title, coins, add, close, actions, entries, unlock_ad, try_ad],
    }


def entry():
    ids = Ids()
    bg, icon, models = ids(), ids(), ids()
    return {
        "name": "GunItem",
        "components": [
            rect([220, 220]),
            dict(image(sprite=SHOP + "ItemLocked", raycast=True), id=bg),
            {"type": "Button", "transition": 2, "pressedScale": 0.95},
            {"type": "CanvasGroup", "alpha": 1},
            {"type": "GunItemUi", "modelContainer": models, "imgIcon": icon, "imgBg": bg,
             "spriteUsed": SHOP + "ItemUsed", "spriteLocked": SHOP + "ItemLocked",
             "spriteReadyToUnlock": SHOP + "ItemReady", "spriteSelected": SHOP + "ItemSelected"},
        ],
        "children": [
            ui("Icon", [rect([128, 128]), dict(image(), id=icon)]),
            ui("Models", [dict(rect([200, 200]), id=models)]),
        ],
    }


def stage():
    ids = Ids()
    root, gun_group, gun_container, scanner_group, scanner_container, camera, fx = (ids() for _ in range(7))

    def obj(name, components=(), children=(), position=None, rotation=None, layer=STAGE_LAYER, tid=None, scale=None,
            **extra):
        transform = {}
        if scale:
            transform["scale"] = [scale] * 3
        if tid:
            transform["id"] = tid
        if position:
            transform["position"] = position
        if rotation:
            transform["rotation"] = rotation
        n = dict({"name": name, "layer": layer, "transform": transform, "components": list(components)}, **extra)
        if children:
            n["children"] = list(children)
        return n

    turn = {"type": "AutoRotate", "rotateSpeed": [0, 30, 0]}
    burst = {
        "type": "ParticleSystem", "id": fx,
        "main": {"duration": 0.6, "looping": False, "playOnAwake": False, "startLifetime": [0.5, 0.9],
                 "startSpeed": [0.6, 1.6], "startSize": [0.02, 0.05], "startColor": "#FFD447", "gravityModifier": 0.3,
                 "maxParticles": 120},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 80}]},
        "shape": {"shapeType": "Sphere", "radius": 0.05},
    }
    # The camera turns about the item rather than the item itself: a fired beam stays where it
    # was aimed, so a turning gun would leave it behind.
    return obj("PreviewGunManager", [{"type": "PreviewGunManager", "Root": root, "gunGroup": gun_group,
                                      "containerGun": gun_container, "scannerGroup": scanner_group,
                                      "containerScanner": scanner_container, "stageCamera": camera, "fxWin": fx}], [
        obj("Root", [], [
            obj("CameraPivot", [turn], [
                obj("StageCamera", [{"type": "Camera", "id": camera, "fieldOfView": 36, "nearClipPlane": 0.05,
                                     "farClipPlane": 20, "clearFlags": "SolidColor", "backgroundColor": "#16263A",
                                     "cullingMask": 1 << STAGE_LAYER, "depth": -2,
                                     "targetTexture": "RenderTextures/ShopPreview"}],
                    position=[0, 0.06, -0.75], rotation=[4, 0, 0], layer=0),
                obj("PreviewCamera", [{"type": "PreviewCamera"}], position=[0, 0.06, -0.75], layer=0),
            ], rotation=[0, -150, 0], layer=0),
            obj("GunGroup", [], [obj("ContainerGun", tid=gun_container, position=[0, 0, 0.15])], id=gun_group),
            obj("ScannerGroup", [], [obj("ContainerScanner", tid=scanner_container, scale=SCANNER_SCALE)],
                id=scanner_group),
            obj("FxWin", [burst], position=[0, 0, 0]),
        ], id=root),
    ], position=[0, -500, 0], layer=0)


def files():
    out = {
        "Resources/UI/GunPopup.json": shop(True),
        "Resources/UI/ScannerPopup.json": shop(False),
        "Resources/Prefabs/UI/GunItem.json": entry(),
        "Resources/Prefabs/ShopPreview.json": stage(),
        "Resources/RenderTextures/ShopPreview.json": {"type": "RenderTexture", "width": PREVIEW_SIZE[0],
                                                      "height": PREVIEW_SIZE[1]},
    }
    return {ROOT / path: json.dumps(content, indent=1) + "\n" for path, content in out.items()}


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        sys.exit(__doc__)
    return write_or_check(files(), check)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
