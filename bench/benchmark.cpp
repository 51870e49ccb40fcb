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
#include <string>
#include <thread>

#include "hosts/desktop/desktop.h"
#include "support/player.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Samples = std::vector<double>;

std::filesystem::path home() { return std::filesystem::path{BRIVANO_ASSETS}.parent_path(); }

// A file of the bake that cannot be read is named, as the program would name it.
desktop::Report report{[](std::string_view line) {
  std::fprintf(stderr, "brivano: %.*s\n", static_cast<int>(line.size()), line.data());
}};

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
  desktop::Desktop desktop{home(), report};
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

constexpr engine::Time frame = 16667us;

// Or every frame would end in a wait for the display, which hides how long its work took.
void dontWaitForTheDisplay() { SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0"); }

double frameMilliseconds(engine::Engine& engine) {
  return millisecondsFor([&] {
    engine.advance(frame);
    engine.draw();
  });
}

// Only the private memory: the libraries' code and the mapped asset files are left out.
double anonymousMegabytes() {
  std::ifstream status{"/proc/self/status"};
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("RssAnon:")) return std::stod(line.substr(8)) * 1024 / 1e6;
  }
  return 0;
}

// What a level button's release does, up to the frame that shows the lesson, and then the slowest
// of the frames that follow it for six seconds: the cross-fade, the tiles' flight and their
// landing, when the word picture is read.
struct Opening {
  double milliseconds = 0;
  double slowestAfter = 0;
};

Opening open(engine::Engine& engine, std::string_view scene) {
  Opening opening;
  opening.milliseconds = millisecondsFor([&] {
    engine.scenes.change(scene, brivano::fadeOnward);
    engine.advance(frame);
    engine.draw();
  });
  for (int i = 1; i < 360; ++i) {
    opening.slowestAfter = std::max(opening.slowestAfter, frameMilliseconds(engine));
  }
  return opening;
}

// Back to the menu, so that nothing of a lesson is still loaded, and past its cross-fade.
void returnToMenu(engine::Engine& engine) {
  engine.scenes.change(brivano::menuScene, brivano::fadeBack);
  for (int i = 0; i < 15; ++i) frameMilliseconds(engine);
  while (!engine.overlay.children().empty()) engine.overlay.children().back()->remove();
}

// Hurries through the first six seconds of a scene.
void visit(engine::Engine& engine, std::string_view scene) {
  engine.scenes.change(scene, 0ms);
  for (int step = 1; step <= 60; ++step) {
    engine.advance(100ms);
    if (step % 20 == 0) engine.draw();
  }
  while (!engine.overlay.children().empty()) engine.overlay.children().back()->remove();
}

void measureVisits(engine::Engine& engine) {
  double resident = 0;
  double allocated = 0;
  for (std::size_t visits = 1; visits <= 200; ++visits) {
    const brivano::LessonPair& pair = brivano::tablet.at(visits % brivano::tablet.size());
    visit(engine, visits % 3 == 0 ? pair.escenad : pair.escena);
    if (visits != 10) continue;
    resident = anonymousMegabytes();
    allocated = allocatedMegabytes();
  }
  std::printf("growth, visits 10 to 200   %+.1f MB private, %+.2f MB allocated; goal 2\n",
              anonymousMegabytes() - resident, allocatedMegabytes() - allocated);
}

// Every lesson of each length, at both levels.
void measureOpenings(engine::Engine& engine) {
  for (std::size_t letters = 3; letters <= 7; ++letters) {
    Samples openings;
    Samples slowestAfter;
    for (const brivano::LessonPair& pair : brivano::tablet) {
      if (pair.word.size() != letters) continue;
      for (const auto scene : {pair.escena, pair.escenad}) {
        returnToMenu(engine);
        const Opening opening = open(engine, scene);
        openings.push_back(opening.milliseconds);
        slowestAfter.push_back(opening.slowestAfter);
      }
    }
    std::printf("opening %zu letters          %.1f ms (slowest %.1f); goal 16\n", letters,
                median(openings), std::ranges::max(openings));
    std::printf("  its slowest frame after    %.1f ms (slowest %.1f); goal 16\n",
                median(slowestAfter), std::ranges::max(slowestAfter));
  }
}

// A fresh program at its menu: a press and a release on the nursery button, timed from the release
// to the frame that shows the lesson, and then the slowest of its frames for six seconds. It takes
// a frame each 60th of a second, where the program would rest while its screen is still.
void openFirstLesson() {
  dontWaitForTheDisplay();
  desktop::Desktop desktop{home(), report};
  for (int i = 0; i < 10 || desktop.engine().scenes.isChanging(); ++i) {
    std::this_thread::sleep_for(frame);
    desktop.step();
  }
  SDL_Event press{};
  SDL_Event release{};
  press.button = {SDL_MOUSEBUTTONDOWN, 0, 0, 0, SDL_BUTTON_LEFT, 1, 1, 0, 440, 170};
  release.button = {SDL_MOUSEBUTTONUP, 0, 0, 0, SDL_BUTTON_LEFT, 0, 1, 0, 440, 170};
  SDL_PushEvent(&press);
  desktop.step();
  std::this_thread::sleep_for(frame);
  SDL_PushEvent(&release);
  const double opening = millisecondsFor([&] { desktop.step(); });
  if (desktop.engine().stage.children().empty()) std::abort();
  double slowestAfter = 0;
  for (int i = 1; i < 360; ++i) {
    std::this_thread::sleep_for(frame);
    slowestAfter = std::max(slowestAfter, millisecondsFor([&] { desktop.step(); }));
  }
  std::printf("%f %f\n", opening, slowestAfter);
}

void measureFirstLessons(const std::filesystem::path& self) {
  Samples openings;
  double slowestAfter = 0;
  for (int i = 0; i < 9; ++i) {
    const std::string command = self.string() + " --first-lesson";
    const desktop::Owned<FILE, pclose> said{popen(command.c_str(), "r")};
    double opening = 0;
    double after = 0;
    if (!said || std::fscanf(said.get(), "%lf %lf", &opening, &after) != 2) std::abort();
    openings.push_back(opening);
    slowestAfter = std::max(slowestAfter, after);
  }
  std::printf("opening the first lesson   %.1f ms (slowest %.1f); goal 16\n", median(openings),
              std::ranges::max(openings));
  std::printf("  its slowest frame after    %.1f ms at most; goal 16\n", slowestAfter);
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
    std::string_view{argv[1]} == "--first-lesson" ? openFirstLesson() : justRun();
    return 0;
  }
  measureLaunch(argv[0]);
  measureFirstLessons(argv[0]);
  dontWaitForTheDisplay();
  desktop::Desktop desktop{home(), report};
  measureVisits(desktop.engine());
  measureOpenings(desktop.engine());
  returnToMenu(desktop.engine());
  visit(desktop.engine(), "scene7");
  measureTouch(desktop);
  measureBusiestFrame();
}
