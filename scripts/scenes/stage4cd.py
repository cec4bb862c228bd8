#!/usr/bin/env python3
"""Writes the scenes of the tears level and the wires level (content/scenes/SceneLevel4c.json and
SceneLevel4d.json) from their layout below: the path, the boxes, the tokens and the pieces of sky.

    scripts/scenes/stage4cd.py
"""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
ZOOM = 16.2


def path_nodes(steps, bpm, speed):
    """The path's corners from the origin, as the level builds them."""
    nodes = [(0.0, 0.0)]
    for code, beats in steps:
        a = math.radians(90 - 45 * code)
        length = speed * beats * 60 / bpm
        x, y = nodes[-1]
        nodes.append((x + length * math.cos(a), y + length * math.sin(a)))
    return nodes


def camera(color):
    return {
        "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
        "components": [
            {"type": "Camera", "orthographicSize": ZOOM, "backgroundColor": color},
            {"type": "QAVCameraController", "MinimumZoom": ZOOM, "MaximumZoom": ZOOM, "_Zoom": ZOOM},
        ],
        "children": [
            {"name": "Sky", "position": [0, 0, 10], "scale": [3.2, 3.2, 1],
             "components": [{"type": "SpriteRenderer", "sprite": "s4_backdrop", "sortingLayerName": "Background",
                             "sortingOrder": 0}]},
            {"name": "GUI", "position": [0, 0, 10],
             "components": [{"type": "QAVGUIManager", "QAVGUIGameTemplate": "templates/GUI/QAVGUIGame.json",
                             "screenDeadTemplate": "templates/GUI/ScreenDead.json",
                             "screenPauseTemplate": "templates/GUI/ScreenPause.json",
                             "screenDataTemplate": "templates/GUI/ScreenData.json",
                             "screenGrowlTemplate": "templates/GUI/ScreenGrowl.json",
                             "screenIdleTemplate": "templates/GUI/ScreenIdle.json",
                             "GUICinematicsTemplate": "templates/GUI/GUICinematics.json",
                             "GUIControl": "/Main Camera/GUIControl"}]},
            {"name": "GUIControl", "template": "templates/GUI/GUIControl.json", "position": [0, 0, 10],
             "overrides": {"Content": {"position": [0, 4.2]}}},
        ],
    }


def box(name, center, size, active=True, tag=None):
    o = {"name": name, "layer": "Ignore Raycast", "position": [center[0], center[1]],
         "components": [{"type": "LevelLimitsBox"},
                        {"type": "BoxCollider2D", "size": list(size), "isTrigger": True}]}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    return o


def checkpoint(name, at):
    return {"name": name, "position": list(at),
            "components": [{"type": "QAVCheckPoint"},
                           {"type": "BoxCollider2D", "size": [1, 3], "offset": [0, 1.5], "isTrigger": True}]}


def token(name, at):
    return {"name": name, "template": "templates/Level4/s4_FeelingToken.json", "position": list(at)}


def memento(record, at):
    # on the way from the spawn to the first token
    return {"name": "Memento", "position": list(at),
            "components": [{"type": "Memento", "memento": "mementos/" + record,
                            "Effect": "templates/MementoPickupEffect.json", "icon": "/Memento/Icon",
                            "sunburst": "/Memento/Sunburst"},
                           {"type": "BoxCollider2D", "size": [1.4, 1.4], "isTrigger": True},
                           {"type": "SpriteRenderer", "sprite": "memento", "sortingLayerName": "Effects",
                            "sortingOrder": 1}],
            "children": [{"name": "Sunburst",
                          "components": [{"type": "SpriteRenderer", "sprite": "overlay_sunburst",
                                          "sortingLayerName": "Effects"},
                                         {"type": "RotateObject", "rotationSpeed": 30}]},
                         {"name": "Icon",
                          "components": [{"type": "SpriteRenderer", "sortingLayerName": "Effects",
                                          "sortingOrder": 2}]}]}


def pin(name):
    # dropped beside the boy at the finish; touching it ends the level
    return {"name": name, "active": False, "scale": [2, 2, 1],
            "components": [{"type": "SpriteRenderer", "sprite": "level_end", "sortingLayerName": "Platforms",
                            "sortingOrder": 3},
                           {"type": "QAVSensor", "handlerFunctionName": "FinishGame"},
                           {"type": "BoxCollider2D", "size": [4, 16], "offset": [-1, 0.75], "isTrigger": True}]}


