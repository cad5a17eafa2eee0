/*
 * Plays a league plan on a pool of threads that claim match indices from a shared atomic counter.
 * Each result goes into its own slot of a vector sized up front. The calling thread waits on a
 * condition variable, waking at least every 200 ms to report progress, until every match is done
 * or one throws. It then joins the workers and rethrows the first exception.
 */
#include "app/league_runner.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace tw {

std::vector<LeagueMatchResult> PlayLeague(const LeaguePlan& plan, int workers, const LeagueProgress& progress) {
  // Sized before any thread starts, so workers write distinct elements without locking.
  std::vector<LeagueMatchResult> results(static_cast<std::size_t>(plan.size()));
  std::atomic<std::int64_t> next{0};
  std::atomic<std::int64_t> done{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::exception_ptr failure;

  auto work = [&] {
    for (;;) {
      const std::int64_t index = next.fetch_add(1);
      if (index >= plan.size()) break;
      try {
        results[static_cast<std::size_t>(index)] = PlayLeagueMatch(plan.Job(index));
      } catch (...) {
        // The first failure ends the league; the others stop taking matches.
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        // Moving the counter to the end makes every other worker's next fetch_add land past the
        // plan, so each finishes its match in hand and stops.
        next = plan.size();
      }
      done.fetch_add(1);
    }
    // Notifying under the mutex keeps the waiting thread from missing the signal between testing
    // its condition and going back to sleep.
    std::lock_guard lock(mutex);
    finished.notify_all();
  };

  std::vector<std::thread> threads;
  for (int i = 0; i < std::max(1, workers); ++i) threads.emplace_back(work);
  {
    std::unique_lock lock(mutex);
    while (done.load() < plan.size() && !failure) {
      finished.wait_for(lock, std::chrono::milliseconds(200));
      if (progress) {
        // The callback runs without the lock, so a slow callback does not hold up a worker
        // recording a failure.
        lock.unlock();
        progress(done.load());
        lock.lock();
      }
    }
  }
  for (std::thread& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
  // A last call reports the final count, which the loop may have exited before reporting.
  if (progress) progress(done.load());
  return results;
}

}  // namespace tw
