// Typing speed into a fresh GTK entry, against `xdotool type` with its
// default delay in the same run; every text is read back from the entry, so a
// lost or scrambled character shows. Needs the test desktop
// (tools/test-desktop.sh start, then eval its environment).
//
//   bench_desktop_typing [runs]

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/linux/keyboard/X11Keyboard.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"
#include "support/FieldsApp.h"
#include "support/Subprocess.h"

namespace {

// For each sample text, main lets the two typists take turns for the requested number of runs and
// prints the medians side by side. typeOurs sends the text through the one X11Keyboard that all
// runs share, typeXdotool through a child process. Both open their own entry before the clock
// starts and pass the start time to landed, which polls the entry and settles the run's time and
// exactness. The typists never overlap, because each returns only after its text has landed or the
// wait has ended.
struct Text {
  const char* name;
  std::string utf8;
};

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

const std::vector<Text>& texts() {
  static const std::vector<Text> all = {
      {"ascii", repeat("The quick brown fox jumps over the lazy dog, 1234567890 times! ", 5)},
      {"accented", repeat("Grüße aus Köln: café, naïve façade, «déjà vu», Œuvre. ", 4)},
      {"cyrillic", repeat("Съешь же ещё этих мягких французских булок, да выпей чаю. ", 4)},
      {"cjk",
       "日本語の文章を入力して速度を測ります。漢字と平仮名と片仮名が混ざった長い文です。"
       "東京都港区の会社で働く人々は毎朝電車に乗って通勤しています。今日は良い天気ですね。"},
  };
  return all;
}

struct Run {
  double seconds;  // until the entry holds the text
  bool exact;
  // Stays 0 for xdotool runs; only typeOurs fills it in.
  double posting = 0;  // spent in post(), on the main loop
};

// Waits until the entry holds the text: the time includes the application's own work.
Run landed(testsupport::FieldsApp& app, const std::string& text, double start, linuxdesktop::GlibMainLoop& loop) {
  for (;;) {
    // Compared before the time limit, so a text that is complete after more than 60 s still counts
    // as exact. A wrong character never matches and uses up the whole limit.
    if (app.get("entry") == text) return {loop.now() - start, true};
    if (loop.now() - start > 60) return {loop.now() - start, false};
    // The condition never holds, so this runs the main loop for about 1 ms between reads.
    loop.runUntil([] { return false; }, 0.001);
  }
}

Run typeOurs(linuxdesktop::X11Keyboard& keyboard, linuxdesktop::GlibMainLoop& loop, const Text& text) {
  testsupport::FieldsApp app("entry");
  if (!app.ready()) return {0, false};
  glong length = 0;
  // length receives UTF-16 units, not bytes; the buffer is GLib's and is freed once copied.
  gunichar2* units = g_utf8_to_utf16(text.utf8.data(), -1, nullptr, &length, nullptr);
  std::u16string utf16(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(length));
  g_free(units);
  double start = loop.now();
  for (std::size_t at = 0; at < utf16.size();) {
    std::size_t end = std::min(utf16.size(), at + 20);
    // Keeps a surrogate pair in one call: if the 20th unit is a high surrogate, the piece ends at
    // 19 and the pair opens the next. The 315 units of the ascii text go out in 16 calls, the last
    // with 15.
    if (end < utf16.size() && utf16[end - 1] >= 0xD800 && utf16[end - 1] <= 0xDBFF) --end;
    keyboard.type(utf16.substr(at, end - at));
    at = end;
  }
  double posted = loop.now() - start;
  Run run = landed(app, text.utf8, start, loop);
  run.posting = posted;
  return run;
}

Run typeXdotool(linuxdesktop::GlibMainLoop& loop, const Text& text) {
  testsupport::FieldsApp app("entry");
  if (!app.ready()) return {0, false};
  double start = loop.now();
  // The clock already runs, so process start-up counts. The "--" keeps the text from being read as
  // an option.
  testsupport::Subprocess xdotool({"/usr/bin/xdotool", "type", "--", text.utf8}, {"LANG=C.UTF-8"});
  xdotool.wait(std::chrono::minutes(5));
  return landed(app, text.utf8, start, loop);
}

// Needs at least one value; of an even count it takes the upper middle, the third of four.
double median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // Zero, negative or non-numeric input becomes one run, so the medians have a value.
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  linuxdesktop::GlibMainLoop loop;
  auto x11 = linuxdesktop::X11Connection::open();
  if (!x11) {
    std::fprintf(stderr, "no X display: start tools/test-desktop.sh and eval its environment\n");
    return 1;
  }
  linuxdesktop::X11Keyboard keyboard(x11.get(), loop, [] { return std::optional<base::Pid>(); });
  std::printf("%-9s %6s | %10s %10s %9s %5s | %10s %9s %5s | %6s\n", "text", "chars", "posting ms", "landed ms",
              "chars/s", "exact", "xdotool ms", "chars/s", "exact", "ratio");
  bool allExact = true;
  for (const Text& text : texts()) {
    std::vector<double> ours, posting, theirs;
    bool oursExact = true, theirsExact = true;
    for (int i = 0; i < runs; ++i) {
      Run mine = typeOurs(keyboard, loop, text);
      Run xdotool = typeXdotool(loop, text);
      ours.push_back(mine.seconds);
      posting.push_back(mine.posting);
      theirs.push_back(xdotool.seconds);
      oursExact = oursExact && mine.exact;
      theirsExact = theirsExact && xdotool.exact;
    }
    // Code points, not bytes, so accented and CJK rates are comparable.
    double characters = static_cast<double>(g_utf8_strlen(text.utf8.data(), -1));
    double mine = median(ours), xdotool = median(theirs);
    // A ratio above 1 means xdotool was slower: 1000 ms against 200 ms prints 5.0x.
    std::printf("%-9s %6.0f | %10.1f %10.1f %9.0f %5s | %10.1f %9.0f %5s | %5.1fx\n", text.name, characters,
                median(posting) * 1e3, mine * 1e3, characters / mine, oursExact ? "yes" : "NO", xdotool * 1e3,
                characters / xdotool, theirsExact ? "yes" : "NO", xdotool / mine);
    // An inexact xdotool run shows in the table but leaves the exit status alone.
    allExact = allExact && oursExact;
  }
  return allExact ? 0 : 2;
}
