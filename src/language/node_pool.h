#pragma once
// Blocks of one size kept for reuse: where Variables and property tables are
// allocated. A robot that receives radio messages, empties its queue and
// receives again, or that builds and clears records turn after turn, makes
// and frees the same small nodes over and over; taking their blocks from this
// list instead of the general allocator keeps such a turn from calling it at
// all once the list holds enough blocks.
//
// The list is per thread (a block freed on another thread joins that
// thread's list) and keeps at most kKept blocks, so the memory it holds idle
// is bounded. Memory budgets are not involved: a node is charged when it is
// constructed and released when it is destroyed, wherever its block comes
// from.

#include <cstddef>
#include <new>

namespace tw {

template <std::size_t Size>
class NodePool {
 public:
  static constexpr std::size_t kKept = 4096;

  // A class's operator new and delete: blocks of this size come from the
  // list, any other size (never expected) from the allocator.
  static void* AllocateFor(std::size_t size) { return size == Size ? Allocate() : ::operator new(size); }
  static void ReleaseFor(void* p, std::size_t size) noexcept {
    if (size == Size)
      Release(p);
    else
      ::operator delete(p);
  }

  static void* Allocate() {
    List& list = Free();
    if (list.head == nullptr) return ::operator new(Size);
    Block* b = list.head;
    list.head = b->next;
    --list.count;
    return b;
  }

  static void Release(void* p) noexcept {
    if (p == nullptr) return;
    List& list = Free();
    if (list.closed || list.count >= kKept) {
      ::operator delete(p);
      return;
    }
    Block* b = static_cast<Block*>(p);
    b->next = list.head;
    list.head = b;
    ++list.count;
  }

 private:
  static_assert(Size >= sizeof(void*), "a free block holds the link to the next");
  struct Block {
    Block* next;
  };
  struct List {
    Block* head = nullptr;
    std::size_t count = 0;
    // Set when the thread gives its list back: nodes destroyed later in the
    // thread's (or the process's) exit go straight to the allocator.
    bool closed = false;
    ~List() {
      closed = true;
      while (head != nullptr) {
        Block* b = head;
        head = b->next;
        ::operator delete(b);
      }
      count = 0;
    }
  };
  static List& Free() {
    thread_local List list;
    return list;
  }
};

// An allocator for containers that stay small: storage for up to kSmall
// elements comes in one block size from NodePool, more from the allocator.
// A property table's entries use it, so that a record built and cleared
// turn after turn (a radio message's frozen copy among them) reuses its
// storage too.
template <class T, std::size_t kSmall>
struct SmallBlockAllocator {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = SmallBlockAllocator<U, kSmall>;
  };
  SmallBlockAllocator() = default;
  template <class U>
  SmallBlockAllocator(const SmallBlockAllocator<U, kSmall>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n <= kSmall) return static_cast<T*>(NodePool<kSmall * sizeof(T)>::Allocate());
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n <= kSmall)
      NodePool<kSmall * sizeof(T)>::Release(p);
    else
      ::operator delete(p);
  }
  template <class U>
  bool operator==(const SmallBlockAllocator<U, kSmall>&) const noexcept {
    return true;
  }
};

}  // namespace tw
