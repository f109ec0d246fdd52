// The browser build end to end in Debian's chromium (headless, WebGL2 on SwiftShader), driven by
// Playwright: a phone plays level 1 with real touches, the progress survives a reload and goes
// with the site's storage, a desktop shows the game letterboxed and takes a mouse click, and a
// full storage is reported while the game plays on, its values saved once the page is hidden.
// Usage: node web_test.mjs [BUILD_DIR]   (default: build-web/ of the checkout)
// Prints the figures it measures (download size, navigation to ready, frame cost).
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { gzipSync } from "node:zlib";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(process.argv[2] || path.join(here, "..", "..", "build-web"));
const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";
const served = ["index.html", "shavings.js", "shavings.wasm", "shavings.data", "sw.js", "manifest.webmanifest",
                "icon-192.png", "icon-512.png", "favicon.png"];

let failures = 0;
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures++;
}
async function step(what, body) {
  try {
    await body();
  } catch (e) {
    check(false, what + ": " + (e && e.stack ? e.stack : e));
  }
}

// The folder as a static web server would host it, on the loopback only. `network.off` plays a
// network that is gone; `network.build` above 1 serves a new build (the version renamed).
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".webmanifest": "application/manifest+json", ".png": "image/png" };
const network = { off: false, build: 1 };
const builtVersion = /name="shavings-version" content="([^"]+)"/.exec(await readFile(path.join(root, "index.html"), "utf8"))[1];
const servedVersion = () => network.build > 1 ? `${builtVersion}-${network.build}` : builtVersion;
const server = createServer(async (req, res) => {
  if (network.off) {
    req.socket.destroy();
    return;
  }
  const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
  if (!served.includes(name)) {
    res.writeHead(404).end();
    return;
  }
  try {
    let body = await readFile(path.join(root, name));
    if (name === "index.html" || name === "sw.js") body = body.toString("utf8").replaceAll(builtVersion, servedVersion());
    res.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream" }).end(body);
  } catch (e) {
    res.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

const browser = await chromium.launch({
  executablePath: chromiumPath,
  headless: true,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--no-first-run", "--no-default-browser-check"],
});

// A page with its console watched: every error (the game's "[error]" lines included) is kept.
async function openPage(context) {
  const page = await context.newPage();
  page.errors = [];
  // WebGL reports a GL error as a warning: it counts as an error here.
  page.on("console", (m) => { if (m.type() === "error" || /GL_INVALID|WebGL:/.test(m.text())) page.errors.push(m.text()); });
  page.on("pageerror", (e) => page.errors.push(String(e)));
  return page;
}
async function ask(page, command) {
  return JSON.parse(await page.evaluate((line) => window.shavings.command(line), JSON.stringify(command)));
}
async function state(page) { return (await ask(page, { cmd: "state" })).state; }
async function load(page, reload) {
  if (reload) await page.reload(); else await page.goto(url);
  await page.waitForFunction(() => window.shavings && window.shavings.ready, null, { timeout: 30000 });
}
// Polls the game's state until `test` holds (real time: the browser plays at its own pace).
async function until(page, what, test, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  let s;
  while (Date.now() < end) {
    s = await state(page);
    if (test(s)) return s;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last state: ` +
                  JSON.stringify({ level: s.level, coins: s.coins, board: s.board, phase: s.phase, log: s.log.slice(-5) }));
}
// Where a finger would touch; a control that is not on screen yet is waited for.
async function where(page, target, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const a = await ask(page, { cmd: "where", ...target });
    if (a.ok) return a;
    if (Date.now() > end) throw new Error(`where ${JSON.stringify(target)}: ${a.error}`);
    await page.waitForTimeout(100);
  }
}
// Real touch events through the browser's input pipeline, a frame or more apart.
async function touchDrag(page, from, to) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  await page.waitForTimeout(50);
  for (let i = 1; i <= 10; i++) {
    const t = i / 10;
    await cdp.send("Input.dispatchTouchEvent",
                   { type: "touchMove", touchPoints: point({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }) });
    await page.waitForTimeout(30);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}
// What a player sees, checked as the native screenshot test checks its pictures: a screenshot of
// the page, and the game's own answer of where each visible interface picture lies on the canvas
// ("layout"); no picture may be a flat white rectangle (nearly every pixel of it white).
async function lookAtPicture(page, what) {
  const layout = await ask(page, { cmd: "layout" });
  const png = await page.screenshot();
  const faults = await page.evaluate(async ([data, layout]) => {
    const img = new Image();
    img.src = "data:image/png;base64," + data;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    // The game's pixels (origin bottom-left) -> the screenshot's (origin top-left).
    const r = canvas.getBoundingClientRect(), s = img.width / window.innerWidth;
    const kx = r.width / layout.width, ky = r.height / layout.height;
    const out = [];
    for (const image of layout.images) {
      const [x, y, w, h] = image.rect;
      const x0 = Math.max(0, Math.round((r.left + x * kx) * s)), x1 = Math.min(c.width, Math.round((r.left + (x + w) * kx) * s));
      const y0 = Math.max(0, Math.round((r.top + (layout.height - y - h) * ky) * s));
      const y1 = Math.min(c.height, Math.round((r.top + (layout.height - y) * ky) * s));
      let white = 0, all = 0;
      for (let py = y0; py < y1; py++)
        for (let px_ = x0; px_ < x1; px_++, all++) {
          const i = (py * c.width + px_) * 4;
          white += px[i] >= 245 && px[i + 1] >= 245 && px[i + 2] >= 245;
        }
      if (all > 0 && white * 100 >= all * 92) out.push(`${image.name} ("${image.sprite}")`);
    }
    return out;
  }, [png.toString("base64"), layout]);
  const sprites = new Set(layout.images.map((i) => i.sprite).filter((s) => s));
  check(layout.ok && sprites.size >= 5 && faults.length === 0,
        `${what}: ${layout.images.length} interface pictures (${sprites.size} sprites), none a flat white rectangle` +
        (faults.length ? `; white: ${faults.join(", ")}` : ""));
}

// The save notice's text on screen, once it shows.
async function noticeText(page) {
  for (let tries = 0; tries < 20; tries++) {
    const label = (await ask(page, { cmd: "layout" })).labels.find((l) => l.name === "Message");
    if (label) return label.text;
    await page.waitForTimeout(100);
  }
  return null;
}

// The mean time between animation frames over a second, as the page sees it.
async function frameInterval(page) {
  return page.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const start = performance.now();
    function frame(now) {
      if (now - start >= 1000) return resolve((now - start) / n);
      n++;
      requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
  }));
}

const figures = {};
let sizeTotal = 0;
for (const name of served) sizeTotal += gzipSync(await readFile(path.join(root, name)), { level: 9 }).length;
figures["gzip size of everything served (KB)"] = (sizeTotal / 1024).toFixed(0);

// --- a phone: 390x844 CSS pixels at 3 device pixels each, with touch ---
const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const page = await openPage(phone);
await step("phone: the first launch plays level 1 with touches", async () => {
  await load(page, false);
  figures["navigation to ready, phone (ms)"] = (await page.evaluate(() => window.shavings.firstFrameMs)).toFixed(0);
  const size = await page.evaluate(() => [canvas.width, canvas.height]);
  check(size[0] === 1170 && size[1] === 2532, `the canvas has the phone's device pixels (${size})`);
  let s = await state(page);
  check(s.level === 1 && s.phase === "building", `a first launch is level 1, building (${s.level}, ${s.phase})`);
  await page.waitForTimeout(500);  // the guide's hand fades in
  await lookAtPicture(page, "phone, first launch with the guide");
  const startBoard = JSON.stringify(s.board), startCoins = s.coins;
  const refused = await ask(page, { cmd: "ui", name: "Buy" });
  check(refused.ok === false && JSON.stringify((await state(page)).board) === startBoard,
        `the handle refuses commands that act (${refused.error})`);

  const buy = await where(page, { ui: "Buy" });
  await page.touchscreen.tap(buy.x, buy.y);
  s = await until(page, "the bought scraper", (st) => JSON.stringify(st.board) !== startBoard);
  check(s.coins < startCoins, `Buy with a touch spent coins (${startCoins} -> ${s.coins}) and placed a scraper ${JSON.stringify(s.board)}`);

  const cells = s.board.map((level, i) => [level, i]).filter(([level]) => level === 1).map(([, i]) => i);
  check(cells.length === 2, `two level-1 scrapers to merge (${JSON.stringify(s.board)})`);
  await touchDrag(page, await where(page, { cell: cells[0] }), await where(page, { cell: cells[1] }));
  s = await until(page, "the merge", (st) => st.board.includes(2));
  check(s.board.filter((l) => l > 0).length === 1, `the touch drag merged them into a level 2 (${JSON.stringify(s.board)})`);
  // Out of sight: no game frame runs and the sound is suspended; back in sight both go on.
  const fake = (hidden) => page.evaluate((hidden) => {
    if (hidden) Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    else delete document.visibilityState;
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  const audioBefore = await page.evaluate(() => window.shavings.audioState());
  await fake(true);
  await page.waitForTimeout(300);
  const hiddenFrame = (await state(page)).frame, hiddenAudio = await page.evaluate(() => window.shavings.audioState());
  await page.waitForTimeout(500);
  const laterFrame = (await state(page)).frame;
  await fake(false);
  await page.waitForTimeout(500);
  const shownFrame = (await state(page)).frame, shownAudio = await page.evaluate(() => window.shavings.audioState());
  check(audioBefore === "running" && hiddenAudio === "suspended" && laterFrame === hiddenFrame &&
        shownAudio === "running" && shownFrame > laterFrame,
        `hidden, the game pauses and its sound is suspended; shown, both go on (sound ${audioBefore} -> ${hiddenAudio} -> ` +
        `${shownAudio}, frames ${hiddenFrame} -> ${laterFrame} -> ${shownFrame})`);
  figures["frame cost at level 1, phone (ms)"] = (await page.evaluate(() => window.shavings.frameMs())).toFixed(2);
  figures["frame interval at level 1, phone (ms)"] = (await frameInterval(page)).toFixed(1);

  const drop = await where(page, { ui: "Drop" });
  await page.touchscreen.tap(drop.x, drop.y);
  await until(page, "the drop", (st) => st.phase !== "building", 5);
  s = await until(page, "level_completed", (st) => st.events.some((e) => e.event === "level_completed"), 90);
  check(true, "tapping Drop played level 1 to level_completed");
  // The win screen fades in before Next takes a press: tap until the next level loads.
  for (let tries = 0; tries < 10; tries++) {
    const next = await where(page, { ui: "Next" }, 15);
    await page.touchscreen.tap(next.x, next.y);
    await page.waitForTimeout(1000);
    if ((await state(page)).phase === "building") break;
  }
  s = await until(page, "level 2", (st) => st.level === 2 && st.phase === "building", 15);
  const coins = s.coins;

  await load(page, true);
  s = await state(page);
  check(s.level === 2 && s.coins === coins, `a reload keeps level 2 and the ${coins} coins (${s.level}, ${s.coins})`);
  const store = (await ask(page, { cmd: "store" })).store;
  check(store.LevelNo && store.LevelNo.value === 2, "the store lists LevelNo 2");

  await lookAtPicture(page, "phone, level 2");
  const gear = await where(page, { ui: "Settings" });
  await page.touchscreen.tap(gear.x, gear.y);
  await page.waitForTimeout(800);
  await lookAtPicture(page, "phone, settings open");
  await page.touchscreen.tap(gear.x, gear.y);

  // The site's data cleared with the game open, then a purchase: the next load is a first
  // launch, not the purchase's coins over a cleared level.
  const cdp = await phone.newCDPSession(page);
  await cdp.send("Storage.clearDataForOrigin", { origin: url.replace(/\/$/, ""), storageTypes: "all" });
  await cdp.detach();
  const boardBefore = JSON.stringify((await state(page)).board);
  const buyAgain = await where(page, { ui: "Buy" });
  await page.touchscreen.tap(buyAgain.x, buyAgain.y);
  await until(page, "the purchase after the clearing", (st) => JSON.stringify(st.board) !== boardBefore);
  await until(page, "the cannot-save notice", (st) => st.save_notices.includes("cannot_save"), 5);
  check(page.errors.length > 0 && page.errors.every((e) => /cleared while the game was open/.test(e)),
        "the cleared storage is named and refused: " + page.errors.join(" | "));
  page.errors = [];
  await load(page, true);
  s = await state(page);
  check(s.level === 1 && s.coins === startCoins && JSON.stringify(s.board) === startBoard,
        `with the site's storage cleared it is a first launch again (${s.level}, ${s.coins}, ${JSON.stringify(s.board)})`);

  // A notch of 59 and a home bar of 34 CSS pixels: every control and label inside the rest.
  {
    const cdp = await phone.newCDPSession(page);
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 59, bottom: 34 } });
    await page.evaluate(() => window.dispatchEvent(new Event("resize")));
    await page.waitForTimeout(500);
    const L = await ask(page, { cmd: "layout" });
    const top = L.height - 59 * 3, bottom = 34 * 3;
    // Backdrops (a screen's whole background) may reach the edges; controls and text may not.
    const parts = [...L.images.filter((i) => i.rect[3] < L.height / 2), ...L.labels.filter((l) => !l.covered)];
    const outside = parts.filter((p) => p.rect[1] < bottom - 0.5 || p.rect[1] + p.rect[3] > top + 0.5).map((p) => p.name);
    check(parts.length > 10 && outside.length === 0,
          `with insets 59/34 the ${parts.length} controls and labels keep out of the notch and the home bar` +
          (outside.length ? `; outside: ${outside.join(", ")}` : ""));
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: {} });
    await page.evaluate(() => window.dispatchEvent(new Event("resize")));
    await cdp.detach();
  }
  // On its side the phone asks to be turned upright; upright the hint goes.
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForTimeout(200);
  const sideways = await page.isVisible("#rotate");
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForTimeout(200);
  check(sideways && !(await page.isVisible("#rotate")), "on its side the phone shows the rotate hint, upright it does not");

  // A later level's cost, for the figures: the saved level number written before a reload.
  await page.evaluate(() => localStorage.setItem("shavings/save/LevelNo", "i30"));
  await load(page, true);
  s = await state(page);
  check(s.level === 30, `a level written to the storage is played after a reload (${s.level})`);
  await page.waitForTimeout(2000);
  figures["frame cost at level 30, phone (ms)"] = (await page.evaluate(() => window.shavings.frameMs())).toFixed(2);
  figures["frame interval at level 30, phone (ms)"] = (await frameInterval(page)).toFixed(1);

  // The first level again, past the guide (the storage was cleared above), waiting for the
  // player (later levels mostly show a
  // gift box spinning in their piles): nothing moves, the game's frames go on and the canvas is
  // not drawn again; a tap is drawn at the next animation frame.
  await page.evaluate(() => {
    localStorage.setItem("shavings/save/LevelNo", "i1");
    localStorage.setItem("shavings/save/Tutorial", "i0");
  });
  await load(page, true);
  {
    const drawn = () => page.evaluate(() => window.shavings.framesDrawn());
    const nextFrames = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    let still = null;
    for (let tries = 0; tries < 10 && !still; tries++) {  // the start hint fades out first
      const [f0, d0] = [(await state(page)).frame, await drawn()];
      await page.waitForTimeout(1000);
      const [f1, d1] = [(await state(page)).frame, await drawn()];
      if (d1 - d0 <= 1) still = { frames: f1 - f0, drawn: d1 - d0 };
    }
    check(still && still.frames >= 20, `still, the page stops drawing: ${JSON.stringify(still)} game frames and frames drawn in a second`);
    figures["frames drawn per second, still, phone"] = still ? still.drawn : "never still";
    figures["frame interval, still, phone (ms)"] = (await frameInterval(page)).toFixed(1);
    const gear = await where(page, { ui: "Settings" });
    const before = await drawn();
    await page.touchscreen.tap(gear.x, gear.y);
    await nextFrames();
    const after = await drawn();
    check(after > before, `a tap is drawn at once (${before} -> ${after} frames drawn)`);
    await page.waitForTimeout(800);
    await lookAtPicture(page, "phone, settings opened from a still page");
    await page.touchscreen.tap(gear.x, gear.y);
  }
  check(page.errors.length === 0, "no console error on the phone" + (page.errors.length ? ": " + page.errors.join(" | ") : ""));
});

