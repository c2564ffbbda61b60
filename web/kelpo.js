// KELPO in a web page: loads kelpo.wasm, keeps the program's folder (the
// data files the site ships, and what the program keeps in localStorage),
// runs the program a frame at a time and paints its screen on a
// canvas. Works without a page too (node): Kelpo.load and run() alone.

// The run pauses inside kelpo.wasm and goes on from there: binaryen's
// asyncify pass keeps the paused calls in a room of memory. Its states
// besides the normal one (0):
const kUnwinding = 1;
const kRewinding = 2;

const kGlyphBytes = 256 * 16;
// localStorage keys of the program's folder start with this.
const kStoragePrefix = 'KELPO/';

// Text in the program's character set: one byte a character (codes 0-255).
function bytesOf(text) {
  return Uint8Array.from(text, (c) => c.charCodeAt(0) & 0xff);
}
function textOf(bytes) {
  let text = '';
  for (const b of bytes) text += String.fromCharCode(b);
  return text;
}

// The program's folder: files as the site shipped them, overlaid by what is
// kept in storage (an object with getItem and setItem, as localStorage).
class Folder {
  constructor(files, storage) {
    this.files = files;
    this.storage = storage;
  }
  read(name) {
    const kept = this.storage.getItem(kStoragePrefix + name);
    if (kept !== null) return bytesOf(kept);
    return this.files[name] ?? null;
  }
  write(name, bytes) {
    this.storage.setItem(kStoragePrefix + name, textOf(bytes));
  }
}

export class Kelpo {
  // wasm: the bytes of kelpo.wasm; font: 256 x 16 bytes of the VGA font;
  // files: the folder's files by name (Uint8Array); storage: localStorage
  // or a stand-in; start: the local time the clock starts at (a Date);
  // seed: seconds since midnight to replay a seeded show (or null);
  // tail: the command tail.
  static async load({ wasm, font, files, storage, start = new Date(), seed = null, tail = '' }) {
    const kelpo = new Kelpo(new Folder(files, storage));
    const module = await WebAssembly.compile(wasm);
    const instance = await WebAssembly.instantiate(module, kelpo.imports(module));
    kelpo.exports = instance.exports;
    kelpo.exports._initialize();
    const glyphs = kelpo.copyIn(font.subarray(0, kGlyphBytes));
    const tailBytes = kelpo.copyIn(bytesOf(tail));
    kelpo.run_ = kelpo.exports.kelpo_new(
      glyphs, start.getFullYear(), start.getMonth() + 1, start.getDate(), start.getHours(),
      start.getMinutes(), start.getSeconds(), start.getMilliseconds() * 1000, seed ?? -1,
      tailBytes, tail.length);
    kelpo.exports.kelpo_free(glyphs);
    kelpo.exports.kelpo_free(tailBytes);
    return kelpo;
  }

  constructor(folder) {
    this.folder = folder;
    this.paused = false;
    this.exitCode = null;
    this.thrown = 0;
    this.tempRet0 = 0;
    // Writes into the folder so far: a run taken back to a saved state
    // must not write them again.
    this.writes = 0;
  }

  get ended() {
    return this.exitCode !== null;
  }

  // Runs the program until program time reaches until_ms (to the whole
  // microsecond) or it ends.
  run(untilMs) {
    if (this.ended) return;
    const ex = this.exports;
    ex.kelpo_run_until(this.run_, Math.round(untilMs * 1000));
    if (this.paused) ex.asyncify_start_rewind(this.pauseRoom);
    const exitCode = ex.kelpo_run(this.run_);
    if (ex.asyncify_get_state() === kUnwinding) {
      ex.asyncify_stop_unwind();
      this.paused = true;
    } else {
      this.paused = false;
      this.exitCode = exitCode;
    }
  }

  programMs() {
    return this.exports.kelpo_program_us(this.run_) / 1000;
  }

  // Brings the picture up to date with the shown screen; the rectangle
  // [left, right) x [top, bottom) around the pixels whose colour changed
  // since the last call (empty: none did).
  changedArea() {
    const start = this.exports.kelpo_update_picture(this.run_);
    const end = this.exports.kelpo_changed_end(this.run_);
    return { left: start & 0xffff, top: start >>> 16, right: end & 0xffff, bottom: end >>> 16 };
  }

  // The picture of the shown screen (RGBA) as the last changedArea left it.
  screen() {
    const ex = this.exports;
    const width = ex.kelpo_picture_width(this.run_);
    const height = ex.kelpo_picture_height(this.run_);
    const rgba = new Uint8ClampedArray(ex.memory.buffer, ex.kelpo_picture(this.run_), width * height * 4);
    return { width, height, rgba };
  }

