// Base of every implementation object: an atomic reference count that starts at 1
// (owned by the creator), identity for FUnknown, and a query by class name.
#pragma once

#include <atomic>

#include "platform/vst3sdk/FUnknown.h"

namespace vst {

class FObject : public FUnknown {
public:
  FObject() = default;
  FObject(const FObject&) = delete;
  FObject& operator=(const FObject&) = delete;
  virtual ~FObject() = default;

  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) override;
  uint32 PLUGIN_API addRef() override;
  uint32 PLUGIN_API release() override;  // deletes the object when the count reaches 0
  uint32 getRefCount() const { return refCount_.load(std::memory_order_relaxed); }
  // The object's identity as FUnknown (a subclass with more interfaces has several FUnknown bases).
  FUnknown* asUnknown() { return this; }

  // The class name, and whether this object is of the named class (or, if asked, of a base).
  // A subclass answers its own name and passes the question on to its base class.
  virtual const char8* className() const { return "FObject"; }
  virtual bool isTypeOf(const char8* name, bool askBaseClass = true) const;
  static bool namesEqual(const char8* a, const char8* b);

private:
  std::atomic<uint32> refCount_{1};
};

// For queryInterface overrides: if `queried` is I's ID, stores `iface`, adds a reference, answers true.
template <class I>
bool answerQuery(const TUID queried, I* iface, void** obj) {
  if (!FUID::equal(queried, I::iid))
    return false;
  iface->addRef();
  *obj = iface;
  return true;
}

}  // namespace vst

// A class that adds interfaces to an FObject-derived base must fill their FUnknown slots too.
#define VST_REFCOUNT_METHODS(Base)                       \
  ::vst::uint32 PLUGIN_API addRef() noexcept override {  \
    return Base::addRef();                               \
  }                                                      \
  ::vst::uint32 PLUGIN_API release() noexcept override { \
    return Base::release();                              \
  }
