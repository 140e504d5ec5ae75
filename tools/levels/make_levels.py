#!/usr/bin/env python3
"""Builds the shipped levels from tools/levels/levels.txt.

levels.txt is the designers' file: palettes, enemy and boss looks, and every level as rows of track content
(see its header). This script refuses a malformed level (saying so before anything else, and writing nothing),
checks each level's balance on its own power model and warns of a problem with the checker's verdict (its bot's
row from `tobble-rush --check-levels --level NAME`), then writes
assets/levels/<Name>.json, assets/prefabs/enemies/<Look>.json, the level list
assets/config/LevelTemplatesContainer.json and the careful player's drags tests/e2e/paths/<Name>.txt (the input
file format of `tobble-rush --input`, on the default 1080 x 1920 headless screen). Finales (finisher, camera rig,
their panels) come from tools/levels/finales/<kind>.json, written relative to the finish line; a finale's
"scenery_until" (metres from the finish line) ends the roadside decorations there.

Usage: tools/levels/make_levels.py [--check] [--level NAME] [--source FILE] [--checker PROGRAM]
       (--check: report only, write nothing; --level: report on one level)
"""

import argparse
import json
import pathlib
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]

LANES = {"L": -1.6, "C": 0.0, "R": 1.6}
BORDER = 2.2
HALF_WIDTH = 3.3
RUN_SPEED = 5.0  # metres per second: the player prefab's Speed
START_FRAME = 32  # the tap to play is released on this frame and the run starts
PIXELS_PER_METRE = 312.0  # lateral metres per dragged pixel on a 1080-wide screen
DRAG_FRAMES = 10
# The saw's cutting box (the obstacle prefab's trigger) and an enemy's body, for placement.
SAW_HALF_WIDTH, SAW_HALF_DEPTH = 0.15, 0.75
ENEMY_RADIUS = 0.35
LANE_CHANGE_METRES = 3.0  # track the careful player needs to move over one lane
BODY = ["Hips/Spine/Mesh", "Hips/Spine/Chest/Mesh", "Hips/Spine/Chest/LeftUpperArm/Mesh",
        "Hips/Spine/Chest/RightUpperArm/Mesh"]
LEGS = ["Hips/Mesh", "Hips/LeftUpperLeg/Mesh", "Hips/RightUpperLeg/Mesh", "Hips/LeftUpperLeg/LeftLowerLeg/Mesh",
        "Hips/RightUpperLeg/RightLowerLeg/Mesh"]
HANDS = ["Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand/Mesh",
         "Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/Mesh"]
FEET = ["Hips/LeftUpperLeg/LeftLowerLeg/Foot", "Hips/RightUpperLeg/RightLowerLeg/Foot"]
HEAD = ["Hips/Spine/Chest/Head/Mesh"]
LOOK_PARTS = {"body": BODY, "legs": LEGS, "hands": HANDS, "feet": FEET, "head": HEAD}
FINALES = ("plain", "boss", "flirting", "captive", "companion")


class SourceError(Exception):
    pass


