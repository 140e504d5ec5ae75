// Plays the playable ad from a file:// address in headless Chromium with the network cut off: it must fit an ad
// network's 5 MB, ask nothing of anything outside itself, start level 1 on a touch, show its end card, and open
// the store through MRAID when the host has it and in a new tab when not.
// Usage: node --experimental-websocket web/test/playable.mjs build/web/playable.html
import { mkdtempSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { connect, evaluate, keepBrowserOnCores, sleep, removeProfile, startBrowser, stopProcesses, touch, waitFor } from "./devtools.mjs";

const file = resolve(process.argv[2] || "build/web/playable.html");
const SIZE_LIMIT = 5 * 1024 * 1024;
const VIEW = { width: 390, height: 844 };
const children = [];
const lines = [];
const requests = [];
let failures = 0;

function check(ok, what) {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failures++;
  return ok;
}

// An ad host's bridge, as small as the page needs: it records what the page asks it to open.
const MRAID_STUB = `window.mraid = { opened: [], getState() { return "default"; }, addEventListener() {},
  open(url) { this.opened.push(url); } };
  window.open = function (url) { (window.openedTabs = window.openedTabs || []).push(url); return null; };`;

async function main() {
  const size = statSync(file).size;
  check(size <= SIZE_LIMIT, `playable.html is ${size} bytes (at most ${SIZE_LIMIT})`);
  const address = pathToFileURL(file).href;
  const profile = mkdtempSync(join(tmpdir(), "tobble-playable-"));
  try {
    // Every host name fails to resolve: the ad cannot reach anything even if it tried.
    const send = await connect(await startBrowser(profile, children,
      { extraArgs: ["--host-resolver-rules=MAP * ~NOTFOUND", "--autoplay-policy=document-user-activation-required"] }),
    lines, (method, params) => {
      if (method === "Network.requestWillBeSent") requests.push(params.request.url);
    });
    await send("Runtime.enable");
    await send("Page.enable");
    await send("Log.enable");
    await send("Network.enable");
    await send("Page.addScriptToEvaluateOnNewDocument", { source: MRAID_STUB });
    await send("Emulation.setDeviceMetricsOverride", { ...VIEW, deviceScaleFactor: 2, mobile: true });
    await send("Emulation.setTouchEmulationEnabled", { enabled: true });
    const navigated = Date.now();
    await send("Page.navigate", { url: address });
    const first = await waitFor(() => lines.find((l) => l.text === "tobble-rush: first frame"), 120000, "the first frame");
    keepBrowserOnCores(children);
    const loadMs = first.at - navigated;
    check(true, `first frame ${loadMs} ms after opening the file`);
    await sleep(1500);
    check(!(await evaluate(send, "document.getElementById('endcard').style.display === 'flex'")),
      "no end card before the first touch");

    const x = VIEW.width / 2, y = VIEW.height * 0.7;
    const tapped = lines.length;
    await touch(send, "touchStart", x, y);
    await sleep(120);
    await touch(send, "touchEnd", x, y);
    await waitFor(() => lines.slice(tapped).some((l) => /Funnel: First Tap To Move/.test(l.text)), 30000,
      "the run to start on the touch");
    check(true, "a touch starts level 1");
    const card = await waitFor(() => lines.slice(tapped).find((l) => /^playable: end card \(/.test(l.text)), 120000,
      "the end card");
    check(true, `${card.text}, ${Math.round((card.at - lines[tapped].at) / 1000)} s after the touch`);
    await sleep(800); // the card's fade
    const shot = await send("Page.captureScreenshot", { format: "png" });
    writeFileSync(join(dirname(file), "playable-test-screenshot.png"), Buffer.from(shot.data, "base64"));

    const store = await evaluate(send, "document.getElementById('install').click(); window.mraid.opened[0]");
    check(/^https:\/\//.test(store ?? ""), `the install button calls mraid.open (${store})`);
    const tab = await evaluate(send,
      "delete window.mraid; document.getElementById('install').click(); (window.openedTabs || [])[0]");
    check(tab === store, `without MRAID it opens the store in a new tab (${tab})`);

    const outside = requests.filter((url) => url !== address && !url.startsWith("data:"));
    check(outside.length === 0, `no request beyond the file itself (${requests.length} seen${outside.length ? ": " +
      outside.slice(0, 5).join(", ") : ""})`);
    console.log(`playable: ${size} bytes; first frame in ${loadMs} ms`);
  } finally {
    writeFileSync(join(dirname(file), "playable-test-console.log"), lines.map((l) => l.text).join("\n") + "\n");
    await stopProcesses(children);
    removeProfile(profile);
  }
}

main().then(() => {
  console.log(failures === 0 ? "playable: 1 passed, 0 failed" : `playable: 0 passed, 1 failed (${failures} checks)`);
  for (const child of children) child.kill("SIGTERM");
  process.exit(failures === 0 ? 0 : 1);
}, (error) => {
  console.log(`FAILED: ${error.message}`);
  for (const line of lines.slice(-40)) console.log(`  console: ${line.text}`);
  console.log("playable: 0 passed, 1 failed");
  for (const child of children) child.kill("SIGTERM");
  process.exit(1);
});
