// The page's budgets (make bench-web): its files gzipped, load to first frame in headless
// Chromium, and how much faster than real time the audio engine in the page renders nine FM voices.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, open, serve, site } from './page.mjs';

let total = 0;
for (const name of readdirSync(site)) {
  const path = join(site, name);
  if (!statSync(path).isFile()) continue;
  const gz = gzipSync(readFileSync(path), { level: 9 }).length;
  total += gz;
  console.log(`${name.padEnd(18)} ${String(statSync(path).size).padStart(8)} bytes, ${String(gz).padStart(7)} gzipped`);
}
console.log(`page files gzipped: ${(total / 1024).toFixed(0)} KiB (budget 1024 KiB)`);

const { server, url } = await serve();
const browser = await launch();
const loads = [];
for (let i = 0; i < 5; i++) {
  const page = await open(browser, url, []);
  loads.push(await page.evaluate(() => ({ present: Module.nw.firstPictureMs, waiting: Module.nw.firstFrameMs })));
  await page.browserContext().close();
}
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(`load to the first picture of the main screen: first ${loads[0].present.toFixed(0)} ms, median of 5 ${median(loads.map((l) => l.present)).toFixed(0)} ms (budget 1000 ms)`);
console.log(`load to the main screen waiting for input: first ${loads[0].waiting.toFixed(0)} ms, median of 5 ${median(loads.map((l) => l.waiting)).toFixed(0)} ms `);

// The processor time of the browser's processes, in ms (from /proc): on a machine shared with
// other work the wall clock also counts the time the page waited for a core.
function browser_cpu_ms(pid) {
  const children = (p) => {
    try {
      return readFileSync(`/proc/${p}/task/${p}/children`, 'utf8').split(' ').filter(Boolean).map(Number);
    } catch {
      return [];
    }
  };
  let ticks = 0;
  for (const queue = [pid]; queue.length; ) {
    const p = queue.pop();
    try {
      const fields = readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);  // utime, stime
    } catch {}
    queue.push(...children(p));
  }
  return ticks * 10;  // 100 ticks a second
}

const page = await open(browser, url, []);
const seconds = 10;
const cpu_before = browser_cpu_ms(browser.process().pid);
const ms = await page.evaluate((s) => Module._nw_measure_render(s), seconds);
const cpu = browser_cpu_ms(browser.process().pid) - cpu_before;
console.log(`nine FM voices: ${seconds} s rendered in ${ms.toFixed(0)} ms, ${((seconds * 1000) / ms).toFixed(1)} times real time` +
            ` (processor time ${cpu} ms: ${((seconds * 1000) / cpu).toFixed(1)} times; budget 10)`);
console.log(`load average while measuring: ${readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')}`);
await page.browserContext().close();
await browser.close();
server.close();
