// The page's side of the browser machine (src/platform/web/web_machine.cpp): the canvas, the
// keyboard and mouse, Web Audio, the persistent store, dropped and opened files, downloads.
// Runs inside the module, before the program starts; index.html gives the elements.

const STORE = '/dos';
const WIDTH = 320, HEIGHT = 200;
const AUDIO_FRAMES = 1024;  // per audio callback: 21 ms at 48 kHz

Module.nw = Module.nw || {};
const page = Module.nw;
page.presents = 0;
page.tap = null;  // an array of Float32Array chunks while a test records what is played

// --- one tab at a time ------------------------------------------------------------------------------
// Each tab keeps the whole store in memory and writes all of it back to the browser's database,
// where whatever it does not have itself is removed: a second tab would delete the songs the first
// has saved since the second opened, and both would write the same recovery copy. So the tracker
// runs in one tab at a time. The lock is the browser's own and goes with the tab that holds it.
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  if (!navigator.locks) return;
  addRunDependency('nw-one-tab');
  navigator.locks.request('notewright-store', { ifAvailable: true }, (lock) => {
    if (!lock) {
      // The program never starts here: its run dependency stays.
      page.refused = true;
      page.report('NOTEWRIGHT is already open in another tab of this browser. Close it there, then reload this page.');
      return undefined;
    }
    removeRunDependency('nw-one-tab');
    return new Promise(() => {});  // held as long as this tab lives
  });
});

// --- the store: mounted and read back before main() runs -------------------------------------------
Module.preRun.push(() => {
  page.runtimeMs = performance.now();
  FS.mkdir(STORE);
  FS.mount(IDBFS, {}, STORE);
  addRunDependency('nw-store');
  FS.syncfs(true, (err) => {
    if (err) page.report('The saved files could not be read back: ' + err);
    removeRunDependency('nw-store');
  });
});

let storeBusy = false, storeAgain = false;
Module.nwSaveStore = () => {
  if (storeBusy) { storeAgain = true; return; }
  storeBusy = true;
  FS.syncfs(false, (err) => {
    storeBusy = false;
    if (err) page.report('The file could not be kept in the browser: ' + err);
    page.storeWrites = (page.storeWrites || 0) + 1;
    if (storeAgain) { storeAgain = false; Module.nwSaveStore(); }
  });
};

// Whether everything written so far is in the browser's database.
page.storeIdle = () => !storeBusy && !storeAgain;

page.report = (text) => {
  const line = document.getElementById('message');
  if (line) line.textContent = text;
};

// --- the picture ------------------------------------------------------------------------------------
const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const picture = context.createImageData(WIDTH, HEIGHT);

Module.nwPresent = (rgba) => {
  picture.data.set(HEAPU8.subarray(rgba, rgba + WIDTH * HEIGHT * 4));
  context.putImageData(picture, 0, 0);
  page.presents++;
  // The first picture that is not all black: the main screen has appeared.
  if (page.firstPictureMs === undefined && picture.data.some((v, i) => (i & 3) !== 3 && v !== 0))
    page.firstPictureMs = performance.now();
};

// The program waits for input with nothing left to read. The first time, the start-up is done:
// the load time is measured there.
page.waits = 0;
Module.nwWaiting = () => {
  if (page.waits++ === 0) page.firstFrameMs = performance.now();
};

Module.nwEnded = (status) => {
  page.ended = status;
  page.report(status === 0 ? 'NOTEWRIGHT has ended. Reload the page to start it again.'
                           : 'NOTEWRIGHT could not start (see the console).');
};

// The 4:3 picture of a VGA monitor (each row 1.2 pixels high) at the largest whole-number zoom
// that fits beside the button bar.
function fit() {
  const bar = document.getElementById('bar');
  const room_h = window.innerHeight - (bar ? bar.offsetHeight : 0);
  const scale = Math.max(1, Math.floor(Math.min(window.innerWidth / WIDTH, room_h / (HEIGHT * 1.2))));
  canvas.style.width = WIDTH * scale + 'px';
  canvas.style.height = Math.round(HEIGHT * 1.2 * scale) + 'px';
}
window.addEventListener('resize', fit);
document.addEventListener('fullscreenchange', fit);
fit();

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen().catch(() => {});
}

