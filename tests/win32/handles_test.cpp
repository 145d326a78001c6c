/*
 * Exercises the handle table: objects go in through AddHandle, are found by handle and kind, and
 * are destroyed by RemoveHandle. Destructor counters and per-kind counts show when an object
 * really goes. The counts are compared with exact numbers, so a test must remove what it adds of a
 * counted kind.
 */
#include "win32/handles.h"

#include <gtest/gtest.h>

#include <vector>

#include "win32/win32.h"

namespace {

// Counts its own destruction in an int of the test, which must outlive the object. A null pointer
// turns the counting off.
struct Thing : w32::Object {
  explicit Thing(w32::Kind kind, int* deaths = nullptr) : Object(kind), deaths(deaths) {}
  ~Thing() override {
    if (deaths != nullptr) ++*deaths;
  }
  int* deaths;
};

TEST(HandlesTest, LookupChecksKindAndLife) {
  int deaths = 0;
  auto* pen = new Thing(w32::Kind::Pen, &deaths);
  void* h = w32::AddHandle(pen);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(w32::Lookup<Thing>(h, w32::Kind::Pen), pen);
  EXPECT_EQ(w32::Lookup<Thing>(h, w32::Kind::Brush), nullptr);
  EXPECT_EQ(w32::HandleKind(h), w32::Kind::Pen);
  EXPECT_EQ(w32::CountHandles(w32::Kind::Pen), 1);

  EXPECT_TRUE(w32::RemoveHandle(h));
  EXPECT_EQ(deaths, 1);
  // A second removal must fail without touching the deleted object.
  EXPECT_FALSE(w32::RemoveHandle(h));
  EXPECT_EQ(w32::LookupHandle(h, w32::Kind::Pen), nullptr);
  EXPECT_EQ(w32::HandleKind(h), w32::Kind::None);

  // The slot is reused, but the old handle still names nothing.
  void* again = w32::AddHandle(new Thing(w32::Kind::Pen));
  EXPECT_NE(again, h);
  EXPECT_EQ(w32::LookupHandle(h, w32::Kind::Pen), nullptr);
  EXPECT_NE(w32::LookupHandle(again, w32::Kind::Pen), nullptr);
  EXPECT_TRUE(w32::RemoveHandle(again));
  EXPECT_EQ(w32::CountHandles(w32::Kind::Pen), 0);
}

TEST(HandlesTest, HandlesThatWereNeverIssuedNameNothing) {
  // The live handle supplies real bits, so the forged values below differ from a valid one by a
  // single bit.
  void* live = w32::AddHandle(new Thing(w32::Kind::Brush));
  uintptr_t bits = reinterpret_cast<uintptr_t>(live);
  const void* forged[] = {nullptr, INVALID_HANDLE_VALUE, reinterpret_cast<void*>(1),
                          // a slot far beyond any issued
                          reinterpret_cast<void*>(bits + (uintptr_t(1) << (sizeof(void*) * 8 - 2))),
                          reinterpret_cast<void*>(bits ^ 0x20),  // another generation
                          reinterpret_cast<void*>(bits ^ 0x01),  // another kind
                          &bits};
  for (const void* h : forged) {
    EXPECT_EQ(w32::HandleKind(h), w32::Kind::None) << h;
    EXPECT_FALSE(w32::RemoveHandle(h)) << h;
  }
  EXPECT_EQ(w32::AddHandle(nullptr), nullptr);
  // Succeeds just if none of the forged removals hit the live object.
  EXPECT_TRUE(w32::RemoveHandle(live));
}

TEST(HandlesTest, StockObjectsStayAndAreNotCounted) {
  int deaths = 0;
  auto* stock = new Thing(w32::Kind::Font, &deaths);
  // Set before AddHandle, so the object is already stock when it enters the table.
  stock->stock = true;
  void* h = w32::AddHandle(stock);
  // Removal reports success yet destroys nothing: the counter stays 0 and the handle still
  // resolves.
  EXPECT_TRUE(w32::RemoveHandle(h));
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(w32::LookupHandle(h, w32::Kind::Font), stock);
  EXPECT_EQ(w32::CountHandles(w32::Kind::Font), 0);
}

// An object whose destructor releases the handles it owns, as a window
// releases its menu.
struct Owner : w32::Object {
  Owner() : Object(w32::Kind::Window) {}
  ~Owner() override {
    for (void* h : owned) w32::RemoveHandle(h);
  }
  std::vector<void*> owned;
};

TEST(HandlesTest, DestructorsMayReleaseOtherHandles) {
  auto* owner = new Owner;
  void* h = w32::AddHandle(owner);
  for (int k = 0; k < 100; ++k) owner->owned.push_back(w32::AddHandle(new Thing(w32::Kind::Menu)));
  // The destructor calls RemoveHandle 100 times while this outer call is still running, so the
  // table has to stand being changed in the middle of a removal.
  EXPECT_TRUE(w32::RemoveHandle(h));
  EXPECT_EQ(w32::CountHandles(w32::Kind::Menu), 0);
  EXPECT_EQ(w32::CountHandles(w32::Kind::Window), 0);
}

}  // namespace
