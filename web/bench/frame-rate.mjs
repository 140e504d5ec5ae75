// Frame rate of the browser build in headless Chromium with software WebGL, the bot playing: for each page size
// the page is opened, left to settle, then the interval between frames is measured, each frame's drawing forced to
// finish before the next begins (so the figure is what the machine can draw, not what it queued). Prints fps, the
// drawing buffer's size and the render scale the game chose.
// Usage: node --experimental-websocket web/bench/frame-rate.mjs [BUILD_DIR] [--cores 0,1] [--seconds N]
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { connect, evaluate, sleep, startBrowser, startServer, waitFor } from "../test/devtools.mjs";

const CASES = [
  { name: "540x960, ratio 1", width: 540, height: 960, deviceScaleFactor: 1, mobile: false },
  { name: "390x844, ratio 3", width: 390, height: 844, deviceScaleFactor: 3, mobile: true },
];
const SETTLE_MS = Number(process.env.TOBBLE_BENCH_SETTLE_MS || 12000);

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const at = argv.indexOf(name);
  return at >= 0 ? argv.splice(at, 2)[1] : fallback;
};
const cores = option("--cores", "0,1");
const seconds = Number(option("--seconds", "10"));
const buildDir = resolve(argv[0] || "build/web");
const children = [];
const lines = [];

// Each frame of the game's loop ends with a finish of its WebGL context and a time stamp.
// Also kept: the game's own part of each frame (until its last GL call returns) and the wait for the drawing.
const MEASURE = (ms) => `new Promise((done) => {
  const stamps = [], game = [], drawing = [];
  let begun = 0;
  // WebGL's finish does not wait in Chromium; reading a pixel does, for every command sent before it.
  const pixel = new Uint8Array(4);
  Module.preMainLoop = () => { begun = performance.now(); };
  Module.postMainLoop = () => {
    const called = performance.now();
    Module.ctx.readPixels(0, 0, 1, 1, Module.ctx.RGBA, Module.ctx.UNSIGNED_BYTE, pixel);
    const now = performance.now();
    stamps.push(now); game.push(called - begun); drawing.push(now - called);
  };
  setTimeout(() => { Module.preMainLoop = Module.postMainLoop = null; done({ stamps, game, drawing }); }, ${ms});
})`;

function percentile(sorted, p) { return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))]; }

async function measure(send, origin, view) {
  const from = lines.length;
  const { name, ...metrics } = view;
  await send("Emulation.setDeviceMetricsOverride", metrics);
  await send("Page.navigate", { url: origin + "?autoplay=1" });
  await waitFor(() => lines.slice(from).some((l) => l.text === "tobble-rush: first frame"), 120000, "the first frame");
  await sleep(SETTLE_MS);
  const { stamps, game, drawing } = await evaluate(send, MEASURE(seconds * 1000));
  const median = (values) => percentile([...values].sort((a, b) => a - b), 0.5);
  const intervals = stamps.slice(1).map((t, i) => t - stamps[i]).sort((a, b) => a - b);
  const span = (stamps[stamps.length - 1] - stamps[0]) / 1000;
  const buffer = await evaluate(send, "Module.canvas.width + 'x' + Module.canvas.height");
  const scaleLines = lines.slice(from).map((l) => l.text).filter((text) => text.includes("Render scale"));
  const scale = scaleLines.length ? /Render scale ([0-9.]+)/.exec(scaleLines[scaleLines.length - 1])[1] : "1";
  const fps = intervals.length / span;
  console.log(`${name}: ${fps.toFixed(1)} fps (frame median ${percentile(intervals, 0.5).toFixed(1)} ms, ` +
    `p95 ${percentile(intervals, 0.95).toFixed(1)} ms; game ${median(game).toFixed(1)} ms, drawing wait ` +
    `${median(drawing).toFixed(1)} ms), drawing buffer ${buffer}, render scale ${scale}, ` +
    `${scaleLines.length} scale changes`);
}

async function main() {
  if (!existsSync(join(buildDir, "index.html"))) throw new Error(`${buildDir} has no page; run scripts/web --build-only`);
  const origin = await startServer(buildDir, children);
  const profile = mkdtempSync(join(tmpdir(), "tobble-bench-"));
  try {
    // Every process of the browser (the GPU process draws the software WebGL) stays on the named cores.
    const prefix = cores === "all" ? [] : ["taskset", "-c", cores];
    const send = await connect(await startBrowser(profile, children, { prefix }), lines);
    await send("Runtime.enable");
    await send("Page.enable");
    console.log(`Chromium on cores ${cores}, ${seconds} s measured after ${SETTLE_MS / 1000} s of play`);
    for (const view of CASES) await measure(send, origin, view);
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
}

main().then(() => {
  for (const child of children) child.kill("SIGTERM");
  process.exit(0);
}, (error) => {
  console.log(`FAILED: ${error.message}`);
  for (const line of lines.slice(-20)) console.log(`  console: ${line.text}`);
  for (const child of children) child.kill("SIGTERM");
  process.exit(1);
});
