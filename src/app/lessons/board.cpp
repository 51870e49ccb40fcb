/*
 * Builds what a lesson shows and leaves it for Dragging, Ending and the fly-in to move. The
 * constructor stacks the layers, then gives each letter a slot, a tile and a copy for the ending
 * row. The slot and tile lists refer to images that sit in the groups, paired with the letter by
 * which a tile finds its slot.
 */
#include "app/lessons/board.h"

#include <array>
#include <string>

#include "app/config.h"

namespace brivano {
namespace {

constexpr auto backgroundFile = "imagenes/programa/fondo.png";
constexpr Size backgroundSize{384, 512};
constexpr Rect backdropArea = Rect::around(config::content.centre(), {1000, 1000});

// The first green is listed twice, to come twice as often.
constexpr auto backdropColors = std::to_array<Color>({
    {56, 173, 42},
    {56, 173, 42},
    {201, 121, 99},
    {2, 89, 164},
    {163, 59, 52},
    {38, 174, 98},
    {54, 82, 124},
    {177, 95, 99},
    {25, 139, 12},
    {176, 23, 20},
});

engine::Covering theScreen(const Engine& engine) { return {engine.viewport.visibleArea().size()}; }

// A picture keeps its shape on any screen: one of other proportions cuts off its edges instead.
Image& addCoveringScreen(Engine& engine, Group& group, const std::string& file, Size size,
                         engine::Load when = engine::Load::Now) {
  auto& image = group.add<Image>(engine.pictures, file, size, theScreen(engine), when);
  image.position = config::content.centre();
  return image;
}

// A button's pressed image is named after its normal one, with a 1 added.
Button& addButton(Engine& engine, Group& group, const std::string& id, const std::string& image,
                  Point centre) {
  // "nota1" becomes nota1.png, and nota11.png when pressed.
  const std::string path = "imagenes/programa/" + image;
  const ButtonLook look{
      .id = id, .normal = path + ".png", .pressed = path + "1.png", .size = {50, 45}};
  auto& button = group.add<Button>(engine.pictures, look, centre);
  button.scale = {0.9, 0.9};
  return button;
}

ButtonPair addNoteAndHome(Engine& engine, Group& group) {
  const Rect& screen = engine.viewport.visibleArea();
  const Point middle{config::content.centre().x, screen.top + 37};
  return {addButton(engine, group, "button", "nota1", {middle.x - 30, middle.y}),
          addButton(engine, group, "inicio", "inicio", {middle.x + 30, middle.y})};
}

ButtonPair addMenuAndForward(Engine& engine, Group& group) {
  // With the content alone visible, the centres fall at (30, 30) and (290, 30).
  const Rect corners = engine.viewport.visibleArea().grownBy(-30);
  return {addButton(engine, group, "boton", "menu", {corners.left, corners.top}),
          addButton(engine, group, "boton1", "adelante", {corners.right(), corners.top})};
}

}  // namespace

// Members are initialised in the order of their declaration in board.h, and that order is also the
// stacking. Moving a field there moves its layer.
Board::Board(Engine& engine, const Esquema& esquema, const Layout& layout)
    : group{engine.stage.add<Group>()},
      tileGroup{group.add<Group>()},
      endingRow{group.add<Group>()},
      backdrop{group.add<engine::Rectangle>(backdropArea, engine.random.oneOf(backdropColors))},
      background{addCoveringScreen(engine, group, backgroundFile, backgroundSize)},
      noteAndHome{addNoteAndHome(engine, group)},
      picture{addCoveringScreen(engine, group, esquema.imagen, {420, 610}, engine::Load::Later)},
      menuAndForward{addMenuAndForward(engine, group)},
      slotRow{group.add<Group>()},
      dragGroup{engine.stage.add<Group>()},
      pictureSound{engine.audio.load(esquema.sonidono)},
      wordSound{engine.audio.load(esquema.sonido)} {
  engine.background = backdrop.color();  // for the bars beside a window that is too wide
  noteAndHome.hide();
  menuAndForward.hide();
  picture.alpha = 0;

  for (std::size_t i = 0; i < esquema.letters.size(); ++i) {
    // A repeated letter gives equal marks, so at the outline level either r of "perro" fits either
    // of its slots.
    const LetterEntry& letter = esquema.letters[i];
    auto& slot = slotRow.add<Image>(engine.pictures, letter.fijas, layout.letterSize());
    auto& tile = tileGroup.add<Image>(engine.pictures, letter.variables, layout.letterSize());
    auto& copy = endingRow.add<Image>(engine.pictures, letter.variables, layout.letterSize());
    slot.position = layout.slotCentre(i);
    slot.scale = tile.scale = layout.tileScale();
    // Only x is set here. Ending lowers the whole row to 750 and later moves each copy by -325, to
    // come to rest at 425.
    copy.position.x = layout.endingX(i);
    slots.push_back({slot, letter.marca, engine.audio.load(letter.sonido)});
    // Dragging's touch handlers keep references to these entries, so the list must not grow once
    // play has started.
    tiles.push_back({tile, letter.marca});
  }
}

double mostEnlarged(Size visibleArea) {
  // The larger ratio wins: for 320 x 480 they are 0.83 and 0.94, so 0.94.
  return engine::Covering{visibleArea}.scaleFor(backgroundSize);
}

std::vector<engine::Picture> loadWhatEveryBoardShows(Engine& engine) {
  return {engine.pictures.load(backgroundFile, engine::Load::Now,
                               mostEnlarged(engine.viewport.visibleArea().size()))};
}

void Board::remove() {
  // A tile in mid-drag is in dragGroup, which is no child of group and would stay behind on the
  // stage.
  group.remove();
  dragGroup.remove();
}

}  // namespace brivano
