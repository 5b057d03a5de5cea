/*
 * Checks how a text answer is turned into ten numbers and a note, and the shape of the
 * instructions. Each answer runs through parseAnswer, which yields a whole Refinement or nothing
 * at all. The table shows which departures from the plain layout are tolerated and which make it
 * refuse the answer.
 */
#include "ui/analysis/apple_intelligence_refiner.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using Refinement = AppleIntelligenceRefiner::Refinement;

const std::vector<double> kHalfUpHalfDown{0.5, -0.5, 0, 0, 0, 0, 0, 0, 0, 0};
const std::vector<double> kZeros(10, 0.0);

TEST(AppleIntelligenceRefinerTest, ParsesAnswersStrictly) {
  struct Case {
    const char* name;
    const char* answer;
    std::optional<Refinement> expected;
  };
  // Pieces that are not numbers are dropped before counting, and exactly ten have to remain:
  // eleven pieces with one word pass, ten pieces with one word leave nine and fail. Spaces alone
  // do not separate numbers, and a missing or blank note becomes "polished".
  const Case cases[] = {
      {"commas and a note", "DELTAS: 0.5, -0.5, 0, 0, 0, 0, 0, 0, 0, 0 NOTE:  tighter low end. \n",
       Refinement{kHalfUpHalfDown, "tighter low end."}},
      {"text before the marker", "Sure! DELTAS: 0.5,-0.5,0,0,0,0,0,0,0,0 NOTE: ok",
       Refinement{kHalfUpHalfDown, "ok"}},
      {"bars and line feeds", "DELTAS: 0.5 | -0.5\n0|0|0|0\n0|0|0|0", Refinement{kHalfUpHalfDown, "polished"}},
      {"blank note", "DELTAS: 0,0,0,0,0,0,0,0,0,0 NOTE:   ", Refinement{kZeros, "polished"}},
      {"a word among ten numbers", "DELTAS: 0.5, -0.5, maybe, 0, 0, 0, 0, 0, 0, 0, 0 NOTE: x",
       Refinement{kHalfUpHalfDown, "x"}},
      {"plus signs and tabs", "DELTAS:\t+0.5,\t-0.5 ,0,0,0,0,0,0,0,0", Refinement{kHalfUpHalfDown, "polished"}},
      {"lower-case marker", "deltas: 0.5, -0.5, 0, 0, 0, 0, 0, 0, 0, 0 NOTE: x", std::nullopt},
      {"eleven numbers", "DELTAS: 0,0,0,0,0,0,0,0,0,0,0 NOTE: x", std::nullopt},
      {"nine numbers and a word", "DELTAS: 0,0,0,0,0,0,0,0,0,zero NOTE: x", std::nullopt},
      {"numbers split by spaces only", "DELTAS: 0 0 0 0 0 0 0 0 0 0", std::nullopt},
      {"no marker", "0,0,0,0,0,0,0,0,0,0", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AppleIntelligenceRefiner::parseAnswer(c.answer), c.expected) << c.name;
  }
}

TEST(AppleIntelligenceRefinerTest, InstructionsAreSeventeenLinesWithoutAFinalLineFeed) {
  const std::string& text = AppleIntelligenceRefiner::instructions();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 16);
  EXPECT_EQ(text.back(), '.');
}

}  // namespace
}  // namespace sorvane
