'use strict';
// The host's side of velimar-native's command loop: one promise per command,
// correlated by string ids; a time limit per method; the program's events
// through an EventEmitter; and no promise left waiting when the program
// refuses a line, crashes or exits.

const { EventEmitter } = require('node:events');
const { execFile } = require('node:child_process');

const { ChildLines, defaultPath } = require('./ChildLines');
const { VelimarNativeError } = require('./VelimarNativeError');
const { methods, unknownMethod, lineLimitBytes } = require('./methods');
const { checkArguments } = require('./arguments');
const { RefusedLines } = require('./RefusedLines');

// The names this class emits for itself, which no program event may take.
const ownEvents = new Set(['error', 'exit', 'captureError', 'invalidLine', 'lateReply', 'unexpectedLine',
  'newListener', 'removeListener']);

class VelimarNative extends EventEmitter {
  // Spawns the program; the instance is usable at once.
  static start(options = {}) {
    return new VelimarNative(options);
  }

  // The program's version and protocol version, from `--version`.
  static version({ path = defaultPath(), env = process.env } = {}) {
    return new Promise((resolve, reject) => {
      execFile(path, ['--version'], { env, timeout: 5000 }, (error, stdout) => {
        const match = /^velimar-native (\S+) \(protocol (\d+)\)$/m.exec(stdout || '');
        if (error || !match) {
          return reject(new VelimarNativeError(`${path} --version gave no version${error ? ` (${error.message})` : ''}`,
            { code: error && error.code === 'ENOENT' ? 'spawnFailed' : 'exited' }));
        }
        resolve({ version: match[1], protocol: Number(match[2]) });
      });
    });
  }

  constructor({ path, env, timeouts = {}, stderr } = {}) {
    super();
    this.timeouts = timeouts;
    this.nextId = 1;
    // Requests sent and not yet answered, by id, in the order they were sent.
    this.pending = new Map();
    // Ids given up for their time limit, whose reply may still come.
    this.abandoned = new Map();
    this.refusedLines = new RefusedLines(this.pending, {
      refuse: (entry) => this.refused(entry),
      sendFence: () => this.sendFence(),
    });
    this.closing = false;
    this.process = new ChildLines({ path, env, stderr }, {
      onMessage: (message) => this.message(message),
      onUnparsed: (text) => this.emit('unexpectedLine', text),
      onExit: (exit) => this.exited(exit),
    });
  }

  get pid() {
    return this.process.pid;
  }

  get running() {
    return this.process.running;
  }

  // Any method with any keys, unchecked: for what this package does not know yet.
  call(method, args = {}, options) {
    if (typeof method !== 'string') return Promise.reject(new TypeError('call: the method is a string'));
    if (args === null || typeof args !== 'object' || Array.isArray(args)) {
      return Promise.reject(new TypeError(`${method}: the keys come as an object`));
    }
    return this.send(method, args, options);
  }

  // Ends the program's input; resolves with { code, signal } once it has
  // exited, having given back a clipboard it held. After timeoutMs it is
  // sent SIGTERM, after as long again SIGKILL.
  close({ timeoutMs = 5000 } = {}) {
    this.closing = true;
    return this.process.stop(timeoutMs);
  }

  request(method, args, options) {
    try {
      checkArguments(method, methods[method], args);
    } catch (error) {
      return Promise.reject(error);
    }
    return this.send(method, args, options);
  }

  send(method, args, { timeoutMs } = {}) {
    const known = methods[method] || unknownMethod;
    if (!this.running || this.closing) return Promise.reject(this.exitError(method));
    const seq = this.nextId++;
    const id = String(seq);
    const line = JSON.stringify({ ...args, id, method });
    if (Buffer.byteLength(line) > lineLimitBytes) {
      return Promise.reject(new RangeError(`"${method}" makes a line of ${Buffer.byteLength(line)} bytes; ` +
        `the program reads lines of at most ${lineLimitBytes}`));
    }
    const limit = timeoutMs ?? this.timeouts[method] ?? known.timeoutMs;
    return new Promise((resolve, reject) => {
      this.track({ seq, id, method, deferred: Boolean(known.deferred), resolve, reject }, limit);
      this.process.write(line);
    });
  }

