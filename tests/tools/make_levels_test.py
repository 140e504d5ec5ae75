#!/usr/bin/env python3
"""The level generator: its messages for a bad source, its balance rules, and shipped files that match the data."""

import contextlib
import io
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "levels"))
import make_levels  # noqa: E402

HEAD = """palette p
  ground #101010
  tile #202020
  line #303030
  border #404040
  under #505050
  accent #606060
  glow #707070
  sky_top 0.1 0.2 0.3 1
  sky_horizon 0.1 0.2 0.3 1
  sky_bottom 0.1 0.2 0.3 1
  sky_exponent 0.7
  fog 0.1 0.2 0.3 1
look grunt
  body #D64545
boss_look b
  body #222222
"""
# Two forgiving levels first, so the level under test is the third: running straight must lose there.
FORGIVING = """level First
  palette p
  length 40
  20 C item 1
level Second
  palette p
  length 40
  20 C item 1
"""


def build(text):
    with tempfile.TemporaryDirectory() as folder:
        source = pathlib.Path(folder) / "levels.txt"
        source.write_text(HEAD + FORGIVING + text)
        with contextlib.redirect_stdout(io.StringIO()):
            return make_levels.build(source, write=False)


class SourceErrorTest(unittest.TestCase):
    CASES = [
        ("  20 X item 3", 'levels.txt:29: Third: unknown lane "X" in "X" (choices: L, C, R)'),
        ("  20 L itme 3", 'levels.txt:29: Third: unknown row kind "itme" (choices: chain, coins, enemy, go, item, '
                          'rope, saw, slide)'),
        ("  20 L enemy 3 sihgt 2", 'levels.txt:29: Third: unknown option "sihgt" (choices: sight, look)'),
        ("  20 L enemy 3 look elf", 'levels.txt:29: Third: unknown look "elf" (choices: grunt)'),
        ("  20 C chain", "levels.txt:29: Third: a chain runs along an edge: lane L or R"),
        ("  20 L item", "levels.txt:29: Third: missing power"),
    ]

    def test_a_bad_row_names_the_file_line_level_and_choices(self):
        for row, message in self.CASES:
            with self.subTest(row=row):
                with self.assertRaises(make_levels.SourceError) as caught:
                    build(f"level Third\n  palette p\n  length 60\n{row}\n")
                self.assertEqual(str(caught.exception), message)

    def test_a_bad_setting_names_its_line_and_choices(self):
        with self.assertRaises(make_levels.SourceError) as caught:
            build("level Third\n  palette p\n  finale bos\n  length 60\n")
        self.assertEqual(str(caught.exception), 'levels.txt:28: Third: unknown finale "bos" '
                                                '(choices: plain, boss, flirting, captive, companion)')


class PlacementTest(unittest.TestCase):
    # An enemy in a still saw, in the reach of a sliding one, and one just clear of a saw.
    CASES = [
        ("  30 C saw 50\n  30.5 C enemy 1\n", "levels.txt:32: Third: an enemy at z 30.5 stands in the saw of line 31"),
        ("  30 L slide 1 reach 1.2\n  29 C enemy 1\n", "levels.txt:32: Third: an enemy at z 29 stands in the saw of line 31"),
        ("  30 C saw 50\n  31.2 C enemy 1\n", None),
        ("  30 R saw 50\n  30 C enemy 50\n", None),
    ]

    def test_no_enemy_is_placed_in_a_saw(self):
        for rows, message in self.CASES:
            with self.subTest(rows=rows):
                text = f"level Third\n  palette p\n  length 60\n  16 L go\n  20 L item 3\n{rows}"
                if message is None:
                    build(text)
                    continue
                with self.assertRaises(make_levels.SourceError) as caught:
                    build(text)
                self.assertTrue(str(caught.exception).startswith(message), str(caught.exception))


class RefusalTest(unittest.TestCase):
    def test_every_malformed_level_is_named_before_anything_is_printed_or_written(self):
        with tempfile.TemporaryDirectory() as folder:
            source = pathlib.Path(folder) / "levels.txt"
            source.write_text(HEAD + FORGIVING + "level Third\n  palette p\n  length 60\n  20 M item 3\n"
                              "level Fourth\n  palette p\n  length 60\n  20 L enemy many\n")
            run = subprocess.run([sys.executable, str(ROOT / "tools" / "levels" / "make_levels.py"), "--source",
                                  str(source)], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, "")
        self.assertEqual(run.stderr.splitlines(), [
            'make_levels: REFUSED, nothing written: levels.txt:29: Third: unknown lane "M" in "M" (choices: L, C, R)',
            "make_levels: REFUSED, nothing written: levels.txt:33: Fourth: cannot read it "
            "(invalid literal for int() with base 10: 'many')"])


