#!/usr/bin/env python3
"""Plays the shipped tables through the game's rules and prints the curve per region.

Reads data/Master/** (through the same reader as tools/check_content.py) and simulates whole
play-throughs from stage 10101 to the last stage of region 4 for three kinds of player:

  casual    keeps the starting deck (101-501), never shares, never shops
  engaged   picks the best owned strategy for each stage, shares every sortie (rate +10, coins x2),
            buys strategies and motivation items as soon as coins and stars allow
  engaged0  the same, but weapons get no weak-attribute bonus (if weakValue is not read)

For each region it prints the sorties needed, the share of stages cleared at the first try, the
success rate of all sorties and of boss sorties, the mean success rate shown, the coins earned and
the coins left after shopping, the stars won, the rests taken and the play time.

    python3 tools/balance_sim.py [--runs N] [--seed S] [--check]

--check also compares the result with the targets of data/balance.md and exits 1 when one fails.
Standard library only.
"""

import argparse
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_content import Checker  # noqa: E402  (same table reader as the checker)

BOSS_HP = 27
TUTORIAL_BOSS_HP = 10
REST_SECONDS = 180
REST_GAIN = 70
REST_SHARE_GAIN = 30
FPS = 60
APPROACH_SECONDS = (900 - 396) / 3 / FPS  # the enemy walks 3 units a frame from x 900 to 396
NORMAL_HIT_DELAY = 0.5 + 0.3 + 0.5  # jump, sparks, damage flicker
CRITICAL_HIT_DELAY = 0.98 + 0.3 + 0.5 + 0.3 + 0.4 + 0.5  # cut-in, flash, jump, strike, shake, flicker


class Tables:
    def __init__(self, data_dir):
        c = Checker(data_dir)
        self.stages = []
        for region in range(1, 5):
            self.stages += c.load(f"StageMaster/stage_master_{region}", "StageMaster")
        self.stages.sort(key=lambda s: s["stage_id"])
        self.boss = {b["id"] for b in c.load("boss_enemy_master", "EnemyMaster")}
        self.arms = {a["arm_id"]: a for a in c.load("arm_master", "ArmMaster")}
        gacha = c.load("gacha_master", "GachaMaster")
        self.pool = {lv: [g["weapon_id"] for g in gacha if g["gacha_level"] == lv] for lv in (1, 2, 3)}
        self.strategies = {s["strategy_id"]: s for s in c.load("strategy_master", "StrategyMaster")}
        self.shop_strategy = c.load("shop_strategy", "ShopStrategyMaster")
        self.shop_item = c.load("shop_item", "ShopItemMaster")
        self.shop_special = c.load("shop_special", "ShopSpecialMaster")
        log = c.load("battle_log_master", "BattleLogMaster")
        self.battle_log = log
        self.battle_starts = [i for i, r in enumerate(log[:-1]) if r["isFirst"] == 1]
        if c.problems:
            sys.exit("tables have problems; run tools/check_content.py first")


# ---------------------------------------------------------------------------------------------
# The fight on screen: the battle log decides the hits; this is what kills a boss outright and
# what brings coin showers on an ordinary stage.
# ---------------------------------------------------------------------------------------------


def log_line(t, rng, state):
    """Next battle log line: returns (action, damage, delay); state carries a running chain."""
    log = t.battle_log
    if state["next"]:
        row = log[state["next"] - 1]
        state["next"] = row["next_id"]
        return 0, 0.0
    row = log[rng.choice(t.battle_starts)]
    state["next"] = row["next_id"]
    if row["character_id"] != 100 and row["hit"] == 1:
        return 1, NORMAL_HIT_DELAY
    if row["character_id"] != 100 and row["hit"] == 2:
        return 2, CRITICAL_HIT_DELAY
    return 0, 0.0


def boss_killed(t, rng, duration, hp):
    """True when the log's hits empty the boss before the end of the sortie."""
    state = {"next": 0}
    clock = 5.0  # the log's first fight line comes 5 s after the scene opened
    while clock < duration:
        if clock >= APPROACH_SECONDS:
            damage, delay = log_line(t, rng, state)
            if damage and clock + delay < duration:
                hp -= damage
                if hp <= 0:
                    return True
        clock += 5.0
    return False


