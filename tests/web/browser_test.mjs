// Plays Zarvok's browser build in a real browser: Debian's chromium, headless, phone-sized with
// touch, driven through the DevTools protocol (puppeteer-core).
//
//   node tests/web/browser_test.mjs --site build-web/app --zarvok build/app/zarvok [--out DIR]
//
// Checks, each printed as "ok NAME" or "FAIL NAME: why" (exit status 1 if any failed):
//   first-frame    the page draws its first frame (time from navigation printed)
//   scenarios      scenario scripts run inside the browser build and pass
//   touch          real touch taps on the canvas go from a first launch to the world map
//   reload         a reload keeps the save (the title comes back, not the opening)
//   second-tab     a second tab on the same save stops with the second-window message
//   tutorial-to-result  touch taps from a first launch through the tutorial's first sortie to
//                  its result; a reload keeps the stars it won
//   title-pixels   the title in the browser matches the desktop's headless screenshot
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { PNG } from 'pngjs';
import { firstFrames, launchBrowser, median, openPage, parseArgs, serve, unique, waitFor } from './chromium.mjs';

const args = parseArgs(process.argv.slice(2));
const site = args.site;
const zarvok = args.zarvok;
const out = args.out || fs.mkdtempSync(path.join(os.tmpdir(), 'zarvok-web-'));
if (!site || !fs.existsSync(path.join(site, 'index.html')) || !zarvok) {
  console.error('usage: node tests/web/browser_test.mjs --site build-web/app --zarvok build/app/zarvok [--out DIR]');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

const results = [];
async function check(name, fn) {
  try {
    const detail = await fn();
    results.push(true);
    console.log(`ok ${name}${detail ? ' (' + detail + ')' : ''}`);
  } catch (e) {
    results.push(false);
    console.log(`FAIL ${name}: ${e.message}`);
  }
}

// Where the game's drawing surface (1080 wide, the canvas and the banner strip below it) sits in
// the page: the canvas element fills the viewport and the game is letterboxed inside it.
async function surfaceRect(page) {
  return page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    const h = Module.zarvokSurfaceHeight || 1920;
    const scale = Math.min(b.width / 1080, b.height / h);
    return { left: b.left + (b.width - 1080 * scale) / 2, top: b.top + (b.height - h * scale) / 2,
             width: 1080 * scale, height: h * scale, scale };
  });
}

// Canvas coordinates (1080 x 1920, origin top left) to the page's CSS pixels.
async function canvasPoint(page, x, y) {
  const r = await surfaceRect(page);
  return { x: r.left + x * r.scale, y: r.top + y * r.scale };
}

// Where the game would take a tap on this button or node ("Scene:Canvas/..." or a label), in
// canvas coordinates; null when it is hidden, missing or covered.
async function ask(page, fn, question) {
  return page.evaluate((f, w) => {
    const q = Module._zarvok_question();
    Module.stringToUTF8(w, q, 4096);
    return Module.UTF8ToString(Module['_zarvok_' + f](q));
  }, fn, question);
}

async function locate(page, what) {
  const at = await ask(page, 'locate', what);
  if (!at) return null;
  const [x, y] = at.split(' ').map(Number);
  return { x, y };
}

async function textOf(page, path) {
  return ask(page, 'text', path);
}

// Taps through the game as a player would until `done(top scene)` holds: on each screen the first
// button of its list that is there to tap (the scripted player's order), by a real touch tap.
const dialog = 'Dialog/Window/';
const storyTaps = [dialog + 'DoubleUI/RightButton', dialog + 'SingleUI/SingleButton', 'SkipButton', 'NextButton'];
const playerTaps = {
  Opening: [dialog + 'DoubleUI/RightButton', dialog + 'SingleUI/SingleButton', 'EndButton', 'SkipButton', 'NextButton'],
  MiniStoryScene: storyTaps,
  StoryScene: storyTaps,
  RootScene: ['Title/StartButton'],
  WorldScene: [dialog + 'SingleUI/SingleButton', dialog + 'DoubleUI/LeftButton', 'TalkView/StartButton',
               'StageSelect/Scroll/Contents/StageTip', 'WorldSelect/MapScroll/Contents/Target/PlayerMapTip'],
  StandbyScene: [dialog + 'SingleUI/SingleButton', dialog + 'DoubleUI/LeftButton', 'Deck/Lecture',
                 'Gacha/Result/NextButton', 'Gacha/TapArea', 'Deck/GoAdventure', 'Deck/DeckSelector/Deck1'],
  BattleScene: [dialog + 'SingleUI/SingleButton', dialog + 'DoubleUI/LeftButton'],
  ResultScene: ['TapArea'],
};
async function playByTouch(page, done, seconds, trail) {
  const start = Date.now();
  let taps = 0;
  while (Date.now() - start < seconds * 1000) {
    const scenes = (await page.evaluate(() => Module.zarvokScenes || '')).split(',');
    // A story laid over a screen takes the taps first.
    const top = ['MiniStoryScene', 'StoryScene'].find((s) => scenes.includes(s)) || scenes[scenes.length - 1];
    if (trail[trail.length - 1] !== top) trail.push(top);
    if (await done(top)) return taps;
    let tapped = false;
    for (const name of playerTaps[top] || []) {
      const at = await locate(page, `${top}:Canvas/${name}`);
      if (!at) continue;
      const q = await canvasPoint(page, at.x, at.y);
      await page.touchscreen.tap(q.x, q.y);
      ++taps;
      tapped = true;
      break;
    }
    await new Promise((r) => setTimeout(r, tapped ? 400 : 250));
  }
  throw new Error(`not done within ${seconds} s after ${taps} taps: ${trail.join(' > ')}`);
}

