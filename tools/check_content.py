#!/usr/bin/env python3
"""Consistency check of the shipped master tables (data/Master/**).

Reads every table exactly as the game's table loader does (trim, drop CR, split at LF, header,
cells split at commas, lines with one cell skipped, lines with the wrong cell count skipped with
a warning) and then checks that the tables fit the rules of the game: ids, references between
tables, the story milestones, the tutorial stories, the random-draw tables and the shop chain.

    python3 tools/check_content.py [--data DIR] [--pictures]

Prints every problem as "file: problem" and exits 1 when there is any error or warning.
--pictures also lists the picture names the tables make the game ask for.
"""

import argparse
import os
import re
import sys

INT, FLOAT, TEXT = "int", "float", "text"

# Fields of each record type, with their types (columns may come in any order).
RECORD = {
    "ArmMaster": {"arm_id": INT, "title": TEXT, "attack": INT, "weakType": INT, "weakValue": FLOAT,
                  "rarity": TEXT, "description": TEXT},
    "GachaMaster": {"weapon_id": INT, "weapon_name": TEXT, "weight": INT, "gacha_level": INT},
    "EnemyMaster": {"id": INT, "rank": INT, "name": TEXT, "desc": TEXT},
    "StageMaster": dict({"stage_id": INT, "title": TEXT, "world_title": TEXT, "difficult": INT,
                         "stageCoin": INT, "battleCoinRate": INT, "description": TEXT, "bg": INT, "bgm": INT},
                        **{f"weakType{k}": INT for k in range(1, 6)},
                        **{f"weakTypeRate{k}": INT for k in range(1, 6)}),
    "StrategyMaster": {"strategy_id": INT, "title": TEXT, "text": TEXT, "effectType": INT, "value": INT,
                       "description": TEXT, "cost": INT, "level": INT},
    "WorldMaster": {"world_id": INT, "title": TEXT, "frame_x": INT, "frame_y": INT, "star": INT, "people": INT},
    "TalkMaster": {"stage_id": INT, "character_id": INT, "face_id": INT, "text": TEXT},
    "StoryManagerMaster": {"story_manager_id": INT, "title": TEXT, "subtitle": TEXT, "bg": INT},
    "StoryMaster": {"story_id": INT, "story_manager_id": INT, "name_type": INT, "name": TEXT, "text": TEXT,
                    "character_1": INT, "effect_1": INT, "c1": INT, "cname1": TEXT, "cface1": INT,
                    "character_2": INT, "effect_2": INT, "c2": INT, "cname2": TEXT, "cface2": INT,
                    "scene_effect": INT, "sound_effect": INT},
    "BattleLogMaster": {"id": INT, "isFirst": INT, "next_id": INT, "character_id": INT, "description": TEXT,
                        "hit": INT},
    "ShopStrategyMaster": {"item_id": INT, "item_type": INT, "strategy_id": INT, "cost": INT, "rank": INT,
                           "star": INT},
    "ShopItemMaster": {"item_id": INT, "item_type": INT, "name": TEXT, "description": TEXT, "cost": INT,
                       "rank": INT, "star": INT},
    "ShopSpecialMaster": {"item_id": INT, "item_type": INT, "story_id": INT, "name": TEXT,
                          "description": TEXT, "cost": INT, "rank": INT, "star": INT},
}

INT_RE = re.compile(r"^\s*[+-]?\d+\s*$")
FLOAT_RE = re.compile(r"^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$")

PLAYABLE_REGIONS = range(1, 5)
MILESTONES = {10204: 104, 10404: 105, 20304: 106, 20703: 107, 30304: 108, 30505: 109,
              40205: 110, 40305: 111, 40505: 112, 40705: 113}
START_STRATEGIES = [101, 201, 301, 401, 501, 601, 701]
SPECIAL_EFFECTS = [3001, 3002, 4001, 4002, 5001, 6001, 6002, 7001, 7002, 7003]
PORTRAIT = {1: "pelka", 2: "milte", 3: "suzune", 4: "nekoko", 5: "rokuna", 6: "pitan"}
TALK_ICON = {1: "pelka", 2: "milte", 3: "suzune", 4: "nekoko", 5: "rokona", 6: "pitan", 7: ""}


