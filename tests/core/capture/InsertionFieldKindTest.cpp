/*
 * Checks how six accessibility reads become one record that classifies a field. A read is missing,
 * failed or holds a value: a missing one leaves its part of the record at the default, while a
 * single failed one discards the record. The steady variant takes repeated reads of role, subrole
 * and description, and gives a record only if each list is non-empty and its reads agree. Two
 * helper structs bundle the arguments, so a test names just the reads it changes.
 */
#include "core/capture/InsertionFieldKind.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace core {

using base::Text;

// Must stay in core itself: GoogleTest finds it by argument-dependent lookup, which does not look
// into the unnamed namespace below.
void PrintTo(const InsertionFieldKind& kind, std::ostream* os) {
  *os << "{role " << testing::PrintToString(kind.role) << ", terminal " << kind.terminal << ", secure "
      << kind.secure << ", settable " << kind.settable << ", classes " << testing::PrintToString(kind.classes)
      << ", identifier " << testing::PrintToString(kind.identifier) << "}";
}

namespace {

using TextRead = AXRead<Text>;
using ClassesRead = AXRead<std::vector<Text>>;

// The six reads behind one classification; every one missing by default.
struct Reads {
  // The defaults are missing and not failed, since one failed read would discard the record
  // whatever the test had set.
  TextRead role = TextRead::missing();
  TextRead subrole = TextRead::missing();
  TextRead description = TextRead::missing();
  AXRead<bool> settable = AXRead<bool>::missing();
  ClassesRead classes = ClassesRead::missing();
  TextRead identifier = TextRead::missing();

  std::optional<InsertionFieldKind> read() const {
    // Role, subrole, description and identifier share one type, so swapping two of them here would
    // still compile.
    return InsertionFieldKind::read(role, subrole, description, settable, classes, identifier);
  }
};

TEST(InsertionFieldKind, MissingReadsGiveAnEmptyRecord) {
  // Absence is a valid answer, so the result is a default record; nullopt is kept for failed
  // reads.
  EXPECT_EQ(Reads().read(), InsertionFieldKind());
}

TEST(InsertionFieldKind, AnyFailedReadGivesNoRecord) {
  const std::vector<std::pair<const char*, std::function<void(Reads&)>>> failures = {
      {"role", [](Reads& r) { r.role = TextRead::failed(); }},
      {"subrole", [](Reads& r) { r.subrole = TextRead::failed(); }},
      {"description", [](Reads& r) { r.description = TextRead::failed(); }},
      {"settable", [](Reads& r) { r.settable = AXRead<bool>::failed(); }},
      {"classes", [](Reads& r) { r.classes = ClassesRead::failed(); }},
      {"identifier", [](Reads& r) { r.identifier = TextRead::failed(); }},
  };
  const Reads readable{.role = TextRead::of(u"AXTextArea"), .settable = AXRead<bool>::of(true)};
  // Checks the starting point first: if it gave no record by itself, the cases below would pass
  // for the wrong reason.
  ASSERT_TRUE(readable.read());
  for (const auto& [name, fail] : failures) {
    SCOPED_TRACE(name);
    // A fresh copy for each case, so that exactly one read has failed.
    Reads reads = readable;
    fail(reads);
    EXPECT_EQ(reads.read(), std::nullopt);
  }
}

TEST(InsertionFieldKind, RecordsEveryRead) {
  const Reads reads{.role = TextRead::of(u"AXTextField"),
                    .subrole = TextRead::of(u"AXSecureTextField"),
                    .description = TextRead::of(u"terminal input"),
                    .settable = AXRead<bool>::of(true),
                    .classes = ClassesRead::of({u"b", u"a"}),
                    .identifier = TextRead::of(u"password")};
  // The description alone would mark a terminal, but the secure subrole rules that out, so
  // terminal is false. The classes keep the order in which they were read, b before a.
  const InsertionFieldKind expected{.role = u"AXTextField",
                                    .terminal = false,
                                    .secure = true,
                                    .settable = true,
                                    .classes = {u"b", u"a"},
                                    .identifier = u"password"};
  EXPECT_EQ(reads.read(), expected);
}

TEST(InsertionFieldKind, TerminalAndSecureFlags) {
  struct Case {
    const char* name;
    Reads reads;
    bool terminal, secure;
  };
  // The terminal flag needs a text role, so without a role neither the subrole nor the description
  // counts. The secure flag looks at the subrole alone, which is why an AXGroup can get it. The
  // padded, capitalised description still matches after trimming and lower-casing.
  const std::vector<Case> cases = {
      {"terminal subrole", {.role = TextRead::of(u"AXTextArea"), .subrole = TextRead::of(u"AXTerminalTextArea")},
       true, false},
      {"missing role is no text role",
       {.subrole = TextRead::of(u"AXTerminalTextArea"), .description = TextRead::of(u"terminal input")}, false, false},
      {"terminal description", {.role = TextRead::of(u"AXTextArea"), .description = TextRead::of(u" Terminal input\n")},
       true, false},
      {"secure on any role", {.role = TextRead::of(u"AXGroup"), .subrole = TextRead::of(u"AXSecureTextField")}, false,
       true},
      {"secure matches whole", {.role = TextRead::of(u"AXTextField"), .subrole = TextRead::of(u"AXSecureTextFieldX")},
       false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto kind = c.reads.read();
    // Leaves the test when there is no record, as the next lines dereference it.
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->terminal, c.terminal);
    EXPECT_EQ(kind->secure, c.secure);
  }
}

TEST(InsertionFieldKind, SettableIsTheFlagRead) {
  // The arrow needs a record to be there; it is, because the other five reads are missing and not
  // failed.
  EXPECT_FALSE(Reads{.settable = AXRead<bool>::of(false)}.read()->settable);
  EXPECT_TRUE(Reads{.settable = AXRead<bool>::of(true)}.read()->settable);
}

// Repeated reads of role, subrole and description; settable, classes and
// identifier are read once.
struct SteadyReads {
  // The default lists describe a steady terminal field. A case replaces one list and keeps the
  // rest, so its result depends on that list.
  std::vector<TextRead> roles = {TextRead::of(u"AXTextArea"), TextRead::of(u"AXTextArea")};
  std::vector<TextRead> subroles = {TextRead::missing(), TextRead::missing()};
  std::vector<TextRead> descriptions = {TextRead::of(u"terminal input"), TextRead::of(u"terminal input")};

