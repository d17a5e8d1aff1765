// zkaudio: the build's sound tool.
//   zkaudio SCORE OUT.mid [--repeat N]
//     Turns a score (assets/audio/music/*.score) into a General MIDI file and prints the length
//     of one pass of the form in seconds and in frames at 48 kHz. The build renders the MIDI with
//     a GM sound font and keeps one pass from the middle of N, so the loop carries its own reverb
//     tails across the seam.
//   zkaudio --normalise IN.wav OUT.wav TARGET_DB
//     Sets a 16-bit WAV's loudness to TARGET_DB (gated RMS, below), its peaks kept under -1 dBFS.
//   zkaudio --measure FILE.wav...
//     Prints each file's length in seconds, loudness in dB and peak in dBFS.
//
// Loudness: the RMS over the 10 ms blocks that are within 20 dB of the loudest block, so a short
// ding and a long loop with quiet moments compare as a listener hears them.
//
// Score lines (' #' starts a comment):
//   tempo BPM
//   voice NAME PROGRAM STYLE VELOCITY PAN [OCTAVE]
//        STYLE: lead (plays its own lines), pad (held chords), arp (eighth-note arpeggio),
//        bass (root and fifth), pluck (chords on the off-beats), strum (chords on every beat),
//        drums (a soft kit; PROGRAM ignored), shaker (eighths on a shaker)
//   section NAME ... end: a block of bars:
//        chords C Am F G7 ...     one chord a bar; "C-G" splits a bar into halves
//        NAME notes...            a lead voice's line: c5:1 e5:0.5 r:2 ("|" is ignored)
//        tacet NAME...            voices silent in this section
//   form A B A C                  the sections in order (one pass of the loop)
//   tail BEATS                    extra silence after the last pass (for a jingle's ring)
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kTicks = 480;  // per beat

struct Voice {
  std::string name;
  int program = 0;
  std::string style;
  int velocity = 80;
  int pan = 64;
  int octave = 4;
  int channel = 0;
};

struct Chord {
  int root = 0;  // MIDI note in octave -1 (C = 0)
  std::vector<int> intervals;
  double beats = 4;
};

struct Note {
  int pitch = -1;  // -1: rest
  double beats = 1;
};

struct Section {
  std::vector<Chord> chords;
  std::map<std::string, std::vector<Note>> lines;
  std::set<std::string> tacet;
};

struct Event {
  long tick;
  int order;  // note-offs before note-ons at the same tick
  std::vector<std::uint8_t> bytes;
};

[[noreturn]] void Fail(const std::string& why) {
  std::cerr << "zkaudio: " << why << "\n";
  std::exit(1);
}

int PitchClass(const std::string& s, std::size_t& i) {
  static const std::map<char, int> base = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5},
                                           {'g', 7}, {'a', 9}, {'b', 11}};
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
  auto it = base.find(c);
  if (it == base.end()) Fail("not a note name: " + s);
  int pc = it->second;
  ++i;
  if (i < s.size() && s[i] == '#') {
    ++pc;
    ++i;
  } else if (i < s.size() && s[i] == 'b') {
    --pc;
    ++i;
  }
  return pc;
}

Chord ParseChord(const std::string& token, double beats) {
  Chord c;
  c.beats = beats;
  std::size_t i = 0;
  c.root = PitchClass(token, i);
  const std::string q = token.substr(i);
  if (q.empty())
    c.intervals = {0, 4, 7};
  else if (q == "m")
    c.intervals = {0, 3, 7};
  else if (q == "7")
    c.intervals = {0, 4, 7, 10};
  else if (q == "maj7")
    c.intervals = {0, 4, 7, 11};
  else if (q == "m7")
    c.intervals = {0, 3, 7, 10};
  else if (q == "sus4")
    c.intervals = {0, 5, 7};
  else if (q == "sus2")
    c.intervals = {0, 2, 7};
  else if (q == "6")
    c.intervals = {0, 4, 7, 9};
  else if (q == "add9")
    c.intervals = {0, 4, 7, 14};
  else
    Fail("unknown chord: " + token);
  return c;
}

