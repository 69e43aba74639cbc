// Writes every synthesized clip of the game as a 16-bit WAV file into a folder, so the sounds
// can be heard outside the game, and prints each clip's length, peak and loudness.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "scenes/SoundBank.h"

namespace {

// Shifting out the lowest byte first keeps the file's byte order independent of the host's; 0x0102
// with bytes = 2 goes out as 02, then 01.
void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.put(char((value >> (8 * i)) & 0xff));
  }
}

// Returns false if opening or any write failed: a stream stays in its failed state, so the single
// check at the end covers every step.
bool WriteWav(const std::filesystem::path& file, const AudioClip& clip) {
  std::ofstream out(file, std::ios::binary);
  const auto dataBytes = std::uint32_t(clip.samples.size() * 2);
  out.write("RIFF", 4);
  // Counts everything after this field: 4 bytes for "WAVE", 24 for the format block with its
  // header, 8 for the data header, then the samples.
  PutLittleEndian(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLittleEndian(out, 16, 4);  // size of the format block
  PutLittleEndian(out, 1, 2);   // PCM
  PutLittleEndian(out, 1, 2);   // mono
  PutLittleEndian(out, std::uint32_t(clip.sampleRate), 4);
  PutLittleEndian(out, std::uint32_t(clip.sampleRate * 2), 4);  // bytes per second
  PutLittleEndian(out, 2, 2);                                   // bytes per frame
  PutLittleEndian(out, 16, 2);                                  // bits per sample
  out.write("data", 4);
  PutLittleEndian(out, dataBytes, 4);
  for (const std::int16_t s : clip.samples) {
    // The cast keeps the two's complement bits, so -2 becomes 0xFFFE and is written as FE FF.
    PutLittleEndian(out, std::uint16_t(s), 2);
  }
  // Flushing before the test brings out errors still hidden in the buffer, such as a full disk.
  return bool(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  // The count is tested first, so argv[1] is read only when it exists. Help exits with 0, wrong
  // usage with 2, and later failures with 1.
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::cerr << "usage: soundbank FOLDER\n"
                 "Writes every sound effect, button click and music loop of the game as a WAV\n"
                 "file into FOLDER (created when missing).\n";
    return argc == 2 ? 0 : 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  // A folder that already exists is not an error here.
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::cerr << "soundbank: cannot create " << folder << ": " << error.message() << "\n";
    return 1;
  }

  const auto started = std::chrono::steady_clock::now();
  const SoundBank bank = SoundBank::Synthesize();
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
  std::printf("synthesized in %.1f ms\n", took.count());

  for (const auto& clip : bank.AllClips()) {
    const std::filesystem::path file = folder / (clip->name + ".wav");
    if (!WriteWav(file, *clip)) {
      std::cerr << "soundbank: cannot write " << file << "\n";
      return 1;
    }
    float peak = 0;
    double energy = 0;
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
      const float s = clip->At(i);
      peak = std::max(peak, std::fabs(s));
      energy += double(s) * s;
    }
    // The divisor is at least 1, so an empty clip gives 0 instead of 0/0. Samples 0.5 and -0.5 sum
    // to 0.5, and sqrt(0.5 / 2) gives 0.5.
    const double rms = std::sqrt(energy / double(std::max<std::size_t>(1, clip->samples.size())));
    std::printf("%-16s %6.2f s  peak %.2f  rms %.3f\n", clip->name.c_str(), clip->Length(), peak,
                rms);
  }
  return 0;
}
