'use strict';
// Which request a refused line was, from the order of the program's output
// alone: scripted runs of requests sent, replies, invalid-line events, fences
// and time limits, with the requests each run must reject, and no other.

const assert = require('node:assert/strict');
const { test } = require('node:test');

const { RefusedLines } = require('../../lib/RefusedLines');
const { methods } = require('../../lib/methods');

// Steps: "send METHOD:NAME", "invalid", "reply NAME", "reply fence" (the
// latest fence sent), "timeout NAME".
function run(steps) {
  const pending = new Map();
  const byName = new Map();
  const refused = [];
  const fences = [];
  let seq = 0;
  const add = (entry) => {
    entry.seq = ++seq;
    entry.id = String(entry.seq);
    pending.set(entry.id, entry);
    return entry;
  };
  const lines = new RefusedLines(pending, {
    refuse: (entry) => {
      pending.delete(entry.id);
      refused.push(entry.name);
    },
    sendFence: () => {
      const fence = add({ name: `fence${fences.length + 1}`, fence: true });
      fences.push(fence);
      return fence;
    },
  });
  for (const step of steps) {
    const [verb, what] = step.split(' ');
    if (verb === 'send') {
      const [method, name] = what.split(':');
      byName.set(name, add({ name, deferred: Boolean(methods[method].deferred) }));
    } else if (verb === 'invalid') {
      lines.invalidLine();
    } else {
      const entry = what === 'fence' ? fences[fences.length - 1] : byName.get(what);
      assert.ok(pending.has(entry.id), `${step}: ${what} is not waiting`);
      pending.delete(entry.id);
      if (verb === 'reply') lines.answered(entry);
      else lines.gaveUp(entry);
    }
  }
  return { refused, fences: fences.length };
}

test('refused lines are matched to their requests from the order of the output', () => {
  const cases = [
    {
      name: 'the only request sent since the latest reply',
      steps: ['send status:a', 'reply a', 'send insert:b', 'invalid'],
      refused: ['b'],
      fences: 0,
    },
    {
      name: 'a command answered as it is handled, still waiting when a later one is answered',
      steps: ['send status:a', 'send readings:b', 'send status:c', 'invalid', 'reply a', 'reply c', 'reply fence'],
      refused: ['b'],
      fences: 1,
    },
    {
      name: 'an insert left alone before the fence, with a request sent after the fence',
      steps: ['send status:a', 'send insert:b', 'invalid', 'send status:d', 'reply a', 'reply fence', 'reply d'],
      refused: ['b'],
      fences: 1,
    },
    {
      name: 'an insert beside a running recording, once the recording answers',
      steps: ['send recordShortcut:a', 'send insert:b', 'invalid', 'reply fence', 'reply a'],
      refused: ['b'],
      fences: 1,
    },
    {
      name: 'two refused lines while the fence is out: a second fence',
      steps: ['send status:a', 'send readings:b', 'send insert:c', 'send recordShortcut:d', 'invalid', 'invalid',
        'reply a', 'reply fence', 'reply fence', 'reply d'],
      refused: ['b', 'c'],
      fences: 2,
    },
    {
      name: 'two inserts: the one left when the other is answered',
      steps: ['send insert:a', 'send insert:b', 'invalid', 'reply fence', 'send status:c', 'reply c', 'reply a'],
      refused: ['b'],
      fences: 1,
    },
    {
      name: 'nobody is blamed once a suspect was given up for its time limit',
      steps: ['send insert:a', 'send insert:b', 'invalid', 'reply fence', 'timeout b', 'send status:c', 'reply c',
        'reply a'],
      refused: [],
      fences: 1,
    },
    {
      name: 'no invalid line: late and early replies blame nobody',
      steps: ['send recordShortcut:a', 'send status:b', 'send insert:c', 'reply b', 'reply c', 'reply a'],
      refused: [],
      fences: 0,
    },
  ];
  for (const c of cases) assert.deepEqual(run(c.steps), { refused: c.refused, fences: c.fences }, c.name);
});
