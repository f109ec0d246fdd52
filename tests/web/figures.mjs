// The browser build's figures per profile, outside the test (the test's own figures share the
// machine with its checks): download size, navigation to the first frame, and over two seconds
// each of the first level, untouched (the guide's hand moving), and of the first level again past
// the guide, waiting for the player with nothing moving (later levels mostly show a gift box
// spinning in their piles): the mean frame interval and frame cost, the frames drawn into
// the canvas per second, and the CPU time the browser's processes spent per second.
// Usage: node figures.mjs BUILD_DIR [QUERY] [SHOT_PREFIX]   e.g. node figures.mjs ../../build-web "?density=3"
import { createServer } from "node:http";
import { readFile, readdir, writeFile } from "node:fs/promises";
import { readFileSync, readdirSync } from "node:fs";
import { gzipSync } from "node:zlib";
import path from "node:path";
import { chromium } from "playwright-core";

const root = path.resolve(process.argv[2] || "build-web");
const query = process.argv[3] || "";
const shots = process.argv[4] || "";
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/manifest+json",
                ".png": "image/png" };
const files = (await readdir(root)).filter((f) => !f.startsWith("."));
const server = createServer(async (req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
  if (!files.includes(name)) return res.writeHead(404).end();
  res.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream" }).end(await readFile(path.join(root, name)));
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const url = `http://127.0.0.1:${server.address().port}/${query}`;
let bytes = 0;
for (const f of files) bytes += gzipSync(await readFile(path.join(root, f)), { level: 9 }).length;
console.log(`gzip bytes served: ${bytes}`);

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking", "--no-first-run"] });
const profiles = [
  ["phone 390x844 DPR 3", { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
  ["phone 360x800 DPR 2", { viewport: { width: 360, height: 800 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
  ["desktop 1280x720", { viewport: { width: 1280, height: 720 } }],
];
// CPU seconds (user and system) of every process below this one: the browser and its helpers.
function browserCpuSeconds() {
  const parents = new Map();
  const times = new Map();
  for (const pid of readdirSync("/proc").filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(pid, f[1]);
      times.set(pid, Number(f[11]) + Number(f[12]));
    } catch (e) { /* gone meanwhile */ }
  }
  const mine = String(process.pid);
  let ticks = 0;
  for (const [pid, t] of times) {
    for (let p = parents.get(pid); p && p !== "0" && p !== "1"; p = parents.get(p))
      if (p === mine) { ticks += t; break; }
  }
  return ticks / 100;  // USER_HZ
}
// Two seconds of frames as the page sees them.
async function measure(page) {
  const drawn0 = await page.evaluate(() => window.shavings.framesDrawn ? window.shavings.framesDrawn() : NaN);
  const cpu0 = browserCpuSeconds();
  const interval = await page.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const start = performance.now();
    function frame(now) {
      if (now - start >= 2000) return resolve((now - start) / n);
      n++;
      requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
  }));
  const cpu = (browserCpuSeconds() - cpu0) / 2 * 1000;
  const drawn = ((await page.evaluate(() => window.shavings.framesDrawn ? window.shavings.framesDrawn() : NaN)) - drawn0) / 2;
  const cost = await page.evaluate(() => window.shavings.frameMs());
  return `frame interval ${interval.toFixed(1)} ms, frame cost ${cost.toFixed(2)} ms, drawn ${drawn.toFixed(0)}/s, ` +
         `browser CPU ${cpu.toFixed(0)} ms/s`;
}

for (const [name, options] of profiles) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.shavings && window.shavings.ready, null, { timeout: 60000 });
  const ready = await page.evaluate(() => window.shavings.firstFrameMs);
  await page.waitForTimeout(1500);
  console.log(`${name}: ready ${ready.toFixed(0)} ms; level 1 with the guide: ${await measure(page)}`);
  if (shots) await writeFile(`${shots}-${name.split(" ")[0]}${options.deviceScaleFactor || 1}.png`, await page.screenshot());
  // A player past the guide, on the first level again.
  await page.evaluate(() => localStorage.setItem("shavings/save/Tutorial", "i0"));
  await page.reload();
  await page.waitForFunction(() => window.shavings && window.shavings.ready, null, { timeout: 60000 });
  await page.waitForTimeout(4000);  // the start hint comes and goes
  console.log(`${name}: level 1 past the guide, waiting: ${await measure(page)}`);
  await context.close();
}
await browser.close();
server.close();
