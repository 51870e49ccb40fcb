/*
 * Checks the real asset files against the real decoders. A player on a fake host walks through the
 * app and yields the names of the files asked for, which are then loaded through the offscreen
 * canvas and the speaker, or read as bitmaps to measure their pixels. The last test runs the
 * speaker with no working sound device.
 */
#include "hosts/desktop/bitmap.h"
#include "hosts/desktop/sdl_speaker.h"
#include "support/matchers.h"
#include "support/offscreen.h"
#include "support/player.h"

namespace support {
namespace {

const std::filesystem::path assets{BRIVANO_ASSETS};

// By visiting everything at every density, so that no list of files can go out of date.
std::set<std::string> everyFileTheAppAsksFor() {
  std::set<std::string> files;
  for (const double density : {1, 2, 4}) {
    Player child{brivano::menuScene, {.window = {320 * density, 480 * density}}};
    for (const brivano::LessonPair& pair : brivano::tablet) {
      child.open(pair.escena);
      child.open(pair.escenad);
    }
    // Takes over the names that are new; those already known stay behind and go with the child.
    files.merge(child.host.requested);
  }
  return files;
}

TEST(Assets, EveryFileThatTheAppAsksForDecodes) {
  Offscreen offscreen{1, 1, assets};
  desktop::SdlSpeaker speaker{assets, offscreen.report};
  const auto files = everyFileTheAppAsksFor();
  // Guards against a walk that finds too little, since the loop below would pass on an empty set.
  EXPECT_THAT(files, Contains("imagenes/programa/cerrar1@2x~ipad.png"));
  for (const std::string& file : files) {
    if (file.ends_with(".wav") || file.ends_with(".caf")) {
      // What cannot be decoded lasts 0ms, so the lower bound catches that too.
      EXPECT_THAT(speaker.loadClip(file)->duration(),
                  testing::AllOf(testing::Ge(Time{100ms}), testing::Le(Time{3s})))
          << file;
    } else {
      EXPECT_EQ(offscreen.canvas.loadTexture(file)->state(), engine::Texture::State::Ready) << file;
    }
  }
}

TEST(Assets, LettersKeepToTheMiddleSoThatNeighboursDoNotCoverThem) {
  constexpr std::size_t width = 240;
  for (const std::string& file : everyFileTheAppAsksFor()) {
    if (!file.starts_with("letras") || !file.ends_with("~ipad.png")) continue;
    const double allowed = file.starts_with("letrasff/") ? 42 : 39;
    desktop::Bitmap bitmap;
    ASSERT_TRUE(bitmap.read(assets / file));
    double reach = 0;
    for (std::size_t i = 0; i < bitmap.pixels().size(); ++i) {
      if (desktop::alphaOf(bitmap.pixels()[i]) < 128) continue;
      // Four pixels make a unit, so the middle of 240 is at 30. A solid pixel in column 200 is
      // 200.5 / 4 - 30 = 20.125 away, which makes a width of 40.25: within 42 but not within 39.
      // The files must be 240 pixels wide for the column to be right.
      reach = std::max(reach, std::abs((static_cast<double>(i % width) + 0.5) / 4 - 30));
    }
    EXPECT_LE(2 * reach, allowed) << file;
  }
}

TEST(Assets, TheBackgroundLetsTheBackdropShowThrough) {
  for (const char* file : {"fondo.png", "fondo@2x.png", "fondo@2x~ipad.png"}) {
    desktop::Bitmap bitmap;
    ASSERT_TRUE(bitmap.read(assets / "imagenes/programa" / file));
    EXPECT_FALSE(bitmap.isOpaque());
    // Alpha is the highest byte of a pixel, so the greatest number also has the greatest alpha.
    EXPECT_LT(desktop::alphaOf(std::ranges::max(bitmap.pixels())), 128) << file;
  }
}

TEST(SdlSpeaker, KeepsTimeWithoutADeviceAndIsSilentForWhatIsNoSound) {
  for (const char* driver : {"dummy", "none-such"}) {
    // Must come before the speaker is made; the last argument lets the second driver replace the
    // first.
    SDL_setenv("SDL_AUDIODRIVER", driver, SDL_TRUE);
    desktop::Report quiet{[](std::string_view) {}};
    desktop::SdlSpeaker speaker{assets, quiet};
    const std::pair<std::string_view, Time> cases[] = {
        {click, 150ms}, {"missing.wav", 0ms}, {"CREDITS.txt", 0ms}};
    for (const auto& [file, duration] : cases) {
      const auto clip = speaker.loadClip(std::string{file});
      for (int i = 0; i < 40; ++i) clip->play();  // more than there are voices
      // The length comes from the file and not from playback, so it holds with either driver.
      EXPECT_EQ(clip->duration(), duration);
    }
    speaker.silence();
  }
}

}  // namespace
}  // namespace support
