#!/usr/bin/env python3
"""Writes the scenes of stage 5's walking and flying levels (content/scenes/SceneLevel5a,
5b, 5c and 5f .json) from the layouts below: ground, hazards, sensors, checkpoints, bounds,
backdrop and the level script's fields. Run it again after changing a layout."""
import json
import os

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'scenes')
# stage 5's night sky, bottom colour, as the camera's clear colour
NIGHT = [0.184, 0.243, 0.4, 1]


def sr(sprite, layer, order=0, **extra):
    c = {"type": "SpriteRenderer", "sprite": sprite, "sortingLayerName": layer}
    if order:
        c["sortingOrder"] = order
    c.update(extra)
    return c


def trigger(w, h, oy=None):
    return {"type": "BoxCollider2D", "size": [w, h], "offset": [0, h / 2 if oy is None else oy], "isTrigger": True}


def cutscene(name, cid, speakers):
    lines = [{"text": f"line{i + 1}", "direction": 1 if who == "Reaper" else 0, "scene": f"Dialogue/Pictures/{who}"}
             for i, who in enumerate(speakers)]
    return {"name": name, "template": "templates/CutSceneDialogue.json",
            "overrides": {"Dialogue": {"components": [{"type": "Dialogue", "dialogues": lines}]}},
            "position": [0, 0, 10], "components": [{"type": "CutScene", "id": cid}]}


def camera(zoom=5.4, sky_scale=1.1, children=(), hint=False, sky="bg_stage5_sky"):
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -10],
            "components": [{"type": "Camera", "orthographicSize": zoom, "backgroundColor": NIGHT},
                           {"type": "QAVCameraController", "MinimumZoom": zoom, "MaximumZoom": zoom, "_Zoom": zoom}],
            "children": [{"name": "Sky", "scale": [sky_scale, sky_scale, 1], "position": [0, 0, 10],
                          "components": [sr(sky, "Background")]},
                         {"name": "GUI", "position": [0, 0, 10],
                          "components": [{"type": "QAVGUIManager", "QAVGUIGameTemplate": "templates/GUI/QAVGUIGame.json",
                                          "screenDeadTemplate": "templates/GUI/ScreenDead.json",
                                          "screenPauseTemplate": "templates/GUI/ScreenPause.json",
                                          "screenDataTemplate": "templates/GUI/ScreenData.json",
                                          "screenGrowlTemplate": "templates/GUI/ScreenGrowl.json",
                                          **({"GUIControl": "/Main Camera/GUIControl"} if hint else {})}]}] +
            ([{"name": "GUIControl", "template": "templates/GUI/GUIControl.json", "position": [0, 0, 10],
               "overrides": {"Content": {"position": [0, 4.2]}}}] if hint else []) + list(children)}


def checkpoint(name, x, y=0, h=3):
    return {"name": name, "position": [x, y],
            "components": [{"type": "QAVCheckPoint"}, trigger(1, h), sr("checkpoint", "Platforms")]}


def sensor(name, x, handler, y=0, w=1, h=4):
    return {"name": name, "position": [x, y],
            "components": [{"type": "QAVSensor", "handlerFunctionName": handler}, trigger(w, h)]}


def finish(x, y, next_scene, h=3):
    return {"name": "Finish", "position": [x, y],
            "components": [{"type": "QAVFinishLevel", "nextLevel": next_scene}, trigger(1, h),
                           sr("level_end", "Platforms")]}


def managers(level, player_template, checkpoints, children, ambience=True):
    comps = [{"type": "QAVLevelManager", "PlayerTemplate": player_template,
              "characterDialogueTemplate": "templates/CharacterDialogue.json",
              "deadHeadTemplate": "templates/VovivDeadHead.json", "deadBodyTemplate": "templates/VovivDeadBody.json",
              "QAVCheckpoints": [f"/LevelManagers/CheckPoints/{c['name']}" for c in checkpoints]}, level]
    if ambience:
        level["ambienceRotator"] = "/LevelManagers"
        comps.append({"type": "AmbienceRotator", "audioLoop": "amb_s5_cave", "audioLoopVolume": 0.6, "delay": 6,
                      "audios": ["amb_s5_drip", "amb_s5_wind"], "audioFollows": []})
    level["levelEnd"] = "/LevelManagers/Finish"
    return {"name": "LevelManagers", "components": comps,
            "children": [{"name": "CheckPoints", "children": checkpoints}] + children}


