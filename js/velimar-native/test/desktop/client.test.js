'use strict';
// The package against the real program on the test desktop
// (tools/test-desktop.sh): capture and insertion into a GTK field read back
// by the field's own application, a shortcut typed through XTest arriving as
// events, the token's lifecycle, a screenshot, and the mute mode on
// PulseAudio.
//
//   VELIMAR_NATIVE=<build>/src/native/velimar-native node --test test/desktop/

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const { test, before, after, afterEach } = require('node:test');

const { VelimarNative, MuteOutput, shortcutFromAccelerator } = require('../..');
const { fieldsApp, keyDown, keyUp, until } = require('../../../../tests/support/desktop');

const program = process.env.VELIMAR_NATIVE;
let app;
let native;

before(async () => {
  assert.ok(program, 'VELIMAR_NATIVE names the built program');
  app = await fieldsApp('entry', 'Host Package Fields');
});
after(() => app.quit());
afterEach(async () => {
  if (native) await native.close();
  native = undefined;
});

// The next event of that name, or a failure after ms.
function next(emitter, name, ms = 3000) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no "${name}" event within ${ms} ms`)), ms);
    emitter.once(name, (event) => {
      clearTimeout(timer);
      resolve(event);
    });
  });
}

test('a capture of the GTK entry takes the text, proven, before a later status is answered', async () => {
  native = VelimarNative.start({ path: program });
  await app.set('entry', '');
  const captured = await native.capture();
  assert.match(captured.target, /^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$/);
  assert.equal(captured.pid, app.pid);
  const order = [];
  const insertion = native.insert({ target: captured.target, text: 'Dictated into GTK.' }).then((proof) => {
    order.push('insert');
    return proof;
  });
  await native.status().then(() => order.push('status'));
  const proof = await insertion;
  assert.equal(proof.verification, 'valueVerified');
  assert.equal(typeof proof.insertionPoint.x, 'number');
  assert.deepEqual(order, ['status', 'insert'], 'the insertion answers after the status sent after it');
  assert.equal(await app.get('entry'), 'Dictated into GTK.');
  // The token was used up.
  const again = await native.insert({ target: captured.target, text: 'twice' }).catch((error) => error);
  assert.equal(again.code, 'targetChanged');
  assert.equal(again.detail.check, 'focus');
});

test('the hold shortcut typed through XTest arrives as pressed and released, and its token inserts', async () => {
  native = VelimarNative.start({ path: program });
  await app.set('entry', '');
  const holdShortcut = shortcutFromAccelerator('CommandOrControl+Shift+Space');
  await native.configure({ holdShortcut, handsfreeShortcut: 'Shift+F5', pasteShortcut: 'Shift+F6' });
  await native.listen();
  assert.equal((await native.status()).shortcutListening, true);

  const pressed = next(native, 'pressed');
  keyDown('Control_L', 'Shift_L', 'space');
  let event;
  let released;
  try {
    event = await pressed;
  } finally {
    released = next(native, 'released');
    keyUp('space', 'Shift_L', 'Control_L');
  }
  await released;
  assert.equal(event.event, 'pressed');
  assert.equal(event.pid, app.pid);
  const proof = await native.insert({ target: event.target, text: 'Held and spoken.' });
  assert.equal(proof.verification, 'valueVerified');
  // The space that completed the chord was swallowed: the field holds the text alone.
  assert.equal(await app.get('entry'), 'Held and spoken.');
});

test('a new capture while the text is verified ends the insertion "released", though the text arrived', async () => {
  native = VelimarNative.start({ path: program });
  await app.set('entry', '');
  const { target } = await native.capture();
  const insertion = native.insert({ target, text: 'Arrived anyway.' }).catch((error) => error);
  await native.capture();
  const error = await insertion;
  assert.equal(error.code, 'insertionFailed');
  assert.equal(error.detail.check, 'released');
  assert.equal(typeof error.detail.containsText, 'boolean');
  await until(async () => (await app.get('entry')) === 'Arrived anyway.', 'the text in the field');
});

test('a screenshot of the captured field\'s window is a JPEG', async () => {
  native = VelimarNative.start({ path: program });
  const { target } = await native.capture();
  const picture = await native.screen({ target });
  assert.equal(picture.mimeType, 'image/jpeg');
  const jpeg = Buffer.from(picture.data, 'base64');
  assert.deepEqual([...jpeg.subarray(0, 3)], [0xff, 0xd8, 0xff]);
  assert.deepEqual([...jpeg.subarray(-2)], [0xff, 0xd9]);
});

test('the mute mode mutes the default sink and gives it back when stopped', async () => {
  const muted = () => /yes/.test(execFileSync('pactl', ['get-sink-mute', '@DEFAULT_SINK@'], { encoding: 'utf8' }));
  execFileSync('pactl', ['set-sink-mute', '@DEFAULT_SINK@', '0']);
  const mute = await MuteOutput.start({ path: program });
  try {
    assert.deepEqual(mute.first, { changed: true, event: 'mute', supported: true });
    assert.equal(muted(), true);
  } finally {
    assert.equal((await mute.stop()).code, 0);
  }
  assert.equal(muted(), false);
});
