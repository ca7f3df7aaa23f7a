// How loud a sound is to the ear, in LUFS: the samples weighted as hearing weighs them (a high shelf above 1.7 kHz and
// a cut under 40 Hz), their power taken over blocks of 400 ms every 100 ms, silent blocks (under -70) and blocks 10 LU
// below the rest left out. A sound shorter than a block is measured as one block of its own length, so that a short
// tap reads as loud as it sounds while it plays.
#pragma once

#include <span>

#include "engine/audio/wav.h"

namespace engine::audio {

// The loudness of mono samples in [-1, 1]; -infinity for silence.
double Loudness(std::span<const float> samples, int sampleRate);
// The loudness of decoded PCM (its channels mixed to one).
double Loudness(const PcmData& pcm);

} // namespace engine::audio
