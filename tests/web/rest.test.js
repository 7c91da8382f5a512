// The built page at rest in Debian's headless chromium: once the title menu holds still the
// page stops asking the browser for animation frames, and any input has it ask again at once.
//   node rest.test.js BUILD_WEB_DIR
'use strict';
const assert = require('assert');
const puppeteer = require('puppeteer-core');
const { Serve } = require('./serve.js');

const [, , buildDir] = process.argv;
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Every request for an animation frame the page makes, whoever makes it.
function WatchFrameRequests() {
  window.frameRequests = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    window.frameRequests += 1;
    return request(callback);
  };
}

const Requests = (page) => page.evaluate(() => window.frameRequests);

async function main() {
  const server = await Serve(buildDir);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(WatchFrameRequests);
    await page.emulate({ viewport: kPhone, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => document.getElementById('status').hidden, { timeout: 60000 });
    // The title's art in and nothing moving for a while.
    await sleep(4000);
    // The sound opens after the first frame, not never.
    assert.ok(await page.evaluate(() => !!(Module.SDL2 && Module.SDL2.audioContext)),
              'the page opened its sound');

    const before = await Requests(page);
    await sleep(1000);
    const resting = (await Requests(page)) - before;
    // A loop at the animation frames asks some sixty times a second.
    assert.ok(resting <= 2, `the still title asked for ${resting} animation frames in a second`);

    // An input's own event asks for the next frame, before any timer of the page runs.
    const woken = await page.evaluate(() => {
      const asked = window.frameRequests;
      window.dispatchEvent(new PointerEvent('pointermove', { clientX: 20, clientY: 400 }));
      return window.frameRequests - asked;
    });
    assert.strictEqual(woken, 1, 'an input at rest asks for the next animation frame at once');
    const after = await Requests(page);
    await sleep(250);
    const running = (await Requests(page)) - after;
    assert.ok(running >= 5, `after an input the page ran ${running} frames in a quarter second`);

    // And it comes to rest again.
    await sleep(1500);
    const again = await Requests(page);
    await sleep(1000);
    const restingAgain = (await Requests(page)) - again;
    assert.ok(restingAgain <= 2, `the title asked for ${restingAgain} frames once still again`);
    console.log('web rest: the still title rests, an input wakes it at once, and it rests again');
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(`web rest: ${error.stack || error.message}`);
  process.exit(1);
});
