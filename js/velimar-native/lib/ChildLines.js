'use strict';
// A velimar-native process with pipes: its output cut into JSON lines, its
// end reported once, and an orderly stop that ends its input and, if it does
// not go, signals it. Both the command loop's client and the mute helper
// stand on it.

const { spawn } = require('node:child_process');

const defaultPath = () => process.env.VELIMAR_NATIVE || 'velimar-native';

class ChildLines {
  // onMessage(object) for each JSON line, onUnparsed(text) for any other,
  // onExit({ code, signal, error }) once, when the process is gone.
  constructor({ path = defaultPath(), args = [], env = process.env, stderr = 'inherit' }, handlers) {
    this.path = path;
    this.exit = null;
    this.handlers = handlers;
    this.exited = new Promise((resolve) => {
      this.resolveExited = resolve;
    });
    this.child = spawn(path, args, { env, stdio: ['pipe', 'pipe', stderr] });
    this.child.stdin.on('error', () => {});  // a write after the end: the exit tells the rest
    this.child.stdout.setEncoding('utf8');
    let partial = '';
    this.child.stdout.on('data', (chunk) => {
      const lines = (partial + chunk).split('\n');
      partial = lines.pop();
      for (const line of lines) this.line(line);
    });
    // 'close' comes after the last output was read, so no reply is lost to the exit.
    this.child.on('close', (code, signal) => this.finish({ code, signal, error: undefined }));
    this.child.on('error', (error) => {
      if (this.child.pid === undefined) this.finish({ code: null, signal: null, error });
    });
  }

  get pid() {
    return this.child.pid;
  }

  get running() {
    return this.exit === null;
  }

  line(text) {
    let message;
    try {
      message = JSON.parse(text);
    } catch {
      return this.handlers.onUnparsed(text);
    }
    if (message === null || typeof message !== 'object' || Array.isArray(message)) return this.handlers.onUnparsed(text);
    this.handlers.onMessage(message);
  }

  write(line) {
    if (this.running && this.child.stdin.writable) this.child.stdin.write(`${line}\n`);
  }

  finish(exit) {
    if (this.exit !== null) return;
    this.exit = exit;
    this.handlers.onExit(exit);
    this.resolveExited(exit);
  }

  // Ends the input, which the program takes as the end of the session; after
  // timeoutMs it is sent SIGTERM (the same orderly end), and after as long
  // again SIGKILL.
  async stop(timeoutMs) {
    if (this.running) this.child.stdin.end();
    const escalate = (signal, ms) =>
      setTimeout(() => {
        if (this.running) this.child.kill(signal);
      }, ms);
    const timers = [escalate('SIGTERM', timeoutMs), escalate('SIGKILL', 2 * timeoutMs)];
    try {
      return await this.exited;
    } finally {
      for (const timer of timers) clearTimeout(timer);
    }
  }
}

module.exports = { ChildLines, defaultPath };
