#include "platform/linux/clipboard/Reader.h"

#include <X11/Xatom.h>

#include "platform/linux/clipboard/HiddenWindow.h"

namespace linuxdesktop::clipboard {

namespace {

// Bounds what a hostile owner can make us ask the server about.
constexpr std::size_t kMaxTargets = 1024;

}  // namespace

SelectionReader::SelectionReader(X11Connection& x11, EventWait& wait)
    : x11_(x11), wait_(wait), property_(x11.atom("VELIMAR_SELECTION")) {}

std::optional<PropertyValue> SelectionReader::convert(Atom selection, Atom target, Patience patience,
                                                      const std::optional<PropertyValue>& parameter) {
  // One conversion at a time: a handler that reads the clipboard while we
  // wait gets nothing rather than a muddle of two transfers.
  if (active_ || !x11_.alive()) return std::nullopt;
  ::Window window = createHiddenWindow(x11_);
  if (parameter) {
    writeProperty(x11_, window, property_, parameter->type, parameter->format, parameter->bytes);
  }
  active_ = std::make_unique<Incoming>(x11_, window, target, property_);
  XConvertSelection(x11_.display(), selection, target, property_, window, CurrentTime);
  wait_.until([&] { return active_->finished(); }, patience);
  std::optional<PropertyValue> value = active_->take();
  active_.reset();
  if (x11_.alive()) XDestroyWindow(x11_.display(), window);
  return value;
}

std::optional<std::vector<std::string>> SelectionReader::targets(Atom selection, Patience patience) {
  std::optional<PropertyValue> value = convert(selection, x11_.atom("TARGETS"), patience);
  // Owners label the list ATOM, a few TARGETS.
  if (!value || value->format != 32 || (value->type != XA_ATOM && value->type != x11_.atom("TARGETS"))) {
    return std::nullopt;
  }
  std::vector<Atom> atoms;
  for (unsigned long atom : wordsOf(value->bytes)) {
    if (atom != None && atoms.size() < kMaxTargets) atoms.push_back(atom);
  }
  std::vector<char*> names(atoms.size(), nullptr);
  Status status = 0;
  int error = x11_.trapReplyErrors([&] {
    status =
        atoms.empty() ? 1 : XGetAtomNames(x11_.display(), atoms.data(), static_cast<int>(atoms.size()), names.data());
  });
  std::optional<std::vector<std::string>> result;
  if (error == 0 && status != 0) result.emplace();
  for (char* name : names) {
    if (name == nullptr) continue;
    if (result) result->emplace_back(name);
    XFree(name);
  }
  return result;
}

bool SelectionReader::handle(const XEvent& event) { return active_ && active_->handle(event); }

}  // namespace linuxdesktop::clipboard
