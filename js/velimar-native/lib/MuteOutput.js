'use strict';
// The mute mode: a second velimar-native started with --mute-output mutes
// the default audio output and follows it to other devices, writing one
// "mute" event per take-over, until its input ends, it gets SIGTERM, or 960
// seconds pass; each way gives back what it muted.

const { EventEmitter } = require('node:events');

const { ChildLines } = require('./ChildLines');
const { VelimarNativeError } = require('./VelimarNativeError');

class MuteOutput extends EventEmitter {
  // Resolves once the first "mute" event has come (the first take-over):
  // with "supported" false when there is no device it can mute.
  static start({ path, env, stderr, timeoutMs = 5000 } = {}) {
    const mute = new MuteOutput({ path, env, stderr });
    return new Promise((resolve, reject) => {
      const ended = (exit) => fail(new VelimarNativeError(exit.error
        ? `velimar-native could not be started: ${exit.error.code}`
        : `velimar-native --mute-output ended (${exit.signal || `status ${exit.code}`}) before its first event`, {
        code: exit.error ? 'spawnFailed' : 'exited',
        detail: exit.error ? { error: exit.error.code } : { exitCode: exit.code, signal: exit.signal },
      }));
      const fail = (error) => {
        clearTimeout(timer);
        mute.off('exit', ended);
        mute.process.stop(1000);
        reject(error);
      };
      const timer = setTimeout(() => fail(new VelimarNativeError(`--mute-output wrote no event within ${timeoutMs} ms`,
        { code: 'timeout' })), timeoutMs);
      mute.once('exit', ended);
      mute.once('firstEvent', (event) => {
        clearTimeout(timer);
        mute.off('exit', ended);
        mute.first = event;
        resolve(mute);
      });
    });
  }

  constructor({ path, env, stderr }) {
    super();
    this.first = undefined;
    this.process = new ChildLines({ path, env, stderr, args: ['--mute-output'] }, {
      onMessage: (message) => {
        if (message.event !== 'mute') return this.emit('unexpectedLine', JSON.stringify(message));
        if (this.first === undefined) return this.emit('firstEvent', message);
        this.emit('mute', message);
      },
      onUnparsed: (text) => this.emit('unexpectedLine', text),
      onExit: (exit) => this.emit('exit', exit),
    });
  }

  get pid() {
    return this.process.pid;
  }

  get running() {
    return this.process.running;
  }

  // Ends the mode, which unmutes what it muted; resolves with { code, signal }.
  stop({ timeoutMs = 5000 } = {}) {
    return this.process.stop(timeoutMs);
  }
}

module.exports = { MuteOutput };