  std::optional<InsertionFieldKind> read() const {
    // These three are fixed as successful reads, so they cannot be the reason for a missing
    // record.
    return InsertionFieldKind::readSteady(roles, subroles, descriptions, AXRead<bool>::of(true),
                                          ClassesRead::of({u"cm-content"}), TextRead::of(u"shell"));
  }
};

TEST(InsertionFieldKind, SteadyReadsClassifyTheFirstRead) {
  const InsertionFieldKind expected{.role = u"AXTextArea",
                                    .terminal = true,
                                    .secure = false,
                                    .settable = true,
                                    .classes = {u"cm-content"},
                                    .identifier = u"shell"};
  EXPECT_EQ(SteadyReads().read(), expected);
  // One read in each list is steady too, as there is nothing for it to disagree with.
  EXPECT_EQ((SteadyReads{.roles = {TextRead::of(u"AXTextArea")},
                         .subroles = {TextRead::missing()},
                         .descriptions = {TextRead::of(u"terminal input")}}
                 .read()),
            expected);
}

TEST(InsertionFieldKind, MissingRolesAreSteady) {
  // Two missing roles agree and neither failed, so a record results. The default description still
  // says "terminal input", but without a text role it has no effect.
  auto kind = SteadyReads{.roles = {TextRead::missing(), TextRead::missing()}}.read();
  ASSERT_TRUE(kind);
  EXPECT_EQ(kind->role, std::nullopt);
  EXPECT_FALSE(kind->terminal);
}

TEST(InsertionFieldKind, UnsteadyOrEmptyReadsGiveNoRecord) {
  struct Case {
    const char* name;
    SteadyReads reads;
  };
  // Values are compared exactly as read: "terminal input" and "Terminal input" disagree, though
  // either would classify the field alike. All reads in a list count, not just the first two, and
  // two equal failures agree but still give no record.
  const std::vector<Case> cases = {
      {"roles differ", {.roles = {TextRead::of(u"AXTextArea"), TextRead::of(u"AXTextField")}}},
      {"third role differs",
       {.roles = {TextRead::of(u"AXTextArea"), TextRead::of(u"AXTextArea"), TextRead::of(u"AXGroup")}}},
      {"role became missing", {.roles = {TextRead::of(u"AXTextArea"), TextRead::missing()}}},
      {"subrole appeared", {.subroles = {TextRead::missing(), TextRead::of(u"AXSecureTextField")}}},
      {"subrole missing then failed", {.subroles = {TextRead::missing(), TextRead::failed()}}},
      {"descriptions differ", {.descriptions = {TextRead::of(u"terminal input"), TextRead::of(u"Terminal input")}}},
      {"steadily failed", {.descriptions = {TextRead::failed(), TextRead::failed()}}},
      {"no roles", {.roles = {}}},
      {"no subroles", {.subroles = {}}},
      {"no descriptions", {.descriptions = {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.reads.read(), std::nullopt);
  }
}

}  // namespace
}  // namespace core
