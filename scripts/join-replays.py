#!/usr/bin/env python3
"""Copies each level's replay into a long replay made of scene-anchored parts.

    scripts/join-replays.py [LONG.input]   (default tests/replays/NewGame-stages1-2.input)

A part starts at a line `scene NAME`. Every part whose scene has its own replay beside the long
one (NAME.input) is replaced by that replay's lines, as they stand; the other parts (the
presses of the menus, cinematics and loading scenes between the levels) are kept; a part whose
`scene` line says `# speed run` takes the level's speed-run replay (NAME-speedrun.input). Run it after
changing a level's replay, then play the long replay again (ctest -R NewGameStages1And2).
"""
import os
import sys


def parts(lines):
    head, out = [], []
    for line in lines:
        words = line.split('#')[0].split()
        if words[:1] == ['scene'] and len(words) == 2:
            out.append((words[1], [line]))
        elif out:
            out[-1][1].append(line)
        else:
            head.append(line)
    return head, out


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else 'tests/replays/NewGame-stages1-2.input'
    folder = os.path.dirname(path)
    with open(path, encoding='utf-8') as f:
        head, body = parts(f.read().splitlines())
    text, copied = list(head), []
    for scene, lines in body:
        own = os.path.join(folder, scene + ('-speedrun' if '# speed run' in lines[0] else '') + '.input')
        if scene.startswith('SceneLevel') and os.path.isfile(own) and '# own part' not in lines[0]:
            with open(own, encoding='utf-8') as f:
                level = f.read().splitlines()
            while level and not level[-1].strip():
                level.pop()
            lines = [lines[0]] + level + ['']
            copied.append(scene)
        text += lines
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(text).rstrip('\n') + '\n')
    print('copied ' + (', '.join(copied) or 'no level replays') + ' into ' + path)


if __name__ == '__main__':
    main()
