// Handles of the Win32 layer.
//
// Every object the layer hands out (DC, bitmap, pen, brush, font, window,
// menu, file, icon, cursor) lives in one table and is named by an opaque
// handle that encodes its slot, a generation count and its kind. Lookup
// checks all three, so a handle that was deleted, never issued or names an
// object of another kind gives null instead of a dangling pointer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace w32 {

enum class Kind : uint8_t {
  None = 0,
  DC,
  Bitmap,
  Pen,
  Brush,
  Font,
  Window,
  Menu,
  File,
  Icon,
  Cursor,
};

// Base of every object behind a handle. The table owns it once added.
struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const Kind kind;
  bool stock = false;  // stock objects are never deleted
};

// Takes ownership of the object and returns its new handle, or null when the
// table is full or the object is null.
void* AddHandle(Object* object);

// The object behind a handle of the given kind, or null.
Object* LookupHandle(const void* handle, Kind kind);

// The kind of the object behind a handle, or Kind::None when it names none.
Kind HandleKind(const void* handle);

// Deletes the object and retires the handle. False when the handle names
// nothing. A stock object is left alone and true is returned.
bool RemoveHandle(const void* handle);

template <typename T>
T* Lookup(const void* handle, Kind kind) {
  return static_cast<T*>(LookupHandle(handle, kind));
}

// Number of live objects of a kind (stock objects excluded); for tests that
// check that nothing leaks.
int CountHandles(Kind kind);

// Live objects of every kind (stock objects excluded), and the slots the
// table has grown to, in use or free; it never shrinks.
int CountAllHandles();
size_t HandleSlots();

}  // namespace w32
