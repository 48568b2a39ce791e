#pragma once
// What the temporary pasteboard asks of a clipboard for one paste, held
// against every backend: a snapshot of everything another application
// copied, within its budget and its deadline; our text with the history
// markers; a change count that moves on every write by anybody (the only
// guard of the restore); the copy given back with the text kept for the
// process a late paste comes from; and our content outliving the session.
//
// A backend's fixture F gives:
//   bool ready();                              the backend is up (else the suite fails)
//   platform::Pasteboard& board();             the service
//   static const std::string textType;         the type applications put plain text under
//   static constexpr bool tellsReadersApart;   the board sees which process reads (Pasteboard.h):
//                                              only then can it keep our text for a late paste
//                                              and say that a process had it
//   void anotherApplicationCopies(const Content&);
//   void aSlowApplicationCopies(int types, double secondsPerType);
//   std::unique_ptr<Reader> newReader();       another process that pastes
//   void wait(double seconds);                 time passes while the session serves
//   double now();
//   void endSession();                         the session's process is gone

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Pasteboard.h"

namespace contract {

using platform::Bytes;
// One item: its types in order, each with its bytes.
using Content = std::vector<std::pair<std::string, Bytes>>;

inline Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A process that pastes, as an application does when the user presses its
// paste chord: it asks for one type and gets what the clipboard answers it.
class Reader {
 public:
  virtual ~Reader() = default;
  virtual base::Pid pid() const = 0;
  // Absent when the clipboard does not answer that type.
  virtual std::optional<Bytes> pastes(const std::string& type) = 0;
  // The types offered to it; asking does not count as having pasted.
  virtual std::vector<std::string> offeredTypes() = 0;
};

template <class F>
class ClipboardContract : public testing::Test {
 protected:
  // The session's budget for a snapshot.
  static constexpr std::int64_t budget = 64000000;

  void SetUp() override {
    backend = std::make_unique<F>();
    ASSERT_TRUE(backend->ready());
  }

  platform::Pasteboard& board() { return backend->board(); }
  const std::string& textType() const { return F::textType; }

  static Content sorted(Content content) {
    std::ranges::sort(content);
    return content;
  }

  // Everything on the clipboard, item by item, each item's types sorted (their
  // order within an item means nothing); absent when it cannot be read.
  std::optional<std::vector<Content>> snapshot() {
    auto copy = board().snapshot(budget);
    if (!copy) return std::nullopt;
    std::vector<Content> items;
    for (const platform::PasteboardItemData& item : *copy) items.push_back(sorted(item.entries));
    return items;
  }

  // What the user copied: text, a page fragment and a picture.
  Content userContent() const {
    Bytes picture;
    for (int i = 0; i < 256; ++i) picture.push_back(static_cast<std::uint8_t>(i));
    return {{textType(), bytes("the user's wörds")}, {"text/html", bytes("<b>the user's wörds</b>")},
            {"image/png", picture}};
  }
  static std::int64_t size(const Content& content) {
    std::int64_t total = 0;
    for (const auto& [type, data] : content) total += static_cast<std::int64_t>(data.size());
    return total;
  }

  // fetchBy's answer on this board where one that tells its readers apart
  // answers expected: a board that cannot knows nothing of them.
  static platform::PasteFetch fetch(platform::PasteFetch expected) {
    return F::tellsReadersApart ? expected : platform::PasteFetch::unguarded;
  }
  // What the recipient's late paste gets: the text kept for it, or the
  // user's content where nothing can be kept.
  static Bytes latePaste() { return F::tellsReadersApart ? bytes("dictated") : bytes("the user's wörds"); }

  // The paste: the user's content is copied and "dictated" written in its
  // place; then, before target's process has fetched it, the copy goes back.
  void pasteSentAndGivenBack(const Reader& target, std::optional<double> keepSeconds) {
    backend->anotherApplicationCopies(userContent());
    auto copy = board().snapshot(budget);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(board().writeText("dictated", true));
    EXPECT_TRUE(board().putBack(*copy, platform::Pasteboard::Keep{target.pid(), keepSeconds}));
  }

