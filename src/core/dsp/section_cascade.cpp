#include "core/dsp/section_cascade.h"

namespace sorvane {

void SectionCascade::run(float* samples, std::int64_t frameCount, std::int64_t channel,
                         std::int64_t stride, float preamp,
                         const std::unique_ptr<BiquadFilter>* filters,
                         const BiquadFloatCoefficients* coefficients, std::size_t count) {
    if (preamp != 1.0f) {
        float* p = samples + channel;
        for (std::int64_t k = 0; k < frameCount; ++k, p += stride) *p *= preamp;
    }
    for (std::size_t i = 0; i < count; ++i) {
        filters[i]->processBlock(samples, frameCount, channel, stride, coefficients[i]);
    }
}

}  // namespace sorvane
