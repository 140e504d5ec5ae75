// Frame rate of the browser build in headless Chromium with software WebGL, the bot playing: for each page size
// the page is opened, left to settle, then the interval between frames is measured, each frame's drawing forced to
// finish before the next begins (so the figure is what the machine can draw, not what it queued). Prints fps, the
// drawing buffer's size and the render scale the game chose.
// With --calls, a second short run counts the WebGL calls of a frame (a counter wrapped around the context; it
// slows the page, so it is never part of the timed run). With --trace FILE, a Chromium trace of the timed run
// (GPU categories) is written to FILE and the GPU process's busiest slices are summed per frame.
// Usage: node --experimental-websocket web/bench/frame-rate.mjs [BUILD_DIR] [--cores 13,14|all] [--seconds N]
//   [--calls] [--trace FILE] [--case 540|390]
import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { connect, evaluate, sleep, startBrowser, startServer, stopProcesses, waitFor } from "../test/devtools.mjs";
import { CASES, browserPrefix, pinBrowser } from "./browser-cores.mjs";

const SETTLE_MS = Number(process.env.TOBBLE_BENCH_SETTLE_MS || 12000);

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const at = argv.indexOf(name);
  return at >= 0 ? argv.splice(at, 2)[1] : fallback;
};
const flag = (name) => {
  const at = argv.indexOf(name);
  return at >= 0 && argv.splice(at, 1).length > 0;
};
const cores = option("--cores", "13,14");
const seconds = Number(option("--seconds", "10"));
const traceFile = option("--trace", "");
const onlyCase = option("--case", "");
const countCalls = flag("--calls");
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

// Wraps every method of the WebGL 2 context for `ms`, then puts the originals back (the game's GL calls look
// them up on the prototype at each call). Uploads also count their bytes.
const COUNT = (ms) => `new Promise((done) => {
  const counts = {}, bytes = {}, originals = [];
  let vertices = 0;
  const meshes = {};
  // The game passes its whole heap with an offset and a length, so the bytes sent come from the other arguments.
  const uploaded = (name, args) => {
    if (name === "bufferData" || name === "bufferSubData")
      return typeof args[4] === "number" ? args[4] : typeof args[1] === "number" ? 0 : args[1]?.byteLength ?? 0;
    if (name === "texImage2D" || name === "texSubImage2D") {
      const [width, height] = name === "texImage2D" ? [args[3], args[4]] : [args[4], args[5]];
      return typeof width === "number" && typeof height === "number" ? width * height * 4 : 0;
    }
    if (/^uniform/.test(name)) {
      const data = args.find((a) => a && typeof a === "object" && "byteLength" in a);
      return data ? (typeof args[args.length - 1] === "number" && args.length >= 4 ? args[args.length - 1] * 4
        : data.byteLength) : 0;
    }
    return 0;
  };
  const proto = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const descriptor = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof descriptor.value !== "function" || name === "constructor") continue;
    const original = descriptor.value;
    originals.push([name, original]);
    proto[name] = function (...args) {
      counts[name] = (counts[name] || 0) + 1;
      if (name === "drawElementsInstanced") {
        vertices += args[1] * args[4];
        meshes[args[1]] = (meshes[args[1]] || 0) + args[4];
      }
      else if (name === "drawElements") vertices += args[1];
      else if (name === "drawArrays") vertices += args[2];
      else if (name === "drawArraysInstanced") vertices += args[2] * args[3];
      const sent = uploaded(name, args);
      if (sent) bytes[name] = (bytes[name] || 0) + sent;
      return original.apply(this, args);
    };
  }
  let frames = 0;
  Module.postMainLoop = () => { frames++; };
  setTimeout(() => {
    for (const [name, original] of originals) proto[name] = original;
    Module.postMainLoop = null;
    done({ frames, counts, bytes, vertices, meshes });
  }, ${ms});
})`;

// What the GPU process's main thread spent its time on, per measured frame: the longest slices by name, with
// children's time taken out of their parents so nothing is counted twice.
const GPU_CATEGORIES = ["gpu", "gpu.service", "gpu.angle", "gpu.capture", "viz", "cc", "toplevel", "skia",
  "disabled-by-default-gpu.service", "disabled-by-default-gpu.decoder", "disabled-by-default-gpu.device",
  "disabled-by-default-viz.gpu_composite_time", "blink", "v8.execute"];

