// The sound device behind the voices (OpenAL). Internal to the audio folder: the game talks to Audio and AudioPlayer.
// Every call is harmless without a device, so the mix works the same, silently, when none could be opened.
#pragma once

namespace engine {
class AudioClip;
}

namespace engine::audio_device {

using SourceId = unsigned; // 0: no device source (the voice plays silently)

bool Open();
void Close();
bool Available();

// A device source from the pool, or 0 when there is no device or no source left.
SourceId AcquireSource();
void ReleaseSource(SourceId source);

// Binds the clip and seeks to the offset; the source sounds only after Resume.
void Load(SourceId source, const AudioClip& clip, double offsetSeconds);
void Apply(SourceId source, float gain, float pitch, bool loop);
void Resume(SourceId source);
void Pause(SourceId source);
void Stop(SourceId source);

// Called by a clip as it goes, so that its device buffer goes with it.
void ForgetClip(const AudioClip* clip);

} // namespace engine::audio_device