// --- sound: starts on the first click or key, as browsers allow -------------------------------------
page.startAudio = () => {
  if (page.audio) {
    if (page.audio.state === 'suspended') page.audio.resume();
    return;
  }
  if (!Module.calledRun) return;
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  if (!AudioContextClass) return;
  const audio = new AudioContextClass({ sampleRate: 48000 });
  const node = audio.createScriptProcessor(AUDIO_FRAMES, 0, 2);
  const buffer = _malloc(AUDIO_FRAMES * 4);
  node.onaudioprocess = (event) => {
    const out = event.outputBuffer;
    const frames = out.length;
    _nw_render(buffer, frames);
    const samples = HEAP16.subarray(buffer >> 1, (buffer >> 1) + frames * 2);
    const left = out.getChannelData(0), right = out.getChannelData(1);
    for (let i = 0; i < frames; i++) {
      left[i] = samples[2 * i] / 32768;
      right[i] = samples[2 * i + 1] / 32768;
    }
    if (page.tap) page.tap.push(Float32Array.from(left));
  };
  node.connect(audio.destination);
  audio.resume();
  page.audio = audio;
};

// --- keyboard and mouse -----------------------------------------------------------------------------
const text = { a: 0, b: 0 };
function cString(slot, value) {
  if (!text[slot]) text[slot] = _malloc(64);
  stringToUTF8(value, text[slot], 64);
  return text[slot];
}

window.addEventListener('keydown', (event) => {
  page.startAudio();
  if (event.altKey && event.key === 'Enter') {
    toggleFullscreen();
    event.preventDefault();
    return;
  }
  if (!Module.calledRun || event.isComposing) return;
  const mods = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
               (event.metaKey ? 8 : 0) | (event.getModifierState('NumLock') ? 16 : 0);
  if (_nw_key(cString('a', event.code), cString('b', event.key), mods)) event.preventDefault();
});

function picturePoint(event) {
  const box = canvas.getBoundingClientRect();
  const x = Math.floor((event.clientX - box.left) * WIDTH / box.width);
  const y = Math.floor((event.clientY - box.top) * HEIGHT / box.height);
  return [Math.min(WIDTH - 1, Math.max(0, x)), Math.min(HEIGHT - 1, Math.max(0, y))];
}
canvas.addEventListener('mousemove', (event) => {
  if (!Module.calledRun) return;
  const [x, y] = picturePoint(event);
  _nw_mouse(x, y, -1);
});
canvas.addEventListener('mousedown', (event) => {
  page.startAudio();
  if (!Module.calledRun || (event.button !== 0 && event.button !== 2)) return;
  const [x, y] = picturePoint(event);
  _nw_mouse(x, y, event.button === 0 ? 0 : 1);
  event.preventDefault();
});
canvas.addEventListener('contextmenu', (event) => event.preventDefault());

// --- closing the tab: changes not saved are asked about (the recovery copy keeps them either way) --
window.addEventListener('beforeunload', (event) => {
  if (!Module.calledRun || page.ended !== undefined || !_nw_unsaved_changes()) return;
  event.preventDefault();
  event.returnValue = '';  // the browser's own question; older browsers want this set
});

// --- files: dropped or opened files go into the current folder; saves are offered as downloads ---
async function importFiles(files) {
  let names = [];
  for (const file of files) {
    const data = new Uint8Array(await file.arrayBuffer());
    const folder = FS.cwd().startsWith(STORE) ? FS.cwd() : STORE;
    FS.writeFile(folder + '/' + file.name, data);
    names.push(file.name);
  }
  if (names.length) {
    _nw_files_arrived();
    Module.nwSaveStore();
    page.report('Copied into ' + FS.cwd() + ': ' + names.join(', ') + ' (see the FILES BOX).');
  }
}
window.addEventListener('dragover', (event) => event.preventDefault());
window.addEventListener('drop', (event) => {
  event.preventDefault();
  if (Module.calledRun) importFiles(event.dataTransfer.files);
});

Module.nwOfferDownload = (path) => {
  const name = path.substring(path.lastIndexOf('/') + 1);
  const url = URL.createObjectURL(new Blob([FS.readFile(path)], { type: 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.textContent = name;
  const list = document.getElementById('saved');
  if (list) {
    list.prepend(link);
    while (list.children.length > 5) URL.revokeObjectURL(list.lastChild.href), list.lastChild.remove();
  }
  link.click();
  page.report('Saved ' + name + ' (kept in the browser; download it with its link).');
};

window.addEventListener('load', () => {
  const open = document.getElementById('open');
  if (open) open.addEventListener('change', () => { importFiles(open.files); open.value = ''; });
  const full = document.getElementById('fullscreen');
  if (full) full.addEventListener('click', toggleFullscreen);
  fit();
});