function readPng(file) { return PNG.sync.read(fs.readFileSync(file)); }

// Mean absolute difference per channel (0..255) of two pictures scaled to the same small size.
function pictureDifference(a, b, w = 135, h = 240) {
  const sample = (img, x, y) => {
    const sx = Math.min(img.width - 1, Math.floor(((x + 0.5) / w) * img.width));
    const sy = Math.min(img.height - 1, Math.floor(((y + 0.5) / h) * img.height));
    const i = (sy * img.width + sx) * 4;
    return [img.data[i], img.data[i + 1], img.data[i + 2]];
  };
  let sum = 0;
  for (let y = 0; y < h; ++y)
    for (let x = 0; x < w; ++x) {
      const p = sample(a, x, y), q = sample(b, x, y);
      sum += Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]);
    }
  return sum / (w * h * 3);
}

const { server, url } = await serve(site);
const browser = await launchBrowser();

try {
  await check('first-frame', async () => {
    // Navigation to the first drawn frame of a first launch, five times in the running browser
    // (the first of them also starts the browser's own processes), and what the page downloaded.
    const { ms: times, bytes } = await firstFrames(browser, url, 5);
    const total = Object.values(bytes).reduce((a, b) => a + b, 0);
    const mb = (n) => (n / 1e6).toFixed(2);
    const detail = `first frame ${Math.round(median(times))} ms after navigation (median of ${times.map(Math.round).join(', ')}); ` +
      `download ${mb(total)} MB as served (${Object.entries(bytes).map(([k, v]) => k + ' ' + mb(v)).join(', ')})`;
    if (total > 15e6) throw new Error('the download is over 15 MB: ' + detail);
    return detail;
  });

  for (const script of ['world_sortie.zs', 'aftermath_tutorial.zs']) {
    await check('scenarios ' + script, async () => {
      const log = [];
      const page = await openPage(browser, `${url}?save=${unique()}&run=tests/scenarios/${script}`, log);
      await waitFor(page, 'typeof window.zarvokExitCode === "number"', 300, 'end of the script');
      const code = await page.evaluate(() => window.zarvokExitCode);
      await page.close();
      const summary = log.filter((l) => l.includes(script)).pop() || '';
      if (code !== 0) throw new Error(`exit ${code}: ${log.slice(-5).join(' | ')}`);
      return summary;
    });
  }

  const save = unique();
  let page;
  const log = [];
  await check('touch', async () => {
    page = await openPage(browser, url + '?save=' + save, log);
    await waitFor(page, 'window.Module && Module.zarvokFrames >= 1', 60, 'first frame');
    // A person taps through the opening, the title and the first story with the thumb, in the
    // middle of the screen and on the buttons that ask for it.
    const labels = [[540, 1100], [540, 1380], [700, 1150], [540, 1700], [540, 960]];
    const start = Date.now();
    let taps = 0;
    while (Date.now() - start < 150000) {
      const scenes = await page.evaluate(() => Module.zarvokScenes || '');
      if (scenes.split(',').includes('WorldScene')) return `${taps} taps to the world map`;
      const [x, y] = labels[taps % labels.length];
      const p = await canvasPoint(page, x, y);
      await page.touchscreen.tap(p.x, p.y);
      ++taps;
      await new Promise((r) => setTimeout(r, 250));
    }
    throw new Error(`still on ${await page.evaluate(() => Module.zarvokScenes)} after ${taps} taps`);
  });

  await check('reload', async () => {
    if (!page) throw new Error('no page from the touch check');
    await new Promise((r) => setTimeout(r, 1500)); // the last commit to IndexedDB
    await page.reload();
    await waitFor(page, 'window.Module && Module.zarvokFrames >= 30', 60, '30 frames after the reload');
    const scenes = await page.evaluate(() => Module.zarvokScenes);
    if (scenes.includes('Opening')) throw new Error('the opening played again: the save was lost');
    return 'scenes ' + scenes;
  });

  await check('second-tab', async () => {
    const second = await openPage(browser, url + '?save=' + save, []);
    await waitFor(second, 'typeof window.zarvokExitCode === "number"', 20, 'refusal');
    const text = await second.evaluate(() => document.getElementById('status').textContent);
    await second.close();
    if (!text.includes('another Zarvok is already using the save folder')) throw new Error('said: ' + text);
    return 'refused';
  });
  if (page) await page.close();

  // Done when: a phone-sized page plays by touch from the first launch through the opening, the
  // first story and the tutorial's first sortie (half a minute on the wall clock) to its result,
  // and a reload finds the stars that sortie won.
  const played = unique();
  await check('tutorial-to-result', async () => {
    const log = [];
    const trail = [];
    const p = await openPage(browser, url + '?save=' + played, log);
    try {
      await waitFor(p, 'window.Module && Module.zarvokFrames >= 1', 60, 'first frame');
      const taps = await playByTouch(p, async (top) => top === 'ResultScene' &&
        (await locate(p, 'ResultScene:Canvas/TapArea')) !== null, 240, trail);
      await new Promise((r) => setTimeout(r, 1500)); // the last commit to IndexedDB
      await p.reload();
      await waitFor(p, 'window.Module && Module.zarvokFrames >= 1', 60, 'first frame after the reload');
      const marker = 'WorldScene:Canvas/WorldSelect/MapScroll/Contents/Target/PlayerMapTip/Plate/GetStar';
      const after = [];
      await playByTouch(p, async (top) => top === 'WorldScene' && (await textOf(p, marker)) !== '', 120, after);
      if (after.includes('Opening')) throw new Error('the opening played again: ' + after.join(' > '));
      const stars = await textOf(p, marker);
      if (stars === '0') throw new Error('the area shows no stars after the reload: the sortie was lost');
      return `${taps} taps: ${trail.join(' > ')}; after the reload ${after.join(' > ')} with ${stars} stars`;
    } catch (e) {
      throw new Error(`${e.message} (${log.slice(-3).join(' | ')})`);
    } finally {
      await p.close();
    }
  });

  await check('title-pixels', async () => {
    // The desktop's headless screenshot of the title after the opening was skipped.
    const script = path.join(out, 'title.zs');
    const dir = path.join(out, 'native');
    fs.rmSync(dir, { recursive: true, force: true });
    fs.mkdirSync(dir, { recursive: true });
    fs.writeFileSync(script, [
      'launch', 'wait-for scene Opening 10', 'frames 2', 'wait 2', 'tap Opening:Canvas/NextButton',
      'tap-label "スキップ"', 'tap-label "はい"',
      'tap-label "タップして侵略を開始する ▼"', 'wait-for scene RootScene 2', 'wait 4',
      `screenshot ${path.join(out, 'title-native.png')}`, ''].join('\n'));
    const r = spawnSync(zarvok, ['run', script, '--save-dir', path.join(dir, 'save'), '--mute'], { encoding: 'utf8' });
    if (r.status !== 0) throw new Error('zarvok run: ' + (r.stderr || r.stdout));
    // The same state in the browser: the save of the touch check (the opening seen), the title.
    const w = await openPage(browser, url + '?save=' + save, []);
    await waitFor(w, 'window.Module && (Module.zarvokScenes || "").includes("RootScene")', 60, 'title');
    await new Promise((r) => setTimeout(r, 4000));
    const shot = path.join(out, 'title-browser.png');
    const box = await surfaceRect(w);
    await w.screenshot({ path: shot, clip: { x: box.left, y: box.top, width: box.width, height: box.height } });
    await w.close();
    const diff = pictureDifference(readPng(shot), readPng(path.join(out, 'title-native.png')));
    if (diff > 12) throw new Error(`mean difference ${diff.toFixed(1)} of 255 (pictures in ${out})`);
    return `mean difference ${diff.toFixed(1)} of 255`;
  });
} finally {
  await browser.close();
  server.kill();
}

console.log(`${results.filter(Boolean).length} of ${results.length} browser checks passed (pictures in ${out})`);
process.exit(results.every(Boolean) ? 0 : 1);
