/*
 * Draws through the engine onto a real SDL canvas that is offscreen, and reads single pixels back.
 * The fixture makes a folder for each process, into which the tests write small pictures or copy
 * assets, and a fake host fills the places of speaker and browser. The last test gives the canvas
 * and the speaker files that cannot be read, and checks what they report.
 */
#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hosts/desktop/sdl_speaker.h"
#include "support/matchers.h"
#include "support/offscreen.h"
#include "support/rig.h"

namespace support {
namespace {

using engine::Color;
using engine::Image;
using engine::Rectangle;

constexpr Color red{255, 0, 0};
constexpr Color blue{0, 0, 255};
constexpr Color white{255, 255, 255};
constexpr Color sky = brivano::config::sky;
constexpr Uint32 clear = 0;

// Allows 3 steps in each channel for the rounding that blending and smoothing bring.
MATCHER_P(Is, color, "") {
  return std::abs(arg.red - color.red) <= 3 && std::abs(arg.green - color.green) <= 3 &&
         std::abs(arg.blue - color.blue) <= 3;
}

// A window wider than 3:4 at one pixel a unit: content x 0 is at pixel 140.
struct SdlCanvas : testing::Test {
  SdlCanvas() { create_directories(folder); }
  ~SdlCanvas() override { remove_all(folder); }

  void savePng(const std::string& file, int width, std::vector<Uint32> pixels) const {
    // SDL borrows these pixels without copying them, so the vector must outlive the surface; as a
    // parameter it does. The height follows from the count: 2500 pixels at a width of 50 make 50
    // rows.
    const desktop::OwnedSurface surface{SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), width, static_cast<int>(pixels.size()) / width, 32, 4 * width,
        SDL_PIXELFORMAT_ARGB8888)};
    IMG_SavePNG(surface.get(), (folder / file).c_str());
  }

  Image& addImage(const std::string& file, const Rect& area) {
    auto& image = engine.stage.add<Image>(engine.pictures, file, area.size());
    image.position = area.centre();
    return image;
  }

  Color at(int x, int y) {
    // Draws a new frame for each pixel asked for, so a change to the stage shows in the next call.
    engine.draw();
    return offscreen.at(140 + x, y);
  }

  std::filesystem::path folder = testing::TempDir() + "brivano-" + std::to_string(getpid());
  // Declared before the engine, which is built on the canvas and on the fake host, and therefore
  // destroyed after it.
  Offscreen offscreen{600, 480, folder};
  FakeHost rest;
  engine::Engine engine{{offscreen.canvas, rest, rest}, brivano::config::display, {600, 480}, 1};
};

TEST_F(SdlCanvas, DrawsInOrderWithAlphaAndKeepsOutOfTheBars) {
  savePng("blue.png", 50, std::vector<Uint32>(2500, 0xFF0000FF));
  engine.stage.add<Rectangle>(Rect{-500, 0, 2000, 480}, red);
  addImage("blue.png", {-100, 0, 200, 100});
  addImage("blue.png", {0, 200, 100, 100}).alpha = 0.5;
  engine.stage.add<Rectangle>(Rect{50, 50, 20, 20}, white).alpha = 0.5;
  EXPECT_THAT(at(10, 10), Is(blue));
  // White at half alpha over blue: red and green become 255 / 2, or about 128, and blue stays at
  // 255.
  EXPECT_THAT(at(60, 60), Is(Color{128, 128, 255}));
  EXPECT_THAT(at(10, 210), Is(Color{128, 0, 128}));
  // The picture starts at -100 but shows only from -20. What is drawn runs from there to 340, and
  // those 360 units are 3:4 of the height of 480.
  EXPECT_THAT(at(-20, 10), Is(blue));
  EXPECT_THAT(at(-21, 10), Is(sky));
  EXPECT_THAT(at(339, 10), Is(red));
  EXPECT_THAT(at(340, 10), Is(sky));
}

TEST_F(SdlCanvas, ScalesSmoothlyWithoutADarkFringe) {
  savePng("edge.png", 2, {0xFFFFFFFF, clear, 0xFFFFFFFF, clear});
  engine.stage.add<Rectangle>(Rect{0, 0, 200, 100}, red);
  // Scaling keeps the centre at y 50, so half the height covers 25 to 75, and 24 is still red.
  addImage("edge.png", {0, 0, 100, 100}).scale = {1, 0.5};
  EXPECT_THAT(at(5, 24), Is(red));
  EXPECT_THAT(at(5, 25), Is(white));
  // Halfway between white and clear, white covers about half of the red. If the black stored in
  // the clear pixel were mixed in, the red channel would fall to about 191.
  EXPECT_THAT(at(50, 50), Is(Color{255, 125, 125}));
  EXPECT_THAT(at(95, 50), Is(red));
}