  std::unique_ptr<F> backend;
};

TYPED_TEST_SUITE_P(ClipboardContract);

TYPED_TEST_P(ClipboardContract, SnapshotHoldsEveryTypeAnotherApplicationCopiedAndNothingElse) {
  this->backend->anotherApplicationCopies(this->userContent());
  EXPECT_EQ(this->snapshot(), std::vector<Content>{this->sorted(this->userContent())});
}

TYPED_TEST_P(ClipboardContract, SnapshotTakesExactlyItsBudget) {
  this->backend->anotherApplicationCopies(this->userContent());
  const std::int64_t total = this->size(this->userContent());
  EXPECT_TRUE(this->board().snapshot(total));
  EXPECT_EQ(this->board().snapshot(total - 1), std::unexpected(platform::SnapshotFailure::tooLarge));
  ASSERT_TRUE(this->board().writeText("dictated", false));
  EXPECT_TRUE(this->board().snapshot(8)) << "our own text counts too";
  EXPECT_EQ(this->board().snapshot(7), std::unexpected(platform::SnapshotFailure::tooLarge));
}

TYPED_TEST_P(ClipboardContract, EmptyClipboardIsGivenBackEmpty) {
  EXPECT_EQ(this->snapshot(), std::vector<Content>{});
  auto reader = this->backend->newReader();
  ASSERT_TRUE(this->board().writeText("dictated", true));
  EXPECT_EQ(reader->pastes(this->textType()), bytes("dictated"));
  EXPECT_TRUE(this->board().putBack({}, std::nullopt));
  EXPECT_EQ(this->snapshot(), std::vector<Content>{});
  EXPECT_FALSE(reader->pastes(this->textType()));
}

TYPED_TEST_P(ClipboardContract, OurTextCarriesTheHistoryMarkersOnlyWhenAsked) {
  const std::string markers[] = {"org.nspasteboard.TransientType", "org.nspasteboard.AutoGeneratedType"};
  for (bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "hidden from history" : "not hidden");
    auto reader = this->backend->newReader();
    ASSERT_TRUE(this->board().writeText("dictated: é 日本 😀", hide));
    EXPECT_EQ(reader->pastes(this->textType()), bytes("dictated: é 日本 😀"));
    std::vector<std::string> offered = reader->offeredTypes();
    for (const std::string& marker : markers) {
      EXPECT_EQ(std::ranges::count(offered, marker), hide ? 1 : 0) << marker;
      EXPECT_EQ(reader->pastes(marker), hide ? std::optional(Bytes{}) : std::nullopt) << marker;
    }
  }
}

// The restore gives the copy back only while the count is the one of our
// write: reading never moves it, our write has moved it by the time it
// returns, and another application's copy moves it again.
TYPED_TEST_P(ClipboardContract, ChangeCountMovesOnEveryWriteByAnybodyAndOnlyThen) {
  this->backend->anotherApplicationCopies(this->userContent());
  auto reader = this->backend->newReader();
  const std::int64_t copied = this->board().changeCount();
  ASSERT_TRUE(this->snapshot());
  EXPECT_TRUE(reader->pastes(this->textType()));
  EXPECT_EQ(this->board().changeCount(), copied) << "reading is not writing";

  ASSERT_TRUE(this->board().writeText("dictated", true));
  const std::int64_t ours = this->board().changeCount();
  EXPECT_NE(ours, copied);
  this->backend->wait(0.2);
  EXPECT_TRUE(reader->pastes(this->textType()));
  EXPECT_EQ(this->board().changeCount(), ours) << "our own write is counted by the time it returns";
  const Content theirs{{this->textType(), bytes("copied meanwhile")}};
  this->backend->anotherApplicationCopies(theirs);
  EXPECT_NE(this->board().changeCount(), ours);
  EXPECT_EQ(this->snapshot(), std::vector<Content>{theirs});
}

TYPED_TEST_P(ClipboardContract, TheCopyGoesBackByteForByte) {
  this->backend->anotherApplicationCopies(this->userContent());
  auto reader = this->backend->newReader();
  auto copy = this->board().snapshot(this->budget);
  ASSERT_TRUE(copy);
  ASSERT_TRUE(this->board().writeText("dictated", true));
  EXPECT_EQ(reader->pastes(this->textType()), bytes("dictated"));
  EXPECT_TRUE(this->board().putBack(*copy, std::nullopt));
  EXPECT_EQ(this->snapshot(), std::vector<Content>{this->sorted(this->userContent())});
  for (const auto& [type, data] : this->userContent()) EXPECT_EQ(reader->pastes(type), data) << type;
}

TYPED_TEST_P(ClipboardContract, LatePasteGetsTheTextOnceAndOnlyInTheRecipientsProcess) {
  auto target = this->backend->newReader();
  auto other = this->backend->newReader();
  this->pasteSentAndGivenBack(*target, std::nullopt);
  platform::Pasteboard& board = this->board();
  EXPECT_EQ(board.fetchBy(target->pid()), this->fetch(platform::PasteFetch::kept));
  EXPECT_EQ(other->pastes(this->textType()), bytes("the user's wörds"));
  EXPECT_FALSE(target->offeredTypes().empty());
  EXPECT_EQ(board.fetchBy(target->pid()), this->fetch(platform::PasteFetch::kept))
      << "asking what there is does not count";
  EXPECT_EQ(target->pastes(this->textType()), this->latePaste());
  EXPECT_EQ(board.fetchBy(target->pid()), this->fetch(platform::PasteFetch::fetched));
  EXPECT_EQ(target->pastes(this->textType()), bytes("the user's wörds"));
  EXPECT_EQ(this->snapshot(), std::vector<Content>{this->sorted(this->userContent())});
}