  // The picture of the shown screen and the area that changed since the
  // last call.
  picture() {
    const area = this.changedArea();
    return { ...this.screen(), ...area };
  }

  // The whole run as it stands between two runs (the program's memory and
  // the module's side of it), kept in `into` when that is the right size.
  save(into = null) {
    const memory = new Uint8Array(this.exports.memory.buffer);
    const bytes = into?.bytes.length === memory.length ? into.bytes : new Uint8Array(memory.length);
    bytes.set(memory);
    return {
      bytes, stack: this.exports.__stack_pointer.value, paused: this.paused, exitCode: this.exitCode,
      writes: this.writes,
    };
  }

  // Takes the run back to a saved state; false (and nothing done) when it
  // can no longer be: the folder was written since, or the memory grew.
  restore(state) {
    const memory = new Uint8Array(this.exports.memory.buffer);
    if (state.writes !== this.writes || state.bytes.length !== memory.length) return false;
    memory.set(state.bytes);
    this.exports.__stack_pointer.value = state.stack;
    this.paused = state.paused;
    this.exitCode = state.exitCode;
    return true;
  }

  // A key went down or up, by its place (KeyboardEvent.code); whether the
  // PC keyboard has it.
  key(code, down) {
    const name = this.copyIn(bytesOf(code));
    const known = this.exports.kelpo_key(this.run_, name, code.length, down ? 1 : 0);
    this.exports.kelpo_free(name);
    return known === 1;
  }

  // Why a line of the user's own message cannot be shown, or null.
  messageProblem(line) {
    const wide = [...line].find((c) => c.codePointAt(0) > 255);
    if (wide !== undefined) return `"${wide}" cannot be drawn`;
    const bytes = this.copyIn(bytesOf(line));
    const problem = this.exports.kelpo_message_problem(this.run_, bytes, line.length);
    this.exports.kelpo_free(bytes);
    return problem === 0 ? null : this.cString(problem);
  }

  // --- The module's side of kelpo.wasm ---

  copyIn(bytes) {
    const at = this.exports.kelpo_alloc(Math.max(bytes.length, 1));
    new Uint8Array(this.exports.memory.buffer, at, bytes.length).set(bytes);
    return at;
  }
  bytesAt(at, length) {
    return new Uint8Array(this.exports.memory.buffer, at, length);
  }
  nameAt(at, length) {
    return textOf(this.bytesAt(at, length));
  }
  cString(at) {
    const memory = new Uint8Array(this.exports.memory.buffer);
    let end = at;
    while (memory[end] !== 0) ++end;
    return textOf(memory.subarray(at, end));
  }

  imports(module) {
    const env = {
      kelpo_pause: () => this.pause(),
      kelpo_file_size: (name, length) => this.folder.read(this.nameAt(name, length))?.length ?? -1,
      kelpo_file_read: (name, length, to) => {
        const bytes = this.folder.read(this.nameAt(name, length));
        this.bytesAt(to, bytes.length).set(bytes);
      },
      kelpo_record_read: (name, length, n, to, recordLength) => {
        const bytes = this.folder.read(`${this.nameAt(name, length)}#${n}`) ?? new Uint8Array();
        const taken = bytes.subarray(0, recordLength);
        this.bytesAt(to, taken.length).set(taken);
        return taken.length;
      },
      kelpo_record_write: (name, length, n, from, recordLength) => {
        try {
          ++this.writes;
          this.folder.write(`${this.nameAt(name, length)}#${n}`, this.bytesAt(from, recordLength));
          return 0;
        } catch {
          return 61; // the store is full
        }
      },
      // C++ exceptions: a throw is a JavaScript throw of the object's
      // address; each call that may throw comes back through invoke_*,
      // which catches it and tells the caller by setThrew.
      kelpo_throw: (object) => {
        this.thrown = object;
        throw object;
      },
      __resumeException: (object) => {
        this.thrown = object;
        throw object;
      },
      getTempRet0: () => this.tempRet0,
      llvm_eh_typeid_for: (type) => type,
    };
    for (const { module: from, name } of WebAssembly.Module.imports(module)) {
      if (from !== 'env' || env[name]) continue;
      if (name.startsWith('invoke_')) {
        env[name] = this.invoke(name.slice('invoke_'.length));
      } else if (name.startsWith('__cxa_find_matching_catch_')) {
        // The catch clause's type when it matches (the object's own type
        // then, by identity), else the object's type, which no clause of
        // this landing pad compares equal to.
        env[name] = () => {
          this.tempRet0 = this.exports.kelpo_thrown_type(this.thrown);
          return this.thrown;
        };
      }
    }
    const wasi = {
      fd_write: (fd, iovs, count, written) => {
        const view = new DataView(this.exports.memory.buffer);
        let total = 0;
        let text = '';
        for (let i = 0; i < count; ++i) {
          const at = view.getUint32(iovs + i * 8, true);
          const length = view.getUint32(iovs + i * 8 + 4, true);
          text += textOf(this.bytesAt(at, length));
          total += length;
        }
        view.setUint32(written, total, true);
        if (text.trim()) console.error(text);
        return 0;
      },
      fd_seek: () => 70, // ESPIPE: there are no open files behind descriptors
      fd_close: () => 0,
      clock_time_get: (id, precision, out) => {
        new DataView(this.exports.memory.buffer).setBigUint64(out, BigInt(Date.now()) * 1000000n, true);
        return 0;
      },
      proc_exit: (code) => {
        throw new Error(`kelpo.wasm stopped with ${code}`);
      },
    };
    return { env, wasi_snapshot_preview1: wasi };
  }