Note ParseNote(const std::string& token) {
  Note n;
  std::string pitch = token;
  const auto colon = token.find(':');
  if (colon != std::string::npos) {
    pitch = token.substr(0, colon);
    n.beats = std::stod(token.substr(colon + 1));
  }
  if (pitch == "r") return n;
  std::size_t i = 0;
  const int pc = PitchClass(pitch, i);
  if (i >= pitch.size()) Fail("note without an octave: " + token);
  n.pitch = 12 * (std::stoi(pitch.substr(i)) + 1) + pc;
  return n;
}

void VarLen(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t buf[5];
  int n = 0;
  buf[n++] = v & 0x7f;
  while ((v >>= 7) != 0) buf[n++] = static_cast<std::uint8_t>(0x80 | (v & 0x7f));
  while (n > 0) out.push_back(buf[--n]);
}

void Be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

class Track {
 public:
  explicit Track(int channel) : ch_(channel) {}
  void Control(long tick, int cc, int value) {
    events_.push_back({tick,
                       0,
                       {static_cast<std::uint8_t>(0xB0 | ch_), static_cast<std::uint8_t>(cc),
                        static_cast<std::uint8_t>(value)}});
  }
  void Program(long tick, int program) {
    events_.push_back(
        {tick, 0, {static_cast<std::uint8_t>(0xC0 | ch_), static_cast<std::uint8_t>(program)}});
  }
  void NoteOn(long tick, long length, int pitch, int velocity) {
    if (pitch < 0 || pitch > 127 || length <= 0) return;
    velocity = std::max(1, std::min(127, velocity));
    events_.push_back({tick,
                       2,
                       {static_cast<std::uint8_t>(0x90 | ch_), static_cast<std::uint8_t>(pitch),
                        static_cast<std::uint8_t>(velocity)}});
    events_.push_back({tick + length,
                       1,
                       {static_cast<std::uint8_t>(0x80 | ch_), static_cast<std::uint8_t>(pitch),
                        std::uint8_t{0}}});
  }
  void Tempo(long tick, double bpm) {
    const auto us = static_cast<std::uint32_t>(std::lround(60000000.0 / bpm));
    events_.push_back({tick,
                       0,
                       {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(us >> 16),
                        static_cast<std::uint8_t>(us >> 8), static_cast<std::uint8_t>(us)}});
  }
  std::vector<std::uint8_t> Bytes(long endTick) {
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> body;
    long last = 0;
    for (const Event& e : events_) {
      VarLen(body, static_cast<std::uint32_t>(e.tick - last));
      body.insert(body.end(), e.bytes.begin(), e.bytes.end());
      last = e.tick;
    }
    VarLen(body, static_cast<std::uint32_t>(std::max(0L, endTick - last)));
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> out = {'M', 'T', 'r', 'k'};
    Be32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }

 private:
  int ch_;
  std::vector<Event> events_;
};

long Ticks(double beats) {
  return std::lround(beats * kTicks);
}

// A chord's tones from `octave` up, in a close voicing.
std::vector<int> Tones(const Chord& c, int octave) {
  std::vector<int> t;
  for (int i : c.intervals) t.push_back(12 * (octave + 1) + c.root + i);
  return t;
}

