'use strict';
// The checks a command's keys pass before they are sent, so that a mistake
// in the host is a TypeError at the call instead of a line the program
// refuses (or a key it silently ignores).

// A surrogate without its other half has no UTF-8 form: the program refuses
// the whole line.
const loneSurrogate = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;

function checkArguments(method, spec, args) {
  if (args === null || typeof args !== 'object' || Array.isArray(args)) {
    throw new TypeError(`${method}: the keys come as an object`);
  }
  const keys = (spec && spec.keys) || {};
  for (const [key, value] of Object.entries(args)) {
    if (!(key in keys)) {
      const known = Object.keys(keys);
      throw new TypeError(`${method}: unknown key "${key}"${known.length ? ` (it takes ${known.join(', ')})` : ' (it takes none)'}`);
    }
    if (value === undefined) continue;
    if (typeof value !== keys[key]) throw new TypeError(`${method}: "${key}" is a ${keys[key]}, not ${describe(value)}`);
    if (typeof value === 'string') {
      const at = value.search(loneSurrogate);
      if (at >= 0) throw new TypeError(`${method}: "${key}" holds a lone surrogate at index ${at}, which has no UTF-8 form`);
    }
  }
  for (const key of (spec && spec.required) || []) {
    if (args[key] === undefined) throw new TypeError(`${method}: "${key}" is required`);
  }
}

function describe(value) {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'an array';
  return `a ${typeof value}`;
}

module.exports = { checkArguments };