await phone.close();  // its frames would slow the desktop's

// --- a desktop: 1280x720, a mouse ---
const desktop = await browser.newContext({ viewport: { width: 1280, height: 720 } });
const dpage = await openPage(desktop);
await step("desktop: letterboxed at 9:16 and a mouse click buys", async () => {
  await load(dpage, false);
  figures["navigation to ready, desktop (ms)"] = (await dpage.evaluate(() => window.shavings.firstFrameMs)).toFixed(0);
  const r = await dpage.evaluate(() => { const b = canvas.getBoundingClientRect(); return { x: b.left, w: b.width, h: b.height }; });
  check(r.h === 720 && Math.abs(r.w / r.h - 9 / 16) < 0.01 && Math.abs(r.x + r.w / 2 - 640) <= 1,
        `the canvas is 9:16, full height and centred (${JSON.stringify(r)})`);
  let s = await state(dpage);
  const board = JSON.stringify(s.board);
  const buy = await where(dpage, { ui: "Buy" });
  check(buy.x > r.x && buy.x < r.x + r.w, "Buy lies inside the letterboxed canvas");
  await dpage.mouse.click(buy.x, buy.y);
  s = await until(dpage, "the bought scraper", (st) => JSON.stringify(st.board) !== board);
  check(true, `a mouse click on Buy placed a scraper ${JSON.stringify(s.board)}`);
  await lookAtPicture(dpage, "desktop, after a purchase");
  // The development keys are not a player's: the page's keyboard opens no chest (O would put
  // scrapers on the board), strikes no boss and respawns nothing.
  const played = JSON.stringify([s.board, s.coins, s.boss]);
  for (const key of ["r", "d", "o", "b"]) await dpage.keyboard.press(key);
  await dpage.waitForTimeout(1500);
  s = await state(dpage);
  check(JSON.stringify([s.board, s.coins, s.boss]) === played,
        `the keys R, D, O and B change nothing in the browser (${played} -> ${JSON.stringify([s.board, s.coins, s.boss])})`);
  figures["frame cost at level 1, desktop (ms)"] = (await dpage.evaluate(() => window.shavings.frameMs())).toFixed(2);
  figures["frame interval at level 1, desktop (ms)"] = (await frameInterval(dpage)).toFixed(1);
  check(dpage.errors.length === 0, "no console error on the desktop" + (dpage.errors.length ? ": " + dpage.errors.join(" | ") : ""));
});

