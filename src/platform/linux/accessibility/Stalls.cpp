/*
 * Keeps, by bus name, the time until which an application is left alone and the slow seconds it
 * has gathered. Both a timeout and a spent budget end in record, whose deadline stalled then
 * checks against the same clock.
 */
#include "platform/linux/accessibility/Stalls.h"

#include <iterator>

namespace linuxdesktop {

namespace {

constexpr double kWindowSeconds = 1.0;

}  // namespace

void Stalls::record(const std::string& busName, double now) {
  // Applications that stalled once and were never asked again are swept out here.
  for (auto entry = until_.begin(); entry != until_.end();) {
    entry = entry->second <= now ? until_.erase(entry) : std::next(entry);
  }
  for (auto entry = slow_.begin(); entry != slow_.end();) {
    entry = now - entry->second.since >= kWindowSeconds ? slow_.erase(entry) : std::next(entry);
  }
  until_[busName] = now + quietSeconds_;
  slow_.erase(busName);
}

void Stalls::spent(const std::string& busName, double seconds, double now) {
  if (seconds < kSlowCallSeconds) return;
  auto [entry, added] = slow_.try_emplace(busName, Slowness{now, 0});
  Slowness& slowness = entry->second;
  // Calls of 0.2 s reported at 10.0, 10.2 and 10.4 reach 0.6 and exceed the budget; a third at
  // 11.0 would start again from 0.2.
  if (now - slowness.since >= kWindowSeconds) slowness = {now, 0};
  slowness.total += seconds;
  if (slowness.total >= kSlowBudgetSeconds) record(busName, now);
}

bool Stalls::stalled(const std::string& busName, double now) {
  auto found = until_.find(busName);
  if (found == until_.end()) return false;
  if (now < found->second) return true;
  until_.erase(found);
  return false;
}

}  // namespace linuxdesktop
