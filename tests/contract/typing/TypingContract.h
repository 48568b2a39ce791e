#pragma once
// What every desktop's key injector must do, as the session uses it: typed
// text arrives whole in the focused field (Unicode, in the session's chunks),
// the paste chord posted to the field's process pastes, Shift+Return breaks
// the line, Return activates a single-line field, and a key posted to a
// process that is not in front reaches no field.
//
// The type parameter is a fixture (a testing::Test) that gives:
//   platform::KeyInjector& injector();
//   void openField(bool multiLine);  // an empty field, focused, in front
//   std::optional<base::Pid> fieldOwner();
//   std::string fieldText(const std::string& expected);  // UTF-8, once it equals expected or after a while
//   int activations();  // how often Return activated the single-line field
//   void putOnClipboard(const std::string& utf8);
//   void settle();  // time for what was posted to arrive

#include <gtest/gtest.h>

#include <string>

#include "base/keys/Keys.h"
#include "platform/KeyInjector.h"
#include "support/Keystrokes.h"

namespace contract {

using testsupport::pressKey;
using testsupport::typeText;

template <class Desktop>
class TypingContract : public Desktop {};

TYPED_TEST_SUITE_P(TypingContract);

TYPED_TEST_P(TypingContract, TypedTextArrivesWholeInTheFocusedField) {
  struct Case {
    const char* name;
    std::u16string text;
    std::string utf8;
  };
  const Case cases[] = {
      {"ascii", u"Hello, world: 0123456789 ~!@#$%^&*()_+{}|:\"<>?", "Hello, world: 0123456789 ~!@#$%^&*()_+{}|:\"<>?"},
      {"latin", u"Grüße aus Köln, café, naïve façade", "Grüße aus Köln, café, naïve façade"},
      {"cjk", u"日本語のテキストを入力します", "日本語のテキストを入力します"},
      // A surrogate pair where the first chunk would end.
      {"emoji", u"nineteen units here😀 👍🏽 ok", "nineteen units here😀 👍🏽 ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    this->openField(false);
    typeText(this->injector(), c.text);
    EXPECT_EQ(this->fieldText(c.utf8), c.utf8);
  }
}

TYPED_TEST_P(TypingContract, ThePasteChordToTheFieldsProcessPastesTheClipboard) {
  this->openField(false);
  this->putOnClipboard("from the clipboard");
  std::optional<base::Pid> owner = this->fieldOwner();
  ASSERT_TRUE(owner);
  pressKey(this->injector(), keys::code::v, keys::flag::anyCommand, owner);
  EXPECT_EQ(this->fieldText("from the clipboard"), "from the clipboard");
}

TYPED_TEST_P(TypingContract, AKeyForAProcessNotInFrontReachesNoField) {
  this->openField(false);
  this->putOnClipboard("not for this field");
  std::optional<base::Pid> owner = this->fieldOwner();
  ASSERT_TRUE(owner);
  pressKey(this->injector(), keys::code::v, keys::flag::anyCommand, *owner + 100000);
  this->settle();
  EXPECT_EQ(this->fieldText(""), "");
}

TYPED_TEST_P(TypingContract, ShiftReturnBreaksTheLineOfAMultiLineField) {
  this->openField(true);
  typeText(this->injector(), u"first");
  pressKey(this->injector(), keys::code::returnKey, keys::flag::anyShift);
  typeText(this->injector(), u"second");
  EXPECT_EQ(this->fieldText("first\nsecond"), "first\nsecond");
}

TYPED_TEST_P(TypingContract, ReturnActivatesASingleLineFieldAndTypesNothing) {
  this->openField(false);
  typeText(this->injector(), u"sent");
  EXPECT_EQ(this->fieldText("sent"), "sent");
  pressKey(this->injector(), keys::code::returnKey, 0);
  this->settle();
  EXPECT_EQ(this->activations(), 1);
  EXPECT_EQ(this->fieldText("sent"), "sent");
}

REGISTER_TYPED_TEST_SUITE_P(TypingContract, TypedTextArrivesWholeInTheFocusedField,
                            ThePasteChordToTheFieldsProcessPastesTheClipboard,
                            AKeyForAProcessNotInFrontReachesNoField, ShiftReturnBreaksTheLineOfAMultiLineField,
                            ReturnActivatesASingleLineFieldAndTypesNothing);

}  // namespace contract