def hex_color(text, alpha=None):
    text = text.lstrip("#")
    if len(text) != 6:
        raise ValueError(f"not a colour: #{text}")
    values = [round(int(text[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)]
    return values + ([alpha] if alpha is not None else [])


def mesh(name, kind, color, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, material="Lit", shadows=True):
    transform = {"position": list(position), "scale": list(scale)}
    if rotation:
        transform["rotation"] = list(rotation)
    renderer = {"type": "MeshRenderer", "_mesh": kind, "_material": material, "_color": color}
    if not shadows:
        renderer["_castShadows"] = False
    return {"name": name, "transform": transform, "components": [renderer]}


# The designers' file ----------------------------------------------------------------------------------------------

class Source:
    """Reads levels.txt: blocks opened by `palette NAME`, `look NAME`, `boss_look NAME` or `level NAME`."""

    def __init__(self, path):
        self.path = path
        self.palettes, self.looks, self.boss_looks, self.levels = {}, {}, {}, []
        self.previous = []  # the list as the last release shipped it: (version, [names])
        self.version = 1
        self.errors = []
        block = None
        for number, raw in enumerate(path.read_text().splitlines(), 1):
            words = re.split(r"#(?:\s|$)", raw, maxsplit=1)[0].split()
            if not words:
                continue
            where = (number, block.name if block else None)
            # Every bad line is told, not only the first; a level with one is not built.
            try:
                block = self.line(words, raw[0].isspace(), block, number)
                continue
            except SourceError as error:
                self.errors.append(self.place(*where, str(error)))
            except (ValueError, IndexError) as error:
                self.errors.append(self.place(*where, f"cannot read \"{raw.strip()}\" ({error})"))
            if isinstance(block, LevelSource):
                block.broken = True

    def place(self, number, name, message):
        return f"{self.path.name}:{number}: {name + ': ' if name else ''}{message}"

    def line(self, words, indented, block, number):
        if not indented:
            kind, name = words[0], words[1] if len(words) > 1 else None
            if kind == "version":
                self.version = int(words[1])
                return None
            if kind == "previous":
                self.previous.append((int(words[1]), words[2:]))
                return None
            if kind not in ("palette", "look", "boss_look", "level") or not name:
                raise SourceError(f"expected palette, look, boss_look, level, version or previous, got \"{kind}\"")
            if kind == "level":
                block = LevelSource(name, number)
                self.levels.append(block)
            else:
                block = Block(kind, name)
                block.number = number
                {"palette": self.palettes, "look": self.looks, "boss_look": self.boss_looks}[kind][name] = block
            return block
        if block is None:
            raise SourceError("an indented line outside a block")
        block.read(words, number)
        return block


class Block:
    def __init__(self, kind, name):
        self.kind, self.name, self.values = kind, name, {}

    def read(self, words, number):
        if self.kind == "palette" and words[0] not in PALETTE:
            raise SourceError(f"unknown palette colour \"{words[0]}\" (choices: {', '.join(PALETTE)})")
        self.values[words[0]] = words[1:]


class Field:
    """One value a designer writes: its name, default (None: it must be given), unit and what it sets."""

    def __init__(self, name, default, unit, meaning):
        self.name, self.default, self.unit, self.meaning = name, default, unit, meaning


class RowKind:
    """A row kind `Z LANES KIND ...`: its leading values, its `key value` options and its lone words."""

    def __init__(self, meaning, positional=(), named=(), flags=()):
        self.meaning, self.positional, self.named, self.flags = meaning, list(positional), list(named), list(flags)

    def read(self, words):
        return options(words, [f.name for f in self.positional], {f.name: f.default for f in self.named},
                       [f.name for f in self.flags])


# The table the rows are read by and docs/levels.md is written from (`make_levels.py --docs`).
ROWS = {
    "coins": RowKind("a run of coins along each lane, from Z on", [
        Field("count", None, "coins", "how many coins in the run")], [
        Field("value", "1", "Money", "what each coin adds to the balance (CoinItem `_coinValue`)"),
        Field("spacing", "1.2", "metres", "the distance between two coins of the run")]),
    "item": RowKind("a Tobble item: running through it adds its power", [
        Field("power", None, "power", "the power it adds (TobbleItem `_powerValue`)")]),
    "enemy": RowKind("an enemy facing the runner; the stronger of the two wins the fight", [
        Field("power", None, "power", "its power (EnemyUnit `_baseUnitData.StartPowerValue`); the player's grows "
                                      "by it when the player wins")], [
        Field("sight", "1.2", "metres", "the width of its sight box across the track (its Vision BoxCollider "
                                        "`_size`, 2 m high and 7 m long); a runner inside it is chased"),
        Field("look", "by power", "a look name", "its colours: by default the first `look` block whose `upto` "
                                                 "holds its power")]),
    "saw": RowKind("a still saw; several lanes in one row make a gate", [
        Field("cut", None, "power", "the power it takes from a runner it touches (SawObstacle `_subtractedValue`)")]),
    "slide": RowKind("a saw sliding across its lane and back; counted as cutting twice", [
        Field("cut", None, "power", "the power each touch takes (SawObstacle `_subtractedValue`)")], [
        Field("reach", "0.7", "metres", "how far it slides to each side of the lane's middle"),
        Field("speed", "1.5", "metres a second", "how fast it slides (SawObstacle `_moveSpeed`)"),
        Field("direction", "1", "1 or -1", "which way it slides first: 1 to the right, -1 to the left")]),
    "chain": RowKind("saw teeth along the edge beside lane L or R, marking it as guarded"),
    "rope": RowKind("a rope hung beside lane L or R"),
    "go": RowKind("the careful player (the generator's balance path and the test drags) is in this lane by Z", [], [],
                  [Field("key", None, "", "a choice a boss level's player must not miss")]),
}
ROW_KINDS = set(ROWS)

# A level's settings: (name, default, unit, meaning), in the order the docs list them.
SETTINGS = [
    Field("finale", "plain", "a kind", "how the level ends: " + ", ".join(FINALES) +
          " (tools/levels/finales/KIND.json)"),
    Field("palette", None, "a palette name", "the colours of the track and its sky"),
    Field("length", None, "metres", "where the finish line is"),
    Field("start", "5", "power", "the runner's power at the start (PlayerUnit `_baseUnitData.StartPowerValue`)"),
    Field("boss", "", "power", "the boss's power; a finale with a boss needs it"),
    Field("boss_look", "the finale's", "a boss_look name", "the boss's colours and size"),
    Field("contest", "", "start S tap T drain D", "the tapping contest of a boss finale: the bar at the start "
          "(0.2), what a tap adds (0.15) and what it loses a frame at 60 a second (0.001), as shares of the bar"),
    Field("camera", "the finale's", "NAME FIELD x y z", "a value of one finale camera, such as "
          "`camera FinalCamera _followOffset 2 3 -5` (metres)"),
    Field("scenery", "18", "metres", "the spacing of the roadside decorations"),
    Field("note", "", "text", "a remark for the designers; not used"),
]
LEVEL_KEYS = {field.name for field in SETTINGS}
DEFAULT = {field.name: field.default for field in SETTINGS}
# A palette's colours: `#RRGGBB`, or `r g b a` from 0 to 1; every one must be given.
PALETTE = {
    "ground": "the track's surface", "tile": "the tiles along the track that mark its speed",
    "line": "the lane lines", "border": "the curbs on both edges", "under": "the ground beside and under the track",
    "accent": "the pinwheels' blades", "glow": "the lamps' light", "sky_top": "the sky overhead",
    "sky_horizon": "the sky at the horizon", "sky_bottom": "the sky below the horizon",
    "sky_exponent": "how quickly the sky turns from the horizon's colour (a number)", "fog": "the distance's colour",
}
CONTEST = [
    Field("start", "0.2", "share of the bar", "how full the bar is when the contest starts (TapBar `_defaultBarRatio`)"),
    Field("tap", "0.15", "share of the bar", "what a tap adds (TapBar `_tapValue`)"),
    Field("drain", "0.001", "share of the bar a frame", "what the bar loses each frame at 60 a second "
                                                        "(TapBar `_loweringSpeed`)"),
]


class LevelSource:
    def __init__(self, name, number):
        self.name, self.number = name, number
        self.settings, self.rows = {}, []
        self.broken = False

    def read(self, words, number):
        if words[0] in LEVEL_KEYS:
            if words[0] == "camera":
                self.settings.setdefault("camera", []).append((number, words[1:]))
            else:
                self.settings[words[0]] = (number, words[1:])
            return
        if len(words) < 3:
            raise SourceError(f"a row is \"z lanes kind ...\" or one of {', '.join(sorted(LEVEL_KEYS))}")
        z, lanes, kind = float(words[0]), words[1], words[2]
        for lane in lanes:
            if lane not in LANES:
                raise SourceError(f"unknown lane \"{lane}\" in \"{lanes}\" (choices: L, C, R)")
        if kind not in ROW_KINDS:
            raise SourceError(f"unknown row kind \"{kind}\" (choices: {', '.join(sorted(ROW_KINDS))})")
        self.rows.append((number, z, lanes, kind, words[3:]))


def options(words, positional, named, flags=()):
    """`positional` names the leading values, `named` maps the optional `key value` pairs to their defaults,
    `flags` are words that stand alone (True when given)."""
    values = dict(named)
    values.update({flag: False for flag in flags})
    rest = list(words)
    for key in positional:
        if not rest:
            raise SourceError(f"missing {key}")
        values[key] = rest.pop(0)
    while rest:
        key = rest.pop(0)
        if key in flags:
            values[key] = True
            continue
        if key not in named:
            choices = ", ".join(list(named) + list(flags)) or "none"
            raise SourceError(f"unknown option \"{key}\" (choices: {choices})")
        if not rest:
            raise SourceError(f"option \"{key}\" needs a value")
        values[key] = rest.pop(0)
    return values


# One level --------------------------------------------------------------------------------------------------------

class Level:
    def __init__(self, source, data, index):
        self.name = source.name
        self.index = index
        self.data = data
        self.source = source
        self.counter = {}
        self.content, self.decor = [], []
        self.events = []  # (z, kind, lane, value) for the balance check
        self.path = []  # (z, lane, key): the careful player is in `lane` by z
        self.line = source.number  # the source line being read, for messages
        self.enemy_spots = []  # (line, x, z) of each enemy placed
        self.saw_boxes = []  # (line, x, half width the blade sweeps, z) of each saw

    def load(self):
        source, data = self.source, self.data
        settings = source.settings

        def setting(key, default=None):
            if key not in settings:
                return default
            self.line = settings[key][0]
            return settings[key][1]

        self.finale = (setting("finale") or [DEFAULT["finale"]])[0]
        if self.finale not in FINALES:
            raise SourceError(f"unknown finale \"{self.finale}\" (choices: {', '.join(FINALES)})")
        palette = (setting("palette") or [None])[0]
        if palette not in data.palettes:
            raise SourceError(f"unknown palette \"{palette}\" (choices: {', '.join(data.palettes)})")
        missing = [key for key in PALETTE if key not in data.palettes[palette].values]
        if missing:
            raise SourceError(f"the palette \"{palette}\" has no {', '.join(missing)}")
        self.palette = {key: value for key, value in
                        ((k, parse_colour(v)) for k, v in data.palettes[palette].values.items())}
        length = setting("length")
        if not length:
            self.line = source.number
            raise SourceError("a level needs \"length METRES\" (where its finish line is)")
        self.length = float(length[0])
        self.start_power = int((setting("start") or [DEFAULT["start"]])[0])
        self.scenery_every = float((setting("scenery") or [DEFAULT["scenery"]])[0])
        boss = setting("boss")
        self.boss_power = int(boss[0]) if boss else None
        look = (setting("boss_look") or [None])[0]
        if look is not None and look not in data.boss_looks:
            raise SourceError(f"unknown boss look \"{look}\" (choices: {', '.join(data.boss_looks)})")
        self.boss_look = data.boss_looks.get(look)
        contest = setting("contest")
        self.contest = options(contest, [], {f.name: f.default for f in CONTEST}) if contest else None
        self.cameras = settings.get("camera", [])
        template = json.loads((HERE / "finales" / f"{self.finale}.json").read_text())
        self.template = template
        self.tail = template["tail"]
        self.has_boss = "BossUnit" in json.dumps(template)
        if self.has_boss and self.boss_power is None:
            raise SourceError(f"a {self.finale} finale needs \"boss POWER\"")
        if self.has_boss != (self.contest is not None):
            raise SourceError("a finale with a boss needs \"contest start S tap T drain D\", one without has none")
        for number, z, lanes, kind, words in sorted(source.rows, key=lambda row: row[1]):
            self.line = number
            getattr(self, "row_" + kind)(z, lanes, words)
        self.check_placement()
        self.scenery()

    def check_placement(self):
        """No enemy may stand where a saw's blade is or sweeps: it would be cut in two on the first frame."""
        for line, ex, ez in self.enemy_spots:
            for saw_line, sx, half_width, sz in self.saw_boxes:
                if (abs(ex - sx) < half_width + ENEMY_RADIUS and abs(ez - sz) < SAW_HALF_DEPTH + ENEMY_RADIUS):
                    self.line = line
                    raise SourceError(f"an enemy at z {ez:g} stands in the saw of line {saw_line} (at z {sz:g}): "
                                      f"keep it {SAW_HALF_DEPTH + ENEMY_RADIUS:g} m before or after the saw")

    def unique(self, base):
        self.counter[base] = self.counter.get(base, 0) + 1
        return f"{base}{self.counter[base]}"

    # Rows -----------------------------------------------------------------------------------------------------

    def row_coins(self, z, lanes, words):
        o = ROWS["coins"].read(words)
        for lane in lanes:
            for i in range(int(o["count"])):
                entry = {"name": self.unique("Coin"), "prefab": "prefabs/items/Coin.json",
                         "transform": {"position": [LANES[lane], 0.8, z + i * float(o["spacing"])]}}
                if o["value"] != "1":
                    entry["overrides"] = [{"path": "", "component": "CoinItem",
                                           "fields": {"_coinValue": int(o["value"])}}]
                self.content.append(entry)

    def row_item(self, z, lanes, words):
        power = int(ROWS["item"].read(words)["power"])
        for lane in lanes:
            self.events.append((z, "item", lane, power))
            self.content.append({
                "name": self.unique("Tobble"), "prefab": "prefabs/items/TobbleItem.json",
                "transform": {"position": [LANES[lane], 0.6, z]},
                "overrides": [{"path": "", "component": "TobbleItem", "fields": {"_powerValue": power}}]})

    def row_enemy(self, z, lanes, words):
        # A sight no wider than a lane by default: a player keeping to the next lane is not chased.
        o = ROWS["enemy"].read(words)
        power = int(o["power"])
        look = self.data.look_for(power) if o["look"] == "by power" else o["look"]
        if look not in self.data.looks:
            raise SourceError(f"unknown look \"{look}\" (choices: {', '.join(self.data.looks)})")
        for lane in lanes:
            self.events.append((z, "enemy", lane, power))
            self.enemy_spots.append((self.line, LANES[lane], z))
            self.content.append({
                "name": self.unique("Enemy"), "prefab": f"prefabs/enemies/{look}.json",
                "transform": {"position": [LANES[lane], 0, z], "rotation": [0, 180, 0]},
                "overrides": [
                    {"path": "", "component": "EnemyUnit", "fields": {"_baseUnitData": {"StartPowerValue": power}}},
                    {"path": "Vision", "component": "BoxCollider",
                     "fields": {"_size": [float(o["sight"]), 2.0, 7.0]}}]})

    def row_saw(self, z, lanes, words):
        cut = int(ROWS["saw"].read(words)["cut"])
        for lane in lanes:
            self.events.append((z, "saw", lane, cut))
            self.saw_boxes.append((self.line, LANES[lane], SAW_HALF_WIDTH, z))
            self.hazard(LANES[lane], z, 0.9, 2.2)
            self.content.append({
                "name": self.unique("Saw"), "prefab": "prefabs/obstacles/Saw.json",
                "transform": {"position": [LANES[lane], 0, z]},
                "overrides": [{"path": "", "component": "SawObstacle", "fields": {"_subtractedValue": cut}}]})

    def row_slide(self, z, lanes, words):
        o = ROWS["slide"].read(words)
        cut, reach = int(o["cut"]), float(o["reach"])
        for lane in lanes:
            # Counted as two hits (the blade crosses the player and comes back).
            self.events.append((z, "saw", lane, 2 * cut))
            self.saw_boxes.append((self.line, LANES[lane], reach + SAW_HALF_WIDTH, z))
            self.hazard(LANES[lane], z, 2 * reach + 0.9, 2.2)
            self.content.append({
                "name": self.unique("SlidingSaw"), "prefab": "prefabs/obstacles/SlidingSaw.json",
                "transform": {"position": [LANES[lane], 0, z]},
                "overrides": [
                    {"path": "", "component": "SawObstacle",
                     "fields": {"_subtractedValue": cut, "_moveSpeed": float(o["speed"]),
                                "_startMoveDirection": int(o["direction"]), "_leftBorder": -reach,
                                "_rightBorder": reach}},
                    {"path": "Slot", "component": "Transform",
                     "fields": {"_localScale": [2 * reach + 0.4, 0.02, 0.25]}}]})

    def row_chain(self, z, lanes, words):
        """A buzzing chain of teeth on the track edge beside an outer lane, marking it as guarded."""
        ROWS["chain"].read(words)
        for lane in lanes:
            if lane == "C":
                raise SourceError("a chain runs along an edge: lane L or R")
            self.content.append({
                "name": self.unique("SawChain"), "prefab": "prefabs/obstacles/SawChain.json",
                "transform": {"position": [2.75 * (1 if lane == "R" else -1), 0, z], "rotation": [0, 90, 0]}})

    def row_rope(self, z, lanes, words):
        ROWS["rope"].read(words)
        for lane in lanes:
            if lane == "C":
                raise SourceError("a rope hangs beside the track: lane L or R")
            x = 3.9 if lane == "R" else -3.9
            self.decor.append({"name": self.unique("Rope"), "prefab": "prefabs/obstacles/Rope.json",
                               "transform": {"position": [x, 0, z]}})
            for dz in (-0.75, 0.75):
                self.decor.append(mesh(self.unique("RopePost"), "Cube", hex_color("#6B4A2B"), (x, 1.85, z + dz),
                                       (0.18, 3.7, 0.18)))

    def row_go(self, z, lanes, words):
        o = ROWS["go"].read(words)
        if len(lanes) != 1:
            raise SourceError("the careful player goes to one lane")
        self.path.append((z, lanes, o["key"]))

    def hazard(self, x, z, width, depth):
        """A red and white warning plate under a saw: the blade is thin seen from behind, the plate is not."""
        stripes = [mesh("Base", "Cube", hex_color("#D62828"), (0, 0, 0), (width, 0.01, depth), shadows=False)]
        for i in range(4):
            offset = -depth / 2 + depth * (i + 0.5) / 4
            stripes.append(mesh(f"Stripe{i}", "Cube", hex_color("#FFFFFF"), (0, 0.004, offset),
                                (width, 0.01, depth / 8), shadows=False))
        self.decor.append({"name": self.unique("Hazard"), "transform": {"position": [x, 0.008, z]},
                           "children": stripes})

    # Decorations with the motion helpers ----------------------------------------------------------------------

    def pinwheel(self, z, x):
        blades = [mesh(f"Blade{i}", "Cube", self.palette["accent"] if i % 2 == 0 else hex_color("#FFFFFF"),
                       (0, 0, 0), (0.25, 1.6, 0.08), (0, 0, 45 * i)) for i in range(4)]
        return {"name": self.unique("Pinwheel"), "transform": {"position": [x * 4.6, 0, z]},
                "children": [
                    mesh("Pole", "Cylinder", hex_color("#E8E8E8"), (0, 1.5, 0), (0.15, 1.5, 0.15)),
                    {"name": "Hub", "transform": {"position": [0, 3.0, -0.15]},
                     "components": [{"type": "TransformRotator", "_rotationSpeed": 90 + 15 * (self.index % 4),
                                     "_rotationAxis": [0, 0, 1], "_rotateByStart": True}],
                     "children": blades}]}

    def lamp(self, z, x):
        return {"name": self.unique("Lamp"), "transform": {"position": [x * 4.2, 0, z]},
                "children": [
                    mesh("Post", "Cylinder", hex_color("#3A3F4A"), (0, 1.0, 0), (0.12, 1.0, 0.12)),
                    {"name": "Glow", "transform": {"position": [0, 2.15, 0], "scale": [0.5, 0.5, 0.5]},
                     "components": [{"type": "Scaling", "_scalingRatio": 0.65, "_scalingTime": 0.8}],
                     "children": [mesh("Bulb", "Sphere", self.palette["glow"], material="Unlit", shadows=False)]}]}

    def balloon(self, z, x):
        return {"name": self.unique("Balloon"), "transform": {"position": [x * 5.2, 2.6, z]},
                "children": [{
                    "name": "Bob", "transform": {"position": [0, 0, 0]},
                    "components": [{"type": "TransformSwing", "_swingAmplitude": 0.45, "_swingSpeed": 0.35,
                                    "_swingAtStart": True}],
                    "children": [
                        mesh("Ball", "Sphere", self.palette["accent"], (0, 0.5, 0), (0.9, 1.05, 0.9)),
                        mesh("String", "Cylinder", hex_color("#FFFFFF"), (0, -0.45, 0), (0.02, 0.5, 0.02),
                             shadows=False)]}]}

    def scenery(self):
        kinds = [self.pinwheel, self.lamp, self.balloon]
        # A finale may keep the road before its finish clear, so that no decoration stands in its shots.
        end = self.length + self.template.get("scenery_until", float("inf"))
        first = len(self.decor)
        z, i = 8.0, 0
        while z < self.length + 6:
            side = -1 if i % 2 == 0 else 1
            self.decor.append(kinds[i % 3](z, side))
            self.decor.append(kinds[(i + 1) % 3](z + self.scenery_every / 2, -side))
            z += self.scenery_every
            i += 1
        self.decor[first:] = [d for d in self.decor[first:] if d["transform"]["position"][2] < end]

    # Balance ----------------------------------------------------------------------------------------------------

    def run(self, lane_at):
        """The power a run reaches holding lane_at(z) at each z: (survived, power, where it ended)."""
        power = float(self.start_power)
        for z, kind, lane, value in sorted(self.events, key=lambda e: e[0]):
            if lane_at(z) != lane:
                continue
            if kind == "item":
                power += value
            elif kind == "saw":
                power = max(0.0, power - value)
                if power == 0:
                    return False, power, z
            elif value > power:
                return False, power, z
            else:
                power += value
        return True, power, self.length

    def wins(self, outcome):
        survived, power, _ = outcome
        return survived and (self.boss_power is None or power >= self.boss_power)

    def lane_at(self, z, path=None):
        lane = "C"
        for arrive, target, _ in (self.path if path is None else path):
            if arrive <= z:
                lane = target
        return lane

    def best(self):
        """The strongest arrival over every lane plan, changing lanes between rows a few metres apart."""
        rows = sorted({e[0] for e in self.events})
        best = {"C": float(self.start_power)}
        last = 0.0
        for z in rows:
            reach = int((z - last) // LANE_CHANGE_METRES)
            moved = {}
            for lane, power in best.items():
                for target in LANES:
                    if abs("LCR".index(target) - "LCR".index(lane)) <= reach:
                        moved[target] = max(moved.get(target, -1.0), power)
            best = {}
            for lane, power in moved.items():
                for _, kind, where, value in (e for e in self.events if e[0] == z and e[2] == lane):
                    if kind == "item":
                        power += value
                    elif kind == "saw":
                        power = power - value if power > value else -1.0
                    else:
                        power = power + value if value <= power else -1.0
                    if power < 0:
                        break
                if power >= 0:
                    best[lane] = power
            last = z
        return max(best.values()) if best else 0.0

    def missed_choices(self):
        """For each key choice of the careful path: the best arrival when that one stretch keeps another lane."""
        results = []
        for i, (z, lane, key) in enumerate(self.path):
            if not key:
                continue
            previous = self.path[i - 1][1] if i else "C"
            outcomes = []
            for other in LANES:
                if other == lane:
                    continue
                path = list(self.path)
                path[i] = (z, other, True)
                outcomes.append(self.run(lambda at: self.lane_at(at, path)))
            strongest = max(outcomes, key=lambda o: (self.wins(o), o[1]))
            results.append((z, lane, previous, strongest))
        return results

    def check(self, forgiving):
        """Problems with the level's balance, as lines of text."""
        problems = []
        careful = self.run(self.lane_at)
        straight = self.run(lambda z: "C")
        if not self.wins(careful):
            problems.append(f"the careful path loses at z {careful[2]:g} with power {careful[1]:g}")
        if forgiving and not self.wins(straight):
            problems.append("a first level must be won running straight")
        if not forgiving and self.wins(straight):
            problems.append("running straight wins")
        for lane in "LR":
            if not forgiving and self.wins(self.run(lambda z: lane)):
                problems.append(f"holding lane {lane} wins: every lane must ask for a choice")
        if self.boss_power is not None:
            margin = careful[1] / self.boss_power
            best = self.best() / self.boss_power
            if not 1.1 <= margin <= 1.4:
                problems.append(f"the careful path arrives {margin:.2f}x the boss's power (1.10-1.40 wanted)")
            if best > 1.4 + 1e-9:
                problems.append(f"the best plan arrives {best:.2f}x the boss's power (at most 1.40 wanted)")
            keys = self.missed_choices()
            if not keys:
                problems.append("a boss level marks its key choices (\"go LANE key\")")
            for z, lane, _, outcome in keys:
                if self.wins(outcome):
                    problems.append(f"missing the key choice {lane} at z {z:g} still wins with {outcome[1]:g}")
        return careful, straight, problems

    # The files --------------------------------------------------------------------------------------------------

    def track(self):
        p = self.palette
        depth = self.length + 6 + self.tail
        middle = depth / 2 - 6
        children = [
            {"name": "Ground", "transform": {"position": [0, -0.5, middle]},
             "components": [{"type": "BoxCollider", "_size": [2 * HALF_WIDTH, 1, depth]}],
             "children": [mesh("Mesh", "Cube", p["ground"], scale=(2 * HALF_WIDTH, 1, depth), shadows=False)]},
        ]
        # Lane lines and curb edges make the width readable; the tiles mark speed.
        for x in (-0.8, 0.8):
            children.append(mesh(self.unique("LaneLine"), "Cube", p["line"], (x, 0.005, middle),
                                 (0.06, 0.01, depth), shadows=False))
        for side, x in (("Left", -1), ("Right", 1)):
            children.append({
                "name": f"{side}Border", "transform": {"position": [x * 3.05, 0.3, middle]},
                "components": [{"type": "BoxCollider", "_size": [0.5, 0.6, depth]}],
                "children": [mesh("Mesh", "Cube", p["border"], scale=(0.5, 0.6, depth)),
                             mesh("Cap", "Cube", hex_color("#FFFFFF"), (0, 0.31, 0), (0.52, 0.04, depth),
                                  shadows=False)]})
        z = 0.0
        while z < self.length + self.tail - 2:
            children.append(mesh(self.unique("Tile"), "Cube", p["tile"], (0, 0.003, z + 1.5),
                                 (2 * HALF_WIDTH - 1.1, 0.006, 3.0), shadows=False))
            z += 6.0
        children.append(mesh("Underside", "Cube", p["under"], (0, -4.5, middle), (40, 1, depth + 80), shadows=False))
        return {"name": "Track", "children": children}

    def finale_objects(self):
        """The finale's objects, named for this level and moved to its finish, with its boss and contest."""
        objects = json.loads(json.dumps(self.template["objects"]).replace('"@/', f'"{self.name}/'))
        for entry in objects:
            if "transform" in entry:
                entry["transform"]["position"][2] += self.length
            for override in entry.get("overrides", []):
                if override["path"] == "LookPoint":
                    override["fields"]["_localPosition"][2] += self.length
            self.retune_boss(entry)
            if entry["name"] == "TapBarPanel":
                c = self.contest
                entry["overrides"] = [{"path": "", "component": "TapBar", "fields": {
                    "_defaultBarRatio": float(c["start"]), "_tapValue": float(c["tap"]),
                    "_loweringSpeed": float(c["drain"])}}]
            if entry["name"] == "CameraRig":
                self.retune_cameras(entry)
        return objects

    def retune_boss(self, entry):
        for override in entry.get("overrides", []):
            if override["component"] == "BossUnit":
                override["fields"].setdefault("_baseUnitData", {})["StartPowerValue"] = self.boss_power
                if self.boss_look:
                    entry["overrides"] += boss_look_overrides(self.boss_look, override["path"])
        for child in entry.get("children", []):
            self.retune_boss(child)

    def retune_cameras(self, rig):
        for number, words in self.cameras:
            self.line = number
            if len(words) != 4:
                raise SourceError("camera NAME FIELD x y z, such as: camera FinalCamera _followOffset 2 3 -5")
            name, field = words[0], words[1]
            targets = [o for o in rig["overrides"] if o["path"] == name and o["component"] == "VirtualCamera"]
            if not targets:
                names = sorted(o["path"] for o in rig["overrides"] if o["component"] == "VirtualCamera")
                raise SourceError(f"unknown camera \"{name}\" (choices: {', '.join(names)})")
            targets[0]["fields"][field] = [float(v) for v in words[2:]]

    def funnel(self):
        """The funnel reports sit beside the level and watch every enemy on the track."""
        enemies = [{"ref": f"{self.name}/Content/{entry['name']}", "component": "EnemyUnit"}
                   for entry in self.content if entry.get("prefab", "").startswith("prefabs/enemies/")]
        return {"type": "MyFunnelEventHandler", "_enemies": enemies}

    def document(self):
        p = self.palette
        player_fields = {"_playerUnitData": {"SideBorders": [-BORDER, BORDER]}}
        if self.start_power != 5:
            player_fields["_baseUnitData"] = {"StartPowerValue": self.start_power}
        player = {"name": "Player", "prefab": "prefabs/Player.json",
                  "overrides": [{"path": "", "component": "PlayerUnit", "fields": player_fields}]}
        if self.template["player_children"]:
            player["children"] = self.template["player_children"]
        return {
            "name": self.name,
            "components": [{"type": "Level", "_player": {"ref": f"{self.name}/Player", "component": "PlayerUnit"},
                            "_finish": {"ref": f"{self.name}/Finisher/FinishPoint"}},
                           self.funnel()],
            "children": [
                {"name": "Lighting", "components": [{
                    "type": "MyLightningSettings",
                    "_skybox": {"shader": "Sky",
                                "colors": {"_TopColor": p["sky_top"], "_HorizonColor": p["sky_horizon"],
                                           "_BottomColor": p["sky_bottom"]},
                                "floats": {"_Exponent": p["sky_exponent"]}},
                    "_fogColor": p["fog"]}]},
                {"name": "TextColorizer", "components": [{
                    "type": "LevelTextColorizer", "_highLevelTextColor": [1, 0.3, 0.25, 1],
                    "_lowLevelTextColor": [0.35, 1, 0.4, 1],
                    "_player": {"ref": f"{self.name}/Player", "component": "PlayerUnit"}}]},
                player,
                self.track(),
                {"name": "Content", "children": self.content},
                {"name": "Decorations", "children": self.decor},
            ] + self.finale_objects()}

    def good_path(self):
        lines = [f"# {self.name}: the careful player's drags (tap to play on frames 30 and 32)",
                 "30 down 540 1100", f"{START_FRAME} up 540 1100"]
        x = 0.0
        for z, lane, _ in self.path:
            target = LANES[lane]
            if abs(target - x) < 1e-6:
                continue
            pixels = (target - x) * PIXELS_PER_METRE
            arrive = START_FRAME + int(round(z / RUN_SPEED * 60))
            down = arrive - DRAG_FRAMES - 2
            lines.append(f"# to {lane} by z {z:g}")
            lines.append(f"{down} down 540 600")
            for i in range(1, DRAG_FRAMES + 1):
                lines.append(f"{down + i} move {540 + pixels * i / DRAG_FRAMES:.0f} 600")
            lines.append(f"{down + DRAG_FRAMES + 1} up {540 + pixels:.0f} 600")
            x = target
        return "\n".join(lines) + "\n"


def parse_colour(words):
    if len(words) == 1 and words[0].startswith("#"):
        return hex_color(words[0])
    values = [float(w) for w in words]
    return values[0] if len(values) == 1 else values


def look_fields(look):
    """(renderer path, colour) and the model scale a look block asks for."""
    colours, scale = [], 1.0
    for key, words in look.values.items():
        if key == "scale":
            scale = float(words[0])
        elif key in LOOK_PARTS:
            colours += [(path, words[0]) for path in LOOK_PARTS[key]]
        elif key != "upto":
            raise SourceError(f"unknown look part \"{key}\" (choices: {', '.join(LOOK_PARTS)}, scale, upto)")
    return colours, scale


def boss_look_overrides(look, boss_path):
    colours, scale = look_fields(look)
    prefix = f"{boss_path}/Model" if boss_path else "Model"
    overrides = [{"path": f"{prefix}/{path}", "component": "MeshRenderer", "fields": {"_color": colour}}
                 for path, colour in colours]
    overrides.append({"path": prefix, "component": "Transform", "fields": {"_localScale": [scale] * 3}})
    return overrides


class Data:
    def __init__(self, source):
        self.palettes, self.looks, self.boss_looks = source.palettes, source.looks, source.boss_looks
        # Looks by power tier: the first whose `upto` holds the enemy's power, in the file's order.
        self.tiers = [(float(block.values["upto"][0]) if "upto" in block.values else float("inf"), name)
                      for name, block in self.looks.items()]

    def look_for(self, power):
        return next(name for limit, name in self.tiers if power <= limit)

    def enemy_prefab(self, name):
        colours, scale = look_fields(self.looks[name])
        overrides = [{"path": f"Model/{path}", "component": "MeshRenderer", "fields": {"_color": colour}}
                     for path, colour in colours]
        overrides.append({"path": "Model", "component": "Transform", "fields": {"_localScale": [scale] * 3}})
        return {"name": "Enemy", "prefab": "prefabs/Enemy.json", "overrides": overrides}


def build(source_path, write, only=None):
    """Reads, checks and (with `write`) writes every level; with `only` (a level's name) reports that one alone.
    A malformed level stops it before it prints or writes anything; a balance problem is a warning, kept on the
    level (`level.problems`), for the checker's bot to judge."""
    source = Source(source_path)
    data = Data(source)
    if only is not None and only not in [level.name for level in source.levels]:
        raise SourceError(f"{source_path.name}: no level \"{only}\" (levels: "
                          f"{', '.join(level.name for level in source.levels)})")
    built, errors = [], list(source.errors)
    for index, level_source in enumerate(source.levels):
        level = Level(level_source, data, index)
        built.append(level)
        if level_source.broken:
            continue
        try:
            level.load()
            level.finale_objects()
        except SourceError as error:
            errors.append(source.place(level.line, level.name, str(error)))
        except (ValueError, IndexError, TypeError) as error:
            errors.append(source.place(level.line, level.name, f"cannot read it ({error})"))
    for name, look in data.looks.items():
        try:
            data.enemy_prefab(name)
        except SourceError as error:
            errors.append(f"{source_path.name}:{look.number}: {name}: {error}")
    if errors:
        raise SourceError("\n".join(sorted(errors, key=lambda e: int(e.split(":")[1]))))
    for level in built:
        careful, straight, problems = level.check(forgiving=level.index < 2)
        level.problems = [f"{source_path.name}:{level.source.number}: {level.name}: {problem}" for problem in problems]
        if only is not None and level.name != only:
            continue
        boss = f", boss {level.boss_power} ({careful[1] / level.boss_power:.2f}x)" if level.boss_power else ""
        print(f"{level.index:2} {level.name}: {level.finale}, {level.length:g} m, careful {careful[1]:g}{boss}, "
              f"straight {'wins' if level.wins(straight) else 'loses'}")
    if write:
        write_files(source, data, built)
    return built


def write_files(source, data, built):
    enemies = ROOT / "assets" / "prefabs" / "enemies"
    enemies.mkdir(parents=True, exist_ok=True)
    for name in data.looks:
        (enemies / f"{name}.json").write_text(json.dumps(data.enemy_prefab(name), indent=1) + "\n")
    paths = ROOT / "tests" / "e2e" / "paths"
    paths.mkdir(parents=True, exist_ok=True)
    names = [level.name for level in built]
    for level in built:
        (ROOT / "assets" / "levels" / f"{level.name}.json").write_text(json.dumps(level.document(), indent=1) + "\n")
        (paths / f"{level.name}.txt").write_text(level.good_path())
    container = {"isDebug": False, "debugLevel": None,
                 "levels": [{"asset": f"levels/{name}.json"} for name in names]}
    if source.previous:
        container["listVersion"] = source.version
        container["previousLists"] = [{"version": version, "nextIndex": [moved_index(old, names) for old in olds]}
                                      for version, olds in source.previous]
    (ROOT / "assets" / "config" / "LevelTemplatesContainer.json").write_text(json.dumps(container, indent=1) + "\n")
    print(f"wrote {len(built)} levels")


def find_checker(given):
    """The program whose bot judges a level: --checker, else the release build's, else the debug build's."""
    if given:
        return pathlib.Path(given)
    for preset in ("release", "debug"):
        program = ROOT / "build" / preset / "app" / "tobble-rush"
        if program.exists():
            return program
    return None


def checker_verdict(checker, name):
    """The checker's row for one level (its bot's verdict), as it prints it."""
    try:
        run = subprocess.run([str(checker), "--check-levels", "--assets", str(ROOT / "assets"), "--level", name],
                             capture_output=True, text=True, timeout=600)
    except (OSError, subprocess.TimeoutExpired) as error:
        return f"the checker {checker} could not run ({error})"
    lines = (run.stdout or run.stderr).strip().splitlines()
    return lines[0] if lines else f"the checker {checker} printed nothing (status {run.returncode})"


def warn(built, only, checker, written):
    """A balance problem of the power model is a warning; the checker's bot has the last word."""
    for level in built:
        if not level.problems or (only is not None and level.name != only):
            continue
        for problem in level.problems:
            print(f"warning: {problem}")
        if not written:
            print("  (the checker judges the written files: run without --check for its verdict)")
        elif checker is None:
            print("  (no tobble-rush built to judge it: build it, or give --checker PROGRAM)")
        else:
            print(f"  the checker's bot says: {checker_verdict(checker, level.name)}")


def moved_index(old_name, names):
    """Where a player saved on a level of an earlier list goes on: the level of the same name."""
    if old_name not in names:
        raise SourceError(f"the earlier list's level {old_name} is not in the new list")
    return names.index(old_name)


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(cell.replace("|", "\\|") for cell in row) + " |" for row in rows]
    return "\n".join(lines)


def shown_default(field):
    return "required" if field.default is None else f"`{field.default}`" if field.default else "none"


def docs_text():
    """docs/levels.md, written from the tables the levels are read by."""
    settings = table(["setting", "value", "default", "what it sets"],
                     [(f"`{f.name}`", f.unit, shown_default(f), f.meaning) for f in SETTINGS])
    contest = table(["value", "unit", "default", "what it sets"],
                    [(f"`{f.name}`", f.unit, shown_default(f), f.meaning) for f in CONTEST])
    rows = []
    for kind, row in ROWS.items():
        words = " ".join([f.name.upper() for f in row.positional] + [f"[{f.name} {f.name.upper()}]" for f in row.named]
                         + [f"[{f.name}]" for f in row.flags])
        rows.append((f"`{kind} {words}`".replace(" `", "`"), row.meaning, "", "", ""))
        for f in row.positional + row.named + row.flags:
            rows.append(("", "", f"`{f.name}`", f.unit or "a word", shown_default(f) + ": " + f.meaning
                         if f.default is not None and f.default != "" else f.meaning))
    row_table = table(["row kind", "what it puts on the track", "value", "unit", "default and meaning"], rows)
    palette = table(["colour", "what it paints"], [(f"`{key}`", meaning) for key, meaning in PALETTE.items()])
    looks = ", ".join(f"`{part}`" for part in LOOK_PARTS)
    return f"""# Making a level

<!-- Written by `python3 tools/levels/make_levels.py --docs` from the tables the levels are read by; edit those. -->

Levels are data: `tools/levels/levels.txt` holds every level in play order, and
`tools/levels/make_levels.py` builds them into `assets/levels/NAME.json` and the level list
`assets/config/LevelTemplatesContainer.json`. One command runs the whole loop for one level:

    tools/try-level NAME

It builds the levels (and stops, saying why, when the source is malformed: then nothing is built, checked or
drawn), checks NAME with the bot (`tobble-rush --check-levels --level NAME`), draws its map and takes
screenshots at a quarter, half and three quarters of the track and at the finish, into `build/try-level/NAME/`
(emptied first). `tobble-rush --autoplay --level NAME` plays it in a window, `--level NAME --screenshot FILE
--at-z METRES` shows it where the runner has come that far, and `--check-levels --level NAME --map FILE.png`
draws it from above: lanes against metres, items, coins, saws and enemies with their values (filled: fought,
hollow: kept clear of), the finish, the bot's path and its power along the track.

## The file

Blocks start at the beginning of a line; their lines are indented. `# ` (a hash and a space) starts a comment.
Distances are metres (the runner runs 5 metres a second), powers are whole numbers.

- `palette NAME`: the colours of a track and its sky (below).
- `look NAME`: an enemy look: {looks} colours (`#RRGGBB`), `scale S` and `upto P`: an enemy of power up
  to P takes the first look, in file order, whose `upto` holds it.
- `boss_look NAME`: the same parts for a boss.
- `level NAME`: a level, written to `assets/levels/NAME.json`, with its settings and rows.
- `version N` and `previous N NAME...`: the level list's version, and an earlier list whose players go on with
  the level of the same name. Raise the version when the order of the levels changes.

A new level goes where it is to be played, for example:

    level MyLevel
      palette meadow
      length 120
      20 C coins 5
      30 L item 6
      30 R saw 4
      45 L go
      50 L enemy 9
      70 C enemy 30 sight 1.2

## Settings of a level

{settings}

The contest's values:

{contest}

## Rows

A row is `Z LANES KIND ...`: Z in metres from the start, LANES one or more of `L`, `C` and `R` (left, centre and
right lane, 1.6 metres apart; a row in two lanes puts one thing in each), then the kind and its values. A value
named in brackets is written as its name and then the value (`enemy 10 sight 2`).

{row_table}

## Palettes

Every colour is given, as `#RRGGBB` or `r g b a` from 0 to 1.

{palette}

## Mistakes

A malformed level stops the build before anything is written, with one line a mistake naming the file, the line,
the level and the choices, such as

    make_levels: REFUSED, nothing written: levels.txt:336: Level1: unknown lane "M" in "M" (choices: L, C, R)

Balance is the checker's to judge: the generator's own power model (the careful path of the `go` rows wins; from
the third level on running straight or holding any one lane loses; with a boss the careful path arrives 1.1-1.4
times its power and missing any `key` choice loses) only warns, and then prints the checker's row for that level.
The checker (`tobble-rush --check-levels`) plays each level with its bot and straight ahead and prints a row a
level: PASS or FAIL with the broken rules, the enemies fought (the bot's power against theirs) and dodged, and the rest
described in the README. An asset error of a level fails that level's row alone and lists every error of the file
with its JSON path.

## The stored keys

`--level` plays from a fresh store and sets these itself; they are listed for tools that seed a store by hand:
`CurrentLevelNumber` (integer: the index of the level to play, from 0), `Level` (integer: the number shown,
`LEVEL n`, which counts won levels from 1), `LevelListVersion` (integer: the list's `version`) and
`PrivacyPolicyAccepted` and `TermOfServiceAccepted` (integer 1: the policies notice was accepted).
"""


def main():
    parser = argparse.ArgumentParser(description="Builds the shipped levels from levels.txt.")
    parser.add_argument("--check", action="store_true", help="report only, write nothing")
    parser.add_argument("--level", help="report on this level alone (every level is still built)")
    parser.add_argument("--source", default=str(HERE / "levels.txt"), help="the designers' file (levels.txt)")
    parser.add_argument("--checker", help="the tobble-rush whose --check-levels judges a level's balance")
    parser.add_argument("--docs", action="store_true", help="write docs/levels.md from the field tables, and stop")
    arguments = parser.parse_args()
    if arguments.docs:
        (ROOT / "docs" / "levels.md").write_text(docs_text())
        return
    try:
        built = build(pathlib.Path(arguments.source), not arguments.check, arguments.level)
    except SourceError as error:
        # Said first and alone: nothing was written, and what is on disk is the last good build.
        lines = str(error).splitlines()
        print(f"make_levels: REFUSED, nothing written: {lines[0]}", file=sys.stderr)
        for line in lines[1:]:
            print(f"make_levels: REFUSED, nothing written: {line}", file=sys.stderr)
        raise SystemExit(1)
    warn(built, arguments.level, find_checker(arguments.checker), not arguments.check)


if __name__ == "__main__":
    main()