void Accompany(Track& t, const Voice& v, const Chord& c, long at, std::uint32_t& rng) {
  const long len = Ticks(c.beats);
  auto human = [&](int vel) {
    // A little life in the dynamics, the same in every build.
    rng = rng * 1664525u + 1013904223u;
    return vel + static_cast<int>((rng >> 24) % 9) - 4;
  };
  const std::vector<int> tones = Tones(c, v.octave);
  if (v.style == "pad") {
    for (int p : tones) t.NoteOn(at, len - 10, p, human(v.velocity));
  } else if (v.style == "arp") {
    std::vector<int> seq = tones;
    seq.push_back(tones.front() + 12);
    for (int i = static_cast<int>(tones.size()) - 1; i > 0; --i) seq.push_back(tones[i]);
    const long step = kTicks / 2;
    for (long k = 0; k * step < len; ++k)
      t.NoteOn(at + k * step, step, seq[static_cast<std::size_t>(k) % seq.size()],
               human(v.velocity - (k % 2 ? 12 : 0)));
  } else if (v.style == "bass") {
    const int root = 12 * (v.octave + 1) + c.root;
    const int fifth = root + 7 > 12 * (v.octave + 1) + 11 ? root - 5 : root + 7;
    for (long b = 0; b < len; b += 2 * kTicks)
      t.NoteOn(at + b, kTicks * 3 / 2, b % (4 * kTicks) == 0 ? root : fifth, human(v.velocity));
  } else if (v.style == "pluck") {
    for (long b = kTicks; b < len; b += 2 * kTicks)
      for (int p : tones) t.NoteOn(at + b, kTicks / 2, p, human(v.velocity));
  } else if (v.style == "strum") {
    for (long b = 0; b < len; b += kTicks)
      for (std::size_t i = 0; i < tones.size(); ++i)
        t.NoteOn(at + b + static_cast<long>(i) * 12, kTicks - 40, tones[i],
                 human(v.velocity - (b % (2 * kTicks) ? 10 : 0)));
  } else if (v.style == "drums") {
    for (long b = 0; b < len; b += kTicks / 2) {
      const long beat = b / kTicks;
      if (b % kTicks == 0 && beat % 2 == 0) t.NoteOn(at + b, 60, 36, human(v.velocity));
      if (b % kTicks == 0 && beat % 2 == 1) t.NoteOn(at + b, 60, 37, human(v.velocity - 10));
      t.NoteOn(at + b, 60, 42, human(v.velocity - (b % kTicks ? 30 : 20)));
    }
  } else if (v.style == "shaker") {
    for (long b = 0; b < len; b += kTicks / 2)
      t.NoteOn(at + b, 60, 70, human(v.velocity - (b % kTicks ? 15 : 0)));
  }
}

struct Wav {
  std::vector<std::uint8_t> header;  // everything before the samples, written back as it was
  std::vector<std::int16_t> samples;
  int channels = 1;
  int rate = 0;
};

std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

Wav ReadWav(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
  if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
      std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
    Fail("not a WAV file: " + path);
  Wav w;
  std::size_t at = 12;
  int bits = 0;
  while (at + 8 <= bytes.size()) {
    const std::string id(bytes.begin() + static_cast<long>(at),
                         bytes.begin() + static_cast<long>(at) + 4);
    const std::uint32_t size = Le32(&bytes[at + 4]);
    const std::size_t body = at + 8;
    if (id == "fmt " && size >= 16 && body + 16 <= bytes.size()) {
      w.channels = bytes[body + 2] | (bytes[body + 3] << 8);
      w.rate = static_cast<int>(Le32(&bytes[body + 4]));
      bits = bytes[body + 14] | (bytes[body + 15] << 8);
    } else if (id == "data") {
      if (bits != 16 || w.channels < 1) Fail("only 16-bit PCM WAV files: " + path);
      const std::size_t n = std::min<std::size_t>(size, bytes.size() - body) / 2;
      w.header.assign(bytes.begin(), bytes.begin() + static_cast<long>(body));
      w.samples.resize(n);
      for (std::size_t i = 0; i < n; ++i)
        w.samples[i] =
            static_cast<std::int16_t>(bytes[body + 2 * i] | (bytes[body + 2 * i + 1] << 8));
      return w;
    }
    at = body + size + (size & 1);
  }
  Fail("no sound data in " + path);
}

struct Level {
  double loudness = 0;  // dB
  double peak = 0;      // dBFS
};

