// Any bytes on standard input, in any order, with virtual time passing
// between lines and key events from the user among them, against a desktop
// with a focused field and a clipboard holding the user's content.
//
// A line "$key TYPE CODE FLAGS REPEAT" is a key event for the tap instead of
// input; "$T" in a line stands for the current capture token, so that the
// insertion paths are reached.
//
// What must hold: every line written is compact JSON with its keys in order, every
// command is answered exactly once once all timers ran, and the user's
// clipboard is back, unborrowed.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include <simdjson.h>

#include "native/session/Session.h"
#include "native/protocol/LineReader.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualLoop.h"

namespace {

void check(bool holds, const char* what, const std::string& context = {}) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s %s\n", what, context.c_str());
  std::abort();
}

struct Scenario {
  Scenario() : desk(loop), desktop(desk.desktop()), session(desktop, output) {
    sim::SimApplication& app = desk.addApplication({100, {"com.google.Chrome", platform::BrowserFamily::googleChrome}});
    app.manualAccessibility = false;
    app.addPasteMenu();
    // Small windows: a screenshot paints and encodes every pixel, which
    // under the fuzzer's instrumentation would cost more than all the rest.
    sim::SimWindow& window = app.addWindow(7, {{40, 40}, {64, 48}});
    sim::SimTextField& field = window.addTextField(u"AXTextArea");
    field.setValue(u"Dear team, \u00e9t\u00e9 \U0001F600");
    field.classes = std::vector<std::u16string>{u"ql-editor"};
    app.focus(field);
    sim::SimApplication& other = desk.addApplication({200, {}});
    other.addWindow(9, {{0, 0}, {48, 32}}).addTextField();
    desk.activate(100);
    platform::PasteboardItemData item;
    item.setString("the user's words", std::string(sim::SimPasteboard::textType));
    item.setData({0x89, 'P', 'N', 'G'}, "image/png");
    desk.pasteboard.externalWrite({item});
    userClipboard = desk.pasteboard.items();
    loop.runUntilIdle();
  }

  sim::VirtualLoop loop;
  sim::SimDesktop desk;
  platform::Desktop desktop;
  native::CapturedOutput output;
  native::Session session;
  std::vector<platform::PasteboardItemData> userClipboard;
};

// Keys in ascending byte order in every object, at every level.
bool keysInOrder(simdjson::dom::element value) {
  simdjson::dom::object object;
  simdjson::dom::array array;
  if (!value.get_object().get(object)) {
    std::string_view previous;
    bool first = true;
    for (auto [key, element] : object) {
      if (!first && !(previous < key)) return false;
      first = false;
      previous = key;
      if (!keysInOrder(element)) return false;
    }
  } else if (!value.get_array().get(array)) {
    for (simdjson::dom::element element : array)
      if (!keysInOrder(element)) return false;
  }
  return true;
}

// Every line: a JSON object (so UTF-8 too), compact, with its keys in order.
void checkLines(native::CapturedOutput& output, std::map<std::string, int>& replies) {
  static simdjson::dom::parser parser;
  for (const std::string& line : output.take()) {
    simdjson::dom::element root;
    simdjson::dom::object object;
    check(!parser.parse(line).get(root) && !root.get_object().get(object), "output line is not a JSON object", line);
    std::string compact(line.size(), '\0');
    std::size_t compactSize = 0;
    check(!simdjson::minify(line.data(), line.size(), compact.data(), compactSize) && compactSize == line.size(),
          "output line is not compact", line);
    check(keysInOrder(root), "output line's keys are not in order", line);
    std::string_view id;
    if (!object["id"].get_string().get(id)) ++replies[std::string(id)];
  }
}

void keyEvent(Scenario& s, std::string_view line) {
  unsigned type = 0, repeat = 0;
  long long code = 0;
  unsigned long long flags = 0;
  std::string text(line);
  if (std::sscanf(text.c_str(), "$key %u %lld %llu %u", &type, &code, &flags, &repeat) < 3) return;
  // The event types of the corpus: 10 key down, 11 key up, 12 modifiers, and
  // 0xFFFFFFFE and 0xFFFFFFFF the tap lost.
  if (type >= 0xFFFFFFFE) return s.desk.keyboard.loseTap();
  using Kind = keys::KeyEvent::Kind;
  s.desk.keyboard.feed(type == 10 ? Kind::down : type == 11 ? Kind::up : Kind::flags, code, flags, repeat != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Scenario s;
  std::map<std::string, int> commands, replies;
  native::LineReader reader(
      s.output, s.loop,
      [&](const native::Command& command) {
        ++commands[command.id];
        s.session.handle(command);
      },
      [] {});
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    std::size_t end = input.find('\n');
    std::string line(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    if (line.starts_with("$key ")) {
      keyEvent(s, line);
    } else {
      for (std::size_t at = line.find("$T"); at != std::string::npos; at = line.find("$T", at + 1)) {
        const native::CapturedTarget* target = s.session.targets().current();
        line.replace(at, 2, target ? target->token : "none");
      }
      reader.consume(line + "\n");
    }
    s.loop.advance(static_cast<double>(line.size() % 8) * 0.03);
    checkLines(s.output, replies);
  }
  reader.finish();
  s.loop.advance(30);  // every timer of every kind has run
  checkLines(s.output, replies);
  for (const auto& [id, count] : commands) {
    check(replies[id] == count, "a command was not answered exactly once", id);
  }
  check(!s.session.paste().borrowed(), "the clipboard is still borrowed");
  check(s.desk.pasteboard.items() == s.userClipboard, "the user's clipboard did not come back");
  return 0;
}
