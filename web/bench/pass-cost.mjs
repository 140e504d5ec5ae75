// What each drawing pass of the browser build costs in software WebGL: the page is opened and left to settle as
// in frame-rate.mjs, then for a few seconds at a time one pass's draw calls are left out (a wrapper around the
// WebGL context, told apart by program, target and viewport) and the frame rate is measured again. The render
// scale is whatever the game chose while settling. Never part of a test: the page drawn is incomplete.
// Usage: node --experimental-websocket web/bench/pass-cost.mjs [BUILD_DIR] [--cores 13,14] [--case 540|390]
//   [--seconds N] [--rounds N]
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { connect, evaluate, sleep, startBrowser, startServer, stopProcesses, waitFor } from "../test/devtools.mjs";
import { CASES, browserPrefix, pinBrowser } from "./browser-cores.mjs";

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const at = argv.indexOf(name);
  return at >= 0 ? argv.splice(at, 2)[1] : fallback;
};
const cores = option("--cores", "13,14");
const onlyCase = option("--case", "540");
const seconds = Number(option("--seconds", "2"));
const ROUNDS = Number(option("--rounds", "3"));
const buildDir = resolve(argv[0] || "build/web");
const SETTLE_MS = Number(process.env.TOBBLE_BENCH_SETTLE_MS || 12000);

// Passes by what is drawn: the program (named by a uniform only it has), whether the target is the page's own
// framebuffer, and the viewport.
const PASSES = {
  "nothing left out": "false",
  "shadow casters": "p === 'shadow'",
  "opaque and see-through meshes": "p === 'mesh'",
  "sky": "p === 'sky'",
  "particles and trails": "p === 'particle' || p === 'color'",
  "world interface": "p === 'ui' && !full",
  "screen interface": "p === 'ui' && full && !page",
  "scene upscale": "p === 'copy' && !page",
  "present into the page": "p === 'copy' && page",
  "every draw": "true",
  // Drawn into a single pixel: what is left is the pass's vertex and triangle work, not its pixels.
  "mesh pixels (one-pixel scissor)": "p === 'mesh' ? 'pixel' : false",
  "shadow texels (one-pixel scissor)": "p === 'shadow' ? 'pixel' : false",
};

const SKIP = (predicate, ms) => `new Promise((done) => {
  const proto = WebGL2RenderingContext.prototype;
  const names = new WeakMap();
  const nameOf = (gl, program) => {
    if (!program) return "";
    if (names.has(program)) return names.get(program);
    const source = gl.getAttachedShaders(program).map((s) => gl.getShaderSource(s)).join("\\n");
    const name = /uShadowMap/.test(source) ? "mesh" : /uLightViewProjection/.test(source) ? "shadow"
      : /uInverseViewProjection/.test(source) ? "sky" : /uCameraRight/.test(source) ? "particle"
      : /uRect/.test(source) ? "copy" : /uTexture/.test(source) ? "ui" : "color";
    names.set(program, name);
    return name;
  };
  const saved = {};
  let program = null, framebuffer = null, viewport = [0, 0];
  const wrap = (name, f) => { saved[name] = proto[name]; proto[name] = f(saved[name]); };
  wrap("useProgram", (o) => function (p) { program = p; return o.call(this, p); });
  wrap("bindFramebuffer", (o) => function (t, f) { if (t !== this.READ_FRAMEBUFFER) framebuffer = f; return o.call(this, t, f); });
  wrap("viewport", (o) => function (x, y, w, h) { viewport = [w, h]; return o.call(this, x, y, w, h); });
  const skip = (gl) => {
    const p = nameOf(gl, program), page = framebuffer === null;
    const full = viewport[0] >= gl.drawingBufferWidth * 0.6;
    return ${predicate};
  };
  for (const draw of ["drawArrays", "drawElements", "drawArraysInstanced", "drawElementsInstanced"])
    wrap(draw, (o) => function (...args) {
      const how = skip(this);
      if (!how) return o.apply(this, args);
      if (how !== "pixel") return;
      const scissored = this.isEnabled(this.SCISSOR_TEST), box = this.getParameter(this.SCISSOR_BOX);
      this.enable(this.SCISSOR_TEST);
      this.scissor(0, 0, 1, 1);
      o.apply(this, args);
      this.scissor(box[0], box[1], box[2], box[3]);
      if (!scissored) this.disable(this.SCISSOR_TEST);
    });
  const stamps = [];
  const pixel = new Uint8Array(4);
  Module.postMainLoop = () => {
    Module.ctx.readPixels(0, 0, 1, 1, Module.ctx.RGBA, Module.ctx.UNSIGNED_BYTE, pixel);
    stamps.push(performance.now());
  };
  setTimeout(() => {
    for (const name in saved) proto[name] = saved[name];
    Module.postMainLoop = null;
    const intervals = stamps.slice(1).map((t, i) => t - stamps[i]).sort((a, b) => a - b);
    done({ fps: (stamps.length - 1) / ((stamps[stamps.length - 1] - stamps[0]) / 1000),
      median: intervals[Math.floor(intervals.length / 2)] });
  }, ${ms});
})`;

async function main() {
  const children = [];
  const lines = [];
  const origin = await startServer(buildDir, children);
  const profile = mkdtempSync(join(tmpdir(), "tobble-bench-"));
  try {
    const page = await startBrowser(profile, children, { prefix: browserPrefix(cores, join(profile, "swiftshader")) });
    const send = await connect(page, lines);
    await send("Runtime.enable");
    const { name, key, ...metrics } = CASES.find((c) => c.key === onlyCase);
    await send("Emulation.setDeviceMetricsOverride", metrics);
    await send("Page.navigate", { url: origin + "?autoplay=1" });
    await waitFor(() => lines.some((l) => l.text === "tobble-rush: first frame"), 120000, "the first frame");
    pinBrowser(children, cores);
    await sleep(SETTLE_MS);
    pinBrowser(children, cores);
    const scale = lines.map((l) => l.text).filter((t) => t.includes("Render scale")).pop() || "Render scale 1";
    const attributes = await evaluate(send, "JSON.stringify(Module.ctx.getContextAttributes())");
    console.log(`${name} on cores ${cores}: ${scale}; context ${attributes}`);
    // The passes take turns over several rounds, so a slow stretch of the game does not land on one of them.
    const frames = Object.fromEntries(Object.keys(PASSES).map((pass) => [pass, []]));
    for (let round = 0; round < ROUNDS; ++round)
      for (const [pass, predicate] of Object.entries(PASSES))
        frames[pass].push((await evaluate(send, SKIP(predicate, seconds * 1000))).median);
    const middle = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
    const whole = middle(frames["nothing left out"]);
    for (const [pass, values] of Object.entries(frames))
      console.log(`  without ${pass.padEnd(32)} frame median ${middle(values).toFixed(1).padStart(5)} ms ` +
        `(${(whole - middle(values)).toFixed(1)} ms less; rounds ${values.map((v) => v.toFixed(1)).join(", ")})`);
  } finally {
    await stopProcesses(children);
    rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  }
}

main().then(() => process.exit(0), (error) => { console.log(`FAILED: ${error.message}`); process.exit(1); });