def battle_coins(t, rng, duration):
    """Coins banked during an ordinary sortie (each coin is worth 1 before the stage's rate)."""
    clock, banked, pending = 0.0, 0, 0
    while True:
        banked += pending  # the walking phase collects the last shower
        pending = 0
        walk = rng.randint(10, 39)
        if rng.randint(0, 99) < 11:
            return banked  # no enemy comes again in this scene
        clock += walk + APPROACH_SECONDS
        hp = rng.randint(1, 7)
        clock += rng.uniform(0, 5)
        state = {"next": 0}
        while hp > 0 and clock < duration:
            damage, delay = log_line(t, rng, state)
            if damage:
                hp -= damage
                clock += delay
            clock += 5.0
        if clock >= duration:
            return banked
        clock += 10.0  # victory pose, shower after 1 s, next walk 10 s later
        if clock >= duration:
            return banked
        pending = rng.randint(20, 29)


# ---------------------------------------------------------------------------------------------
# One player
# ---------------------------------------------------------------------------------------------


class Player:
    def __init__(self, kind, tables, rng, weak_value=True):
        self.kind, self.t, self.rng, self.weak_value = kind, tables, rng, weak_value
        self.coins, self.hp, self.max_hp, self.rank, self.tutorial = 0, 100, 100, 1, 1
        self.owned = {101, 201, 301, 401, 501, 601, 701}
        self.deck = [101, 201, 301, 401, 501]
        self.levels = {}
        self.stars = {}
        self.bought = set()
        self.stats = {}
        self.shop_size = len(tables.shop_strategy) + len(tables.shop_item)

    def stat(self, region, key, value=1):
        s = self.stats.setdefault(region, {})
        s[key] = s.get(key, 0) + value

    @property
    def shares(self):
        return self.kind != "casual"

    def draw(self):
        r = self.rng.randint(0, 99)
        if self.rank == 2:
            level = 1 if r >= 90 else 2
        elif self.rank >= 3:
            level = 2 if 36 <= r < 90 else 1
        else:
            level = self.rank
        arm_id = self.rng.choice(self.t.pool[level])
        lv = self.levels.get(arm_id)
        self.levels[arm_id] = 0 if lv is None else min(lv + 1, 20)
        return self.t.arms[arm_id], self.levels[arm_id]

    @staticmethod
    def weak_bonus(stage, kind, value):
        for k in range(1, 6):
            if stage[f"weakType{k}"] == kind:
                return value * stage[f"weakTypeRate{k}"] / 100
        return 0.0

    def rate(self, stage, arm, lv, strategy):
        w = self.weak_bonus(stage, arm["weakType"], arm["weakValue"]) if self.weak_value else 0.0
        tweet = 10 if self.shares and self.tutorial > 3 else 0
        a = arm["attack"] * 100 / stage["difficult"] + lv + w + tweet
        if strategy["effectType"] <= 20:
            b = self.weak_bonus(stage, strategy["effectType"], strategy["value"])
        else:
            b = strategy["value"]
        return a + b

    def duration(self, stage, sid):
        if self.tutorial <= 2:
            return 30
        minutes = {3001: 2, 3002: 1, 4001: 6, 4002: 9}.get(sid, 3)
        if stage["stage_id"] <= 10204:
            minutes = 1
        return minutes * 60

    def chance(self, stage, percent, duration, boss_odds):
        if stage["stage_id"] in self.t.boss:
            p_kill = boss_odds(duration)
            return p_kill + (1 - p_kill) * min(1.0, max(0.0, (int(percent) + 1) / 100))
        bonus = 10 if percent > 10 else 0
        return min(1.0, max(0.0, (int(percent + bonus) + 1) / 100))

    def choose(self, stage, arm, lv, boss_odds):
        choices = self.deck if self.kind == "casual" else sorted(self.owned)
        best = None
        for sid in choices:
            s = self.t.strategies[sid]
            p = self.chance(stage, self.rate(stage, arm, lv, s), self.duration(stage, sid), boss_odds)
            coin = {7001: 1.2, 7002: 1.5, 7003: 2.0, 5001: 0.0}.get(sid, 1.0)
            key = (round(p, 2), coin, s["cost"])
            if best is None or key > best[0]:
                best = (key, sid)
        return best[1]

    def rest(self, region):
        gain = REST_GAIN + (REST_SHARE_GAIN if self.shares else 0)
        self.hp = min(self.max_hp, self.hp + gain)
        self.stat(region, "rests")
        self.stat(region, "seconds", REST_SECONDS)

    def sortie(self, stage, boss_odds):
        region = stage["stage_id"] // 10000
        if self.tutorial == 6:
            self.tutorial, self.rank = 7, 2
        elif self.tutorial == 8:
            self.tutorial, self.rank = 9, 3
        arm, lv = self.draw()
        if self.tutorial == 1:
            sid, percent, duration = 101, 100.0, 30
        else:
            sid = self.choose(stage, arm, lv, boss_odds)
            s = self.t.strategies[sid]
            while self.hp + s["cost"] < 0:
                self.rest(region)
            percent = 100.0 if self.tutorial == 2 else self.rate(stage, arm, lv, s)
            duration = self.duration(stage, sid)
        strategy = self.t.strategies[sid]
        boss = stage["stage_id"] in self.t.boss
        if boss:
            hp = TUTORIAL_BOSS_HP if self.tutorial == 2 else BOSS_HP
            won = boss_killed(self.t, self.rng, duration, hp) or percent >= self.rng.randint(0, 99)
            tally = 0
        else:
            bonus = 10 if percent > 10 else 0
            won = percent + bonus >= self.rng.randint(0, 99)
            tally = battle_coins(self.t, self.rng, duration)
        base = int(stage["stageCoin"] * self.rng.uniform(0.7, 1.2))
        base = {5001: 0, 7001: int(base * 1.2), 7002: int(base * 1.5), 7003: int(base * 2)}.get(sid, base)
        shared = self.shares and self.tutorial >= 4
        earned = tally * stage["battleCoinRate"] + base + ((base + tally) if shared else 0)
        self.coins += earned
        hp = self.hp + strategy["cost"]
        if won and sid == 6002:
            hp += 150
        if won and sid == 6001:
            hp += 40
        self.hp = min(hp, self.max_hp)
        self.stat(region, "sorties")
        self.stat(region, "wins", won)
        self.stat(region, "rate_sum", percent)
        self.stat(region, "coins", earned)
        self.stat(region, "seconds", duration)
        if boss:
            self.stat(region, "boss_sorties")
            self.stat(region, "boss_wins", won)
        if self.tutorial in (1, 2):
            self.tutorial += 1
        if won:
            rank = 1 + (percent >= 60) + (percent >= 90)
            old = self.stars.get(stage["stage_id"], 0)
            if rank > old:
                self.stars[stage["stage_id"]] = rank
                self.stat(region, "stars", rank - old)
        self.shop(region)
        return won

    def story_after(self, stage_id):
        if self.tutorial == 3:
            self.tutorial = 4  # story 103 ends
        step = {10204: 5, 10404: 6, 30505: 8}.get(stage_id)
        if step:
            self.tutorial = step

    def shop(self, region):
        if self.kind == "casual" or self.tutorial < 5:
            return
        star = sum(self.stars.values())
        while True:
            offers = []
            for r in self.t.shop_strategy:
                sid = r["strategy_id"]
                if (("s", r["item_id"]) not in self.bought and r["rank"] <= self.rank and r["star"] <= star
                        and sid not in self.owned and (sid % 10 < 2 or sid - 1 in self.owned)):
                    offers.append((r["cost"], "s", r))
            for r in self.t.shop_item:
                if ("i", r["item_id"]) not in self.bought and r["rank"] <= self.rank and r["star"] <= star:
                    offers.append((r["cost"], "i", r))
            offers = [o for o in offers if self.coins > o[0]]
            if not offers:
                return
            cost, kind, r = min(offers, key=lambda o: o[0])
            self.coins -= cost
            self.bought.add((kind, r["item_id"]))
            self.stat(region, "bought")
            self.stat(region, "spent", cost)
            if kind == "i":
                self.max_hp += 10
                self.hp = self.max_hp
            else:
                sid = r["strategy_id"]
                self.owned.add(sid)
                for i, d in enumerate(self.deck):
                    if d // 100 == sid // 100 and d % 10 < sid % 10:
                        self.deck[i] = sid
                        break

    def play(self, boss_odds):
        first_try = {}
        for stage in self.t.stages:
            region = stage["stage_id"] // 10000
            tries = 0
            while True:
                tries += 1
                if self.sortie(stage, boss_odds):
                    break
            first_try.setdefault(region, []).append(tries == 1)
            self.stat(region, "stages")
            self.stat(region, "first_try", tries == 1)
            self.story_after(stage["stage_id"])
            if stage["stage_id"] == self.t.stages[-1]["stage_id"] or \
                    self.t.stages[self.t.stages.index(stage) + 1]["stage_id"] // 10000 != region:
                self.stat(region, "coins_left", self.coins)
                self.stat(region, "shop_share", len(self.bought) / self.shop_size)
        return self.stats


