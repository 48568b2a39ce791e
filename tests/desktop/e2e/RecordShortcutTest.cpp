// "recordShortcut" on the real keyboard: the chord typed by XTest comes back
// as its shortcut text (modifiers by side, in the order Control, Shift,
// Option, Command), a key without a modifier or one without a name is
// rejected, Escape cancels; no key of the recording reaches the field.

#include "KeyboardTest.h"

namespace {

using e2e::Json;
using e2e::KeyStep;

class RecordShortcutTest : public e2e::KeyboardTest {};

TEST_F(RecordShortcutTest, TheTypedChordIsAnsweredAndSwallowed) {
  const struct {
    const char* chord;
    std::vector<KeyStep> keys;
    Json result;
  } cases[] = {
      {"Shift, Control and K",
       {{KeyStep::down, "Shift_L"}, {KeyStep::down, "Control_L"}, {KeyStep::tap, "k"}, {KeyStep::up, "Control_L"},
        {KeyStep::up, "Shift_L"}},
       {{"shortcut", "LeftControl+LeftShift+K"}}},
      {"right Control alone", {{KeyStep::down, "Control_R"}, {KeyStep::up, "Control_R"}}, {{"shortcut", "RightControl"}}},
      {"Super and Alt, let go",
       {{KeyStep::down, "Super_L"}, {KeyStep::down, "Alt_L"}, {KeyStep::up, "Alt_L"}, {KeyStep::up, "Super_L"}},
       {{"shortcut", "LeftOption+LeftCommand"}}},
      {"Space alone", {{KeyStep::tap, "space"}}, {{"rejected", "modifierRequired"}}},
      {"Control and Escape",
       {{KeyStep::down, "Control_L"}, {KeyStep::tap, "Escape"}, {KeyStep::up, "Control_L"}},
       {{"rejected", "unsupportedKey"}}},
      {"Escape alone", {{KeyStep::tap, "Escape"}}, {{"cancelled", true}}},
  };
  ASSERT_EQ(native->request({{"method", "listen"}})["ok"], true);
  std::string entry;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chord);
    std::string id = native->send({{"method", "recordShortcut"}});
    // Commands run in order: once this reply is back, the recording runs.
    Json status = native->request({{"method", "status"}});
    EXPECT_EQ(status["result"].value("shortcutListening", false), true) << status;
    perform(c.keys);
    EXPECT_EQ(native->replyTo(id, std::chrono::seconds(3)), (Json{{"id", id}, {"ok", true}, {"result", c.result}}));
    entry += "z";
    EXPECT_EQ(entryWithMarker(entry.substr(1)), entry) << "a key of the recording reached the field";
  }
}

}  // namespace
