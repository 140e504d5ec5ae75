#!/usr/bin/env python3
"""Copies the assets a playable ad needs: the first level of the list and whatever the game reaches from it.

usage: stage_assets.py ASSETS_DIR OUT_DIR

The level list keeps only its first level, and the publisher's switches turn off the policies notice and the
rate-us prompt: an ad is played once, inside the host's own terms, and its first touch starts the run. Prefabs are kept when a kept JSON file names them (the game's own
references are "asset" strings); every other kind of file is kept, except the levels left out and the sounds that
only other levels play. OUT_DIR is replaced as a whole, so nothing of an earlier staging stays behind.
"""
import json
import shutil
import sys
from pathlib import Path

LIST_FILE = "config/LevelTemplatesContainer.json"
SETTINGS_FILE = "resources/Brackenfly.json"
# Named by the code rather than by an asset.
CODE_ROOTS = ["scenes/Boot.json", "scenes/Game.json", "skins/Skins.json", "prefabs/Player.json", LIST_FILE]
# Only boss levels and odd-numbered levels play these; the first level is neither.
OTHER_LEVELS_SOUNDS = {"sounds/music_boss.ogg", "sounds/music_stroll.ogg", "sounds/boss_hit.ogg",
                       "sounds/boss_ko.ogg"}
REACHED_ONLY = ("prefabs/", "levels/")


def strings_in(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings_in(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings_in(item)


def reached_files(assets, first_list):
    """Every asset path reachable through string values from the roots, the trimmed list included."""
    seen = set()
    pending = list(CODE_ROOTS) + [p.relative_to(assets).as_posix() for p in (assets / "config").glob("*.json")]
    while pending:
        name = pending.pop()
        if name in seen or not (assets / name).is_file():
            continue
        seen.add(name)
        if not name.endswith(".json"):
            continue
        document = first_list if name == LIST_FILE else json.loads((assets / name).read_text(encoding="utf-8"))
        pending.extend(text for text in strings_in(document) if text.endswith(".json"))
    return seen


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    assets, out = Path(argv[1]), Path(argv[2])
    level_list = json.loads((assets / LIST_FILE).read_text(encoding="utf-8"))
    if not level_list.get("levels"):
        print(f"stage_assets: {assets / LIST_FILE} lists no level", file=sys.stderr)
        return 1
    level_list["levels"] = level_list["levels"][:1]
    # An ad starts fresh: there is no stored index from an older list to move.
    level_list["previousLists"] = []
    reached = reached_files(assets, level_list)
    settings = json.loads((assets / SETTINGS_FILE).read_text(encoding="utf-8"))
    settings.update({"Policies": False, "RateUs": False, "DevPanel": False})
    rewritten = {LIST_FILE: level_list, SETTINGS_FILE: settings}

    if out.exists():
        shutil.rmtree(out)
    kept = 0
    for path in sorted(assets.rglob("*")):
        if not path.is_file():
            continue
        name = path.relative_to(assets).as_posix()
        if name in OTHER_LEVELS_SOUNDS or (name.startswith(REACHED_ONLY) and name not in reached):
            continue
        target = out / name
        target.parent.mkdir(parents=True, exist_ok=True)
        if name in rewritten:
            target.write_text(json.dumps(rewritten[name], indent=1) + "\n", encoding="utf-8")
        else:
            shutil.copyfile(path, target)
        kept += 1
    print(f"stage_assets: {kept} files for {level_list['levels'][0]['asset']} in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
