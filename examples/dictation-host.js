#!/usr/bin/env node
'use strict';
// A short host for the whole dictation flow. Holding the shortcut captures
// the focused text field (the "pressed" event carries the capture); letting
// it go inserts the text; the proof of arrival or the failure record is
// printed. A fixed text stands in for the speech recognition a real host
// runs between the two.
//
//   node examples/dictation-host.js [--path PROGRAM] [--hold ACCELERATOR] [--text TEXT] [--once]
//
//   --path   velimar-native (default $VELIMAR_NATIVE, else on PATH)
//   --hold   the hold shortcut as an Electron accelerator (default
//            CommandOrControl+Shift+Space: X11 sees no Fn key, the program's default)
//   --text   what the "recognition" returns (default "Hello from the example host.")
//   --once   end after one dictation
//
// Every line it prints is JSON, so a script can follow it.

const { parseArgs } = require('node:util');
const { VelimarNative, VelimarNativeError, shortcutFromAccelerator } = require('../js/velimar-native');

const { values: options } = parseArgs({
  options: {
    path: { type: 'string' },
    hold: { type: 'string', default: 'CommandOrControl+Shift+Space' },
    text: { type: 'string', default: 'Hello from the example host.' },
    once: { type: 'boolean', default: false },
  },
});

const print = (/** @type {object} */ line) => console.log(JSON.stringify(line));

async function main() {
  const native = VelimarNative.start({ path: options.path });
  native.on('exit', (exit) => print({ exited: exit }));

  // Electron accelerators say Control, Alt, Super; the program says Control,
  // Option, Command.
  const holdShortcut = shortcutFromAccelerator(options.hold);
  await native.configure({ holdShortcut, escapeCancels: true });
  await native.listen();
  const status = await native.status();
  print({ listening: status.shortcutListening, holdShortcut });

  /** @type {string | undefined} the token of the dictation under way */
  let target;
  native.on('pressed', (event) => {
    target = event.target;
    print({ pressed: { app: event.app, pid: event.pid } });
  });
  native.on('captureError', (event) => print({ captureFailed: { error: event.error, app: event.app } }));
  native.on('cancel', (event) => {
    target = undefined;
    print({ cancelled: event.reason });
  });
  native.on('released', async () => {
    const token = target;
    target = undefined;
    if (token === undefined) return;  // the capture failed: nowhere to put the text
    const text = options.text;  // a real host transcribes the recording here
    try {
      const proof = await native.insert({ target: token, text });
      print({ inserted: proof });
    } catch (error) {
      // The record says which test refused and what the field held. Read it
      // before trying again: after "released" the text may be there already.
      if (!(error instanceof VelimarNativeError)) throw error;
      print({ failed: { error: error.code, detail: error.detail } });
    }
    if (options.once) await native.close();
  });

  process.once('SIGINT', () => native.close());
}

main().catch((error) => {
  print({ error: String(error && error.message) });
  process.exitCode = 1;
});
