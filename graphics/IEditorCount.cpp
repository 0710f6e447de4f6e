#include "graphics/IEditorCount.h"

#include <atomic>

namespace {

// Constant-initialised and trivially destroyed: valid during every static destructor.
std::atomic<int> liveEditors{0};

}  // namespace

void IEditorCount::Add() {
  liveEditors.fetch_add(1, std::memory_order_relaxed);
}

void IEditorCount::Remove() {
  liveEditors.fetch_sub(1, std::memory_order_acq_rel);
}

int IEditorCount::Current() {
  return liveEditors.load(std::memory_order_acquire);
}
