'use strict';
// index.d.ts against the names the program's sources put on the wire: the
// methods, the error codes and insertion errors, the checks and the keys of
// an insertion failure's detail, and a listener for every event.

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');

const wire = require('../../../../tests/support/wireNames');

const declarations = fs.readFileSync(path.join(__dirname, '..', '..', 'index.d.ts'), 'utf8');

// The string members of `export type NAME = 'a' | 'b' | OTHER;`, with those of the types it names.
function union(name) {
  const body = new RegExp(`export type ${name} =([^;]*);`).exec(declarations);
  assert.ok(body, `index.d.ts declares ${name}`);
  const members = new Set([...body[1].matchAll(/'(\w+)'/g)].map((match) => match[1]));
  for (const [, other] of body[1].matchAll(/\|\s*([A-Z]\w*)/g)) for (const member of union(other)) members.add(member);
  return members;
}

function interfaceKeys(name) {
  const body = new RegExp(`export interface ${name} \\{([^]*?)\\n\\}`).exec(declarations);
  assert.ok(body, `index.d.ts declares ${name}`);
  return new Set([...body[1].matchAll(/^\s*(\w+)\??:/gm)].map((match) => match[1]));
}

const sorted = (names) => [...names].sort();

test('the declarations name every method, code, check and detail key, and no other', () => {
  const { codes, insertion } = wire.errorCodes();
  assert.deepEqual(sorted(union('Method')), sorted(wire.methods()));
  assert.deepEqual(sorted(union('ErrorCode')), sorted(codes));
  assert.deepEqual(sorted(union('InsertionErrorName')), sorted(insertion));
  assert.deepEqual(sorted(union('InsertionCheck')), sorted(wire.checks()));
  assert.deepEqual(sorted(interfaceKeys('InsertionFailureDetail')), sorted(wire.detailKeys()));
});

test('every event of the program has a listener', () => {
  const listened = interfaceKeys('VelimarNativeEvents');
  // The program's "error" event comes as two (see VelimarNative.event); "mute" only in the mute mode.
  for (const event of wire.events()) {
    if (event === 'mute') assert.match(declarations, /class MuteOutput [^]*on\(event: 'mute'/);
    else if (event === 'error') for (const name of ['captureError', 'invalidLine']) assert.ok(listened.has(name), name);
    else assert.ok(listened.has(event), `a listener for "${event}"`);
  }
});
