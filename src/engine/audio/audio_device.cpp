/*
 * Drives one OpenAL device and context: it pools sources and uploads a clip's samples on its first
 * Load into a buffer shared by the sources that play it. The mutex guards the buffer map, since a
 * clip can go on another thread. The source lists are used without it outside Close, so source
 * calls must not overlap between threads.
 */
#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine::audio_device {
namespace {

struct DeviceState {
    std::mutex Mutex; // clips may be released on any thread
    ALCdevice* Device = nullptr;
    ALCcontext* Context = nullptr;
    std::vector<ALuint> FreeSources;
    // Includes the sources now in FreeSources; CloseLocked deletes from this list.
    std::vector<ALuint> AllSources;
    std::unordered_map<const AudioClip*, ALuint> Buffers;
    // Limits the warning to one until the device is closed.
    bool OutOfSources = false;

    ~DeviceState();
};

// Clips may outlive the state at program exit; they must not touch it then.
constinit bool StateGone = false;

DeviceState& State() {
    static DeviceState state;
    return state;
}

// The caller holds the mutex, except in the destructor. Sources go before buffers, because OpenAL
// will not delete a buffer that is still bound, and both go while the context is current. A second
// call finds no device and does nothing.
void CloseLocked(DeviceState& state) {
    if (!state.Device) return;
    for (ALuint source : state.AllSources) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    if (!state.AllSources.empty())
        alDeleteSources(static_cast<ALsizei>(state.AllSources.size()), state.AllSources.data());
    for (auto& [clip, buffer] : state.Buffers)
        alDeleteBuffers(1, &buffer);
    state.AllSources.clear();
    state.FreeSources.clear();
    state.Buffers.clear();
    alcMakeContextCurrent(nullptr);
    if (state.Context) alcDestroyContext(state.Context);
    alcCloseDevice(state.Device);
    state.Context = nullptr;
    state.Device = nullptr;
    state.OutOfSources = false;
}

DeviceState::~DeviceState() {
    CloseLocked(*this);
    StateGone = true;
}

// Returns 0 on failure, and binding 0 leaves the source without sound. Failures are not stored, so
// the next Load of the clip tries again.
ALuint BufferFor(DeviceState& state, const AudioClip& clip) {
    std::lock_guard lock(state.Mutex);
    auto found = state.Buffers.find(&clip);
    if (found != state.Buffers.end()) return found->second;
    ALuint buffer = 0;
    // Clears any earlier error, so that the check below reports only on alGenBuffers.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto& pcm = clip.Pcm();
    const ALenum format = pcm.Channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // OpenAL takes the size in bytes, so 2000 samples are passed as 4000, and it copies the data
    // during the call.
    alBufferData(buffer, format, pcm.Samples.data(), static_cast<ALsizei>(pcm.Samples.size() * sizeof(std::int16_t)),
                 pcm.SampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Warning("[Audio] The device refused the sound '{}'; it plays silently", clip.Name());
        return 0;
    }
    state.Buffers.emplace(&clip, buffer);
    return buffer;
}

} // namespace

bool Open() {
    auto& state = State();
    if (state.Device) return true;
    state.Device = alcOpenDevice(nullptr);
    if (!state.Device) {
        Log::Info("[Audio] No sound device; the game plays silently");
        return false;
    }
    state.Context = alcCreateContext(state.Device, nullptr);
    if (!state.Context || !alcMakeContextCurrent(state.Context)) {
        Log::Warning("[Audio] The sound device would not start; the game plays silently");
        if (state.Context) alcDestroyContext(state.Context);
        alcCloseDevice(state.Device);
        // With both pointers null again, Available says no and a later Open can retry.
        state.Context = nullptr;
        state.Device = nullptr;
        return false;
    }
    const ALCchar* name = alcGetString(state.Device, ALC_DEVICE_SPECIFIER);
    Log::Info("[Audio] Playing on '{}'", name ? name : "?");
    return true;
}

void Close() {
    auto& state = State();
    std::lock_guard lock(state.Mutex);
    CloseLocked(state);
}

bool Available() { return State().Device != nullptr; }

SourceId AcquireSource() {
    auto& state = State();
    if (!state.Device) return 0;
    // A reused source keeps its last gain, pitch and looping until Apply sets them.
    if (!state.FreeSources.empty()) {
        ALuint source = state.FreeSources.back();
        state.FreeSources.pop_back();
        return source;
    }
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        if (!state.OutOfSources) Log::Warning("[Audio] The device has no more voices; extra sounds play silently");
        state.OutOfSources = true;
        return 0;
    }
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE); // the game's sounds are not placed in space
    alSource3f(source, AL_POSITION, 0, 0, 0);
    state.AllSources.push_back(source);
    return source;
}

// Unbinds the buffer before pooling the source, so the clip can go. The caller must forget the
// number and not release it twice, or two voices would share one source.
void ReleaseSource(SourceId source) {
    if (source == 0 || !Available()) return;
    Stop(source);
    State().FreeSources.push_back(source);
}

void Load(SourceId source, const AudioClip& clip, double offsetSeconds) {
    if (source == 0 || !Available()) return;
    // OpenAL refuses a new buffer on a playing or paused source, so it is stopped first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(State(), clip)));
    // On a stopped source the offset is held and takes effect at the next alSourcePlay.
    alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(offsetSeconds));
}

void Apply(SourceId source, float gain, float pitch, bool loop) {
    if (source == 0 || !Available()) return;
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void Resume(SourceId source) {
    // alSourcePlay continues a paused source but restarts a playing one, so this is for sources
    // just loaded or paused.
    if (source != 0 && Available()) alSourcePlay(source);
}

void Pause(SourceId source) {
    if (source != 0 && Available()) alSourcePause(source);
}

void Stop(SourceId source) {
    if (source == 0 || !Available()) return;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
}

void ForgetClip(const AudioClip* clip) {
    if (StateGone) return;
    auto& state = State();
    std::lock_guard lock(state.Mutex);
    auto found = state.Buffers.find(clip);
    // A clip that was never loaded, or whose buffer went with Close, has no entry.
    if (found == state.Buffers.end()) return;
    alDeleteBuffers(1, &found->second); // no source holds it: sources keep their clip alive while bound
    state.Buffers.erase(found);
}

} // namespace engine::audio_device
