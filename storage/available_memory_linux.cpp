#include "storage/available_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int64_t kUnknown = INT64_MAX;
// Control groups write a limit this large, or "max", when there is none.
constexpr int64_t kNoLimit = int64_t(1) << 62;

int64_t Least(int64_t a, int64_t b) { return a < b ? a : b; }

// The first number of a small file; -1 when there is none.
int64_t ReadNumber(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "re");
  if (file == nullptr) return -1;
  char text[64] = {};
  const size_t read = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[read] = '\0';
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  return end != text && value >= 0 ? value : -1;
}

// MemAvailable of /proc/meminfo, in bytes.
int64_t SystemAvailable() {
  std::FILE* file = std::fopen("/proc/meminfo", "re");
  if (file == nullptr) return kUnknown;
  char line[128];
  int64_t available = kUnknown;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    long long kib = 0;
    if (std::sscanf(line, "MemAvailable: %lld kB", &kib) == 1) {
      available = static_cast<int64_t>(kib) * 1024;
      break;
    }
  }
  std::fclose(file);
  return available;
}

// The room under a resource limit, given what the process has of it now.
int64_t RoomUnder(int resource, int64_t used) {
  struct rlimit limit = {};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnknown;
  const int64_t cap = static_cast<int64_t>(limit.rlim_cur);
  return used < cap ? cap - used : 0;
}

int64_t ProcessLimitsRoom() {
  // statm counts pages: the whole address space first, then the data and
  // stack sixth, which is what the data limit weighs since Linux 4.7.
  std::FILE* file = std::fopen("/proc/self/statm", "re");
  if (file == nullptr) return kUnknown;
  long long size = 0, resident = 0, shared = 0, text = 0, library = 0, data = 0;
  const int fields = std::fscanf(file, "%lld %lld %lld %lld %lld %lld", &size, &resident, &shared,
                                 &text, &library, &data);
  std::fclose(file);
  if (fields != 6) return kUnknown;
  const int64_t page = sysconf(_SC_PAGESIZE);
  return Least(RoomUnder(RLIMIT_AS, size * page), RoomUnder(RLIMIT_DATA, data * page));
}

// The room left in the address space of a process whose pointers have 32
// bits: it can never map more than 4 GiB, whatever the machine has (all of
// it under a 64-bit kernel; a 32-bit kernel keeps a part for itself), and
// it has mapped some of it already. What it has mapped is the sum of its
// mappings, which an emulator such as qemu-user lists as its program sees
// them, where the process's own figures would be the emulator's. A 64-bit
// process's address space is far beyond any machine's memory.
int64_t AddressSpaceRoom() {
  if (sizeof(void*) >= 8) return kUnknown;
  const int64_t space = int64_t(1) << 32;
  std::FILE* file = std::fopen("/proc/self/maps", "re");
  if (file == nullptr) return kUnknown;
  char line[512];
  int64_t mapped = 0;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    unsigned long long first = 0, end = 0;
    if (std::sscanf(line, "%llx-%llx", &first, &end) == 2 && end > first) {
      mapped += static_cast<int64_t>(end - first);
    }
    // The rest of a line longer than the buffer (a long path) is no mapping.
    while (std::strchr(line, '\n') == nullptr && std::fgets(line, sizeof line, file) != nullptr) {
    }
  }
  std::fclose(file);
  return mapped < space ? space - mapped : 0;
}

// The room under the memory limits of a control group and of every group
// above it, the group's folder given below the hierarchy's mount point.
// Without a namespace of its own a container may see its group's path
// though its mount shows that group as the root; the walk up reaches that
// root all the same.
int64_t GroupRoom(const std::string& mount, std::string path, const char* limitName,
                  const char* usageName) {
  int64_t room = kUnknown;
  for (;;) {
    const std::string folder = mount + path;
    const int64_t limit = ReadNumber(folder + "/" + limitName);
    if (limit >= 0 && limit < kNoLimit) {
      const int64_t usage = ReadNumber(folder + "/" + usageName);
      if (usage >= 0) room = Least(room, usage < limit ? limit - usage : 0);
    }
    if (path.empty() || path == "/") return room;
    path.erase(path.rfind('/'));
  }
}

// Version 2 names its one hierarchy "0::"; version 1 names the memory
// controller among a hierarchy's controllers.
int64_t ControlGroupRoom() {
  std::FILE* file = std::fopen("/proc/self/cgroup", "re");
  if (file == nullptr) return kUnknown;
  char line[4096];
  int64_t room = kUnknown;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    line[std::strcspn(line, "\n")] = '\0';
    const char* first = std::strchr(line, ':');
    const char* second = first != nullptr ? std::strchr(first + 1, ':') : nullptr;
    if (second == nullptr) continue;
    const std::string controllers(first + 1, second);
    const std::string path(second + 1);
    if (controllers.empty() && std::strncmp(line, "0:", 2) == 0) {
      room = Least(room, GroupRoom("/sys/fs/cgroup", path, "memory.max", "memory.current"));
    } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
      room = Least(room, GroupRoom("/sys/fs/cgroup/memory", path, "memory.limit_in_bytes",
                                   "memory.usage_in_bytes"));
    }
  }
  std::fclose(file);
  return room;
}

}  // namespace

int64_t MeasureAvailableMemory() {
  return Least(Least(SystemAvailable(), AddressSpaceRoom()),
               Least(ProcessLimitsRoom(), ControlGroupRoom()));
}
