/*
 * Delivers text by borrowing the clipboard for one paste, or by a direct write or typing when it
 * cannot be borrowed. The clipboard is borrowed before the target is checked, so each refusal
 * after that has to give it back. On success the board stays in borrowed_ and blocks further
 * pastes until giveBack or end releases it. From pasteOrWrite a null board is also a success: the
 * text went in without the clipboard.
 */
#include "native/session/paste/Paste.h"

#include "base/unicode/Normalization.h"
#include "core/insertion/BrowserInsertionPolicy.h"
#include "native/session/fields/Applications.h"
#include "native/session/paste/PasteMenu.h"

namespace native {

using base::Text;
using platform::Attribute;
using platform::AXValue;
using platform::Element;

namespace {

// How long a field's late paste still gets the text: an application busy or
// stopped for longer has most likely dropped the paste, and the user's own
// next paste there must get the user's clipboard.
constexpr double fieldKeepSeconds = 60;

std::unexpected<Error> pasteRefusal(Failure failure, Check check) {
  return std::unexpected(Error(insertionError(failure, check)));
}

}  // namespace

Paste::Paste(platform::Accessibility& ax, platform::KeyInjector& injector, platform::Pasteboard& pasteboard,
             platform::MainLoop& loop, platform::Workspace& workspace, FieldReader& fields, TargetCapture& targets,
             Revalidation& revalidation, Typing& typing)
    : ax_(ax),
      injector_(injector),
      pasteboard_(pasteboard),
      loop_(loop),
      workspace_(workspace),
      fields_(fields),
      targets_(targets),
      revalidation_(revalidation),
      typing_(typing) {}

Result<Paste::Borrowed> Paste::begin(const Text& text, const CapturedTarget& target, const Element& element,
                                     bool requireMenuAcknowledgement, bool preferKeyboard) {
  // Once the clipboard is borrowed the target is looked up again by its token.
  const std::string token = target.token;
  // One paste at a time: borrowed_ holds a single board, and overwriting it would lose track of
  // one still to be restored.
  if (borrowed_) return pasteRefusal(Failure::targetChanged, Check::pasteBusy);
  if (!injector_.mayPost()) return std::unexpected(Error(Failure::permissionRequired));

  auto board = std::make_shared<TemporaryPasteboard>(pasteboard_, TemporaryPasteboard::sessionMaxBytes);
  // A failure here returns before borrowed_ is set, so there is nothing to give back. Its error is
  // the kind pasteOrWrite looks for when it considers another way.
  if (auto begun = board->begin(text, avoidClipboardHistory_); !begun) return std::unexpected(Error(begun.error()));
  borrowed_ = board;
  // Refusals from here on go through this: a plain return would leave borrowed_ set, and later
  // pastes would be refused as busy.
  auto refuse = [&](Error error) -> Result<Borrowed> {
    giveBack(board);
    return std::unexpected(std::move(error));
  };

  std::optional<Element> current = fields_.focused();
  const CapturedTarget* still = targets_.named(token);
  if (!current || !(*current == element) || !still) {
    return refuse(insertionError(Failure::targetChanged, Check::pasteFocus));
  }
  // The element is passed as the current one too, since the focus was just found equal to it.
  if (auto selection = revalidation_.validateSelection(*still, element, element, false); !selection) {
    return refuse(selection.error());
  }
  if (still->value) {
    std::optional<Text> now = fields_.value(element);
    if (!now || !base::canonicallyEqual(*now, *still->value)) {
      return refuse(insertionError(Failure::targetChanged, Check::pasteValue));
    }
  }
  // No limit for a terminal, 60 seconds for a field.
  std::optional<double> keepSeconds = still->terminal ? std::nullopt : std::optional<double>(fieldKeepSeconds);
  // A press that went unanswered may still paste: a second delivery could paste twice.
  if (!preferKeyboard && pressPasteItem(ax_, loop_, still->pid) != MenuPress::none) {
    // Accepted and unanswered presses both count as sent, and the returned board does not tell
    // which it was.
    board->sentTo(still->pid, keepSeconds);
    return board;
  }
  // Reached when no menu press went through or none was tried, so asking for both the menu's
  // acknowledgement and the keyboard ends in this refusal.
  if (requireMenuAcknowledgement) return refuse(Failure::unsupportedInput);
  if (!injector_.pressFor(still->pid, keys::code::v, keys::flag::anyCommand)) {
    return refuse(Failure::permissionRequired);
  }
  board->sentTo(still->pid, keepSeconds);
  return board;
}

Result<Paste::Borrowed> Paste::pasteOrWrite(const Text& text, const CapturedTarget& target, const Element& element,
                                            bool preferKeyboard) {
  // Copied before begin runs: the capture may be replaced meanwhile, and nothing below reads
  // target again.
  const std::string token = target.token;
  const base::Pid pid = target.pid;
  auto pasted = begin(text, target, element, false, preferKeyboard);
  if (pasted) return pasted;
  auto* clipboard = std::get_if<TemporaryPasteboard::Failure>(&pasted.error());
  // Only a clipboard failure that allows a direct write goes on. A refusal over focus or value is
  // returned as it is, so the text does not reach a changed target by another way.
  if (clipboard == nullptr || !TemporaryPasteboard::leavesClipboardForDirectWrite(*clipboard)) return pasted;

  // The clipboard is untouched: deliver the text another way.
  auto direct = core::BrowserInsertionPolicy::direct(traitsOf(workspace_, pid));
  if (direct == core::BrowserInsertionPolicy::DirectInsertion::accessibilityWrite) {
    if (targets_.canSetText() &&
        ax_.setAttributeValue(element, Attribute::selectedText, AXValue(text)) == platform::kAXErrorSuccess) {
      return nullptr;
    }
    return pasteRefusal(Failure::unsupportedInput, Check::clipboardTooLarge);
  }
  auto typed = typing_.type(text, token, element);
  if (typed) return nullptr;
  // Typing refuses a line break outside a Quill editor, for example. That is reported with the
  // clipboard check, while other typing errors keep their own reason.
  if (auto* failure = std::get_if<Failure>(&typed.error()); failure && *failure == Failure::unsupportedInput) {
    return pasteRefusal(Failure::unsupportedInput, Check::clipboardTooLarge);
  }
  return std::unexpected(typed.error());
}

void Paste::giveBack(const Borrowed& board) {
  // Restoring comes first because board may be a reference to borrowed_ itself, as in end, and is
  // then null after the reset. The comparison keeps an older board, given back late, from
  // releasing a newer paste.
  board->restore();
  if (borrowed_ == board) borrowed_.reset();
}

void Paste::end() {
  // The user's clipboard goes back before the platform prepares for exit, so that what is left
  // behind is not the borrowed text.
  if (borrowed_) giveBack(borrowed_);
  pasteboard_.prepareForExit();
}

}  // namespace native