def sky_pieces(spots):
    pieces = []
    for i, (sprite, x, y, s) in enumerate(spots):
        pieces.append({"name": f"Piece{i}", "position": [x, y, 5], "scale": [s, s, 1],
                       "components": [{"type": "SpriteRenderer", "sprite": sprite, "sortingLayerName": "Backdrop",
                                       "sortingOrder": i}]})
    return {"name": "Background", "children": pieces}


def aid_canvas():
    # the stage's offer: smaller, slower circles for a video; drawn three times the size of
    # level 1b's, for the stage's wide zoom
    return {"name": "Canvas", "children": [
        {"name": "GameTips", "template": "templates/GUI/GameTips.json", "scale": [3, 3, 1],
         "components": [{"type": "GameTipsStop", "DeathCriceGa": ["/DeathCircle", "/DeathCircle/Item0"],
                         "DeathCriceScript": "/DeathCircle", "minfl": 0.2, "maxfl": 1.8}],
         "overrides": {
             "Panel/Offer": {"components": [{"type": "LocalizedText", "term": "UI/tips_s4cd_offer"}]},
             "Panel/Detail": {"components": [{"type": "LocalizedText", "term": "UI/tips_s4cd_detail"}]},
             "Panel/Menu/Yes": {"components": [{"type": "MenuSelectorMenu", "functionHandlerName": "Level4YesInfo"}]},
             "Panel/Menu/No": {"components": [{"type": "MenuSelectorMenu", "functionHandlerName": "Level4NoInfo"}]}}}]}


def circle(max_scale):
    return {"name": "DeathCircle", "template": "templates/Level4/s4_DeathCircle.json", "position": [0, 0, 0],
            "components": [{"type": "DeathCircle", "maxScale": max_scale, "currentScale": max_scale}]}


def level_managers(script, checkpoints, tokens, finish_next, steering=True):
    children = [{"name": "CheckPoints", "children": checkpoints}]
    children += tokens
    children.append(pin("PinDrop"))
    children.append({"name": "Finish", "components": [{"type": "QAVFinishLevel", "nextLevel": finish_next}]})
    comps = [{"type": "QAVLevelManager", "PlayerTemplate": "templates/VovivFloating.json",
              "characterDialogueTemplate": "templates/CharacterDialogue.json",
              "deadHeadTemplate": "templates/VovivDeadHead.json", "deadBodyTemplate": "templates/VovivDeadBody.json",
              "QAVCheckpoints": ["/LevelManagers/CheckPoints/" + c["name"] for c in checkpoints]},
             script]
    if steering:
        comps.append({"type": "Level4Steering"})
    return {"name": "LevelManagers", "components": comps, "children": children}


def common_fields(level, tokens, bpm, speed, steps, pre, song):
    return {"levelData": "levels/" + level, "levelEnd": "/LevelManagers/Finish",
            "feelings": "/Feelings", "tokens": ["/LevelManagers/" + t["name"] for t in tokens],
            "pinDrop": "/LevelManagers/PinDrop", "deathCircle": "/DeathCircle",
            "levelBoundsLock": "/LevelBoundsLock", "levelBounds": "/LevelBoundsCircle",
            "bgmPreClip": pre, "bgmClip": song, "bgmPostClip": pre,
            "sfxLevelEnd": "sfx_s4_level_end", "sfxFeelingCoin": "sfx_s4_feeling_coin",
            "pathNodes": [[c, b] for c, b in steps], "pathBPM": bpm, "pathNumBeat": sum(b for _, b in steps),
            "pathSpeed": speed, "footStepDefault": {"sfx1": [], "surface": "stone"}}


def common_objects():
    return [{"name": "BGMusicManager", "template": "templates/BGMusicManager.json"},
            {"name": "SharedEffectLibrary", "template": "templates/SharedEffectLibrary.json"},
            {"name": "Feelings", "template": "templates/Level4/s4_Feelings.json"}]


