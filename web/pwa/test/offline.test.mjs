// The offline pieces run as a browser runs them, over a stand-in for its caches and network.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const here = join(dirname(fileURLToPath(import.meta.url)), '..');
const ORIGIN = 'https://game.example';

class FakeCache {
  constructor() { this.entries = new Map(); }
  key(request_) { return typeof request_ === 'string' ? new URL(request_, ORIGIN + '/').href : request_.url; }
  async match(request_, options_ = {}) {
    let key = this.key(request_);
    if (options_.ignoreSearch) key = key.split('?')[0];
    const hit = this.entries.get(key);
    return hit ? hit.clone() : undefined;
  }
  async put(request_, response_) { this.entries.set(this.key(request_), response_); }
  async addAll(requests_) {
    for (const request of requests_) {
      const response = await this.network(request);
      if (!response.ok) throw new TypeError('addAll: ' + response.status);
      await this.put(request, response);
    }
  }
}

// A worker loaded from ORIGIN/game/sw.js?SEARCH, with the network answering from files_.
function LoadWorker(search_, files_, caches_ = new Map()) {
  const listeners = {};
  const net = { up: true, asked: [] };
  const network = async (request_) => {
    const url = typeof request_ === 'string' ? request_ : request_.url;
    net.asked.push(url);
    if (!net.up) throw new TypeError('Failed to fetch');
    const path = new URL(url).pathname.replace(/^\/game\//, '');
    const body = files_[path === '' ? './' : path];
    return body === undefined ? new Response('missing', { status: 404 }) : new Response(body, { status: 200 });
  };
  const caches = {
    async open(name_) {
      if (!caches_.has(name_)) caches_.set(name_, new FakeCache());
      const cache = caches_.get(name_);
      cache.network = network;
      return cache;
    },
    async keys() { return [...caches_.keys()]; },
    async delete(name_) { return caches_.delete(name_); },
  };
  const location = new URL(ORIGIN + '/game/sw.js' + search_);
  const self = {
    location,
    addEventListener: (type_, handler_) => { listeners[type_] = handler_; },
    skipWaiting: async () => {},
    clients: { claim: async () => {} },
  };
  // Relative requests resolve against the worker's own address, as in a browser.
  class WorkerRequest extends Request {
    constructor(input_, init_) { super(new URL(input_, location).href, init_); }
  }
  const context = { self, caches, fetch: network, Request: WorkerRequest, Response, URL, Promise };
  vm.runInNewContext(readFileSync(join(here, 'sw.js'), 'utf8'), context);
  const run = async (type_, fields_ = {}) => {
    let waited = null;
    let answer = null;
    listeners[type_]({
      ...fields_,
      waitUntil: (promise_) => { waited = promise_; },
      respondWith: (promise_) => { answer = promise_; },
    });
    if (waited) await waited;
    return { answer };  // wrapped, so awaiting the run does not await the answer
  };
  const get = (path_, mode_ = 'no-cors') =>
    run('fetch', { request: { method: 'GET', mode: mode_, url: new URL(path_, location).href } });
  return { caches_, net, run, get };
}

const FILES = {
  './': '<html>title</html>',
  'index.html': '<html>title</html>',
  'register.js': 'function LumenfoldRegisterOffline() {}',
  'lumenfold-page.js': 'var LumenfoldPage;',
  'lumenfold.js': 'var Module;',
  'lumenfold.wasm': 'wasm bytes',
  'lumenfold.data': 'packed art',
  'manifest.webmanifest': '{}',
  'icons/icon-192.png': 'png',
  'icons/icon-512.png': 'png',
};

test('the files parse and the manifest names the game, portrait, with both icons', () => {
  for (const file of ['sw.js', 'register.js']) {
    const check = spawnSync(process.execPath, ['--check', join(here, file)], { encoding: 'utf8' });
    assert.equal(check.status, 0, file + ': ' + check.stderr);
  }
  const manifest = JSON.parse(readFileSync(join(here, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'Lumenfold');
  assert.equal(manifest.orientation, 'portrait');
  assert.match(manifest.theme_color, /^#[0-9A-F]{6}$/);
  assert.match(manifest.background_color, /^#[0-9A-F]{6}$/);
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((icon_) => icon_.sizes === `${size}x${size}`);
    assert.ok(icon, `an icon of ${size}`);
    const png = readFileSync(join(here, icon.src));
    assert.equal(png.toString('latin1', 1, 4), 'PNG');
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [size, size], icon.src);
  }
});

test('a new build keeps its files in its own cache and the old build\'s cache goes', async () => {
  const caches = new Map([['lumenfold-1', new FakeCache()], ['another-app', new FakeCache()]]);
  const worker = LoadWorker('?v=2', FILES, caches);
  await worker.run('install');
  assert.deepEqual([...caches.get('lumenfold-2').entries.keys()].sort(),
    Object.keys(FILES).map((file_) => new URL(file_, ORIGIN + '/game/').href).sort());
  assert.ok(caches.has('lumenfold-1'), 'the running build keeps its files until the new one takes over');
  await worker.run('activate');
  assert.deepEqual([...caches.keys()].sort(), ['another-app', 'lumenfold-2']);
});

test('the page names its own files', async () => {
  const worker = LoadWorker('?v=7&files=index.html,game.wasm', { 'index.html': 'page', 'game.wasm': 'w' });
  await worker.run('install');
  assert.equal(worker.caches_.get('lumenfold-7').entries.size, 2);
});

test('with no network the page and its files come from the cache, and scores never do', async () => {
  const worker = LoadWorker('?v=3', FILES);
  await worker.run('install');
  await worker.run('activate');
  worker.net.up = false;
  const cases = [
    ['lumenfold.wasm', 'no-cors', 'wasm bytes'],
    ['lumenfold.js?x=1', 'no-cors', null],
    ['./', 'navigate', '<html>title</html>'],
    ['./?level=2', 'navigate', '<html>title</html>'],
  ];
  for (const [path, mode, body] of cases) {
    const { answer } = await worker.get(path, mode);
    if (body === null) {
      assert.equal((await answer).type, 'error', path);
    } else {
      assert.equal(await (await answer).text(), body, path);
    }
  }
  // A daily run's token is good once: one answered from a cache would be refused as used.
  for (const path of ['lumenfold/addscore.php?name=A&score=1&hash=0', 'lumenfold/display.php',
                      'lumenfold/daily.php', 'lumenfold/daily-table.php?day=2027-01-02']) {
    assert.equal((await worker.get(path)).answer, null, path + ' goes to the network untouched');
  }
});

test('online, the page comes from the network so a new build shows at once', async () => {
  const worker = LoadWorker('?v=4', FILES);
  await worker.run('install');
  const files = { ...FILES, './': '<html>next build</html>' };
  const fresh = LoadWorker('?v=4', files, worker.caches_);
  assert.equal(await (await (await fresh.get('./', 'navigate')).answer).text(), '<html>next build</html>');
});

test('registering passes the build version and the files, and skips browsers without workers', async () => {
  const code = readFileSync(join(here, 'register.js'), 'utf8');
  const registered = [];
  const withWorkers = {
    navigator: { serviceWorker: { register: async (url_, options_) => { registered.push([url_, options_.scope]); return 'ok'; } } },
    console,
    Promise,
  };
  withWorkers.self = withWorkers;
  vm.runInNewContext(code, withWorkers);
  assert.equal(await withWorkers.LumenfoldRegisterOffline({ version: '2027.1 b', files: ['index.html', 'a b.js'] }), 'ok');
  assert.deepEqual(registered, [['sw.js?v=2027.1%20b&files=index.html,a%20b.js', './']]);

  const without = { navigator: {}, console, Promise };
  without.self = without;
  vm.runInNewContext(code, without);
  assert.equal(await without.LumenfoldRegisterOffline({ version: '1' }), null);
});
