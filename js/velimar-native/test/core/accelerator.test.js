'use strict';
// Electron accelerators as shortcut texts, per platform, and every kind of
// accelerator the grammar cannot say, refused with a reason. (That the
// program parses every translation is tested against it, in sim/.)

const assert = require('node:assert/strict');
const { test } = require('node:test');

const { shortcutFromAccelerator, VelimarNativeError } = require('../..');
const { translations } = require('../accelerators');

test('accelerators become the grammar\'s names for the platform, modifiers in the recorder\'s order', () => {
  for (const [accelerator, linux, darwin] of translations) {
    if (linux) assert.equal(shortcutFromAccelerator(accelerator, 'linux'), linux, `${accelerator} on linux`);
    if (darwin) assert.equal(shortcutFromAccelerator(accelerator, 'darwin'), darwin, `${accelerator} on darwin`);
  }
});

test('what the grammar cannot say is refused with the reason', () => {
  const cases = [
    ['Alt+Up', 'linux', /the key Up has no name/],
    ['Control+Escape', 'linux', /the key Escape has no name/],
    ['Control+F13', 'linux', /the key F13 has no name/],
    ['Control+Plus', 'linux', /the key Plus has no name/],
    ['Control+num5', 'linux', /the key num5 has no name/],
    ['Control+~', 'linux', /the key ~ has no name/],
    ['Control++', 'linux', /empty part/],
    ['Control+', 'linux', /empty part/],
    ['', 'linux', /empty part/],
    ['Space', 'linux', /needs a modifier/],
    ['F9', 'darwin', /needs a modifier/],
    ['Ctrl+Control+A', 'linux', /Control twice/],
    ['CommandOrControl+Ctrl+A', 'linux', /Control twice/],
    ['CommandOrControl+Super+A', 'darwin', /Command twice/],
    ['Alt+AltGr+A', 'linux', /Option twice/],
    ['Control+A+B', 'linux', /two keys/],
    ['Command+V', 'linux', /Command is a macOS key/],
    ['Cmd+V', 'linux', /Cmd is a macOS key/],
    ['AltGr+V', 'darwin', /AltGr does not exist on macOS/],
    ['Hyper+A', 'linux', /Hyper is neither a modifier nor a key/],
    ['Control+Space', 'win32', /runs on linux and darwin/],
  ];
  for (const [accelerator, platform, reason] of cases) {
    assert.throws(() => shortcutFromAccelerator(accelerator, platform), (error) => {
      assert.ok(error instanceof VelimarNativeError, accelerator);
      assert.equal(error.code, 'invalidShortcut');
      assert.match(error.message, reason, accelerator);
      return true;
    });
  }
  assert.throws(() => shortcutFromAccelerator(undefined), TypeError);
});
