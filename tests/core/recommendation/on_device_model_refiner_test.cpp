// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/on_device_model_refiner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace sorvane {
namespace {

using Refinement = OnDeviceModelRefiner::Refinement;
using Context = OnDeviceModelRefiner::Context;

// Steps of 0.5 that sum to zero, so this proposal passes the safety rules unchanged on a flat
// baseline and can serve both the parsing and the refining tests.
const std::vector<double> kHalfUpHalfDown{0.5, -0.5, 0, 0, 0, 0, 0, 0, 0, 0};
const std::vector<double> kZeros(10, 0.0);

TEST(OnDeviceModelRefinerTest, ParsesAnswersStrictly) {
    struct Case {
        const char* name;
        const char* answer;
        std::optional<Refinement> expected;
    };
    // The marker is case-sensitive and text before it is skipped. Values are split at commas, bars
    // and line feeds, not at spaces, so ten zeros with spaces between them form a single field
    // that is no number. Fields that are not numbers are dropped before counting, and exactly ten
    // must remain: "maybe" among ten numbers is accepted, nine numbers and "zero" are not. The
    // note may be missing or blank and then is empty; otherwise its outer white space is trimmed.
    const Case cases[] = {
        {"commas and a note", "DELTAS: 0.5, -0.5, 0, 0, 0, 0, 0, 0, 0, 0 NOTE:  tighter low end. \n",
         Refinement{kHalfUpHalfDown, "tighter low end."}},
        {"text before the marker", "Sure! DELTAS: 0.5,-0.5,0,0,0,0,0,0,0,0 NOTE: ok",
         Refinement{kHalfUpHalfDown, "ok"}},
        {"bars and line feeds", "DELTAS: 0.5 | -0.5\n0|0|0|0\n0|0|0|0", Refinement{kHalfUpHalfDown, ""}},
        {"blank note", "DELTAS: 0,0,0,0,0,0,0,0,0,0 NOTE:   ", Refinement{kZeros, ""}},
        {"a word among ten numbers", "DELTAS: 0.5, -0.5, maybe, 0, 0, 0, 0, 0, 0, 0, 0 NOTE: x",
         Refinement{kHalfUpHalfDown, "x"}},
        {"plus signs and tabs", "DELTAS:\t+0.5,\t-0.5 ,0,0,0,0,0,0,0,0", Refinement{kHalfUpHalfDown, ""}},
        {"lower-case marker", "deltas: 0.5, -0.5, 0, 0, 0, 0, 0, 0, 0, 0 NOTE: x", std::nullopt},
        {"eleven numbers", "DELTAS: 0,0,0,0,0,0,0,0,0,0,0 NOTE: x", std::nullopt},
        {"nine numbers and a word", "DELTAS: 0,0,0,0,0,0,0,0,0,zero NOTE: x", std::nullopt},
        {"numbers split by spaces only", "DELTAS: 0 0 0 0 0 0 0 0 0 0", std::nullopt},
        {"no marker", "0,0,0,0,0,0,0,0,0,0", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OnDeviceModelRefiner::parseAnswer(c.answer), c.expected) << c.name;
    }
}

// The instructions line by line, as the model must receive them; joined by single line feeds.
TEST(OnDeviceModelRefinerTest, InstructionsAreExactlyTheSeventeenFixedLines) {
    // Some literals are cut in two right after a hex escape, because a \x escape takes in all hex
    // digits that follow: written in one piece, \xB1 and the 1 of 1.5 would be read as one
    // oversized value.
    const std::vector<std::string> expected = {
        "You are a mastering assistant refining the output of Zephra's deterministic 10-band EQ engine. The "
        "engine's curve is presumed CORRECT \xE2\x80\x94 it was computed from real spectral analysis of the playing "
        "audio, the headphone's measured correction profile, and the listener's taste. Your job is polish, never "
        "redesign.",
        "",
        "HARD RULES \xE2\x80\x94 violating any of these makes your entire answer discarded:",
        "1. Propose at most \xC2\xB1"
        "1.5 dB of adjustment per band. Prefer 0. Adjust a band only when the provided evidence shows a clear "
        "cross-band inconsistency the rule engine's per-band view could miss (e.g. two adjacent boosts that sum into "
        "a shelf the song doesn't support).",
        "2. Band order is fixed: 31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000 Hz. Always exactly ten values.",
        "3. Band 5 of 10 (500 Hz) is a normal band: adjust it in either direction when the evidence supports it, "
        "within the same caps as every other band.",
        "4. Respect every cap on the refined value: 250 Hz never above +4 (mud); 8 kHz and 16 kHz never above +6 "
        "(sibilance); no band above +10; nothing outside \xC2\xB1"
        "12.",
        "5. Preserve balance: your ten deltas must sum to roughly zero (within \xC2\xB1"
        "1.5 dB total). If you raise something, lower something else.",
        "6. Never cut the 1 kHz or 2 kHz bands below 0 when the spectral data shows them prominent \xE2\x80\x94 "
        "voices live there.",
        "7. Use 0.5 dB steps only.",
        "8. Never propose a positive delta on a band whose song prominence PLUS headphone deviation totals +9 dB or "
        "more \xE2\x80\x94 that setup already over-delivers the band (heavy 808 bass on bass-heavy cans, dense "
        "reverb energy) and any added gain drives the output saturator into audible distortion. On such bands "
        "prefer 0 or a small cut. A band that is hot in the song but under-delivered by the headphone is fine to "
        "adjust. Be strictest on the four low bands (31\xE2\x80\x93"
        "250 Hz), where the waveform's amplitude actually lives.",
        "9. When in doubt, return all zeros. A refinement that does nothing is a perfectly good answer; a refinement "
        "that breaks the mix is not.",
        "",
        "ANSWER FORMAT \xE2\x80\x94 exactly this, nothing else:",
        "DELTAS: d1, d2, d3, d4, d5, d6, d7, d8, d9, d10 NOTE: one short sentence.",
        "Example of a valid do-nothing answer:",
        "DELTAS: 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 NOTE: no change needed.",
    };
    const std::string& text = OnDeviceModelRefiner::instructions();
    std::vector<std::string> lines;
    // Splits by hand instead of with getline, so that a line feed at the end of the text shows up
    // as an extra empty line and fails the count.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    EXPECT_EQ(lines.size(), expected.size());
    // Compares up to the shorter length, so a missing or added line still shows where the texts
    // part.
    for (std::size_t i = 0; i < std::min(lines.size(), expected.size()); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(lines[i], expected[i]);
    }
}

std::vector<BandRecommendation> baselineOf(std::vector<double> gains) {
    std::vector<BandRecommendation> baseline;
    // The band index is the position in the list, so a list longer than ten produces an index
    // outside the ten bands, which the prompt test uses.
    for (std::size_t i = 0; i < gains.size(); ++i) baseline.push_back({int(i), gains[i], "S2: reason"});
    return baseline;
}

// A model whose requests are answered, failed or left pending by the test, and a timer the test fires.
struct FakeModel {
    struct Request {
        std::string instructions;
        std::string prompt;
        OnDeviceLanguageModel::Answer answer;
        bool cancelled = false;
    };