  invoke(signature) {
    const returnsBig = signature[0] === 'j';
    const returnsValue = signature[0] !== 'v';
    return (index, ...args) => {
      const ex = this.exports;
      const stack = ex.__stack_pointer.value;
      try {
        return ex.__indirect_function_table.get(index)(...args);
      } catch (error) {
        ex.__stack_pointer.value = stack;
        if (typeof error !== 'number') throw error;
        ex.setThrew(1, 0);
        if (!returnsValue) return undefined;
        return returnsBig ? 0n : 0;
      }
    };
  }

  pause() {
    const ex = this.exports;
    if (ex.asyncify_get_state() === kRewinding) {
      ex.asyncify_stop_rewind();
      return;
    }
    this.pauseRoom = ex.kelpo_pause_room(this.run_);
    ex.asyncify_start_unwind(this.pauseRoom);
  }
}

// Paces the run in frames by the page's clock, as a display would show it
// at 60 frames a second, and asks for no frame that would show nothing new.
//
// A frame runs the program up to the frame's moment and paints what
// changed. A frame that changed nothing starts a still (a delay, a held
// screen, a wait for a key): the run is kept as it stands and the program
// runs on a frame at a time, up to a second ahead, to the first frame that
// shows something new; the page then sleeps until that frame is due, and
// the browser draws no frames meanwhile. Input that comes during a still
// takes the run back to the frame it came in (and on from the kept state),
// so the program sees it when it would have without running ahead.
export class FramePacer {
  static kFrameMs = 1000 / 60;
  static kLookAheadFrames = 60;
  // After a longer gap (a hidden tab gets no frames) program time goes on
  // from where it stood instead of catching up.
  static kLongestGapMs = 250;

  constructor(kelpo) {
    this.kelpo = kelpo;
    // The page's clock (ms) at program time 0; set by the first frame.
    this.startMs = null;
    // The area changed by the frame run ahead to, not painted yet.
    this.pending = null;
    // The run as it stood at the start of a still, at program time stillMs,
    // while the program runs ahead of it; null otherwise.
    this.still = null;
    this.stillMs = 0;
    // The kept state's memory, kept for the next still.
    this.kept = null;
  }

  // A frame at the page's clock now (ms). Returns the area to paint
  // now (null: none) and the page's clock when the next frame is due (null
  // when the run has ended).
  frame(now) {
    const kelpo = this.kelpo;
    const frameMs = FramePacer.kFrameMs;
    const first = this.startMs === null;
    if (first || now - this.startMs - kelpo.programMs() > FramePacer.kLongestGapMs) {
      this.startMs = now - kelpo.programMs();
    }
    const at = now - this.startMs;
    // Too early for the frame run ahead to.
    if (at < kelpo.programMs() - frameMs / 2) return { area: null, dueMs: this.startMs + kelpo.programMs() };
    this.still = null;
    if (first || Math.round(at * 1000) > Math.round(kelpo.programMs() * 1000)) kelpo.run(at);
    const area = joinAreas(this.pending, kelpo.changedArea());
    this.pending = null;
    if (kelpo.ended) return { area, dueMs: null };
    if (area !== null) return { area, dueMs: now + frameMs };
    this.kept = kelpo.save(this.kept);
    this.still = this.kept;
    this.stillMs = at;
    for (let n = 1; n <= FramePacer.kLookAheadFrames; ++n) {
      kelpo.run(at + n * frameMs);
      this.pending = joinAreas(null, kelpo.changedArea());
      if (this.pending !== null || kelpo.ended) break;
    }
    return { area: null, dueMs: this.startMs + kelpo.programMs() };
  }

