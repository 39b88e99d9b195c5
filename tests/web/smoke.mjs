// Browser smoke test of the web build: headless chromium on a phone-sized touch screen
// opens the page, waits for stage 1, plays the joystick drag that clears it (the same
// drag the native game test plays, tests/game/StageOneClearDrag.json) with real touch
// events, reloads the page and checks that the stars were kept. Screenshots of the
// loading screen, the fist in flight and the clear go to the output folder.
//
//   node tests/web/smoke.mjs --site build-web/site --out build-web/smoke [--chromium PATH]
//        [--stage10]   also measure frame times of mode 1 stage 10
//
// Frames are gated from the page's main-loop hooks: the game runs with fixed 1/60 s frames
// (--fixed-dt) and the test lets exactly the frames through that the native test steps, so
// the drag lands on the same frames in both and the result cannot depend on timing.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
const here = path.dirname(new URL(import.meta.url).pathname);
const repo = path.resolve(here, '..', '..');

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const site = path.resolve(option('--site', path.join(repo, 'build-web', 'site')));
const out = path.resolve(option('--out', path.join(repo, 'build-web', 'smoke')));
const chromium = option('--chromium', '/usr/bin/chromium');
const measureStage10 = process.argv.includes('--stage10');
const puppeteer = require(option('--puppeteer', 'puppeteer-core'));
const drag = JSON.parse(fs.readFileSync(path.join(repo, 'tests', 'game', 'StageOneClearDrag.json'), 'utf8'));

const DESIGN_W = 1080, DESIGN_H = 1920;
const LOBBY_PLAY = [816, 441]; // the lobby's play button of mode 1, design pixels
const failures = [];
const figures = {};
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

// ---- a static server for the built folder, on this machine only ----
const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream'};
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    const file = path.join(dir, name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-store'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- the page's side: frame gate, frame times, log ----
function pageHooks(firstStop) {
  // frames run, the frame limit, each frame's time in the game (ms) and when it ended.
  const gate = {frames: 0, allow: firstStop, times: [], ends: [], started: 0};
  window.fistlineTest = gate;
  window.Module = {
    preMainLoop() {
      if (gate.frames >= gate.allow) return false;
      gate.started = performance.now();
      return true;
    },
    postMainLoop() {
      const now = performance.now();
      gate.times.push(now - gate.started);
      gate.ends.push(now);
      gate.frames++;
    },
  };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(what, fn, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(20);
  }
}

class GamePage {
  constructor(page) {
    this.page = page;
    this.lines = [];
    page.on('console', (m) => this.lines.push(m.text()));
    page.on('pageerror', (e) => this.lines.push(`pageerror: ${e.message}`));
  }
  logged(text) { return this.lines.some((l) => l.includes(text)); }
  async waitLog(text, timeoutMs = 60000) {
    try {
      return await until(`log line "${text}"`, () => this.logged(text), timeoutMs);
    } catch (e) {
      console.log(`     the page's last lines:\n       ${this.lines.slice(-15).join('\n       ')}`);
      throw e;
    }
  }
  frames() { return this.page.evaluate(() => window.fistlineTest.frames); }
  // Lets the game run to frame `n` (counted from the first frame after start-up) and holds it there.
  async runTo(n, timeoutMs = 60000) {
    await this.page.evaluate((k) => { window.fistlineTest.allow = k; }, n);
    await until(`frame ${n}`, async () => (await this.frames()) >= n, timeoutMs);
  }
  async step(k = 1) { await this.runTo((await this.frames()) + k); }
  async release() { await this.page.evaluate(() => { window.fistlineTest.allow = Infinity; }); }
  // Design pixels (top-left origin) to the page's CSS pixels over the canvas. A canvas taller
  // than the layout's 9:16 keeps its width (one scale for both axes); the lobby's panels stay
  // at the top, and the HUD joystick rests a quarter of the height above the bottom (design
  // 540, 1440 on the 9:16 frame), so a drag on it is placed from there: `anchor` says which.
  async toPage([x, y], anchor = 'joystick') {
    const r = await this.page.evaluate(() => {
      const b = document.getElementById('canvas').getBoundingClientRect();
      return {left: b.left, top: b.top, width: b.width, height: b.height};
    });
    const scale = r.width / DESIGN_W;
    if (anchor === 'top') return {x: r.left + x * scale, y: r.top + y * scale};
    return {x: r.left + x * scale, y: r.top + r.height * 0.75 + (y - DESIGN_H * 0.75) * scale};
  }
  // Plays the drag's steps: each touch is followed by one frame, a wait by its frames.
  async playDrag(steps, onFrame) {
    const t = this.page.touchscreen;
    for (const s of steps) {
      if (s.down) { const p = await this.toPage(s.down); await t.touchStart(p.x, p.y); await this.step(); }
      else if (s.move) { const p = await this.toPage(s.move); await t.touchMove(p.x, p.y); await this.step(); }
      else if (s.up) { await t.touchEnd(); await this.step(); }
      else if (s.wait) {
        for (let i = 0; i < s.wait; i++) { await this.step(); if (onFrame) await onFrame(); }
      }
    }
  }
  async shot(name) {
    const file = path.join(out, name);
    await this.page.screenshot({path: file});
    console.log(`     screenshot ${file}`);
    return file;
  }
}

async function openGame(browser, url, firstStop) {
  const page = await browser.newPage();
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
  await page.evaluateOnNewDocument(pageHooks, firstStop);
  const game = new GamePage(page);
  await page.goto(url, {waitUntil: 'load'});
  return game;
}

function percentile(values, p) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.min(v.length - 1, Math.floor((p / 100) * v.length))];
}

