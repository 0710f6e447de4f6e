/*
 * Keeps a list of plug-in class records, each with its create function, and answers a plug-in
 * host's questions from it. Every successful registration ends in addEntry with the same record
 * stored in an 8-bit and a UTF-16 layout, so the info getters only copy out and convert nothing.
 * createInstance finds the entry by class id, makes the object and trades the factory's reference
 * for the one the caller's query obtained. Entries are only appended, so a class keeps its index
 * once it has been registered.
 */
#include "platform/vst3sdk/CPluginFactory.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <type_traits>

#include "platform/vst3sdk/StringConvert.h"

namespace vst {

namespace {

// Copies a fixed-size text field: up to its first 0 (at most size - 1 units), then zeros.
template <class Dest, class Src, size_t N, size_t M>
void copyField(Dest (&dest)[N], const Src (&src)[M]) {
  static_assert(N == M, "fields of the same size");
  size_t i = 0;
  // The bound leaves room for the terminator: with N = 4, the source "abcd" gives a, b, c and 0.
  for (; i + 1 < N && src[i] != 0; ++i)
    dest[i] = static_cast<Dest>(src[i]);
  for (; i < N; ++i)
    dest[i] = 0;
}

// A text field between the 8-bit and the UTF-16 class records: the same width copies,
// 8-bit text is widened byte by byte, UTF-16 narrowed by its low byte.
template <class Dest, class Src, size_t N>
void convertField(Dest (&dest)[N], const Src (&src)[N]) {
  size_t i = 0;
  for (; i + 1 < N && src[i] != 0; ++i) {
    // Narrowing loses information: 0x20AC becomes 0xAC. Widening goes through the unsigned type
    // because char may be signed: the byte 0xE9 must become 0x00E9, not 0xFFE9.
    if constexpr (sizeof(Src) > sizeof(Dest)) {
      dest[i] = static_cast<Dest>(src[i] & 0xFF);
    } else {
      dest[i] = static_cast<Dest>(static_cast<std::make_unsigned_t<Src>>(src[i]));
    }
  }
  for (; i < N; ++i)
    dest[i] = 0;
}

// One class record from another of either layout (PClassInfo2 and PClassInfoW differ only
// in the width of some texts). The destination was zeroed by the caller.
template <class To, class From>
void copyClassInfo(To& to, const From& from) {
  std::memcpy(to.cid, from.cid, 16);
  to.cardinality = from.cardinality;
  copyField(to.category, from.category);
  convertField(to.name, from.name);
  to.classFlags = from.classFlags;
  copyField(to.subCategories, from.subCategories);
  convertField(to.vendor, from.vendor);
  convertField(to.version, from.version);
  convertField(to.sdkVersion, from.sdkVersion);
}

}  // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info) {
  std::memset(&factoryInfo_, 0, sizeof factoryInfo_);
  copyField(factoryInfo_.vendor, info.vendor);
  copyField(factoryInfo_.url, info.url);
  copyField(factoryInfo_.email, info.email);
  factoryInfo_.flags = info.flags;
}

CPluginFactory::~CPluginFactory() = default;

bool CPluginFactory::isTypeOf(const char8* name, bool askBaseClass) const {
  return namesEqual(name, "CPluginFactory") || (askBaseClass && FObject::isTypeOf(name, true));
}

bool CPluginFactory::registerClass(const PClassInfo* info, CreateFunction create, void* context) {
  // A null create function is left for the PClassInfo2 overload to refuse.
  if (info == nullptr)
    return false;
  PClassInfo2 info2;
  // The short record supplies no flags, subcategories, vendor or versions; zeroing makes them 0
  // and empty texts instead of stack contents.
  std::memset(&info2, 0, sizeof info2);
  std::memcpy(info2.cid, info->cid, 16);
  info2.cardinality = info->cardinality;
  copyField(info2.category, info->category);
  copyField(info2.name, info->name);
  return registerClass(&info2, create, context);
}

bool CPluginFactory::registerClass(const PClassInfo2* info, CreateFunction create, void* context) {
  if (info == nullptr || create == nullptr)
    return false;
  ClassEntry e;
  std::memset(&e.info2, 0, sizeof e.info2);
  std::memset(&e.infoW, 0, sizeof e.infoW);
  copyClassInfo(e.info2, *info);
  // Converts from the copy just made, whose texts are already cut and terminated, so both layouts
  // end at the same character.
  copyClassInfo(e.infoW, e.info2);
  e.create = create;
  e.context = context;
  return addEntry(e);
}

bool CPluginFactory::registerClass(const PClassInfoW* info, CreateFunction create, void* context) {
  if (info == nullptr || create == nullptr)
    return false;
  ClassEntry e;
  std::memset(&e.info2, 0, sizeof e.info2);
  std::memset(&e.infoW, 0, sizeof e.infoW);
  // The wide record is filled first and kept unnarrowed; only the 8-bit copy derived from it loses
  // high bytes.
  copyClassInfo(e.infoW, *info);
  copyClassInfo(e.info2, e.infoW);
  e.create = create;
  e.context = context;
  return addEntry(e);
}

