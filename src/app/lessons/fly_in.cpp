/*
 * Sends the tiles one by one from far off the screen to random places, each with a sound, and
 * reports when the last has settled. Everything is queued at once as tweens and timers, which are
 * handed to the shell's transicion and tiempo.
 */
#include "app/lessons/fly_in.h"

#include <array>
#include <cmath>
#include <vector>

namespace brivano {
namespace {

constexpr Point farAway{2000, 2000};
constexpr Time beat = 300ms;

// Whole numbers, by which the arrival check tells a tile at rest from one still springing.
constexpr auto scatterPositions = std::to_array<Point>({
    {78, 184},
    {148, 181},
    {225, 183},
    {112, 225},
    {148, 270},
    {183, 228},
    {90, 282},
    {212, 281},
});

bool isAtRest(const Image& tile) { return tile.position.x == std::floor(tile.position.x); }

Point takeOne(std::vector<Point>& places, engine::Random& random) {
  const Point place = random.oneOf(places);
  // A place once taken is gone, so no two tiles share one, and there may be at most eight tiles.
  std::erase(places, place);
  return place;
}

void playAfter(Shell& shell, Time delay, const Sound& sound) {
  Engine& engine = shell.engine;
  // The sound is held by reference and must outlive the delay.
  shell.tiempo.add(engine.timers.after(delay, [&engine, &sound] { engine.audio.play(sound); }));
}

}  // namespace

// Needs at least one tile, for the last one is looked up at once.
void flyIn(Shell& shell, std::span<const Tile> tiles, const Sound& pictureSound,
           const Callback& onArrival) {
  // Runs as each tile finishes. With seven tiles the first ends at 3400 ms, while the last, under
  // way since 2100, springs until 5200.
  const auto checkArrival = [&last = tiles.back().image, onArrival] {
    if (isAtRest(last)) onArrival();
  };
  engine::Tweens& tweens = shell.engine.tweens;
  std::vector<Point> places{scatterPositions.begin(), scatterPositions.end()};
  const Time allBeats = beat * std::ssize(tiles);
  Time turn{};
  for (const Tile& tile : tiles) {
    turn += beat;
    const Point place = takeOne(places, shell.engine.random);
    shell.transicion.add(tweens.from(tile.image, farAway, {.time = 200ms + allBeats}));
    shell.transicion.add(tweens.to(tile.image, {.x = place.x, .y = place.y},
                                   {.time = 1000ms + allBeats,
                                    .delay = turn,
                                    .easing = easing::outElastic,
                                    .onComplete = checkArrival}));
    playAfter(shell, turn, shell.sletras);
  }
  playAfter(shell, 1200ms + allBeats, pictureSound);
}

}  // namespace brivano
