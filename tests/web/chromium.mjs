// What the browser scripts of tests/web share: Debian's chromium, headless and phone-sized with
// touch (puppeteer-core), and the page's own server (platform/web/serve.py).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const here = path.dirname(new URL(import.meta.url).pathname);
export const repo = path.resolve(here, '../..');

// --name value pairs of the command line.
export function parseArgs(argv) {
  return Object.fromEntries(argv.reduce((acc, a, i, all) => {
    if (a.startsWith('--')) acc.push([a.slice(2), all[i + 1]]);
    return acc;
  }, []));
}

export function findChromium() {
  if (process.env.ZARVOK_CHROMIUM) return process.env.ZARVOK_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set ZARVOK_CHROMIUM)');
}

// The page's server: the same one scripts/web.sh runs, on a free port.
export async function serve(site) {
  const server = spawn('python3', [path.join(repo, 'platform/web/serve.py'), site, '--port', '0'],
                       { env: { ...process.env, ZARVOK_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/http:\/\/[^/\s]+\//);
      if (m) resolve(m[0]);
    });
    server.on('exit', (code) => reject(new Error('serve.py exited with ' + code)));
  });
  return { server, url };
}

export async function launchBrowser() {
  const runAsRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  return puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args: [...(runAsRoot ? ['--no-sandbox'] : []), '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--window-size=390,844'],
  });
}

// A save folder name no earlier page used.
export const unique = () => 'T' + Date.now().toString(36) + Math.random().toString(36).slice(2, 6);

export async function waitFor(page, expr, seconds, what) {
  try {
    await page.waitForFunction(expr, { timeout: seconds * 1000, polling: 100 });
  } catch {
    throw new Error(`no ${what} within ${seconds} s (scenes: ${await page.evaluate(() => window.Module && Module.zarvokScenes)})`);
  }
}

// A phone-sized page with touch; its console lines go to `log`.
export async function openPage(browser, url, log) {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('pageerror: ' + e.message));
  await page.goto(url);
  return page;
}

// Navigation to the first drawn frame of a first launch (a fresh save), `times` times in the
// running browser, and what the first of them downloaded as served (bytes by file name).
export async function firstFrames(browser, url, times) {
  const ms = [];
  let bytes = {};
  for (let i = 0; i < times; ++i) {
    const page = await openPage(browser, url + '?save=' + unique(), []);
    await waitFor(page, 'window.Module && Module.zarvokFrames >= 1', 60, 'first frame');
    ms.push(await page.evaluate(() => Module.zarvokFirstFrameMs));
    if (i === 0)
      bytes = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('resource')
        .map((e) => [e.name.split('/').pop(), e.encodedBodySize])));
    await page.close();
  }
  return { ms, bytes };
}

export function median(values) {
  const s = [...values].sort((a, b) => a - b);
  const n = s.length;
  return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
}