TEST_F(SdlCanvas, AMaskHidesWhatItKeepsFromTouches) {
  savePng("blue.png", 50, std::vector<Uint32>(2500, 0xFF0000FF));
  savePng("mask.png", 2, {0xFFFFFFFF, clear, clear, 0xFFFFFFFF});
  auto& image = addImage("blue.png", {0, 0, 100, 100});
  // Two cells of 30 units centred in 100 span 20 to 80, with the solid ones at the top left and
  // bottom right. So 49, 49 shows, but 50, 49 is already in a clear cell.
  image.mask = {engine.pictures.loadStencil("mask.png"), 30};
  // Without a handler the picture would be passed over by touches wherever it is solid.
  image.onTouch = engine::swallowTouch;
  const std::tuple<int, int, bool> cases[] = {{20, 20, true},  {49, 49, true},  {79, 79, true},
                                              {19, 30, false}, {50, 49, false}, {80, 79, false}};
  for (const auto& [x, y, shows] : cases) {
    EXPECT_THAT(at(x, y), Is(shows ? blue : sky)) << x << ", " << y;
    EXPECT_EQ(engine.root.touchedAt({x + 0.5, y + 0.5}) != nullptr, shows) << x << ", " << y;
  }
}

TEST_F(SdlCanvas, WritesALabelInItsColour) {
  // The canvas looks for its font in the test's folder. There is no none.png there, so the label
  // is all that can be seen of the button.
  copy(std::filesystem::path{BRIVANO_ASSETS} / "fuente.ttf", folder);
  const engine::ButtonLook look{
      .normal = "none.png", .size = {100, 100}, .label = engine::Text{"I", 80, red}};
  engine.stage.add<engine::Button>(engine.pictures, look, Point{100, 100});
  EXPECT_THAT(at(100, 110), Is(red));
  EXPECT_THAT(at(130, 110), Is(sky));
}

// A file that is asked for again is not named again. A folder in a file's place opens like a file,
// with a size that no reader can find memory for, and a pipe keeps its reader waiting: should one
// be read, the alarm ends the test.
TEST_F(SdlCanvas, LeavesOutFilesThatAreCutShortOrNoFilesAndNamesThemOnceAsDoesTheSpeaker) {
  alarm(30);
  std::vector<std::string> named;
  // Notes the message expected for the file. The final comparison includes the order, so files
  // must be named in the order in which they are first loaded; the braced lists below keep to it,
  // as they are evaluated from left to right.
  const auto name = [&](const std::filesystem::path& damaged) {
    named.push_back("cannot read " + (folder / damaged).string());
    return damaged;
  };
  const auto halfOf = [&](const std::filesystem::path& file) {
    const auto damaged = folder / file.filename();
    copy(BRIVANO_ASSETS / file, damaged);
    resize_file(damaged, file_size(damaged) / 2);
    return name(file.filename());
  };
  const auto folderFor = [&](const std::string& file) {
    create_directory(folder / file);
    return name(file);
  };
  const auto pipeFor = [&](const std::string& file) {
    mkfifo((folder / file).c_str(), 0600);
    return name(file);
  };
  const auto pictures = {halfOf("imagenes/oso.jpg"), halfOf("letrasv/a.png"), folderFor("leon.jpg"),
                         pipeFor("b.png")};
  const auto stencils = {halfOf("imagenes/programa/mascara.png"), folderFor("mascara@2x.png")};
  const auto sounds = {halfOf("nombres/oso1.wav"), halfOf("sonidoprograma/error.caf"),
                       folderFor("leon1.wav"), pipeFor("boton.caf")};
  desktop::SdlSpeaker speaker{folder, offscreen.report};
  // The second round must fail in the same way without adding a message.
  for (int time = 0; time < 2; ++time) {
    for (const auto& file : pictures) {
      EXPECT_EQ(offscreen.canvas.loadTexture(file)->state(), engine::Texture::State::Failed);
    }
    for (const auto& file : stencils) {
      EXPECT_EQ(offscreen.canvas.loadStencil(file)->size().width, 0);
    }
    for (const auto& file : sounds) EXPECT_EQ(speaker.loadClip(file)->duration(), 0ms) << file;
  }
  const engine::ButtonLook look{
      .normal = "none.png", .size = {100, 100}, .label = engine::Text{"I", 80, red}};
  // The button's picture is reported before the font, so it is named first.
  name("none.png");
  pipeFor("fuente.ttf");
  engine.stage.add<engine::Button>(engine.pictures, look, Point{100, 100});
  EXPECT_THAT(at(100, 110), Is(sky));
  EXPECT_EQ(offscreen.said, named);
  // Otherwise the alarm would still be pending and could end a later test.
  alarm(0);
}

}  // namespace
}  // namespace support
