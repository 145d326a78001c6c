#include "win32/handles.h"

#include <memory>
#include <new>
#include <vector>

namespace w32 {
namespace {

// Handle layout: bits 0-4 kind, then the generation (32 bits where pointers
// are 64 bits wide, so a retired handle stays invalid for 2^32 reuses of its
// slot), then slot + 1. No handle is 0, and none is INVALID_HANDLE_VALUE
// (all bits set), since the slot count is bounded well below that.
constexpr uintptr_t kKindBits = 5;
constexpr uintptr_t kGenerationBits = sizeof(void*) >= 8 ? 32 : 8;
constexpr uintptr_t kSlotShift = kKindBits + kGenerationBits;
// Where pointers are 32 bits wide only 19 bits are left for slot + 1; a
// larger slot would be cut off and its handle would name another slot.
constexpr uintptr_t kSlotBits = sizeof(void*) * 8 - kSlotShift;
constexpr uintptr_t kMaxSlots = kSlotBits > 20 ? uintptr_t(1) << 20
                                               : (uintptr_t(1) << kSlotBits) - 1;
static_assert(((kMaxSlots << kSlotShift) >> kSlotShift) == kMaxSlots,
              "every slot + 1 fits in a handle");

struct Slot {
  std::unique_ptr<Object> object;
  uint32_t generation = 0;
};

struct Table {
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
};

// Built on first use: the program's static chart view makes DCs and bitmaps
// before main runs, so the table must not depend on static initialisation order.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

bool Decode(const void* handle, uint32_t* slot, uint32_t* generation, Kind* kind) {
  uintptr_t v = reinterpret_cast<uintptr_t>(handle);
  uintptr_t slotPlusOne = v >> kSlotShift;
  if (slotPlusOne == 0 || slotPlusOne > kMaxSlots) return false;
  *slot = static_cast<uint32_t>(slotPlusOne - 1);
  *generation = static_cast<uint32_t>((v >> kKindBits) & ((uintptr_t(1) << kGenerationBits) - 1));
  *kind = static_cast<Kind>(v & ((1u << kKindBits) - 1));
  return true;
}

Slot* Resolve(const void* handle) {
  uint32_t slot;
  uint32_t generation;
  Kind kind;
  if (!Decode(handle, &slot, &generation, &kind)) return nullptr;
  Table& t = TheTable();
  if (slot >= t.slots.size()) return nullptr;
  Slot& s = t.slots[slot];
  if (!s.object || s.generation != generation || s.object->kind != kind) return nullptr;
  return &s;
}

}  // namespace

void* AddHandle(Object* object) {
  if (object == nullptr) return nullptr;
  std::unique_ptr<Object> owned(object);
  Table& t = TheTable();
  uint32_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    if (t.slots.size() >= kMaxSlots) return nullptr;
    try {
      t.slots.emplace_back();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    slot = static_cast<uint32_t>(t.slots.size() - 1);
  }
  Slot& s = t.slots[slot];
  s.object = std::move(owned);
  uintptr_t v = (uintptr_t(slot) + 1) << kSlotShift;
  v |= uintptr_t(s.generation) << kKindBits;
  v |= uintptr_t(s.object->kind);
  return reinterpret_cast<void*>(v);
}

Object* LookupHandle(const void* handle, Kind kind) {
  Slot* s = Resolve(handle);
  if (s == nullptr || s->object->kind != kind) return nullptr;
  return s->object.get();
}

Kind HandleKind(const void* handle) {
  Slot* s = Resolve(handle);
  return s ? s->object->kind : Kind::None;
}

bool RemoveHandle(const void* handle) {
  Slot* s = Resolve(handle);
  if (s == nullptr) return false;
  if (s->object->stock) return true;
  // Retire the handle before the destructor runs, so that an object whose
  // destructor releases other handles never sees itself half-deleted.
  std::unique_ptr<Object> dying = std::move(s->object);
  s->generation =
      static_cast<uint32_t>((s->generation + 1) & ((uintptr_t(1) << kGenerationBits) - 1));
  Table& t = TheTable();
  try {
    t.free.push_back(static_cast<uint32_t>(s - t.slots.data()));
  } catch (const std::bad_alloc&) {
    // The slot is simply not reused.
  }
  dying.reset();
  return true;
}

int CountHandles(Kind kind) {
  int n = 0;
  for (const Slot& s : TheTable().slots) {
    if (s.object && s.object->kind == kind && !s.object->stock) ++n;
  }
  return n;
}

int CountAllHandles() {
  int n = 0;
  for (const Slot& s : TheTable().slots) {
    if (s.object && !s.object->stock) ++n;
  }
  return n;
}

size_t HandleSlots() { return TheTable().slots.size(); }

}  // namespace w32
