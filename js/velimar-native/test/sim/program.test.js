'use strict';
// The package against the real program on the simulated desktop (an empty
// desktop: no application, no audio device, every permission granted):
// each method's answer, correlation of late replies, time limits, refused
// lines, the checks made before sending, the program's end however it comes,
// and the mute mode.
//
//   VELIMAR_NATIVE=<build>/src/native/velimar-native node --test test/sim/

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test, afterEach } = require('node:test');

const { VelimarNative, VelimarNativeError, MuteOutput, shortcutFromAccelerator } = require('../..');
const { methods } = require('../../lib/methods');
const { translations } = require('../accelerators');
const wire = require('../../../../tests/support/wireNames');

const program = process.env.VELIMAR_NATIVE;
const env = { ...process.env, VELIMAR_DESKTOP: 'sim' };
const started = [];

function start(options = {}) {
  assert.ok(program, 'VELIMAR_NATIVE names the built program');
  const native = VelimarNative.start({ path: program, env, ...options });
  started.push(native);
  return native;
}

afterEach(async () => {
  await Promise.all(started.splice(0).map((native) => native.close()));
});

// The error a promise rejects with.
async function failure(promise) {
  try {
    await promise;
  } catch (error) {
    return error;
  }
  assert.fail('it did not fail');
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('there is one method for each method the program knows', () => {
  const protocol = [...wire.methods()].sort();
  assert.deepEqual(Object.keys(methods).sort(), protocol);
  for (const method of protocol) assert.equal(typeof VelimarNative.prototype[method], 'function', method);
});

test('every method answers as the program does on an empty desktop', async () => {
  const native = start();
  const everyPermission = { accessibility: true, inputMonitoring: true, screen: true, shortcutListening: false };
  const cases = [
    ['status', () => native.status(), everyPermission],
    ['status without accessibility', () => native.status({ checkAccessibility: false }),
      { inputMonitoring: true, screen: true, shortcutListening: false }],
    ['configure', () => native.configure({ holdShortcut: 'RightControl', selectToEdit: true }), {}],
    ['configure with a bad shortcut', () => native.configure({ holdShortcut: 'Fn+' }), { code: 'invalidShortcut' }],
    ['listen', () => native.listen(), {}],
    ['status while listening', () => native.status(), { ...everyPermission, shortcutListening: true }],
    ['cancelShortcutRecording', () => native.cancelShortcutRecording(), {}],
    ['cancel', () => native.cancel(), {}],
    ['capture', () => native.capture(), { code: 'noInput' }],
    ['insert', () => native.insert({ target: 'no such capture', text: 'Hello.' }),
      { code: 'targetChanged', detail: { app: 'unknown', check: 'focus', role: '' } }],
    ['screen', () => native.screen({ target: 'no such capture' }), { code: 'screenUnavailable' }],
    ['readings', () => native.readings({ text: '今日は良い天気です' }), { readings: ['きょう', 'は', 'よい', 'てんき', 'です'] }],
    ['readings of nothing', () => native.readings({ text: '' }), { readings: [] }],
    ['accessibilityPermission', () => native.accessibilityPermission(), { accessibility: true }],
    ['screenPermission', () => native.screenPermission(), { screen: true }],
    ['loginSettings', () => native.loginSettings(), {}],
    ['an unknown method', () => native.call('Status'), { code: 'invalidCommand' }],
  ];
  for (const [name, call, expected] of cases) {
    let outcome;
    try {
      outcome = await call();
    } catch (error) {
      assert.ok(error instanceof VelimarNativeError, `${name}: ${error}`);
      outcome = error.detail ? { code: error.code, detail: error.detail } : { code: error.code };
    }
    assert.deepEqual(outcome, expected, name);
  }
});

test('the program parses every translation of an accelerator', async () => {
  const native = start();
  for (const [accelerator, linux] of translations.filter(([, linux]) => linux)) {
    await native.configure({ holdShortcut: shortcutFromAccelerator(accelerator, 'linux') });
    assert.deepEqual(await native.configure({ holdShortcut: linux }), {}, accelerator);
  }
});

test('a late reply finds its promise after the replies to later commands', async () => {
  const native = start();
  const order = [];
  const recording = native.recordShortcut().then((result) => order.push(['recordShortcut', result]));
  await native.status().then(() => order.push(['status']));
  await native.cancelShortcutRecording().then(() => order.push(['cancelShortcutRecording']));
  await recording;
  assert.deepEqual(order, [['status'], ['recordShortcut', { cancelled: true }], ['cancelShortcutRecording']]);
});

test('a time limit rejects the promise, and its reply, when it comes, is reported', async () => {
  for (const native of [start(), start({ timeouts: { recordShortcut: 50 } })]) {
    const late = new Promise((resolve) => native.once('lateReply', resolve));
    const error = await failure(native.recordShortcut(native.timeouts.recordShortcut ? {} : { timeoutMs: 50 }));
    assert.equal(error.code, 'timeout');
    assert.match(error.message, /"recordShortcut" got no reply within 50 ms/);
    await native.cancelShortcutRecording();
    const { method, reply } = await late;
    assert.equal(method, 'recordShortcut');
    assert.deepEqual(reply.result, { cancelled: true });
  }
});

test('a line the program refuses rejects its own promise, and no other', async () => {
  const native = start();
  let invalidLines = 0;
  native.on('invalidLine', () => invalidLines++);
  const outcome = (promise) => promise.then(() => 'answered', (error) => error.code);
  const recording = outcome(native.recordShortcut());
  const results = [
    outcome(native.status()),
    outcome(native.call('readings', { text: 5 })),
    outcome(native.readings({ text: 'a' })),
    outcome(native.call('insert', { target: 'x', text: 1 })),
    outcome(native.call('status', { checkAccessibility: 'yes' })),
    outcome(native.capture()),
  ];
  // The insert is told apart from the recording once the recording has answered.
  await sleep(100);
  await native.cancelShortcutRecording();
  assert.deepEqual(await Promise.all([recording, ...results]),
    ['answered', 'answered', 'invalidCommand', 'answered', 'invalidCommand', 'invalidCommand', 'noInput']);
  assert.equal(invalidLines, 3);
  const alone = await failure(native.call('screen', { target: false }));
  assert.equal(alone.code, 'invalidCommand');
  assert.match(alone.message, /refused the "screen" command as an invalid line/);
});

test('keys are checked before they are sent', async () => {
  const native = start();
  native.on('invalidLine', () => assert.fail('a checked call reached the program'));
  const cases = [
    [() => native.insert({ text: 'x' }), /insert: "target" is required/],
    [() => native.insert({ target: 'x' }), /insert: "text" is required/],
    [() => native.insert({ target: 'x', text: 5 }), /insert: "text" is a string, not a number/],
    [() => native.insert({ target: 'x', text: 'x', submit: 'yes' }), /insert: "submit" is a boolean, not a string/],
    [() => native.insert({ target: 'x', text: 'half a pair \ud83d' }), /"text" holds a lone surrogate at index 12/],
    [() => native.insert({ target: 'x', text: '\udc00 too' }), /lone surrogate at index 0/],
    [() => native.insert(null), /the keys come as an object/],
    [() => native.configure({ holdShortcuts: 'Fn' }), /configure: unknown key "holdShortcuts"/],
    [() => native.configure({ escapeCancels: null }), /"escapeCancels" is a boolean, not null/],
    [() => native.status({ checkAccessibility: 1 }), /"checkAccessibility" is a boolean, not a number/],
    [() => native.screen({}), /screen: "target" is required/],
    [() => native.readings({ text: ['a'] }), /"text" is a string, not an array/],
    [() => native.call(7), /the method is a string/],
    [() => native.call('status', 'checkAccessibility'), /status: the keys come as an object/],
  ];
  for (const [call, message] of cases) {
    const error = await failure(call());
    assert.ok(error instanceof TypeError, `${message}: ${error}`);
    assert.match(error.message, message);
  }
  // A pair whole is fine, and so is a key left undefined.
  assert.deepEqual(await native.readings({ text: 'emoji \ud83d\ude00' }), { readings: [] });
  assert.deepEqual(await native.insert({ target: 'x', text: 'x', submit: undefined }).catch((e) => e.code), 'targetChanged');
});

test('a line over the limit is refused before it is sent; one at the limit goes through', async () => {
  const native = start();
  // The first line is {"target":"x","text":"…","id":"1","method":"insert"}; the program
  // refuses the insertion at once ("focus": there is no capture), so the line was read.
  const around = JSON.stringify({ target: 'x', text: '', id: '1', method: 'insert' }).length;
  const atLimit = 'a'.repeat(650000 - around);
  assert.equal((await failure(native.insert({ target: 'x', text: atLimit }))).detail.check, 'focus');
  const error = await failure(native.insert({ target: 'x', text: `${atLimit}a` }));
  assert.ok(error instanceof RangeError);
  assert.match(error.message, /650001 bytes; the program reads lines of at most 650000/);
  const twoBytes = 'é'.repeat(Math.floor((650000 - around) / 2));
  assert.equal((await failure(native.insert({ target: 'x', text: `${twoBytes}a` }))).detail.check, 'focus');
  assert.ok((await failure(native.insert({ target: 'x', text: `${twoBytes}é` }))) instanceof RangeError);
});

test('when the program is killed, what is pending and what comes later is rejected', async () => {
  const native = start();
  const exit = new Promise((resolve) => native.once('exit', resolve));
  const recording = native.recordShortcut();
  await native.status();
  process.kill(native.pid, 'SIGKILL');
  const error = await failure(recording);
  assert.equal(error.code, 'exited');
  assert.deepEqual(error.detail, { exitCode: null, signal: 'SIGKILL' });
  assert.match(error.message, /was killed by SIGKILL before it answered "recordShortcut"/);
  assert.equal((await exit).signal, 'SIGKILL');
  assert.equal(native.running, false);
  assert.equal((await failure(native.status())).code, 'exited');
});

test('close ends the input: status 0, and what will not be answered is rejected', async () => {
  const native = start();
  const recording = native.recordShortcut();
  await native.status();
  assert.deepEqual(await native.close(), { code: 0, signal: null, error: undefined });
  assert.equal((await failure(recording)).code, 'exited');
  assert.equal((await failure(native.status())).code, 'exited');
});

test('close signals a program that does not end, first SIGTERM, then SIGKILL', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velimar-stubborn-'));
  const stubborn = path.join(folder, 'stubborn');
  fs.writeFileSync(stubborn, "#!/bin/sh\ntrap '' TERM\nwhile :; do sleep 0.05; done\n", { mode: 0o755 });
  try {
    const native = VelimarNative.start({ path: stubborn });
    const begun = Date.now();
    assert.deepEqual(await native.close({ timeoutMs: 100 }), { code: null, signal: 'SIGKILL', error: undefined });
    assert.ok(Date.now() - begun >= 200, 'SIGKILL came before twice the time limit');
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('a program that cannot be started rejects every call', async () => {
  const native = VelimarNative.start({ path: '/nonexistent/velimar-native' });
  const exit = new Promise((resolve) => native.once('exit', resolve));
  const error = await failure(native.status());
  assert.equal(error.code, 'spawnFailed');
  assert.deepEqual(error.detail, { error: 'ENOENT' });
  assert.equal((await exit).error.code, 'ENOENT');
  assert.equal((await failure(VelimarNative.version({ path: '/nonexistent/velimar-native' }))).code, 'spawnFailed');
  assert.equal((await failure(MuteOutput.start({ path: '/nonexistent/velimar-native' }))).code, 'spawnFailed');
});

test('version names the program\'s version and protocol', async () => {
  const { version, protocol } = await VelimarNative.version({ path: program });
  assert.match(version, /^\d+\.\d+\.\d+$/);
  assert.equal(protocol, wire.protocolVersion());
});

test('the mute mode answers with its first event and ends when stopped', async () => {
  const mute = await MuteOutput.start({ path: program, env });
  assert.deepEqual(mute.first, { event: 'mute', supported: false }, 'the simulated desktop has no output device');
  assert.equal(mute.running, true);
  assert.deepEqual(await mute.stop(), { code: 0, signal: null, error: undefined });
  assert.equal(mute.running, false);
});