bool CPluginFactory::addEntry(const ClassEntry& entry) {
  // A class id may occur once. The first registration stays, and a repeat gets false, the same
  // answer as running out of memory.
  if (isClassRegistered(FUID::fromTUID(entry.info2.cid)))
    return false;
  try {
    classes_.push_back(entry);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CPluginFactory::isClassRegistered(const FUID& cid) const {
  for (const ClassEntry& e : classes_)
    if (FUID::equal(e.info2.cid, cid))
      return true;
  return false;
}

// Returns a pointer into the vector, so it must not be held across a registration, which may move
// the entries. Null for a negative index or one at or past the count.
const CPluginFactory::ClassEntry* CPluginFactory::entryAt(int32 index) const {
  if (index < 0 || index >= static_cast<int32>(classes_.size()))
    return nullptr;
  return &classes_[static_cast<size_t>(index)];
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID queriedIid, void** obj) noexcept {
  if (obj == nullptr)
    return kInvalidArgument;
  // The || stops at the first interface that answers; an id none of the three knows goes on to
  // FObject.
  if (answerQuery<IPluginFactory>(queriedIid, this, obj) ||
      answerQuery<IPluginFactory2>(queriedIid, this, obj) ||
      answerQuery<IPluginFactory3>(queriedIid, this, obj))
    return kResultOk;
  return FObject::queryInterface(queriedIid, obj);
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info) noexcept {
  if (info == nullptr)
    return kInvalidArgument;
  *info = factoryInfo_;
  return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses() noexcept {
  return static_cast<int32>(classes_.size());
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info) noexcept {
  const ClassEntry* e = entryAt(index);
  if (e == nullptr || info == nullptr)
    return kInvalidArgument;
  std::memcpy(info->cid, e->info2.cid, 16);
  info->cardinality = e->info2.cardinality;
  copyField(info->category, e->info2.category);
  copyField(info->name, e->info2.name);
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info) noexcept {
  const ClassEntry* e = entryAt(index);
  if (e == nullptr || info == nullptr)
    return kInvalidArgument;
  *info = e->info2;
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info) noexcept {
  const ClassEntry* e = entryAt(index);
  if (e == nullptr || info == nullptr)
    return kInvalidArgument;
  *info = e->infoW;
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid,
                                                  void** obj) noexcept {
  if (obj == nullptr)
    return kInvalidArgument;
  *obj = nullptr;
  if (cid == nullptr || iid == nullptr)
    return kInvalidArgument;
  const ClassEntry* entry = nullptr;
  // No break is needed: addEntry refuses duplicate ids, so at most one entry matches.
  for (const ClassEntry& e : classes_)
    if (FUID::equal(e.info2.cid, cid))
      entry = &e;
  if (entry == nullptr)
    return kNoInterface;

  // The create function and the instance are the plug-in's code: nothing they throw may
  // reach the host. An instance whose query threw loses the factory's reference. Debug builds
  // say on stderr what was swallowed.
  const auto reportSwallowed = []() noexcept {
#ifndef NDEBUG
    const char* detail = "not a std::exception";
    try {
      // Rethrows the exception being handled to learn its type, so this lambda may only be called
      // from inside a catch block; elsewhere a bare throw ends the process.
      throw;
    } catch (const std::exception& e) {
      detail = e.what();
    } catch (...) {
    }
    // detail may point into the exception object, which is still alive here because the caller's
    // catch block has not finished.
    std::fprintf(stderr, "velmora: createInstance swallowed an exception: %s\n", detail);
#endif
  };
  FUnknown* instance = nullptr;
  // instance is non-null only between a successful create and the hand-over below, so a throw from
  // create itself leaves nothing to release.
  const auto dropAfterThrow = [&]() noexcept {
    *obj = nullptr;
    try {
      if (instance != nullptr)
        instance->release();
    } catch (...) {
    }
  };
  try {
    instance = entry->create(entry->context);
    if (instance == nullptr)
      return kNoInterface;
    const tresult result = instance->queryInterface(iid, obj);
    FUnknown* const made = instance;
    // Cleared before the release so that, if release throws, dropAfterThrow does not release the
    // same object again.
    instance = nullptr;
    made->release();  // the caller keeps the reference the query added, if any
    // Success without a pointer counts as failure, and whatever code the query gave, the host sees
    // kNoInterface with *obj null.
    if (result != kResultOk || *obj == nullptr) {
      *obj = nullptr;
      return kNoInterface;
    }
    return kResultOk;
  } catch (const std::bad_alloc&) {
    reportSwallowed();
    dropAfterThrow();
    return kOutOfMemory;
  } catch (...) {
    reportSwallowed();
    dropAfterThrow();
    return kInternalError;
  }
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* context) noexcept {
  // Replaces the context held before; the result is kResultOk even for null.
  hostContext_ = IPtr<FUnknown>::share(context);
  return kResultOk;
}

}  // namespace vst
