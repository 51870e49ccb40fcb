// Measures the optimised app at 640 x 960 beside an empty window. Start it with bench/run.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <thread>

#include "hosts/desktop/desktop.h"
#include "support/player.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Samples = std::vector<double>;

std::filesystem::path home() { return std::filesystem::path{BRIVANO_ASSETS}.parent_path(); }

double millisecondsFor(auto work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>{Clock::now() - start}.count();
}

double median(Samples samples) {
  std::ranges::sort(samples);
  return samples[samples.size() / 2];
}

double residentMegabytes(pid_t process) {
  double pages = 0;
  std::ifstream{"/proc/" + std::to_string(process) + "/statm"} >> pages >> pages;
  return pages * getpagesize() / 1e6;
}

// Unlike resident memory, this leaves out the holes that the allocator keeps for reuse.
double allocatedMegabytes() {
  const auto heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
}

double processorSeconds(pid_t process) {
  clockid_t clock = 0;
  timespec used{};
  clock_getcpuclockid(process, &clock);
  clock_gettime(clock, &used);
  return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

// A program, from its launch until it has said that its first frame is drawn.
struct Launch {
  explicit Launch(const std::filesystem::path& program) {
    std::array<int, 2> ends{};
    if (pipe(ends.data()) != 0) std::abort();
    milliseconds = millisecondsFor([&] {
      process = fork();
      if (process == 0) {
        dup2(ends[1], STDOUT_FILENO);
        _exit(execl(program.c_str(), program.c_str(), "--just-run", nullptr));
      }
      close(ends[1]);
      if (char said = 0; read(ends[0], &said, 1) != 1) std::abort();
    });
    close(ends[0]);
  }

  ~Launch() {
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
  }

  pid_t process = 0;
  double milliseconds = 0;
};

// The real program's loop, with the one line of output that it would never print.
void justRun() {
  desktop::Desktop desktop{home()};
  desktop.step();
  std::puts("first frame");
  std::fflush(stdout);
  while (desktop.isOpen()) {
    desktop.waitForNextFrame();
    desktop.step();
  }
}

void measureLaunch(const std::filesystem::path& self) {
  const auto emptyWindow = self.parent_path() / "empty_window";
  Samples ours;
  Samples theirs;
  for (int i = 0; i < 15; ++i) {
    theirs.push_back(Launch{emptyWindow}.milliseconds);
    ours.push_back(Launch{self}.milliseconds);
  }
  std::printf("launch to first frame      %.2f x the empty window (%.0f and %.0f ms); goal 1.25\n",
              median(ours) / median(theirs), median(ours), median(theirs));

  const Launch empty{emptyWindow};
  const Launch app{self};
  std::this_thread::sleep_for(2s);
  std::printf("memory at the menu         %+.1f MB over the empty window's %.0f; goal 20\n",
              residentMegabytes(app.process) - residentMegabytes(empty.process),
              residentMegabytes(empty.process));

  const double before = processorSeconds(app.process);
  std::this_thread::sleep_for(5s);
  std::printf("processor while idle       %.2f %% of a core; goal 2\n",
              (processorSeconds(app.process) - before) / 5 * 100);
}

// Answers how long the scene took to open, and then hurries through its first six seconds.
double visit(engine::Engine& engine, std::string_view scene) {
  const double opening = millisecondsFor([&] { engine.scenes.change(scene, 0ms); });
  for (int frame = 1; frame <= 60; ++frame) {
    engine.advance(100ms);
    if (frame % 20 == 0) engine.draw();
  }
  while (!engine.overlay.children().empty()) engine.overlay.children().back()->remove();
  return opening;
}

void measureVisits(engine::Engine& engine) {
  double resident = 0;
  double allocated = 0;
  for (std::size_t visits = 1; visits <= 200; ++visits) {
    const brivano::LessonPair& pair = brivano::tablet.at(visits % brivano::tablet.size());
    visit(engine, visits % 3 == 0 ? pair.escenad : pair.escena);
    if (visits != 10) continue;
    resident = residentMegabytes(getpid());
    allocated = allocatedMegabytes();
  }
  std::printf("growth, visits 10 to 200   %+.1f MB resident, %+.2f MB allocated; goal 2\n",
              residentMegabytes(getpid()) - resident, allocatedMegabytes() - allocated);

  Samples openings;
  for (int i = 0; i < 21; ++i) {
    visit(engine, brivano::menuScene);  // so that nothing of a lesson is still loaded
    openings.push_back(visit(engine, "scene7"));
  }
  std::printf("opening seven letters      %.1f ms (slowest %.1f); goal 16\n", median(openings),
              std::ranges::max(openings));
}

// Seven tiles leave one of the eight places empty, so one of these two holds a tile.
void measureTouch(desktop::Desktop& desktop) {
  constexpr engine::Point target{160, 380};
  for (const auto& [x, y] : {std::pair{78, 184}, std::pair{225, 183}}) {
    std::array<SDL_Event, 2> drag{};
    drag[0].button = {SDL_MOUSEBUTTONDOWN, 0, 0, 0, SDL_BUTTON_LEFT, 1, 1, 0, 2 * x, 2 * y};
    drag[1].motion = {SDL_MOUSEMOTION, 0, 0, 0, SDL_BUTTON_LMASK, 320, 760, 0, 0};
    for (SDL_Event& event : drag) SDL_PushEvent(&event);
  }
  int frames = 0;
  for (; frames < 100 && !desktop.engine().root.touchedAt(target); ++frames) desktop.step();
  std::printf("touch to moved tile        frame %d after it; goal 1\n", frames);
}

// Every frame of a seven-letter lesson on the fake host, from its cross-fade to its end.
void measureBusiestFrame() {
  constexpr std::size_t frames = 700;
  std::vector<Samples> byFrame(frames);
  for (int round = 0; round < 51; ++round) {
    support::Player child;
    child.engine.scenes.change("scene77", brivano::fadeOnward);
    child.lookAtLesson();
    for (std::size_t frame = 0; frame < frames; ++frame) {
      if (frame == 360) child.spellWord();
      byFrame[frame].push_back(millisecondsFor([&] {
        child.engine.advance(16667us);
        child.engine.draw();
      }));
    }
  }
  double busiest = 0;
  for (const Samples& samples : byFrame) busiest = std::max(busiest, median(samples));
  std::printf("busiest frame              %.1f microseconds; goal 20\n", busiest * 1000);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    justRun();
    return 0;
  }
  measureLaunch(argv[0]);
  desktop::Desktop desktop{home()};
  measureVisits(desktop.engine());
  measureTouch(desktop);
  measureBusiestFrame();
}
