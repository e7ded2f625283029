// Timing helpers shared by the benchmark programs: best-of-N wall time.
#pragma once
#include <time.h>

#include <cstdio>

namespace qxbench {

inline double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// Runs fn `rounds` times and returns the fastest round in seconds.
template <class Fn>
double best(int rounds, Fn fn) {
  double bestTime = 1e30;
  for (int i = 0; i < rounds; i++) {
    double t0 = now();
    fn();
    double t = now() - t0;
    if (t < bestTime) bestTime = t;
  }
  return bestTime;
}

// Runs a and b alternately, `rounds` times each, and gives the fastest round
// of each: both then see the same machine load.
template <class A, class B>
void bestPair(int rounds, A a, B b, double& timeA, double& timeB) {
  timeA = timeB = 1e30;
  for (int i = 0; i < rounds; i++) {
    double t0 = now();
    a();
    double t1 = now();
    b();
    double t2 = now();
    if (t1 - t0 < timeA) timeA = t1 - t0;
    if (t2 - t1 < timeB) timeB = t2 - t1;
  }
}

inline void report(const char* what, double ours, double baseline, const char* baselineName) {
  std::printf("%-58s %9.3f ms   %-16s %9.3f ms   ratio %.2fx\n", what, ours * 1e3, baselineName, baseline * 1e3,
              ours / baseline);
}

}  // namespace qxbench
