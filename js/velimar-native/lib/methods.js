'use strict';
// The protocol's methods as the client sends them: the keys each one takes
// with their types, which are required, the default time limit, and whether
// its reply can come after later commands' (insert, screen, recordShortcut).

const string = 'string';
const boolean = 'boolean';

const methods = {
  status: { keys: { checkAccessibility: boolean }, timeoutMs: 5000 },
  configure: {
    keys: {
      holdShortcut: string,
      handsfreeShortcut: string,
      pasteShortcut: string,
      escapeCancels: boolean,
      selectToEdit: boolean,
      stopOnCaretMove: boolean,
      avoidClipboardHistory: boolean,
    },
    timeoutMs: 5000,
  },
  listen: { timeoutMs: 5000 },
  // The program gives up after 15 seconds by itself.
  recordShortcut: { timeoutMs: 20000, deferred: true },
  cancelShortcutRecording: { timeoutMs: 5000 },
  cancel: { timeoutMs: 5000 },
  // Accessibility calls into a hung application time out one by one.
  capture: { timeoutMs: 10000 },
  // Typing a long text into a browser takes tens of seconds.
  insert: { keys: { target: string, text: string, submit: boolean }, required: ['target', 'text'], timeoutMs: 60000, deferred: true },
  screen: { keys: { target: string }, required: ['target'], timeoutMs: 15000, deferred: true },
  readings: { keys: { text: string }, required: ['text'], timeoutMs: 10000 },
  accessibilityPermission: { timeoutMs: 10000 },
  screenPermission: { timeoutMs: 10000 },
  loginSettings: { timeoutMs: 10000 },
};

// For a method this table does not know (sent with call()).
const unknownMethod = { timeoutMs: 10000, deferred: true };

const lineLimitBytes = 650000;

module.exports = { methods, unknownMethod, lineLimitBytes };