def boss_table(t, rng, runs=3000):
    """Chance that the log's hits kill a boss outright, by sortie length."""
    odds = {}
    for seconds in (30, 60, 120, 180, 360, 540):
        odds[seconds] = sum(boss_killed(t, rng, seconds, BOSS_HP) for _ in range(runs)) / runs
    return lambda d: odds.get(d, 0.0)


def simulate(t, kind, runs, seed, weak_value=True):
    rng = random.Random(seed)
    odds = boss_table(t, rng)
    total = {}
    for _ in range(runs):
        p = Player(kind, t, rng, weak_value)
        for region, s in p.play(odds).items():
            agg = total.setdefault(region, {})
            for k, v in s.items():
                agg[k] = agg.get(k, 0) + v
    for agg in total.values():
        for k in agg:
            agg[k] /= runs
    return total, odds


def summary(total):
    rows = []
    for region in sorted(total):
        s = total[region]
        rows.append({
            "region": region,
            "stages": s["stages"],
            "sorties": s["sorties"],
            "first_try": s["first_try"] / s["stages"],
            "success": s["wins"] / s["sorties"],
            "boss": s.get("boss_wins", 0) / max(s.get("boss_sorties", 1), 1e-9),
            "rate": s["rate_sum"] / s["sorties"],
            "coins": s["coins"],
            "spent": s.get("spent", 0),
            "left": s["coins_left"],
            "stars": s.get("stars", 0),
            "rests": s.get("rests", 0),
            "hours": s["seconds"] / 3600,
            "shop": s.get("shop_share", 0),
        })
    return rows