// --- the GL context taken away and given back (a GPU reset, a phone short of memory) ---
await step("desktop: a lost GL context comes back and the game is drawn again", async () => {
  const drawn = () => dpage.evaluate(() => window.shavings.framesDrawn());
  const before = await drawn(), pictureBefore = await dpage.screenshot();
  const lost = await dpage.evaluate(async () => {
    const gl = canvas.getContext("webgl2"), ext = gl.getExtension("WEBGL_lose_context");
    const wait = (ms) => new Promise((r) => setTimeout(r, ms));
    ext.loseContext();
    await wait(300);
    const lostThen = gl.isContextLost();
    ext.restoreContext();
    await wait(800);
    return lostThen;
  });
  const after = await drawn(), s = await state(dpage);
  // The same game as before: the picture back as it was, but for what moved meanwhile.
  const changed = await dpage.evaluate(async ([a, b]) => {
    const pixels = async (data) => {
      const img = new Image();
      img.src = "data:image/png;base64," + data;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height).data;
    };
    const [pa, pb] = [await pixels(a), await pixels(b)];
    let differ = 0;
    for (let i = 0; i < pa.length; i += 4)
      differ += Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2])) > 48;
    return differ / (pa.length / 4);
  }, [pictureBefore.toString("base64"), (await dpage.screenshot()).toString("base64")]);
  check(lost && after > before && s.phase === "building" && changed < 0.1,
        `lost, the game plays on; back, it is drawn again as it was (${before} -> ${after} frames drawn, ${s.phase}, ` +
        `${(changed * 100).toFixed(1)} % of the pixels changed)`);
  await lookAtPicture(dpage, "desktop, after the GL context came back");
  // The browser says the context was lost, as asked; nothing else may be said.
  const unexpected = dpage.errors.filter((e) => !/CONTEXT_LOST_WEBGL/.test(e));
  check(unexpected.length === 0, "no other console error around the lost context" + (unexpected.length ? ": " + unexpected.join(" | ") : ""));
  dpage.errors = [];
});

