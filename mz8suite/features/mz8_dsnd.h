// mz8_dsnd: the sound engine over the platform's audio device, one voice per sound.
#pragma once

#include "mz8suite/mz8audio.h"

class TDIRECTSOUNDENGINE : public TSOUNDENGINE {
 public:
  // True while this engine holds the audio device.
  MZBOOLEAN DSOUNDINTERFACE = false;

  // Makes the engine: nullptr when the audio device cannot be opened; a fatal
  // error when there is no window.
  static TDIRECTSOUNDENGINE* CREATE();
  ~TDIRECTSOUNDENGINE() override;
  MZSTRING MZDESCRIPTION() override;
  void LOCKSOUND(TSOUND* SOUND) override;
  void PLAYSOUND(TSOUND* SOUND, MZINTEGER VOL) override;
  void STOPSOUND(TSOUND* SOUND) override;
  void UNLOCKSOUND(TSOUND* SOUND) override;
  [[noreturn]] void DSOUNDFATAL(const MZSTRING& DESC, MZRESULT HRET);

 private:
  TDIRECTSOUNDENGINE() = default;
  // The fatal error of a sound the device cannot take, with what is wrong.
  [[noreturn]] static void refuse(const MZSTRING& PROBLEM);
};

// Result codes of the engine's device calls, described by dsound_result_text.
constexpr MZRESULT DSOUND_BUFFER_REFUSED = 1;  // empty samples or a format the device cannot play
constexpr MZRESULT DSOUND_BUFFER_FAILED = 2;   // the device could not make the voice
MZSTRING dsound_result_text(MZRESULT HRET);

// The voice that holds a sound's samples (0 when none).
int sound_voice(const TSOUND* SOUND);
