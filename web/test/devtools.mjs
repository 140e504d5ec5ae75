// Headless Chromium driven through the DevTools protocol, and the page server: what the browser test, the
// playable ad's test and the frame-rate bench share. Console lines, the browser's own log and page exceptions
// are collected as text lines.
import { execFileSync, spawn } from "node:child_process";
import { existsSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { join } from "node:path";

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

export async function waitFor(predicate, timeoutMs, what) {
  const start = Date.now();
  while (Date.now() - start < timeoutMs) {
    const found = predicate();
    if (found) return found;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}

export function findChromium() {
  const named = process.env.TOBBLE_CHROMIUM;
  if (named) return named;
  for (const folder of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const path = join(folder, name);
      if (existsSync(path)) return path;
    }
  }
  throw new Error("chromium is not on PATH (scripts/setup-web installs it)");
}

// Ends the started processes and waits until each has gone (5 s at most, then SIGKILL); a browser started in a
// process group of its own goes with the whole group, so no helper process of it still writes into its profile.
export async function stopProcesses(children, graceMs = 5000) {
  const signal = (child, name) => {
    try {
      if (child.ownGroup) process.kill(-child.pid, name);
      else child.kill(name);
    } catch { /* already gone */ }
  };
  await Promise.all(children.map((child) => {
    if (child.exitCode !== null || child.signalCode !== null) {
      if (child.ownGroup) signal(child, "SIGKILL");
      return null;
    }
    return new Promise((done) => {
      const force = setTimeout(() => signal(child, "SIGKILL"), graceMs);
      child.once("exit", () => {
        clearTimeout(force);
        if (child.ownGroup) signal(child, "SIGKILL");
        done();
      });
      signal(child, "SIGTERM");
    });
  }));
}

// Removes a browser profile folder; a folder still being written after its browser has gone is left with a note
// instead of failing a run whose checks are done.
export function removeProfile(profile) {
  try {
    rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  } catch (error) {
    console.log(`note: left ${profile} behind (${error.code || error.message})`);
  }
}

// Starts Chromium on `profile` and answers the page's DevTools address. `prefix` runs it through another
// command (taskset); `extraArgs` add switches. The process is pushed on `children` to be killed at the end.
export async function startBrowser(profile, children, { extraArgs = [], prefix = [] } = {}) {
  const args = ["--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
    "--remote-debugging-port=0", `--user-data-dir=${profile}`, ...extraArgs, "about:blank"];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.unshift("--no-sandbox");
  const command = [...prefix, findChromium(), ...args];
  const browser = spawn(command[0], command.slice(1), { stdio: ["ignore", "ignore", "pipe"], detached: true });
  browser.ownGroup = true;
  children.push(browser);
  browser.stderr.on("data", () => {});
  const portFile = join(profile, "DevToolsActivePort");
  await waitFor(() => existsSync(portFile) && statSync(portFile).size > 0, 30000, "Chromium's DevTools port");
  const port = readFileSync(portFile, "utf8").split("\n")[0];
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  return targets.find((target) => target.type === "page").webSocketDebuggerUrl;
}

// Connects to a page; answers `send(method, params)`. Text lines go to `lines` as { at, text }; every other
// event goes to `onEvent` when given.
export function connect(url, lines, onEvent = () => {}) {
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
      const text = data.params.args.map((arg) => arg.value ?? "").join(" ");
      for (const line of String(text).split("\n")) lines.push({ at: Date.now(), text: line });
    } else if (data.method === "Log.entryAdded") {
      // The browser's own messages, WebGL errors among them.
      lines.push({ at: Date.now(), text: `browser ${data.params.entry.level}: ${data.params.entry.text}` });
    } else if (data.method === "Runtime.exceptionThrown") {
      const details = data.params.exceptionDetails;
      lines.push({ at: Date.now(), text: `exception: ${details.exception?.description ?? details.text}` });
    } else if (data.method) {
      onEvent(data.method, data.params);
    }
  };
  const send = (method, params = {}) => new Promise((done, fail) => {
    const id = next++;
    pending.set(id, { done, fail });
    socket.send(JSON.stringify({ id, method, params }));
  });
  return new Promise((done) => { socket.onopen = () => done(send); });
}

export async function evaluate(send, expression) {
  const reply = await send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
  if (reply.exceptionDetails) throw new Error(reply.exceptionDetails.exception?.description ?? "evaluation failed");
  return reply.result.value;
}

// Serves `buildDir` through web/serve.py on a free port of 127.0.0.1; answers the page's address.
export function startServer(buildDir, children) {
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

export async function touch(send, type, x, y) {
  await send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y }] });
}

// SwiftShader's drawing threads set their own affinity when they start, to the first N cores of the machine (N the
// number the process may use): a browser started under `taskset -c 2-12` draws on cores 0 to 10, over the cores
// kept for timing runs. Once those threads exist (by the page's first frame), every thread of the browser and its
// children is put back on `cores` (default: the cores this process may use; nothing to do when that is all).
export function keepBrowserOnCores(children, cores = null) {
  const browser = children.find((child) => child.spawnargs.includes("--remote-debugging-port=0"));
  if (!browser) return;
  if (!cores) {
    const own = execFileSync("taskset", ["-pc", String(process.pid)], { encoding: "utf8" }).split(":").pop().trim();
    const all = readdirSync("/sys/devices/system/cpu").filter((name) => /^cpu\d+$/.test(name)).length;
    if (own === `0-${all - 1}`) return;
    cores = own;
  }
  const parents = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch { /* gone meanwhile */ }
  }
  const family = new Set([browser.pid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, parent] of parents)
      if (family.has(parent) && !family.has(pid)) { family.add(pid); grown = true; }
  }
  for (const pid of family) {
    try { execFileSync("taskset", ["-a", "-p", "-c", cores, String(pid)], { stdio: "ignore" }); } catch { /* gone */ }
  }
}
