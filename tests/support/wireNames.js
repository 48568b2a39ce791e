'use strict';
// The names velimar-native can put on the wire, read from its sources: the
// methods the dispatcher knows, the error codes replies and events carry,
// the events, the check names and the keys of an insertion failure's
// "detail". The protocol document and the Node package are held to these,
// so that a name added to the code and not to them fails a test.

const fs = require('node:fs');
const path = require('node:path');

const root = path.join(__dirname, '..', '..');

// Comments name things too: only code counts.
function withoutComments(text) {
  return text.replace(/\/\*[\s\S]*?\*\/|"(?:[^"\\\n]|\\.)*"|\/\/[^\n]*/g, (token) => (token.startsWith('"') ? token : ''));
}

const read = (file) => withoutComments(fs.readFileSync(path.join(root, file), 'utf8'));
// Every C++ file under the folder (Node 18 reads no folder recursively by itself).
function sources(folder) {
  return fs.readdirSync(path.join(root, folder), { withFileTypes: true }).flatMap((entry) => {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) return sources(file);
    return /\.(cpp|h)$/.test(entry.name) ? [{ file, text: read(file) }] : [];
  });
}

// Every first group of the pattern (global) in the texts.
function matches(texts, pattern) {
  const found = new Set();
  for (const text of texts) for (const match of text.matchAll(pattern)) found.add(match[1]);
  return found;
}

const name = '([a-z][A-Za-z0-9]*)';
const quoted = new RegExp(`"${name}"`, 'g');

// From the first brace at or after index to the one that closes it.
function braced(text, index) {
  if (index < 0) return '';
  let depth = 0;
  for (let i = text.indexOf('{', index); i >= 0 && i < text.length; i++) {
    if (text[i] === '{') depth++;
    if (text[i] === '}' && --depth === 0) return text.slice(index, i + 1);
  }
  return '';
}

// The body of the function `fn(` defined in the text.
const functionBody = (text, fn) => braced(text, text.search(new RegExp(`\\b${fn}\\([^;{]*\\)\\s*\\{`)));

function methods() {
  return matches([read('src/native/session/Dispatch.cpp')], new RegExp(`method == "${name}"`, 'g'));
}

// The names a core or native module's function returns, for every
// Type::function the pattern finds in the texts (its two groups).
function moduleTexts(texts, pattern) {
  const found = new Set();
  const modules = [...sources('src/core'), ...sources('src/native')];
  for (const text of texts) {
    for (const [, type, fn] of text.matchAll(pattern)) {
      const module = modules.find((source) => source.file.endsWith(`${path.sep}${type}.cpp`));
      if (!module) throw new Error(`no source of ${type}`);
      for (const code of matches([functionBody(module.text, fn)], new RegExp(`return "${name}"`, 'g'))) found.add(code);
    }
  }
  return found;
}

// The names of the session's failures, the codes written as literals, and
// the names of every other error an insertion can end with (the cases of
// errorName, some of them named by a core or native module's own function).
function errorCodes() {
  const native = sources('src/native').map((source) => source.text);
  const failure = read('src/native/session/Failure.cpp');
  const codes = new Set([
    ...matches([functionBody(failure, 'name')], new RegExp(`return "${name}"`, 'g')),
    ...matches(native, new RegExp(`failureReply\\([^;]*?"${name}"\\)`, 'g')),
    ...matches(native, new RegExp(`\\{"error", "${name}"\\}`, 'g')),
    ...moduleTexts(native, /failureReply\([^;]*?core::(\w+)::(\w+)\(/g),
  ]);
  const insertion = new Set();
  const errorName = failure.slice(failure.indexOf('struct ErrorName'));
  for (const match of errorName.matchAll(new RegExp(`return "${name}"`, 'g'))) insertion.add(match[1]);
  for (const code of moduleTexts([errorName], /(?:core::)?(\w+)::(\w+)\(failure\)/g)) insertion.add(code);
  for (const code of codes) insertion.delete(code);
  return { codes, insertion };
}

function events() {
  const native = sources('src/native').map((source) => source.text);
  return new Set([
    ...matches(native, new RegExp(`\\{"event", "${name}"\\}`, 'g')),
    ...matches(native, new RegExp(`\\["event"\\] = "${name}"`, 'g')),
    ...matches(native, new RegExp(`\\bevent\\("${name}"\\)`, 'g')),
  ]);
}

function cancelReasons() {
  return matches(sources('src/native').map((source) => source.text), new RegExp(`\\{"reason", "${name}"\\}`, 'g'));
}

// The names of the checks that refuse an insertion ("other" for an error
// that is no refusal of its own).
function checks() {
  return matches([functionBody(read('src/native/session/Check.cpp'), 'name')], new RegExp(`return "${name}"`, 'g'));
}

// Keys of "detail": the failure record's, the insert command's additions
// and the selection diagnostics'.
function detailKeys() {
  const report = read('src/native/session/insertion/FailureRecord.cpp');
  const insert = read('src/native/session/InsertCommand.cpp');
  const selection = read('src/native/protocol/SelectionDetail.cpp');
  return new Set([
    ...matches([report, insert], new RegExp(`detail\\["${name}"\\]`, 'g')),
    ...matches([braced(report, report.indexOf('{"detail", {') + 1)], new RegExp(`\\{"${name}",`, 'g')),
    ...matches([selection], new RegExp(`\\{"${name}",`, 'g')),
    ...matches([selection], new RegExp(`entries\\["${name}"\\]`, 'g')),
  ]);
}

// The keys a command may carry besides "id" and "method".
function commandKeys() {
  return matches([read('src/native/protocol/Command.cpp')], new RegExp(`\\{"${name}", Field::`, 'g'));
}

function protocolVersion() {
  const match = /protocolVersion = (\d+);/.exec(read('src/native/protocol/ProtocolVersion.h'));
  return match && Number(match[1]);
}

module.exports = { root, methods, errorCodes, events, cancelReasons, checks, detailKeys, commandKeys, protocolVersion };
