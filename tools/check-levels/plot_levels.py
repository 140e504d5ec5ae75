#!/usr/bin/env python3
"""Draws the level checker's population run: python3 plot_levels.py DATA.json OUT.png

DATA.json is what `check-levels --players N --plot OUT.png` writes. On top, the funnel: the share of players that
pass each level, bosses and stories marked. Below, one small chart a level: the careful path's power along the
track against each enemy's power and the boss's at the finish.
"""
import json
import math
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

COLOURS = {"plain": "#4c8bd6", "boss": "#d6504c", "story": "#e0a030"}
COLUMNS = 8


def main(data_file, out_file):
    with open(data_file) as f:
        data = json.load(f)
    levels = data["levels"]
    rows = math.ceil(len(levels) / COLUMNS)
    figure = plt.figure(figsize=(16, 4.5 + 1.9 * rows))
    grid = figure.add_gridspec(1 + rows, COLUMNS, height_ratios=[2.6] + [1] * rows, hspace=0.65, wspace=0.3)

    funnel = figure.add_subplot(grid[0, :])
    numbers = [level["index"] + 1 for level in levels]
    rates = [100 * level["passRate"] for level in levels]
    funnel.plot(numbers, rates, color="#888888", linewidth=1, zorder=1)
    for kind, colour in COLOURS.items():
        picked = [(n, r) for n, r, level in zip(numbers, rates, levels) if level["finisher"] == kind]
        if picked:
            funnel.scatter(*zip(*picked), color=colour, s=46 if kind != "plain" else 22, zorder=2,
                           marker="v" if kind != "plain" else "o", label=kind)
    funnel.axhline(40, color="#cccccc", linestyle="--", linewidth=0.8)
    funnel.set_ylim(0, 105)
    funnel.set_xlim(0.5, len(levels) + 0.5)
    funnel.set_xticks(numbers)
    funnel.tick_params(axis="x", labelsize=7)
    funnel.set_xlabel("level")
    funnel.set_ylabel("predicted pass rate, %")
    funnel.set_title(f"Predicted pass rate per level ({data['players']} imperfect players)")
    funnel.legend(loc="lower left", fontsize=8)

    for i, level in enumerate(levels):
        chart = figure.add_subplot(grid[1 + i // COLUMNS, i % COLUMNS])
        along = level["powerAlong"]
        if along:
            chart.plot([p[0] for p in along], [p[1] for p in along], color="#2a9d55", linewidth=1.2)
        enemies = level["enemies"]
        if enemies:
            chart.scatter([e[0] for e in enemies], [e[1] for e in enemies], color="#555555", s=8, marker="x")
        if level["bossPower"] is not None:
            chart.scatter([level["finishZ"]], [level["bossPower"]], color=COLOURS["boss"], s=30, marker="v")
        chart.set_title(f"{level['index'] + 1} {level['finisher']} {round(100 * level['passRate'])}%", fontsize=7)
        chart.tick_params(labelsize=5)
    figure.text(0.5, 0.005, "small charts: careful path's power (line) against enemies (x) and the boss (triangle) "
                "along the track (z, metres)", ha="center", fontsize=8)
    figure.savefig(out_file, dpi=80, bbox_inches="tight")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: plot_levels.py DATA.json OUT.png")
    main(sys.argv[1], sys.argv[2])