    // The returned callbacks hold a pointer to this fake, so it must stay in place until the
    // refiner is done with them.
    OnDeviceLanguageModel model() {
        OnDeviceLanguageModel result;
        result.isAvailable = [this] { return available; };
        result.respond = [this](const std::string& instructions, const std::string& prompt,
                                OnDeviceLanguageModel::Answer answer) -> OnDeviceLanguageModel::Cancel {
            // The request is stored with a copy of its callback before it is answered, so a test
            // can still answer it later.
            requests.push_back(Request{instructions, prompt, answer});
            const std::size_t index = requests.size() - 1;
            // Answers inside the call, before the cancel function has been returned, so the
            // refiner must cope with a reply that comes before it holds anything to cancel.
            if (immediateAnswer) answer(*immediateAnswer);
            // Keeps the index, not a reference, because requests may reallocate as it grows.
            return [this, index] { requests[index].cancelled = true; };
        };
        return result;
    }

    OnDeviceModelRefiner::Timer timer() {
        // No time passes here: the delay is recorded and the callback kept, so a test decides
        // when, or whether, the timeout fires.
        return [this](double seconds, std::function<void()> fire) -> OnDeviceLanguageModel::Cancel {
            timerSeconds = seconds;
            timerFire = std::move(fire);
            return [this] { timerCancelled = true; };
        };
    }

