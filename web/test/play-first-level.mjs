// Plays the browser build's first level in headless Chromium through real pointer events, reads the trace lines
// the page writes to the console, checks the result and the stored level after a reload, and saves a screenshot
// that must be a real frame. Usage: node --experimental-websocket web/test/play-first-level.mjs BUILD_DIR
import { mkdtempSync, writeFileSync, existsSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { inflateSync } from "node:zlib";
import { connect, evaluate, keepBrowserOnCores, sleep, removeProfile, startBrowser, stopProcesses, startServer, touch, waitFor } from "./devtools.mjs";

const buildDir = resolve(process.argv[2] || "build/web");
const VIEW = { width: 540, height: 960 };
const RESULT_TIMEOUT_MS = 300000;
const children = [];
const lines = [];
let failures = 0;

function check(ok, what) {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failures++;
  return ok;
}

function finish(code) {
  for (const child of children) child.kill("SIGTERM");
  process.exit(code);
}

function traceEntries(from = 0) {
  const entries = [];
  for (const line of lines.slice(from)) {
    if (!line.text.startsWith("{")) continue;
    try { entries.push(JSON.parse(line.text)); } catch { /* a log line that starts with a brace */ }
  }
  return entries;
}

const checksumAt = (from, frame) => traceEntries(from).find((e) => e.kind === "checksum" && e.frame === frame)?.value;
const labelShown = (from, text) => traceEntries(from).some((e) => e.kind === "label" && e.text === text);
const storedLevel = (from) => {
  let level = null;
  for (const e of traceEntries(from))
    if (e.kind === "prefs") for (const key of e.keys) if (key.key === "Level" && key.value !== null) level = key.value;
  return level;
};
// The last frame the page has written a trace line for.
const lastFrame = (from = 0) => traceEntries(from).reduce((most, e) => Math.max(most, e.frame ?? -1), -1);

// The pause screen's resume plate: a near-white band across the middle of the view, left of its caption.
function resumePlateShown(picture) {
  const { width, height, channels, pixels } = picture;
  const y = Math.floor(height * 0.55);
  let white = 0, all = 0;
  for (let x = Math.floor(width * 0.28); x < Math.floor(width * 0.33); x++, all++) {
    const at = (y * width + x) * channels;
    if (pixels[at] > 225 && pixels[at + 1] > 225 && pixels[at + 2] > 225) white++;
  }
  return white === all;
}

// Mean brightness of the view, 0 to 255.
function brightness(picture) {
  const { channels, pixels } = picture;
  let sum = 0;
  for (let i = 0; i < pixels.length; i += channels) sum += (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3;
  return sum / (pixels.length / channels);
}

// A result window shown after the level began (the windows are built, hidden, with the scene).
const levelResult = (from) => traceEntries(from).find((e) =>
  e.kind === "active" && e.active === true && /^SceneUI\/(VictoryWindow|LosingWindow)$/.test(e.path));

async function pointer(send, type, x, y) {
  await send("Input.dispatchMouseEvent", { type, x, y, button: "left", buttons: type === "mouseReleased" ? 0 : 1,
    clickCount: type === "mouseMoved" ? 0 : 1 });
}

// PNG: colour type 2 or 6, 8 bits, not interlaced (what Chromium writes).
function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, type = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const kind = buffer.toString("ascii", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (kind === "IHDR") { width = body.readUInt32BE(0); height = body.readUInt32BE(4); type = body[9]; }
    if (kind === "IDAT") data.push(body);
    offset += 12 + length;
  }
  const channels = type === 6 ? 4 : 3;
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = (value + predicted) & 255;
    }
  }
  const colours = new Set();
  for (let i = 0; i < pixels.length; i += channels) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
  return { width, height, channels, pixels, colours: colours.size };
}

// Pixels in the top band (where the level text, the money counter and the progress bar sit) that stand out from
// their row's sky: the sky is a smooth vertical gradient, so each row's median colour is the sky's.
function interfacePixels(picture, bandTop, bandBottom) {
  let count = 0;
  const { width, channels, pixels } = picture;
  for (let y = Math.floor(picture.height * bandTop); y < Math.floor(picture.height * bandBottom); y++) {
    const row = [[], [], []];
    for (let x = 0; x < width; x++)
      for (let c = 0; c < 3; c++) row[c].push(pixels[(y * width + x) * channels + c]);
    const median = row.map((values) => values.sort((a, b) => a - b)[values.length >> 1]);
    for (let x = 0; x < width; x++) {
      let difference = 0;
      for (let c = 0; c < 3; c++) difference += Math.abs(pixels[(y * width + x) * channels + c] - median[c]);
      if (difference > 60) count++;
    }
  }
  return count;
}