// The saved settings file as the page sees it (loaded from IndexedDB at start-up).
async function savedSettings(game) {
  return game.page.evaluate(() => {
    const bytes = window.Module.FS.readFile('/data/settings.db');
    let text = '';
    for (const b of bytes) text += b >= 32 && b < 127 ? String.fromCharCode(b) : ' ';
    return text;
  });
}

// Frame times of mode 1 stage 10, reached as a player would: the save says stages 1 to 9
// are cleared (written by the game's own save command in the page), the lobby's play
// button opens stage 10, and ten seconds of it are timed at the display's pace.
async function stageTen(browser, base) {
  const progress = Array.from({length: 9}, (_, i) => `${i + 1}:3&`).join('');
  const q = new URLSearchParams();
  for (const a of ['--mute', 'save', '--data-dir', '/data', 'set', 'ModeInfo_1', progress]) q.append('arg', a);
  const writer = await openGame(browser, `${base}?${q}`, 1e9);
  await until('the save command', () => writer.page.evaluate(() => {
    const s = window.Module.fistlineStorage;
    return s && !s.busy && !s.again;
  }), 20000).catch((e) => {
    console.log(`     the save command said:\n       ${writer.lines.join('\n       ')}`);
    throw e;
  });
  await writer.page.close();

  const game = await openGame(browser, `${base}?arg=--mute`, 1e9);
  await game.waitLog('GameManager InitGame lobby', 60000);
  await sleep(1500);
  const play = await game.toPage(LOBBY_PLAY, 'top');
  await game.page.touchscreen.tap(play.x, play.y);
  await game.waitLog('Stage_10', 20000);
  await sleep(3000); // past the loading cover
  await game.page.evaluate(() => { window.fistlineTest.times.length = 0; window.fistlineTest.ends.length = 0; });
  await sleep(10000);
  const {times, ends} = await game.page.evaluate(() => window.fistlineTest);
  await game.shot('5-stage10.png');
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  const span = (ends[ends.length - 1] - ends[0]) / (ends.length - 1);
  figures.stage10 = `${times.length} frames, work per frame mean ${mean.toFixed(2)} ms, median ` +
                    `${percentile(times, 50).toFixed(2)} ms, 95th percentile ${percentile(times, 95).toFixed(2)} ms, ` +
                    `max ${Math.max(...times).toFixed(2)} ms; one frame every ${span.toFixed(2)} ms`;
  await game.page.close();
}

