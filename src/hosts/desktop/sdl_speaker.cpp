/*
 * Reads a whole sound file into 16-bit samples and plays them through SDL's mixer. A file that
 * yields no samples is reported, yet loadClip still returns a clip, which plays nothing and lasts
 * no time. Without a device the samples are kept all the same, so duration stays right while play
 * does nothing.
 */
#include "hosts/desktop/sdl_speaker.h"

#include <SDL_mixer.h>
#include <sndfile.h>

#include <utility>
#include <vector>

#include "hosts/desktop/files.h"
#include "hosts/desktop/sdl.h"

namespace desktop {
namespace {

// The format of the baked sounds. SDL converts the mix to whatever the device wants.
constexpr int sampleRate = 32000;
constexpr int channels = 1;

// At 32000 samples a second, this is 16 ms of sound.
constexpr int bufferSamples = 512;
constexpr int voices = 16;

using Samples = std::vector<Sint16>;

// The reader would make the best of it, and half a word would be spoken.
bool isCutShort(SNDFILE& sound, const std::filesystem::path& file) {
  SF_CHUNK_INFO data{.id = "data", .id_size = 4, .datalen = 0, .data = nullptr};
  if (const auto* chunk = sf_get_chunk_iterator(&sound, &data)) sf_get_chunk_size(chunk, &data);
  std::error_code unreadable;
  // A chunk that claims 64000 bytes in a file of 40000 is cut short. If no chunk is found, datalen
  // stays 0 and the file passes.
  return data.datalen > file_size(file, unreadable);
}

// Through libsndfile, because the mixer cannot read CAF.
Samples readSound(const std::filesystem::path& file) {
  if (!isRegularFile(file)) return {};
  SF_INFO info{};
  const Owned<SNDFILE, sf_close> sound{sf_open(file.c_str(), SFM_READ, &info)};
  if (!sound || isCutShort(*sound, file)) return {};
  // The mixer is handed these samples unconverted, so another rate would play at the wrong speed.
  if (info.samplerate != sampleRate || info.channels != channels) return {};
  Samples samples(static_cast<std::size_t>(info.frames));
  if (sf_read_short(sound.get(), samples.data(), info.frames) != info.frames) return {};
  return samples;
}

class SdlClip : public engine::Clip {
 public:
  SdlClip(Samples samples, bool hasDevice) : samples_{std::move(samples)} {
    if (!hasDevice || samples_.empty()) return;
    chunk_.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples_.data()),
                                   static_cast<Uint32>(samples_.size() * sizeof(Sint16))));
  }

  void play() override {
    constexpr int anyFreeVoice = -1;
    // With every voice busy, the mixer refuses and this sound is dropped.
    if (chunk_) Mix_PlayChannel(anyFreeVoice, chunk_.get(), 0);
  }

  engine::Time duration() const override {
    // Multiplied out before dividing, to keep the fraction: 48000 samples last 1.5 seconds.
    return engine::Time{std::chrono::seconds{std::ssize(samples_)}} / sampleRate;
  }

 private:
  // Declared before the chunk, which borrows this memory, so that it is destroyed after it.
  Samples samples_;
  Owned<Mix_Chunk, Mix_FreeChunk> chunk_;  // freeing it stops the voices that read the samples
};

bool openDevice() {
  constexpr int noChanges = 0;
  return Mix_OpenAudioDevice(sampleRate, AUDIO_S16SYS, channels, bufferSamples, nullptr,
                             noChanges) == 0;
}

}  // namespace

SdlSpeaker::SdlSpeaker(std::filesystem::path assets, Report& report)
    : assets_{std::move(assets)}, report_{report}, hasDevice_{openDevice()} {
  if (hasDevice_) Mix_AllocateChannels(voices);
}

SdlSpeaker::~SdlSpeaker() {
  if (hasDevice_) Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<engine::Clip> SdlSpeaker::loadClip(const std::string& file) {
  Samples samples = readSound(assets_ / file);
  if (samples.empty()) report_.cannotRead(assets_ / file);
  return std::make_unique<SdlClip>(std::move(samples), hasDevice_);
}

void SdlSpeaker::silence() {
  constexpr int everyVoice = -1;
  if (hasDevice_) Mix_HaltChannel(everyVoice);
}

}  // namespace desktop
