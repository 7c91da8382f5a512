// The page around the game: where its saves live, the sound's first start, the full-screen
// control, and what the game is told of the window it runs in.
'use strict';

// The store's folder, as the game finds it under the page's home folder.
const kStoreFolder = '/home/web_user/.local/share/lumenfold';

const LumenfoldPage = {
  syncing: false,
  again: false,
  // Copies the saves to IndexedDB. A tab closed before a copy ends loses the writes since the
  // last finished one (at most the last few moments of play); nothing older.
  syncStore() {
    if (this.syncing) {
      this.again = true;
      return;
    }
    this.syncing = true;
    FS.syncfs(false, (error) => {
      this.syncing = false;
      if (error) {
        console.warn('Lumenfold: the saves could not be copied to the browser\'s storage', error);
      }
      if (this.again) {
        this.again = false;
        this.syncStore();
      }
    });
  },
};
window.LumenfoldPage = LumenfoldPage;

const canvas = document.getElementById('canvas');
const status = document.getElementById('status');

// The browser readies its drawing while the game still downloads: this is the context the
// game's renderer asks for, and its request later is handed this one.
canvas.getContext('webgl', { alpha: false, depth: true, stencil: false, antialias: false });

// What the page's configuration (a script before this one) adds to the game's command line.
const extraArguments = Array.isArray(window.LUMENFOLD_ARGUMENTS) ? window.LUMENFOLD_ARGUMENTS : [];

function browserTextSize() {
  const root = parseFloat(window.getComputedStyle(document.documentElement).fontSize);
  return Number.isFinite(root) && root > 0 ? Math.min(500, Math.max(25, Math.round(root / 16 * 100)))
                                           : 100;
}

// Online scores, when the configuration turns them on:
//   window.LUMENFOLD_SCORES = { server: 'https://…/', secret: '13 characters' }
// both optional. The server is the one the page came from unless named. Without a secret the
// daily runs are posted (the server replays them) and the world table's scores are not; the
// secret signs those, and like any copy of the game's, the page's is readable by its players.
const kScoreSecretFile = '/home/web_user/.config/lumenfold/score-secret';
const scores = window.LUMENFOLD_SCORES && typeof window.LUMENFOLD_SCORES === 'object'
  ? window.LUMENFOLD_SCORES : null;
const scoreSecret = scores && typeof scores.secret === 'string' ? scores.secret : null;
const scoreArguments = scores
  ? ['--score-server', scores.server || new URL('.', window.location.href).href,
     ...(scoreSecret !== null ? ['--score-secret-file', kScoreSecretFile] : [])]
  : [];

// A link to page?level=CODE plays that share code's level, and saves nothing of it.
const sharedLevel = new URLSearchParams(window.location.search).get('level');
const levelArguments = sharedLevel !== null ? ['--play-code', sharedLevel] : [];

// The last line the game wrote on stderr: the reason when it refuses to start.
let lastProblem = '';
// Set once that reason shows: the loader's last words must not hide it.
let stopped = false;

var Module = {
  canvas,
  arguments: ['--size', `${window.innerWidth}x${window.innerHeight}`,
              // The browser's wish for calm motion holds until the player chooses in the game.
              ...(window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches
                ? ['--prefers-calm-motion'] : []),
              // So does the browser's font size (16 px is its usual one); its zoom already
              // enlarges the whole canvas.
              '--prefers-text-size', `${browserTextSize()}`,
              ...scoreArguments, ...levelArguments, ...extraArguments],
  preRun: [() => {
    ENV.LUMENFOLD_HOME = '/game';
    if (scoreSecret !== null) {
      FS.mkdirTree(kScoreSecretFile.replace(/\/[^/]*$/, ''));
      FS.writeFile(kScoreSecretFile, scoreSecret);
      FS.chmod(kScoreSecretFile, 0o600);
    }
    FS.mkdirTree(kStoreFolder);
    FS.mount(IDBFS, {}, kStoreFolder);
    addRunDependency('lumenfold-store');
    FS.syncfs(true, (error) => {
      if (error) {
        console.warn('Lumenfold: the saves could not be read from the browser\'s storage', error);
      }
      removeRunDependency('lumenfold-store');
    });
  }],
  postRun: [],
  onRuntimeInitialized() {
    status.hidden = true;
    // The window the game opened takes the page's size, and follows it from here.
    window.dispatchEvent(new Event('resize'));
  },
  setStatus(text) {
    if (stopped) {
      return;
    }
    // Emscripten's own texts, without their byte counts; the page is ready when they end.
    status.hidden = !text || /^Running/.test(text);
    status.textContent = text.replace(/\(.*\)/, '').trim();
  },
  print: (text) => console.log(text),
  printErr: (text) => {
    lastProblem = text;
    console.warn(text);
  },
  // The game stopped before its first screen (a bad shared code, say): its reason, in words
  // for a player rather than the option's name the command line would show.
  quit(code) {
    if (code !== 0) {
      const reason = lastProblem.replace(/^([\w-]+: )?--[a-z-]+: /, '');
      stopped = true;
      status.textContent = reason.charAt(0).toUpperCase() + reason.slice(1);
      status.hidden = false;
    }
  },
};
window.Module = Module;

// Browsers start sound only after a touch, a click or a key.
function resumeSound() {
  const context = Module.SDL2 && Module.SDL2.audioContext;
  if (context && context.state !== 'running') {
    context.resume();
  }
}
for (const name of ['pointerdown', 'touchend', 'keydown']) {
  window.addEventListener(name, resumeSound, { capture: true });
}

// A change of the screen's pixel ratio (a move to another screen, a zoom) redraws as a resize.
function watchPixelRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
    window.dispatchEvent(new Event('resize'));
    watchPixelRatio();
  }, { once: true });
}
watchPixelRatio();

// A hidden tab pauses the game as a window that loses focus does, and its saves are copied
// out at once: a phone may close a hidden tab without a word.
document.addEventListener('visibilitychange', () => {
  window.dispatchEvent(new FocusEvent(document.hidden ? 'blur' : 'focus'));
  if (document.hidden && typeof FS !== 'undefined') {
    LumenfoldPage.syncStore();
  }
});

const fullscreen = document.getElementById('fullscreen');
if (document.fullscreenEnabled) {
  fullscreen.hidden = false;
  fullscreen.addEventListener('click', () => {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  });
  document.addEventListener('fullscreenchange', () => {
    fullscreen.hidden = !!document.fullscreenElement;
  });
}