// --- the site's storage full: the game plays on, says so, and saves once there is room ---
await step("desktop: a full storage is reported, and the page being hidden saves what waited", async () => {
  // The coins' item is gone from the storage (the game still holds it), so the next purchase
  // must add an item; then other items of the site take every byte the browser allows.
  const saved = () => dpage.evaluate(() => Object.fromEntries(Object.keys(localStorage).filter((k) => k.startsWith("shavings/save/"))
                                                                .sort().map((k) => [k, localStorage.getItem(k)])));
  await dpage.evaluate(() => {
    localStorage.removeItem("shavings/save/Coin");
    for (let size = 1 << 20, i = 0; size >= 1;) {
      try { localStorage.setItem("filler/" + i++, "x".repeat(size)); } catch (e) { size >>= 1; }
    }
  });
  dpage.errors = [];
  const before = JSON.stringify(await saved());
  let s = await state(dpage);
  const board = JSON.stringify(s.board);
  const buy = await where(dpage, { ui: "Buy" });
  await dpage.mouse.click(buy.x, buy.y);
  s = await until(dpage, "the bought scraper", (st) => JSON.stringify(st.board) !== board);
  s = await until(dpage, "the full-storage notice", (st) => st.save_notices.includes("cannot_save_storage_full"), 5);
  check(JSON.stringify(await saved()) === before,
        `the purchase plays on in memory (${s.coins} coins, ${JSON.stringify(s.board)}) and no part of it is in the storage`);
  check(dpage.errors.length > 0 && dpage.errors.every((e) => /refused/.test(e)),
        "the refusal is the only console error: " + dpage.errors.join(" | "));
  dpage.errors = [];

  // Room again, then the page goes out of sight, with no animation frame in between: the
  // waiting values are written by the hiding alone.
  const item = await dpage.evaluate(() => {
    for (const key of Object.keys(localStorage)) if (key.startsWith("filler/")) localStorage.removeItem(key);
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
    delete document.visibilityState;
    return localStorage.getItem("shavings/save/Coin");
  });
  const coins = (await state(dpage)).coins;
  check(item === "i" + coins, `hiding the page saved the ${coins} coins (${item})`);
  await load(dpage, true);
  s = await state(dpage);
  check(s.coins === coins && JSON.stringify(s.board) !== board && s.save_notices.length === 0, `a reload keeps them (${s.coins}, notices ${JSON.stringify(s.save_notices)})`);
  check(dpage.errors.length === 0, "no console error after the storage has room" + (dpage.errors.length ? ": " + dpage.errors.join(" | ") : ""));
});