def print_table(name, rows):
    print(f"\n{name}")
    print("region stages sorties first-try success boss  rate%  coins  spent   left stars rests hours  shop")
    for r in rows:
        print(f"{r['region']:>6} {r['stages']:>6.0f} {r['sorties']:>7.1f} {r['first_try']:>8.0%} {r['success']:>7.0%}"
              f" {r['boss']:>4.0%} {r['rate']:>6.1f} {r['coins']:>6.0f} {r['spent']:>6.0f} {r['left']:>6.0f}"
              f" {r['stars']:>5.0f} {r['rests']:>5.1f} {r['hours']:>5.1f} {r['shop']:>5.0%}")


# Targets of data/balance.md: (profile, region, measure, lowest, highest)
TARGETS = [
    ("casual", 1, "first_try", 0.80, 1.00),
    ("casual", 4, "first_try", 0.00, 0.65),
    ("engaged", 1, "first_try", 0.85, 1.00),
    ("engaged", 2, "first_try", 0.70, 1.00),
    ("engaged", 3, "first_try", 0.65, 1.00),
    ("engaged", 4, "first_try", 0.60, 0.90),
    ("engaged0", 4, "first_try", 0.55, 0.90),
    ("engaged", 2, "rate", 85.0, 130.0),
    ("engaged", 4, "rate", 60.0, 95.0),
    ("engaged", 4, "shop", 0.40, 0.90),
]
# and the gap that says region 4 asks for the shop and the shares: (region, lowest gap)
GAPS = [(1, -0.10), (4, 0.20)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
    parser.add_argument("--runs", type=int, default=100)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--check", action="store_true", help="fail when a target of data/balance.md is missed")
    args = parser.parse_args()
    t = Tables(args.data)
    results = {}
    for kind, weak in (("casual", True), ("engaged", True), ("engaged0", False)):
        total, odds = simulate(t, "casual" if kind == "casual" else "engaged", args.runs, args.seed, weak)
        results[kind] = summary(total)
        print_table(kind, results[kind])
    print("\nboss killed outright by the battle log, by sortie length:",
          ", ".join(f"{d // 60 if d >= 60 else d}{'min' if d >= 60 else 's'} {odds(d):.0%}"
                    for d in (60, 120, 180, 360, 540)))
    shop_total = (sum(r["cost"] for r in t.shop_strategy) + sum(r["cost"] for r in t.shop_item)
                  + sum(r["cost"] for r in t.shop_special))
    earned = sum(r["coins"] for r in results["engaged"])
    print(f"whole shop: {shop_total} karma; an engaged player earns {earned:.0f} in regions 1-4")
    failed = 0
    if args.check:
        for kind, region, measure, lo, hi in TARGETS:
            value = results[kind][region - 1][measure]
            ok = lo <= value <= hi
            failed += not ok
            print(f"{'ok  ' if ok else 'FAIL'} {kind} region {region} {measure} {value:.2f} in [{lo}, {hi}]")
        for region, gap in GAPS:
            value = results["engaged"][region - 1]["first_try"] - results["casual"][region - 1]["first_try"]
            ok = value >= gap
            failed += not ok
            print(f"{'ok  ' if ok else 'FAIL'} region {region}: engaged clears {value:+.2f} more at the first try"
                  f" than casual (at least {gap:+.2f})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