class TableError(Exception):
    pass


class Checker:
    def __init__(self, data_dir):
        self.master = os.path.join(data_dir, "Master")
        self.problems = []

    def problem(self, where, text):
        self.problems.append(f"{where}: {text}")

    # -- loading, as the game's loader reads a table ------------------------------------------

    def load(self, rel_path, record):
        """Returns the records of a table as dicts (typed), or raises TableError."""
        fields = RECORD[record]
        path = os.path.join(self.master, rel_path + ".csv")
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except OSError:
            raise TableError(f"{rel_path}: missing file")
        text = text.strip().replace("\r", "") + "\n"
        lines = text.split("\n")
        header = lines[0].split(",")
        for name in header:
            if name not in fields:
                raise TableError(f"{rel_path}: column {name!r} names no field of {record}")
        for name in fields:
            if name not in header:
                self.problem(rel_path, f"no column {name!r}")
        rows = []
        for number, line in enumerate(lines[1:], start=2):
            cells = line.split(",")
            if len(cells) == 1:
                if line.strip():
                    self.problem(f"{rel_path}:{number}", "line without any comma is skipped")
                continue
            if len(cells) != len(header):
                self.problem(f"{rel_path}:{number}", f"can't load: {line}")
                continue
            row = {}
            for name, cell in zip(header, cells):
                kind = fields[name]
                if kind == INT:
                    if not INT_RE.match(cell):
                        raise TableError(f"{rel_path}:{number}: {name} {cell!r} is not an integer")
                    row[name] = int(cell)
                    if not -2**31 <= row[name] < 2**31:
                        raise TableError(f"{rel_path}:{number}: {name} {cell} does not fit 32 bits")
                elif kind == FLOAT:
                    if not FLOAT_RE.match(cell):
                        raise TableError(f"{rel_path}:{number}: {name} {cell!r} is not a number")
                    row[name] = float(cell)
                else:
                    if cell != cell.strip():
                        self.problem(f"{rel_path}:{number}", f"{name} has white space at its ends")
                    row[name] = cell
            rows.append(row)
        if not rows:
            self.problem(rel_path, "no records")
        return rows

    def exists(self, rel_path):
        return os.path.exists(os.path.join(self.master, rel_path + ".csv"))

    # -- the checks ----------------------------------------------------------------------------

    def run(self):
        try:
            self.check()
        except TableError as e:
            self.problems.append(str(e))
        return self.problems

    def check(self):
        world = self.load("worldmap_master", "WorldMaster")
        stages = {r: self.load(f"StageMaster/stage_master_{r}", "StageMaster") for r in PLAYABLE_REGIONS}
        arms = self.load("arm_master", "ArmMaster")
        gacha = self.load("gacha_master", "GachaMaster")
        enemies = self.load("enemy_master", "EnemyMaster")
        bosses = self.load("boss_enemy_master", "EnemyMaster")
        strategies = self.load("strategy_master", "StrategyMaster")
        managers = self.load("story_manager_master", "StoryManagerMaster")
        shop_strategy = self.load("shop_strategy", "ShopStrategyMaster")
        shop_item = self.load("shop_item", "ShopItemMaster")
        shop_special = self.load("shop_special", "ShopSpecialMaster")

        stage_ids = self.check_stages(stages)
        self.check_world(world, stage_ids)
        self.check_bosses(bosses, stage_ids)
        self.check_talks(stage_ids)
        self.check_enemies(enemies)
        arm_ids = self.check_arms(arms)
        self.check_gacha(gacha, arm_ids)
        strategy_ids = self.check_strategies(strategies)
        story_ids = self.check_stories(managers, shop_special)
        self.check_shop(shop_strategy, shop_item, shop_special, strategy_ids, story_ids)
        for name in ("stage_log_master", "battle_log_master", "rest_log_master"):
            self.check_log(name, self.load(name, "BattleLogMaster"))

    def check_stages(self, stages):
        ids = {}
        for region, rows in stages.items():
            where = f"StageMaster/stage_master_{region}"
            seen = set()
            for r in rows:
                sid = r["stage_id"]
                if sid // 10000 != region:
                    self.problem(where, f"stage {sid} belongs to another region")
                if sid in seen:
                    self.problem(where, f"stage {sid} twice")
                seen.add(sid)
                if r["difficult"] <= 0:
                    self.problem(where, f"stage {sid}: difficult must be positive")
                weak = [(r[f"weakType{k}"], r[f"weakTypeRate{k}"]) for k in range(1, 6)]
                found = [w for w, _ in weak if w]
                if not found:
                    self.problem(where, f"stage {sid} has no weak attribute")
                if len(set(found)) != len(found):
                    self.problem(where, f"stage {sid} names a weak attribute twice")
                for w, rate in weak:
                    if w and not (1 <= w <= 20 and 1 <= rate <= 100):
                        self.problem(where, f"stage {sid}: weak {w} at rate {rate}")
                    if not w and rate:
                        self.problem(where, f"stage {sid}: rate {rate} without a weak attribute")
                if not 1 <= r["bg"] <= 10:
                    self.problem(where, f"stage {sid}: bg {r['bg']} is none of the ten sceneries")
                if r["bgm"] < 1 or r["stageCoin"] < 0 or r["battleCoinRate"] < 0:
                    self.problem(where, f"stage {sid}: bgm, coin or coin rate out of range")
                ids[sid] = r
            by_area = {}
            for sid in sorted(seen):
                by_area.setdefault(sid // 100, []).append(sid % 100)
            for area_id, numbers in by_area.items():
                if numbers != list(range(1, len(numbers) + 1)):
                    self.problem(where, f"area {area_id}: stages are not numbered 1, 2, 3 ...")
                if not 3 <= len(numbers) <= 6:
                    self.problem(where, f"area {area_id}: {len(numbers)} stages (3 to 6 expected)")
            if 1 not in by_area.get(region * 100 + 1, []):
                self.problem(where, "the region has no first stage (area 1, stage 1)")
        for sid in MILESTONES:
            if sid not in ids:
                self.problem("StageMaster", f"story milestone stage {sid} does not exist")
        if 10101 not in ids:
            self.problem("StageMaster", "the first stage 10101 does not exist")
        return ids

    def check_world(self, world, stage_ids):
        where = "worldmap_master"
        areas = {}
        for r in world:
            if r["world_id"] in areas:
                self.problem(where, f"area {r['world_id']} twice")
            areas[r["world_id"]] = r
        regions = {}
        for wid in areas:
            regions.setdefault(wid // 100, []).append(wid % 100)
        if sorted(regions) != list(range(1, 11)):
            self.problem(where, f"regions {sorted(regions)} (1 to 10 expected)")
        for region, numbers in regions.items():
            if sorted(numbers) != list(range(1, len(numbers) + 1)) or len(numbers) > 9:
                self.problem(where, f"region {region}: areas {sorted(numbers)} (1.. at most 9)")
        prefectures = sum(len(regions.get(r, [])) for r in range(2, 10))
        if prefectures != 47:
            self.problem(where, f"{prefectures} prefectures in regions 2 to 9 (47 expected)")
        count = {}
        for sid in stage_ids:
            count[sid // 100] = count.get(sid // 100, 0) + 1
        for area_id in count:
            if area_id not in areas:
                self.problem(where, f"area {area_id} has stages but no row")
        for wid, r in areas.items():
            if wid // 100 in PLAYABLE_REGIONS:
                if wid not in count:
                    self.problem(where, f"area {wid} of a playable region has no stages")
                elif r["star"] != 3 * count[wid]:
                    self.problem(where, f"area {wid}: star {r['star']} is not 3 x {count[wid]} stages")
            if not (-450 <= r["frame_x"] <= 450 and -600 <= r["frame_y"] <= 600):
                self.problem(where, f"area {wid}: position ({r['frame_x']}, {r['frame_y']}) off the map")
            if r["people"] <= 0 or not r["title"]:
                self.problem(where, f"area {wid}: needs a title and people")
        for region, numbers in regions.items():
            pos = [(areas[region * 100 + n]["frame_x"], areas[region * 100 + n]["frame_y"]) for n in numbers]
            for i in range(len(pos)):
                for j in range(i):
                    if abs(pos[i][0] - pos[j][0]) < 100 and abs(pos[i][1] - pos[j][1]) < 100:
                        self.problem(where, f"region {region}: areas {i + 1} and {j + 1} overlap on the map")

    def check_bosses(self, bosses, stage_ids):
        where = "boss_enemy_master"
        boss_area = {}
        for b in bosses:
            if b["id"] not in stage_ids:
                self.problem(where, f"boss {b['id']} names no stage")
            if b["id"] // 100 in boss_area:
                self.problem(where, f"area {b['id'] // 100} has two bosses")
            boss_area[b["id"] // 100] = b["id"]
        last = {}
        for sid in stage_ids:
            last[sid // 100] = max(last.get(sid // 100, 0), sid)
        for area_id, sid in last.items():
            if boss_area.get(area_id) != sid:
                self.problem(where, f"area {area_id} should end with a boss on stage {sid}")
        self.boss_ids = [b["id"] for b in bosses]

    def check_talks(self, stage_ids):
        for area_id in sorted({sid // 100 for sid in stage_ids}):
            rel = f"TalkMaster/stage_talk{area_id}"
            if not self.exists(rel):
                self.problem(rel, "missing: the area's stages have no talk")
                continue
            rows = self.load(rel, "TalkMaster")
            talked = {r["stage_id"] for r in rows}
            for r in rows:
                if r["stage_id"] // 100 != area_id or r["stage_id"] not in stage_ids:
                    self.problem(rel, f"talk for stage {r['stage_id']}, which is not a stage of this area")
                if not 1 <= r["character_id"] <= 6 or r["face_id"] < 1 or not r["text"]:
                    self.problem(rel, f"stage {r['stage_id']}: speaker {r['character_id']}/{r['face_id']}")
            for sid in stage_ids:
                if sid // 100 == area_id and sid not in talked:
                    self.problem(rel, f"stage {sid} has no talk lines")
        self.talk_icons = set()
        for area_id in sorted({sid // 100 for sid in stage_ids}):
            rel = f"TalkMaster/stage_talk{area_id}"
            if self.exists(rel):
                for r in self.load(rel, "TalkMaster"):
                    self.talk_icons.add(f"Talk/{TALK_ICON.get(r['character_id'], '')}_icon_{r['face_id']}")

    def check_enemies(self, enemies):
        where = "enemy_master"
        ids = [e["id"] for e in enemies]
        if len(set(ids)) != len(ids):
            self.problem(where, "an enemy id twice")
        ranks = {e["rank"] for e in enemies}
        for rank in (1, 2, 3):
            if rank not in ranks:
                self.problem(where, f"no enemy of rank {rank}")
        for e in enemies:
            if not 1 <= e["rank"] <= 3 or not e["name"]:
                self.problem(where, f"enemy {e['id']}: rank {e['rank']}")
            if e["id"] in getattr(self, "boss_ids", []):
                self.problem(where, f"enemy {e['id']} shares its id with a boss")
        self.enemy_ids = ids

    def check_arms(self, arms):
        where = "arm_master"
        ids = {}
        titles = set()
        for a in arms:
            aid = a["arm_id"]
            group, kind = aid // 100 - 101, aid % 100
            if aid in ids:
                self.problem(where, f"weapon {aid} twice")
            ids[aid] = a
            if not (0 <= group < 20 and 1 <= kind <= 10):
                self.problem(where, f"weapon {aid}: not (101 + attribute - 1) x 100 + kind")
            elif a["weakType"] != group + 1:
                self.problem(where, f"weapon {aid}: weakType {a['weakType']} is not its group {group + 1}")
            if a["rarity"] not in ("F", "E", "D", "C", "B", "A", "S"):
                self.problem(where, f"weapon {aid}: rarity {a['rarity']!r}")
            if a["attack"] <= 0:
                self.problem(where, f"weapon {aid}: attack {a['attack']}")
            if a["title"] in titles:
                self.problem(where, f"title {a['title']} twice")
            titles.add(a["title"])
        if len(ids) != 200:
            self.problem(where, f"{len(ids)} weapons (200 expected)")
        return ids

    def check_gacha(self, gacha, arm_ids):
        where = "gacha_master"
        levels = {}
        for g in gacha:
            if g["weapon_id"] not in arm_ids:
                self.problem(where, f"weapon {g['weapon_id']} does not exist")
            if not 1 <= g["gacha_level"] <= 3:
                self.problem(where, f"weapon {g['weapon_id']}: pool {g['gacha_level']}")
            levels.setdefault(g["gacha_level"], []).append(g["weapon_id"])
        for level in (1, 2):
            if not levels.get(level):
                self.problem(where, f"draw pool {level} is empty")
        drawable = set(levels.get(1, [])) | set(levels.get(2, []))
        for aid in arm_ids:
            if aid not in drawable:
                self.problem(where, f"weapon {aid} is in no pool a draw reaches")

    def check_strategies(self, strategies):
        where = "strategy_master"
        ids = {}
        for s in strategies:
            sid = s["strategy_id"]
            if sid in ids:
                self.problem(where, f"strategy {sid} twice")
            ids[sid] = s
            family, level = sid // 100, sid % 100
            if not 1 <= level <= 9:
                self.problem(where, f"strategy {sid}: level {level} is not 1 to 9")
            if sid < 2100:
                if s["effectType"] != family or not 1 <= family <= 20:
                    self.problem(where, f"strategy {sid}: effectType {s['effectType']} is not its family")
            elif s["effectType"] <= 20:
                self.problem(where, f"special {sid} has an attribute effect")
            if s["cost"] >= 0:
                self.problem(where, f"strategy {sid}: cost {s['cost']} spends no motivation")
        attribute = [sid for sid in ids if sid < 2100]
        special = [sid for sid in ids if sid >= 2100]
        if sorted(attribute) != sorted(f * 100 + lv for f in range(1, 21) for lv in range(1, 4)):
            self.problem(where, "the attribute strategies are not families 1-20 at levels 1-3")
        if sorted(ids[sid]["effectType"] for sid in special) != SPECIAL_EFFECTS:
            self.problem(where, f"the specials carry effects {sorted(ids[s]['effectType'] for s in special)}")
        order = [s["strategy_id"] for s in strategies]
        if order[:60] != sorted(attribute) or len(order) != 70:
            self.problem(where, "the 60 attribute strategies must come first (the collection pages by row)")
        for f in range(1, 21):
            values = [ids[f * 100 + lv]["value"] for lv in range(1, 4) if f * 100 + lv in ids]
            if values != sorted(values) or len(set(values)) != len(values):
                self.problem(where, f"family {f}: values do not rise with the level")
        for sid in START_STRATEGIES:
            if sid not in ids:
                self.problem(where, f"starting strategy {sid} does not exist")
        return ids

    def check_stories(self, managers, shop_special):
        where = "story_manager_master"
        ids = {}
        for m in managers:
            if m["story_manager_id"] in ids:
                self.problem(where, f"story {m['story_manager_id']} twice")
            ids[m["story_manager_id"]] = m
        wanted = list(range(101, 114)) + list(range(1001, 1013)) + [s["story_id"] for s in shop_special]
        for sid in wanted:
            if sid not in ids:
                self.problem(where, f"story {sid} has no header")
        self.story_pictures = set()
        for sid, m in ids.items():
            rel = f"story_master_{sid}"
            if not self.exists(rel):
                self.problem(rel, "missing: the story has no lines")
                continue
            rows = self.load(rel, "StoryMaster")
            if sid >= 1000 and sid < 2000 and sid != 1012 and rows and not rows[-1]["text"]:
                self.problem(rel, "a short story must not end on an empty line")
            for n, r in enumerate(rows, start=1):
                if r["story_manager_id"] != sid:
                    self.problem(rel, f"line {n} names story {r['story_manager_id']}")
                if not 0 <= r["name_type"] <= 7:
                    self.problem(rel, f"line {n}: name_type {r['name_type']}")
                for k in (1, 2):
                    code, effect = r[f"character_{k}"], r[f"effect_{k}"]
                    char, face = code // 100, code % 100
                    if code and not (char in PORTRAIT and face >= 1):
                        self.problem(rel, f"line {n}: portrait {code} has no picture")
                    if code and char in PORTRAIT and face:
                        self.story_pictures.add(PORTRAIT[char] + "0")
                        self.story_pictures.add(PORTRAIT[char] + str(face))
                    if not 0 <= effect % 100 <= 3:
                        self.problem(rel, f"line {n}: effect {effect}")
            self.story_pictures.add(f"bg_{m['bg']}")
        return ids

    def check_shop(self, shop_strategy, shop_item, shop_special, strategy_ids, story_ids):
        for name, rows in (("shop_strategy", shop_strategy), ("shop_item", shop_item),
                           ("shop_special", shop_special)):
            items = [r["item_id"] for r in rows]
            if len(set(items)) != len(items):
                self.problem(name, "an item id twice")
            for r in rows:
                if r["cost"] <= 0 or not 1 <= r["rank"] <= 3 or r["star"] < 0:
                    self.problem(name, f"item {r['item_id']}: cost {r['cost']} rank {r['rank']} star {r['star']}")
        obtainable = set(START_STRATEGIES)
        sold = {}
        for r in shop_strategy:
            sid = r["strategy_id"]
            if sid not in strategy_ids:
                self.problem("shop_strategy", f"item {r['item_id']}: strategy {sid} does not exist")
            sold[sid] = r
        # every strategy must be obtainable, each level after the one below it
        changed = True
        while changed:
            changed = False
            for sid in sold:
                if sid not in obtainable and (sid % 10 < 2 or sid - 1 in obtainable):
                    obtainable.add(sid)
                    changed = True
        for sid in strategy_ids:
            if sid not in obtainable:
                self.problem("shop_strategy", f"strategy {sid} can never be obtained")
        for r in shop_special:
            if r["story_id"] < 2000 or r["story_id"] not in story_ids:
                self.problem("shop_special", f"item {r['item_id']}: story {r['story_id']} is not a special story")

    def check_log(self, name, rows):
        count = len(rows)
        for n, r in enumerate(rows, start=1):
            if r["id"] != n:
                self.problem(name, f"line {n} has id {r['id']} (ids are positions)")
            if r["next_id"] and not 1 <= r["next_id"] <= count:
                self.problem(name, f"line {n}: next_id {r['next_id']} is no line")
            if r["next_id"] == n:
                self.problem(name, f"line {n} follows itself")
            if r["character_id"] not in (2, 3, 4, 100):
                self.problem(name, f"line {n}: character {r['character_id']}")
            if name != "battle_log_master" and r["hit"] not in (0,):
                self.problem(name, f"line {n}: hit {r['hit']} outside the battle table")
            if not r["description"]:
                self.problem(name, f"line {n} is empty")
        if not any(r["isFirst"] == 1 for r in rows[:-1]):
            self.problem(name, "no starting line (isFirst 1) before the last row: the random pick never ends")
        if name == "battle_log_master":
            starts = [r for r in rows[:-1] if r["isFirst"] == 1]
            if not any(r["hit"] in (1, 2) and r["character_id"] != 100 for r in starts):
                self.problem(name, "no attack line: the party could never win a fight")

    def pictures(self):
        """Picture names that the tables make the game ask for."""
        names = set(getattr(self, "story_pictures", set())) | set(getattr(self, "talk_icons", set()))
        names |= {f"Enemy/enemy_{i}" for i in getattr(self, "enemy_ids", [])}
        names |= {f"Enemy/enemy_{i}" for i in getattr(self, "boss_ids", [])}
        return sorted(names)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
    parser.add_argument("--pictures", action="store_true", help="list the picture names the tables use")
    args = parser.parse_args()
    checker = Checker(args.data)
    problems = checker.run()
    for p in problems:
        print(p)
    if args.pictures:
        for name in checker.pictures():
            print("picture", name)
    print(f"{len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
