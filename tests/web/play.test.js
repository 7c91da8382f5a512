// The built page in Debian's headless chromium, at a phone's shape and at a tablet's, by touch:
// the title menu, the level list, the first two levels won with the saved wins' aims and their
// Next; on the phone then a reload that keeps the progress, and one with no network at all that
// still plays. First, a record of launches the desktop build made is played back in the page,
// which must end it as the desktop did, with the same line and hash. Then the page as its
// configuration and its link set it up: calm motion as the browser wishes, a shared level from
// ?level=CODE, and online scores against a score server that serves the page, whose World
// table draws names of other scripts in the fonts the page fetches for them. Screenshots stay in
// build-web/shots/ for a person to look at.
// Last, today's daily run played from the title's Daily by a player whose store has endless open,
// on a page configured with no secret: the server's replay puts it in the day's table.
//   node play.test.js BUILD_WEB_DIR PHONE_PLACES_JSON TABLET_PLACES_JSON RECORD DESKTOP_LINE SCORE_SERVER
//                     DAILY_STORE
'use strict';
const assert = require('assert');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const puppeteer = require('puppeteer-core');
const { Serve } = require('./serve.js');
const { ReadPng } = require('./png.js');

const [, , buildDir, phonePlaces, tabletPlaces, recordFile, desktopLine, scoreServer, dailyStore] = process.argv;
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kTablet = { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const shots = path.join(buildDir, 'shots');
fs.mkdirSync(shots, { recursive: true });

// The win panel's Next button is orange around its white arrow.
const kNextColour = [224, 122, 40];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// The shape being played and where its controls are, set per journey.
let device = kPhone;
let places = null;
let shotPrefix = '';
// Screen pixels (the drawable, at the device pixel ratio) to the page's touch points.
const css = ([x, y]) => ({ x: x / device.deviceScaleFactor, y: y / device.deviceScaleFactor });

async function Shot(page, name) {
  const file = path.join(shots, `${shotPrefix}${name}.png`);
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

// Plays a level with its saved win's aims, each when a caribou waits, until its panel shows.
async function WinLevel(page, level) {
  // The page's play runs at the pace the browser draws, so each aim waits for the caribou
  // to wait at the top (brown and white where the sky is blue) rather than for a time.
  for (const [tick, x, y] of places.levels[level - 1]) {
    let ready = false;
    for (let i = 0; i < 80 && !ready; i++) {
      ready = Waiting(await Shot(page, `aim-${level}`));
    }
    assert.ok(ready, `a caribou waits on level ${level} for the launch the saved win made on tick ${tick}`);
    await Aim(page, [x, y]);
    await sleep(300);
  }
  let won = false;
  for (let i = 0; i < 60 && !won; i++) {
    await sleep(250);
    won = WinShown(await Shot(page, `win-${level}`));
  }
  assert.ok(won, `level ${level} is won and its panel shows Next`);
}

// Taps the win panel's Next and waits for the panel to go as the next level's chapter opens.
async function NextLevel(page, level) {
  await sleep(1000);
  await Tap(page, places.Next);
  let gone = false;
  for (let i = 0; i < 20 && !gone; i++) {
    await sleep(250);
    gone = !WinShown(await Shot(page, `next-${level}`));
  }
  assert.ok(gone, `Next on level ${level}'s win panel goes on to level ${level + 1}`);
}

// A chapter's screen takes a tap to finish its typing and one to go on; then the how-to-play
// page of what the level brings is closed by its own button.
async function ReadChapter(page) {
  const middle = [places.Play[0], places.Play[1] * 0.6];
  await sleep(800);
  await Tap(page, middle);
  await sleep(600);
  await Tap(page, middle);
  await sleep(1200);
  await Tap(page, places.Done);
  await sleep(600);
}

// Title, level list, level 1 (naming the caribou, its chapter and how-to-play), won, Next,
// level 2's chapter, won, Next. Returns the level list as first seen and the title's Play.
async function Journey(page) {
  await WaitForGame(page);
  const size = await page.evaluate(() => [canvas.width, canvas.height]);
  assert.deepStrictEqual(size, [device.width * device.deviceScaleFactor, device.height * device.deviceScaleFactor],
                         'the canvas is drawn at the screen\'s pixels');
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
  await WinLevel(page, 1);
  await NextLevel(page, 1);
  await ReadChapter(page);
  await WinLevel(page, 2);
  await NextLevel(page, 2);
  return { list, playColour };
}

// The page started with --replay on a record written into its files before the game starts;
// resolves with the line the game prints at the end of the play.
async function ReplayInPage(browser, origin, record) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  let ended = null;
  const end = new Promise((resolve) => { ended = resolve; });
  page.on('console', (message) => {
    if (/^(level \d+|endless):/.test(message.text())) ended(message.text());
  });
  await page.evaluateOnNewDocument((text) => {
    window.LUMENFOLD_ARGUMENTS = ['--replay', '/tmp/launches.txt'];
    // The page's own script sets Module: the record joins its steps before the game starts.
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (value) => {
        if (value !== module && value && Array.isArray(value.preRun)) {
          value.preRun.push(() => FS.writeFile('/tmp/launches.txt', text));
        }
        module = value;
      },
    });
  }, record);
  await page.emulate({ viewport: kPhone, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  await page.goto(`${origin}/`);
  const line = await Promise.race([end, sleep(180000).then(() => 'the replay did not end')]);
  await context.close();
  return line;
}

const kUserAgent = 'Mozilla/5.0 (Linux; Android 14) Mobile';
// Where the page keeps the saves, as lumenfold-page.js mounts them.
const kStoreFolder = '/home/web_user/.local/share/lumenfold';

// The errors the pages opened by OpenPage threw.
const pageErrors = [];

// A page in a profile of its own at the phone's shape; setup_ runs before the page's scripts.
async function OpenPage(browser, url, setup_ = null, media_ = []) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  const fetched = [];
  page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
  if (setup_) {
    await page.evaluateOnNewDocument(setup_.run, setup_.with);
  }
  await page.emulate({ viewport: kPhone, userAgent: kUserAgent });
  await page.emulateMediaFeatures(media_);
  await page.goto(url);
  return { context, page, fetched };
}

