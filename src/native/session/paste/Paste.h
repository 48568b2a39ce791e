#pragma once
// Pasting through a borrowed clipboard: by the application's Paste menu item
// or by the paste chord posted to its process; and, when the clipboard cannot
// be borrowed, writing or typing the text directly. Once a paste is sent, the
// clipboard keeps the text for the target's process after it is given back,
// so that a paste the application makes late still gets the text: for a
// while in a field, and in a terminal until it has had it (a terminal that
// got the user's clipboard instead would run it).

#include <memory>

#include "native/clipboard/TemporaryPasteboard.h"
#include "native/session/Failure.h"
#include "native/session/capture/TargetCapture.h"
#include "native/session/insertion/Revalidation.h"
#include "native/session/insertion/Typing.h"
#include "platform/KeyInjector.h"
#include "platform/MainLoop.h"
#include "platform/Pasteboard.h"

namespace native {

class Paste {
 public:
  Paste(platform::Accessibility& ax, platform::KeyInjector& injector, platform::Pasteboard& pasteboard,
        platform::MainLoop& loop, platform::Workspace& workspace, FieldReader& fields, TargetCapture& targets,
        Revalidation& revalidation, Typing& typing);
  Paste(const Paste&) = delete;
  Paste& operator=(const Paste&) = delete;

  using Borrowed = std::shared_ptr<TemporaryPasteboard>;
  // Pastes text into element, the target's field; the clipboard stays
  // borrowed until it is given back. A terminal (requireMenuAcknowledgement)
  // takes only a paste its menu accepted.
  Result<Borrowed> begin(const base::Text& text, const CapturedTarget& target, const platform::Element& element,
                         bool requireMenuAcknowledgement, bool preferKeyboard);
  // A paste, or, when the clipboard could not be borrowed, the text written
  // or typed directly: then nothing is borrowed (null).
  Result<Borrowed> pasteOrWrite(const base::Text& text, const CapturedTarget& target,
                                const platform::Element& element, bool preferKeyboard);

  // The clipboard borrowed for a paste not yet finished; null when none is.
  const Borrowed& borrowed() const { return borrowed_; }
  // Puts the user's clipboard back from board, which is then no longer borrowed.
  void giveBack(const Borrowed& board);
  // The orderly end: gives back a borrowed clipboard, and leaves the
  // platform's clipboard ready for the process to exit.
  void end();

  // Whether the text is kept out of clipboard managers' history.
  void setAvoidClipboardHistory(bool avoid) { avoidClipboardHistory_ = avoid; }

 private:
  platform::Accessibility& ax_;
  platform::KeyInjector& injector_;
  platform::Pasteboard& pasteboard_;
  platform::MainLoop& loop_;
  platform::Workspace& workspace_;
  FieldReader& fields_;
  TargetCapture& targets_;
  Revalidation& revalidation_;
  Typing& typing_;
  Borrowed borrowed_;
  bool avoidClipboardHistory_ = true;
};

}  // namespace native