async function main() {
  fs.mkdirSync(out, {recursive: true});
  for (const f of ['fistline.html', 'fistline.js', 'fistline.wasm', 'fistline.data'])
    if (!fs.existsSync(path.join(site, f))) throw new Error(`${path.join(site, f)} is missing: run scripts/build-web`);
  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}/fistline.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'fistline-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  try {
    // Same conditions as the native game test: fixed frames, no sound device. The game
    // runs freely up to the frame the native test presses on, and is held there.
    if (process.argv.includes("--stage10-only")) { await stageTen(browser, base); return; }
    const url = `${base}?arg=--fixed-dt&arg=--mute`;
    const game = await openGame(browser, url, drag.startFrame);
    const page = game.page;
    await until('the loading screen', async () => (await game.frames()) >= drag.loadingFrame, 60000);
    await game.shot('1-loading.png');
    await until(`frame ${drag.startFrame}`, async () => (await game.frames()) >= drag.startFrame, 60000);
    check(game.logged('SetStage _path : Prefab/Stage/Mode_1/Group_1/Stage_1'), 'stage 1 is loaded');
    // A phone taller than 9:16 (this one is 9:19.5) is filled, not letterboxed.
    const shape = await page.evaluate(() => {
      const b = document.getElementById('canvas').getBoundingClientRect();
      const c = document.getElementById('canvas');
      return {width: b.width, height: b.height, pixels: [c.width, c.height], view: [innerWidth, innerHeight]};
    });
    check(Math.abs(shape.width - shape.view[0]) < 1 && Math.abs(shape.height - shape.view[1]) < 1 &&
              Math.abs(shape.pixels[1] / shape.pixels[0] - shape.view[1] / shape.view[0]) < 0.01,
          `the canvas fills the tall page (${shape.width} x ${shape.height} of ${shape.view.join(' x ')}, ` +
              `${shape.pixels.join(' x ')} pixels)`);
    const ends = await page.evaluate(() => window.fistlineTest.ends);
    figures.firstFrameMs = ends[0];
    figures.stageOneReadyMs = ends[drag.readyFrame - 1];

    let frame = 0;
    await game.playDrag(drag.steps, async () => {
      if (++frame === drag.flightShotFrame) await game.shot('2-stage1-flight.png');
    });
    await game.release();
    const cleared = await game.waitLog('CheckClear : True', 20000).then(() => true, () => false);
    check(cleared, 'stage 1 is cleared by the drag');
    await sleep(6000); // the panel opens and the stars come one after another
    await game.shot('3-clear.png');
    // The store copies the folder to IndexedDB after each write; wait for the copy to end.
    const stored = await until('the save to reach the browser storage', () => page.evaluate(() => {
      const s = window.Module.fistlineStorage;
      return s && !s.busy && !s.again ? {failures: s.failures} : null;
    }), 10000);
    check(stored.failures === 0, 'the browser storage took every write');

    // Reload: the progress must come back from IndexedDB.
    game.lines.length = 0;
    await page.evaluate(() => { window.fistlineTest.allow = Infinity; });
    await page.evaluateOnNewDocument(() => { window.fistlineTest.allow = Infinity; });
    await page.reload({waitUntil: 'load'});
    await game.waitLog('GameManager InitGame', 60000);
    check(game.logged('SettingsStore: opened \'/data/settings.db\''), 'after the reload the save opens');
    const lobby = await until('the lobby', () => game.logged('GameManager InitGame lobby') ||
                                                  game.logged('GameManager InitGame first launch'), 10000).then(
        () => game.logged('GameManager InitGame lobby'), () => false);
    check(lobby, 'after the reload the game opens the lobby (progress kept)');
    await sleep(2000);
    await game.shot('4-lobby-after-reload.png');
    const saved = await savedSettings(game);
    check(saved.includes('ModeInfo_1') && saved.includes('1:3&'), 'the reloaded save holds stage 1 with 3 stars');
    await page.close();

    if (measureStage10) await stageTen(browser, base);
    } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  if (figures.firstFrameMs !== undefined)
    console.log(`     first frame ${Math.round(figures.firstFrameMs)} ms after navigation; stage 1 takes launches ` +
                `${Math.round(figures.stageOneReadyMs)} ms after navigation (frame ${drag.readyFrame})`);
  if (figures.stage10) console.log(`     stage 10: ${figures.stage10}`);
  console.log(failures.length ? `web smoke: 0 passed, ${failures.length} failed` : 'web smoke: passed');
  process.exit(failures.length ? 1 : 0);
}

main().catch((e) => {
  console.error(`web smoke: ${e.stack || e}`);
  process.exit(1);
});
