// The channels of a line-up file that a listing covers: each number once,
// in the file's order, with its name ("Channel <number>" for none).
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace listing {

struct Channel {
  int major = 0, minor = 0;
  std::string name;
};

inline std::vector<Channel> ReadLineup(const char* path) {
  std::vector<Channel> channels;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind, medium, physical, number, standard, signal, flags, rings, name;
    if (!(words >> kind >> medium >> physical >> number >> standard >> signal >> flags >> rings) || kind != "channel")
      continue;
    std::getline(words >> std::ws, name);
    Channel c;
    if (std::sscanf(number.c_str(), "%d-%d", &c.major, &c.minor) != 2) continue;
    c.name = name == "-" || name.empty() ? "Channel " + number : name;
    bool known = false;
    for (const Channel& other : channels) known = known || (other.major == c.major && other.minor == c.minor);
    if (!known) channels.push_back(c);
  }
  return channels;
}

}  // namespace listing