def bounds(name, x0, x1, y0, y1, main=False):
    o = {"name": name, "layer": "Ignore Raycast", "position": [(x0 + x1) / 2, (y0 + y1) / 2],
         "components": [{"type": "LevelLimitsBox"}, {"type": "BoxCollider2D", "size": [x1 - x0, y1 - y0], "isTrigger": True}]}
    if main:
        o["tag"] = "LevelBounds"
    return o


def ground(name, x0, x1, top=0, depth=24, sprite="ground_stage5"):
    return {"name": name, "layer": "Platforms", "scale": [x1 - x0, depth, 1], "position": [(x0 + x1) / 2, top - depth / 2],
            "components": [{"type": "BoxCollider2D", "size": [1, 1]}, sr(sprite, "Platforms")]}


def ceiling(name, x0, x1, bottom, height=14):
    o = ground(name, x0, x1, bottom + height, height)
    o["children"] = [{"name": "Fringe", "position": [0, -0.5 - 0.2 / height, 0], "scale": [1, 0.4 / height, 1],
                      "components": [sr("s5_cave_fringe", "Platforms", 1)]}]
    return o


def lethal(name, x, y, record, parts, box, offset=(0, 0), layer="Obstacles"):
    """An obstacle: its lethal child holds the box and the drawn parts [(sprite, dx, dy, sx)]."""
    kids = []
    for i, (sprite, dx, dy, sx) in enumerate(parts):
        kids.append({"name": f"Part{i}", "position": [dx, dy], "scale": [sx, 1, 1],
                     "components": [sr(sprite, "Obstacles", material={"shader": "Sprites/StencilWrite"}),
                                    {"type": "MaskBehaviour"}]})
    return {"name": name, "position": [x, y], "components": [{"type": "Obstacle", "obstacleData": f"obstacles/{record}"}],
            "children": [{"name": "Lethal", "layer": layer,
                          "components": [{"type": "ObstacleObject"},
                                         {"type": "ObstacleBloodSplatBehaviour", "maskIdOffset": 0,
                                          "components": [f"/{name}/Lethal/Part{i}" for i in range(len(parts))]},
                                         {"type": "BoxCollider2D", "size": list(box), "offset": list(offset), "isTrigger": True}],
                          "children": kids}]}


def spikes(name, x, n, record="spikes1", y=0):
    parts = [("spike", (i - (n - 1) / 2), 0.5, 1) for i in range(n)]
    # the box sits inside the blades' drawing, a little short of their tips
    return lethal(name, x, y, record, parts, (n - 0.5, 0.6), (0, 0.3))


def rubble(name, x, y=0):
    return lethal(name, x, y, "rubble1", [("s5_rubble", 0, 0, 1)], (1.0, 0.75), (0, 0.38))


def stalagmites(name, x, n, y=0):
    parts = [("s5_stalagmite", (i - (n - 1) / 2) * 0.8, 0, 1) for i in range(n)]
    return lethal(name, x, y, "stalagmite1", parts, (n * 0.8 - 0.3, 1.2), (0, 0.6))


def pit(name, x0, x1, floor=-1.5, record="pit1"):
    """A gap in the ground with spikes on its floor; returns the floor and the spikes."""
    n = int(round(x1 - x0))
    cx = (x0 + x1) / 2
    parts = [("spike", (i - (n - 1) / 2), 0.5, 1) for i in range(n)]
    return [ground(name + "Floor", x0, x1, floor),
            lethal(name, cx, floor, record, parts, (x1 - x0 - 0.2, 0.9), (0, 0.45))]


def river(name, x0, x1, floor=-1.5):
    n = max(1, int(round((x1 - x0) / 1.2)))
    cx = (x0 + x1) / 2
    parts = [("s5_river_rocks", (i - (n - 1) / 2) * 1.2, 0, 1) for i in range(n)]
    o = lethal(name, cx, floor, "river1", parts, (x1 - x0 - 0.2, 0.9), (0, 0.45))
    o["children"].append({"name": "Water", "position": [0, 0.35], "scale": [(x1 - x0) / 1.2, 1, 1],
                          "components": [sr("s5_river", "Obstacles", 5)]})
    return [ground(name + "Bed", x0, x1, floor), o]


