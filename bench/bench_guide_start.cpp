// The application started as at `make run` with the largest guide listings
// it accepts: the time from the start of the process to its first console
// reply, and the peak resident memory of the whole process by then. Three
// listings reach the caps in different ways: a grabber's programmes up to
// the byte cap, the most programmes the cap takes (each as small as a
// listing allows), and texts as long as the reader keeps, up to the byte cap.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/xmltv.h"
#include "tools/listing/lineup_channels.h"

namespace {

namespace fs = std::filesystem;

// A channel as a grabber names it: "7.1", and its name.
struct Channel {
  std::string id, name;
};

std::vector<Channel> LineupChannels() {
  std::vector<Channel> channels;
  for (const listing::Channel& c : listing::ReadLineup(TV_LINEUP))
    channels.push_back({std::to_string(c.major) + "." + std::to_string(c.minor), c.name});
  return channels;
}

// "YYYYMMDDhhmmss -0500" of half hours from 2012-01-01 00:00.
std::string Stamp(long halfHours) {
  std::tm start{};
  start.tm_year = 112;
  start.tm_mday = 1;
  std::time_t at = timegm(&start) + halfHours * 1800;
  std::tm broken{};
  gmtime_r(&at, &broken);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S -0500", &broken);
  return text;
}

// Writes programmes that `make` returns for each index, round the
// channels, while the file stays within the byte cap and the programme cap.
size_t WriteListing(const fs::path& path, const std::vector<Channel>& channels,
                    const std::function<std::string(long, const Channel&)>& make) {
  std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n";
  for (const Channel& c : channels)
    head += "  <channel id=\"" + c.id + "\"><display-name>" + c.id + "</display-name><display-name>" + c.name +
            "</display-name></channel>\n";
  const std::string tail = "</tv>\n";
  std::ofstream out(path, std::ios::binary);
  out << head;
  size_t size = head.size() + tail.size(), count = 0;
  for (long i = 0; count < xmltv::MaxProgrammes; ++i) {
    std::string programme = make(i, channels[static_cast<size_t>(i) % channels.size()]);
    if (size + programme.size() > xmltv::MaxListingBytes) break;
    out << programme;
    size += programme.size();
    ++count;
  }
  out << tail;
  return count;
}

struct Started {
  double seconds = 0;
  long peak_kib = 0;
  bool ok = false;
};

long PeakKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

// Starts the application on a fresh set root with the listing, asks for
// its status and stops it.
Started Start(const fs::path& listing, const fs::path& root) {
  fs::remove_all(root);
  fs::create_directories(root);
  int input[2], output[2];
  Started result;
  if (pipe(input) != 0) return result;
  if (pipe(output) != 0) return result;
  auto begin = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    for (int fd : {input[0], input[1], output[0], output[1], null}) close(fd);
    unsetenv("DISPLAY");
    setenv("TV_GUIDE_FILE", listing.c_str(), 1);
    setenv("TV_SET_ROOT", root.c_str(), 1);
    execl(TV_TVAPP, "tvapp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  if (write(input[1], "status\n", 7) != 7) std::fprintf(stderr, "cannot write to the application\n");
  std::string said;
  char buffer[4096];
  // The start of a loaded machine is slow, but not this slow.
  const auto limit = begin + std::chrono::minutes(2);
  while (said.find("status:") == std::string::npos && std::chrono::steady_clock::now() < limit) {
    pollfd wait{output[0], POLLIN, 0};
    if (poll(&wait, 1, 1000) <= 0) continue;
    ssize_t got = read(output[0], buffer, sizeof buffer);
    if (got <= 0) break;
    said.append(buffer, static_cast<size_t>(got));
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  result.ok = said.find("status:") != std::string::npos;
  result.peak_kib = PeakKib(child);
  if (write(input[1], "terminate\n", 10) != 10) kill(child, SIGTERM);
  close(input[1]);
  while (read(output[0], buffer, sizeof buffer) > 0) {
  }
  close(output[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!result.ok) std::fprintf(stderr, "the application did not answer: %s\n", said.c_str());
  return result;
}

void StartWith(benchmark::State& state, const char* name,
               const std::function<std::string(long, const Channel&)>& make) {
  const fs::path folder = fs::path(TV_BUILD_DIR) / "bench_guide_start";
  fs::create_directories(folder);
  const fs::path listing = folder / (std::string(name) + ".xml");
  size_t programmes = WriteListing(listing, LineupChannels(), make);
  Started last;
  for (auto _ : state) {
    last = Start(listing, folder / "root");
    if (!last.ok) state.SkipWithError("the application did not start");
    state.SetIterationTime(last.seconds);
  }
  state.counters["programmes"] = static_cast<double>(programmes);
  state.counters["listing_MiB"] = static_cast<double>(fs::file_size(listing)) / (1 << 20);
  state.counters["start_s"] = last.seconds;
  state.counters["peak_RSS_MB"] = static_cast<double>(last.peak_kib) * 1024 / 1e6;
  fs::remove(listing);
  fs::remove_all(folder / "root");
}

void GrabbersProgrammesUpToTheByteCap(benchmark::State& state) {
  const char* categories[] = {"News", "Sports", "Movie", "Children", "Drama", "Documentary"};
  const char* ratings[] = {"TV-G", "TV-PG-DL", "TV-14-V", "TV-Y7", "TV-MA-LSV"};
  StartWith(state, "grabber", [&](long i, const Channel& c) {
    long slot = i / 24;  // 24 channels' programmes share a half hour
    std::string n = std::to_string(i + 1);
    return "  <programme start=\"" + Stamp(slot) + "\" stop=\"" + Stamp(slot + 1) + "\" channel=\"" + c.id +
           "\">\n    <title>" + categories[i % 6] + " hour " + n + "</title>\n    <desc>Programme " + n + " of " +
           c.name + ", generated for a large guide.</desc>\n    <category>" + categories[i % 6] +
           "</category>\n    <rating system=\"VCHIP\"><value>" + ratings[i % 5] + "</value></rating>\n  </programme>\n";
  });
}
BENCHMARK(GrabbersProgrammesUpToTheByteCap)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void TheMostProgrammes(benchmark::State& state) {
  StartWith(state, "most", [](long i, const Channel& c) {
    return "<programme start=\"" + Stamp(i) + "\" channel=\"" + c.id + "\"><title>P" + std::to_string(i) +
           "</title></programme>\n";
  });
}
BENCHMARK(TheMostProgrammes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void TheLongestTextsUpToTheByteCap(benchmark::State& state) {
  const std::string title(4000, 't'), subtitle(4000, 's'), description(8100, 'd');
  StartWith(state, "texts", [&](long i, const Channel& c) {
    return "<programme start=\"" + Stamp(i) + "\" stop=\"" + Stamp(i + 1) + "\" channel=\"" + c.id + "\"><title>" +
           title + "</title><sub-title>" + subtitle + "</sub-title><desc>" + description + "</desc></programme>\n";
  });
}
BENCHMARK(TheLongestTextsUpToTheByteCap)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
