// "insert": the insertion's reply, and the failure record with what the
// session knew of the target before the insertion started.

#include "native/session/Session.h"
#include "native/session/fields/Applications.h"
#include "native/session/insertion/FailureRecord.h"

namespace native {

using platform::Attribute;
using platform::Element;

void Session::insertCommand(const Command& command) {
  if (!command.text || !command.target) return emit(failureReply(command.id, name(Failure::invalidCommand)));

  // The failure context, collected before the insertion starts.
  std::string app = "unknown";
  std::string role;
  std::optional<platform::AXError> roleReadResult;
  std::optional<bool> treeChanged;
  if (const CapturedTarget* target = targets_.named(*command.target)) {
    app = appName(desktop_.workspace, target->pid);
    if (target->destination) {
      role = base::toUtf8(target->destination->role);
    } else if (auto read = fields_.read<base::Text>(target->element, Attribute::role).value()) {
      role = base::toUtf8(*read);
    }
    roleReadResult = desktop_.accessibility.copyAttributeValue(target->element, Attribute::role).error;
    treeChanged = target->treeChanged;
  }
  auto fail = [this, id = command.id, app, role, roleReadResult, treeChanged](const Error& error) {
    Message record = insertionFailure(error, app, role);
    Message& detail = record["detail"];
    if (detail.is_object()) {
      if (roleReadResult) {
        detail["targetGone"] = *roleReadResult == platform::kAXErrorInvalidUIElement;
        detail["targetAXError"] = *roleReadResult;
      }
      if (treeChanged) detail["treeChanged"] = *treeChanged;
    }
    Message reply{{"id", id}, {"ok", false}};
    for (auto& [key, value] : record.items()) reply[key] = value;
    emit(reply);
  };
  auto completion = [this, id = command.id, fail](Result<core::InsertionReceipt> result, const Element& element) {
    if (!result) return fail(result.error());
    Message outcome{{"verification", core::text(*result)}};
    if (*result == core::InsertionReceipt::valueVerified) {
      std::optional<Element> now = fields_.focused();
      if (now && *now == element) {
        if (auto point = fields_.caretPoint(element)) {
          outcome["insertionPoint"] = Message{{"x", point->x}, {"y", point->y}};
        }
      }
    }
    emit(successReply(id, std::move(outcome)));
  };
  if (auto started = insertion_.insert(base::fromUtf8(*command.text), *command.target, command.submit.value_or(false),
                                       std::move(completion));
      !started) {
    fail(started.error());
  }
}

}  // namespace native
