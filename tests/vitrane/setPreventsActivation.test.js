// libVitrane's setPreventsActivation under the test desktop: the argument
// checks, and the input hint of real X windows read back from the server.
//
//   VITRANE_ADDON=<build>/src/vitrane/libVitrane.so node --test tests/vitrane/

'use strict';

const assert = require('node:assert/strict');
const { spawn, spawnSync, execFileSync } = require('node:child_process');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const { test, before, after } = require('node:test');
const { Worker } = require('node:worker_threads');

const addonPath = process.env.VITRANE_ADDON;

function load(file) {
  const module = { exports: {} };
  process.dlopen(module, file);
  return module.exports;
}

// The 8-byte handle of an X window, in the machine's byte order.
function handle(window) {
  const buffer = Buffer.alloc(8);
  if (os.endianness() === 'LE') buffer.writeBigUInt64LE(BigInt(window));
  else buffer.writeBigUInt64BE(BigInt(window));
  return buffer;
}

// What the X server holds as the window's input hint: true, false, or null without WM_HINTS.
function inputHint(window) {
  const text = execFileSync('xprop', ['-id', String(window), 'WM_HINTS'], { encoding: 'utf8' });
  const match = /accepts input or input focus: (True|False)/.exec(text);
  return match ? match[1] === 'True' : null;
}

function activeWindow() {
  const text = execFileSync('xprop', ['-root', '_NET_ACTIVE_WINDOW'], { encoding: 'utf8' });
  return Number(/# (0x[0-9a-f]+)/.exec(text)[1]);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(condition, what, ms = 5000) {
  for (const deadline = Date.now() + ms; Date.now() < deadline; await sleep(20)) if (condition()) return;
  assert.fail(`timed out waiting for ${what}`);
}

// A plain Xt window (xmessage): no WM_TAKE_FOCUS, so the input hint alone
// decides whether a click gives it the focus, as for an Electron window.
async function xmessage(name, x, y) {
  const child = spawn('xmessage', ['-name', name, '-geometry', `300x120+${x}+${y}`, 'Velimar'], { stdio: 'ignore' });
  const found = execFileSync('xdotool', ['search', '--sync', '--classname', name], { encoding: 'utf8' });
  return { child, window: Number(found.trim().split('\n')[0]) };
}

// The GTK text fields app, active with its entry focused.
async function fieldsApp() {
  const script = path.join(__dirname, '..', 'desktop', 'apps', 'fields.py');
  const child = spawn('/usr/bin/python3', [script, 'entry', '--title', 'Vitrane Fields'], { stdio: ['pipe', 'pipe', 'ignore'] });
  const lines = readline.createInterface({ input: child.stdout });
  const [line] = await Promise.race([
    new Promise((resolve) => lines.once('line', (l) => resolve([l]))),
    sleep(15000).then(() => ['timeout']),
  ]);
  assert.equal(line, 'ready');
  return { child, window: activeWindow() };
}

let addon;
const children = [];

before(() => {
  assert.ok(addonPath, 'VITRANE_ADDON names the built libVitrane.so');
  addon = load(addonPath);
});

after(() => {
  for (const child of children) child.kill();
});

test('the module exports setPreventsActivation', () => {
  assert.equal(typeof addon.setPreventsActivation, 'function');
});

test('arguments that are not a handle and a boolean give false', async () => {
  const { child, window } = await xmessage('vitrane-arguments', 50, 50);
  children.push(child);
  const good = handle(window);
  const cases = [
    [],
    [good],
    ['12345678', true],
    [Buffer.alloc(4), true],
    [Buffer.alloc(16), true],
    [good, 1],
    [good, 'true'],
    [good, null],
    [Buffer.alloc(8), true],
    [{}, true],
  ];
  for (const args of cases) assert.equal(addon.setPreventsActivation(...args), false, `arguments ${JSON.stringify(args)}`);
  assert.equal(inputHint(window), true, 'a refused call changed the window');
});

test('a window on the display takes the setting and gives it back', async () => {
  const { child, window } = await xmessage('vitrane-takes', 400, 50);
  children.push(child);
  assert.equal(inputHint(window), true);
  assert.equal(addon.setPreventsActivation(handle(window), true), true);
  assert.equal(inputHint(window), false);
  assert.equal(addon.setPreventsActivation(handle(window), false), true);
  assert.equal(inputHint(window), true);
  // A third argument changes nothing.
  assert.equal(addon.setPreventsActivation(handle(window), true, 'more'), true);
  assert.equal(inputHint(window), false);
});

test('a click on a window that prevents activation leaves the focused field active', async () => {
  const fields = await fieldsApp();
  children.push(fields.child);
  // Clear of the fields window, which the window manager centres: the click must land on this one.
  const { child, window } = await xmessage('vitrane-click', 40, 900);
  children.push(child);
  const click = () => execFileSync('xdotool', ['mousemove', '--window', String(window), '150', '30', 'click', '1']);
  execFileSync('xdotool', ['windowactivate', '--sync', String(fields.window)]);

  assert.equal(addon.setPreventsActivation(handle(window), true), true);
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
});

test('without a display the answer is false', () => {
  const env = { ...process.env };
  delete env.DISPLAY;
  const script = `
    const module = { exports: {} };
    process.dlopen(module, ${JSON.stringify(addonPath)});
    const buffer = Buffer.alloc(8);
    buffer.writeUInt32${os.endianness()}(0x400001, ${os.endianness() === 'LE' ? 0 : 4});
    process.stdout.write(String(module.exports.setPreventsActivation(buffer, true)));`;
  const run = spawnSync(process.execPath, ['-e', script], { env, encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  assert.equal(run.stdout, 'false');
});

test('off the main thread the answer is false and the window stays as it was', async () => {
  const { child, window } = await xmessage('vitrane-worker', 50, 300);
  children.push(child);
  const worker = new Worker(
    `const { parentPort, workerData } = require('node:worker_threads');
     const module = { exports: {} };
     process.dlopen(module, workerData.addon);
     parentPort.postMessage(module.exports.setPreventsActivation(Buffer.from(workerData.handle), true));`,
    { eval: true, workerData: { addon: addonPath, handle: handle(window) } });
  const answer = await new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
  });
  assert.equal(answer, false);
  assert.equal(inputHint(window), true);
});
