// Measures the browser build's figures in Debian's headless chromium beside the native build's,
// as the README's browser table lists them. A measurement, not a test: it passes whatever the
// figures are, and says the machine's load, since a loaded machine slows the browser most.
//
//   node tests/web/figures.mjs --site build-web/app --zarvok build/app/zarvok [--rounds N]
//
//   download     what the page fetched (wasm, data, js), compressed as served
//   first frame  navigation to the first drawn frame of a first launch: the median of seven in a
//                running browser (the first of them also starts the browser's own processes)
//   battle frame bench/scripts/battle_frame.zs (the coin shower with a long log, 300 frames each
//                updated and drawn on the 1080 x 1920 software canvas; medians timed inside the
//                program) in the page and in the native program, N rounds (default 5) taking turns;
//                the ratio of the two medians
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { firstFrames, launchBrowser, median, openPage, parseArgs, serve, unique, waitFor } from './chromium.mjs';

const args = parseArgs(process.argv.slice(2));
const site = args.site;
const zarvok = args.zarvok;
const rounds = Number(args.rounds || 5);
if (!site || !fs.existsSync(path.join(site, 'index.html')) || !zarvok || !(rounds >= 1)) {
  console.error('usage: node tests/web/figures.mjs --site build-web/app --zarvok build/app/zarvok [--rounds N]');
  process.exit(2);
}
const script = 'bench/scripts/battle_frame.zs';
const load = () => os.loadavg().map((l) => l.toFixed(1)).join(' ');

// "measure battle-frame: ... update U ms, draw D ms, frame F ms (medians; ...)" of one run.
function parseFrame(lines, where) {
  const line = lines.find((l) => l.startsWith('measure battle-frame:'));
  const m = line && line.match(/update ([\d.]+) ms, draw ([\d.]+) ms, frame ([\d.]+) ms/);
  if (!m) throw new Error(`${where}: no battle frame figure in its output: ${lines.slice(-5).join(' | ')}`);
  return { update: Number(m[1]), draw: Number(m[2]), frame: Number(m[3]), line };
}

function nativeFrame() {
  const save = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvok-figures-'));
  try {
    const r = spawnSync(zarvok, ['run', script, '--save-dir', save, '--mute'], { encoding: 'utf8',
      env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
    if (r.status !== 0) throw new Error(`zarvok run ${script}: exit ${r.status}: ${r.stderr}`);
    return parseFrame(r.stdout.split('\n'), 'native');
  } finally {
    fs.rmSync(save, { recursive: true, force: true });
  }
}

async function browserFrame(browser, url) {
  const log = [];
  const page = await openPage(browser, `${url}?save=${unique()}&run=${script}`, log);
  try {
    await waitFor(page, 'typeof window.zarvokExitCode === "number"', 300, 'end of the script');
    const code = await page.evaluate(() => window.zarvokExitCode);
    if (code !== 0) throw new Error(`browser: exit ${code}: ${log.slice(-5).join(' | ')}`);
    return parseFrame(log, 'browser');
  } finally {
    await page.close();
  }
}

const ms = (v) => v.toFixed(2) + ' ms';
console.log(`figures: chromium headless at 390 x 844 with touch; load average ${load()} on ${os.cpus().length} cores`);
const { server, url } = await serve(site);
const browser = await launchBrowser();
try {
  const first = await firstFrames(browser, url, 7);
  const total = Object.values(first.bytes).reduce((a, b) => a + b, 0);
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  console.log(`download: ${mb(total)} as served (${Object.entries(first.bytes).map(([k, v]) => k + ' ' + mb(v)).join(', ')})`);
  console.log(`first frame: ${Math.round(median(first.ms))} ms after navigation (median of ${first.ms.map(Math.round).join(', ')})`);

  const native = [], web = [];
  for (let i = 0; i < rounds; ++i) {
    native.push(nativeFrame());
    web.push(await browserFrame(browser, url));
  }
  const part = (runs, k) => median(runs.map((r) => r[k]));
  for (const [name, runs] of [['native', native], ['browser', web]])
    console.log(`battle frame, ${name}: frame ${ms(part(runs, 'frame'))} (update ${ms(part(runs, 'update'))}, ` +
                `draw ${ms(part(runs, 'draw'))}; medians of ${runs.map((r) => r.frame.toFixed(2)).join(', ')})`);
  console.log(`battle frame: the browser's ${(part(web, 'frame') / part(native, 'frame')).toFixed(2)}x the native build's ` +
              `(${web[0].line.replace(/^measure battle-frame: /, '').replace(/: update.*/, '')})`);
  console.log(`figures: load average ${load()} at the end`);
} finally {
  await browser.close();
  server.kill();
}
