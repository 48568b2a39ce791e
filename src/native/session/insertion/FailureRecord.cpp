/*
 * Builds the message for a failed insertion. An InsertionError fills the detail with its check and
 * with whichever of the observation, selection and late paste it holds; other errors get a fixed
 * check and only the application and role.
 */
#include "native/session/insertion/FailureRecord.h"

#include "native/protocol/SelectionDetail.h"

namespace native {

namespace {

// What a paste the target makes late would insert.
std::optional<std::string_view> latePasteName(const std::optional<platform::PasteFetch>& fetch) {
  // No recorded state and an already fetched paste both give no name, and the detail then has no
  // latePaste entry.
  if (!fetch || *fetch == platform::PasteFetch::fetched) return std::nullopt;
  return *fetch == platform::PasteFetch::kept ? "dictatedText" : "userClipboard";
}

}  // namespace

Message insertionFailure(const Error& error, const std::string& app, const std::string& role) {
  const auto* insertion = std::get_if<InsertionError>(&error);
  if (insertion == nullptr) {
    return Message{{"error", errorName(error)}, {"detail", {{"check", name(Check::other)}, {"app", app}, {"role", role}}}};
  }
  Message detail{{"check", name(insertion->check)}};
  if (const auto& observed = insertion->observed) {
    detail["valueReadable"] = observed->valueReadable;
    detail["valueChanged"] = observed->valueChanged;
    detail["containsText"] = observed->containsText;
    detail["lengthDelta"] = observed->lengthDelta;
    detail["waitedMs"] = observed->waitedMs;
  }
  if (insertion->selection) {
    Message selection = selectionDetail(*insertion->selection);
    // Merged flat into the detail, so a selection key equal to one already set replaces it; the
    // keys written below win in turn.
    for (const auto& [key, value] : selection.items()) detail[key] = value;
  }
  if (auto late = latePasteName(insertion->latePaste)) detail["latePaste"] = *late;
  detail["app"] = app;
  detail["role"] = role;
  return Message{{"error", name(insertion->failure)}, {"detail", std::move(detail)}};
}

}  // namespace native
