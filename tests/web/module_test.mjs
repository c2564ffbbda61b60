// The page's module alone, under node: kelpo.wasm runs a seeded show through
// the module's step call, and its screen matches the headless backend's
// picture of the same moment.
//
//   node --test module_test.mjs   with KELPO_SITE (the built site) and
//   KELPO_SNAPSHOT_5S (the headless picture of seed 4242 at 5000 ms) set
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import zlib from 'node:zlib';

const site = process.env.KELPO_SITE;
const { Kelpo, FramePacer, stillMoment, kLatestStillMs } = await import(path.resolve(site, 'kelpo.js'));

// The pixels of an 8-bit RGB PNG without interlace, as the snapshot tool
// writes them.
function readRgbPng(file) {
  const bytes = fs.readFileSync(file);
  let width = 0;
  let height = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.deepEqual([body[8], body[9], body[12]], [8, 2, 0], 'an 8-bit RGB picture');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * 3;
  const rgb = new Uint8Array(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= 3 ? rgb[y * stride + x - 3] : 0;
      const up = y > 0 ? rgb[(y - 1) * stride + x] : 0;
      const upLeft = x >= 3 && y > 0 ? rgb[(y - 1) * stride + x - 3] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      if (filter === 2) predicted = up;
      if (filter === 3) predicted = (left + up) >> 1;
      if (filter === 4) {
        const p = left + up - upLeft;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predicted = a <= b && a <= c ? left : b <= c ? up : upLeft;
      }
      rgb[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  return { width, height, rgb };
}

function memoryStorage() {
  const kept = new Map();
  return { getItem: (k) => kept.get(k) ?? null, setItem: (k, v) => kept.set(k, String(v)), kept };
}

async function loadSeeded(storage) {
  const read = (name) => new Uint8Array(fs.readFileSync(path.join(site, name)));
  return Kelpo.load({
    wasm: read('kelpo.wasm'),
    font: read('vga.font'),
    files: { 'KELPO.DAT': read('KELPO.DAT'), 'KELPO.ADV': read('KELPO.ADV'), 'KELPO.EXE': new Uint8Array() },
    storage,
    seed: 4242,
  });
}

test('5 s of a seeded show, a frame at a time, end on the headless picture', async () => {
  const kelpo = await loadSeeded(memoryStorage());
  for (let ms = 0; ms < 5000; ms += 16) kelpo.run(ms);
  kelpo.run(5000);
  assert.equal(kelpo.ended, false);
  const picture = kelpo.picture();
  const expected = readRgbPng(process.env.KELPO_SNAPSHOT_5S);
  assert.deepEqual([picture.width, picture.height], [expected.width, expected.height]);
  let wrong = 0;
  for (let i = 0; i < picture.width * picture.height; ++i) {
    for (let c = 0; c < 3; ++c) if (picture.rgba[i * 4 + c] !== expected.rgb[i * 3 + c]) ++wrong;
  }
  assert.equal(wrong, 0, 'bytes that differ from the headless picture');
});

test('the run keeps its usage count in the storage it is given', async () => {
  const storage = memoryStorage();
  for (const expected of [' 1', ' 2']) {
    const kelpo = await loadSeeded(storage);
    kelpo.run(100);
    const record = storage.getItem('KELPO/KELPO.EXE#12000');
    assert.equal(record.slice(2, 2 + record.charCodeAt(0)), expected);
  }
});

test('End ends the run with the exit report on the text screen', async () => {
  const kelpo = await loadSeeded(memoryStorage());
  kelpo.run(6000);
  assert.equal(kelpo.key('End', true), true);
  kelpo.key('End', false);
  kelpo.run(6100);
  assert.equal(kelpo.ended, true);
  assert.equal(kelpo.exitCode, 0);
  assert.deepEqual([kelpo.picture().width, kelpo.picture().height], [720, 400]);
});

// The picture a canvas shows: the areas a run hands over, copied as they
// come.
function shownCanvas() {
  let pixels = new Uint8Array();
  return {
    take(kelpo, area) {
      const { width, rgba } = kelpo.screen();
      if (pixels.length !== rgba.length) pixels = new Uint8Array(rgba.length);
      for (let y = area.top; y < area.bottom; ++y) {
        pixels.set(rgba.subarray((y * width + area.left) * 4, (y * width + area.right) * 4),
                   (y * width + area.left) * 4);
      }
    },
    get pixels() {
      return pixels;
    },
  };
}

// Runs a seeded show twice for untilMs at 60 frames a second: once running
// the program at every frame (its canvas, painted only where the picture
// changed, must be the picture), once paced by FramePacer with frames only when
// it asks for them (a timer waking half a frame early, as the page's does);
// a key pressed at key.atMs (between two frames) goes to both. The canvases
// must agree at every frame. With allFrames the paced run is given every
// frame besides (as a page gets when something else asks for frames).
// Returns the frames the paced run was given.
async function pacedAgainstEveryFrame(untilMs, key = null, allFrames = false) {
  const frameMs = FramePacer.kFrameMs;
  const every = await loadSeeded(memoryStorage());
  const paced = await loadSeeded(memoryStorage());
  const pacer = new FramePacer(paced);
  const everyCanvas = shownCanvas();
  const pacedCanvas = shownCanvas();
  let nextFrame = 0;
  let framesGiven = 0;
  let pacedEnded = false;
  for (let n = 0; n * frameMs < untilMs && !every.ended; ++n) {
    const now = n * frameMs;
    every.run(now);
    const area = every.changedArea();
    if (area.right > area.left) everyCanvas.take(every, area);
    assert.deepEqual(everyCanvas.pixels, new Uint8Array(every.screen().rgba), `the picture at ${now.toFixed(1)} ms`);
    if (n === nextFrame || allFrames) {
      ++framesGiven;
      const { area: pacedArea, dueMs } = pacer.frame(now);
      if (pacedArea !== null) pacedCanvas.take(paced, pacedArea);
      pacedEnded = dueMs === null;
      const waitMs = dueMs === null ? Infinity : dueMs - now - frameMs / 2;
      nextFrame = waitMs <= frameMs ? n + 1 : Math.ceil((now + waitMs) / frameMs - 1e-6);
    }
    assert.deepEqual(pacedCanvas.pixels, everyCanvas.pixels, `the canvases at ${now.toFixed(1)} ms`);
    if (key !== null && key.atMs > now && key.atMs < now + frameMs) {
      pacer.beforeInput(key.atMs);
      for (const down of [true, false]) {
        every.key(key.code, down);
        paced.key(key.code, down);
      }
      nextFrame = Math.min(nextFrame, n + 1);
    }
  }
  assert.equal(pacedEnded, every.ended);
  return framesGiven;
}

test('the paced page shows what a frame at every display frame shows, with fewer frames', async () => {
  const frames = await pacedAgainstEveryFrame(15000);
  const all = Math.ceil(15000 / FramePacer.kFrameMs);
  assert.ok(frames < 0.8 * all, `${frames} frames of ${all}`);
  await pacedAgainstEveryFrame(15000, null, true);
});

test('a key pressed while the paced page runs ahead through a still comes when it was pressed', async () => {
  // Seed 4242 holds the titles from about 0.1 s to 5.9 s; End there ends
  // the run, and the exit report shows the moment it was pressed.
  await pacedAgainstEveryFrame(5000, { code: 'End', atMs: 2508 });
  // Any key ends the show when the show reads it next; here the paced run
  // has run ahead past that reading.
  await pacedAgainstEveryFrame(10000, { code: 'Space', atMs: 8508 });
});

test('a still is taken from 0 to the latest moment, as a plain number of ms', () => {
  const taken = [['0', 0], ['70000', 70000], ['0.5', 0.5], ['599999.999', 599999.999],
    [String(kLatestStillMs), kLatestStillMs]];
  for (const [text, ms] of taken) assert.deepEqual(stillMoment(text), { ms }, text);
  const refused = [String(kLatestStillMs + 1), '600000.001', '86400000', '1e308', '1e3', 'Infinity', 'NaN',
    '-1', '', ' 5', '5 ', '0x10', '1.', '.5', '1.2345'];
  for (const text of refused) {
    const moment = stillMoment(text);
    assert.equal(moment.ms, undefined, text);
    assert.match(moment.problem, /^at= not taken: a still is 0 to 600000 ms of the show/, text);
  }
});

test('a moment that is no number or before the start runs as one already passed', async () => {
  const programUs = (kelpo) => kelpo.exports.kelpo_program_us(kelpo.run_);
  const reference = await loadSeeded(memoryStorage());
  reference.run(1000);
  reference.run(1000);
  for (const ms of [NaN, -1, -Infinity]) {
    const kelpo = await loadSeeded(memoryStorage());
    kelpo.run(1000);
    kelpo.run(ms);
    assert.equal(programUs(kelpo), programUs(reference), String(ms));
  }
});
