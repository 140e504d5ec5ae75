// Frame rate of the browser build in headless Chromium with software WebGL, the bot playing: for each page size
// the page is opened, left to settle, then the interval between frames is measured, each frame's drawing forced to
// finish before the next begins (so the figure is what the machine can draw, not what it queued). Prints fps, the
// drawing buffer's size and the render scale the game chose.
// Usage: node --experimental-websocket web/bench/frame-rate.mjs [BUILD_DIR] [--cores 0,1] [--seconds N]
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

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

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function waitFor(predicate, timeoutMs, what) {
  const start = Date.now();
  while (Date.now() - start < timeoutMs) {
    const found = predicate();
    if (found) return found;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}

function startServer() {
  const server = spawn("python3", [join(buildDir, "../../web/serve.py"), buildDir, "--port", "0"],
    { env: { ...process.env, TOBBLE_SERVE_QUIET: "1" }, stdio: ["ignore", "pipe", "inherit"] });
  children.push(server);
  return new Promise((done, fail) => {
    server.stdout.on("data", (data) => {
      const match = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(data));
      if (match) done(match[0]);
    });
    server.on("exit", () => fail(new Error("the page server stopped")));
  });
}

async function startBrowser(profile) {
  const chromium = process.env.TOBBLE_CHROMIUM || "chromium";
  const args = ["--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--remote-debugging-port=0", `--user-data-dir=${profile}`, "about:blank"];
  if (process.getuid?.() === 0) args.unshift("--no-sandbox");
  // Every process of the browser (the GPU process draws the software WebGL) stays on the named cores.
  const command = cores === "all" ? [chromium, ...args] : ["taskset", "-c", cores, chromium, ...args];
  const browser = spawn(command[0], command.slice(1), { stdio: ["ignore", "ignore", "ignore"] });
  children.push(browser);
  const portFile = join(profile, "DevToolsActivePort");
  await waitFor(() => existsSync(portFile) && statSync(portFile).size > 0, 30000, "Chromium's DevTools port");
  const port = readFileSync(portFile, "utf8").split("\n")[0];
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  return targets.find((target) => target.type === "page").webSocketDebuggerUrl;
}

function connect(url) {
  const socket = new WebSocket(url);
  const pending = new Map();
  let next = 1;
  socket.onmessage = (message) => {
    const data = JSON.parse(message.data);
    if (data.id && pending.has(data.id)) {
      const { done, fail } = pending.get(data.id);
      pending.delete(data.id);
      data.error ? fail(new Error(JSON.stringify(data.error))) : done(data.result);
    } else if (data.method === "Runtime.consoleAPICalled") {
      for (const line of String(data.params.args.map((arg) => arg.value ?? "").join(" ")).split("\n"))
        lines.push(line);
    }
  };
  const send = (method, params = {}) => new Promise((done, fail) => {
    const id = next++;
    pending.set(id, { done, fail });
    socket.send(JSON.stringify({ id, method, params }));
  });
  return new Promise((done) => { socket.onopen = () => done(send); });
}

async function evaluate(send, expression) {
  const reply = await send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
  if (reply.exceptionDetails) throw new Error(reply.exceptionDetails.exception?.description ?? "evaluation failed");
  return reply.result.value;
}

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
  await waitFor(() => lines.slice(from).includes("tobble-rush: first frame"), 120000, "the first frame");
  await sleep(SETTLE_MS);
  const { stamps, game, drawing } = await evaluate(send, MEASURE(seconds * 1000));
  const median = (values) => percentile([...values].sort((a, b) => a - b), 0.5);
  const intervals = stamps.slice(1).map((t, i) => t - stamps[i]).sort((a, b) => a - b);
  const span = (stamps[stamps.length - 1] - stamps[0]) / 1000;
  const buffer = await evaluate(send, "Module.canvas.width + 'x' + Module.canvas.height");
  const scaleLines = lines.slice(from).filter((l) => l.includes("Render scale"));
  const scale = scaleLines.length ? /Render scale ([0-9.]+)/.exec(scaleLines[scaleLines.length - 1])[1] : "1";
  const fps = intervals.length / span;
  console.log(`${name}: ${fps.toFixed(1)} fps (frame median ${percentile(intervals, 0.5).toFixed(1)} ms, ` +
    `p95 ${percentile(intervals, 0.95).toFixed(1)} ms; game ${median(game).toFixed(1)} ms, drawing wait ` +
    `${median(drawing).toFixed(1)} ms), drawing buffer ${buffer}, render scale ${scale}, ` +
    `${scaleLines.length} scale changes`);
}

async function main() {
  if (!existsSync(join(buildDir, "index.html"))) throw new Error(`${buildDir} has no page; run scripts/web --build-only`);
  const origin = await startServer();
  const profile = mkdtempSync(join(tmpdir(), "tobble-bench-"));
  try {
    const send = await connect(await startBrowser(profile));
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
  for (const line of lines.slice(-20)) console.log(`  console: ${line}`);
  for (const child of children) child.kill("SIGTERM");
  process.exit(1);
});
