/*
 * Checks how a terminal's input field is recognised from role, subrole and description. A text
 * role is required; then the secure subrole refuses, the terminal subrole accepts, and with
 * another subrole or none the description must read "terminal input" once trimmed and lower-cased.
 * A second overload takes lists of repeated reads and accepts when some combination of them
 * passes.
 */
#include <gtest/gtest.h>

#include "core/capture/InsertionTargetPolicy.h"

namespace core::InsertionTargetPolicy {

using base::Text;

namespace {

constexpr std::nullopt_t absent = std::nullopt;
using Reads = std::vector<std::optional<Text>>;

TEST(TerminalInput, OneRead) {
  struct Case {
    const char* name;
    Text role;
    std::optional<Text> subrole, description;
    bool expected;
  };
  // Trimming removes Unicode white space at both ends, but U+200B and U+FEFF are not white space
  // and stay. Blanks inside are kept, so two spaces between the words fail. The dotted capital I,
  // U+0130, must not turn into a plain i, as it would under Turkish rules.
  const std::vector<Case> cases = {
      {"plain description", u"AXTextArea", absent, u"terminal input", true},
      {"text field", u"AXTextField", absent, u"terminal input", true},
      {"mixed case, blanks, newline", u"AXTextArea", absent, u"  Terminal INPUT \n", true},
      {"Unicode blanks and separators", u"AXTextArea", absent, u"\t\u00A0\u3000terminal input\u2028\u2029\u0085\r",
       true},
      {"further words", u"AXTextArea", absent, u"terminal input field", false},
      {"words before", u"AXTextArea", absent, u"the terminal input", false},
      {"inner blanks are kept", u"AXTextArea", absent, u"terminal  input", false},
      {"inner newline is kept", u"AXTextArea", absent, u"terminal\ninput", false},
      {"zero width space is not white space", u"AXTextArea", absent, u"\u200Bterminal input", false},
      {"byte order mark is not white space", u"AXTextArea", absent, u"terminal input\uFEFF", false},
      {"lower case without a locale", u"AXTextArea", absent, u"TERM\u0130NAL INPUT", false},
      {"blank description", u"AXTextArea", absent, u" \n ", false},
      {"no description", u"AXTextArea", absent, absent, false},
      {"secure field", u"AXTextField", u"AXSecureTextField", u"terminal input", false},
      {"terminal subrole, other description", u"AXTextArea", u"AXTerminalTextArea", u"editor", true},
      {"terminal subrole, no description", u"AXTextField", u"AXTerminalTextArea", absent, true},
      {"other subrole falls to the description", u"AXTextArea", u"AXSearchField", u"Terminal input", true},
      {"other subrole, no description", u"AXTextArea", u"AXSearchField", absent, false},
      {"terminal subrole on a group", u"AXGroup", u"AXTerminalTextArea", u"terminal input", false},
      {"terminal subrole, empty role", u"", u"AXTerminalTextArea", absent, false},
      {"roles match case", u"axtextarea", absent, u"terminal input", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isTerminalInput(c.role, c.subrole, c.description), c.expected);
  }
}

TEST(TerminalInput, AnyCombinationOfRepeatedReads) {
  struct Case {
    const char* name;
    Reads roles, subroles, descriptions;
    bool expected;
  };
  // In the second row the text role comes from the first read, and the absent subrole and matching
  // description from the second. Pairing by position would meet the secure subrole first and a
  // group next, and refuse both. An empty list leaves no combination to try, so the answer is
  // false whatever the other lists hold.
  const std::vector<Case> cases = {
      {"absent first role", {absent, u"AXTextArea"}, {absent, absent}, {u"terminal input", absent}, true},
      {"pairs across read positions",
       {u"AXTextArea", u"AXGroup"},
       {u"AXSecureTextField", absent},
       {absent, u"Terminal input"},
       true},
      {"absent role is the empty role", {absent}, {u"AXTerminalTextArea"}, {absent}, false},
      {"no combination passes", {u"AXGroup", absent}, {u"AXTerminalTextArea"}, {u"terminal input"}, false},
      {"no roles", {}, {u"AXTerminalTextArea"}, {u"terminal input"}, false},
      {"no subroles", {u"AXTextArea"}, {}, {u"terminal input"}, false},
      {"no descriptions", {u"AXTextArea"}, {u"AXTerminalTextArea"}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isTerminalInput(c.roles, c.subroles, c.descriptions), c.expected);
  }
}

}  // namespace
}  // namespace core::InsertionTargetPolicy
