// mz8audio: the abstract sound engine, the open-engine registry and WAV sounds.
#pragma once

#include <vector>

#include "mz8suite/features/mz8_wave.h"
#include "mz8suite/mz8mem.h"
#include "mz8suite/mz8suite.h"

class TSOUND;

// An engine holds the samples of its sounds and plays them. The abstract
// engine only records which sounds it holds.
class TSOUNDENGINE : public TMZCLASS {
 public:
  TSOUNDENGINE() = default;
  ~TSOUNDENGINE() override;
  virtual void LOCKSOUND(TSOUND* SOUND);
  virtual void PLAYSOUND(TSOUND* SOUND, MZINTEGER VOL);
  virtual void STOPSOUND(TSOUND* SOUND);
  virtual void UNLOCKSOUND(TSOUND* SOUND);

 protected:
  // Detaches every sound still attached, so none points at a freed engine.
  // Derived destructors call it while their own state still exists.
  void release_all_sounds();
  std::vector<TSOUND*> sounds_;
};

class TSOUND : public TMZCLASS {
 public:
  TSOUNDENGINE* ENGINE_CLASS = nullptr;
  void* ENGINE_STORAGE = nullptr;
  TWAVEINFOBLOCK SOUND_INFO{};
  TMEMORY* SOUND_DATA = nullptr;

  // Reads the WAV file whole, decodes it and hands it to the open engine.
  explicit TSOUND(const MZFILEPATH& FILENAME);
  static TSOUND* LOADWAVE(const MZFILEPATH& FILENAME) { return new TSOUND(FILENAME); }
  ~TSOUND() override;

  void PLAY(MZINTEGER VOL);  // hundredths of a decibel: 0 full, -10000 silence
  void STOP();

 private:
  void release();
};

extern TSOUNDENGINE* SOUNDENGINEINSTANCE;

MZRESULT OPENSOUND();
void CLOSESOUND();
MZBOOLEAN SOUNDACTIVE();
TSOUNDENGINE* SOUNDENGINE();
