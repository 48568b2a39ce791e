'use strict';
// The test desktop (tools/test-desktop.sh) for Node tests: the GTK fields
// app driven over its standard input, which reads its fields back
// independently of the program; keys from XTest (xdotool); the active
// window; waiting for a condition.

const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(condition, what, ms = 5000) {
  for (const deadline = Date.now() + ms; Date.now() < deadline; await sleep(20)) if (await condition()) return;
  assert.fail(`timed out waiting for ${what}`);
}

function activeWindow() {
  const text = execFileSync('xprop', ['-root', '_NET_ACTIVE_WINDOW'], { encoding: 'utf8' });
  return Number(/# (0x[0-9a-f]+)/.exec(text)[1]);
}

// tests/desktop/apps/fields.py with `focus` focused, active once it said "ready".
async function fieldsApp(focus = 'entry', title = 'Velimar Fields') {
  const script = path.join(__dirname, '..', 'desktop', 'apps', 'fields.py');
  const child = spawn('/usr/bin/python3', [script, focus, '--title', title], { stdio: ['pipe', 'pipe', 'ignore'] });
  const lines = readline.createInterface({ input: child.stdout });
  const waiting = [];
  const early = [];
  lines.on('line', (line) => (waiting.length ? waiting.shift()(line) : early.push(line)));
  const next = (ms = 15000) => new Promise((resolve) => {
    if (early.length) return resolve(early.shift());
    const timer = setTimeout(() => resolve('timeout'), ms);
    waiting.push((line) => {
      clearTimeout(timer);
      resolve(line);
    });
  });
  assert.equal(await next(), 'ready');
  const ask = async (line) => {
    child.stdin.write(`${line}\n`);
    return next(5000);
  };
  return {
    child,
    pid: child.pid,
    window: activeWindow(),
    get: async (field) => JSON.parse(await ask(`get ${field}`)),
    set: async (field, text) => assert.equal(await ask(`set ${field} ${JSON.stringify(text)}`), 'ok'),
    quit: () => child.kill(),
  };
}

// XTest keys by keysym name (Control_R, space, ...).
const keyDown = (...keysyms) => execFileSync('xdotool', ['keydown', ...keysyms]);
const keyUp = (...keysyms) => execFileSync('xdotool', ['keyup', ...keysyms]);

module.exports = { sleep, until, activeWindow, fieldsApp, keyDown, keyUp };
