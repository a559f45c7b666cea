// Works on every processor it can get, in many threads, and ignores the signal of its bound on
// processor time: the tests run it through their bounding script, whose hard bound must end it.
// Many threads, so that it comes to that bound soon also on a loaded machine, where one thread of
// low priority gets a small share of a processor.
#include <csignal>
#include <thread>
#include <vector>

int main() {
  std::signal(SIGXCPU, SIG_IGN);
  std::vector<std::thread> workers;
  for (int i = 0; i < 32; ++i)
    workers.emplace_back([] {
      for (volatile unsigned long n = 0;;) n = n + 1;
    });
  for (std::thread& w : workers) w.join();
}
