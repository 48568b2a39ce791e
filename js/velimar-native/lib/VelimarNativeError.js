'use strict';
// The one error class of the package. `code` is the program's error code
// ("insertionFailed", "noInput", ...) when the program answered with a
// failure; the package's own codes are "timeout", "exited", "spawnFailed"
// and, for a command the program refused as an invalid line, "invalidCommand".
// Messages never hold the text of a command: hosts log errors.

class VelimarNativeError extends Error {
  constructor(message, { code, detail, method, id } = {}) {
    super(message);
    this.name = 'VelimarNativeError';
    this.code = code;
    this.detail = detail;
    this.method = method;
    this.id = id;
  }
}

module.exports = { VelimarNativeError };