// What the page keeps in the browser's storage.
function Saved(page) {
  return page.evaluate((folder) => FS.readdir(folder).filter((name) => name !== '.' && name !== '..'),
                       kStoreFolder);
}

// The browser's wish for calm motion reaches the game, and only when it is made.
async function CalmMotion(browser, origin) {
  for (const [wish, calm] of [['reduce', 1], ['no-preference', 0]]) {
    const { context, page } = await OpenPage(browser, `${origin}/`, null,
                                             [{ name: 'prefers-reduced-motion', value: wish }]);
    await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
    await sleep(500);
    assert.strictEqual(await page.evaluate(() => Module._lumenfold_calm_motion()), calm,
                       `with prefers-reduced-motion: ${wish} calm motion is ${calm ? 'on' : 'off'}`);
    await context.close();
  }
}

// ?level=CODE plays that share code's level at once; a code the reader refuses says why on the
// page. Neither saves anything.
async function SharedLevels(browser, origin) {
  const refused = 'That is not a level the game can play: ';
  const cases = [
    ['18G4P5ZWRE060400FG1990', null],
    ['18G4P5ZWRE060400FG1991', `${refused}its checksum does not match: a character is wrong`],
    ['18G4P5ZWRE060400FG199', `${refused}it is cut short`],
    ['ab!', `${refused}it has "!", which is not a letter or digit of a level code`],
  ];
  for (const [code, reason] of cases) {
    const { context, page } = await OpenPage(browser, `${origin}/?level=${encodeURIComponent(code)}`);
    await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
    await sleep(1500);
    const shown = await page.evaluate(() => {
      const status = document.getElementById('status');
      return status.hidden ? null : status.textContent;
    });
    if (reason === null) {
      assert.strictEqual(shown, null, `the code ${code} plays without a word on the page`);
      let waiting = false;
      for (let i = 0; i < 40 && !waiting; i++) {
        waiting = Waiting(await Shot(page, 'shared-level'));
      }
      assert.ok(waiting, `the code ${code} opens straight into play, a caribou waiting`);
    } else {
      assert.strictEqual(shown, reason, `the code ${code} is refused with the reader's reason`);
      await Shot(page, 'shared-level-refused');
    }
    assert.deepStrictEqual(await Saved(page), [], `nothing of the code ${code} is saved`);
    await context.close();
  }
}

