#pragma once

// How many graphics hosts exist in the process. The process-wide caches free their pictures and
// fonts at unload only when no host is left: a host still alive then (a program that exits
// without releasing its plug-ins while an editor thread draws) must never draw from freed memory,
// so its cached objects are left to the process instead.
class IEditorCount {
public:
  static void Add();
  static void Remove();
  static int Current();
};
