#!/usr/bin/env python3
"""The browser build's data: the native generator's pictures and sounds made smaller for the
download, and the font cut down to the characters the game's texts use.

    web_data.py --gen-data build/gen-data --font FONT.ttf --texts DIR... --out build-web/web-data

- Pictures (loose PNG files and the PNG entries of the archives) become palette PNGs (pngquant,
  no dithering); a picture pngquant cannot make smaller stays as it is.
- Sounds (the Ogg Vorbis entries of the archives) are encoded again at a lower bitrate (oggdec and
  oggenc); a sound that would not get smaller stays as it is.
- The font keeps the characters of every text file under the --texts folders, plus printable
  ASCII, Latin-1, the kana and the CJK and full-width punctuation (hb-subset). Every character of
  those texts that the full font has must then be in the cut one, or the run fails.

Writes OUT/gen-data and OUT/game.ttf, replacing what was there only when everything succeeded.
"""

import argparse
import concurrent.futures
import os
import pathlib
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import zlib

PNG_MAGIC = b"\x89PNG\r\n\x1a\n"
OGG_MAGIC = b"OggS"
TEXT_SUFFIXES = {".csv", ".json", ".txt", ".md", ".zs", ".cpp", ".h", ".settings", ".in"}
# Characters a text may show that no file spells out: numbers, names typed in ASCII, the kana,
# the punctuation of both widths.
ALWAYS = [(0x20, 0x7E), (0xA0, 0xFF), (0x2010, 0x2027), (0x2030, 0x203B), (0x2190, 0x2193),
          (0x2460, 0x2473), (0x25A0, 0x25CF), (0x2605, 0x2606), (0x2661, 0x2665), (0x266A, 0x266B),
          (0x3000, 0x303F), (0x3040, 0x309F), (0x30A0, 0x30FF), (0xFF01, 0xFF9F)]


def fail(message):
    print(f"web_data: {message}", file=sys.stderr)
    sys.exit(1)


def need(tool, package):
    if shutil.which(tool) is None:
        fail(f"{tool} is missing (Debian package {package}; scripts/web-deps.sh installs it)")


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)


def quantise_file(path):
    """Palette PNG in place; the original stays when pngquant cannot make it smaller."""
    r = run(["pngquant", "--force", "--skip-if-larger", "--speed", "8", "--nofs", "--strip", "--quality", "0-85",
             "--output", str(path), "--", str(path)])
    # 98: the result would have been larger, 99: below the quality floor; both leave the file.
    if r.returncode not in (0, 98, 99):
        raise RuntimeError(f"pngquant {path}: {r.stderr.decode(errors='replace').strip()}")


def quantise_bytes(data, tmp):
    fd, name = tempfile.mkstemp(suffix=".png", dir=tmp)
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        quantise_file(pathlib.Path(name))
        out = pathlib.Path(name).read_bytes()
        return out if len(out) < len(data) else data
    finally:
        os.unlink(name)


def reencode_ogg(data, quality):
    dec = run(["oggdec", "--quiet", "--output", "-", "-"], input=data)
    if dec.returncode != 0:
        raise RuntimeError(f"oggdec: {dec.stderr.decode(errors='replace').strip()}")
    enc = run(["oggenc", "--quiet", "--quality", str(quality), "--output", "-", "-"], input=dec.stdout)
    if enc.returncode != 0:
        raise RuntimeError(f"oggenc: {enc.stderr.decode(errors='replace').strip()}")
    return enc.stdout if len(enc.stdout) < len(data) else data


def shrink_archive(path, pool, tmp, ogg_quality):
    """Rewrites the PNG and Ogg entries of one sqlar archive (name, mode, mtime, sz, data: data
    holds the zlib stream when that is smaller than the sz bytes, else the bytes themselves)."""
    db = sqlite3.connect(path)
    try:
        rows = db.execute("SELECT name, sz, data FROM sqlar").fetchall()
        jobs = {}
        for name, sz, data in rows:
            data = bytes(data)
            if sz is not None and sz >= 0 and len(data) != sz:
                data = zlib.decompress(data)
            if data.startswith(PNG_MAGIC):
                jobs[pool.submit(quantise_bytes, data, tmp)] = name
            elif data.startswith(OGG_MAGIC):
                jobs[pool.submit(reencode_ogg, data, ogg_quality)] = name
        for job in concurrent.futures.as_completed(jobs):
            data = job.result()
            packed = zlib.compress(data, 9)
            stored = packed if len(packed) < len(data) else data
            db.execute("UPDATE sqlar SET sz = ?, data = ? WHERE name = ?", (len(data), stored, jobs[job]))
        db.commit()
        db.execute("VACUUM")
    finally:
        db.close()


