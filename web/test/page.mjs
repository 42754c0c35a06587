// What the page tests share: a static server for build-web/, headless Chromium, the canvas, input
// at pixels of the 320 x 200 screen, and the desktop's screen after the same input.
import { spawnSync } from 'node:child_process';
import { createReadStream, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

export const root = resolve(import.meta.dirname ?? new URL('.', import.meta.url).pathname, '../..');
export const site = process.env.NW_WEB_SITE ?? join(root, 'build-web');
const reference_tool = process.env.NW_SCREEN_REFERENCE ?? join(root, 'build', 'notewright_screen_reference');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// Serves the page's folder on a free port of the loopback address.
export async function serve() {
  const server = createServer((request, response) => {
    const path = join(site, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = path.endsWith('/') ? join(path, 'index.html') : path;
    if (!file.startsWith(site) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(response);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// A browser with a profile of its own (an empty store), removed when closed.
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'nw-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--mute-audio'],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens the page in a browser context of its own (its own empty store; closing the page's context
// ends it) and waits until the program first waits for input. `errors` collects what the console
// reports as an error and every uncaught exception.
export async function open(browser, url, errors) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1000, height: 800 });
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => Module.nw.firstFrameMs !== undefined, { timeout: 20000 });
  return page;
}

// The canvas's 320 x 200 pixels, red, green, blue each.
export async function canvas_rgb(page) {
  const rgba = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
  });
  const rgb = Buffer.alloc(320 * 200 * 3);
  for (let i = 0; i < 320 * 200; i++) for (let c = 0; c < 3; c++) rgb[i * 3 + c] = rgba[i * 4 + c];
  return rgb;
}

// A new temporary folder holding `files` (name: bytes).
export function temporary_folder(files = {}) {
  const folder = mkdtempSync(join(tmpdir(), 'nw-web-'));
  for (const [name, bytes] of Object.entries(files)) writeFileSync(join(folder, name), bytes);
  return folder;
}

// The desktop's screen after the steps (see tools/screen_reference), red, green, blue each, run
// in a folder holding `files`.
export function desktop_screen(steps = [], files = {}) {
  const folder = temporary_folder(files);
  const out = join(folder, 'screen.ppm');
  const run = spawnSync(reference_tool, [out, ...steps], { cwd: folder, encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`${reference_tool} failed: ${run.stderr}`);
  const ppm = readFileSync(out);
  rmSync(folder, { recursive: true, force: true });
  const header = '320 200\n255\n';
  return ppm.subarray(ppm.indexOf(header) + header.length);
}

export function differing_pixels(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i += 3) if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) n++;
  return n;
}

// Writes a picture as a binary PPM.
function write_ppm(path, rgb) {
  writeFileSync(path, Buffer.concat([Buffer.from('P6\n320 200\n255\n'), rgb]));
}

// Waits until the canvas shows `expected` (the program answers input within a few frames);
// returns the pixels that still differ after `ms`. A failure leaves both pictures in
// build/failed-frames/ as NAME-page.ppm and NAME-desktop.ppm.
export async function settle_on(page, expected, name, ms = 3000) {
  const end = Date.now() + ms;
  let differ = 0, shown;
  do {
    shown = await canvas_rgb(page);
    differ = differing_pixels(shown, expected);
    if (differ === 0) return 0;
    await new Promise((done) => setTimeout(done, 50));
  } while (Date.now() < end);
  const folder = join(root, 'build', 'failed-frames');
  mkdirSync(folder, { recursive: true });
  write_ppm(join(folder, `${name}-page.ppm`), shown);
  write_ppm(join(folder, `${name}-desktop.ppm`), expected);
  return differ;
}

// Runs the steps of tools/screen_reference in the page: clicks at pixels of the screen, keys.
export async function perform(page, steps) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  for (const step of steps) {
    const colon = step.indexOf(':');
    const kind = step.slice(0, colon), value = step.slice(colon + 1);
    if (kind === 'click') {
      const [x, y] = value.split(',').map(Number);
      await page.mouse.click(box.left + (x + 0.5) * box.width / 320, box.top + (y + 0.5) * box.height / 200);
    } else if (kind === 'key') {
      await page.keyboard.press(value);
    } else if (kind === 'type') {
      for (const c of value) await page.keyboard.press(c);
    }
    // Each step once the program has taken it and waited for more a few frames running, as the
    // desktop's script releases a step only when the program waits for input.
    await page.waitForFunction((n) => Module.nw.waits > n + 2, {}, await page.evaluate(() => Module.nw.waits));
  }
}

// The user drops a file of those bytes on the page.
export async function drop_file(page, name, bytes) {
  await page.evaluate((file_name, data) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(data)], file_name));
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, name, Array.from(bytes));
}