async function main() {
  for (const file of ["index.html", "index.js", "index.wasm", "index.data"])
    if (!existsSync(join(buildDir, file))) throw new Error(`${join(buildDir, file)} is missing; run scripts/web --build-only`);
  const origin = await startServer(buildDir, children);
  const page = origin + "?trace=1&seed=7";
  const served = await fetch(origin + "index.wasm", { headers: { "Accept-Encoding": "gzip" } });
  check(served.headers.get("content-encoding") === "gzip" && served.headers.get("etag") !== null,
    `the page is served compressed with a validator (${served.headers.get("content-encoding")}, ${served.headers.get("etag")})`);
  const again = await fetch(origin + "index.wasm", { headers: { "If-None-Match": served.headers.get("etag") ?? "" } });
  check(again.status === 304, `a second visit with the validator is answered 304 (${again.status})`);
  const profile = mkdtempSync(join(tmpdir(), "tobble-web-"));
  try {
    const send = await connect(await startBrowser(profile, children,
      // As on a phone: sound may only start on a gesture, so the check that a tap starts it means something.
      { extraArgs: ["--autoplay-policy=document-user-activation-required"] }), lines);
    await send("Runtime.enable");
    await send("Page.enable");
    await send("Log.enable");
    await send("Emulation.setDeviceMetricsOverride", { ...VIEW, deviceScaleFactor: 1, mobile: false });
    const navigated = Date.now();
    await send("Page.navigate", { url: page });
    const first = await waitFor(() => lines.find((l) => l.text === "tobble-rush: first frame"), 120000, "the first frame");
    keepBrowserOnCores(children);
    const loadMs = first.at - navigated;
    check(true, `first frame ${loadMs} ms after navigation`);
    await waitFor(() => labelShown(0, "LEVEL 1"), 60000, '"LEVEL 1"');
    check(true, '"LEVEL 1" shown');
    await sleep(1500);
    const start = decodePng(Buffer.from((await send("Page.captureScreenshot", { format: "png" })).data, "base64"));
    const drawn = interfacePixels(start, 0.0, 0.2);
    check(drawn >= 500, `the interface is drawn over the sky (${drawn} pixels of the top band stand out)`);

    // Tap to play with a finger (sound starts on that tap), then steer with the mouse: a drag to the left and
    // back to the right, held down while the level runs.
    const cx = VIEW.width / 2, cy = VIEW.height * 0.7;
    const audioState = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'";
    // The first second passes untouched, so that a second visit can check that the seed repeats it.
    await waitFor(() => checksumAt(0, 60), 60000, "frame 60");
    const before = await evaluate(send, audioState);
    await touch(send, "touchStart", cx, cy);
    await sleep(120);
    const tapped = lines.length;
    await touch(send, "touchEnd", cx, cy);
    let state = before;
    for (let tries = 0; tries < 20 && state !== "running"; tries++) {
      await sleep(100);
      state = await evaluate(send, audioState);
    }
    check(before !== "running" && state === "running", `a tap starts the sound (audio context ${before} before the tap, ${state} after)`);
    await sleep(800);
    await pointer(send, "mousePressed", cx, cy);
    for (let step = 0; step <= 20; step++) {
      await pointer(send, "mouseMoved", cx - step * 6, cy);
      await sleep(50);
    }
    for (let step = 0; step <= 40; step++) {
      await pointer(send, "mouseMoved", cx - 120 + step * 6, cy);
      await sleep(50);
    }
    await pointer(send, "mouseReleased", cx + 120, cy);
    const result = await waitFor(() => levelResult(tapped), RESULT_TIMEOUT_MS, "a level result");
    check(true, `level result: ${result.path} at frame ${result.frame}`);
    await sleep(1500);

    const shot = await send("Page.captureScreenshot", { format: "png" });
    const png = Buffer.from(shot.data, "base64");
    const shotFile = join(buildDir, "web-test-screenshot.png");
    writeFileSync(shotFile, png);
    const picture = decodePng(png);
    check(picture.width === VIEW.width && picture.height === VIEW.height,
      `screenshot ${picture.width}x${picture.height} (${shotFile})`);
    check(picture.colours >= 64, `screenshot has ${picture.colours} colours (a drawn frame has many)`);

    // A hidden tab: another tab is brought to the front, so the page sees a real visibilitychange. Frames stop
    // while it is hidden; back in front it shows the pause screen and stays paused until a click resumes it.
    const { targetInfos } = await send("Target.getTargets");
    const ownTarget = targetInfos.find((t) => t.type === "page" && t.url.startsWith(origin)).targetId;
    const shownBefore = decodePng(Buffer.from((await send("Page.captureScreenshot", { format: "png" })).data, "base64"));
    await evaluate(send, "window.tobbleVisibility = []; document.addEventListener('visibilitychange', " +
      "() => window.tobbleVisibility.push(document.visibilityState)); true");
    const { targetId: otherTab } = await send("Target.createTarget", { url: "about:blank" });
    await send("Target.activateTarget", { targetId: otherTab });
    await sleep(1000);
    const hiddenState = await evaluate(send, "document.visibilityState");
    await send("Target.activateTarget", { targetId: ownTarget });
    await send("Target.closeTarget", { targetId: otherTab });
    await sleep(1000);
    const seen = await evaluate(send, "window.tobbleVisibility.join(' ')");
    check(hiddenState === "hidden" && seen === "hidden visible", `the page saw its tab hidden and shown again (${seen})`);
    const pausedAt = lastFrame();
    const paused = decodePng(Buffer.from((await send("Page.captureScreenshot", { format: "png" })).data, "base64"));
    check(resumePlateShown(paused) && !resumePlateShown(shownBefore) && brightness(paused) < brightness(shownBefore) * 0.8,
      `back in front the pause screen is up (brightness ${brightness(shownBefore).toFixed(0)} before, ` +
      `${brightness(paused).toFixed(0)} paused, resume plate ${resumePlateShown(paused)})`);
    await sleep(2000);
    check(lastFrame() === pausedAt, `no frame runs while paused (frame ${pausedAt}, then ${lastFrame()})`);
    const resumeY = VIEW.height * 0.55;
    await pointer(send, "mousePressed", VIEW.width / 2, resumeY);
    await sleep(80);
    await pointer(send, "mouseReleased", VIEW.width / 2, resumeY);
    // A checksum every 60 frames: one later than the pause shows the game running again.
    await waitFor(() => traceEntries().some((e) => e.kind === "checksum" && e.frame > pausedAt), 20000,
      "frames after the resume");
    const resumed = decodePng(Buffer.from((await send("Page.captureScreenshot", { format: "png" })).data, "base64"));
    check(!resumePlateShown(resumed), `a click resumes the game (frames run past ${pausedAt}, the pause screen gone)`);

    const expected = storedLevel(0) ?? 1;
    const beforeReload = lines.length;
    await send("Page.reload", { ignoreCache: false });
    await waitFor(() => lines.slice(beforeReload).some((l) => l.text === "tobble-rush: first frame"), 120000,
      "the first frame after the reload");
    check(await waitFor(() => labelShown(beforeReload, `LEVEL ${expected}`), 60000, `"LEVEL ${expected}"`) === true,
      `after the reload the stored level ${expected} is shown as "LEVEL ${expected}"`);
    // The same seed on a fresh visit plays the same frames.
    const firstVisit = checksumAt(0, 60);
    await send("Page.navigate", { url: "about:blank" });
    await send("Storage.clearDataForOrigin", { origin: origin.replace(/\/$/, ""), storageTypes: "all" });
    const beforeRepeat = lines.length;
    await send("Page.navigate", { url: page });
    const repeated = await waitFor(() => checksumAt(beforeRepeat, 60), 120000, "frame 60 of a fresh visit");
    check(firstVisit !== undefined && repeated === firstVisit,
      `?seed=7 repeats on a fresh visit (frame 60: ${firstVisit}, then ${repeated})`);

    // The page's own button must leave the game's settings gear (top right) free on a small phone.
    await send("Emulation.setDeviceMetricsOverride", { width: 360, height: 640, deviceScaleFactor: 1, mobile: false });
    await sleep(300);
    const gearFree = await evaluate(send, "document.elementFromPoint(360 - 36, 36) === Module.canvas");
    check(gearFree === true, "the settings gear is pressable at 360x640 (nothing of the page covers it)");
    await send("Emulation.setDeviceMetricsOverride", { ...VIEW, deviceScaleFactor: 1, mobile: false });
    const sizes = ["index.wasm", "index.data", "index.js"].map((f) => `${f} ${statSync(join(buildDir, f)).size}`);
    console.log(`web: download ${sizes.join(", ")} bytes; first frame in ${loadMs} ms`);
  } finally {
    writeFileSync(join(buildDir, "web-test-console.log"), lines.map((l) => l.text).join("\n") + "\n");
    await stopProcesses(children);
    removeProfile(profile);
  }
}

main().then(() => {
  console.log(failures === 0 ? "web: 1 passed, 0 failed" : `web: 0 passed, 1 failed (${failures} checks)`);
  finish(failures === 0 ? 0 : 1);
}, (error) => {
  console.log(`FAILED: ${error.message}`);
  for (const line of lines.slice(-40)) console.log(`  console: ${line.text}`);
  console.log("web: 0 passed, 1 failed");
  finish(1);
});
