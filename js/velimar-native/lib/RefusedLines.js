'use strict';
// Which request a line the program refused was. The program answers a
// refused line with an event that carries no id, written by its reader as
// soon as it reads the line, so it can come before the replies to earlier
// lines. What the order of the output does tell:
//
// - every reply that came before the event is to a line sent before the
//   refused one, so it was a request still waiting, sent after the latest
//   reply;
// - the program handles lines in order, and most commands are answered
//   while they are handled: once any later request is answered, such a
//   request still waiting was refused;
// - insert, screen and recordShortcut may answer long after they were
//   handled: they are known refused only by counting, when as many of them
//   are left waiting, sent before a fence, as refused lines are unaccounted
//   for. The fence is a command the client adds (a status, which changes
//   nothing), whose answer comes once everything sent before it was handled.
//
// Whatever stays unknown is left to its time limit. Pure bookkeeping over the
// client's map of waiting requests ({ seq, deferred, fence }), with the
// client's callbacks to reject a request and to send a fence.

class RefusedLines {
  constructor(pending, { refuse, sendFence }) {
    this.pending = pending;
    this.refuse = refuse;
    this.sendFence = sendFence;
    this.lastAnswered = 0;
    this.unresolved = 0;  // refused lines not yet matched to a request
    this.fence = null;
    this.fencedBelow = null;  // every unmatched refused line was sent before this seq
    this.countSound = true;  // false once a suspect was given up: it may have been one
  }

  invalidLine() {
    const candidates = this.waiting().filter((entry) => entry.seq > this.lastAnswered);
    for (const entry of candidates) entry.suspect = true;
    this.unresolved++;
    if (candidates.length === 1) return this.found(candidates[0]);
    this.fencedBelow = null;
    this.requestFence();
  }

  // A reply came for the entry, which has left the pending map.
  answered(entry) {
    this.lastAnswered = Math.max(this.lastAnswered, entry.seq);
    if (entry === this.fence) this.fence = null;
    if (this.unresolved === 0) return;
    for (const suspect of this.suspects(entry.seq)) if (!suspect.deferred) this.found(suspect);
    if (entry.fence) {
      if (entry.invalidLinesSince) this.requestFence();
      else this.fencedBelow = entry.seq;
    }
    if (this.fencedBelow !== null && this.countSound) {
      const left = this.suspects(this.fencedBelow);
      if (left.length > 0 && left.length === this.unresolved) for (const suspect of left) this.found(suspect);
    }
    this.forgetWhenDone();
  }

  // The entry was given up for its time limit and has left the pending map.
  gaveUp(entry) {
    if (entry === this.fence) this.fence = null;
    if (entry.suspect) this.countSound = false;
    this.forgetWhenDone();
  }

  found(entry) {
    this.unresolved = Math.max(0, this.unresolved - 1);
    this.refuse(entry);
  }

  forgetWhenDone() {
    if (this.suspects(Infinity).length > 0) return;
    this.unresolved = 0;
    this.fencedBelow = null;
    this.countSound = true;
  }

  requestFence() {
    if (this.fence) {
      this.fence.invalidLinesSince = true;
      return;
    }
    this.fence = this.sendFence();
  }

  waiting() {
    return [...this.pending.values()].filter((entry) => !entry.fence);
  }

  suspects(beforeSeq) {
    return this.waiting().filter((entry) => entry.suspect && entry.seq < beforeSeq);
  }
}

module.exports = { RefusedLines };
