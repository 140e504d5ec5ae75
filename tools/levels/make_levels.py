#!/usr/bin/env python3
"""Writes the track-content levels and the scripted good path of each.

Each level is laid out below in lanes (L, C, R) and metres along the track; running this script rewrites
assets/levels/LevelN.json and tests/e2e/paths/LevelN.txt. The good path is the drag script a careful player
would play: the input file format of `tobble-rush --input`, on the default 1080 x 1920 headless screen.

Usage: tools/levels/make_levels.py   (from anywhere; paths are taken from the repository root)
"""

import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]

LANES = {"L": -1.6, "C": 0.0, "R": 1.6}
BORDER = 2.2
RUN_SPEED = 5.0  # metres per second: the player prefab's Speed
START_FRAME = 32  # the tap to play is released on this frame and the run starts
PIXELS_PER_METRE = 312.0  # lateral metres per dragged pixel on a 1080-wide screen
DRAG_FRAMES = 10
HALF_WIDTH = 3.3


def hex_color(text, alpha=None):
    text = text.lstrip("#")
    values = [round(int(text[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)]
    return values + ([alpha] if alpha is not None else [])


def mesh(name, mesh_kind, color, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, material="Lit",
         shadows=True):
    transform = {"position": list(position), "scale": list(scale)}
    if rotation:
        transform["rotation"] = list(rotation)
    renderer = {"type": "MeshRenderer", "_mesh": mesh_kind, "_material": material, "_color": color}
    if not shadows:
        renderer["_castShadows"] = False
    return {"name": name, "transform": transform, "components": [renderer]}


class Level:
    def __init__(self, number, length, palette, start_power=5, name=None, finale=None, boss_power=None):
        self.name = name or f"Level{number}"
        # A finale is kept from a hand-made level file: its finisher, camera rig, panels and player, moved to the
        # end of the generated track; `boss_power` retunes a boss finisher's boss.
        self.finale = finale
        self.boss_power = boss_power
        self.tail = 8
        self.number = number
        self.length = length
        self.palette = palette
        self.start_power = start_power
        self.content = []
        self.decor = []
        self.path = []  # (z, lane) where the careful player arrives in a lane
        self.counter = {}
        self.events = []  # (z, kind, lane, value) for the balance check

    def unique(self, base):
        self.counter[base] = self.counter.get(base, 0) + 1
        return f"{base}{self.counter[base]}"

    # Track pieces -------------------------------------------------------------------------------------------------

    def coins(self, z, lane, count=1, spacing=1.2, value=1):
        for i in range(count):
            entry = {"name": self.unique("Coin"), "prefab": "prefabs/items/Coin.json",
                     "transform": {"position": [LANES[lane], 0.8, z + i * spacing]}}
            if value != 1:
                entry["overrides"] = [{"path": "", "component": "CoinItem", "fields": {"_coinValue": value}}]
            self.content.append(entry)

    def item(self, z, lane, power):
        self.events.append((z, "item", lane, power))
        self.content.append({
            "name": self.unique("Tobble"), "prefab": "prefabs/items/TobbleItem.json",
            "transform": {"position": [LANES[lane], 0.6, z]},
            "overrides": [{"path": "", "component": "TobbleItem", "fields": {"_powerValue": power}}]})

    def enemy(self, z, lane, power, vision=1.2):
        # A sight no wider than a lane: a player keeping to the next lane is not chased.
        self.events.append((z, "enemy", lane, power))
        self.content.append({
            "name": self.unique("Enemy"), "prefab": "prefabs/Enemy.json",
            "transform": {"position": [LANES[lane], 0, z], "rotation": [0, 180, 0]},
            "overrides": [
                {"path": "", "component": "EnemyUnit", "fields": {"_baseUnitData": {"StartPowerValue": power}}},
                {"path": "Vision", "component": "BoxCollider", "fields": {"_size": [vision, 2.0, 7.0]}}]})

    def hazard(self, x, z, width, depth):
        """A red and white warning plate under a saw: the blade is thin seen from behind, the plate is not."""
        stripes = [mesh("Base", "Cube", hex_color("#D62828"), (0, 0, 0), (width, 0.01, depth), shadows=False)]
        count = 4
        for i in range(count):
            offset = -depth / 2 + depth * (i + 0.5) / count
            stripes.append(mesh(f"Stripe{i}", "Cube", hex_color("#FFFFFF"), (0, 0.004, offset),
                                (width, 0.01, depth / (2 * count)), shadows=False))
        self.decor.append({"name": self.unique("Hazard"), "transform": {"position": [x, 0.008, z]},
                           "children": stripes})

    def saw(self, z, lane, cut):
        self.events.append((z, "saw", lane, cut))
        self.hazard(LANES[lane], z, 0.9, 2.2)
        self.content.append({
            "name": self.unique("Saw"), "prefab": "prefabs/obstacles/Saw.json",
            "transform": {"position": [LANES[lane], 0, z]},
            "overrides": [{"path": "", "component": "SawObstacle", "fields": {"_subtractedValue": cut}}]})

    def saw_gate(self, z, lanes, cut):
        for lane in lanes:
            self.saw(z, lane, cut)

    def sliding_saw(self, z, lane, cut, reach=0.7, speed=1.5, direction=1):
        # Counted as two hits (the blade crosses the player and comes back): the careful path must survive the toll.
        self.events.append((z, "saw", lane, 2 * cut))
        self.hazard(LANES[lane], z, 2 * reach + 0.9, 2.2)
        self.content.append({
            "name": self.unique("SlidingSaw"), "prefab": "prefabs/obstacles/SlidingSaw.json",
            "transform": {"position": [LANES[lane], 0, z]},
            "overrides": [
                {"path": "", "component": "SawObstacle",
                 "fields": {"_subtractedValue": cut, "_moveSpeed": speed, "_startMoveDirection": direction,
                            "_leftBorder": -reach, "_rightBorder": reach}},
                {"path": "Slot", "component": "Transform",
                 "fields": {"_localScale": [2 * reach + 0.4, 0.02, 0.25]}}]})

    def chain(self, z, side):
        """A buzzing chain of teeth on the track edge, marking a guarded lane."""
        x = -2.75 if side == "L" else 2.75
        self.content.append({
            "name": self.unique("SawChain"), "prefab": "prefabs/obstacles/SawChain.json",
            "transform": {"position": [x, 0, z], "rotation": [0, 90, 0]}})

    def rope(self, z, side):
        x = -3.9 if side == "L" else 3.9
        self.decor.append({
            "name": self.unique("Rope"), "prefab": "prefabs/obstacles/Rope.json",
            "transform": {"position": [x, 0, z]}})
        self.decor.append(mesh(self.unique("RopePost"), "Cube", hex_color("#6B4A2B"), (x, 1.85, z - 0.75),
                               (0.18, 3.7, 0.18)))
        self.decor.append(mesh(self.unique("RopePost"), "Cube", hex_color("#6B4A2B"), (x, 1.85, z + 0.75),
                               (0.18, 3.7, 0.18)))

    def expect(self, lane_at):
        """The power a run reaches, by the lane it holds at each z: (won, power, where it ended)."""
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
            elif kind == "enemy":
                if value > power:
                    return False, power, z
                power += value
        return True, power, self.length

    def lane_at(self, z):
        lane = "C"
        for arrive, target in self.path:
            if arrive <= z:
                lane = target
        return lane

    def go(self, z, lane):
        """The careful player is in `lane` by track position z."""
        self.path.append((z, lane))

    # Decorations with the motion helpers --------------------------------------------------------------------------

    def pinwheel(self, z, side):
        x = -4.6 if side == "L" else 4.6
        accent = self.palette["accent"]
        blades = [mesh(f"Blade{i}", "Cube", accent if i % 2 == 0 else hex_color("#FFFFFF"),
                       (0, 0, 0), (0.25, 1.6, 0.08), (0, 0, 45 * i)) for i in range(4)]
        self.decor.append({
            "name": self.unique("Pinwheel"), "transform": {"position": [x, 0, z]},
            "children": [
                mesh("Pole", "Cylinder", hex_color("#E8E8E8"), (0, 1.5, 0), (0.15, 1.5, 0.15)),
                {"name": "Hub", "transform": {"position": [0, 3.0, -0.15]},
                 "components": [{"type": "TransformRotator", "_rotationSpeed": 90 + 15 * (self.number % 4),
                                 "_rotationAxis": [0, 0, 1], "_rotateByStart": True}],
                 "children": blades}]})

    def lamp(self, z, side):
        x = -4.2 if side == "L" else 4.2
        self.decor.append({
            "name": self.unique("Lamp"), "transform": {"position": [x, 0, z]},
            "children": [
                mesh("Post", "Cylinder", hex_color("#3A3F4A"), (0, 1.0, 0), (0.12, 1.0, 0.12)),
                {"name": "Glow", "transform": {"position": [0, 2.15, 0], "scale": [0.5, 0.5, 0.5]},
                 "components": [{"type": "Scaling", "_scalingRatio": 0.65, "_scalingTime": 0.8}],
                 "children": [mesh("Bulb", "Sphere", self.palette["glow"], material="Unlit", shadows=False)]}]})

    def balloon(self, z, side):
        x = -5.2 if side == "L" else 5.2
        self.decor.append({
            "name": self.unique("Balloon"), "transform": {"position": [x, 2.6, z]},
            "children": [{
                "name": "Bob", "transform": {"position": [0, 0, 0]},
                "components": [{"type": "TransformSwing", "_swingAmplitude": 0.45, "_swingSpeed": 0.35,
                                "_swingAtStart": True}],
                "children": [
                    mesh("Ball", "Sphere", self.palette["accent"], (0, 0.5, 0), (0.9, 1.05, 0.9)),
                    mesh("String", "Cylinder", hex_color("#FFFFFF"), (0, -0.45, 0), (0.02, 0.5, 0.02),
                         shadows=False)]}]})

    def scenery(self, every=18):
        kinds = [self.pinwheel, self.lamp, self.balloon]
        z, i = 8.0, 0
        while z < self.length + 6:
            kinds[i % 3](z, "L" if i % 2 == 0 else "R")
            kinds[(i + 1) % 3](z + every / 2, "R" if i % 2 == 0 else "L")
            z += every
            i += 1

    # The whole file -----------------------------------------------------------------------------------------------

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
        tile = 0
        z = 0.0
        while z < self.length + self.tail - 2:
            children.append(mesh(self.unique("Tile"), "Cube", p["tile"], (0, 0.003, z + 1.5),
                                 (2 * HALF_WIDTH - 1.1, 0.006, 3.0), shadows=False))
            z += 6.0
            tile += 1
        children.append(mesh("Underside", "Cube", p["under"], (0, -4.5, middle), (40, 1, depth + 80), shadows=False))
        return {"name": "Track", "children": children}

    def camera_rig(self):
        follow_player = {"_follow": {"ref": f"{self.name}/Player"}, "_lookAt": {"ref": f"{self.name}/Player"}}
        follow_finish = {"_follow": {"ref": f"{self.name}/Finisher/FinishPoint"},
                         "_lookAt": {"ref": f"{self.name}/Finisher/FinishPoint"}}
        overrides = [{"path": name, "component": "VirtualCamera", "fields": follow_player}
                     for name in ("PlayerCamera", "FightCamera", "BossCamera", "PowerCamera")]
        overrides += [{"path": name, "component": "VirtualCamera", "fields": follow_finish}
                      for name in ("SeraneCamera", "FinalCamera", "SeraneCryCamera")]
        overrides.append({"path": "LookPoint", "component": "Transform",
                          "fields": {"_localPosition": [0, 0, self.length + 10]}})
        return {"name": "CameraRig", "prefab": "prefabs/CameraRig.json", "overrides": overrides}

    def funnel(self):
        """The funnel reports sit beside the level and watch every enemy on the track."""
        enemies = [{"ref": f"{self.name}/Content/{entry['name']}", "component": "EnemyUnit"}
                   for entry in self.content if entry.get("prefab") == "prefabs/Enemy.json"]
        return {"type": "MyFunnelEventHandler", "_enemies": enemies}

    def document(self):
        p = self.palette
        player_fields = {"_playerUnitData": {"SideBorders": [-BORDER, BORDER]}}
        if self.start_power != 5:
            player_fields["_baseUnitData"] = {"StartPowerValue": self.start_power}
        return {
            "name": self.name,
            "components": [{"type": "Level", "_player": {"ref": f"{self.name}/Player", "component": "PlayerUnit"},
                            "_finish": {"ref": f"{self.name}/Finisher/FinishPoint"}},
                           self.funnel()],
            "children": [
                {"name": "Lighting", "components": [{
                    "type": "MyLightningSettings",
                    "_skybox": {"shader": "Sky", "colors": {"_TopColor": p["sky_top"], "_HorizonColor": p["sky_horizon"],
                                                            "_BottomColor": p["sky_bottom"]},
                                "floats": {"_Exponent": p["sky_exponent"]}},
                    "_fogColor": p["fog"]}]},
                {"name": "TextColorizer", "components": [{
                    "type": "LevelTextColorizer", "_highLevelTextColor": [1, 0.3, 0.25, 1],
                    "_lowLevelTextColor": [0.35, 1, 0.4, 1],
                    "_player": {"ref": f"{self.name}/Player", "component": "PlayerUnit"}}]},
                {"name": "Player", "prefab": "prefabs/Player.json",
                 "overrides": [{"path": "", "component": "PlayerUnit", "fields": player_fields}]},
                self.track(),
                {"name": "Content", "children": self.content},
                {"name": "Decorations", "children": self.decor},
                {"name": "Finisher", "prefab": "prefabs/finishers/BaseFinisher.json",
                 "transform": {"position": [0, 0, self.length]},
                 "overrides": [{"path": "", "component": "BaseFinisher",
                                "fields": {"_cameraController": {"ref": f"{self.name}/CameraRig",
                                                                 "component": "CameraController"}}}]},
                self.camera_rig(),
            ]}

    def finale_document(self):
        """The generated track under the finale of the template level file."""
        template = json.loads((ROOT / "assets" / "levels" / f"{self.finale}.json").read_text())
        old = template["name"]
        text = json.dumps(template).replace(f'"{old}/', f'"{self.name}/')
        template = json.loads(text)
        template["name"] = self.name
        kept = {c["name"]: c for c in template["children"]}
        finisher = kept["Finisher"]
        old_z = finisher["transform"]["position"][2]
        ground = next(c for c in kept["Track"]["children"] if c["name"] == "Ground")
        ground_z, ground_depth = ground["transform"]["position"][2], ground["components"][0]["_size"][2]
        self.tail = ground_z + ground_depth / 2 - old_z
        finisher["transform"]["position"][2] = self.length
        if self.boss_power is not None:
            for override in finisher.get("overrides", []):
                if override["path"] == "Boss" and override["component"] == "BossUnit":
                    override["fields"]["_baseUnitData"]["StartPowerValue"] = self.boss_power
        for override in kept["CameraRig"]["overrides"]:
            if override["path"] == "LookPoint":
                position = override["fields"]["_localPosition"]
                position[2] = position[2] - old_z + self.length
        generated = self.document()
        template["components"] = [c for c in template["components"] if c["type"] != "MyFunnelEventHandler"]
        template["components"].append(self.funnel())
        lighting = generated["children"][0]
        children = []
        for child in template["children"]:
            if child["name"] == "Lighting":
                children.append(lighting)
            elif child["name"] == "Track":
                children.append(self.track())
            elif child["name"] == "Content":
                children.append({"name": "Content", "children": self.content})
                children.append({"name": "Decorations", "children": self.decor})
            elif child["name"] != "Decorations":
                children.append(child)
        template["children"] = children
        return template

    def good_path(self):
        lines = [f"# {self.name}: the careful player's drags (tap to play on frames 30 and 32)",
                 "30 down 540 1100", f"{START_FRAME} up 540 1100"]
        x = 0.0
        for z, lane in self.path:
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


PALETTES = [
    # Meadow morning
    {"ground": hex_color("#5D6B8A"), "tile": hex_color("#66759A"), "line": hex_color("#DDE6F5"),
     "border": hex_color("#FF8C2E"), "under": hex_color("#7FB069"), "accent": hex_color("#FF5D73"),
     "glow": hex_color("#FFF3B0"), "sky_top": [0.18, 0.42, 0.85, 1], "sky_horizon": [0.75, 0.88, 1, 1],
     "sky_bottom": [0.55, 0.7, 0.55, 1], "sky_exponent": 0.8, "fog": [0.78, 0.88, 1, 1]},
    # Candy noon
    {"ground": hex_color("#6A5C8F"), "tile": hex_color("#7666A0"), "line": hex_color("#F4E9FF"),
     "border": hex_color("#2EC4B6"), "under": hex_color("#F2A7C3"), "accent": hex_color("#FFD23F"),
     "glow": hex_color("#E0FFF9"), "sky_top": [0.42, 0.3, 0.85, 1], "sky_horizon": [1, 0.82, 0.92, 1],
     "sky_bottom": [0.8, 0.6, 0.75, 1], "sky_exponent": 0.7, "fog": [0.98, 0.84, 0.93, 1]},
    # Desert afternoon
    {"ground": hex_color("#7A5C4F"), "tile": hex_color("#876657"), "line": hex_color("#FFE8C9"),
     "border": hex_color("#3D7DD8"), "under": hex_color("#E0B36A"), "accent": hex_color("#2EC4B6"),
     "glow": hex_color("#FFE2A8"), "sky_top": [0.25, 0.5, 0.9, 1], "sky_horizon": [1, 0.85, 0.6, 1],
     "sky_bottom": [0.85, 0.7, 0.5, 1], "sky_exponent": 0.6, "fog": [1, 0.88, 0.7, 1]},
    # Sunset harbour
    {"ground": hex_color("#4E5470"), "tile": hex_color("#59607E"), "line": hex_color("#FFD9C2"),
     "border": hex_color("#F25F5C"), "under": hex_color("#3F88C5"), "accent": hex_color("#FFE066"),
     "glow": hex_color("#FFB38A"), "sky_top": [0.35, 0.2, 0.55, 1], "sky_horizon": [1, 0.72, 0.5, 1],
     "sky_bottom": [0.45, 0.35, 0.45, 1], "sky_exponent": 0.6, "fog": [0.98, 0.76, 0.6, 1]},
    # Dusk forest
    {"ground": hex_color("#404A5E"), "tile": hex_color("#4A5569"), "line": hex_color("#C9F2D8"),
     "border": hex_color("#A1E44D"), "under": hex_color("#2D5A3D"), "accent": hex_color("#FF7B54"),
     "glow": hex_color("#D4FF8A"), "sky_top": [0.1, 0.15, 0.35, 1], "sky_horizon": [0.55, 0.65, 0.6, 1],
     "sky_bottom": [0.2, 0.3, 0.25, 1], "sky_exponent": 0.9, "fog": [0.5, 0.6, 0.58, 1]},
    # Night neon
    {"ground": hex_color("#2E2F45"), "tile": hex_color("#383A55"), "line": hex_color("#7CF6FF"),
     "border": hex_color("#FF3CAC"), "under": hex_color("#1B1C2E"), "accent": hex_color("#7CF6FF"),
     "glow": hex_color("#FF9DE2"), "sky_top": [0.05, 0.05, 0.18, 1], "sky_horizon": [0.4, 0.2, 0.5, 1],
     "sky_bottom": [0.1, 0.08, 0.2, 1], "sky_exponent": 0.7, "fog": [0.3, 0.18, 0.4, 1]},
]


def level1():
    """Steering and the power rule: coins straight ahead, items to the sides, one saw in the middle, one weak
    enemy."""
    lv = Level(1, 160, PALETTES[0])
    lv.coins(5, "C", 5)
    lv.coins(13, "C", 1, value=3)
    lv.go(20, "R")
    lv.item(24, "R", 3)
    lv.coins(28, "R", 4)
    lv.go(36, "L")
    lv.coins(38, "L", 5)
    lv.saw(52, "C", 10)  # running straight ends here
    lv.item(58, "L", 2)
    lv.go(68, "C")
    lv.coins(72, "C", 5)
    lv.enemy(92, "C", 4, vision=2.4)  # weaker than the 10 the items give; alone, so its sight may be wide
    lv.coins(100, "C", 4)
    lv.item(112, "R", 2)
    lv.item(112, "L", 2)
    lv.go(110, "R")
    lv.coins(122, "R", 5)
    lv.rope(128, "R")
    lv.go(136, "C")
    lv.coins(140, "C", 6, value=2)
    lv.scenery()
    return lv


def level2():
    """The first real choice: the left lane's items beat its enemy; the right lane's enemy is too strong."""
    lv = Level(2, 180, PALETTES[1])
    lv.coins(6, "C", 4)
    lv.item(16, "C", 2)
    lv.go(26, "L")
    lv.item(30, "L", 3)
    lv.item(38, "L", 3)
    lv.item(34, "R", 1)
    lv.saw(44, "C", 12)
    lv.enemy(56, "L", 10)
    lv.enemy(56, "R", 15)
    lv.coins(62, "L", 5)
    lv.go(74, "C")
    lv.item(80, "C", 4)
    lv.coins(84, "C", 5)
    lv.saw_gate(98, ["L", "R"], 6)
    lv.enemy(112, "C", 18)
    lv.coins(116, "C", 4, value=2)
    lv.go(124, "R")
    lv.sliding_saw(132, "R", 2)
    lv.chain(132, "R")
    lv.item(138, "R", 6)
    lv.coins(142, "R", 5)
    lv.rope(150, "L")
    lv.enemy(160, "R", 30)
    lv.go(168, "C")
    lv.scenery()
    return lv


def level3():
    """Sliding saws guard the richer lane; the centre holds a strong enemy."""
    lv = Level(3, 200, PALETTES[2])
    lv.coins(6, "C", 5)
    lv.go(14, "R")
    lv.item(18, "R", 4)
    lv.go(26, "L")
    lv.item(30, "L", 4)
    lv.enemy(44, "C", 14)
    lv.sliding_saw(44, "L", 2)
    lv.chain(44, "L")
    lv.item(52, "L", 7)
    lv.item(52, "R", 1)
    lv.enemy(64, "L", 15)
    lv.enemy(64, "R", 22)
    lv.go(74, "C")
    lv.coins(78, "C", 6)
    lv.item(86, "C", 6)
    lv.saw_gate(96, ["C"], 20)
    lv.go(92, "R")
    lv.item(100, "R", 5)
    lv.enemy(112, "R", 36)
    lv.enemy(112, "L", 20)
    lv.go(106, "L")
    lv.coins(118, "L", 5)
    lv.sliding_saw(128, "C", 3)
    lv.go(136, "C")
    lv.item(142, "C", 10)
    lv.enemy(160, "C", 55)
    lv.go(150, "R")
    lv.coins(160, "R", 6, value=2)
    lv.rope(170, "L")
    lv.enemy(184, "R", 50)
    lv.go(178, "C")
    lv.scenery()
    return lv


def level4():
    """Two long lanes split by a wall of saws in the middle."""
    lv = Level(4, 220, PALETTES[3])
    lv.coins(6, "C", 5)
    lv.item(14, "C", 3)
    lv.go(22, "R")
    lv.item(26, "R", 4)
    lv.enemy(38, "R", 12)
    lv.item(26, "L", 6)
    lv.enemy(38, "L", 20)
    for z in (34, 50, 66):
        lv.saw(z, "C", 25)
    lv.sliding_saw(48, "R", 3)
    lv.chain(48, "R")
    lv.item(56, "R", 10)
    lv.item(56, "L", 2)
    lv.enemy(70, "R", 28)
    lv.enemy(70, "L", 30)
    lv.coins(76, "R", 5)
    lv.go(84, "C")
    lv.item(90, "C", 5)
    lv.coins(94, "C", 5, value=2)
    lv.enemy(110, "C", 60)
    lv.go(104, "L")
    lv.item(114, "L", 10)
    lv.enemy(126, "L", 40)
    lv.rope(132, "R")
    lv.go(140, "C")
    lv.sliding_saw(150, "C", 4)
    lv.item(158, "C", 12)
    lv.saw_gate(172, ["C"], 30)
    lv.go(168, "L")
    lv.enemy(186, "L", 80)
    lv.enemy(186, "R", 65)
    lv.go(180, "R")
    lv.coins(192, "R", 6, value=3)
    lv.go(204, "C")
    lv.scenery()
    return lv


def level5():
    """Weave: each stretch rewards a different lane, and the wrong one is guarded by a stronger enemy."""
    lv = Level(5, 240, PALETTES[4])
    lv.coins(6, "C", 5)
    lv.go(14, "L")
    lv.item(18, "L", 5)
    lv.sliding_saw(28, "L", 3)
    lv.enemy(30, "C", 16)
    lv.item(34, "L", 8)
    lv.go(42, "R")
    lv.item(48, "R", 6)
    lv.enemy(58, "R", 18)
    lv.enemy(58, "L", 30)
    lv.saw(56, "C", 20)
    lv.chain(62, "R")
    lv.go(70, "C")
    lv.item(76, "C", 8)
    lv.coins(80, "C", 6)
    lv.enemy(94, "C", 45)
    lv.go(88, "L")
    lv.sliding_saw(96, "L", 4)
    lv.item(102, "L", 8)
    lv.enemy(114, "L", 36)
    lv.enemy(114, "R", 50)
    lv.rope(120, "R")
    lv.go(126, "R")
    lv.item(132, "R", 10)
    lv.saw(140, "C", 40)
    lv.saw(146, "L", 30)
    lv.enemy(156, "R", 70)
    lv.coins(162, "R", 6, value=2)
    lv.go(170, "C")
    lv.item(176, "C", 12)
    lv.sliding_saw(188, "C", 5)
    lv.enemy(200, "C", 160)
    lv.go(194, "L")
    lv.enemy(212, "L", 100)
    lv.coins(216, "L", 6, value=3)
    lv.go(226, "C")
    lv.scenery()
    return lv


def level6():
    """The long gauntlet: sliding saws on both sides, strong enemies everywhere but one lane at a time."""
    lv = Level(6, 260, PALETTES[5])
    lv.coins(6, "C", 5)
    lv.item(14, "C", 4)
    lv.go(22, "R")
    lv.item(26, "R", 11)
    lv.sliding_saw(34, "R", 3)
    lv.chain(34, "R")
    lv.saw(34, "C", 15)
    lv.enemy(42, "R", 14)
    lv.enemy(42, "L", 20)
    lv.go(52, "L")
    lv.item(56, "L", 12)
    lv.sliding_saw(66, "L", 4)
    lv.chain(66, "L")
    lv.enemy(74, "L", 30)
    lv.enemy(74, "C", 40)
    lv.enemy(74, "R", 45)
    lv.go(82, "C")
    lv.item(88, "C", 10)
    lv.coins(92, "C", 6, value=2)
    lv.saw_gate(104, ["C"], 40)
    lv.go(100, "R")
    lv.item(108, "R", 10)
    lv.enemy(120, "R", 60)
    lv.enemy(120, "L", 80)
    lv.rope(126, "L")
    lv.go(132, "C")
    lv.sliding_saw(140, "C", 5)
    lv.item(146, "C", 15)
    lv.saw_gate(160, ["C", "R"], 50)
    lv.go(156, "L")
    lv.enemy(172, "L", 100)
    lv.enemy(172, "R", 140)
    lv.go(182, "R")
    lv.item(188, "R", 20)
    lv.sliding_saw(200, "R", 6)
    lv.enemy(212, "R", 150)
    lv.enemy(212, "C", 200)
    lv.coins(218, "R", 6, value=3)
    lv.go(228, "C")
    lv.enemy(244, "C", 220)
    lv.scenery()
    return lv


def level7():
    """Chains and sliding saws on both edges; the centre pays only for the brave."""
    lv = Level(7, 250, PALETTES[0])
    lv.coins(6, "C", 5)
    lv.item(14, "C", 5)
    lv.go(22, "L")
    lv.item(26, "L", 16)
    lv.sliding_saw(36, "L", 3)
    lv.chain(36, "L")
    lv.saw(36, "C", 20)
    lv.enemy(46, "L", 18)
    lv.enemy(46, "R", 30)
    lv.go(56, "C")
    lv.item(62, "C", 10)
    lv.coins(66, "C", 6, value=2)
    lv.enemy(80, "C", 45)
    lv.go(74, "R")
    lv.item(84, "R", 12)
    lv.sliding_saw(96, "R", 5)
    lv.chain(96, "R")
    lv.enemy(108, "R", 50)
    lv.enemy(108, "L", 120)
    lv.go(118, "C")
    lv.item(124, "C", 20)
    lv.saw_gate(138, ["C"], 80)
    lv.go(132, "L")
    lv.enemy(150, "L", 110)
    lv.enemy(150, "R", 200)
    lv.rope(156, "R")
    lv.go(162, "C")
    lv.item(168, "C", 25)
    lv.sliding_saw(182, "C", 8)
    lv.enemy(196, "C", 260)
    lv.go(190, "R")
    lv.enemy(206, "R", 230)
    lv.coins(212, "R", 6, value=3)
    lv.go(226, "C")
    lv.enemy(238, "C", 420)
    lv.scenery()
    return lv


def level8():
    """Stronger everywhere: the weak lane changes every stretch and saw gates close the others."""
    lv = Level(8, 265, PALETTES[2])
    lv.coins(6, "C", 5)
    lv.item(12, "C", 6)
    lv.go(20, "R")
    lv.item(24, "R", 10)
    lv.saw_gate(34, ["C", "L"], 30)
    lv.enemy(42, "R", 20)
    lv.go(52, "L")
    lv.item(58, "L", 14)
    lv.sliding_saw(68, "L", 4)
    lv.chain(68, "L")
    lv.enemy(78, "L", 40)
    lv.enemy(78, "C", 70)
    lv.enemy(78, "R", 90)
    lv.go(88, "C")
    lv.item(94, "C", 20)
    lv.coins(98, "C", 6, value=2)
    lv.saw_gate(110, ["C", "R"], 100)
    lv.go(104, "L")
    lv.enemy(122, "L", 100)
    lv.enemy(122, "R", 180)
    lv.rope(128, "R")
    lv.go(136, "R")
    lv.item(142, "R", 25)
    lv.sliding_saw(154, "R", 6)
    lv.enemy(166, "R", 190)
    lv.enemy(166, "C", 320)
    lv.go(176, "C")
    lv.item(182, "C", 30)
    lv.saw_gate(196, ["C"], 200)
    lv.go(190, "L")
    lv.enemy(208, "L", 380)
    lv.enemy(208, "R", 600)
    lv.coins(214, "L", 6, value=3)
    lv.go(226, "C")
    lv.enemy(244, "C", 700)
    lv.scenery()
    return lv


def level9():
    """The last long run: every lane strong, the path threads weaker enemies through saw gates."""
    lv = Level(9, 280, PALETTES[5])
    lv.coins(6, "C", 5)
    lv.item(12, "C", 8)
    lv.go(20, "L")
    lv.item(24, "L", 12)
    lv.saw_gate(34, ["C", "R"], 40)
    lv.enemy(42, "L", 22)
    lv.go(52, "R")
    lv.item(58, "R", 18)
    lv.sliding_saw(68, "R", 5)
    lv.chain(68, "R")
    lv.enemy(78, "R", 50)
    lv.enemy(78, "C", 90)
    lv.enemy(78, "L", 120)
    lv.go(88, "C")
    lv.item(94, "C", 25)
    lv.saw_gate(108, ["C", "L"], 150)
    lv.go(102, "R")
    lv.enemy(120, "R", 130)
    lv.enemy(120, "L", 260)
    lv.rope(126, "L")
    lv.go(134, "L")
    lv.item(140, "L", 30)
    lv.sliding_saw(152, "L", 8)
    lv.enemy(164, "L", 250)
    lv.enemy(164, "C", 420)
    lv.go(174, "C")
    lv.item(180, "C", 40)
    lv.saw_gate(194, ["C", "L"], 300)
    lv.go(188, "R")
    lv.enemy(206, "R", 500)
    lv.enemy(206, "L", 900)
    lv.coins(212, "R", 6, value=3)
    lv.go(222, "C")
    lv.sliding_saw(234, "C", 10)
    lv.enemy(250, "C", 1000)
    lv.go(244, "C")
    lv.scenery()
    return lv


def finale_level(name, template, palette, length, rising, boss_power=None):
    """A boss or story finale after a track whose careful path keeps to the left lane from the start: the middle
    ends on a saw before the finale, the right lane on a stronger enemy."""
    lv = Level(rising, length, palette, name=name, finale=template, boss_power=boss_power)
    lv.go(8, "L")
    lv.coins(4, "C", 4)
    power = lv.start_power
    z = 16
    step = 0
    while z < length - 40:
        gain = 3 + rising + 2 * step
        lv.item(z, "L", gain)
        lv.coins(z + 4, "L", 4, value=1 + step // 3)
        power += gain
        enemy = max(2, power // 2)
        lv.enemy(z + 14, "L", enemy)
        power += enemy
        lv.enemy(z + 14, "R", power * 2 + 10)
        lv.item(z + 6, "C", 1 + step)
        lv.coins(z + 8, "R", 3, value=2)
        z += 26
        step += 1
    lv.saw(length - 20, "C", 10 * power)
    lv.saw(length - 20, "R", 10 * power)
    lv.coins(length - 14, "L", 5, value=2)
    lv.scenery()
    return lv


FINALES = [
    lambda: finale_level("BossLevel", "BossLevel", PALETTES[3], 165, 3, boss_power=20),
    lambda: finale_level("FlirtingLevel", "FlirtingLevel", PALETTES[1], 170, 4),
    lambda: finale_level("BossLevel2", "BossLevel", PALETTES[4], 185, 6, boss_power=35),
    lambda: finale_level("CaptiveLevel", "CaptiveLevel", PALETTES[2], 190, 7),
    lambda: finale_level("BossLevel3", "BossLevel", PALETTES[5], 205, 9, boss_power=60),
    lambda: finale_level("CompanionLevel", "CompanionLevel", PALETTES[0], 210, 10),
    lambda: finale_level("BossLevel4", "BossLevel", PALETTES[3], 225, 12, boss_power=90),
]


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9]


def main():
    paths = ROOT / "tests" / "e2e" / "paths"
    paths.mkdir(parents=True, exist_ok=True)
    for make in LEVELS:
        lv = make()
        good = lv.expect(lv.lane_at)
        straight = lv.expect(lambda z: "C")
        print(f"{lv.name}: careful path {good}, straight {straight}")
        if not good[0] or straight[0]:
            raise SystemExit(f"{lv.name} is not balanced")
        text = json.dumps(lv.document(), indent=1)
        (ROOT / "assets" / "levels" / f"{lv.name}.json").write_text(text + "\n")
        (paths / f"{lv.name}.txt").write_text(lv.good_path())
    # Finales read their finisher from their own file (new boss levels from BossLevel's), so BossLevel comes first.
    for make in FINALES:
        lv = make()
        good = lv.expect(lv.lane_at)
        straight = lv.expect(lambda z: "C")
        right = lv.expect(lambda z: "R")
        print(f"{lv.name}: careful path {good}, straight {straight}, right {right}")
        if not good[0] or straight[0] or right[0]:
            raise SystemExit(f"{lv.name} is not balanced")
        text = json.dumps(lv.finale_document(), indent=1)
        (ROOT / "assets" / "levels" / f"{lv.name}.json").write_text(text + "\n")
        (paths / f"{lv.name}.txt").write_text(lv.good_path())
    print(f"wrote {len(LEVELS) + len(FINALES)} levels")


if __name__ == "__main__":
    main()