// --- a full storage when the page loads: the saved game is played, unsaved, with the notice, on
// every load while it stays full; once there is room the game saves again, nothing lost ---
await step("desktop: a storage found full still shows the saved game, on every load, and saves once there is room", async () => {
  await dpage.evaluate(() => {
    localStorage.setItem("shavings/save/LevelNo", "i7");
    localStorage.setItem("shavings/save/Coin", "i900");
    for (let size = 1 << 20, i = 0; size >= 1;) {
      try { localStorage.setItem("filler/" + i++, "x".repeat(size)); } catch (e) { size >>= 1; }
    }
  });
  const full = "Your progress is safe but cannot be saved right now: the browser's storage for this site is full";
  for (const visit of ["first", "second"]) {
    dpage.errors = [];
    await load(dpage, true);
    let s = await state(dpage);
    const text = await noticeText(dpage);
    check(s.level === 7 && s.coins === 900 && s.save_notices.includes("cannot_save_storage_full") && text === full,
          `${visit} load of a full storage: the saved level 7 and 900 coins play, with "${text}" (${s.level}, ${s.coins}, ` +
          `${JSON.stringify(s.save_notices)})`);
    check(dpage.errors.length === 1 && /full/.test(dpage.errors[0]), "the full storage is said once: " + dpage.errors.join(" | "));
    // A purchase played unsaved: the next load, still full, shows the save as it was.
    const board = JSON.stringify(s.board);
    const buy = await where(dpage, { ui: "Buy" });
    await dpage.mouse.click(buy.x, buy.y);
    s = await until(dpage, "the unsaved purchase", (st) => JSON.stringify(st.board) !== board);
  }
  await dpage.evaluate(() => { for (const key of Object.keys(localStorage)) if (key.startsWith("filler/")) localStorage.removeItem(key); });
  let s = await state(dpage);
  const board = JSON.stringify(s.board);
  const buy = await where(dpage, { ui: "Buy" });
  await dpage.mouse.click(buy.x, buy.y);
  s = await until(dpage, "the bought scraper", (st) => JSON.stringify(st.board) !== board);
  const item = await dpage.evaluate(() => localStorage.getItem("shavings/save/Coin"));
  const level = await dpage.evaluate(() => localStorage.getItem("shavings/save/LevelNo"));
  check(item === "i" + s.coins && level === "i7", `with room again the purchase is saved over level 7 (${level}, ${item}, ${s.coins} coins)`);
  dpage.errors = [];
});

