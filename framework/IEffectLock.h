#pragma once

#include "framework/IEffectBase.h"

// Holds the plug-in lock for a scope; released on every exit, exceptions included. Not on the
// audio thread, which only tries the lock.
class IEffectLock {
public:
  explicit IEffectLock(const IEffectBase& effect) : effect(effect) { effect.Lock(); }
  ~IEffectLock() { effect.Unlock(); }
  IEffectLock(const IEffectLock&) = delete;
  IEffectLock& operator=(const IEffectLock&) = delete;

private:
  const IEffectBase& effect;
};
