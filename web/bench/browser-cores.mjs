// Keeping headless Chromium's software drawing on the cores a bench names, as on a machine that has only those.
// What frame-rate.mjs and pass-cost.mjs share.
import { execFileSync } from "node:child_process";
import { keepBrowserOnCores } from "../test/devtools.mjs";

export const CASES = [
  { name: "540x960, ratio 1", key: "540", width: 540, height: 960, deviceScaleFactor: 1, mobile: false },
  { name: "390x844, ratio 3", key: "390", width: 390, height: 844, deviceScaleFactor: 3, mobile: true },
];

// SwiftShader starts one drawing thread per core of the machine, whatever the process may use, and reads its
// thread count only from SwiftShader.ini beside Chromium's own files. So that a 15-core machine measures what a
// 2-core one would, Chromium runs in a private mount namespace in which that folder holds an ini naming as many
// threads as cores are given (nothing outside the bench's processes sees it). Without root or overlay mounts the
// machine's count stays, and the bench says so.
// `folder` (an empty folder the bench removes afterwards) holds the ini.
export function browserPrefix(cores, folder) {
  if (cores === "all") return [];
  const count = cores.split(",").length;
  const taskset = ["taskset", "-c", cores];
  try {
    execFileSync("unshare", ["-m", "--propagation", "private", "true"], { stdio: "ignore" });
  } catch {
    console.log("note: SwiftShader keeps one drawing thread per machine core (no private mount namespace)");
    return taskset;
  }
  const script = `set -e; d='${folder}'; mkdir -p "$d/upper" "$d/work"
    printf '[Processor]\\nThreadCount=${count}\\n' > "$d/upper/SwiftShader.ini"
    mount -t overlay overlay -o "lowerdir=/usr/lib/chromium,upperdir=$d/upper,workdir=$d/work" /usr/lib/chromium
    exec "$@"`;
  return ["unshare", "-m", "--propagation", "private", "sh", "-c", script, "sh", ...taskset];
}

// SwiftShader's drawing threads also set their own affinity (see keepBrowserOnCores): they are put back on the
// bench's cores once they exist.
export function pinBrowser(children, cores) {
  if (cores !== "all") keepBrowserOnCores(children, cores);
}