// --- the site's storage blocked (as a browser's privacy setting does): played unsaved and said
// so on every load while it stays blocked; the save left before is there once it is allowed ---
await step("a blocked storage: the game plays without saving and says so on every load, and the save is kept", async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  // Blocked while this tab's session says so: the same tab then loads with it allowed.
  await context.addInitScript(() => {
    if (sessionStorage.getItem("test/block") !== "1") return;
    Object.defineProperty(window, "localStorage", { get() { throw new DOMException("blocked", "SecurityError"); } });
  });
  const p = await openPage(context);
  await load(p, false);
  await p.evaluate(() => {
    localStorage.setItem("shavings/save/LevelNo", "i7");
    localStorage.setItem("shavings/save/Coin", "i900");
    sessionStorage.setItem("test/block", "1");
  });
  const blocked = "Your progress is safe but cannot be saved right now: the browser blocks storage for this site";
  for (const visit of ["first", "second"]) {
    p.errors = [];
    await load(p, true);
    let s = await state(p);
    const text = await noticeText(p);
    check(s.level === 1 && s.phase === "building" && s.save_notices.includes("cannot_save_storage_blocked") && text === blocked,
          `${visit} load of a blocked storage: level 1 plays with "${text}" (${s.level}, ${JSON.stringify(s.save_notices)})`);
    check(p.errors.length > 0 && p.errors.every((e) => /switched off/.test(e)), "the blocked storage is the only console error: " + p.errors.join(" | "));
    const board = JSON.stringify(s.board);
    const buy = await where(p, { ui: "Buy" });
    await p.mouse.click(buy.x, buy.y);
    s = await until(p, "the unsaved purchase", (st) => JSON.stringify(st.board) !== board);
  }
  await p.evaluate(() => sessionStorage.removeItem("test/block"));
  p.errors = [];
  await load(p, true);
  const s = await state(p);
  check(s.level === 7 && s.coins === 900 && s.save_notices.length === 0 && p.errors.length === 0,
        `allowed again, the save left before is there, untouched (${s.level}, ${s.coins}, ${JSON.stringify(s.save_notices)})`);
  await context.close();
});