TYPED_TEST_P(ClipboardContract, NothingIsKeptForAProcessThatHadTheTextBeforeTheRestore) {
  this->backend->anotherApplicationCopies(this->userContent());
  auto target = this->backend->newReader();
  auto copy = this->board().snapshot(this->budget);
  ASSERT_TRUE(copy);
  ASSERT_TRUE(this->board().writeText("dictated", true));
  EXPECT_EQ(target->pastes(this->textType()), bytes("dictated"));
  EXPECT_EQ(this->board().fetchBy(target->pid()), this->fetch(platform::PasteFetch::fetched));
  EXPECT_TRUE(this->board().putBack(*copy, platform::Pasteboard::Keep{target->pid(), std::nullopt}));
  EXPECT_EQ(this->board().fetchBy(target->pid()), this->fetch(platform::PasteFetch::fetched));
  EXPECT_EQ(target->pastes(this->textType()), bytes("the user's wörds"));
}

TYPED_TEST_P(ClipboardContract, KeepingEndsWithItsTimeOrAnotherCopy) {
  for (bool timeUp : {true, false}) {
    SCOPED_TRACE(timeUp ? "its time is up" : "another application copies");
    auto target = this->backend->newReader();
    this->pasteSentAndGivenBack(*target, 0.3);
    EXPECT_EQ(this->board().fetchBy(target->pid()), this->fetch(platform::PasteFetch::kept));
    const Bytes expected = timeUp ? bytes("the user's wörds") : bytes("copied meanwhile");
    if (timeUp) {
      this->backend->wait(0.35);
    } else {
      this->backend->anotherApplicationCopies({{this->textType(), expected}});
    }
    EXPECT_EQ(this->board().fetchBy(target->pid()), platform::PasteFetch::unguarded);
    EXPECT_EQ(target->pastes(this->textType()), expected);
  }
}

// Each type alone comes in time, all of them would hold the session for 45
// seconds: the snapshot gives up at its deadline, and the paste takes its
// fallback with the other application's content untouched.
TYPED_TEST_P(ClipboardContract, ASlowApplicationCostsOneSnapshotDeadlineAtMost) {
  this->backend->aSlowApplicationCopies(100, 0.45);
  const std::int64_t copied = this->board().changeCount();
  const double start = this->backend->now();
  EXPECT_EQ(this->board().snapshot(this->budget), std::unexpected(platform::SnapshotFailure::unreadable));
  EXPECT_LT(this->backend->now() - start, platform::Pasteboard::snapshotSeconds + 0.25);
  EXPECT_EQ(this->board().changeCount(), copied);
}

TYPED_TEST_P(ClipboardContract, WhatWeHoldOutlivesTheSession) {
  auto target = this->backend->newReader();
  auto other = this->backend->newReader();
  this->pasteSentAndGivenBack(*target, std::nullopt);
  this->board().prepareForExit();
  this->backend->endSession();
  EXPECT_EQ(other->pastes(this->textType()), bytes("the user's wörds"));
  EXPECT_EQ(target->pastes(this->textType()), this->latePaste()) << "the late paste is kept too";
  EXPECT_EQ(target->pastes(this->textType()), bytes("the user's wörds"));
  EXPECT_EQ(other->pastes("image/png"), this->userContent()[2].second);
}

REGISTER_TYPED_TEST_SUITE_P(ClipboardContract, SnapshotHoldsEveryTypeAnotherApplicationCopiedAndNothingElse,
                            SnapshotTakesExactlyItsBudget, EmptyClipboardIsGivenBackEmpty,
                            OurTextCarriesTheHistoryMarkersOnlyWhenAsked,
                            ChangeCountMovesOnEveryWriteByAnybodyAndOnlyThen, TheCopyGoesBackByteForByte,
                            LatePasteGetsTheTextOnceAndOnlyInTheRecipientsProcess,
                            NothingIsKeptForAProcessThatHadTheTextBeforeTheRestore,
                            KeepingEndsWithItsTimeOrAnotherCopy, ASlowApplicationCostsOneSnapshotDeadlineAtMost,
                            WhatWeHoldOutlivesTheSession);

}  // namespace contract
