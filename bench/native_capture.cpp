// What one capture of the insertion target costs against the simulated
// desktop: the time, and the accessibility calls it makes ("ax_calls"). The
// calls are the budget that carries over to a real desktop, where each is a
// round trip to the application; "real_desktop_ms" prices them at the 0.13 ms
// that one AT-SPI read costs on the test desktop. The focus retry is left
// out: its pauses would only measure the virtual clock.

#include <benchmark/benchmark.h>

#include "native/session/Session.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualLoop.h"

namespace {

using platform::Attribute;

constexpr double realReadMs = 0.13;

struct Scene {
  sim::VirtualLoop loop;
  sim::SimDesktop desk{loop};
  platform::Desktop desktop = desk.desktop();
  native::CapturedOutput output;
  native::Session session{desktop, output};
};

// A native application's single-line field.
void plainField(Scene& s) {
  sim::SimApplication& app = s.desk.addApplication({100, {"com.example.Notes"}});
  sim::SimTextField& field = app.addWindow(7, {{50, 60}, {800, 600}}).addTextField();
  field.setValue(u"Meeting notes for Thursday");
  app.focus(field);
  s.desk.activate(100);
}

// A rich-text editor on a page in a Chromium browser whose tree is already
// on: CSS classes, an identifier, and paragraphs with classes of their own.
void chromiumEditor(Scene& s) {
  sim::SimApplication& app = s.desk.addApplication({200, {"com.google.Chrome", platform::BrowserFamily::googleChrome}});
  app.manualAccessibility = true;
  app.enhancedUserInterface = true;
  sim::SimTextField& field = app.addWindow(9, {{0, 25}, {1440, 875}}).addTextField(u"AXTextArea");
  field.setValue(u"Hello team,\nthe draft is attached.\nThanks");
  field.classes = std::vector<std::u16string>{u"ProseMirror", u"editor", u"composer-body"};
  field.identifier = u"composer";
  field.description = u"Message body";
  platform::AXList paragraphs;
  for (int i = 0; i < 3; ++i) {
    auto paragraph = s.desk.makeNode(200);
    paragraph->set(Attribute::role, u"AXGroup");
    paragraph->set(Attribute::classList, platform::AXList{u"paragraph"});
    paragraphs.emplace_back(paragraph->element());
  }
  field.node().set(Attribute::children, std::move(paragraphs));
  app.focus(field);
  s.desk.activate(200);
}

void capture(benchmark::State& state, void (*world)(Scene&)) {
  Scene s;
  world(s);
  s.loop.runUntilIdle();
  std::size_t before = s.desk.accessibility.calls;
  for (auto _ : state) {
    auto captured = s.session.targets().capture();
    benchmark::DoNotOptimize(captured);
    if (!captured) {
      state.SkipWithError("the capture failed");
      return;
    }
  }
  double calls = static_cast<double>(s.desk.accessibility.calls - before) / static_cast<double>(state.iterations());
  state.counters["ax_calls"] = calls;
  state.counters["real_desktop_ms"] = calls * realReadMs;
}

BENCHMARK_CAPTURE(capture, plain_native_field, plainField);
BENCHMARK_CAPTURE(capture, chromium_editor, chromiumEditor);

}  // namespace

BENCHMARK_MAIN();
