#pragma once
// Runs a piece of a test on a thread with a small stack. A walk over a
// variable that recursed once per level of nesting would overflow it on the
// deepest legal variable even in an optimised build, where the main thread's
// 8 MiB would hide the fault.

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <string>

namespace tw::testing {

inline constexpr std::size_t kSmallStackBytes = 256 * 1024;

inline void RunOnSmallStack(const std::function<void()>& body, std::size_t stack_bytes = kSmallStackBytes) {
  struct Call {
    const std::function<void()>* body;
    std::string error;
  } call{&body, {}};
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, stack_bytes), 0);
  pthread_t thread;
  const int created = pthread_create(
      &thread, &attr,
      [](void* p) -> void* {
        auto* c = static_cast<Call*>(p);
        try {
          (*c->body)();
        } catch (const std::exception& e) {
          c->error = e.what();
        } catch (...) {
          c->error = "unknown exception";
        }
        return nullptr;
      },
      &call);
  pthread_attr_destroy(&attr);
  ASSERT_EQ(created, 0);
  pthread_join(thread, nullptr);
  EXPECT_EQ(call.error, "");
}

}  // namespace tw::testing