    bool available = true;
    // Three states: empty leaves the request pending, an empty inner value makes the model fail at
    // once, and an inner string is given as the answer.
    std::optional<std::optional<std::string>> immediateAnswer;
    std::vector<Request> requests;
    double timerSeconds = 0;
    std::function<void()> timerFire;
    bool timerCancelled = false;
};

struct Outcome {
    // Tells a finished run without a result apart from one that has not finished, as both leave
    // result empty.
    int calls = 0;
    std::optional<Refinement> result;
};

Outcome refineWith(FakeModel& fake, const Context& context) {
    Outcome outcome;
    OnDeviceModelRefiner::refine(
        context,
        [&outcome](std::optional<Refinement> result) {
            ++outcome.calls;
            outcome.result = result;
        },
        fake.model(), fake.timer());
    return outcome;
}

TEST(OnDeviceModelRefinerTest, MakesTheModelsProposalSafe) {
    struct Case {
        const char* name;
        std::vector<double> baseline;
        std::optional<std::vector<double>> prominence;
        // May be shorter than ten. In the case with {1}, band 1 has no deviation and counts as 0,
        // so its prominence of 9 alone bans the boost.
        std::vector<double> deviation;
        const char* answer;
        // Empty means no refinement at all; a proposal that ends as ten zeros counts as none.
        std::optional<std::vector<double>> expected;
    };
    const std::vector<double> flat(10, 0.0);
    const std::vector<double> hotLows{8, 9, 0, 0, 0, 0, 0, 0, 0, 0};
    // Too large: 4.5 in total is 0.45 per band, so 1.5 becomes 1.05 and 0 becomes -0.45, rounded
    // to 1.0 and -0.5. Ceiling: 3.5 plus 1.5 is held at 4, leaving 0.5. Hot bands: 8 + 1 reaches 9
    // and loses its boost, 9 - 1 keeps it. Rounding: six times 0.25 rounds up to 3.0 in total, so
    // three bands return to 0. After the ban -2 is left, and one band is raised by 0.5. In the
    // last ceiling case band 3 already lands on 4, so band 5 is raised instead.
    const Case cases[] = {
        {"small polish kept", flat, flat, flat, "DELTAS: 0.5,-0.5,0,0,0,0,0,0,0,0 NOTE: ok", kHalfUpHalfDown},
        {"too large and unbalanced", flat, std::nullopt, flat, "DELTAS: 1.5,1.5,1.5,0,0,0,0,0,0,0",
         std::vector<double>{1.0, 1.0, 1.0, -0.5, -0.5, -0.5, -0.5, -0.5, -0.5, -0.5}},
        {"250 Hz ceiling",
         {0, 0, 0, 3.5, 0, 0, 0, 0, 0, 0},
         std::nullopt,
         flat,
         "DELTAS: 0,0,0,1.5,0,0,0,0,0,0",
         std::vector<double>{0, 0, 0, 0.5, 0, 0, 0, 0, 0, 0}},
        {"sanitizes to zeros",
         {0, 0, 0, 4, 0, 0, 0, 0, 0, 0},
         std::nullopt,
         flat,
         "DELTAS: 0,0,0,1,0,0,0,0,0,0",
         std::nullopt},
        {"no boost where song and headphone run hot",
         flat,
         hotLows,
         {1, -1, 0, 0, 0, 0, 0, 0, 0, 0},
         "DELTAS: 1,0.5,0,0,0,-1,0,0,0,0",
         std::vector<double>{0, 0.5, 0, 0, 0, -1, 0, 0, 0, 0}},
        {"only banned boosts", flat, hotLows, {1}, "DELTAS: 1,0.5,0,0,0,0,0,0,0,0", std::nullopt},
        {"total after rounding", flat, std::nullopt, flat, "DELTAS: 0.25,0.25,0.25,0.25,0.25,0.25,0,0,0,0",
         std::vector<double>{0, 0, 0, 0.5, 0.5, 0.5, 0, 0, 0, 0}},
        {"total after the ban",
         flat,
         {{9, 9, 0, 0, 0, 0, 0, 0, 0, 0}},
         flat,
         "DELTAS: 1.5,0.5,0,0,0,-1,-1,0,0,0",
         std::vector<double>{0, 0, 0, 0, 0, -0.5, -1, 0, 0, 0}},
        {"total kept without lifting a band over its ceiling",
         {0, 0, 0, 5.5, 0, 0, 0, 0, 0, 0},
         std::nullopt,
         flat,
         "DELTAS: 0,0,0,-1.5,0,-0.5,0,0,0,0",
         std::vector<double>{0, 0, 0, -1.5, 0, 0, 0, 0, 0, 0}},
        {"unparsable", flat, std::nullopt, flat, "I would not change anything.", std::nullopt},
    };
    for (const Case& c : cases) {
        FakeModel fake;
        fake.immediateAnswer = std::optional<std::string>(c.answer);
        const Outcome outcome = refineWith(
            fake, Context{RecommendationScope::song, baselineOf(c.baseline), c.prominence, c.deviation, std::nullopt});
        EXPECT_EQ(outcome.calls, 1) << c.name;
        EXPECT_EQ(outcome.result.has_value(), c.expected.has_value()) << c.name;
        if (!c.expected || !outcome.result) continue;
        EXPECT_EQ(outcome.result->deltas, *c.expected) << c.name;
        double total = 0;
        for (const double delta : outcome.result->deltas) total += delta;
        // Checked on the final deltas, since rounding and the boost ban can each upset a total
        // that was balanced earlier.
        EXPECT_LE(std::abs(total), 1.5) << c.name;
    }
}

TEST(OnDeviceModelRefinerTest, AskingFailsQuietlyWhenTheModelIsMissingFailsOrIsLate) {
    const Context context{RecommendationScope::taste, baselineOf(std::vector<double>(10, 0.0)), std::nullopt,
                          std::vector<double>(10, 0.0), std::nullopt};
    FakeModel unavailable;
    unavailable.available = false;
    EXPECT_FALSE(refineWith(unavailable, context).result);
    // An unavailable model must end the run before a request is sent.
    EXPECT_TRUE(unavailable.requests.empty());

    FakeModel failing;
    // Sets the outer optional to an empty inner one, which means failure; assigning std::nullopt
    // would leave the request pending instead.
    failing.immediateAnswer = std::optional<std::string>();
    const Outcome failed = refineWith(failing, context);
    EXPECT_EQ(failed.calls, 1);
    EXPECT_FALSE(failed.result);
    // The flag is set by the cancel function that timer() handed out, so a failed answer must stop
    // the timer too.
    EXPECT_TRUE(failing.timerCancelled);

    FakeModel slow;
    const Outcome late = refineWith(slow, context);
    ASSERT_EQ(slow.requests.size(), 1u);
    EXPECT_EQ(slow.requests[0].instructions, OnDeviceModelRefiner::instructions());
    EXPECT_EQ(slow.timerSeconds, 10.0);
    EXPECT_EQ(late.calls, 0);
    // The timeout must cancel the open request and end the run with no result; the well-formed
    // answer that arrives afterwards may not report a second time.
    slow.timerFire();
    EXPECT_TRUE(slow.requests[0].cancelled);
    slow.requests[0].answer(std::string("DELTAS: 0.5,-0.5,0,0,0,0,0,0,0,0"));
    EXPECT_EQ(late.calls, 1);
    EXPECT_FALSE(late.result);
}

TEST(OnDeviceModelRefinerTest, PromptListsEveryBaselineBand) {
    // Eleven bands, two prominence values and ten deviations: together they reach the n/a text for
    // missing numbers and the 0 Hz line for a band index of 10. The 15 lines are three of header,
    // eleven of bands and the closing request.
    std::vector<BandRecommendation> baseline = baselineOf({7, -2.5, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    baseline[0].rationale = "S1: sub-bass (31 Hz) is prominent";
    const Context context{RecommendationScope::song, baseline, std::vector<double>{5, -0.04},
                          std::vector<double>(10, -3.0), std::string("Hip-Hop")};
    std::vector<std::string> lines;
    std::istringstream text(OnDeviceModelRefiner::promptText(context));
    for (std::string line; std::getline(text, line);) lines.push_back(line);

    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "Scope: live song analysis");
    EXPECT_EQ(lines[1], "Genre context: Hip-Hop");
    EXPECT_EQ(
        lines[2],
        "Per band [frequency | engine gain dB | song prominence dB | headphone deviation dB | engine rationale]:");
    EXPECT_EQ(lines[3], "31 Hz | +7.0 | +5.0 | -3.0 | S1: sub-bass (31 Hz) is prominent");
    // -0.04 is rounded to one decimal but keeps its sign.
    EXPECT_EQ(lines[4], "62 Hz | -2.5 | -0.0 | -3.0 | S2: reason");
    EXPECT_EQ(lines[5], "125 Hz | +0.0 | n/a | -3.0 | S2: reason");
    EXPECT_EQ(lines[12], "16000 Hz | +0.0 | n/a | -3.0 | S2: reason");
    EXPECT_EQ(lines[13], "0 Hz | +1.0 | n/a | n/a | S2: reason");
    EXPECT_EQ(lines[14], "Propose your ten deltas now. Remember: prefer zeros.");

    // Compared as a whole, since getline above would hide a final line feed. Without a genre its
    // line is left out, and an empty baseline gives no band lines.
    const Context taste{RecommendationScope::taste, {}, std::nullopt, {}, std::nullopt};
    EXPECT_EQ(
        OnDeviceModelRefiner::promptText(taste),
        "Scope: listening-taste profile\n"
        "Per band [frequency | engine gain dB | song prominence dB | headphone deviation dB | engine rationale]:\n"
        "Propose your ten deltas now. Remember: prefer zeros.");
}

}  // namespace
}  // namespace sorvane