  // Input is about to be handed to the run at the page's clock now (ms):
  // a run ahead through a still goes back to the last frame before now.
  beforeInput(now) {
    if (this.still === null) return;
    const kelpo = this.kelpo;
    const frameMs = FramePacer.kFrameMs;
    const frames = Math.floor((now - this.startMs - this.stillMs) / frameMs + 1e-6);
    const atMs = this.stillMs + Math.max(frames, 0) * frameMs;
    if (Math.round(kelpo.programMs() * 1000) > Math.round(atMs * 1000)) {
      if (kelpo.restore(this.still)) {
        this.pending = null;
        if (frames > 0) {
          kelpo.run(atMs);
          this.pending = joinAreas(null, kelpo.changedArea());
        }
      } else {
        // The run cannot go back (it wrote its folder): it takes the input
        // where it stands, and the page's clock follows it.
        this.startMs = now - kelpo.programMs();
      }
    }
    this.still = null;
  }
}

// The rectangle around two changed areas; null when neither has a pixel.
// The latest moment a still (?at=) may be, in ms of program time: the page
// runs the program up to it before the first picture, in some 0.2 s.
export const kLatestStillMs = 600000;

// The moment ?at= names, as { ms }, or { problem } for the page's note: a
// whole or decimal number of milliseconds from 0 to kLatestStillMs.
export function stillMoment(text) {
  const ms = /^[0-9]{1,9}(\.[0-9]{1,3})?$/.test(text) ? Number(text) : NaN;
  if (!(ms >= 0 && ms <= kLatestStillMs)) {
    const shown = JSON.stringify(text);
    return { problem: `at= not taken: a still is 0 to ${kLatestStillMs} ms of the show, not ${shown}.` };
  }
  return { ms };
}

function joinAreas(a, b) {
  const areas = [a, b].filter((area) => area !== null && area.right > area.left);
  if (areas.length === 0) return null;
  return {
    left: Math.min(...areas.map((area) => area.left)),
    top: Math.min(...areas.map((area) => area.top)),
    right: Math.max(...areas.map((area) => area.right)),
    bottom: Math.max(...areas.map((area) => area.bottom)),
  };
}

// --- The page ---

// The screen's picture in a window of width x height CSS pixels: the 4:3
// shape of a VGA monitor, 320 x 240 a unit, by the largest whole number of
// units that fits (scaled down to fit when not even one does).
export function pictureSize(width, height) {
  const units = Math.floor(Math.min(width / 320, height / 240));
  const pictureHeight = units >= 1 ? 240 * units : Math.min(height, (width * 3) / 4);
  return { width: (pictureHeight * 4) / 3, height: pictureHeight };
}

function fitCanvas(canvas) {
  const size = pictureSize(innerWidth, innerHeight);
  canvas.style.width = `${size.width}px`;
  canvas.style.height = `${size.height}px`;
}

async function fetchBytes(name) {
  const response = await fetch(name);
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}

function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else {
    document.documentElement.requestFullscreen?.();
  }
}

// ?message=LINE1|LINE2 becomes the message file, kept in localStorage as
// KELPO.ADV is kept on a disk; a line the message interlude cannot show is
// refused with a note, and the show runs with the message it had.
function takeMessage(kelpo, text, note) {
  const lines = text.split('|');
  const problems = [];
  if (lines.length > 2) problems.push('a message has two lines at most');
  lines.slice(0, 2).forEach((line, i) => {
    const problem = line === '' ? 'it is empty' : kelpo.messageProblem(line);
    if (problem) problems.push(`line ${i + 1}: ${problem}`);
  });
  if (problems.length > 0) {
    note.textContent = `Message not taken: ${problems.join('; ')}.`;
    return;
  }
  kelpo.folder.write('KELPO.ADV', bytesOf(lines.map((line) => `${line}\r\n`).join('')));
}

