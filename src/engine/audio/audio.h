// The mix: the sound device, the music and effect buses, fire-and-forget one-shots and the global pause.
// Playback is tracked by the engine itself, advanced by Update, so a game sounds, times and tests the same with no
// device at all (tests, CI, a machine without sound): then everything plays silently and nothing fails.
#pragma once

#include <cstddef>
#include <memory>

namespace engine {

class AudioClip;
class World;

enum class AudioBus { Music, Effects };

class Audio {
public:
    // Opens the default sound device; without one, logs that the game plays silently. Calling again does nothing.
    static void Start();
    // Stops every sound and closes the device. Sounds started later play silently until Start.
    static void Shutdown();

    // Advances every playing sound by real seconds, once per frame.
    static void Update(float realSeconds);
    // Hooks the mix to the world's frames (Update with the real time of each frame) and to its pause: the mix holds
    // while the app is in the background. Call once for the world that runs the game.
    static void Attach(World& world);

    // The whole mix holds while paused (the app went to the background) and resumes where it was.
    static void SetPaused(bool paused);
    static bool Paused();

    // 0..1, multiplies every sound on the bus.
    static float BusVolume(AudioBus bus);
    static void SetBusVolume(AudioBus bus, float volume);

    // Plays the clip once on a pooled voice; nothing to keep or release.
    static void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1.0f, float pitch = 1.0f,
                            AudioBus bus = AudioBus::Effects);

    // Voices now sounding (playing, not paused), one-shots included.
    static std::size_t PlayingCount();
};

} // namespace engine
