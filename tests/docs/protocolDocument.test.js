'use strict';
// docs/PROTOCOL.md against the code: every method the dispatcher knows has
// its section, every event the program writes has its section, every error
// code and insertion error is in the tables of codes, every check and every
// key of an insertion failure's detail is in its table, every key a command
// may carry is described, and the protocol version is the code's. Names the
// document lists that the code no longer writes fail too.
//
//   node --test tests/docs/

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');

const wire = require('../support/wireNames');

const document = fs.readFileSync(path.join(wire.root, 'docs', 'PROTOCOL.md'), 'utf8');

// The text under a heading, up to the next heading of the same level or above.
function section(title, level = 2, text = document) {
  const lines = text.split('\n');
  const start = lines.findIndex((line) => line === `${'#'.repeat(level)} ${title}`);
  assert.ok(start >= 0, `PROTOCOL.md has no section "${title}"`);
  const end = lines.findIndex((line, i) => i > start && new RegExp(`^#{1,${level}} `).test(line));
  return lines.slice(start + 1, end < 0 ? undefined : end).join('\n');
}

// The names of the `### \`name\`` headings in a text.
const subsections = (text) => new Set([...text.matchAll(/^### `(\w+)`$/gm)].map((match) => match[1]));

// The backticked names in the first column of the tables whose header's first cell is `header`.
function firstColumn(text, header) {
  const names = new Set();
  let inTable = false;
  for (const line of text.split('\n')) {
    if (!line.startsWith('|')) {
      inTable = false;
      continue;
    }
    const first = line.split('|')[1].trim();
    if (first === header) inTable = true;
    else if (inTable) for (const match of first.matchAll(/`(\w+)`/g)) names.add(match[1]);
  }
  return names;
}

function sameNames(documented, derived, what) {
  const missing = [...derived].filter((name) => !documented.has(name)).sort();
  const stale = [...documented].filter((name) => !derived.has(name)).sort();
  assert.deepEqual({ missing, stale }, { missing: [], stale: [] },
    `${what}: "missing" are in the code and not in PROTOCOL.md, "stale" the other way round`);
}

test('every method has its section, and the summary table lists each', () => {
  const methods = section('Methods');
  sameNames(subsections(methods), wire.methods(), 'methods');
  sameNames(firstColumn(methods, 'Method'), wire.methods(), 'methods in the summary table');
});

test('every key a command may carry is described under Methods', () => {
  const methods = section('Methods');
  for (const key of wire.commandKeys()) assert.match(methods, new RegExp(`\\| \`${key}\` \\|`), `the key "${key}"`);
});

test('every event has its section, and every reason of a cancel its row', () => {
  const events = section('Events');
  sameNames(subsections(events), wire.events(), 'events');
  const cancel = section('`cancel`', 3, events);
  sameNames(new Set([...cancel.matchAll(/^\| `"(\w+)"` \|/gm)].map((match) => match[1])), wire.cancelReasons(),
    'reasons of the cancel event');
});

test('every error code and every insertion error is in the tables of codes', () => {
  const { codes, insertion } = wire.errorCodes();
  const errors = section('Error codes');
  sameNames(firstColumn(errors, 'Code'), codes, 'error codes');
  sameNames(firstColumn(section('Insertion errors', 3, errors), 'Error'), insertion, 'insertion errors');
});

test('every check and every key of an insertion failure\'s detail is in its table', () => {
  const failures = section('Insertion failures');
  sameNames(firstColumn(failures, 'Check'), wire.checks(), 'checks');
  sameNames(firstColumn(failures, 'Key'), wire.detailKeys(), 'keys of "detail"');
});

test('the protocol version is the one the program prints', () => {
  const stated = /This is protocol\s+version (\d+)/.exec(document);
  assert.ok(stated, 'PROTOCOL.md states its protocol version');
  assert.equal(Number(stated[1]), wire.protocolVersion());
  assert.match(document, new RegExp(`\\(protocol ${wire.protocolVersion()}\\)`));
});