// --- two tabs of one browser: one plays, the other offers to play here and takes the game over ---
await step("one tab plays at a time, and the game can be taken to another tab", async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, hasTouch: true });
  const a = await openPage(context), b = await openPage(context);
  await load(a, false);
  await b.goto(url);
  await b.waitForSelector("#elsewhere", { state: "visible", timeout: 10000 });
  check((await b.textContent("#elsewhere")).includes("Shavings is open in another tab") &&
        (await b.evaluate(() => window.shavings.elsewhere && !window.shavings.ready)) &&
        (await a.evaluate(() => !window.shavings.elsewhere)),
        "a second tab says the game is open in another tab and does not start it");
  let s = await state(a);
  const board = JSON.stringify(s.board);
  const buy = await where(a, { ui: "Buy" });
  await a.mouse.click(buy.x, buy.y);
  s = await until(a, "the first tab's purchase", (st) => JSON.stringify(st.board) !== board);
  const coinsA = s.coins;

  await b.click("#playhere");
  await b.waitForFunction(() => window.shavings.ready, null, { timeout: 30000 });
  await a.waitForSelector("#elsewhere", { state: "visible", timeout: 5000 });
  const sb = await state(b);
  check(sb.coins === coinsA && JSON.stringify(sb.board) === JSON.stringify(s.board) &&
        (await a.evaluate(() => window.shavings.elsewhere)) && !(await b.evaluate(() => window.shavings.elsewhere)),
        `"Play here" hands the game over with the first tab's save (${sb.coins} coins, ${JSON.stringify(sb.board)}); the first tab says so`);
  const frameA = (await state(a)).frame;
  const boardB = JSON.stringify(sb.board);
  const buyB = await where(b, { ui: "Buy" });
  await b.mouse.click(buyB.x, buyB.y);
  const after = await until(b, "the second tab's purchase", (st) => JSON.stringify(st.board) !== boardB);
  await a.waitForTimeout(500);
  const stored = await b.evaluate(() => localStorage.getItem("shavings/save/Coin"));
  check((await state(a)).frame === frameA && stored === "i" + after.coins,
        `the first tab plays no more and writes nothing over the second's save (${stored})`);
  check(a.errors.length === 0 && b.errors.length === 0, "no console error in either tab " + [...a.errors, ...b.errors].join(" | "));
  await context.close();
});

