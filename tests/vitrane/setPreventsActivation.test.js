// libVitrane's setPreventsActivation under the test desktop, through the
// package the build lays out: the argument checks (no argument of any type
// may bring the host down), and the input hint of real X windows read back
// from the server, for handles of 4 bytes (Electron's) and of 8.
//
//   VITRANE_PACKAGE=<build>/js/vitrane node --test tests/vitrane/
//
// VITRANE_NODE_MAJOR, when set, names the Node major version the run must be
// under, so that a run meant for Node 18 cannot pass under another.

'use strict';

const assert = require('node:assert/strict');
const { spawn, spawnSync, execFileSync } = require('node:child_process');
const os = require('node:os');
const util = require('node:util');
const { test, before, after } = require('node:test');
const { Worker } = require('node:worker_threads');

const { sleep, until, activeWindow, fieldsApp } = require('../support/desktop');

const packagePath = process.env.VITRANE_PACKAGE;

// The handle of an X window in 8 bytes, in the machine's byte order.
function handle(window) {
  const buffer = Buffer.alloc(8);
  if (os.endianness() === 'LE') buffer.writeBigUInt64LE(BigInt(window));
  else buffer.writeBigUInt64BE(BigInt(window));
  return buffer;
}

// The same in 4 bytes, as Electron's getNativeWindowHandle() gives it on Linux.
function electronHandle(window) {
  const buffer = Buffer.alloc(4);
  if (os.endianness() === 'LE') buffer.writeUInt32LE(window);
  else buffer.writeUInt32BE(window);
  return buffer;
}

// What the X server holds as the window's input hint: true, false, or null without WM_HINTS.
function inputHint(window) {
  const text = execFileSync('xprop', ['-id', String(window), 'WM_HINTS'], { encoding: 'utf8' });
  const match = /accepts input or input focus: (True|False)/.exec(text);
  return match ? match[1] === 'True' : null;
}

// A plain Xt window (xmessage): no WM_TAKE_FOCUS, so the input hint alone
// decides whether a click gives it the focus, as for an Electron window.
async function xmessage(name, x, y) {
  const child = spawn('xmessage', ['-name', name, '-geometry', `300x120+${x}+${y}`, 'Velimar'], { stdio: 'ignore' });
  const found = execFileSync('xdotool', ['search', '--sync', '--classname', name], { encoding: 'utf8' });
  return { child, window: Number(found.trim().split('\n')[0]) };
}

let addon;
const children = [];

before(() => {
  assert.ok(packagePath, 'VITRANE_PACKAGE names the package folder the build laid out');
  if (process.env.VITRANE_NODE_MAJOR) assert.equal(process.versions.node.split('.')[0], process.env.VITRANE_NODE_MAJOR);
  addon = require(packagePath);
});

after(() => {
  for (const child of children) child.kill();
});

test('the package loads the addon by require and exports setPreventsActivation', () => {
  assert.deepEqual(Object.keys(addon), ['setPreventsActivation']);
  assert.equal(typeof addon.setPreventsActivation, 'function');
});

test('arguments that are not a handle and a boolean give false', async () => {
  const { child, window } = await xmessage('vitrane-arguments', 50, 50);
  children.push(child);
  const good = handle(window);
  // The window's id in the first bytes of a handle of the wrong length.
  const sized = (length) => {
    const buffer = Buffer.alloc(length);
    good.copy(buffer, 0, 0, Math.min(length, 8));
    return buffer;
  };
  const notBuffers = ['12345678', 12345678, 12345678n, true, null, undefined, {}, [1, 2, 3, 4], Symbol('handle'),
    () => good, new ArrayBuffer(8), good.buffer.slice(good.byteOffset, good.byteOffset + 8)];
  const cases = [
    [],
    [good],
    ...notBuffers.map((value) => [value, true]),
    ...[0, 1, 2, 3, 5, 6, 7, 9, 12, 16].map((length) => [sized(length), true]),
    [good, 1],
    [good, 'true'],
    [good, null],
    [good, undefined],
    [good, Boolean],
    [Buffer.alloc(8), true],
    [Buffer.alloc(4), true],
  ];
  for (const args of cases) {
    assert.equal(addon.setPreventsActivation(...args), false, `arguments ${util.inspect(args)}`);
  }
  assert.equal(inputHint(window), true, 'a refused call changed the window');
});

test('a window on the display takes the setting and gives it back, by either handle', async () => {
  const { child, window } = await xmessage('vitrane-takes', 400, 50);
  children.push(child);
  for (const [name, make] of [['8 bytes', handle], ['4 bytes', electronHandle]]) {
    assert.equal(inputHint(window), true, name);
    assert.equal(addon.setPreventsActivation(make(window), true), true, name);
    assert.equal(inputHint(window), false, name);
    assert.equal(addon.setPreventsActivation(make(window), false), true, name);
    assert.equal(inputHint(window), true, name);
  }
  // A third argument changes nothing.
  assert.equal(addon.setPreventsActivation(handle(window), true, 'more'), true);
  assert.equal(inputHint(window), false);
  assert.equal(addon.setPreventsActivation(electronHandle(window), false, {}), true);
  assert.equal(inputHint(window), true);
});

test('a click on a window that prevents activation leaves the focused field active', async () => {
  const fields = await fieldsApp('entry', 'Vitrane Fields');
  children.push(fields.child);
  // Clear of the fields window, which the window manager centres: the click must land on this one.
  const { child, window } = await xmessage('vitrane-click', 40, 900);
  children.push(child);
  const click = () => execFileSync('xdotool', ['mousemove', '--window', String(window), '150', '30', 'click', '1']);
  execFileSync('xdotool', ['windowactivate', '--sync', String(fields.window)]);

  assert.equal(addon.setPreventsActivation(electronHandle(window), true), true);
  click();
  await sleep(300);
  assert.equal(activeWindow(), fields.window, 'the click activated the window');

  // Restored, the same click activates it: so the first one did reach it.
  assert.equal(addon.setPreventsActivation(handle(window), false), true);
  click();
  await until(() => activeWindow() === window, 'the click to activate the window');
});

test('a window that does not exist gives false', () => {
  for (const window of [0x1fffffff, 0x1fffffffn + 1n, 0xffffffffffffffffn])
    assert.equal(addon.setPreventsActivation(handle(window), true), false, `window ${window}`);
  for (const window of [0x1fffffff, 0x20000000, 0xffffffff])
    assert.equal(addon.setPreventsActivation(electronHandle(window), true), false, `window ${window} in 4 bytes`);
});

test('without a display the answer is false', () => {
  const env = { ...process.env };
  delete env.DISPLAY;
  const script = `
    const { setPreventsActivation } = require(${JSON.stringify(packagePath)});
    const buffer = Buffer.alloc(4);
    buffer.writeUInt32${os.endianness()}(0x400001);
    process.stdout.write(String(setPreventsActivation(buffer, true)));`;
  const run = spawnSync(process.execPath, ['-e', script], { env, encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  assert.equal(run.stdout, 'false');
});

test('off the main thread the answer is false and the window stays as it was', async () => {
  const { child, window } = await xmessage('vitrane-worker', 50, 300);
  children.push(child);
  const worker = new Worker(
    `const { parentPort, workerData } = require('node:worker_threads');
     const { setPreventsActivation } = require(workerData.addon);
     parentPort.postMessage(setPreventsActivation(Buffer.from(workerData.handle), true));`,
    { eval: true, workerData: { addon: packagePath, handle: handle(window) } });
  const answer = await new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
  });
  assert.equal(answer, false);
  assert.equal(inputHint(window), true);
});
