#!/usr/bin/env python3
"""Draws one level from above: python3 map_level.py DATA.json OUT.png

DATA.json is what `tobble-rush --check-levels --level NAME --map OUT.png` writes. Left, the track seen from above,
metres along it going up and the three lanes across: Tobble items (+power), coins, saws (-cut), enemies with
their power (filled red: the bot fought it, hollow grey: it kept clear) and their sight, the finish and the boss,
and the bot's path. Right, on the same metres, the bot's power along the track against each enemy's and the boss's.
"""
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.patches as patches  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402

LANES = {"L": -1.6, "C": 0.0, "R": 1.6}
FOUGHT = "#d6504c"
DODGED = "#8a8a8a"
ITEM = "#3aa655"
SAW = "#f08c1e"
COIN = "#e8c020"
PATH = "#2f6fd0"


def number(value):
    return f"{value:g}" if isinstance(value, (int, float)) else str(value)


def draw_track(axes, level):
    left, right = level.get("borders", [-2.2, 2.2])
    finish = level["finishZ"]
    top = finish + 12
    axes.add_patch(patches.Rectangle((left - 0.5, -2), right - left + 1, top + 2, color="#eef0f5", zorder=0))
    for x in (-0.8, 0.8):
        axes.plot([x, x], [-2, top], color="#c8ccd8", lw=1, zorder=1)
    for enemy in level.get("enemies", []):
        min_x, max_x, min_z, max_z = enemy["sight"]
        colour = FOUGHT if enemy["fought"] else DODGED
        axes.add_patch(patches.Rectangle((min_x, min_z), max_x - min_x, max_z - min_z, color=colour, alpha=0.12,
                                         zorder=2))
    for saw in level.get("saws", []):
        if saw["moving"]:
            axes.plot([saw["left"], saw["right"]], [saw["z"], saw["z"]], color=SAW, lw=2, ls=":", zorder=3)
        axes.plot([saw["x"] - saw["halfWidth"], saw["x"] + saw["halfWidth"]], [saw["z"], saw["z"]], color=SAW, lw=5,
                  solid_capstyle="butt", zorder=4)
        axes.annotate(f"-{number(saw['cut'])}", (saw["x"] + saw["halfWidth"], saw["z"]), xytext=(3, -3),
                      textcoords="offset points", fontsize=7, color=SAW, zorder=6)
    coins = [item for item in level.get("items", []) if item["coins"]]
    axes.scatter([c["x"] for c in coins], [c["z"] for c in coins], s=6, color=COIN, zorder=4)
    for item in (i for i in level.get("items", []) if not i["coins"]):
        axes.scatter([item["x"]], [item["z"]], s=45, marker="D", color=ITEM, zorder=5)
        axes.annotate(f"+{number(item['power'])}", (item["x"], item["z"]), xytext=(5, -3), textcoords="offset points",
                      fontsize=7, color=ITEM, zorder=6)
    for enemy in level.get("enemies", []):
        fought = enemy["fought"]
        axes.scatter([enemy["x"]], [enemy["z"]], s=70, marker="o", zorder=5,
                     facecolor=FOUGHT if fought else "white", edgecolor=FOUGHT if fought else DODGED)
        text = number(enemy["power"])
        if fought and enemy.get("botPower") is not None:
            text = f"{number(enemy['botPower'])} vs {text}"
        axes.annotate(text, (enemy["x"], enemy["z"]), xytext=(6, 2), textcoords="offset points", fontsize=7,
                      color=FOUGHT if fought else DODGED, zorder=6)
    axes.axhline(finish, color="black", lw=1.5, ls="--", zorder=3)
    label = f"finish ({level['finisher']})"
    if level.get("bossPower") is not None:
        label += f", boss {number(level['bossPower'])}"
    axes.annotate(label, (left - 0.4, finish), xytext=(0, 3), textcoords="offset points", fontsize=8)
    path = level.get("path", [])
    axes.plot([p[1] for p in path], [p[0] for p in path], color=PATH, lw=1.8, zorder=7, label="bot's path")
    axes.set_xlim(left - 0.6, right + 1.4)
    axes.set_ylim(-2, top)
    axes.set_xticks(list(LANES.values()), list(LANES.keys()))
    axes.set_ylabel("metres from the start")
    axes.legend(loc="lower right", fontsize=7)


def draw_power(axes, level):
    along = level.get("powerAlong", [])
    axes.plot([p[1] for p in along], [p[0] for p in along], color=PATH, lw=1.8, label="bot's power")
    for enemy in level.get("enemies", []):
        fought = enemy["fought"]
        axes.scatter([enemy["power"]], [enemy["z"]], s=30, zorder=4, facecolor=FOUGHT if fought else "white",
                     edgecolor=FOUGHT if fought else DODGED)
    if level.get("bossPower") is not None:
        axes.scatter([level["bossPower"]], [level["finishZ"]], s=90, marker="*", color=FOUGHT, zorder=5, label="boss")
    axes.axhline(level["finishZ"], color="black", lw=1.5, ls="--")
    axes.set_xlabel("power")
    axes.grid(alpha=0.3)
    axes.legend(loc="lower right", fontsize=7)


def main(data_file, out_file):
    with open(data_file) as f:
        level = json.load(f)
    height = max(8.0, min(24.0, level["finishZ"] / 12.0))
    figure, (track, power) = plt.subplots(1, 2, figsize=(9, height), sharey=True,
                                          gridspec_kw={"width_ratios": [1.3, 1], "wspace": 0.08})
    verdict = "PASS" if level["passes"] else "FAIL (" + ", ".join(level["failures"]) + ")"
    figure.suptitle(f"{level['index']}  {level['name']}: bot {level['result']}, {verdict}", fontsize=11)
    draw_track(track, level)
    draw_power(power, level)
    figure.savefig(out_file, dpi=80, bbox_inches="tight")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