function summariseTrace(events, frames) {
  const threads = new Map();
  for (const e of events)
    if (e.ph === "M" && e.name === "thread_name") threads.set(`${e.pid}:${e.tid}`, e.args.name);
  const perThread = new Map();
  for (const e of events) {
    if (e.ph !== "X" || typeof e.dur !== "number") continue;
    const key = `${e.pid}:${e.tid}`;
    if (!perThread.has(key)) perThread.set(key, []);
    perThread.get(key).push(e);
  }
  const report = [];
  for (const [key, list] of perThread) {
    const thread = threads.get(key) || key;
    list.sort((a, b) => a.ts - b.ts || b.dur - a.dur);
    const self = new Map();
    const stack = [];
    let busy = 0;
    for (const e of list) {
      while (stack.length && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= e.ts) stack.pop();
      if (stack.length) stack[stack.length - 1].self -= e.dur;
      else busy += e.dur;
      const entry = { ts: e.ts, dur: e.dur, self: e.dur, name: e.name };
      stack.push(entry);
      entry.done = () => self.set(entry.name, (self.get(entry.name) || 0) + entry.self);
      list[list.indexOf(e)] = entry;
    }
    for (const entry of list) entry.done();
    const top = [...self].sort((a, b) => b[1] - a[1]).slice(0, 12);
    report.push({ thread, busy, top });
  }
  report.sort((a, b) => b.busy - a.busy);
  for (const { thread, busy, top } of report.slice(0, 6)) {
    console.log(`  ${thread}: busy ${(busy / 1000 / frames).toFixed(2)} ms a frame`);
    for (const [name, us] of top) console.log(`    ${(us / 1000 / frames).toFixed(2)} ms  ${name}`);
  }
}

async function trace(send, onEvent, run) {
  const events = [];
  let finished;
  const complete = new Promise((done) => { finished = done; });
  onEvent.handler = (method, params) => {
    if (method === "Tracing.dataCollected") events.push(...params.value);
    if (method === "Tracing.tracingComplete") finished();
  };
  await send("Tracing.start", { traceConfig: { includedCategories: GPU_CATEGORIES, recordMode: "recordContinuously" },
    transferMode: "ReportEvents" });
  const result = await run();
  await send("Tracing.end");
  await complete;
  onEvent.handler = null;
  return { events, result };
}

function percentile(sorted, p) { return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))]; }

async function measure(send, onEvent, origin, view) {
  const from = lines.length;
  const { name, key, ...metrics } = view;
  await send("Emulation.setDeviceMetricsOverride", metrics);
  await send("Page.navigate", { url: origin + "?autoplay=1" });
  await waitFor(() => lines.slice(from).some((l) => l.text === "tobble-rush: first frame"), 120000, "the first frame");
  pinBrowser(children, cores);
  await sleep(SETTLE_MS);
  pinBrowser(children, cores);
  const timed = () => evaluate(send, MEASURE(seconds * 1000));
  let measured;
  if (traceFile) {
    const { events, result } = await trace(send, onEvent, timed);
    measured = result;
    const file = `${traceFile.replace(/\.json$/, "")}-${key}.json`;
    writeFileSync(file, JSON.stringify({ traceEvents: events }));
    console.log(`${name}: trace of ${events.length} events in ${file}`);
    summariseTrace(events, Math.max(measured.stamps.length, 1));
  } else {
    measured = await timed();
  }
  const { stamps, game, drawing } = measured;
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
  if (countCalls) {
    const { frames, counts, bytes, vertices, meshes } = await evaluate(send, COUNT(3000));
    const each = Object.entries(counts).sort((a, b) => b[1] - a[1]);
    const total = each.reduce((sum, [, n]) => sum + n, 0);
    console.log(`  WebGL calls a frame over ${frames} frames: ${(total / frames).toFixed(1)}, ` +
      `${Math.round(vertices / frames)} vertices drawn`);
    const byMesh = Object.entries(meshes).map(([indices, n]) => [Number(indices), n / frames])
      .sort((a, b) => b[0] * b[1] - a[0] * a[1]).slice(0, 8);
    console.log(`  instanced meshes (indices x instances a frame): ` +
      byMesh.map(([indices, n]) => `${indices} x ${n.toFixed(1)}`).join(", "));
    for (const [call, n] of each)
      console.log(`    ${(n / frames).toFixed(1).padStart(7)}  ${call}` +
        (bytes[call] ? ` (${Math.round(bytes[call] / frames)} bytes)` : ""));
  }
}

async function main() {
  if (!existsSync(join(buildDir, "index.html"))) throw new Error(`${buildDir} has no page; run scripts/web --build-only`);
  const origin = await startServer(buildDir, children);
  const profile = mkdtempSync(join(tmpdir(), "tobble-bench-"));
  try {
    // Every process of the browser (the GPU process draws the software WebGL) stays on the named cores.
    const onEvent = { handler: null };
    const page = await startBrowser(profile, children, { prefix: browserPrefix(cores, join(profile, "swiftshader")) });
    const send = await connect(page, lines,
      (method, params) => onEvent.handler?.(method, params));
    await send("Runtime.enable");
    await send("Page.enable");
    console.log(`Chromium on cores ${cores}, ${seconds} s measured after ${SETTLE_MS / 1000} s of play`);
    for (const view of CASES) if (!onlyCase || view.key === onlyCase) await measure(send, onEvent, origin, view);
  } finally {
    await stopProcesses(children);
    rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  }
}

main().then(() => process.exit(0), (error) => {
  console.log(`FAILED: ${error.message}`);
  for (const line of lines.slice(-20)) console.log(`  console: ${line.text}`);
  process.exit(1);
});
