#!/usr/bin/env python3
"""Wires the touch buttons of the menus to their touch adapters, in place, and may run again:

- the new-game screen, the save detail and the story-mode choice (the save selection's, and the
  world map's): each entry's drawn button takes the tap and calls the adapter on the menu
  (`UINewGame`, `UILoadGame`, `UIStory`), which selects the entry and sends the screen's message;
  the story buttons then confirm as Space does. The new-game screen and the save detail get a
  close button in the frame's corner.
- the save selection: a back button in the top left corner (`BackSelectSave`); the options drawn
  over the save screens.
- the options: the arrows, the values and the vertical-sync switch call `UISettingCtrl`, and so
  does the close button.
- the journal: an arrow pad (`UIData`) in the frame's lower right corner.

    scripts/scenes/menu-touch.py
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content"
INK_TEXT = [0.953, 0.933, 0.875, 1]


def load(rel):
    text = (CONTENT / rel).read_text()
    indent = len(text.split("\n")[1]) - len(text.split("\n")[1].lstrip(" "))
    return json.loads(text), indent


def save(rel, data, indent):
    (CONTENT / rel).write_text(json.dumps(data, indent=indent, ensure_ascii=False) + "\n")


def child(obj, name):
    for c in obj.get("children", []):
        if c.get("name") == name:
            return c
    raise KeyError(name)


def at(obj, path):
    for part in path.split("/"):
        obj = child(obj, part)
    return obj


def comp(obj, kind):
    for c in obj.get("components", []):
        if c.get("type") == kind:
            return c
    return None


def set_comp(obj, new):
    """Replaces the first component of the new one's type, or adds it."""
    comps = obj.setdefault("components", [])
    for i, c in enumerate(comps):
        if c.get("type") == new["type"]:
            comps[i] = new
            return
    comps.append(new)


def drop_comps(obj, kind):
    obj["components"] = [c for c in obj.get("components", []) if c.get("type") != kind]


def set_child(obj, new, index=None):
    kids = obj.setdefault("children", [])
    for i, c in enumerate(kids):
        if c.get("name") == new["name"]:
            kids[i] = new
            return
    if index is None:
        kids.append(new)
    else:
        kids.insert(index, new)


def tap(message, target=None, argument=None):
    t = {"type": "TapMessage", "message": message}
    if argument is not None:
        t["hasArgument"] = True
        t["argument"] = argument
    if target:
        t["target"] = target
    return t


def entry_buttons(screen, menu_path, adapter, handlers, confirm=False):
    """The entry's drawn button takes the tap for the adapter on the menu object."""
    menu = at(screen, "Content/Menu")
    set_comp(menu, {"type": adapter})
    for name, handler in handlers:
        entry = child(menu, name)
        box = comp(entry, "BoxCollider2D")
        button = child(entry, "Button")
        if box:
            scale = button.get("scale", [1, 1, 1])
            size = [round(box["size"][0] / scale[0], 4), round(box["size"][1] / scale[1], 4)]
            drop_comps(entry, "BoxCollider2D")
            set_comp(button, {"type": "BoxCollider2D", "size": size, "isTrigger": True})
        drop_comps(button, "TapMessage")
        button["components"].append(tap(handler, menu_path))
        if confirm:  # then what Space does on the entry
            button["components"].append(tap(comp(entry, "MenuSelectorMenu")["functionHandlerName"]))


def close_button(screen, menu_path, handler, position, order):
    """On the menu object (not an entry of it): it takes no tap while the menu is switched off."""
    content = at(screen, "Content")
    content["children"] = [c for c in content["children"] if c.get("name") != "Close"]
    menu = child(content, "Menu")
    position = [round(position[0] - menu.get("position", [0, 0])[0], 4),
                round(position[1] - menu.get("position", [0, 0])[1], 4)]
    set_child(menu, {
        "name": "Close", "position": position,
        "components": [
            {"type": "SpriteRenderer", "sprite": "ui_ctl_close", "sortingLayerName": "UI", "sortingOrder": order},
            {"type": "BoxCollider2D", "size": [0.6, 0.6], "isTrigger": True},
            tap(handler, menu_path),
        ]})