// A score server on loopback with a secret of its own, serving the built page; resolves with
// its address and a stop.
async function StartScoreServer() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'lumenfold-web-scores-'));
  const secret = crypto.randomBytes(16).toString('hex').slice(0, 13);
  fs.writeFileSync(path.join(folder, 'secret'), secret, { mode: 0o600 });
  const server = spawn(scoreServer, ['--listen', '127.0.0.1:0', '--secret-file', path.join(folder, 'secret'),
                                     '--db', `sqlite:${path.join(folder, 'scores.sqlite')}`, '--web', buildDir],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const origin = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (data) => {
      out += data;
      const found = /listening on ([\d.]+):(\d+)/.exec(out);
      if (found) resolve(`http://${found[1]}:${found[2]}`);
    });
    server.on('exit', (code) => reject(new Error(`the score server stopped (${code})`)));
  });
  const stop = () => {
    server.kill();
    fs.rmSync(folder, { recursive: true, force: true });
  };
  return { origin, secret, stop };
}

// A signed post of the table's own protocol, as another player's game makes it.
async function PostScore(scores, name, score) {
  const hash = crypto.createHash('md5').update(`${name}${score}${scores.secret}`, 'utf8').digest('hex');
  const answer = await fetch(`${scores.origin}/lumenfold/addscore.php?name=${encodeURIComponent(name)}` +
                             `&score=${score}&hash=${hash}`);
  assert.strictEqual(answer.status, 200, `the server stores ${name}'s ${score}`);
}

// The page served by the score server and configured with its secret: a saved score reaches
// the server and shows in World beside the names other players posted, in Chinese, Devanagari
// and Arabic, whose letters the page's own fonts lack and whose fallback fonts it fetches only
// then.
async function OnlineScores(browser) {
  const scores = await StartScoreServer();
  try {
    const others = [['王小明', 2101], ['अर्जुन', 2102], ['فاطمة', 2103]];
    for (const [name, score] of others) {
      await PostScore(scores, name, score);
    }
    const { context, page, fetched } = await OpenPage(browser, `${scores.origin}/`, {
      run: (secret) => {
        window.LUMENFOLD_SCORES = { secret };
        window.LUMENFOLD_ARGUMENTS = ['--new-score', '2042'];
      },
      with: scores.secret,
    });
    await WaitForGame(page);
    const fonts = () => fetched.filter((name) => name.startsWith('/fonts/'));
    assert.deepStrictEqual(fonts(), [], 'no fallback font is fetched before a letter needs one');
    await Shot(page, 'initials');
    await Key(page, 'Enter');
    let table = '';
    for (let i = 0; i < 40 && !table.includes('AAA\t2042\n'); i++) {
      await sleep(250);
      table = await (await fetch(`${scores.origin}/lumenfold/display.php`)).text();
    }
    assert.ok(table.includes('AAA\t2042\n'), `the saved score reached the server (${JSON.stringify(table)})`);

    await sleep(800);
    await Tap(page, places.GlobalButton);
    let shown = '';
    const all = ['AAA', ...others.map(([name]) => name)];
    for (let i = 0; i < 40 && !all.every((name) => shown.includes(name)); i++) {
      await sleep(250);
      shown = await page.evaluate(() => UTF8ToString(Module._lumenfold_shown_texts()));
    }
    await Shot(page, 'world');
    for (const name of all) {
      assert.ok(shown.includes(name), `World shows ${name} (${JSON.stringify(shown)})`);
    }
    assert.strictEqual(await page.evaluate(() => Module._lumenfold_uncovered_letters()), 0,
                       'every letter of the names has a font');
    assert.deepStrictEqual(fonts().sort(), ['/fonts/fallback-arabic.ttf', '/fonts/fallback-devanagari.ttf',
                                            '/fonts/fallback-han.ttf'], 'each fallback font is fetched once');
    await context.close();
  } finally {
    scores.stop();
  }
}

