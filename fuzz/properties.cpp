// Window properties as any X client may set them on its windows: the
// process id, the class, the GTK application id and the frame extents that
// name the frontmost application and place its windows, read from whatever
// type, format and bytes the client chose, as Xlib hands them over.
//
// The input: the format (its first byte: 8, 16, 32 or anything else), then
// the items as they travel on the wire (32-bit ones as 4 bytes each).
//
// What must hold: 32-bit items are read from 32-bit properties only and
// whole; a process id is a positive 31-bit number; the class is NUL-free and
// no longer than the bytes; the application's name goes into a reply line
// that is valid UTF-8 JSON.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <simdjson.h>

#include "native/protocol/Message.h"
#include "platform/shared/applications/ApplicationIdentity.h"
#include "platform/linux/windows/Ewmh.h"
#include "platform/shared/session/WindowProperty.h"

namespace {

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// Xlib's copy of the items: 32-bit ones widened to longs (sign-extended, as Xlib does), 16-bit ones as shorts.
std::vector<unsigned char> asXlibKeepsThem(int format, const std::uint8_t* data, std::size_t size, unsigned long& count) {
  std::vector<unsigned char> kept;
  if (format == 32) {
    count = size / 4;
    for (std::size_t i = 0; i < count; ++i) {
      std::int32_t item = 0;
      std::memcpy(&item, data + 4 * i, 4);
      long widened = item;
      const auto* bytes = reinterpret_cast<const unsigned char*>(&widened);
      kept.insert(kept.end(), bytes, bytes + sizeof widened);
    }
  } else if (format == 16) {
    count = size / 2;
    kept.assign(data, data + 2 * count);
  } else {
    count = size;
    kept.assign(data, data + size);
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  int format = data[0];
  unsigned long count = 0;
  std::vector<unsigned char> kept = asXlibKeepsThem(format, data + 1, size - 1, count);
  linuxdesktop::WindowProperty property =
      linuxdesktop::windowProperty(XA_CARDINAL, format, kept.empty() ? nullptr : kept.data(), count);

  std::vector<unsigned long> longs = linuxdesktop::longsOf(property);
  check(format == 32 || longs.empty(), "32-bit items read from a property of another format");
  check(format != 32 || longs.size() == count, "32-bit items lost or made up");
  if (auto pid = linuxdesktop::pidOf(longs)) check(*pid > 0, "a process id that is no process's");
  linuxdesktop::FrameExtents extents = linuxdesktop::frameExtentsOf(longs);
  if (longs.size() != extents.size()) check(extents == linuxdesktop::FrameExtents{}, "a frame from a partial list");

  linuxdesktop::WmClass wmClass = linuxdesktop::wmClassOf(property.bytes);
  check(wmClass.instance.find('\0') == std::string::npos && wmClass.className.find('\0') == std::string::npos,
        "a NUL inside a class");
  check(wmClass.instance.size() + wmClass.className.size() <= property.bytes.size(), "a class longer than its bytes");

  linuxdesktop::ApplicationClues clues{wmClass.className, property.bytes, property.bytes};
  std::string app = linuxdesktop::applicationTraits(clues).identifier.value_or("unknown");
  std::optional<std::string> line = native::serialise(native::Message{{"app", app}, {"event", "error"}});
  check(line && simdjson::validate_utf8(line->data(), line->size()), "the application's name broke the line");
  return 0;
}