def save_screens():
    rel = "scenes/SceneSelectSave.json"
    scene, indent = load(rel)
    roots = {o["name"]: o for o in scene["objects"]}
    select = roots["SelectSave"]
    new_game = child(select, "ScreenNewGame")
    entry_buttons(new_game, "SelectSave/ScreenNewGame/Content/Menu", "UINewGame",
                  [("Start", "OnClickPlay"), ("StoryMode", "OnClickStory"), ("Options", "OnClickOption")])
    close_button(new_game, "SelectSave/ScreenNewGame/Content/Menu", "OnClickClose", [5.18, 3.08], 36)
    load_game = child(select, "ScreenLoadGame")
    entry_buttons(load_game, "SelectSave/ScreenLoadGame/Content/Menu", "UILoadGame",
                  [("Continue", "OnClickContinue"), ("StoryMode", "OnClickStory"), ("Options", "OnClickOption"),
                   ("Delete", "OnClickDelete")])
    close_button(load_game, "SelectSave/ScreenLoadGame/Content/Menu", "OnClosePanel", [5.92, 3.7], 36)
    story_screen(child(select, "ScreenSelectStoryMode"), "SelectSave/ScreenSelectStoryMode/Content/Menu")
    # The options open from the save detail and the new-game screen: drawn over them.
    set_comp(child(select, "ScreenOptions"), {"type": "SortingGroup", "sortingLayerName": "UI", "sortingOrder": 40})
    # Back to the title: under everything the save screens put on top of it.
    set_child(select, {
        "name": "Back", "position": [-8.9, 4.5],
        "components": [
            {"type": "SpriteRenderer", "sprite": "touch_back", "sortingLayerName": "UI", "sortingOrder": 2},
            {"type": "BoxCollider2D", "size": [0.8, 0.8], "isTrigger": True},
            {"type": "BackSelectSave"},
        ]}, index=1)
    save(rel, scene, indent)


def story_screen(screen, menu_path):
    entry_buttons(screen, menu_path, "UIStory",
                  [("Normal", "OnClickFull"), ("Goldfish", "OnClickGoldFish"), ("Narrative", "OnClickFair")],
                  confirm=True)


def map_screens():
    rel = "scenes/SceneMap.json"
    scene, indent = load(rel)
    camera = next(o for o in scene["objects"] if o["name"] == "QAVMainCamera")
    story_screen(at(camera, "SceneMap/ScreenSelectStoryMode"), "/QAVMainCamera/SceneMap/ScreenSelectStoryMode/Content/Menu")
    save(rel, scene, indent)


def options():
    rel = "templates/GUI/ScreenOptions.json"
    screen, indent = load(rel)
    rows_path = "Content/Settings/Rows"
    rows = at(screen, rows_path)
    set_comp(rows, {"type": "UISettingCtrl"})
    steps = {"Language": "Language", "Resolution": "Resolution", "Quality": "Quality", "Music": "BGM", "Effects": "VFX"}
    for row, word in steps.items():
        for part, handler in (("Left", "OnClickPrev"), ("Right", "OnClickNext"), ("Value", "OnClickNext")):
            drop_comps(at(rows, row + "/" + part), "TapMessage")
            at(rows, row + "/" + part)["components"].append(tap(handler + word, rows_path))
    # The switch shows its state: a tap on "on" turns it off.
    for part, value in (("On", 0), ("Off", 1)):
        drop_comps(at(rows, "VSync/" + part), "TapMessage")
        at(rows, "VSync/" + part)["components"].append(tap("OnChangeVsync", rows_path, value))
    close = at(screen, "Content/Close")
    drop_comps(close, "TapMessage")
    close["components"].append(tap("OnClickClosePanel", rows_path))
    save(rel, screen, indent)


def arrow(name, sprite, position, down):
    return {
        "name": name,
        "components": [
            {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [0.5, 0.5],
             "anchoredPosition": position, "sizeDelta": [64, 64]},
            {"type": "Image", "sprite": sprite},
            {"type": "PointerTrigger", "onPointerDown": [{"target": "JournalPad", "method": down}],
             "onPointerUp": [{"target": "JournalPad", "method": "OnUpMove"}]},
        ]}


def journal():
    rel = "templates/GUI/ScreenData.json"
    screen, indent = load(rel)
    cx, cy, step = -236, 152, 64
    set_child(screen, {
        "name": "JournalPad",
        "components": [{"type": "Canvas", "sortingOrder": 20}, {"type": "UIData"}],
        "children": [
            arrow("Up", "touch_arrow_up", [cx, cy + step], "OnDownUp"),
            arrow("Down", "touch_arrow_down", [cx, cy - step], "OnDownDown"),
            arrow("Left", "touch_arrow_left", [cx - step, cy], "OnDownLeft"),
            arrow("Right", "touch_arrow_right", [cx + step, cy], "OnDownRight"),
        ]})
    save(rel, screen, indent)


if __name__ == "__main__":
    save_screens()
    map_screens()
    options()
    journal()
