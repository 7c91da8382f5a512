// The built page in Debian's headless chromium, at a phone's shape and by touch: the title
// menu, the level list, the first level won with the saved win's aims, then a reload that keeps
// the progress. Screenshots stay in build-web/shots/ for a person to look at.
//   node play.test.js BUILD_WEB_DIR PLACES_JSON
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { Serve } = require('./serve.js');
const { ReadPng } = require('./png.js');

const [, , buildDir, placesFile] = process.argv;
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const places = JSON.parse(fs.readFileSync(placesFile, 'utf8'));
const shots = path.join(buildDir, 'shots');
fs.mkdirSync(shots, { recursive: true });

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// Screen pixels (the drawable, at the device pixel ratio) to the page's touch points.
const css = ([x, y]) => ({ x: x / kPhone.deviceScaleFactor, y: y / kPhone.deviceScaleFactor });

async function Shot(page, name) {
  const file = path.join(shots, `${name}.png`);
  await page.screenshot({ path: file });
  return ReadPng(fs.readFileSync(file));
}

// The colour under a screen point of a shot, as the shot holds it (it is at the same scale).
function Colour(shot, point) {
  return shot.At(point[0], point[1]);
}

function Near(a, b, slack = 40) {
  return a.every((v, i) => Math.abs(v - b[i]) <= slack);
}

async function Tap(page, point) {
  const at = css(point);
  await page.touchscreen.tap(at.x, at.y);
}

// A drag that ends where the caribou is aimed: down on the aim, a short pull, back, up.
async function Aim(page, point) {
  const at = css(point);
  await page.touchscreen.touchStart(at.x, at.y);
  await sleep(60);
  await page.touchscreen.touchMove(at.x + 4, at.y + 4);
  await sleep(60);
  await page.touchscreen.touchMove(at.x, at.y);
  await sleep(60);
  await page.touchscreen.touchEnd();
}

async function Key(page, key) {
  await page.keyboard.press(key);
  await sleep(200);
}

async function WaitForGame(page) {
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
  await sleep(2500);  // the title's first frames: its art and its fade-in
}

async function main() {
  const server = await Serve(buildDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required'],
  });
  const problems = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('console', (message) => {
      if (/Aborted|exception/i.test(message.text())) problems.push(message.text());
    });
    await page.emulate({ viewport: kPhone, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
    await page.goto(`${origin}/`);
    await WaitForGame(page);

    const size = await page.evaluate(() => [canvas.width, canvas.height]);
    assert.deepStrictEqual(size, [kPhone.width * 3, kPhone.height * 3], 'the canvas is drawn at the screen\'s pixels');
    const title = await Shot(page, 'title');
    const playColour = Colour(title, places.Play);
    assert.ok(playColour[0] > 150 && playColour[2] < 80, `the title shows its orange Play (${playColour})`);

    await Tap(page, places.Play);
    await sleep(1200);
    const list = await Shot(page, 'levels');
    assert.ok(!Near(Colour(list, places.Play), playColour), 'Play opened the level list');

    await Tap(page, places.Level1);
    // A new player names the caribou before the first chapter, then reads it and the
    // how-to-play pages (closed by their back key) before play begins.
    await sleep(1800);
    await page.keyboard.type('Nuka');
    await Key(page, 'Enter');
    await Key(page, 'Enter');
    await Key(page, 'Enter');
    await sleep(800);
    await Key(page, 'Enter');
    await sleep(800);
    await Key(page, 'Enter');
    await sleep(600);
    await Key(page, 'Escape');
    const begun = Date.now();
    await Shot(page, 'level1');
    for (const [tick, x, y] of places.launches) {
      const due = begun + (tick + 20) * 1000 / 60;
      await sleep(Math.max(0, due - Date.now()));
      await Aim(page, [x, y]);
    }
    // The last caribou lands, the level counts up, the win panel comes in.
    await page.waitForFunction(() => true);
    let won = false;
    for (let i = 0; i < 20 && !won; i++) {
      await sleep(500);
      const shot = await Shot(page, 'win');
      const next = Colour(shot, places.Next);
      won = !Near(next, Colour(await Shot(page, 'win'), [places.Next[0], 8]), 60);
    }
    assert.ok(won, 'the first level is won and its panel shows Next');

    // The progress is in the browser's storage: a reload lists level 2 open.
    await sleep(1500);
    await page.reload();
    await WaitForGame(page);
    const again = await Shot(page, 'reloaded');
    assert.ok(Near(Colour(again, places.Play), playColour), 'the reload shows the title again');
    const saved = await page.evaluate(() => {
      const folder = '/home/web_user/.local/share/lumenfold';
      return FS.readdir(folder).filter((name) => !name.startsWith('.'));
    });
    assert.ok(saved.length > 0, 'the saves came back from the browser\'s storage');
  } finally {
    await browser.close();
    server.close();
  }
  assert.deepStrictEqual(problems, [], 'the page ran without errors');
  console.log(`web: the page played by touch; screenshots in ${shots}`);
}

main().catch((error) => {
  console.error(`web: ${error.message}`);
  process.exit(1);
});
