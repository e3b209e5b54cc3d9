// Calls that fight: without the GIL, and stopped by Ctrl-C when long.
#pragma once

#include <pybind11/pybind11.h>

#include <chrono>
#include <future>
#include <stop_token>

namespace skarmix::python {

// Rounds from which a call made on Python's main thread watches for Ctrl-C.
inline constexpr long WatchedRounds = 1000;

bool OnMainThread();

// WORK(stop token) run without the GIL. Python runs signal handlers on its
// main thread only, between its own instructions: a long call from there
// fights on a thread of its own while this one looks for a signal every
// tenth of a second, and on KeyboardInterrupt (or any handler's exception)
// stops the fight, waits for it and raises. Short calls fight here, with no
// thread to start.
template <typename Work>
auto Fight(long rounds, Work work) -> decltype(work(std::stop_token{})) {
  if (rounds < WatchedRounds || !OnMainThread()) {
    pybind11::gil_scoped_release unlocked;
    return work(std::stop_token{});
  }
  std::stop_source stop;
  auto fought = std::async(std::launch::async, [&] { return work(stop.get_token()); });
  for (;;) {
    {
      pybind11::gil_scoped_release unlocked;
      if (fought.wait_for(std::chrono::milliseconds(100)) == std::future_status::ready) break;
    }
    if (PyErr_CheckSignals() != 0) {
      stop.request_stop();
      {
        pybind11::gil_scoped_release unlocked;
        fought.wait();
      }
      throw pybind11::error_already_set();
    }
  }
  return fought.get();
}

}  // namespace skarmix::python
