#pragma once
// The session on the simulated desktop, driven by command lines, with the
// lines it writes parsed back; virtual time moves only when a test says so.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "native/session/Session.h"
#include "native/protocol/Command.h"
#include "native/protocol/Output.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualLoop.h"

namespace nativetest {

using Json = nlohmann::json;

inline const platform::ApplicationTraits googleChrome{"com.google.Chrome", platform::BrowserFamily::googleChrome};

class SessionHarness {
 public:
  SessionHarness() : desk(loop), desktop(desk.desktop()), session(desktop, output) {}

  // Handles one command line (as the reader would decode it) and runs what
  // is due now; the lines written meanwhile.
  std::vector<Json> send(std::string_view line);
  std::vector<Json> sendJson(const Json& command) { return send(command.dump()); }
  // Moves virtual time on; the lines written meanwhile.
  std::vector<Json> advance(double seconds);
  // Lines written since the last look (by a tap event, say).
  std::vector<Json> written();

  // An application (pid 100, "com.example.Notes") in front, with a window
  // (number 7) whose text field has the focus.
  sim::SimTextField& focusedField(std::u16string role = u"AXTextField", base::Pid pid = 100,
                                  platform::ApplicationTraits application = {"com.example.Notes"});
  // The token of a successful capture.
  std::string captureToken();
  // The target the session holds, if any, and its token.
  const native::CapturedTarget* target() const { return session.targets().current(); }
  std::optional<std::string> heldToken() const;
  // Whether the session has the clipboard borrowed for a paste.
  bool clipboardBorrowed() const { return session.paste().borrowed() != nullptr; }

  sim::VirtualLoop loop;
  sim::SimDesktop desk;
  platform::Desktop desktop;
  native::CapturedOutput output;
  native::Session session;

 private:
  native::CommandDecoder decoder_;
};

// The one line whose "id" is id (fails the test when there is not exactly one).
Json replyTo(const std::vector<Json>& lines, const std::string& id);

}  // namespace nativetest
