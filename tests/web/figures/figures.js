// Measures the page's figures beside a bare SDL page (bare.c: a canvas cleared each frame), in
// the same headless chromium run, at a phone's shape: the compressed size of a first visit,
// the time from navigation to the first frame presented, and the main thread's busy share at
// rest (the title menu still, and a paused level) against the bare page's clear-and-present
// loop.
//   node figures.js BUILD_WEB_DIR BARE_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const { Serve } = require('../serve.js');

const [, , buildDir, bareDir] = process.argv;
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kRuns = 5;
const kRestSeconds = 10;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Every file a first visit fetches, as the offline worker keeps them, gzipped as a server would.
function FirstVisitBytes() {
  const files = ['index.html', 'register.js', 'lumenfold-page.js', 'lumenfold.js', 'lumenfold.wasm',
                 'lumenfold.data', 'manifest.webmanifest', 'sw.js', 'icons/icon-192.png', 'icons/icon-512.png'];
  let raw = 0;
  let packed = 0;
  for (const file of files) {
    const bytes = fs.readFileSync(path.join(buildDir, file));
    raw += bytes.length;
    packed += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, packed };
}

// The first WebGL clear or draw marks the frame; the next animation frame is when it showed.
function WatchFirstFrame() {
  window.firstFrameAt = null;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...args) {
    const context = getContext.apply(this, args);
    if (context && String(args[0]).startsWith('webgl') && !context.watched) {
      context.watched = true;
      for (const name of ['clear', 'drawArrays', 'drawElements']) {
        const call = context[name];
        context[name] = function (...callArgs) {
          if (!window.drawn) {
            window.drawn = true;
            requestAnimationFrame(() => { window.firstFrameAt = performance.now(); });
          }
          return call.apply(this, callArgs);
        };
      }
    }
    return context;
  };
}

async function FirstFrame(browser, origin, gameArguments = null) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(WatchFirstFrame);
  if (gameArguments) {
    await page.evaluateOnNewDocument((list) => { window.LUMENFOLD_ARGUMENTS = list; }, gameArguments);
  }
  await page.emulate({ viewport: kPhone, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  await page.goto(`${origin}/`);
  await page.waitForFunction(() => window.firstFrameAt !== null, { timeout: 60000 });
  const at = await page.evaluate(() => window.firstFrameAt);
  return { context, page, at };
}

async function BusyShare(page) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const busy = async () => (await session.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value;
  const before = await busy();
  await sleep(kRestSeconds * 1000);
  return ((await busy()) - before) / kRestSeconds;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  const game = await Serve(buildDir);
  const bare = await Serve(bareDir);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const results = { game: [], bare: [] };
  const rest = {};
  try {
    for (let run = 0; run < kRuns; run++) {
      for (const [name, server] of [['bare', bare], ['game', game]]) {
        const { context, page, at } = await FirstFrame(browser, `http://127.0.0.1:${server.address().port}`);
        results[name].push(at);
        if (run === kRuns - 1) {
          await sleep(5000);  // the title's art in and its fade done
          rest[name] = await BusyShare(page);
        }
        await context.close();
      }
    }
    // A level in play, paused as a hidden tab or a lost focus pauses it.
    const { context, page } = await FirstFrame(browser, `http://127.0.0.1:${game.address().port}`,
                                               ['--level', '1', '--skip-story']);
    await sleep(3000);
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    await sleep(3000);
    rest.paused = await BusyShare(page);
    await context.close();
  } finally {
    await browser.close();
    game.close();
    bare.close();
  }
  const size = FirstVisitBytes();
  const gameMs = median(results.game);
  const bareMs = median(results.bare);
  console.log(`first visit: ${(size.packed / 1e6).toFixed(2)} MB gzipped (${(size.raw / 1e6).toFixed(2)} MB raw)`);
  console.log(`first frame: page ${gameMs.toFixed(0)} ms, bare ${bareMs.toFixed(0)} ms (median of ${kRuns}), ` +
              `${(gameMs / bareMs).toFixed(2)}x`);
  console.log(`at rest: page ${(rest.game * 100).toFixed(1)}% of the main thread, bare loop ` +
              `${(rest.bare * 100).toFixed(1)}%, ${(rest.game / rest.bare).toFixed(2)}x`);
  console.log(`paused level: page ${(rest.paused * 100).toFixed(1)}% of the main thread, ` +
              `${(rest.paused / rest.bare).toFixed(2)}x the bare loop`);
}

main().catch((error) => {
  console.error(`figures: ${error.message}`);
  process.exit(1);
});
