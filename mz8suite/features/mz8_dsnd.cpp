// mz8_dsnd: the sound engine over the platform's audio device, one voice per sound.
#include "mz8suite/features/mz8_dsnd.h"

#include <cstdint>

#include "mz8suite/mz8error.h"
#include "platform/platform.h"

namespace {

constexpr MZINTEGER kSilence = -10000;

void* voice_to_storage(int voice) { return reinterpret_cast<void*>(static_cast<intptr_t>(voice)); }

// Whether the wave format is one the device plays: PCM, 8 or 16 bits, mono or stereo.
bool playable(const TWAVEFORMATEX& f) {
  return f.WFORMATTAG == 1 && (f.WBITSPERSAMPLE == 8 || f.WBITSPERSAMPLE == 16) &&
         (f.NCHANNELS == 1 || f.NCHANNELS == 2) && f.NSAMPLESPERSEC > 0;
}

}  // namespace

int sound_voice(const TSOUND* SOUND) {
  return static_cast<int>(reinterpret_cast<intptr_t>(SOUND->ENGINE_STORAGE));
}

MZSTRING dsound_result_text(MZRESULT HRET) {
  switch (HRET) {
    case DSOUND_BUFFER_REFUSED: return "No playable samples in this format";
    case DSOUND_BUFFER_FAILED: return "The audio device could not make the buffer";
    default: return "Unknown audio error " + XSTR(HRET);
  }
}

TDIRECTSOUNDENGINE* TDIRECTSOUNDENGINE::CREATE() {
  if (!platform::window_exists()) FATAL("DirectSoundCreate failed\nWinshell not defined.");
  if (!platform::audio_open()) return nullptr;
  TDIRECTSOUNDENGINE* engine = new TDIRECTSOUNDENGINE();
  engine->DSOUNDINTERFACE = true;
  return engine;
}

TDIRECTSOUNDENGINE::~TDIRECTSOUNDENGINE() {
  release_all_sounds();  // their voices go before the device
  if (DSOUNDINTERFACE) {
    platform::audio_close();
    DSOUNDINTERFACE = false;
  }
}

MZSTRING TDIRECTSOUNDENGINE::MZDESCRIPTION() { return "DirectSound interface"; }

void TDIRECTSOUNDENGINE::DSOUNDFATAL(const MZSTRING& DESC, MZRESULT HRET) {
  FATAL(MZSTRING("directsoundengine error: \n") + DESC + "\n" + dsound_result_text(HRET));
}

void TDIRECTSOUNDENGINE::refuse(const MZSTRING& PROBLEM) {
  FATAL(MZSTRING("directsoundengine error: \nCreateSoundBuffer failed\n") + PROBLEM);
}

void TDIRECTSOUNDENGINE::LOCKSOUND(TSOUND* SOUND) {
  TSOUNDENGINE::LOCKSOUND(SOUND);
  const TWAVEFORMATEX& f = SOUND->SOUND_INFO.FORMAT;
  TMEMORY* data = SOUND->SOUND_DATA;
  const MZINTEGER bytes = data ? data->MYSIZE : 0;
  // A refused file says what is wrong with it: what the decoder missed, the
  // format the device does not play, or too few samples.
  MZSTRING problem = wave_problem(SOUND->SOUND_INFO);
  if (problem.empty() && !playable(f))
    problem = "The wave format is not playable (format tag " + XSTR(f.WFORMATTAG) + ", " + XSTR(f.NCHANNELS) +
              " channels, " + XSTR(f.WBITSPERSAMPLE) + " bits, " + XSTR(MZINTEGER(f.NSAMPLESPERSEC)) +
              " samples a second)";
  if (problem.empty() && bytes <= 0) problem = "The data chunk holds no samples";
  if (!problem.empty()) refuse(problem);
  // The device takes whole sample frames only.
  const size_t frame = static_cast<size_t>(f.NCHANNELS) * (f.WBITSPERSAMPLE / 8);
  const size_t whole = static_cast<size_t>(bytes) / frame * frame;
  if (whole == 0) refuse("The data chunk holds less than one sample frame");
  const int voice = platform::voice_create(data->GETDIRECTPTR(), whole, f.WBITSPERSAMPLE,
                                           f.NCHANNELS, static_cast<int>(f.NSAMPLESPERSEC));
  if (voice <= 0) DSOUNDFATAL("CreateSoundBuffer failed", DSOUND_BUFFER_FAILED);
  SOUND->ENGINE_STORAGE = voice_to_storage(voice);
  data->RESET();  // the samples now live only in the voice
}

void TDIRECTSOUNDENGINE::PLAYSOUND(TSOUND* SOUND, MZINTEGER VOL) {
  const int voice = sound_voice(SOUND);
  if (voice <= 0) return;
  // Attenuation only, as the device's volume range allows.
  if (VOL > 0) VOL = 0;
  if (VOL < kSilence) VOL = kSilence;
  platform::voice_set_volume(voice, VOL);
  platform::voice_play(voice);  // a voice still playing starts again from the beginning
}

void TDIRECTSOUNDENGINE::STOPSOUND(TSOUND* SOUND) {
  const int voice = sound_voice(SOUND);
  if (voice > 0) platform::voice_stop(voice);
}

void TDIRECTSOUNDENGINE::UNLOCKSOUND(TSOUND* SOUND) {
  const int voice = sound_voice(SOUND);
  if (voice > 0) platform::voice_destroy(voice);
  TSOUNDENGINE::UNLOCKSOUND(SOUND);
}
