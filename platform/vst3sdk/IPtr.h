// An owning pointer to a reference-counted interface: releases its reference when it goes.
#pragma once

#include <cstddef>
#include <utility>

#include "platform/vst3sdk/FUnknown.h"

namespace vst {

template <class T>
class IPtr {
public:
  IPtr() = default;
  IPtr(std::nullptr_t) {}
  // Takes over a reference the caller already owns (e.g. from createInstance or `new`).
  static IPtr adopt(T* p) { return IPtr(p); }
  // Adds a reference of its own (for borrowed pointers).
  static IPtr share(T* p) {
    if (p != nullptr)
      p->addRef();
    return IPtr(p);
  }

  IPtr(const IPtr& other) : p_(other.p_) {
    if (p_ != nullptr)
      p_->addRef();
  }
  IPtr(IPtr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  IPtr& operator=(IPtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~IPtr() { reset(); }

  void reset() {
    T* old = p_;
    p_ = nullptr;  // cleared first: the release may call back into the owner
    if (old != nullptr)
      old->release();
  }
  T* take() {  // hands the reference to the caller
    T* p = p_;
    p_ = nullptr;
    return p;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

private:
  explicit IPtr(T* p) : p_(p) {}
  T* p_ = nullptr;
};

// queryInterface as an owning pointer; null when `from` is null or does not offer I.
template <class I>
IPtr<I> queryPtr(FUnknown* from) {
  void* obj = nullptr;
  if (from == nullptr || from->queryInterface(I::iid, &obj) != kResultOk || obj == nullptr)
    return nullptr;
  return IPtr<I>::adopt(static_cast<I*>(obj));
}

}  // namespace vst
