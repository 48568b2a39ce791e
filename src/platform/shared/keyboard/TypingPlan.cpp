/*
 * Plans how a run of keysyms is typed, as batches that each name the spare keycodes to remap and
 * then the strokes. planTyping passes the keysyms in order to a Planner, which appends either the
 * keymap's own stroke or one on a spare that holds the keysym or is given it. A level that has
 * been typed with keeps its keysym until its batch ends; when no other level is left, a new batch
 * starts. The spares are edited in place, so the next call finds what this one left on them.
 */
#include "platform/shared/keyboard/TypingPlan.h"

#include <algorithm>
#include <tuple>

namespace linuxdesktop {

Levels mapping(const SpareKey& spare) {
  auto [first, second] = spare.keysyms;
  return {first != NoSymbol ? first : second, second != NoSymbol ? second : first};
}

namespace {

// A place for one keysym: a level of a spare keycode, or with shiftLevels
// false both levels at once.
struct Slot {
  SpareKey* spare;
  int level;  // 0 or 1; both levels when shiftLevels is false (then 0)
};

class Planner {
 public:
  Planner(std::vector<SpareKey>& spares, bool shiftLevels) : spares_(spares), shiftLevels_(shiftLevels) {
    for (SpareKey& spare : spares_) {
      // Starts from the latest use of earlier calls, and open() adds one: with uses 3 and 5 the
      // first batch is 6, so no slot counts as typed with in it yet.
      serial_ = std::max({serial_, spare.lastUse[0], spare.lastUse[1]});
      for (int level = 0; level < (shiftLevels_ ? 2 : 1); ++level) slots_.push_back({&spare, level});
    }
    open();
  }

  void add(KeySym keysym) {
    if (slots_.empty()) return;
    std::optional<Slot> held = holding(keysym);
    Slot slot = held ? *held : take(keysym);
    use(slot);
    batches_.back().strokes.push_back({slot.spare->code, slot.level == 1});
  }
  void add(Stroke stroke) { batches_.back().strokes.push_back(stroke); }

  std::vector<TypingBatch> finish() {
    // The constructor opens a batch before there is a stroke, so an empty run must give an empty
    // plan.
    std::erase_if(batches_, [](const TypingBatch& batch) { return batch.strokes.empty(); });
    return std::move(batches_);
  }

 private:
  void open() {
    batches_.emplace_back();
    ++serial_;
  }

  // What a slot types now; without shift levels only a keycode whose levels agree types anything.
  KeySym keysymOf(const Slot& slot) const {
    if (shiftLevels_) return slot.spare->keysyms[slot.level];
    Levels levels = mapping(*slot.spare);
    return levels[0] == levels[1] ? levels[0] : NoSymbol;
  }
  std::uint64_t lastUse(const Slot& slot) const {
    const auto& uses = slot.spare->lastUse;
    return shiftLevels_ ? uses[slot.level] : std::max(uses[0], uses[1]);
  }
  bool inBatch(const Slot& slot) const { return lastUse(slot) == serial_; }
  bool occupied(const Slot& slot) const {
    // mapping's first level is NoSymbol only when both levels are free, so a spare with one keysym
    // counts as occupied here.
    return shiftLevels_ ? keysymOf(slot) != NoSymbol : mapping(*slot.spare)[0] != NoSymbol;
  }
  void use(const Slot& slot) {
    if (shiftLevels_)
      slot.spare->lastUse[slot.level] = serial_;
    else
      slot.spare->lastUse = {serial_, serial_};
  }

  std::optional<Slot> holding(KeySym keysym) const {
    auto found = std::ranges::find_if(slots_, [&](const Slot& slot) { return keysymOf(slot) == keysym; });
    if (found == slots_.end()) return std::nullopt;
    return *found;
  }

  // A slot not typed with in this batch: free ones first, then the least recently used.
  Slot take(KeySym keysym) {
    auto rank = [this](const Slot& slot) { return std::tuple(inBatch(slot), occupied(slot), lastUse(slot)); };
    // false sorts before true, so (false, false, 0) beats (false, true, 4), and a slot of this
    // batch comes last.
    Slot victim = *std::ranges::min_element(slots_, [&](const Slot& a, const Slot& b) { return rank(a) < rank(b); });
    // If even the best slot is in the batch, all are. open() raises serial_, so the second call
    // finds none in the batch and ends there.
    if (inBatch(victim)) {
      open();
      return take(keysym);
    }
    if (shiftLevels_)
      victim.spare->keysyms[victim.level] = keysym;
    else
      victim.spare->keysyms = {keysym, keysym};
    auto& remap = batches_.back().remap;
    // The spare may already have an entry from this batch: a, then b, on one free spare turns {a,
    // a} into {a, b}, still one remap.
    auto entry = std::ranges::find(remap, victim.spare->code, &std::pair<KeyCode, Levels>::first);
    if (entry == remap.end())
      remap.emplace_back(victim.spare->code, mapping(*victim.spare));
    else
      entry->second = mapping(*victim.spare);
    return victim;
  }

  std::vector<SpareKey>& spares_;
  bool shiftLevels_;
  std::vector<Slot> slots_;
  std::vector<TypingBatch> batches_;
  std::uint64_t serial_ = 0;
};

}  // namespace

std::vector<TypingBatch> planTyping(const std::vector<KeySym>& keysyms,
                                    const std::function<std::optional<Stroke>(KeySym)>& ownKey,
                                    std::vector<SpareKey>& spares, bool shiftLevels) {
  Planner planner(spares, shiftLevels);
  for (KeySym keysym : keysyms) {
    if (std::optional<Stroke> own = ownKey(keysym))
      planner.add(*own);
    else
      planner.add(keysym);
  }
  return planner.finish();
}

}  // namespace linuxdesktop
