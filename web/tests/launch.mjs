// Starts what the browser tests and the site's benchmark share: our server
// on a free port, and Debian's chromium, headless, with a fresh profile.

import { spawn } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";

const here = path.dirname(new URL(import.meta.url).pathname);

export async function startServer(site) {
  const server = spawn("python3", [path.join(here, "..", "serve.py"), site, "--port", "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const address = await new Promise((resolve, reject) => {
    server.stdout.once("data", (text) => resolve(String(text).match(/http:\S+/)[0]));
    server.once("exit", () => reject(new Error("the server ended")));
  });
  return { server, address };
}

// `modules` is the node_modules folder that holds puppeteer-core.
export async function startBrowser(chromium, modules) {
  const puppeteer = createRequire(path.join(path.resolve(modules), "package.json"))("puppeteer-core");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "site-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium, args, headless: true });
  return { browser, profile };
}