async function startPage() {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('screen');
  const note = document.getElementById('note');
  const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
  const [wasm, font, jokes, message] = await Promise.all(
    ['kelpo.wasm', 'vga.font', 'KELPO.DAT', 'KELPO.ADV'].map(fetchBytes));
  const seed = params.has('seed') ? Number.parseInt(params.get('seed'), 10) : null;
  const tail = params.has('help') ? '-?' : params.has('text') ? '-T' : '';
  const kelpo = await Kelpo.load({
    wasm, font, storage: localStorage, seed: Number.isInteger(seed) ? seed : null, tail,
    // KELPO.EXE is the page itself: it is there, and its usage record lives
    // in localStorage.
    files: { 'KELPO.DAT': jokes, 'KELPO.ADV': message, 'KELPO.EXE': new Uint8Array() },
  });
  if (params.has('message')) takeMessage(kelpo, params.get('message'), note);

  // One ImageData over the picture in kelpo.wasm's memory, made anew only
  // when the picture's size changes (or the memory grew).
  let image = null;
  const paint = (area) => {
    const { width, height, rgba } = kelpo.screen();
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    if (image === null || image.width !== width || image.height !== height || image.data.buffer !== rgba.buffer
        || image.data.byteOffset !== rgba.byteOffset) {
      image = new ImageData(rgba, width, height);
    }
    context.putImageData(image, 0, 0, area.left, area.top, area.right - area.left, area.bottom - area.top);
    // When the first picture came, in ms from the page's start (for
    // bench/page_cpu.py).
    document.body.dataset.firstPictureMs ??= Math.round(performance.now());
  };
  fitCanvas(canvas);
  addEventListener('resize', () => fitCanvas(canvas));
  canvas.addEventListener('dblclick', toggleFullscreen);

  const at = params.has('at') ? stillMoment(params.get('at')) : null;
  // A moment that cannot be a still gets a note, and the show runs.
  if (at?.problem) note.textContent = [note.textContent, at.problem].filter(Boolean).join(' ');
  if (at?.ms !== undefined) {
    // One still: the run up to that moment, held there.
    kelpo.run(at.ms);
    const area = kelpo.changedArea();
    if (area.right > area.left) paint(area);
    document.body.dataset.state = 'held';
    return;
  }

  const pacer = new FramePacer(kelpo);
  // Each frame is run by a timer set for the moment it is due, not by the
  // browser's animation frames: a page that asks for those has the browser
  // lay out and composite the whole page at each of them, which costs it
  // several times what the program does. The desynchronized canvas hands
  // each painted picture to the display on its own, so a frame costs the
  // browser one picture shown and nothing else. A hidden tab runs no timer,
  // so neither runs the program; the first frame after it shows goes on
  // from where the program stood.
  let timer = null;
  const askFrame = (waitMs = 0) => {
    if (timer !== null) clearTimeout(timer);
    timer = document.hidden ? null : setTimeout(frame, Math.max(waitMs, 0));
  };
  const frame = () => {
    timer = null;
    let next;
    try {
      next = pacer.frame(performance.now());
    } catch (error) {
      // The run cannot go on (kelpo.wasm stopped): say so, keep the picture.
      note.textContent = `KELPO stopped: ${error.message ?? error}`;
      document.body.dataset.state = 'stopped';
      return;
    }
    if (next.area !== null) paint(next.area);
    if (next.dueMs === null) {
      document.body.dataset.state = 'ended';
      return;
    }
    askFrame(next.dueMs - performance.now());
  };
  document.addEventListener('visibilitychange', () => {
    if (document.body.dataset.state === 'running') askFrame();
  });
  // Input reaches the run at the frame it came in, and the frame after it
  // shows what it did.
  const input = (code, down) => {
    if (document.body.dataset.state !== 'running') return false;
    pacer.beforeInput(performance.now());
    const taken = kelpo.key(code, down);
    askFrame();
    return taken;
  };

  addEventListener('keydown', (event) => {
    if (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter')) {
      if (!event.repeat) toggleFullscreen();
      event.preventDefault();
      return;
    }
    const taken = input(event.code, true);
    // The browser's own shortcuts stay the browser's.
    const browsers = event.ctrlKey || event.metaKey || ['F5', 'F11', 'F12'].includes(event.code);
    if (taken && !browsers) event.preventDefault();
  });
  addEventListener('keyup', (event) => input(event.code, false));
  // Keys held when the page loses the keyboard are let go.
  addEventListener('blur', () => {
    for (const code of ['ShiftLeft', 'ShiftRight', 'ControlLeft', 'AltLeft']) input(code, false);
  });

  document.body.dataset.state = 'running';
  askFrame();
}

if (typeof document !== 'undefined') {
  startPage().catch((error) => {
    document.getElementById('note').textContent = `KELPO could not start: ${error.message ?? error}`;
    document.body.dataset.state = 'stopped';
  });
}
