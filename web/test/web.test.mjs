// The tracker's page in headless Chromium (make test-web): it starts as the desktop program does,
// takes the same mouse and keys, keeps saved songs across a reload, and plays notes at their pitch.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { rmSync } from 'node:fs';
import { join } from 'node:path';
import { canvas_rgb, desktop_screen, differing_pixels, drop_file, launch, open, perform, serve, settle_on, temporary_folder } from './page.mjs';

let server, url, browser;
before(async () => {
  ({ server, url } = await serve());
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

const device_spk = 'click:112,4';  // the SPK device button: a new song for the speaker
const name_field = 'click:152,136';  // the FILES BOX's name field

test('the page starts with no console error and its first frame is the desktop start-up screen', async () => {
  const errors = [];
  const page = await open(browser, url, errors);
  const first = await canvas_rgb(page);
  const expected = desktop_screen();
  assert.equal(differing_pixels(first, expected), 0, 'pixels differing from the desktop start-up screen');
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('a device button, E and typed notes change the screen as on the desktop', async () => {
  const errors = [];
  const page = await open(browser, url, errors);
  const steps = [device_spk, 'key:E', 'type:qet', 'key:Escape'];
  for (let n = 1; n <= steps.length; n++) {
    await perform(page, steps.slice(n - 1, n));
    assert.equal(await settle_on(page, desktop_screen(steps.slice(0, n)), `web-input-${n}`), 0, `after ${steps.slice(0, n).join(' ')}`);
  }
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('a song saved in the page is still there after a reload and loads as on the desktop', async () => {
  const errors = [];
  const page = await open(browser, url, errors);
  const writes = await page.evaluate(() => Module.nw.storeWrites ?? 0);
  await perform(page, [device_spk, 'key:E', 'type:qet', 'key:Escape', 'key:S', name_field, 'type:flow', 'key:Enter', 'key:O']);
  await page.waitForFunction((n) => (Module.nw.storeWrites ?? 0) > n, {}, writes);
  const saved = await page.evaluate(() => Array.from(Module.FS.readFile('/dos/FLOW.NWT')));
  assert.ok(saved.length > 0);
  // Offered as a download too.
  assert.deepEqual(await page.evaluate(() => Array.from(document.querySelectorAll('#saved a'), (a) => a.download)), ['FLOW.NWT']);

  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => Module.nw.firstFrameMs !== undefined, { timeout: 20000 });
  const kept = await page.evaluate(() => Array.from(Module.FS.readFile('/dos/FLOW.NWT')));
  assert.deepEqual(kept, saved);
  // LOAD NWT offers the file; the desktop shows the same with the page's file in its folder.
  await perform(page, ['key:L', 'key:O']);
  const expected = desktop_screen(['key:L', 'key:O'], { 'FLOW.NWT': Buffer.from(saved) });
  assert.equal(await settle_on(page, expected, 'web-reload'), 0);
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('a second tab of the same browser does not start the tracker while the first runs, and starts once it is closed', async () => {
  const errors = [];
  const first = await open(browser, url, errors);
  const second = await first.browserContext().newPage();
  second.on('pageerror', (error) => errors.push(error.message));
  await second.goto(url, { waitUntil: 'load' });
  await second.waitForFunction(() => Module.nw.refused === true, { timeout: 20000 });
  assert.match(await second.$eval('#message', (m) => m.textContent), /already open in another tab/);
  assert.equal(await second.evaluate(() => Module.nw.firstFrameMs), undefined, 'the second tab started the program');
  // The first goes on as before (brought to the front: a hidden tab is held back by the browser).
  await first.bringToFront();
  await perform(first, [device_spk, 'key:E', 'type:qet', 'key:Escape']);
  assert.equal(await settle_on(first, desktop_screen([device_spk, 'key:E', 'type:qet', 'key:Escape']), 'web-first-tab'), 0);
  await first.close();
  await second.reload({ waitUntil: 'load' });
  await second.waitForFunction(() => Module.nw.firstFrameMs !== undefined, { timeout: 20000 });
  assert.equal(await second.evaluate(() => Module.nw.refused), undefined);
  assert.deepEqual(errors, []);
  await second.browserContext().close();
});

test('a file opened with the button is copied into the current folder and listed in the FILES BOX', async () => {
  const errors = [];
  const page = await open(browser, url, errors);
  const bytes = Buffer.from('not a song at all');
  const folder = temporary_folder({ 'DROPPED.MOD': bytes });
  await (await page.$('#open')).uploadFile(join(folder, 'DROPPED.MOD'));
  // The page reads the file when it takes it, after the upload has returned.
  await page.waitForFunction(() => Module.FS.analyzePath('/dos/DROPPED.MOD').exists);
  rmSync(folder, { recursive: true, force: true });
  assert.deepEqual(await page.evaluate(() => Array.from(Module.FS.readFile('/dos/DROPPED.MOD'))), Array.from(bytes));
  await perform(page, ['click:180,26']);  // LOAD MOD: the FILES BOX lists the folder
  const expected = desktop_screen(['click:180,26'], { 'DROPPED.MOD': bytes });
  assert.equal(await settle_on(page, expected, 'web-open-file'), 0);
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('a file dropped on the page is copied into the current folder as well', async () => {
  const errors = [];
  const page = await open(browser, url, errors);
  await drop_file(page, 'Dropped.Trk', Buffer.from([1, 2, 3, 4]));
  await page.waitForFunction(() => Module.FS.analyzePath('/dos/Dropped.Trk').exists);
  assert.deepEqual(await page.evaluate(() => Array.from(Module.FS.readFile('/dos/Dropped.Trk'))), [1, 2, 3, 4]);
  assert.match(await page.$eval('#message', (m) => m.textContent), /Dropped\.Trk/);
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('a file dropped while the FILES BOX is open is listed in it at once', async () => {
  const errors = [];
  const page = await open(browser, url, errors);
  await perform(page, ['click:180,26']);  // LOAD MOD: the box lists the empty folder
  assert.equal(await settle_on(page, desktop_screen(['click:180,26']), 'web-drop-open-box-before'), 0);
  const bytes = Buffer.from('a module to be');
  await drop_file(page, 'DROPPED.MOD', bytes);
  await page.waitForFunction(() => Module.FS.analyzePath('/dos/DROPPED.MOD').exists);
  const expected = desktop_screen(['click:180,26'], { 'DROPPED.MOD': bytes });
  assert.equal(await settle_on(page, expected, 'web-drop-open-box'), 0);
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('the built-in voice bank is in the page: Page Down in the FM voice editor puts its first voice in', async () => {
  const errors = [];
  const page = await open(browser, url, errors);
  assert.ok(await page.evaluate(() => Module.FS.analyzePath('/notewright/genmidi.wad').exists),
            'the page was built without the bank (install freedoom: make web-deps)');
  // ADL, the instrument up to 1, INSTRUMEN, ADLIB FM SYNTHETISER, then the bank's first voice.
  const steps = ['click:112,15', 'click:91,60', 'click:180,15', 'click:80,125', 'key:PageDown'];
  await perform(page, steps);
  // The desktop shows the voice's name in the NAME field and BANK 001 ACOUSTIC GRAND PIANO below.
  assert.equal(await settle_on(page, desktop_screen(steps), 'web-voice-bank'), 0);
  assert.notEqual(differing_pixels(await canvas_rgb(page), desktop_screen(steps.slice(0, -1))), 0);
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('a song not saved survives a reload: the page asks first, then offers its recovery copy', async () => {
  const errors = [];
  const edits = [device_spk, 'key:E', 'type:qet', 'key:Escape'];
  const save_as_flow = ['key:S', name_field, 'type:flow', 'key:Enter', 'key:O'];
  const saved_flow = async (page) => {
    await page.waitForFunction(() => Module.FS.analyzePath('/dos/FLOW.NWT').exists && Module.nw.storeIdle());
    return page.evaluate(() => Array.from(Module.FS.readFile('/dos/FLOW.NWT')));
  };
  // The song as the edits make it, saved straight away in a page of its own.
  const direct = await open(browser, url, errors);
  await perform(direct, [...edits, ...save_as_flow]);
  const expected = await saved_flow(direct);
  await direct.browserContext().close();

  const page = await open(browser, url, errors);
  assert.equal(await page.evaluate(() => Module._nw_unsaved_changes()), 0);
  await perform(page, edits);
  assert.equal(await page.evaluate(() => Module._nw_unsaved_changes()), 1);
  // The copy is written within the autosave's second and goes to the browser's database at once.
  const folder = '/dos/.local/state/notewright';
  await page.waitForFunction((f) => Module.FS.analyzePath(f).exists &&
                               Module.FS.readdir(f).some((n) => /^recovery-\d+\.nwt$/.test(n)) && Module.nw.storeIdle(),
                             { timeout: 5000 }, folder);

  const asked = new Promise((done) => page.once('dialog', async (dialog) => {
    const type = dialog.type();
    await dialog.accept();
    done(type);
  }));
  const reloaded = page.reload({ waitUntil: 'load' });
  assert.equal(await asked, 'beforeunload');
  await reloaded;
  await page.waitForFunction(() => Module.nw.firstFrameMs !== undefined, { timeout: 20000 });
  // The box over the start-up screen asks whether to recover the song; OK brings it back.
  assert.notEqual(differing_pixels(await canvas_rgb(page), desktop_screen()), 0, 'no recovery box');
  await perform(page, ['key:O']);
  assert.equal(await page.evaluate(() => Module._nw_unsaved_changes()), 1);
  await perform(page, save_as_flow);
  assert.deepEqual(await saved_flow(page), expected);
  assert.equal(await page.evaluate(() => Module._nw_unsaved_changes()), 0);
  // Saved, the copy is gone from the store too.
  await page.waitForFunction((f) => !Module.FS.readdir(f).some((n) => /^recovery-\d+\.nwt$/.test(n)) && Module.nw.storeIdle(),
                             {}, folder);
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('a note typed in the pattern editor is heard at its pitch', async () => {
  const errors = [];
  const page = await open(browser, url, errors);
  // The click is the gesture that lets the page start its sound.
  await perform(page, [device_spk, 'key:E', 'key:F2', 'key:F2', 'key:F2', 'key:F2']);
  await page.waitForFunction(() => Module.nw.audio && Module.nw.audio.state === 'running', { timeout: 5000 });
  await page.evaluate(() => { Module.nw.tap = []; });
  await perform(page, ['key:H']);
  await new Promise((done) => setTimeout(done, 600));
  const samples = await page.evaluate(() => {
    const chunks = Module.nw.tap;
    Module.nw.tap = null;
    return chunks.flatMap((c) => Array.from(c));
  });
  const rate = await page.evaluate(() => Module.nw.audio.sampleRate);
  // The speaker's square wave: its rising edges through zero give the pitch, and its length the
  // eleven frames a typed note sounds.
  let rising = 0, first = 0, last = 0;
  for (let i = 1; i < samples.length; i++)
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      if (rising++ === 0) first = i;
      last = i;
    }
  assert.ok(rising > 10, `only ${rising} rising edges in ${samples.length} samples`);
  const hz = ((rising - 1) * rate) / (last - first);
  assert.ok(Math.abs(hz - 440) < 4.4, `heard at ${hz.toFixed(1)} Hz, not A-4 (440 Hz)`);
  assert.ok(Math.abs((last - first) / rate - 11 / 70.09) < 0.02, `sounded ${((last - first) / rate).toFixed(3)} s`);
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('the screen is shown at a whole-number zoom with the 4:3 picture, and Alt+Enter toggles full screen', async () => {
  const errors = [];
  const page = await open(browser, url, errors);  // a 1000 x 800 window
  const shown = () =>
    page.evaluate(() => {
      const c = document.getElementById('screen');
      return { width: c.getBoundingClientRect().width, height: c.getBoundingClientRect().height,
               rendering: getComputedStyle(c).imageRendering, full: document.fullscreenElement !== null };
    });
  assert.deepEqual(await shown(), { width: 960, height: 720, rendering: 'pixelated', full: false });
  await page.setViewport({ width: 700, height: 600 });
  await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().width === 640);
  assert.deepEqual(await shown(), { width: 640, height: 480, rendering: 'pixelated', full: false });
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => document.fullscreenElement === null);
  // The program never saw the keys: its screen is still the start-up one.
  assert.equal(await settle_on(page, desktop_screen(), 'web-alt-enter'), 0);
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('QUIT confirmed ends the program and the page says so', async () => {
  const errors = [];
  const page = await open(browser, url, errors);
  await perform(page, ['click:300,4']);  // QUIT: it asks first
  await page.keyboard.press('O');
  await page.waitForFunction(() => Module.nw.ended !== undefined);
  assert.equal(await page.evaluate(() => Module.nw.ended), 0);
  assert.match(await page.$eval('#message', (m) => m.textContent), /has ended/);
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('before the first click or key the program keeps time silently: a song plays on', async () => {
  const errors = [];
  const page = await open(browser, url, errors);
  // Input straight into the program, which the browser does not count as a gesture: no sound starts.
  const key = (code, name) =>
    page.evaluate((c, k) => {
      const code_text = Module._malloc(64), key_text = Module._malloc(64);
      Module.stringToUTF8(c, code_text, 64);
      Module.stringToUTF8(k, key_text, 64);
      Module._nw_key(code_text, key_text, 16);
      Module._free(code_text);
      Module._free(key_text);
    }, code, name);
  // Sent once the program has taken the one before and waited for more a few frames running:
  // leaving the pattern editor, the main screen forgets keys typed ahead.
  const taken = async (send) => {
    const n = await page.evaluate(() => Module.nw.waits);
    await send();
    await page.waitForFunction((m) => Module.nw.waits > m + 2, {}, n);
  };
  await taken(() => page.evaluate(() => Module._nw_mouse(112, 4, 0)));  // SPK: a new song
  await taken(() => key('KeyE', 'E'));
  for (let row = 0; row < 4; row++) {  // notes on the first four rows of the pattern
    await taken(() => key('KeyQ', 'q'));
    await taken(() => key('ArrowDown', 'ArrowDown'));
  }
  await taken(() => key('Escape', 'Escape'));
  await key('KeyP', 'P');
  // The channel bars light up as the notes strike and fade within a second or two; they light
  // up again only when the player comes round to row 0 again (64 rows, about 3.7 s at the
  // song's 70 ticks a second), which only the ticks bring about.
  const pause = (ms) => new Promise((done) => setTimeout(done, ms));
  let shown = await canvas_rgb(page), still_since = Date.now(), waited = Date.now(), changes = 0;
  while (Date.now() - still_since < 1000 || changes === 0) {
    assert.ok(Date.now() - waited < 20000, changes ? 'the bars never went dark' : 'P did not start the song');
    await pause(100);
    const now = await canvas_rgb(page);
    if (differing_pixels(now, shown) !== 0) {
      still_since = Date.now();
      changes++;
    }
    shown = now;
  }
  const dark = shown;
  waited = Date.now();
  while (differing_pixels(await canvas_rgb(page), dark) === 0) {
    assert.ok(Date.now() - waited < 20000, 'the song stopped: the bars did not light up again');
    await pause(100);
  }
  assert.equal(await page.evaluate(() => Module.nw.audio), undefined, 'no sound was started');
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});