def text_characters(roots):
    chars = set()
    for root in roots:
        root = pathlib.Path(root)
        files = [root] if root.is_file() else sorted(p for p in root.rglob("*") if p.is_file())
        for p in files:
            if p.suffix not in TEXT_SUFFIXES:
                continue
            try:
                chars |= set(p.read_text("utf-8"))
            except UnicodeDecodeError as e:
                fail(f"{p} is not UTF-8 text: {e}")
    return {c for c in chars if c.isprintable() and c != "\ufeff"}


def font_has(font, chars):
    """The subset of chars the font has a glyph for (hb-shape gives glyph 0 for a missing one)."""
    ordered = sorted(chars)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
        # One character per line: shaping never joins characters across lines.
        f.write("\n".join(ordered) + "\n")
        name = f.name
    try:
        r = run(["hb-shape", "--no-glyph-names", "--no-positions", "--no-clusters", "--no-advances",
                 f"--font-file={font}", f"--text-file={name}"])
    finally:
        os.unlink(name)
    if r.returncode != 0:
        fail(f"hb-shape {font}: {r.stderr.decode(errors='replace').strip()}")
    lines = r.stdout.decode().splitlines()
    if len(lines) != len(ordered):
        fail(f"hb-shape {font}: {len(lines)} results for {len(ordered)} characters")
    return {c for c, line in zip(ordered, lines) if line.strip("[]") not in ("0", "")}


def subset_font(font, roots, out):
    chars = text_characters(roots)
    for lo, hi in ALWAYS:
        chars |= {chr(c) for c in range(lo, hi + 1)}
    unicodes = ",".join(f"{ord(c):X}" for c in sorted(chars))
    r = run(["hb-subset", f"--unicodes={unicodes}", f"--output-file={out}", "--", str(font)])
    if r.returncode != 0 or not out.is_file():
        fail(f"hb-subset {font}: {r.stderr.decode(errors='replace').strip()}")
    # Every character of the shipped texts the full face draws, the cut face draws too.
    texts = text_characters(roots)
    missing = font_has(font, texts) - font_has(out, texts)
    if missing:
        shown = " ".join(f"{c} (U+{ord(c):04X})" for c in sorted(missing)[:20])
        fail(f"the cut font lacks {len(missing)} characters of the game's texts: {shown}")
    return len(texts)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--gen-data", required=True, type=pathlib.Path, help="a native build's gen-data folder")
    ap.add_argument("--font", required=True, type=pathlib.Path, help="the full font file")
    ap.add_argument("--texts", nargs="+", required=True, help="folders or files of the texts the game shows")
    ap.add_argument("--out", required=True, type=pathlib.Path)
    ap.add_argument("--ogg-quality", type=float, default=-1, help="oggenc quality of the sounds (default -1)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    a = ap.parse_args()

    if not (a.gen_data / "Android").is_dir() or not (a.gen_data / "Resources").is_dir():
        fail(f"{a.gen_data} is not a gen-data folder (no Android/ and Resources/)")
    if not a.font.is_file():
        fail(f"no font file {a.font}")
    for tool, package in (("pngquant", "pngquant"), ("oggdec", "vorbis-tools"), ("oggenc", "vorbis-tools"),
                          ("hb-subset", "libharfbuzz-bin"), ("hb-shape", "libharfbuzz-bin")):
        need(tool, package)

    a.out.mkdir(parents=True, exist_ok=True)
    work = pathlib.Path(tempfile.mkdtemp(prefix=".web-data-", dir=a.out))
    try:
        data = work / "gen-data"
        shutil.copytree(a.gen_data, data)
        before = sum(p.stat().st_size for p in data.rglob("*") if p.is_file())
        with concurrent.futures.ThreadPoolExecutor(max(1, a.jobs)) as pool:
            pictures = sorted(data.rglob("*.png"))
            for job in [pool.submit(quantise_file, p) for p in pictures]:
                job.result()
            for archive in sorted((data / "Android").iterdir()):
                if archive.is_file():
                    shrink_archive(archive, pool, work, a.ogg_quality)
        after = sum(p.stat().st_size for p in data.rglob("*") if p.is_file())
        font = work / "game.ttf"
        kept = subset_font(a.font, a.texts, font)

        shutil.rmtree(a.out / "gen-data", ignore_errors=True)
        data.rename(a.out / "gen-data")
        font.replace(a.out / "game.ttf")
        print(f"web_data: pictures and sounds {before / 1e6:.1f} MB -> {after / 1e6:.1f} MB; font "
              f"{a.font.stat().st_size / 1e6:.1f} MB -> {(a.out / 'game.ttf').stat().st_size / 1e6:.2f} MB "
              f"({kept} characters of the texts)", file=sys.stderr)
    except (RuntimeError, sqlite3.Error, zlib.error, OSError) as e:
        fail(str(e))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
