/*
 * Keeps sway's bindings in step with a list of chords, and turns its binding events back into
 * indexes into that list. There are two connections because a subscribed one answers no requests:
 * commands_ makes and removes bindings, events_ hears them run. The text from command() joins the
 * two: it is bound with the chord, comes back in the event, and heard() compares it with the
 * wanted chords.
 */
#include "platform/wayland/sway/SwayShortcuts.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace waylanddesktop::sway {

std::string combination(const Chord& chord) {
  std::string out;
  for (auto [family, name] : {std::pair{&keys::control, "Ctrl"}, {&keys::shift, "Shift"}, {&keys::option, "Mod1"},
                               {&keys::command, "Mod4"}}) {
    // Either side's bit is enough: right Control and left Shift with F7 give Ctrl+Shift+F7. Bits
    // outside these four families add nothing.
    if (chord.modifiers & family->both()) out += std::string(name) + "+";
  }
  return out + chord.key;
}

std::unique_ptr<SwayShortcuts> SwayShortcuts::connect(const std::string& socket, GMainContext* context) {
  auto commands = SwayIpc::connect(socket);
  auto events = SwayIpc::connect(socket);
  if (!commands || !events || !commands->request(Request::getVersion)) return nullptr;
  // Another object of this process may bind too: each names its own commands.
  static std::atomic<std::uint64_t> made = 0;
  std::string tag = "velimar-" + std::to_string(getpid()) + "-" + std::to_string(++made);
  std::unique_ptr<SwayShortcuts> shortcuts(new SwayShortcuts(std::move(commands), std::move(events), std::move(tag)));
  // Moving the unique_ptr does not move the object, and the object owns events_, whose destructor
  // removes the source that calls this handler.
  SwayShortcuts* self = shortcuts.get();
  auto handler = [self](Event type, const std::optional<nlohmann::json>& event) {
    if (!event) {
      if (self->lost_) self->lost_();
    } else if (type == Event::binding) {
      self->heard(*event);
    }
  };
  bool subscribed = self->events_->subscribe({"binding"}, std::move(handler), context);
  return subscribed ? std::move(shortcuts) : nullptr;
}

SwayShortcuts::~SwayShortcuts() { unbind(); }

std::string SwayShortcuts::command(const Chord& chord, bool pressed) const {
  return "nop " + tag_ + "-" + combination(chord) + (pressed ? "-press" : "-release");
}

bool SwayShortcuts::bindOne(const Chord& chord) {
  std::string keys = combination(chord);
  bool made = commands_->run("bindsym --no-repeat " + keys + " " + command(chord, true)) &&
              commands_->run("bindsym --release " + keys + " " + command(chord, false));
  // Half made is made: the unbind takes both away.
  bound_.push_back(chord);
  return made;
}

void SwayShortcuts::unbindOne(const Chord& chord) {
  std::string keys = combination(chord);
  commands_->run("unbindsym --no-repeat " + keys);
  commands_->run("unbindsym --release " + keys);
}

bool SwayShortcuts::bind(const std::vector<Chord>& chords, Handler handler) {
  handler_ = std::move(handler);
  wanted_ = chords;
  // Going from F7, F8 to F8, F9, this unbinds F7 and leaves F8 alone; the loop below then binds
  // only F9.
  std::erase_if(bound_, [&](const Chord& chord) {
    bool unwanted = std::ranges::find(chords, chord) == chords.end();
    if (unwanted) unbindOne(chord);
    return unwanted;
  });
  for (const Chord& chord : chords) {
    if (std::ranges::find(bound_, chord) != bound_.end()) continue;
    if (!bindOne(chord)) {
      // Takes away the chords kept from the last bind too, and the refused one, which bindOne()
      // has already recorded.
      unbind();
      return false;
    }
  }
  return true;
}

void SwayShortcuts::unbind() {
  for (const Chord& chord : bound_) unbindOne(chord);
  bound_.clear();
  wanted_.clear();
}

void SwayShortcuts::heard(const nlohmann::json& event) {
  auto binding = event.find("binding");
  if (event.value("change", "") != "run" || binding == event.end() || !binding->is_object()) return;
  std::string ran = binding->value("command", "");
  for (std::size_t i = 0; i < wanted_.size(); ++i) {
    // The index is the chord's place in the latest list, even if it was bound under an earlier
    // one. A chord listed twice is reported under its first index.
    if (ran == command(wanted_[i], true)) return handler_(i, true);
    if (ran == command(wanted_[i], false)) return handler_(i, false);
  }
}

}  // namespace waylanddesktop::sway
