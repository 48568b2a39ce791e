#pragma once
// Owning handles for what libatspi hands back: objects, strings, errors.

#include <glib-object.h>

#include <memory>

namespace linuxdesktop {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// A reference of one's own to an object someone else holds.
template <class T>
GObjectPtr<T> retained(T* object) {
  return GObjectPtr<T>(static_cast<T*>(g_object_ref(object)));
}

struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<char, GFree>;
template <class T>
using GMemoryPtr = std::unique_ptr<T, GFree>;

// The error slot of one call: `if (GErrorSlot e; call(..., e.out()), e) ...`.
class GErrorSlot {
 public:
  GErrorSlot() = default;
  GErrorSlot(const GErrorSlot&) = delete;
  GErrorSlot& operator=(const GErrorSlot&) = delete;
  ~GErrorSlot() { g_clear_error(&error_); }
  GError** out() { return &error_; }
  explicit operator bool() const { return error_ != nullptr; }

 private:
  GError* error_ = nullptr;
};

}  // namespace linuxdesktop
