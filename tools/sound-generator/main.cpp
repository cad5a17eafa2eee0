// The sound generator: synthesises every sound of the game and writes each as
// an Ogg Vorbis file into the given folder (resources/tximgs32.dll/).
//
//   sound-generator FOLDER
//
// Each sound is made from sines, a seeded noise and envelopes, so that it
// tells its event apart at once: a shot is a falling zap, a missile hit a
// crack with a thump, a wall a dull thud, two robots a metallic clank, a
// cookie a rising chime, a mine a long blast, a new cookie a bell and a new
// mine a falling two-tone beep; the title is a short jingle. The encoder runs
// with a fixed stream serial number and no time stamps, so the files are the
// same on every run with the same libvorbis.

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr int kSerial = 0x7A11;

using Samples = std::vector<float>;

// A small deterministic noise, the same on every machine.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
  }

 private:
  std::uint32_t state_;
};

Samples Make(double seconds, const std::function<double(double)>& wave) {
  Samples out(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(wave(static_cast<double>(i) / kRate));
  return out;
}

double Decay(double t, double rate) { return std::exp(-t * rate); }
// A quick rise over a few milliseconds, so that no sound starts with a click.
double Attack(double t) { return t < 0.004 ? t / 0.004 : 1.0; }

// A note with a few harmonics under its own envelope, silent outside [start, start + length).
double Note(double t, double start, double length, double freq, double decay) {
  const double u = t - start;
  if (u < 0 || u >= length) return 0;
  const double tone = std::sin(2 * kPi * freq * u) + 0.35 * std::sin(4 * kPi * freq * u) +
                      0.12 * std::sin(6 * kPi * freq * u);
  const double release = u > length - 0.02 ? (length - u) / 0.02 : 1.0;
  return tone * Attack(u) * Decay(u, decay) * release;
}

// A one-pole low-pass over noise: the darker the coefficient, the lower the rumble.
class Rumble {
 public:
  Rumble(std::uint32_t seed, double coefficient) : noise_(seed), k_(coefficient) {}
  double Next() {
    y_ += k_ * (noise_.Next() - y_);
    return y_;
  }

 private:
  Noise noise_;
  double k_;
  double y_ = 0;
};

Samples Fire() {
  double phase = 0;
  Noise noise(11);
  return Make(0.2, [&](double t) {
    const double freq = 1500 * std::exp(-t * 9) + 180;
    phase += 2 * kPi * freq / kRate;
    return (0.7 * std::sin(phase) + 0.15 * noise.Next() * Decay(t, 60)) * Attack(t) * Decay(t, 14);
  });
}

Samples MissileHit() {
  Noise noise(23);
  return Make(0.32, [&](double t) {
    return (0.55 * noise.Next() * Decay(t, 28) + 0.6 * std::sin(2 * kPi * 95 * t) * Decay(t, 12)) * Attack(t);
  });
}

Samples WallHit() {
  Rumble rumble(37, 0.06);
  return Make(0.28, [&](double t) {
    return (0.8 * std::sin(2 * kPi * (70 + 40 * Decay(t, 30)) * t) + 1.6 * rumble.Next()) * Attack(t) * Decay(t, 16);
  });
}

Samples BotCollide() {
  // Inharmonic partials ring like struck metal; two strikes.
  const double partials[] = {231, 587, 941, 1433};
  return Make(0.42, [&](double t) {
    double sum = 0;
    for (double start : {0.0, 0.11})
      if (t >= start)
        for (int i = 0; i < 4; ++i)
          sum += std::sin(2 * kPi * partials[i] * (t - start)) * Decay(t - start, 10 + 6 * i) / (i + 1.5);
    return 0.55 * sum * Attack(t);
  });
}

Samples CookieHit() {
  return Make(0.4, [](double t) {
    return 0.4 * (Note(t, 0.0, 0.4, 523.25, 7) + Note(t, 0.07, 0.33, 659.25, 7) + Note(t, 0.14, 0.26, 783.99, 7));
  });
}

Samples MineHit() {
  Rumble low(53, 0.025);
  Noise crack(59);
  return Make(0.8, [&](double t) {
    return (2.4 * low.Next() * Decay(t, 4.5) + 0.35 * crack.Next() * Decay(t, 25)) * Attack(t);
  });
}

Samples CookieNew() {
  return Make(0.45, [](double t) { return 0.45 * (Note(t, 0, 0.45, 1567.98, 9) + 0.5 * Note(t, 0, 0.45, 2349.3, 12)); });
}

Samples MineNew() {
  // A square-ish tone, falling in two steps.
  return Make(0.3, [](double t) {
    const double freq = t < 0.13 ? 440 : 311.13;
    const double u = t < 0.13 ? t : t - 0.13;
    const double len = t < 0.13 ? 0.12 : 0.17;
    if (u >= len) return 0.0;
    const double s = std::sin(2 * kPi * freq * u);
    return 0.35 * (s + std::sin(6 * kPi * freq * u) / 3 + std::sin(10 * kPi * freq * u) / 5) * Attack(u) *
           (u > len - 0.015 ? (len - u) / 0.015 : 1.0);
  });
}

Samples Title() {
  struct N {
    double start, length, freq;
  };
  const N notes[] = {{0.00, 0.18, 392.00}, {0.18, 0.18, 523.25}, {0.36, 0.18, 659.25}, {0.54, 0.36, 783.99},
                     {0.90, 0.18, 659.25}, {1.08, 0.80, 1046.50}};
  return Make(1.95, [&](double t) {
    double sum = 0;
    for (const N& n : notes) sum += Note(t, n.start, n.length, n.freq, 3.5);
    // A low fifth under the last note.
    sum += 0.6 * Note(t, 1.08, 0.80, 523.25 * 0.5, 2.5);
    return 0.32 * sum;
  });
}

bool WriteOgg(const std::filesystem::path& file, const Samples& samples) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, kRate, 0.4f) != 0) return false;
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, kSerial);

  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  auto writePage = [&out](const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  };

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

  constexpr int kChunk = 1024;
  std::size_t at = 0;
  bool end = false;
  while (!end) {
    const int count = static_cast<int>(std::min<std::size_t>(kChunk, samples.size() - at));
    if (count == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, count);
      for (int i = 0; i < count; ++i) buffer[0][i] = samples[at + i];
      vorbis_analysis_wrote(&dsp, count);
      at += count;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          writePage(page);
          if (ogg_page_eos(&page)) end = true;
        }
      }
    }
    if (count == 0 && !end) {
      // Flush what is left once the end has been signalled.
      while (ogg_stream_flush(&stream, &page) != 0) writePage(page);
      end = true;
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return static_cast<bool>(out.flush());
}

struct Sound {
  const char* file;
  Samples (*make)();
};

constexpr Sound kSounds[] = {
    {"fire.ogg", Fire},           {"missilehit.ogg", MissileHit}, {"wallhit.ogg", WallHit},
    {"botcollide.ogg", BotCollide}, {"cookiehit.ogg", CookieHit}, {"minehit.ogg", MineHit},
    {"cookienew.ogg", CookieNew}, {"minenew.ogg", MineNew},       {"title.ogg", Title},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: sound-generator FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder)) {
    std::cerr << folder.string() << ":1: error: cannot create the folder\n";
    return 1;
  }
  for (const Sound& sound : kSounds) {
    const std::filesystem::path file = folder / sound.file;
    if (!WriteOgg(file, sound.make())) {
      std::cerr << file.string() << ":1: error: cannot write the sound\n";
      return 1;
    }
  }
  return 0;
}
