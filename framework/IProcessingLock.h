#pragma once

#include "framework/IEffectBase.h"

// Holds the plug-in lock and then the processing lock for a scope (that order everywhere, so two
// threads never wait for each other); released on every exit, exceptions included. Not on the
// audio thread, which only tries the processing lock (IEffectBase::BeginAudioBlock).
class IProcessingLock {
public:
  explicit IProcessingLock(const IEffectBase& effect) : effect(effect) {
    effect.Lock();
    effect.LockProcessing();
  }
  ~IProcessingLock() {
    effect.UnlockProcessing();
    effect.Unlock();
  }
  IProcessingLock(const IProcessingLock&) = delete;
  IProcessingLock& operator=(const IProcessingLock&) = delete;

private:
  const IEffectBase& effect;
};