  track(entry, limit) {
    entry.timer = setTimeout(() => this.timedOut(entry, limit), limit);
    this.pending.set(entry.id, entry);
  }

  message(message) {
    if (typeof message.event === 'string') return this.event(message);
    const entry = typeof message.id === 'string' ? this.pending.get(message.id) : undefined;
    if (!entry) {
      const method = this.abandoned.get(message.id);
      if (method === undefined) return this.emit('unexpectedLine', JSON.stringify(message));
      this.abandoned.delete(message.id);
      return this.emit('lateReply', { id: message.id, method, reply: message });
    }
    this.settle(entry);
    if (message.ok === true) {
      entry.resolve(message.result ?? {});
    } else {
      const detail = message.detail;
      const check = detail && typeof detail.check === 'string' ? ` (check "${detail.check}")` : '';
      entry.reject(new VelimarNativeError(`"${entry.method}" failed: ${message.error}${check}`,
        { code: message.error, detail, method: entry.method, id: entry.id }));
    }
    this.refusedLines.answered(entry);
  }

  event(message) {
    const { event } = message;
    if (event === 'error') {
      // EventEmitter throws an 'error' nobody listens to: the two kinds of
      // the protocol's "error" event get names of their own.
      if ('app' in message) return this.emit('captureError', message);
      this.emit('invalidLine', message);
      return this.refusedLines.invalidLine();
    }
    if (ownEvents.has(event)) return this.emit('unexpectedLine', JSON.stringify(message));
    this.emit(event, message);
  }

  sendFence() {
    if (!this.running || this.closing) return null;
    const seq = this.nextId++;
    const fence = { seq, id: String(seq), method: 'status', fence: true, resolve() {}, reject() {} };
    this.track(fence, methods.status.timeoutMs);
    this.process.write(JSON.stringify({ checkAccessibility: false, id: fence.id, method: 'status' }));
    return fence;
  }

  refused(entry) {
    this.settle(entry);
    entry.reject(new VelimarNativeError(`velimar-native refused the "${entry.method}" command as an invalid line ` +
      '(not JSON, a key of the wrong type, or over the line limit); it was not run',
    { code: 'invalidCommand', method: entry.method, id: entry.id }));
  }

  timedOut(entry, limit) {
    this.settle(entry);
    this.refusedLines.gaveUp(entry);
    if (entry.fence) return;
    this.abandoned.set(entry.id, entry.method);
    const maybeRefused = entry.suspect ? '; the program refused a line while it waited, perhaps this one' : '';
    entry.reject(new VelimarNativeError(`"${entry.method}" got no reply within ${limit} ms${maybeRefused}`,
      { code: 'timeout', method: entry.method, id: entry.id }));
  }

  settle(entry) {
    clearTimeout(entry.timer);
    this.pending.delete(entry.id);
  }

  exited(exit) {
    for (const entry of [...this.pending.values()]) {
      this.settle(entry);
      if (!entry.fence) entry.reject(this.exitError(entry.method));
    }
    this.emit('exit', exit);
  }

  exitError(method) {
    const { exit } = this.process;
    if (exit && exit.error) {
      return new VelimarNativeError(`velimar-native could not be started from ${this.process.path}: ${exit.error.code}`,
        { code: 'spawnFailed', method, detail: { error: exit.error.code } });
    }
    const how = exit ? (exit.signal ? `was killed by ${exit.signal}` : `exited with status ${exit.code}`) : 'is stopping';
    return new VelimarNativeError(`velimar-native ${how} before it answered "${method}"`,
      { code: 'exited', method, detail: exit ? { exitCode: exit.code, signal: exit.signal } : undefined });
  }
}

// One method per command: those that take keys take them as an object, then
// the call's options ({ timeoutMs }); the others take only the options.
for (const [method, spec] of Object.entries(methods)) {
  VelimarNative.prototype[method] = spec.keys
    ? function command(args = {}, options = undefined) {
      return this.request(method, args, options);
    }
    : function command(options = undefined) {
      return this.request(method, {}, options);
    };
}

module.exports = { VelimarNative };
