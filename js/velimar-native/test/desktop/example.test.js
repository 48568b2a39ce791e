'use strict';
// examples/dictation-host.js does the whole dictation on the test desktop:
// the hold shortcut through XTest, the capture, the insertion into a GTK
// entry, the proof printed, and the end after one dictation.

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');
const { test } = require('node:test');

const { fieldsApp, keyDown, keyUp } = require('../../../../tests/support/desktop');

const example = path.join(__dirname, '..', '..', '..', '..', 'examples', 'dictation-host.js');

test('the example host inserts the text at the end of a held shortcut and prints the proof', async () => {
  const app = await fieldsApp('entry', 'Example Fields');
  const host = spawn(process.execPath, [example, '--path', process.env.VELIMAR_NATIVE, '--once',
    '--hold', 'Super+Alt', '--text', 'Said to the example.'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const printed = [];
  const lines = readline.createInterface({ input: host.stdout });
  const seen = (key) => new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`the example printed no "${key}": ${JSON.stringify(printed)}`)), 5000);
    const look = (line) => {
      const parsed = JSON.parse(line);
      printed.push(parsed);
      if (!(key in parsed)) return;
      clearTimeout(timer);
      lines.off('line', look);
      resolve(parsed[key]);
    };
    lines.on('line', look);
  });
  try {
    assert.equal(await seen('listening'), true);
    const pressed = seen('pressed');
    keyDown('Super_L', 'Alt_L');
    try {
      assert.equal((await pressed).pid, app.pid);
    } finally {
      keyUp('Alt_L', 'Super_L');
    }
    assert.equal((await seen('inserted')).verification, 'valueVerified');
    assert.deepEqual(await seen('exited'), { code: 0, signal: null });
    assert.equal(await app.get('entry'), 'Said to the example.');
    assert.equal(printed.find((line) => 'listening' in line).holdShortcut, 'Option+Command');
  } finally {
    host.kill();
    app.quit();
  }
});
