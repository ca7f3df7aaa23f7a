/*
 * Keeps a pool of voices whose state and position are tracked in engine time, and mirrors each one
 * onto a device source when it has one. The mixer functions reach a voice through its VoiceId,
 * which Find checks; Audio works on the whole pool. Update decides when a voice ends, so no
 * playback state is read back from the device. Everything shares the one Mix without a lock, so
 * these calls must not overlap between threads.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

struct Voice {
    // Raised on each release, so ids handed out for an earlier use of the slot stop matching.
    std::uint32_t Generation = 1;
    bool InUse = false;
    bool ReleasesItself = false;
    std::shared_ptr<const AudioClip> Clip;
    mixer::VoiceSettings Settings;
    mixer::VoiceState State = mixer::VoiceState::Stopped;
    double Position = 0; // seconds into the clip
    // Stays 0 until Play gets one, then is kept through Stop and Finish so the next Play can reuse
    // it.
    audio_device::SourceId Source = 0;
};

// Voices never shrinks: a released slot stays in place and its index waits in FreeVoices.
struct Mix {
    std::vector<Voice> Voices;
    std::vector<std::uint32_t> FreeVoices;
    float BusVolumes[2] = {1.0f, 1.0f};
    bool Paused = false;
};

Mix& TheMix() {
    static Mix mix;
    return mix;
}

// An id matches only while its slot is in use with the same generation. After slot 3 is released
// at generation 1 it holds generation 2, so the id {3, 1} finds nothing even when another sound
// has the slot.
Voice* Find(VoiceId id) {
    auto& voices = TheMix().Voices;
    if (!id || id.Index >= voices.size()) return nullptr;
    Voice& voice = voices[id.Index];
    return voice.InUse && voice.Generation == id.Generation ? &voice : nullptr;
}

float BusGain(AudioBus bus) { return TheMix().BusVolumes[bus == AudioBus::Music ? 0 : 1]; }

// The device knows nothing of buses, so the bus volume is folded into the gain: a voice at 0.5 on
// a bus at 0.4 plays at 0.2.
void ApplySettings(const Voice& voice) {
    audio_device::Apply(voice.Source, voice.Settings.Volume * BusGain(voice.Settings.Bus), voice.Settings.Pitch,
                        voice.Settings.Loop);
}

void ReleaseVoice(Voice& voice, std::uint32_t index) {
    // The source goes back first: the reset below loses its number and may drop the last reference
    // to the clip, whose device buffer can be deleted only once no source holds it.
    audio_device::ReleaseSource(voice.Source);
    voice = Voice{.Generation = voice.Generation + 1};
    TheMix().FreeVoices.push_back(index);
}

// The voice reached its clip's end: it stops, and a self-releasing one goes back to the pool.
void Finish(Voice& voice, std::uint32_t index) {
    voice.State = mixer::VoiceState::Stopped;
    voice.Position = 0;
    // Comes last because it resets the voice; a voice that does not release itself keeps its slot,
    // clip and source for another Play.
    if (voice.ReleasesItself) ReleaseVoice(voice, index);
}

mixer::VoiceSettings Sanitised(mixer::VoiceSettings settings) {
    // std::clamp would let NaN through, so values that are not finite are replaced first: the
    // volume becomes 0, even for infinity, and the pitch 1.
    settings.Volume = std::isfinite(settings.Volume) ? std::clamp(settings.Volume, 0.0f, 1.0f) : 0.0f;
    settings.Pitch =
        std::isfinite(settings.Pitch) ? std::clamp(settings.Pitch, mixer::MinPitch, mixer::MaxPitch) : 1.0f;
    return settings;
}

} // namespace

namespace mixer {

// The new voice is stopped and has no source until Play. Growing the pool may move the voices, so
// a Voice pointer or reference must not be held across this call.
VoiceId Acquire(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, bool releasesItself) {
    auto& mix = TheMix();
    std::uint32_t index;
    if (!mix.FreeVoices.empty()) {
        index = mix.FreeVoices.back();
        mix.FreeVoices.pop_back();
    } else {
        index = static_cast<std::uint32_t>(mix.Voices.size());
        mix.Voices.emplace_back();
    }
    Voice& voice = mix.Voices[index];
    voice.InUse = true;
    voice.ReleasesItself = releasesItself;
    voice.Clip = std::move(clip);
    voice.Settings = Sanitised(settings);
    return {index, voice.Generation};
}

void Release(VoiceId id) {
    if (Voice* voice = Find(id)) ReleaseVoice(*voice, id.Index);
}

void Configure(VoiceId id, const VoiceSettings& settings) {
    Voice* voice = Find(id);
    if (!voice) return;
    voice->Settings = Sanitised(settings);
    ApplySettings(*voice);
}

// Starts from the beginning even if the voice is already playing or paused.
void Play(VoiceId id) {
    Voice* voice = Find(id);
    if (!voice || !voice->Clip) return;
    if (voice->Clip->Frames() == 0) {
        // A clip without frames ends at once, so a self-releasing voice is back in the pool and
        // its id stale before this returns.
        Finish(*voice, id.Index);
        return;
    }
    if (voice->Source == 0) voice->Source = audio_device::AcquireSource();
    voice->Position = 0;
    voice->State = VoiceState::Playing;
    // Load stops the source and rebinds it, and a reused source still has its last voice's gain,
    // pitch and looping, so both calls must come before Resume.
    audio_device::Load(voice->Source, *voice->Clip, 0);
    ApplySettings(*voice);
    // Under the global pause the voice still counts as Playing; SetPaused(false) then starts its
    // source.
    if (!TheMix().Paused) audio_device::Resume(voice->Source);
}

// Keeps the slot, clip and source. This holds for a self-releasing voice too, which then needs
// Release to go back to the pool.
void Stop(VoiceId id) {
    Voice* voice = Find(id);
    if (!voice) return;
    audio_device::Stop(voice->Source);
    voice->State = VoiceState::Stopped;
    voice->Position = 0;
}

void Pause(VoiceId id) {
    Voice* voice = Find(id);
    if (!voice || voice->State != VoiceState::Playing) return;
    voice->State = VoiceState::Paused;
    audio_device::Pause(voice->Source);
}

// Acts only on a paused voice, so it never starts one that was stopped or has finished.
void Resume(VoiceId id) {
    Voice* voice = Find(id);
    if (!voice || voice->State != VoiceState::Paused) return;
    voice->State = VoiceState::Playing;
    if (!TheMix().Paused) audio_device::Resume(voice->Source);
}

VoiceState State(VoiceId id) {
    const Voice* voice = Find(id);
    return voice ? voice->State : VoiceState::Stopped;
}

double Position(VoiceId id) {
    const Voice* voice = Find(id);
    return voice ? voice->Position : 0.0;
}

void Seek(VoiceId id, double seconds) {
    Voice* voice = Find(id);
    if (!voice || !voice->Clip || !std::isfinite(seconds)) return;
    voice->Position = std::clamp(seconds, 0.0, voice->Clip->Length());
    if (voice->State == VoiceState::Stopped) return;
    audio_device::Load(voice->Source, *voice->Clip, voice->Position);
    ApplySettings(*voice);
    // Load left the source stopped, so a playing voice has to be started again; a paused one waits
    // at the new offset for Resume.
    if (voice->State == VoiceState::Playing && !TheMix().Paused) audio_device::Resume(voice->Source);
}

} // namespace mixer

void Audio::Start() {
    if (!audio_device::Open()) return;
    // Voices that were already sounding silently move onto the device where they are.
    auto& voices = TheMix().Voices;
    for (auto& voice : voices) {
        // Stopped voices are skipped here; Play gets them a source when they need one.
        if (!voice.InUse || voice.State == mixer::VoiceState::Stopped || !voice.Clip) continue;
        voice.Source = audio_device::AcquireSource();
        audio_device::Load(voice.Source, *voice.Clip, voice.Position);
        ApplySettings(voice);
        if (voice.State == mixer::VoiceState::Playing && !TheMix().Paused) audio_device::Resume(voice.Source);
    }
}

void Audio::Shutdown() {
    auto& mix = TheMix();
    for (std::uint32_t i = 0; i < mix.Voices.size(); ++i) {
        Voice& voice = mix.Voices[i];
        if (!voice.InUse) continue;
        // Close deletes the device sources, so their numbers must be forgotten; after a reopening
        // the same number could belong to another voice.
        voice.Source = 0;
        // Finish may release the slot but never resizes Voices, so the loop's index stays valid.
        if (voice.State != mixer::VoiceState::Stopped) Finish(voice, i);
    }
    audio_device::Close();
}

void Audio::Update(float realSeconds) {
    auto& mix = TheMix();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (mix.Paused || !(realSeconds > 0)) return;
    for (std::uint32_t i = 0; i < mix.Voices.size(); ++i) {
        Voice& voice = mix.Voices[i];
        if (!voice.InUse || voice.State != mixer::VoiceState::Playing) continue;
        const double length = voice.Clip->Length();
        // Position counts clip seconds, so pitch scales the step. With a 2 s looping clip at 1.9,
        // a 0.1 s frame at pitch 1.5 gives 2.05, which wraps to 0.05.
        voice.Position += static_cast<double>(realSeconds) * voice.Settings.Pitch;
        if (voice.Position < length) continue;
        // fmod also copes with a frame longer than several loops; the length check keeps it from
        // dividing by zero, which would make Position NaN.
        if (voice.Settings.Loop && length > 0) {
            voice.Position = std::fmod(voice.Position, length);
        } else {
            // The device plays out its last few samples by itself; it is stopped when the voice is reused.
            Finish(voice, i);
        }
    }
}

void Audio::Attach(World& world) {
    // Before the frame's updates: a sound started during a frame is first advanced by the time to the next one.
    world.AddSystem(FramePhase::Input, [&world] { Update(world.GetClock().UnscaledDeltaTime()); });
    world.OnPause.Add([](bool paused) { SetPaused(paused); });
    // Takes over the pause the world is in now, without waiting for the next OnPause.
    SetPaused(world.Paused());
}

void Audio::SetPaused(bool paused) {
    auto& mix = TheMix();
    if (mix.Paused == paused) return;
    mix.Paused = paused;
    // Only the sources are held; each State stays Playing. Voices paused one by one are skipped
    // both ways, so they remain paused when the mix resumes.
    for (auto& voice : mix.Voices) {
        if (!voice.InUse || voice.State != mixer::VoiceState::Playing) continue;
        if (paused)
            audio_device::Pause(voice.Source);
        else
            audio_device::Resume(voice.Source);
    }
}

bool Audio::Paused() { return TheMix().Paused; }

float Audio::BusVolume(AudioBus bus) { return BusGain(bus); }

void Audio::SetBusVolume(AudioBus bus, float volume) {
    auto& mix = TheMix();
    mix.BusVolumes[bus == AudioBus::Music ? 0 : 1] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    // Gains are set per source, so a new bus volume is heard only once it is pushed to each voice
    // on that bus.
    for (const auto& voice : mix.Voices)
        if (voice.InUse && voice.Settings.Bus == bus) ApplySettings(voice);
}

void Audio::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume, float pitch, AudioBus bus) {
    if (!clip) return;
    // The id can be dropped because the voice releases itself when Update finds its end.
    const VoiceId voice = mixer::Acquire(std::move(clip), {.Volume = volume, .Pitch = pitch, .Bus = bus}, true);
    mixer::Play(voice);
}

std::size_t Audio::PlayingCount() {
    const auto& voices = TheMix().Voices;
    return static_cast<std::size_t>(std::count_if(voices.begin(), voices.end(), [](const Voice& voice) {
        // Voices held by the global pause are counted too, since their State is still Playing.
        return voice.InUse && voice.State == mixer::VoiceState::Playing;
    }));
}

} // namespace engine
