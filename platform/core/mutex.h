// Mutexes and process-wide objects.
//
// Mutex and RecursiveMutex are the standard ones under the platform's names; both meet
// the standard Lockable requirements, so std::lock_guard and std::scoped_lock work, and
// Mutex::Lock is the short guard:  Mutex::Lock lock(mutex);
//
// Single<T>() is the one object of type T for the whole process, created on first use
// (thread-safe, as a function-local static is). Use it for the registries and caches
// the design names; give each its own Mutex inside.
#pragma once

#include <mutex>

namespace quibo {

template <class M>
class LockGuard {
 public:
  explicit LockGuard(M& m) : m_(m) { m_.lock(); }
  ~LockGuard() { m_.unlock(); }
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;

 private:
  M& m_;
};

class Mutex : public std::mutex {
 public:
  using Lock = LockGuard<Mutex>;
  void Enter() { lock(); }
  void Leave() { unlock(); }
  bool TryEnter() { return try_lock(); }
};

class RecursiveMutex : public std::recursive_mutex {
 public:
  using Lock = LockGuard<RecursiveMutex>;
  void Enter() { lock(); }
  void Leave() { unlock(); }
  bool TryEnter() { return try_lock(); }
};

template <class T>
T& Single() {
  static T object;
  return object;
}

} // namespace quibo
