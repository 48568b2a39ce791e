/*
 * Checks when class lists show that a ProseMirror editor holds nothing but its placeholder: the
 * editor has the exact class, has exactly one child, and that child carries one of three empty
 * markers.
 */
#include <gtest/gtest.h>

#include "core/capture/InsertionTargetPolicy.h"

namespace core::InsertionTargetPolicy {

using base::Text;

namespace {

using Classes = std::vector<Text>;

TEST(ShowsOnlyPlaceholder, OneEditorParagraphMarkedEmpty) {
  struct Case {
    const char* name;
    Classes classes;
    std::vector<Classes> childClasses;
    bool expected;
  };
  // The number of children counts as well as the marker, so two paragraphs fail even when both are
  // marked empty. In the whole-match row "is-empty-line" fails for its tail and "Placeholder" for
  // its capital.
  const std::vector<Case> cases = {
      {"is-empty", {u"ProseMirror"}, {{u"is-empty"}}, true},
      {"is-editor-empty among classes", {u"editor", u"ProseMirror"}, {{u"p", u"is-editor-empty"}}, true},
      {"placeholder", {u"ProseMirror"}, {{u"placeholder"}}, true},
      {"two paragraphs", {u"ProseMirror"}, {{u"is-empty"}, {u"is-empty"}}, false},
      {"no paragraph", {u"ProseMirror"}, {}, false},
      {"paragraph without marker", {u"ProseMirror"}, {{u"paragraph"}}, false},
      {"markers match whole", {u"ProseMirror"}, {{u"is-empty-line", u"Placeholder"}}, false},
      {"other editor's marker", {u"ProseMirror"}, {{u"ql-blank"}}, false},
      {"class merely begins with ProseMirror", {u"ProseMirror-focused"}, {{u"is-empty"}}, false},
      {"classes match case", {u"prosemirror"}, {{u"is-empty"}}, false},
      {"not an editor", {}, {{u"is-empty"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(showsOnlyPlaceholder(c.classes, c.childClasses), c.expected);
  }
}

}  // namespace
}  // namespace core::InsertionTargetPolicy