def stalactite(name, x, ceiling_y, sensor_dx=-4, floor_y=0):
    """A falling stalactite under the ceiling, let go by its sensor below and ahead of it."""
    drop = ceiling_y - floor_y
    return {"name": name, "position": [x, floor_y],
            "components": [{"type": "FallingObstacle", "obstacleData": "obstacles/stalagmite1", "fallingSpeed": -16,
                            "SFXFalling": "sfx_obstacle_fall", "SFXFallen": "sfx_obstacle_land",
                            "shakeIntensity": 0.04, "shakeDuration": 0.25}],
            "children": [{"name": "Rock", "layer": "Obstacles", "position": [0, drop],
                          "components": [{"type": "ObstacleObject"}, {"type": "BoxCollider2D", "size": [0.5, 1.3],
                                                                      "offset": [0, -0.8], "isTrigger": True},
                                         sr("s5_stalactite", "Obstacles")]},
                         {"name": "fallen_object", "position": [0, 0],
                          "components": [sr("s5_stalactite_fallen", "Obstacles", 1)]},
                         {"name": "Sensor", "position": [sensor_dx, 0],
                          "components": [{"type": "QAVSensor"}, trigger(1, drop)]}]}


def memento(name, record, x, y):
    return {"name": name, "position": [x, y],
            "components": [{"type": "Memento", "memento": f"mementos/{record}", "Effect": "templates/MementoPickupEffect.json",
                            "icon": f"/{name}/Icon", "sunburst": f"/{name}/Sunburst"},
                           {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": True}, sr("memento", "Effects", 1)],
            "children": [{"name": "Sunburst", "components": [sr("overlay_sunburst", "Effects"),
                                                             {"type": "RotateObject", "rotationSpeed": 30}]},
                         {"name": "Icon", "components": [{"type": "SpriteRenderer", "sortingLayerName": "Effects", "sortingOrder": 2}]}]}


def prop(name, sprite, x, y=0, flip=False, order=1, layer="Backdrop"):
    return {"name": name, "position": [x, y], "scale": [-1 if flip else 1, 1, 1], "components": [sr(sprite, layer, order)]}


def backdrop(x0, x1, zoom=5.4, art="bg_stage5", heights=(3, 2.5), tall=1):
    # far and near hills of the night (or the cave's rock), one screen a piece, laid past both ends;
    # `tall` stretches the rows upwards for a camera that widens to more than a screen's height
    out = []
    for layer, y, z, order in (("far", heights[0], 8, 1), ("near", heights[1], 5, 2)):
        start = x0 - 20
        n = int((x1 - start) / 19.2) + 3
        row = {"position": [start, y, z]} if tall == 1 else {"position": [start, y + 5.4 * (tall - 1), z],
                                                              "scale": [1, tall, 1]}
        out.append({"name": f"{art}_{layer}", **row,
                    "children": [{"name": f"Piece{i}", "position": [19.2 * i, 0, 0],
                                  "components": [sr(f"{art}_{layer}", "Background", order)]} for i in range(n)]})
    return out


def write(name, objects):
    with open(os.path.join(SCENES, name + ".json"), "w") as f:
        json.dump({"scene": name, "objects": objects}, f, indent=1, ensure_ascii=False)
        f.write("\n")


def common():
    return [{"name": "BGMusicManager", "template": "templates/BGMusicManager.json"},
            {"name": "SharedEffectLibrary", "template": "templates/SharedEffectLibrary.json"}]


FURY_STEPS = {"sfx1": ["sfx_footstep_fury"], "trailTemplate": ["templates/FootprintFury.json"], "surface": "fury"}
STONE_STEPS = {"sfx1": ["sfx_footstep_desert"], "surface": "stone"}


# ---- 5a: the rage in the burning streets; he runs right by himself and jumps
def level5a():
    cps = [checkpoint("Start", 0), checkpoint("Street", 58)]
    level = {"type": "Level5a", "levelData": "levels/level5a", "bgm": "music_s5_night",
             "levelBound4": "/LevelBound4", "narrativeModeHelperPlatform": "/NarrativeHelperPlatform",
             "vovivRage": "/VovivRage", "vovivRageFootEffect": "/VovivRage/FootEffect",
             "SFXHenshin": "sfx_s5a_henshin", "SFXHenshinEnd": "sfx_s5a_henshin_end", "footStepDefault": FURY_STEPS}
    kids = [sensor("SensorChangeLevelBound4", 118, "SensorChangeLevelBound4Touched", h=8),
            sensor("SensorEnding", 130, "SensorEndingTriggered", h=8),
            sensor("SensorEndingStopCamera", 150, "SensorEndingStopCameraTriggered", h=8),
            sensor("SensorEndingEnd", 158, "SensorEndingEndTriggered", h=8),
            finish(165, 0, "SceneLevel5b")]
    objs = [camera(sky_scale=2.3), *common(), managers(level, "templates/Level5a/VovivRage.json", cps, kids),
            bounds("LevelBounds", -10, 126, -2, 14, main=True), bounds("LevelBound4", -10, 200, -1, 22)]
    objs += [ground("Ground", -20, 34), ground("Ground2", 38, 86), ground("Ground3", 91, 210)]
    objs += pit("Pit1", 34, 38) + pit("Pit2", 86, 91)
    objs.append({"name": "NarrativeHelperPlatform", "active": False, "layer": "Platforms", "position": [88.5, -0.25],
                 "scale": [5, 0.5, 1], "components": [{"type": "BoxCollider2D", "size": [1, 1]},
                                                      sr("ground_stage5", "Platforms", 2)]})
    objs += [rubble("Rubble1", 14), rubble("Rubble2", 24), spikes("Spikes1", 46, 3), rubble("Rubble3", 70),
             rubble("Rubble4", 76), spikes("Spikes2", 100, 2), rubble("Rubble5", 108)]
    objs.append(memento("Memento", "memento5a", 108, 3.4))
    objs.append({"name": "VovivRage", "position": [0, 0],
                 "children": [{"name": "Body", "components": [sr("boy", "Characters", 2),
                                                              {"type": "Animator", "controller": "animators/s5a_VovivRage.json"}]},
                              {"name": "FootEffect", "active": False, "position": [0, 0],
                               "components": [sr("s5a_rage_foot", "Effects", 3)]}]})
    objs += [prop("Lamp1", "s5_lamp", 6), prop("Ruin1", "s5_ruin", 20, flip=True), prop("Lamp2", "s5_lamp", 42),
             prop("Ruin2", "s5_ruin", 64), prop("Lamp3", "s5_lamp", 82, flip=True), prop("Ruin3", "s5_ruin", 96),
             prop("Lamp4", "s5_lamp", 122), prop("Ruin4", "s5_ruin", 140, flip=True), prop("Lamp5", "s5_lamp", 170)]
    objs += backdrop(-20, 210)
    write("SceneLevel5a", objs)


# ---- 5b: the limping walk and its monologues, the reaper, the song walk
def level5b():
    cps = [checkpoint("Start", 0), checkpoint("Road", 80), checkpoint("Crossing", 186)]
    raving = [f"level5b_rave{i}" for i in range(1, 10)]
    level = {"type": "Level5b", "levelData": "levels/level5b", "bgm": "music_s5_night", "ost": "song_s5b_walk",
             "levelBound1": "/LevelBound1", "levelBound2": "/LevelBound2", "vovivRaving": raving,
             "cutSceneGrim": "/Main Camera/CutSceneGrim", "grimReaper": "/CharacterGrim", "footStepDefault": STONE_STEPS}
    kids = [sensor("SensorMonologStart0", 26, "SensorMonologStart0Touched"),
            sensor("SensorMonologEnd0", 56, "SensorMonologEndTouched"),
            sensor("SensorMonologStart1", 88, "SensorMonologStart1Touched"),
            sensor("SensorMonologEnd1", 118, "SensorMonologEndTouched"),
            sensor("SensorMonologStart2", 142, "SensorMonologStart2Touched"),
            sensor("SensorMonologEnd2", 172, "SensorMonologEndTouched"),
            sensor("SensorMonologSpeechless", 178, "SensorMonologSpeechlessTouched"),
            sensor("SensorChangeLevelBound1", 182, "SensorChangeLevelBound1Touched"),
            sensor("SensorChangeLevelBound2", 212, "SensorChangeLevelBound2Touched"),
            finish(262, 0, "SceneLevel5c")]
    objs = [camera(zoom=5.12, hint=True, children=[cutscene("CutSceneGrim", "level5b_grim", ["Reaper", "Boy", "Reaper"])]),
            *common(), managers(level, "templates/Level5b/VovivLimp.json", cps, kids),
            bounds("LevelBounds", -10, 190, -2, 12, main=True), bounds("LevelBound1", -10, 222, -2, 12),
            bounds("LevelBound2", -10, 280, -2, 12)]
    objs += [ground("Ground", -20, 18), ground("Ground2", 21, 124), ground("Ground3", 127, 290)]
    objs += pit("Pit1", 18, 21) + pit("Pit2", 124, 127)
    objs += [spikes("Spikes1", 10, 1), spikes("Spikes2", 64, 1), spikes("Spikes3", 72, 1), spikes("Spikes4", 134, 1),
             spikes("Spikes5", 194, 1), spikes("Spikes6", 202, 1)]
    objs.append(memento("Memento", "memento5b", 125.5, 3.2))
    objs.append({"name": "CharacterGrim", "template": "templates/CharacterGrim.json", "position": [219, 0]})
    objs += [prop(f"Lamp{i}", "s5_lamp", x, flip=i % 2 == 1) for i, x in enumerate((4, 40, 100, 160, 230, 256))]
    objs += [prop(f"Ruin{i}", "s5_ruin", x, flip=i % 2 == 0) for i, x in enumerate((30, 84, 150, 208, 244))]
    objs += backdrop(-20, 290)
    write("SceneLevel5b", objs)


# ---- 5c: wings in the stalagmite caves
def level5c():
    top = 9
    cps = [checkpoint("Start", 2), checkpoint("Ledge", 56, 1, 8), checkpoint("Tunnel", 96, 0, 9)]
    falls = [("Stalactite1", 30), ("Stalactite2", 44), ("Stalactite3", 104), ("Stalactite4", 110)]
    level = {"type": "Level5c", "levelData": "levels/level5c", "bgm": "music_s5_night",
             "cutSceneGrim0": "/Main Camera/CutSceneGrim0", "grimReaper0": "/CharacterGrim0",
             "cutSceneGrim1": "/Main Camera/CutSceneGrim1", "grimReaper1": "/CharacterGrim1",
             "vovivPowerUp": "/VovivPowerUp", "vovivPowerUpAnimator": "/VovivPowerUp/Figure",
             "vovivPowerUpFly": "/VovivPowerUpFly", "sensorStalagmits": [f"/{n}/Sensor" for n, _ in falls],
             "footStepDefault": STONE_STEPS}
    kids = [sensor("SensorCutSceneGrim1", 62, "SensorCutSceneGrim1Triggered", h=top), finish(122, 2, "SceneLevel5d", 7)]
    objs = [camera(hint=True, sky="bg_s5_cave_wall", children=[cutscene("CutSceneGrim0", "level5c_grim0", ["Reaper", "Boy"]),
                             cutscene("CutSceneGrim1", "level5c_grim1", ["Reaper", "Boy"])]),
            *common(), managers(level, "templates/VovivStage5Flapping.json", cps, kids),
            bounds("LevelBounds", -8, 130, -2, 12, main=True)]
    objs += [ground("Ground", -20, 14), ground("Bed1", 14, 22, -0.5), ground("Ground2", 22, 36),
             ground("Bed2", 36, 52, -0.5), ground("Ledge", 52, 66, 1), ground("Ground3", 66, 70),
             ground("Bed3", 70, 90, -0.5), ground("Ground4", 90, 116), ground("Exit", 116, 140, 2)]
    objs += [ceiling("Ceiling", -20, 70, top), ceiling("TunnelRoof", 70, 90, 6.5), ceiling("Ceiling2", 90, 140, top)]
    objs += [stalagmites("Stalagmites1", 18, 10, -0.5), stalagmites("Stalagmites2", 44, 20, -0.5),
             stalagmites("Stalagmites3", 80, 25, -0.5)]
    objs += [stalactite(n, x, top) for n, x in falls[:2]]
    objs += [stalactite(n, x, top) for n, x in falls[2:]]
    objs.append(memento("Memento", "memento5c", 80, 4))
    objs.append({"name": "VovivPowerUp", "position": [2, 0],
                 "children": [{"name": "Figure", "components": [sr("s5c_powerup_float", "Characters", 2),
                                                                {"type": "Animator", "controller": "animators/s5c_PowerUp.json"}]}]})
    objs.append({"name": "VovivPowerUpFly", "position": [0, 0.2],
                 "components": [{"type": "VovivPowerUpFly", "sunburst": "/VovivPowerUpFly/Sunburst", "circle": "/VovivPowerUpFly/Circle",
                                 "powerupEffectTemplate": "templates/PowerUpEffect.json"}],
                 "children": [{"name": "Circle", "position": [0, 0.8], "components": [sr("overlay_circle", "Effects")]},
                              {"name": "Sunburst", "position": [0, 0.8], "components": [sr("overlay_sunburst", "Effects", 1)]}]})
    objs.append({"name": "CharacterGrim0", "template": "templates/CharacterGrim.json", "position": [9, 0]})
    objs.append({"name": "CharacterGrim1", "template": "templates/CharacterGrim.json", "position": [74, 1.5]})
    objs += [prop(f"Rock{i}", "s5_cave_rock", x, y, flip=i % 2 == 1) for i, (x, y) in
             enumerate(((-4, 0), (8, 0), (26, 0), (58, 1), (94, 0), (112, 0), (120, 2)))]
    # the cave's rock rows reach from the floor up behind the ceiling
    objs += backdrop(-20, 140, art="bg_s5_cave", heights=(5.2, 4.9))
    write("SceneLevel5c", objs)


# ---- 5f: the cave river with the reaper walking beside the boy
def level5f():
    cps = [checkpoint("Start", 0), checkpoint("Bank", 32)]
    level = {"type": "Level5f", "levelData": "levels/level5f", "levelBound1": "/LevelBound1",
             "cutSceneGrim": "/Main Camera/CutSceneGrim", "grim": "/Grim", "controlNote": "/ControlNote",
             "ambienceCaveRiver": "/RiverAmbience", "ambienceGrimChat": "music_s5_night", "footStepDefault": STONE_STEPS}
    kids = [sensor("SensorChangeBackground", 60, "SensorChangeBackgroundTriggered"),
            sensor("SensorLetGo", 76, "SensorLetGoTriggered"), finish(140, 0, "SceneLevel5g")]
    # the exit's hint: the action key, which a touch or click presses too
    rect = lambda pos, size: {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5],
                              "anchoredPosition": pos, "sizeDelta": size}
    note = {"name": "ControlNote", "active": False, "components": [{"type": "Canvas", "sortingOrder": 20}],
            "children": [{"name": "Key", "components": [rect([0, 150], [84, 84]), {"type": "Image", "sprite": "ui_key"},
                                                        {"type": "Button", "onClick": [{"target": "/LevelManagers",
                                                                                        "method": "NextLenveScene"}]}],
                          "children": [{"name": "Label", "components": [
                              {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                               "anchoredPosition": [0, 4], "sizeDelta": [80, 80]},
                              {"type": "Text", "fontSize": 40, "alignment": 4, "color": [0.953, 0.933, 0.875, 1],
                               "raycastTarget": False, "supportRichText": False, "text": "J"}]}]}]}
    objs = [camera(sky_scale=2.3, sky="bg_s5_cave_wall",
                   children=[cutscene("CutSceneGrim", "level5f_grim", ["Reaper", "Boy", "Reaper"])]), note,
            *common(), managers(level, "templates/VovivStage5.json", cps, kids),
            bounds("LevelBounds", -10, 70, -2, 12, main=True), bounds("LevelBound1", -10, 100, -1, 22)]
    objs += [ground("Ground", -20, 12), ground("Ground2", 14.5, 24), ground("Ground3", 28, 40),
             ground("Ground4", 42.5, 48), ground("Ground5", 52, 150)]
    objs += river("River1", 12, 14.5) + river("River2", 24, 28) + river("River3", 40, 42.5) + river("River4", 48, 52)
    objs.append(memento("Memento", "memento5f", 49, 4.2))
    objs.append({"name": "Grim", "position": [4, 2.8], "components": [sr("reaper", "Characters", 1)]})
    objs.append({"name": "RiverAmbience", "position": [40, 0],
                 "components": [{"type": "AudioSource", "clip": "amb_s5_cave", "loop": True, "playOnAwake": True, "volume": 0}]})
    objs += [prop(f"Rock{i}", "s5_cave_rock", x, flip=i % 2 == 1) for i, x in enumerate((-5, 8, 20, 36, 56, 70, 90, 104))]
    # a river cave: the rock rows stand from the floor, the cave's wall in place of a sky
    objs += backdrop(-20, 150, art="bg_s5_cave", heights=(5.2, 4.9), tall=2)
    write("SceneLevel5f", objs)


if __name__ == "__main__":
    level5a()
    level5b()
    level5c()
    level5f()
