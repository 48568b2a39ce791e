#pragma once
// The insertion side of the session on the simulated desktop: a field in
// front holding a value, the user's own clipboard put there before the
// capture, and "insert" commands whose replies come in virtual time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/text/Text.h"
#include "native/SessionHarness.h"

namespace nativetest {

using platform::Attribute;
using platform::RangeAttribute;

using base::Text;
using platform::PasteboardItemData;

// What the user had copied: two items, the first with three types.
inline std::vector<PasteboardItemData> userClipboard() {
  PasteboardItemData words;
  words.setString("their words", std::string(sim::SimPasteboard::textType));
  words.setString("<b>their words</b>", "text/html");
  words.setData({0x00, 0xff, 0x10}, "com.example.private");
  PasteboardItemData image;
  image.setData({0x89, 'P', 'N', 'G'}, "image/png");
  return {words, image};
}

inline std::set<std::string> keys(const Json& object) {
  std::set<std::string> names;
  for (const auto& [key, value] : object.items()) names.insert(key);
  return names;
}

inline void append(std::vector<Json>& lines, const std::vector<Json>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

// The field answers the first input it receives with react instead of taking
// it (a paste that lands re-spaced, or not at all), and takes later ones.
inline void onFirstInput(sim::SimTextField& field, std::function<void()> react) {
  auto pending = std::make_shared<std::function<void()>>(std::move(react));
  field.deliver = [pending](std::function<void()> apply) {
    if (!*pending) return apply();
    std::exchange(*pending, nullptr)();
  };
}

// Right after the next read of its value the field changes by change: the
// application acting between two of our reads.
inline void afterNextRead(sim::SimTextField& field, std::function<void()> change) {
  auto pending = std::make_shared<std::function<void()>>(std::move(change));
  field.node().reader(Attribute::value, [&field, pending] {
    platform::AXResult now{platform::kAXErrorSuccess, field.value};
    if (*pending) std::exchange(*pending, nullptr)();
    return now;
  });
}

// A Quill editor of a web page: its string for a range comes from the text
// it shows (without line feeds, and nothing while blank whatever its raw
// value), and the first input into a blank one replaces the placeholder.
inline void makeQuill(sim::SimTextField& field, bool blank) {
  field.classes = blank ? std::vector<std::u16string>{u"ql-editor", u"ql-blank"}
                        : std::vector<std::u16string>{u"ql-editor"};
  auto isBlank = [&field] { return std::ranges::find(*field.classes, u"ql-blank") != field.classes->end(); };
  field.node().rangeReader(RangeAttribute::stringForRange, [&field, isBlank](base::Range range) {
    Text shown;
    if (!isBlank()) std::ranges::copy_if(field.value, std::back_inserter(shown), [](char16_t c) { return c != u'\n'; });
    auto start = std::clamp<std::int64_t>(range.location, 0, static_cast<std::int64_t>(shown.size()));
    auto length = std::clamp<std::int64_t>(range.length, 0, static_cast<std::int64_t>(shown.size()) - start);
    return platform::AXResult{platform::kAXErrorSuccess,
                              shown.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length))};
  });
  field.deliver = [&field, isBlank](std::function<void()> apply) {
    if (isBlank()) {
      field.setValue(u"");
      field.classes = std::vector<std::u16string>{u"ql-editor"};
    }
    apply();
  };
}

// One desktop with its session; a fixture derives from it, a table row
// makes its own.
struct InsertionScenario {
  // The focused field of the front application (pid 100 unless said)
  // holding value, the caret at caret, the user's clipboard in place.
  sim::SimTextField& prepare(Text value, std::int64_t caret, std::u16string role = u"AXTextField",
                             base::Pid pid = 100,
                             platform::ApplicationTraits application = {"com.example.Notes"}) {
    sim::SimTextField& field = h.focusedField(std::move(role), pid, std::move(application));
    field.value = std::move(value);
    field.selection = {caret, 0};
    h.desk.pasteboard.externalWrite(userClipboard());
    return field;
  }
  sim::SimApplication& app(base::Pid pid = 100) { return *h.desk.application(pid); }
  sim::SimWindow& window(base::Pid pid = 100) { return *app(pid).windows().front(); }

  // Captures the focused field; its token becomes the one "insert" presents.
  void capture() { token = h.captureToken(); }

  // Sends "insert" with the token (extra keys may add "submit" or replace
  // "target"); the lines written at once.
  std::vector<Json> insert(const Text& text, const Json& extra = Json::object(), const std::string& id = "i") {
    Json command = {{"id", id}, {"method", "insert"}, {"text", base::toUtf8(text)}, {"target", token}};
    command.update(extra);
    return h.sendJson(command);
  }
  // The reply to an insert, once the verification has had all its time.
  Json inserted(const Text& text, const Json& extra = Json::object()) {
    std::vector<Json> lines = insert(text, extra);
    append(lines, h.advance(1.5));
    return replyTo(lines, "i");
  }
  Json cancel() { return replyTo(h.send(R"({"id":"x","method":"cancel"})"), "x"); }
  // Sends "configure" with these settings; true when it was accepted.
  bool configure(Json settings) {
    settings["id"] = "cf";
    settings["method"] = "configure";
    return replyTo(h.sendJson(settings), "cf")["ok"] == true;
  }

  // Every item and type the user had, and nothing else.
  void expectUserClipboard() { EXPECT_EQ(h.desk.pasteboard.items(), userClipboard()); }
  // Nothing happened to the field, the clipboard or the keyboard.
  void expectUntouched(const sim::SimTextField& field, const Text& value) {
    EXPECT_EQ(field.value, value);
    EXPECT_TRUE(h.desk.keyboard.posted.empty());
    expectUserClipboard();
  }

  // The check that refused, or nothing for a success.
  static std::string check(const Json& reply) {
    return reply.contains("detail") ? reply["detail"].value("check", "") : "";
  }

  SessionHarness h;
  std::string token;
};

class InsertionTest : public testing::Test, public InsertionScenario {};

// The ways the system refuses the keys the session sends: sending is not
// allowed at all, or every key sent is refused.
struct KeyDenial {
  const char* name;
  void (*deny)(sim::SimKeyboard&);
};
inline constexpr KeyDenial keyDenials[] = {
    {"sending not allowed", [](sim::SimKeyboard& k) { k.postAllowed = false; }},
    {"keys refused", [](sim::SimKeyboard& k) { k.keysFail = true; }},
};

}  // namespace nativetest