// --- installable, and played with the network off; a new build is taken for the next load ---
await step("installable, offline, and updated when a new build is served", async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const p = await openPage(context);
  await load(p, false);
  await p.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: 30000 });
  const cdp = await context.newCDPSession(p);
  const manifest = await cdp.send("Page.getAppManifest");
  const installability = await cdp.send("Page.getInstallabilityErrors");
  const icon = await p.evaluate(async () => { const r = await fetch("icon-512.png"); const b = await createImageBitmap(await r.blob()); return [b.width, b.height]; });
  // A test browser's context is always a private one, which no browser installs from.
  const blocking = installability.installabilityErrors.filter((e) => e.errorId !== "in-incognito");
  check(manifest.errors.length === 0 && blocking.length === 0 && icon[0] === 512 && icon[1] === 512,
        `the manifest is read and the game can be installed (errors: ${JSON.stringify(manifest.errors)} ` +
        `${JSON.stringify(installability.installabilityErrors)}; icon ${icon})`);
  const favicon = await p.evaluate(() => document.querySelector('link[rel="icon"]').href);
  check(/favicon\.png$/.test(favicon), `a real favicon (${favicon})`);
  await cdp.detach();

  network.off = true;
  await context.setOffline(true);
  await load(p, true);
  let s = await state(p);
  check(s.level >= 1 && s.phase === "building" && (await p.evaluate(() => window.shavings.version)) === builtVersion,
        `with the network off a reload starts the game from the offline copy (level ${s.level})`);
  await context.setOffline(false);
  network.off = false;

  // A new build on the server: it installs beside the playing game, which plays on; a reload
  // starts the new one.
  network.build = 2;
  await p.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  await p.waitForFunction(() => window.shavings.updateReady, null, { timeout: 30000 });
  // Its activation puts the old build's files away.
  await p.waitForFunction((v) => caches.keys().then((k) => k.length === 1 && k[0] === "shavings-" + v), servedVersion(), { timeout: 10000 });
  s = await state(p);
  check(s.phase === "building" && (await p.evaluate(() => window.shavings.version)) === builtVersion,
        "while the new build installs the open game plays on");
  await load(p, true);
  check((await p.evaluate(() => window.shavings.version)) === servedVersion(), `a reload plays the new build (${servedVersion()})`);
  network.build = 1;
  check(p.errors.length === 0, "no console error offline or on the update" + (p.errors.length ? ": " + p.errors.join(" | ") : ""));
  await context.close();
});

await browser.close();

// --- a browser without WebGL2: the page says so instead of failing silently ---
const bare = await chromium.launch({ executablePath: chromiumPath, headless: true,
                                     args: ["--disable-webgl2", "--disable-background-networking", "--no-first-run"] });
await step("no WebGL2: a clear message", async () => {
  const p = await (await bare.newContext({ viewport: { width: 390, height: 844 } })).newPage();
  await p.goto(url);
  await p.waitForSelector("#message", { state: "visible", timeout: 15000 });
  const text = await p.textContent("#message");
  check(/WebGL 2/.test(text) && !(await p.evaluate(() => window.shavings.ready)), `the page tells the player: "${text}"`);
});
await bare.close();
server.close();
for (const [k, v] of Object.entries(figures)) console.log(`figure: ${k}: ${v}`);
console.log(failures ? `${failures} check(s) failed` : "all browser checks passed");
process.exit(failures ? 1 : 0);
