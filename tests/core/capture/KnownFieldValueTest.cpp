/*
 * Checks how a field's raw value becomes the text it is known to hold, or nothing when that cannot
 * be told. The value itself must have been read; classes and children may be missing, but a
 * failure in either, or in one child, makes the value unknown. When the classes show that an
 * editor displays just its placeholder, the result is empty text in place of the value.
 */
#include <gtest/gtest.h>

#include "core/capture/InsertionTargetPolicy.h"

namespace core::InsertionTargetPolicy {

using base::Text;

namespace {

using Classes = std::vector<Text>;
using ClassesRead = AXRead<Classes>;
using ChildrenRead = AXRead<std::vector<ClassesRead>>;

// Wraps the list as a successful read, so children({}) means "known to have no children", unlike
// ChildrenRead::missing().
ChildrenRead children(std::vector<ClassesRead> reads) { return ChildrenRead::of(std::move(reads)); }

TEST(KnownFieldValue, TrustsOnlyCompleteReads) {
  const auto text = AXRead<Text>::of(u"Write something");
  const auto quill = ClassesRead::of({u"ql-editor", u"ql-blank"});
  const auto proseMirror = ClassesRead::of({u"ProseMirror"});
  const auto emptyParagraph = ClassesRead::of({u"is-empty"});
  struct Case {
    const char* name;
    AXRead<Text> value;
    ClassesRead classes;
    ChildrenRead childClasses;
    std::optional<Text> expected;
  };
  // A child with missing classes still counts: beside an empty paragraph it makes two children, so
  // the editor is not taken for empty and the value stands. If that second child's read failed
  // instead, the result is nullopt.
  const std::vector<Case> cases = {
      {"plain field", text, ClassesRead::of({u"input"}), children({}), u"Write something"},
      {"empty value is known", AXRead<Text>::of(u""), ClassesRead::of({}), children({}), u""},
      {"nothing else readable", text, ClassesRead::missing(), ChildrenRead::missing(), u"Write something"},
      {"value missing", AXRead<Text>::missing(), quill, children({}), std::nullopt},
      {"value failed", AXRead<Text>::failed(), ClassesRead::missing(), ChildrenRead::missing(), std::nullopt},
      {"classes failed", text, ClassesRead::failed(), children({}), std::nullopt},
      {"children failed", text, quill, ChildrenRead::failed(), std::nullopt},
      {"one child's classes failed", text, quill, children({ClassesRead::failed()}), std::nullopt},
      {"blank quill editor", text, quill, children({}), u""},
      {"blank quill editor, children missing", text, ClassesRead::of({u"ql-blank"}), ChildrenRead::missing(), u""},
      {"empty ProseMirror paragraph", text, proseMirror, children({emptyParagraph}), u""},
      {"ProseMirror paragraph classes missing", text, proseMirror, children({ClassesRead::missing()}),
       u"Write something"},
      {"missing child still counts as a child", text, proseMirror,
       children({emptyParagraph, ClassesRead::missing()}), u"Write something"},
      {"failed child after an empty paragraph", text, proseMirror,
       children({emptyParagraph, ClassesRead::failed()}), std::nullopt},
      {"ProseMirror without children", text, proseMirror, ChildrenRead::missing(), u"Write something"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(knownFieldValue(c.value, c.classes, c.childClasses), c.expected);
  }
}

}  // namespace
}  // namespace core::InsertionTargetPolicy
