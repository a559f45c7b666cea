// mz8audio: the abstract sound engine, the open-engine registry and WAV sounds.
#include "mz8suite/mz8audio.h"

#include <algorithm>

#include "mz8suite/features/mz8_dsnd.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8state.h"
#include "platform/platform.h"

TSOUNDENGINE* SOUNDENGINEINSTANCE = nullptr;

namespace {
const bool registered = (MZ8REGISTER("mz8audio", MZ8VERSION(0, 72, 6)), true);
const UnitReset audio_teardown(mz8suite_units(), CLOSESOUND);
// The largest WAV file read: the samples the mixer keeps and what stands beside them (the header,
// other chunks).
constexpr long long kMaxSoundFileBytes = (long long)platform::kMaxVoiceBytes + (1 << 20);
}

// ---------------------------------------------------------------- engine registry

MZRESULT OPENSOUND() {
  CLOSESOUND();
  TDIRECTSOUNDENGINE* engine = TDIRECTSOUNDENGINE::CREATE();
  if (!engine) return MZERROR_AUDIO_UNSUPPORTED;
  MZ8AUTOTERMINATE(engine);
  SOUNDENGINEINSTANCE = engine;
  return MZ_OK;
}

void CLOSESOUND() {
  if (SOUNDENGINEINSTANCE) MZFREECLASS(SOUNDENGINEINSTANCE);
}

MZBOOLEAN SOUNDACTIVE() { return SOUNDENGINEINSTANCE != nullptr; }

TSOUNDENGINE* SOUNDENGINE() {
  if (!SOUNDENGINEINSTANCE) FATALCODE("Sound engine access attempted.", MZERROR_AUDIO_NOTOPEN);
  return SOUNDENGINEINSTANCE;
}

// ---------------------------------------------------------------- TSOUNDENGINE

TSOUNDENGINE::~TSOUNDENGINE() {
  release_all_sounds();
  // Freed by the termination list or directly: never leave the registry dangling.
  if (SOUNDENGINEINSTANCE == this) SOUNDENGINEINSTANCE = nullptr;
}

void TSOUNDENGINE::release_all_sounds() {
  while (!sounds_.empty()) UNLOCKSOUND(sounds_.back());
}

void TSOUNDENGINE::LOCKSOUND(TSOUND* SOUND) {
  SOUND->ENGINE_CLASS = this;
  SOUND->ENGINE_STORAGE = nullptr;
  if (std::find(sounds_.begin(), sounds_.end(), SOUND) == sounds_.end()) sounds_.push_back(SOUND);
}

void TSOUNDENGINE::PLAYSOUND(TSOUND*, MZINTEGER) {}
void TSOUNDENGINE::STOPSOUND(TSOUND*) {}

void TSOUNDENGINE::UNLOCKSOUND(TSOUND* SOUND) {
  SOUND->ENGINE_CLASS = nullptr;
  SOUND->ENGINE_STORAGE = nullptr;
  sounds_.erase(std::remove(sounds_.begin(), sounds_.end(), SOUND), sounds_.end());
}

// ---------------------------------------------------------------- TSOUND

TSOUND::TSOUND(const MZFILEPATH& FILENAME) {
  TSOUNDENGINE* engine = SOUNDENGINE();
  TMEMORY* file = nullptr;
  try {
    file = new TMEMORY();
    // A file larger than any sound the mixer keeps is one that cannot be read.
    if (!file->FILELOAD(FILENAME, kMaxSoundFileBytes)) FATAL(FILENAME);
    SOUND_INFO = WAVE_DECODE(file);
    // The decoder keeps DATASTART + DATALENGTH inside the file block.
    SOUND_DATA = new TMEMORY();
    const MZINTEGER length = SOUND_INFO.DATALENGTH;
    if (length > 0 && SOUND_DATA->MALLOC(length))
      SOUND_DATA->COPYFROMVAR(0, length, static_cast<uint8_t*>(file->GETDIRECTPTR()) + SOUND_INFO.DATASTART);
    MZFREECLASS(file);
    engine->LOCKSOUND(this);
  } catch (...) {
    MZFREECLASS(file);
    release();
    throw;
  }
}

TSOUND::~TSOUND() { release(); }

void TSOUND::release() {
  if (ENGINE_CLASS) ENGINE_CLASS->UNLOCKSOUND(this);
  MZFREECLASS(SOUND_DATA);
}

void TSOUND::PLAY(MZINTEGER VOL) {
  if (!ENGINE_CLASS) FATAL("Cannot play sound; no active sound engine");
  ENGINE_CLASS->PLAYSOUND(this, VOL);
}

void TSOUND::STOP() {
  if (!ENGINE_CLASS) FATAL("Cannot stop sound; no active sound engine");
  ENGINE_CLASS->STOPSOUND(this);
}
