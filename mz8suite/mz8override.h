// The override scope: a global set for one scope and put back as it was found, however the scope is left.
#pragma once

#include <type_traits>
#include <utility>

// GLOBAL for one scope: as it is, or set to VALUE when the scope is made, and put back to the
// value it had then when the scope ends, however it is left (a throw too). A scope handed on
// (returned) leaves the putting back to the one that takes it.
template <class T>
class OverrideScope {
 public:
  explicit OverrideScope(T& GLOBAL) : global_(GLOBAL), saved_(GLOBAL) {}
  OverrideScope(T& GLOBAL, std::type_identity_t<T> VALUE) : OverrideScope(GLOBAL) { GLOBAL = std::move(VALUE); }
  OverrideScope(OverrideScope&& OTHER) noexcept
      : global_(OTHER.global_), saved_(std::move(OTHER.saved_)), left_(std::exchange(OTHER.left_, true)) {}
  ~OverrideScope() { leave(); }
  OverrideScope(const OverrideScope&) = delete;
  OverrideScope& operator=(const OverrideScope&) = delete;
  OverrideScope& operator=(OverrideScope&&) = delete;
  // Puts the global back now, before the scope ends; the end then leaves it alone.
  void leave() {
    if (left_) return;
    global_ = saved_;
    left_ = true;
  }

 private:
  T& global_;
  T saved_;
  bool left_ = false;
};
