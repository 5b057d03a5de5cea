// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layouts/chip_flow.h"

#include <gtest/gtest.h>

#include <limits>

namespace sorvane {
namespace {

// Checks how flowChips breaks chips into rows and what size it reports, with one table row per
// situation and a gap of 6 both between chips and between rows. A chip moves to a new row when its
// right edge would pass the available width, unless it is the first in its row. The reported width
// is the available width as given, not the width of the chips, and the height ends at the bottom
// of the last row.
struct FlowCase {
    const char* name;
    std::vector<QSizeF> chips;
    double availableWidth;
    std::vector<QPointF> origins;
    QSizeF size;
};

class ChipFlowTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(ChipFlowTest, PlacesChipsAndMeasuresTheRows) {
    const FlowCase& flowCase = GetParam();
    const ChipFlow flow = flowChips(flowCase.chips, flowCase.availableWidth, 6);
    EXPECT_EQ(flow.origins, flowCase.origins);
    // QSizeF's own comparison is fuzzy and fails on an infinite width.
    EXPECT_EQ(flow.size.width(), flowCase.size.width());
    // Compared exactly, so the expected heights must be precise sums: in thirdChipWraps the second
    // row starts at 20 + 6 = 26 and its chip is 24 tall, which gives 50.
    EXPECT_EQ(flow.size.height(), flowCase.size.height());
}

// Stands for a row without a limit; the flow must hand it back unchanged as its width.
constexpr double unlimited = std::numeric_limits<double>::infinity();

// Each case's name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation. In the last case the third chip would end at 212 + 200 = 412, past 250, so it
// starts at 30 + 6 = 36 and the flow ends at 46.
INSTANTIATE_TEST_SUITE_P(Rows, ChipFlowTest,
                         ::testing::Values(FlowCase{"noChips", {}, 300, {}, QSizeF(300, 0)},
                                           FlowCase{"oneChip", {QSizeF(80, 20)}, 300, {QPointF(0, 0)}, QSizeF(300, 20)},
                                           // x reaches 212 after the second chip; 212 + 100 passes 300.
                                           FlowCase{"thirdChipWraps",
                                                    {QSizeF(100, 20), QSizeF(100, 20), QSizeF(100, 24)},
                                                    300,
                                                    {QPointF(0, 0), QPointF(106, 0), QPointF(0, 26)},
                                                    QSizeF(300, 50)},
                                           // 156 + 144 lands exactly on the edge and stays in the row.
                                           FlowCase{"chipEndingOnTheEdgeStays",
                                                    {QSizeF(150, 20), QSizeF(144, 20)},
                                                    300,
                                                    {QPointF(0, 0), QPointF(156, 0)},
                                                    QSizeF(300, 20)},
                                           FlowCase{"firstChipWiderThanTheRowStaysAlone",
                                                    {QSizeF(400, 20), QSizeF(50, 20)},
                                                    300,
                                                    {QPointF(0, 0), QPointF(0, 26)},
                                                    QSizeF(300, 46)},
                                           FlowCase{"unspecifiedWidthWrapsEveryChip",
                                                    {QSizeF(40, 20), QSizeF(40, 20)},
                                                    0,
                                                    {QPointF(0, 0), QPointF(0, 26)},
                                                    QSizeF(0, 46)},
                                           FlowCase{"infiniteWidthKeepsOneRow",
                                                    {QSizeF(400, 20), QSizeF(400, 20)},
                                                    unlimited,
                                                    {QPointF(0, 0), QPointF(406, 0)},
                                                    QSizeF(unlimited, 20)},
                                           // The row is as tall as its tallest chip; the next row starts below it.
                                           FlowCase{"tallestChipSetsTheRowHeight",
                                                    {QSizeF(100, 20), QSizeF(100, 30), QSizeF(200, 10)},
                                                    250,
                                                    {QPointF(0, 0), QPointF(106, 0), QPointF(0, 36)},
                                                    QSizeF(250, 46)}),
                         [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

TEST(ChipFlow, PlacingInsideARectangleMakesTheSameRowsAsMeasuring) {
    const std::vector<QSizeF> chips{QSizeF(100, 20), QSizeF(100, 20), QSizeF(100, 20)};
    // The width of 300 counts from the given origin, not from zero. The third chip would end at
    // 212 + 100 = 312 and wraps to y = 40 + 20 + 6 = 66. The size leaves the origin out: two rows
    // of 20 and one gap make 46.
    const ChipFlow flow = flowChips(chips, 300, 6, QPointF(20, 40));
    EXPECT_EQ(flow.origins, (std::vector<QPointF>{QPointF(20, 40), QPointF(126, 40), QPointF(20, 66)}));
    EXPECT_EQ(flow.size, QSizeF(300, 46));
}

}  // namespace
}  // namespace sorvane