Level Measure(const Wav& w, const std::string& in) {
  const std::size_t block = static_cast<std::size_t>(std::max(1, w.rate / 100)) * w.channels;
  std::vector<double> blocks;
  double peak = 0;
  for (std::size_t b = 0; b < w.samples.size(); b += block) {
    double sum = 0;
    const std::size_t end = std::min(w.samples.size(), b + block);
    for (std::size_t i = b; i < end; ++i) {
      const double x = w.samples[i] / 32768.0;
      sum += x * x;
      peak = std::max(peak, std::abs(x));
    }
    blocks.push_back(sum / static_cast<double>(end - b));
  }
  const double loudest = blocks.empty() ? 0 : *std::max_element(blocks.begin(), blocks.end());
  if (loudest <= 0) Fail("silent: " + in);
  double gated = 0;
  int count = 0;
  for (double m : blocks)
    if (m >= loudest * 0.01) {
      gated += m;
      ++count;
    }
  return {10 * std::log10(gated / count), 20 * std::log10(peak)};
}

int Normalise(const std::string& in, const std::string& outPath, double target) {
  Wav w = ReadWav(in);
  const Level level = Measure(w, in);
  const double gainDb = std::min(target - level.loudness, -1.0 - level.peak);
  const double g = std::pow(10.0, gainDb / 20);
  for (auto& x : w.samples)
    x = static_cast<std::int16_t>(std::clamp(std::lround(x * g), -32768L, 32767L));
  // The data chunk's size and the RIFF size stay right: the sample count is unchanged.
  std::ofstream out(outPath, std::ios::binary);
  out.write(reinterpret_cast<const char*>(w.header.data()),
            static_cast<std::streamsize>(w.header.size()));
  for (std::int16_t x : w.samples) {
    const char le[2] = {static_cast<char>(x & 0xff), static_cast<char>((x >> 8) & 0xff)};
    out.write(le, 2);
  }
  if (!out) Fail("cannot write " + outPath);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--normalise")
    return Normalise(argv[2], argv[3], std::stod(argv[4]));
  if (argc >= 3 && std::string(argv[1]) == "--measure") {
    for (int i = 2; i < argc; ++i) {
      const Wav w = ReadWav(argv[i]);
      const Level level = Measure(w, argv[i]);
      const double seconds = static_cast<double>(w.samples.size()) / w.channels / w.rate;
      std::printf("%s: %.3f s, loudness %.2f dB, peak %.2f dBFS\n", argv[i], seconds,
                  level.loudness, level.peak);
    }
    return 0;
  }
  if (argc < 3) Fail("usage: zkaudio SCORE OUT.mid [--repeat N]");
  int repeat = 1;
  for (int i = 3; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--repeat") repeat = std::max(1, std::atoi(argv[i + 1]));
  std::ifstream in(argv[1]);
  if (!in) Fail(std::string("cannot read ") + argv[1]);

  double tempo = 100;
  double tail = 0;
  std::vector<Voice> voices;
  std::map<std::string, Section> sections;
  std::vector<std::string> form;
  Section* open = nullptr;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // A comment starts with '#' at the start of a line or after a space ("f#5" is a note).
    if (!line.empty() && line[0] == '#') line.clear();
    if (auto hash = line.find(" #"); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string head;
    if (!(words >> head)) continue;
    std::vector<std::string> rest;
    for (std::string w; words >> w;)
      if (w != "|") rest.push_back(w);
    const std::string where = std::string(argv[1]) + ":" + std::to_string(lineNo) + ": ";
    if (head == "tempo" && rest.size() == 1) {
      tempo = std::stod(rest[0]);
    } else if (head == "tail" && rest.size() == 1) {
      tail = std::stod(rest[0]);
    } else if (head == "voice" && rest.size() >= 5) {
      Voice v;
      v.name = rest[0];
      v.program = std::stoi(rest[1]);
      v.style = rest[2];
      v.velocity = std::stoi(rest[3]);
      v.pan = std::stoi(rest[4]);
      if (rest.size() > 5) v.octave = std::stoi(rest[5]);
      const int melodic = static_cast<int>(voices.size());
      v.channel =
          v.style == "drums" || v.style == "shaker" ? 9 : (melodic >= 9 ? melodic + 1 : melodic);
      voices.push_back(v);
    } else if (head == "section" && rest.size() == 1) {
      open = &sections[rest[0]];
    } else if (head == "end") {
      open = nullptr;
    } else if (head == "form") {
      form = rest;
    } else if (open != nullptr && head == "chords") {
      for (const std::string& bar : rest) {
        const auto dash = bar.find('-');
        if (dash == std::string::npos) {
          open->chords.push_back(ParseChord(bar, 4));
        } else {
          open->chords.push_back(ParseChord(bar.substr(0, dash), 2));
          open->chords.push_back(ParseChord(bar.substr(dash + 1), 2));
        }
      }
    } else if (open != nullptr && head == "tacet") {
      open->tacet.insert(rest.begin(), rest.end());
    } else if (open != nullptr) {
      auto& notes = open->lines[head];
      for (const std::string& n : rest) notes.push_back(ParseNote(n));
    } else {
      Fail(where + "cannot read: " + line);
    }
  }
  if (voices.empty() || form.empty()) Fail("a score needs voices and a form");
  // A loop is cut on frame boundaries: every beat must be a whole number of frames at 48 kHz
  // (and of microseconds in the MIDI tempo), or the seam would slip by a fraction of a sample.
  if (repeat > 1 &&
      (std::fmod(48000.0 * 60.0 / tempo, 1.0) != 0.0 || std::fmod(60000000.0 / tempo, 1.0) != 0.0))
    Fail("tempo " + std::to_string(tempo) + " does not give whole frames per beat at 48 kHz");

  std::vector<Track> tracks;
  tracks.emplace_back(0);
  tracks[0].Tempo(0, tempo);
  for (const Voice& v : voices) {
    Track t(v.channel);
    if (v.channel != 9) t.Program(0, v.program);
    t.Control(0, 7, 110);  // channel volume
    t.Control(0, 10, v.pan);
    t.Control(0, 91, 45);  // reverb send
    t.Control(0, 93, 0);   // no chorus: its wobble would differ from pass to pass
    tracks.push_back(std::move(t));
  }

  std::uint32_t rng = 12345;
  long at = 0;
  for (int pass = 0; pass < repeat; ++pass) {
    rng = 12345;  // every pass the same, so the kept middle pass meets itself at the seam
    for (const std::string& name : form) {
      auto it = sections.find(name);
      if (it == sections.end()) Fail("form names an unknown section: " + name);
      const Section& s = it->second;
      double sectionBeats = 0;
      for (const Chord& c : s.chords) sectionBeats += c.beats;
      for (std::size_t vi = 0; vi < voices.size(); ++vi) {
        const Voice& v = voices[vi];
        if (s.tacet.count(v.name)) continue;
        Track& t = tracks[vi + 1];
        if (v.style == "lead") {
          auto part = s.lines.find(v.name);
          if (part == s.lines.end()) continue;
          double beat = 0;
          for (const Note& n : part->second) {
            if (beat >= sectionBeats) break;
            const double len = std::min(n.beats, sectionBeats - beat);
            if (n.pitch >= 0) t.NoteOn(at + Ticks(beat), Ticks(len) - 20, n.pitch, v.velocity);
            beat += n.beats;
          }
        } else {
          long chordAt = at;
          for (const Chord& c : s.chords) {
            Accompany(t, v, c, chordAt, rng);
            chordAt += Ticks(c.beats);
          }
        }
      }
      at += Ticks(sectionBeats);
    }
  }
  const long passTicks = at / repeat;
  const long end = at + Ticks(tail);

  std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  file.push_back(static_cast<std::uint8_t>(tracks.size() >> 8));
  file.push_back(static_cast<std::uint8_t>(tracks.size()));
  file.push_back(static_cast<std::uint8_t>(kTicks >> 8));
  file.push_back(static_cast<std::uint8_t>(kTicks & 0xff));
  for (Track& t : tracks) {
    const std::vector<std::uint8_t> bytes = t.Bytes(end);
    file.insert(file.end(), bytes.begin(), bytes.end());
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) Fail(std::string("cannot write ") + argv[2]);
  const double seconds = static_cast<double>(passTicks) / kTicks * 60.0 / tempo;
  std::printf("%.6f %ld\n", seconds, std::lround(seconds * 48000.0));
  return 0;
}
