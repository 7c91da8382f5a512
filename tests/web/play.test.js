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

// The win panel's Next button is orange around its white arrow.
const kNextColour = [224, 122, 40];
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

// A caribou waits at the launch spot, top middle: the column there is not all sky.
function Waiting(shot) {
  const x = shot.width / 2;
  for (let y = shot.height * 0.17; y < shot.height * 0.24; y += 3) {
    const [r, , b] = shot.At(x, y);
    if (r > b + 20) {
      return true;
    }
  }
  return false;
}

function WinShown(shot) {
  return Near(Colour(shot, [places.Next[0] - 60, places.Next[1] - 60]), kNextColour);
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
    // The page's play runs at the pace the browser draws, so each aim waits for the caribou
    // to wait at the top (brown and white where the sky is blue) rather than for a time.
    for (const [tick, x, y] of places.launches) {
      let ready = false;
      for (let i = 0; i < 80 && !ready; i++) {
        ready = Waiting(await Shot(page, `aim-${tick}`));
      }
      assert.ok(ready, `a caribou waits for the launch the saved win made on tick ${tick}`);
      await Aim(page, [x, y]);
      await sleep(300);
    }
    let won = false;
    for (let i = 0; i < 60 && !won; i++) {
      await sleep(250);
      won = WinShown(await Shot(page, 'win'));
    }
    assert.ok(won, 'the first level is won and its panel shows Next');

    // The progress is in the browser's storage: after a reload the list has level 2 open,
    // drawn as level 1 was and not as it was before the win.
    await sleep(1500);
    await page.reload();
    await WaitForGame(page);
    assert.ok(Near(Colour(await Shot(page, 'reloaded'), places.Play), playColour), 'the reload shows the title');
    await Tap(page, places.Play);
    await sleep(1200);
    const listAgain = await Shot(page, 'levels-reloaded');
    // Open levels are drawn in level 1's colour: down the list's column, the rows of it are
    // one before the win and more after it.
    const open = (shot) => {
      const colour = Colour(list, [places.Level1[0] + 250, places.Level1[1]]);
      let rows = 0;
      for (let y = 0, inside = false; y < shot.height; y += 4) {
        const now = Near(Colour(shot, [places.Level1[0] + 250, y]), colour, 12);
        rows += now && !inside ? 1 : 0;
        inside = now;
      }
      return rows;
    };
    assert.strictEqual(open(list), 1, 'only level 1 is open before the win');
    assert.strictEqual(open(listAgain), 2, 'level 2 is open after the reload');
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