// A player whose store has endless open (written into the browser's storage while a refused
// shared code keeps the game off it) plays today's run from the title's Daily on a page with no
// secret, aiming where the desktop's bot aimed, tapping each story on; the saved run is replayed
// by the server and its row holds the season and year the page said were verified.
async function DailyRun(browser) {
  const scores = await StartScoreServer();
  const started = Date.now();
  try {
    const { context, page } = await OpenPage(browser, `${scores.origin}/`, {
      run: ([folder, text]) => {
        window.LUMENFOLD_SCORES = {};
        // Once the page has read its (empty) storage, before the game opens it.
        let module;
        Object.defineProperty(window, 'Module', {
          configurable: true,
          get: () => module,
          set: (value) => {
            if (value !== module && value && Array.isArray(value.preRun)) {
              value.preRun.push(() => {
                addRunDependency('seeded-store');
                const seed = () => {
                  if (runDependencies > 1) {
                    setTimeout(seed, 20);
                    return;
                  }
                  FS.writeFile(`${folder}/prefs.sqlite`, Uint8Array.from(atob(text), (c) => c.charCodeAt(0)));
                  removeRunDependency('seeded-store');
                };
                setTimeout(seed, 20);
              });
            }
            module = value;
          },
        });
      },
      with: [kStoreFolder, fs.readFileSync(dailyStore).toString('base64')],
    });
    await WaitForGame(page);
    await Tap(page, places.Daily);
    const shown = () => page.evaluate(() => UTF8ToString(Module._lumenfold_shown_texts()));
    const aims = places.daily;
    let aimed = 0;
    let ended = false;
    for (let i = 0; i < 1500 && !ended; i++) {
      const now = await shown();
      ended = now.includes("Today's run: this one counts\n");
      if (ended) break;
      if (now.includes('How to play\n')) {
        await Key(page, 'Escape');  // the pages of what a first run brings, closed by their back key
      } else if (now.includes("Today's Run\n")) {
        await Tap(page, places.Continue);  // the story card's wash takes it, then its button
        await sleep(700);
      } else if (Waiting(await Shot(page, 'daily'))) {
        await Aim(page, aims[Math.min(aimed++, aims.length - 1)].slice(1));
        await sleep(300);
      } else {
        await sleep(150);
      }
    }
    await Shot(page, 'daily-end');
    assert.ok(ended, `today's run ends on its panel (${aimed} aims)`);
    await sleep(800);
    await Key(page, 'Enter');
    let verified = null;
    for (let i = 0; i < 120 && verified === null; i++) {
      await sleep(250);
      verified = /^Verified: your family lived to (\w+) (\d+)$/m.exec(await shown());
    }
    await Shot(page, 'daily-verified');
    assert.ok(verified, `the page says the run was verified (${JSON.stringify(await shown())})`);
    const day = /^day (\S+)$/m.exec(await (await fetch(`${scores.origin}/lumenfold/daily.php`)).text())[1];
    const table = await (await fetch(`${scores.origin}/lumenfold/daily-table.php?day=${day}`)).text();
    assert.ok(table.startsWith(`1\tAAA\t${verified[2]}\t${verified[1]}\t`),
              `the day's table holds the run at ${verified[1]} ${verified[2]} (${JSON.stringify(table)})`);
    await context.close();
    console.log(`web: today's run played, posted and verified in ${((Date.now() - started) / 1000).toFixed(0)} s`);
  } finally {
    scores.stop();
  }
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
    const watch = (page) => {
      page.on('pageerror', (error) => problems.push(error.message));
      page.on('console', (message) => {
        if (/Aborted|exception/i.test(message.text())) problems.push(message.text());
      });
    };
    const userAgent = 'Mozilla/5.0 (Linux; Android 14) Mobile';

    // The desktop's record, played to the same end in the page.
    const replayed = await ReplayInPage(browser, origin, fs.readFileSync(recordFile, 'utf8'));
    assert.strictEqual(replayed, fs.readFileSync(desktopLine, 'utf8').trim(),
                       'the page ends the desktop\'s record as the desktop did');

    device = kPhone;
    places = JSON.parse(fs.readFileSync(phonePlaces, 'utf8'));
    await CalmMotion(browser, origin);
    await SharedLevels(browser, origin);
    await OnlineScores(browser);

    // A tablet, in a profile of its own: a new player there too.
    device = kTablet;
    places = JSON.parse(fs.readFileSync(tabletPlaces, 'utf8'));
    shotPrefix = 'tablet-';
    const tabletContext = await browser.createBrowserContext();
    const tablet = await tabletContext.newPage();
    watch(tablet);
    await tablet.emulate({ viewport: kTablet, userAgent });
    await tablet.goto(`${origin}/`);
    await Journey(tablet);
    await tabletContext.close();

    device = kPhone;
    places = JSON.parse(fs.readFileSync(phonePlaces, 'utf8'));
    shotPrefix = '';
    const page = await browser.newPage();
    watch(page);
    await page.emulate({ viewport: kPhone, userAgent });
    await page.goto(`${origin}/`);
    const { list, playColour } = await Journey(page);

    // The progress is in the browser's storage: after a reload the list has levels 2 and 3
    // open, drawn as level 1 was and not as it was before the wins.
    await sleep(1500);
    await page.reload();
    await WaitForGame(page);
    assert.ok(Near(Colour(await Shot(page, 'reloaded'), places.Play), playColour), 'the reload shows the title');
    await Tap(page, places.Play);
    await sleep(1200);
    const listAgain = await Shot(page, 'levels-reloaded');
    // Open levels are drawn in level 1's colour: down the list's column, the rows of it are
    // one before the wins and more after them.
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
    assert.strictEqual(open(list), 1, 'only level 1 is open before the wins');
    assert.strictEqual(open(listAgain), 3, 'levels 2 and 3 are open after the reload');

    // The page keeps its files for play with no network: with the server gone and the
    // browser offline, a reload still reaches the title, and the progress is there.
    const offline = await page.evaluate(() => Promise.race([
      navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller),
      new Promise((resolve) => setTimeout(() => resolve(false), 15000)),
    ]));
    assert.ok(offline, 'the offline worker runs the page');
    server.close();
    server.closeAllConnections();
    await page.setOfflineMode(true);
    await page.reload();
    await WaitForGame(page);
    assert.ok(Near(Colour(await Shot(page, 'offline'), places.Play), playColour), 'the page reaches the title offline');
    await Tap(page, places.Play);
    await sleep(1200);
    assert.strictEqual(open(await Shot(page, 'levels-offline')), 3, 'the progress is there offline');

    places = JSON.parse(fs.readFileSync(phonePlaces, 'utf8'));
    await DailyRun(browser);
  } finally {
    await browser.close();
    server.close();
  }
  assert.deepStrictEqual([...problems, ...pageErrors], [], 'the page ran without errors');
  console.log(`web: the page played by touch; screenshots in ${shots}`);
}

main().catch((error) => {
  console.error(`web: ${error.message}`);
  process.exit(1);
});