def scene_4c():
    bpm, speed = 75, 5
    steps = [(2, 4), (1, 4), (0, 4), (7, 4), (6, 4), (6, 4), (5, 4), (4, 4), (3, 4), (2, 4)]
    nodes = path_nodes(steps, bpm, speed)
    tokens = [token("Token0", (3, -2)), token("Token1", nodes[3]), token("Token2", nodes[6])]
    fields = common_fields("level4c", tokens, bpm, speed, steps, "music_s4_float", "music_s4c_tears")
    fields.update({"type": "Level4c", "tearsContainer": "/TearsContainer",
                   "tearDropPrefab": "templates/Level4c/TearDrop.json"})
    fields = {"type": "Level4c", **{k: v for k, v in fields.items() if k != "type"}}
    objects = [camera([0.36, 0.24, 0.43, 1])] + common_objects()
    objects.append(level_managers(fields, [checkpoint("Start", (3, -6))], tokens, "SceneLevel4d"))
    # the tears phase's box round the five columns, inside the circle's ring; the circle's box
    # round the whole loop of the path
    objects.append(box("LevelBoundsLock", (0, 0), (25, 12), tag="LevelBounds"))
    objects.append(memento("memento4c", (3, -3.6)))
    objects.append(box("LevelBoundsCircle", (0, 19.3), (84, 66), active=False))
    objects.append({"name": "TearsContainer", "position": [0, 0, 0]})
    objects.append(circle(2.4))
    objects.append(sky_pieces([("s4_bg_stars", -20, 12, 3), ("s4_bg_islet_1", 22, -9, 2.5),
                               ("s4_bg_drift", -24, -10, 2.5), ("s4_bg_islet_2", 34, 30, 2.5),
                               ("s4_bg_stars", 10, 44, 3), ("s4_bg_drift", -36, 40, 2.5),
                               ("s4_bg_islet_1", -38, 20, 2.2), ("s4_bg_stars", 40, 8, 2.5)]))
    objects.append(aid_canvas())
    objects.append(touch_pad())
    return {"scene": "SceneLevel4c", "objects": objects}


def scene_4d():
    bpm, speed = 100, 6
    steps = [(2, 5), (1, 4), (3, 4), (2, 4), (1, 4), (3, 4), (2, 4)]
    nodes = path_nodes(steps, bpm, speed)
    tokens = [token("Token0", (0, 4)), token("Token1", nodes[2]), token("Token2", nodes[5])]
    fields = common_fields("level4d", tokens, bpm, speed, steps, "music_s4_float", "music_s4d_wires")
    fields.update({"wiresContainer": "/WiresContainer", "wirePrefab": "templates/Level4d/Wire.json",
                   "wireBorderAnimators": []})
    fields = {"type": "Level4d", **fields}
    objects = [camera([0.25, 0.18, 0.33, 1])] + common_objects()
    objects.append(level_managers(fields, [checkpoint("Start", (0, -1))], tokens, "SceneEnding"))
    # the start's box round the token; the circle's box round the zigzag; the wires' box, moved
    # ahead of the boy when the wires begin, narrower than the view, so the camera stands still on
    # it and the boy stays well inside the picture
    objects.append(box("LevelBoundsStart", (0, 0), (24, 14), tag="LevelBounds"))
    objects.append(memento("memento4d", (0, 1.2)))
    objects.append(box("LevelBoundsCircle", (nodes[-1][0] / 2, 5), (nodes[-1][0] + 30, 40), active=False))
    objects.append(box("LevelBoundsLock", (-1000, -1000), (46, 27), active=False))
    objects.append({"name": "WiresContainer", "position": [-1000, -1000, 0]})
    objects.append(circle(2.0))
    objects.append(sky_pieces([("s4_bg_stars", -14, 10, 3), ("s4_bg_islet_2", 20, -10, 2.5),
                               ("s4_bg_drift", 44, 14, 2.5), ("s4_bg_islet_1", 66, -12, 2.5),
                               ("s4_bg_stars", 90, 12, 3), ("s4_bg_drift", 112, -9, 2.5),
                               ("s4_bg_islet_2", 130, 11, 2.2), ("s4_bg_stars", 150, -6, 2.5)]))
    objects.append(aid_canvas())
    objects.append(touch_pad())
    return {"scene": "SceneLevel4d", "objects": objects}


def touch_pad():
    # the floating stage's touch pad
    return {"name": "Canvas-Dpad", "template": "templates/Touch/CanvasDpad.json"}


def main():
    for scene in (scene_4c(), scene_4d()):
        path = ROOT / "content" / "scenes" / (scene["scene"] + ".json")
        path.write_text(json.dumps(scene, indent=1) + "\n")
        print(path.relative_to(ROOT))


if __name__ == "__main__":
    main()
