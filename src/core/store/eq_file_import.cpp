// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/eq_file_import.h"

#include <cmath>
#include <system_error>

#include "core/dsp/biquad_coefficients.h"
#include "core/io/auto_eq_parser.h"
#include "core/models/ten_band_layout.h"
#include "core/support/atomic_file.h"
#include "core/support/unicode_text.h"

namespace sorvane::EQFileImport {
namespace {

// A picked text file passes through reading, decoding, parsing and filtering before it becomes a
// preset. Reading turns each load failure into an exception, so the parser sees only well-formed
// UTF-8. Filters that fail the range checks are then dropped one by one, and the import fails only
// if none remain.
std::string readText(const std::filesystem::path& file) {
    support::AtomicFile::ReadResult read = support::AtomicFile::load(file, maxFileBytes);
    if (read.status == support::AtomicFile::ReadResult::Status::missing) {
        throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory), file.string());
    }
    // The loader's own error code is passed on, so the caller can tell one cause from another,
    // such as a file over the size limit.
    if (read.status == support::AtomicFile::ReadResult::Status::unreadable) {
        throw std::system_error(read.error, file.string());
    }
    // Editors on other systems often save EQ files as UTF-16 with a byte-order mark: decode by the
    // mark first, then require well-formed UTF-8.
    std::string text = support::decodedByByteOrderMark(read.contents);
    if (!support::isValidUtf8(text)) {
        throw std::system_error(std::make_error_code(std::errc::illegal_byte_sequence), file.string());
    }
    return text;
}

// The limits are inclusive: a filter at 20 Hz is kept and one at 19.9 Hz is dropped.
bool isUsable(const ParametricFilterSpec& filter) {
    return std::isfinite(filter.frequencyHz) && filter.frequencyHz >= minFilterFrequencyHz &&
           filter.frequencyHz <= maxFilterFrequencyHz && std::isfinite(filter.gainDb) &&
           std::abs(filter.gainDb) <= AutoEqParser::maxGainDb && std::isfinite(filter.q) &&
           filter.q >= BiquadCoefficients::minimumQ && filter.q <= BiquadCoefficients::maximumQ;
}

}  // namespace

EQPreset importEQFile(const std::filesystem::path& file, support::Date createdAt) {
    const std::string text = readText(file);
    ImportedEQ parsed = AutoEqParser::parseParametric(text, file.stem().string());
    std::erase_if(parsed.filters, [](const ParametricFilterSpec& filter) { return !isUsable(filter); });
    // Checked after the erase, so a file whose filters were all out of range fails like one that
    // had none.
    if (parsed.filters.empty()) throw AutoEqParser::ParseError::noFiltersFound();
    // The ten bands start at 0 dB, which leaves the sound to the imported filters, the preamp and
    // the trim.
    return EQPreset(support::Uuid::random(), parsed.modelName, createdAt,
                    std::vector<double>(TenBandLayout::bandCount(), 0.0), GenrePreset::flat, std::nullopt,
                    importedTrimDb, std::move(parsed.filters), parsed.preampDb);
}

}  // namespace sorvane::EQFileImport
