// The sdl backend's audio: the device that plays our mixer's output, and the beep.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::sdl {

namespace {

void lock_audio() {
  if (s.audio) SDL_LockAudioDevice(s.audio);
}
void unlock_audio() {
  if (s.audio) SDL_UnlockAudioDevice(s.audio);
}

void audio_callback(void*, Uint8* stream, int len) {
  // The device lock is held while SDL calls us.
  detail::mixer_render(reinterpret_cast<int16_t*>(stream), (size_t)len / 4);
}

}  // namespace

bool audio_open() {
  if (s.audio) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = detail::kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = audio_callback;
  s.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!s.audio) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  detail::mixer_set_lock(lock_audio, unlock_audio);
  SDL_PauseAudioDevice(s.audio, 0);
  return true;
}

void audio_close() {
  if (!s.audio) return;
  detail::mixer_reset();
  SDL_CloseAudioDevice(s.audio);
  s.audio = 0;
  s.beep_voice = 0;
  detail::mixer_set_lock(nullptr, nullptr);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool audio_is_open() { return s.audio != 0; }

void beep() {
  if (!s.audio) return;
  if (!s.beep_voice) {
    // A short 880 Hz tone with a soft start and end.
    std::vector<int16_t> pcm(detail::kMixRate / 8);
    for (size_t i = 0; i < pcm.size(); ++i) {
      double env = std::min(1.0, std::min((double)i, (double)(pcm.size() - i)) / 400.0);
      pcm[i] = (int16_t)(8000.0 * env * SDL_sin(2.0 * M_PI * 880.0 * (double)i / detail::kMixRate));
    }
    s.beep_voice = voice_create(pcm.data(), pcm.size() * 2, 16, 1, detail::kMixRate);
  }
  if (s.beep_voice) voice_play(s.beep_voice);
}

}  // namespace platform::sdl
