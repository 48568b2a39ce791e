/*
 * Checks three predicates over accessibility strings: which roles accept an insertion, which
 * subrole marks a password field, and which editor classes may show a placeholder. Names must
 * match whole and in letter case, and an unreadable role or subrole is passed as an empty
 * optional.
 */
#include <gtest/gtest.h>

#include "core/capture/InsertionTargetPolicy.h"

namespace core::InsertionTargetPolicy {

using base::Text;

namespace {

constexpr std::nullopt_t unreadable = std::nullopt;

TEST(CapturedRole, TextRolesOrAWritableSelection) {
  struct Case {
    const char* name;
    std::optional<Text> role;
    bool canSetText;
    bool accepted;
  };
  // A writable selection outweighs the role: AXGroup passes once canSetText is true, and so does a
  // role that could not be read. With the flag false, just the two text roles pass.
  const std::vector<Case> cases = {
      {"text field", u"AXTextField", false, true},
      {"text area", u"AXTextArea", false, true},
      {"another role", u"AXGroup", false, false},
      {"another role whose selection can be written", u"AXGroup", true, true},
      {"letter case counts", u"AXtextfield", false, false},
      {"empty role", u"", false, false},
      {"unreadable role", unreadable, false, false},
      {"unreadable role whose selection can be written", unreadable, true, true},
  };
  for (const auto& c : cases) EXPECT_EQ(acceptsRole(c.role, c.canSetText), c.accepted) << c.name;
}

TEST(CapturedRole, OnlyTheSecureSubroleIsAPasswordField) {
  EXPECT_TRUE(isSecure(u"AXSecureTextField"));
  EXPECT_FALSE(isSecure(u"AXSecureTextFieldX"));
  EXPECT_FALSE(isSecure(u"AXTerminalTextArea"));
  EXPECT_FALSE(isSecure(unreadable));
}

TEST(CapturedRole, OnlyProseMirrorEditorsMayShowAPlaceholder) {
  EXPECT_TRUE(mayShowPlaceholder({u"editor", u"ProseMirror"}));
  EXPECT_FALSE(mayShowPlaceholder({u"prosemirror"}));
  EXPECT_FALSE(mayShowPlaceholder({u"ql-editor", u"ql-blank"}));
  EXPECT_FALSE(mayShowPlaceholder({}));
}

}  // namespace
}  // namespace core::InsertionTargetPolicy
