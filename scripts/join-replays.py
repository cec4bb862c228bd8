#!/usr/bin/env python3
"""Copies each level's replay into a long replay made of scene-anchored parts.

    scripts/join-replays.py [LONG.input]   (default tests/replays/NewGame-stages1-2.input)

A part starts at a line `scene NAME`. Every part whose scene has its own replay beside the long
one (NAME.input) is replaced by that replay's lines, as they stand; the other parts (the
presses of the menus, cinematics and loading scenes between the levels) are kept; a part whose
`scene` line says `# speed run` takes the level's speed-run replay (NAME-speedrun.input), and one
whose line says `# own part` keeps its lines.

A long replay can take another one whole: the lines from `# from OTHER.input` to
`# end of OTHER.input` are replaced by OTHER's lines (its level parts copied in again as above),
and `# from OTHER.input until NAME` stops before OTHER's first part anchored at scene NAME. The
lines before OTHER's first anchor then count from the anchor above the `# from` line.

Run it after changing a level's replay, then play the long replay again (ctest -R NewGameStages1And2).
"""
import os
import re
import sys

FROM = re.compile(r'^# from (\S+\.input)(?: until (\S+))?\s*$')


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


def read(path):
    with open(path, encoding='utf-8') as f:
        lines = f.read().splitlines()
    while lines and not lines[-1].strip():
        lines.pop()
    return lines


def copy_levels(lines, folder, copied):
    """The lines with each level part replaced by the level's own replay."""
    head, body = parts(lines)
    text = list(head)
    for scene, part in body:
        first = part[0]
        own = os.path.join(folder, scene + ('-speedrun' if '# speed run' in first else '') + '.input')
        if scene.startswith('SceneLevel') and os.path.isfile(own) and '# own part' not in first:
            part = [first] + read(own) + ['']
            copied.append(scene)
        text += part
    return text


def join(lines, folder, copied, seen):
    """The lines with their level parts and their `# from` blocks copied in again."""
    out, run, i = [], [], 0
    while i < len(lines):
        m = FROM.match(lines[i])
        if not m:
            run.append(lines[i])
            i += 1
            continue
        name, until = m.group(1), m.group(2)
        end = '# end of ' + name
        j = i + 1
        while j < len(lines) and lines[j].rstrip() != end:
            j += 1
        if j == len(lines):
            sys.exit('%s: no line "%s"' % (name, end))
        if name in seen:
            sys.exit('%s takes itself in' % name)
        other = join(read(os.path.join(folder, name)), folder, copied, seen | {name})
        if until:
            head, body = parts(other)
            other = list(head)
            for scene, part in body:
                if scene == until:
                    break
                other += part
            while other and not other[-1].strip():
                other.pop()
        out += copy_levels(run, folder, copied) + [lines[i]] + other + [end]
        run = []
        i = j + 1
    return out + copy_levels(run, folder, copied)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else 'tests/replays/NewGame-stages1-2.input'
    folder = os.path.dirname(path)
    copied = []
    text = join(read(path), folder, copied, {os.path.basename(path)})
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(text).rstrip('\n') + '\n')
    print('copied ' + (', '.join(copied) or 'no level replays') + ' into ' + path)


if __name__ == '__main__':
    main()