class LookRefusalTest(unittest.TestCase):
    def test_a_bad_look_part_is_refused_before_anything_is_written(self):
        with self.assertRaises(make_levels.SourceError) as caught:
            build("look elf\n  bdy #000000\n")
        self.assertEqual(str(caught.exception),
                         'levels.txt:26: elf: unknown look part "bdy" (choices: body, legs, hands, feet, head, scale, upto)')


class BalanceRuleTest(unittest.TestCase):
    """The power model's problems are warnings kept on the level: the checker's bot judges."""

    def problems(self, text):
        return "\n".join(build(text)[-1].problems)

    def test_from_the_third_level_running_straight_must_lose(self):
        self.assertIn("Third: running straight wins", self.problems(
            "level Third\n  palette p\n  length 60\n  20 C item 3\n"))
        steered = "level Third\n  palette p\n  length 60\n  16 L go\n  20 L item 3\n  30 C saw 50\n"
        self.assertIn("Third: holding lane L wins", self.problems(steered))
        # Saws in both outer lanes ahead: only a second change back to the middle wins.
        self.assertEqual(self.problems(steered + "  36 C go\n  44 L saw 50\n  44 R saw 50\n"), "")

    BOSS = """level Third
  palette p
  finale boss
  boss {boss}
  boss_look b
  contest start 0.2 tap 0.2 drain 0.0133
  length 80
  16 L go{key}
  20 L item 6
  20 R item 1
  30 C saw 50
  36 L enemy 10
  36 R enemy 60
  40 C go
  44 L saw 50
  44 R saw 50
"""

    def test_a_boss_wants_the_careful_path_ten_to_forty_percent_stronger(self):
        # The careful path: 5 + 6 + 10 = 21.
        self.assertEqual(self.problems(self.BOSS.format(boss=17, key=" key")), "")
        self.assertIn("arrives 2.10x the boss's power", self.problems(self.BOSS.format(boss=10, key=" key")))
        self.assertIn("the careful path loses", self.problems(self.BOSS.format(boss=22, key=" key")))

    def test_a_boss_level_marks_key_choices_and_missing_one_must_lose(self):
        self.assertIn("marks its key choices", self.problems(self.BOSS.format(boss=17, key="")))
        # Missing the left lane here keeps the right: 5 + 1 = 6, and the enemy of 60 there wins.
        lenient = self.BOSS.format(boss=17, key=" key").replace("36 R enemy 60", "36 R enemy 5")
        self.assertIn("missing the key choice L at z 16 still wins", self.problems(lenient.replace(
            "  20 R item 1\n", "  20 R item 9\n")))


class DocsTest(unittest.TestCase):
    def test_the_designers_page_is_written_from_the_field_tables(self):
        self.assertEqual((ROOT / "docs" / "levels.md").read_text(), make_levels.docs_text(),
                         "docs/levels.md is not what the tables give: run tools/levels/make_levels.py --docs")
        for kind, row in make_levels.ROWS.items():
            for field in row.positional + row.named + row.flags:
                self.assertIn(f"`{field.name}`", make_levels.docs_text(), kind)

    def test_a_bad_palette_colour_names_the_choices(self):
        with self.assertRaises(make_levels.SourceError) as caught:
            build("palette q\n  grund #000000\n")
        self.assertIn('levels.txt:27: q: unknown palette colour "grund" (choices: ground, tile,', str(caught.exception))


class ShippedFilesTest(unittest.TestCase):
    def test_the_shipped_levels_are_the_ones_the_data_builds(self):
        with contextlib.redirect_stdout(io.StringIO()):
            levels = make_levels.build(make_levels.HERE / "levels.txt", write=False)
        self.assertGreaterEqual(len(levels), 40)
        listed = json.loads((ROOT / "assets" / "config" / "LevelTemplatesContainer.json").read_text())
        self.assertEqual([entry["asset"] for entry in listed["levels"]],
                         [f"levels/{level.name}.json" for level in levels])
        for level in levels:
            shipped = json.loads((ROOT / "assets" / "levels" / f"{level.name}.json").read_text())
            self.assertEqual(shipped, json.loads(json.dumps(level.document())),
                             f"{level.name}.json is not what levels.txt builds: run tools/levels/make_levels.py")


if __name__ == "__main__":
    unittest.main()
