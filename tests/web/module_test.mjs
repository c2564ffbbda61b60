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
const { Kelpo } = await import(path.resolve(site, 'kelpo.js'));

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
