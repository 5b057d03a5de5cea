// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/analysis/platform_model_refiner.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace sorvane {
namespace {

using Refinement = OnDeviceModelRefiner::Refinement;

// Checks what refinement hands back when there is no model and when a model answers with or
// without a note. The context is a flat curve of ten bands with no headphone deviation, and the
// answering helper supplies a model that replies inside the request itself.
OnDeviceModelRefiner::Context flatContext() {
    OnDeviceModelRefiner::Context context;
    for (int band = 0; band < 10; ++band) context.baseline.push_back({band, 0.0, "S2: reason"});
    context.headphoneDeviationDb.assign(10, 0.0);
    return context;
}

// A model that answers every request at once with `text`.
OnDeviceLanguageModel answering(std::string text) {
    OnDeviceLanguageModel model;
    model.isAvailable = [] { return true; };
    // The text is captured by value because the lambda outlives this function's argument. The
    // returned Cancel does nothing, as the answer has already been given.
    model.respond = [text](const std::string&, const std::string&, OnDeviceLanguageModel::Answer answer) {
        answer(text);
        return OnDeviceLanguageModel::Cancel([] {});
    };
    return model;
}

TEST(PlatformModelRefinerTest, LinuxHasNoModelSoNothingComesBack) {
    int calls = 0;
    PlatformModelRefiner::refine(flatContext(), [&](std::optional<Refinement> result) {
        ++calls;
        EXPECT_FALSE(result);
    });
    // The callback must run once even without a model, and before refine returns, since no events
    // are processed here.
    EXPECT_EQ(calls, 1);
}

TEST(PlatformModelRefinerTest, AnAnswerWithoutANoteReadsPolished) {
    struct Case {
        const char* answer;
        const char* note;
    };
    // A missing note and one of only spaces both become polished.
    for (const Case& c : {Case{"DELTAS: 0.5,-0.5,0,0,0,0,0,0,0,0", "polished"},
                          Case{"DELTAS: 0.5,-0.5,0,0,0,0,0,0,0,0 NOTE:  ", "polished"},
                          Case{"DELTAS: 0.5,-0.5,0,0,0,0,0,0,0,0 NOTE: tighter.", "tighter."}}) {
        SCOPED_TRACE(c.answer);
        std::optional<Refinement> result;
        PlatformModelRefiner::refine(
            flatContext(), [&](std::optional<Refinement> r) { result = std::move(r); }, answering(c.answer));
        // Lets a result queued on the event loop arrive before it is checked.
        QCoreApplication::processEvents();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->note, c.note);
    }
}

}  // namespace
}  // namespace sorvane
