/*
 * Checks the table of lessons row by row: the names of its two scenes, and the pattern of repeated
 * letters in its word. The words themselves are not spelt out here, only their forms, so a failure
 * prints the word.
 */
#include "app/lessons/catalogue.h"

#include "support/matchers.h"

namespace support {
namespace {

// "abab" for any four letters of which the first and third, and the second and fourth, are twins.
std::string formOf(std::string_view word) {
  std::string form;
  char next = 'a';
  for (const char letter : word) {
    // A letter seen before is found at an earlier place and takes the form's letter from there; a
    // new one is found at its own place, which equals form.size(). "coche" gives a, b, then a
    // again, c, d.
    const std::size_t first = word.find(letter);
    form += first < form.size() ? form[first] : next++;
  }
  return form;
}

TEST(Catalogue, GivesEachSceneAWordOfItsForm) {
  const std::vector<std::pair<int, std::string>> forms{
      {3, "aba"},      {4, "abcd"},    {5, "abccd"},   {6, "abcbde"},  {7, "abcbdde"},
      {8, "abccd"},    {9, "abcd"},    {10, "abcb"},   {11, "abacd"},  {12, "abcdef"},
      {13, "abcb"},    {14, "abcb"},   {15, "abcd"},   {16, "abcd"},   {17, "abcb"},
      {18, "abcb"},    {19, "abcde"},  {20, "abcd"},   {21, "abcd"},   {22, "abcd"},
      {23, "abcde"},   {24, "abcde"},  {25, "abcdef"}, {26, "abcdef"}, {27, "abcdef"},
      {28, "abcdeea"}, {29, "abcdef"}, {30, "abcd"},   {31, "abccb"},  {32, "abcde"},
      {34, "abccdeb"}, {35, "abcde"},  {37, "abcdef"}, {38, "abcd"},   {40, "abcdea"},
      {41, "abcde"},   {42, "abcdef"}, {43, "abc"},
  };
  // Stops the test here on a mismatch, as the loop indexes both tables by the same row.
  ASSERT_EQ(brivano::tablet.size(), forms.size());
  for (std::size_t row = 0; row < forms.size(); ++row) {
    const auto& [escena, escenad, word] = brivano::tablet.at(row);
    const auto& [number, form] = forms[row];
    EXPECT_EQ(escena, "scene" + std::to_string(number));
    // The last digit is doubled: 4 gives scene44, 10 gives scene100 and 43 gives scene433.
    EXPECT_EQ(escenad, "scene" + std::to_string(10 * number + number % 10));
    EXPECT_EQ(formOf(word), form) << word;
  }
}

}  // namespace
}  // namespace support
