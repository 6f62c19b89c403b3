// FallbackDriver.cpp - the driver of a fuzz target where libFuzzer is not
// at hand: runs every corpus file, then deterministic mutations of them
// (bit flips, boundary bytes and integers, cuts, copies) until the number
// of runs asked for. It takes the libFuzzer options the campaign script
// passes: -runs, -seed, -max_total_time, -timeout, -rss_limit_mb,
// -artifact_prefix; others are ignored. An input that crashes or hangs is
// written to the artifact prefix before the process dies.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KYV_FUZZ_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KYV_FUZZ_ASAN 1
#endif
#if defined(KYV_FUZZ_ASAN)
#include <sanitizer/common_interface_defs.h>
#endif

namespace kyv {

namespace fs = std::filesystem;

namespace {

struct DriverOptions {
  std::int64_t runs = 1000;
  std::uint64_t seed = 1;
  std::int64_t max_total_time = 0;  // [s]; 0: no limit
  unsigned timeout = 0;             // [s] per input; 0: none
  std::int64_t rss_limit_mb = 0;    // 0: none
  std::string artifact_prefix = "./";
  std::vector<fs::path> inputs;  // corpus folders and files
};

// splitmix64: the same stream on every platform and library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform enough in [0, n) for n well below 2^32; 0 when n is 0.
  std::size_t Below(std::size_t n) {
    return n == 0 ? 0 : static_cast<std::size_t>(Next() % n);
  }

 private:
  std::uint64_t state_;
};

}  // namespace

// The input being run, for the crash and timeout handlers.
// Set only while one runs; the handlers may read nothing else.
static const std::vector<std::uint8_t>* g_current = nullptr;
static std::string g_crash_file;
static std::string g_timeout_file;

static void WriteAll(const std::string& file) {
  if (!g_current) return;
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < g_current->size()) {
    const ssize_t n =
        write(fd, g_current->data() + done, g_current->size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  const char note[] = "kyv fuzz: the input is written to ";
  (void)!write(STDERR_FILENO, note, sizeof note - 1);
  (void)!write(STDERR_FILENO, file.c_str(), file.size());
  (void)!write(STDERR_FILENO, "\n", 1);
}

static void OnCrash() { WriteAll(g_crash_file); }

#if !defined(KYV_FUZZ_ASAN)
static void OnCrashSignal(int signal_number) {
  OnCrash();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}
#endif

static void OnTimeout(int) {
  const char note[] = "kyv fuzz: timeout\n";
  (void)!write(STDERR_FILENO, note, sizeof note - 1);
  WriteAll(g_timeout_file);
  _exit(70);
}

static void InstallHandlers(const DriverOptions& options) {
  g_crash_file = options.artifact_prefix + "crash-fallback";
  g_timeout_file = options.artifact_prefix + "timeout-fallback";
  ::signal(SIGALRM, OnTimeout);
#if defined(KYV_FUZZ_ASAN)
  // The sanitizer reports the fault (its own signal handlers stay) and
  // then calls back. It reserves address space far beyond any limit, so
  // the memory bound holds only without it.
  __sanitizer_set_death_callback(OnCrash);
  (void)options.rss_limit_mb;
#else
  for (const int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    ::signal(s, OnCrashSignal);
  if (options.rss_limit_mb > 0) {
    const rlim_t bytes = static_cast<rlim_t>(options.rss_limit_mb) << 20;
    const rlimit limit{bytes, bytes};
    (void)setrlimit(RLIMIT_AS, &limit);
  }
#endif
}

static bool TakeNumber(std::string_view arg, std::string_view name,
                       std::int64_t& value) {
  if (!arg.starts_with(name)) return false;
  value =
      std::strtoll(std::string(arg.substr(name.size())).c_str(), nullptr, 10);
  return true;
}

static DriverOptions ParseOptions(int argc, char** argv) {
  DriverOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::int64_t n = 0;
    if (TakeNumber(arg, "-runs=", n)) {
      options.runs = n;
    } else if (TakeNumber(arg, "-seed=", n)) {
      options.seed = static_cast<std::uint64_t>(n);
    } else if (TakeNumber(arg, "-max_total_time=", n)) {
      options.max_total_time = n;
    } else if (TakeNumber(arg, "-timeout=", n)) {
      options.timeout = static_cast<unsigned>(std::max<std::int64_t>(n, 0));
    } else if (TakeNumber(arg, "-rss_limit_mb=", n)) {
      options.rss_limit_mb = n;
    } else if (arg.starts_with("-artifact_prefix=")) {
      options.artifact_prefix = arg.substr(17);
    } else if (!arg.starts_with('-')) {
      options.inputs.emplace_back(arg);
    }
  }
  return options;
}

static std::vector<std::uint8_t> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file named or inside a named folder, in name order.
static std::vector<std::vector<std::uint8_t>> LoadCorpus(
    const std::vector<fs::path>& inputs) {
  std::vector<fs::path> files;
  for (const fs::path& input : inputs) {
    std::error_code ec;
    if (!fs::is_directory(input, ec)) {
      if (fs::is_regular_file(input, ec)) files.push_back(input);
      continue;
    }
    for (const auto& entry : fs::directory_iterator(input, ec))
      if (entry.is_regular_file(ec)) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::vector<std::uint8_t>> corpus;
  for (const fs::path& file : files) corpus.push_back(ReadFile(file));
  return corpus;
}

static constexpr std::array<std::uint8_t, 8> kBoundaryBytes = {
    0, 1, 0x7F, 0x80, 0xFF, 0x0D, 0x0A, 0x09};
static constexpr std::array<std::uint32_t, 8> kBoundaryInts = {
    0, 1, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};

// One change of `bytes` at a place `random` picks.
static void MutateOnce(std::vector<std::uint8_t>& bytes, Random& random) {
  const std::size_t at = random.Below(bytes.size() + 1);
  switch (random.Below(7)) {
    case 0:  // flip a bit
      if (at < bytes.size())
        bytes[at] ^= static_cast<std::uint8_t>(1u << random.Below(8));
      return;
    case 1:  // a boundary byte
      if (at < bytes.size())
        bytes[at] = kBoundaryBytes[random.Below(kBoundaryBytes.size())];
      return;
    case 2: {  // a boundary integer, little-endian, over 4 bytes
      const std::uint32_t v = kBoundaryInts[random.Below(kBoundaryInts.size())];
      for (std::size_t k = 0; k < 4 && at + k < bytes.size(); ++k)
        bytes[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
      return;
    }
    case 3:  // cut the end
      bytes.resize(at);
      return;
    case 4: {  // remove a stretch
      const std::size_t left = bytes.size() - at;
      const std::size_t n = random.Below(std::min<std::size_t>(left, 64) + 1);
      bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
      return;
    }
    case 5: {  // copy a stretch elsewhere
      if (bytes.empty()) return;
      const std::size_t from = random.Below(bytes.size());
      const std::size_t n =
          random.Below(std::min<std::size_t>(bytes.size() - from, 64)) + 1;
      const std::vector<std::uint8_t> piece(
          bytes.begin() + static_cast<std::ptrdiff_t>(from),
          bytes.begin() + static_cast<std::ptrdiff_t>(from + n));
      bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                   piece.begin(), piece.end());
      return;
    }
    default:  // a random byte
      if (at < bytes.size())
        bytes[at] = static_cast<std::uint8_t>(random.Next());
      return;
  }
}

static void RunOne(const std::vector<std::uint8_t>& input, unsigned timeout) {
  g_current = &input;
  if (timeout > 0) alarm(timeout);
  (void)LLVMFuzzerTestOneInput(input.data(), input.size());
  if (timeout > 0) alarm(0);
  g_current = nullptr;
}

}  // namespace kyv

int main(int argc, char** argv) {
  using namespace kyv;
  (void)LLVMFuzzerInitialize(&argc, &argv);
  const DriverOptions options = ParseOptions(argc, argv);
  InstallHandlers(options);
  auto corpus = LoadCorpus(options.inputs);
  if (corpus.empty()) corpus.emplace_back();
  const auto start = std::chrono::steady_clock::now();
  const auto out_of_time = [&] {
    if (options.max_total_time <= 0) return false;
    const auto spent = std::chrono::steady_clock::now() - start;
    return spent >= std::chrono::seconds(options.max_total_time);
  };
  Random random(options.seed);
  std::int64_t runs = 0;
  for (const auto& input : corpus) {
    if (runs >= options.runs || out_of_time()) break;
    RunOne(input, options.timeout);
    ++runs;
  }
  std::vector<std::uint8_t> mutated;
  while (runs < options.runs && !out_of_time()) {
    mutated = corpus[random.Below(corpus.size())];
    const std::size_t changes = 1 + random.Below(4);
    for (std::size_t k = 0; k < changes; ++k) MutateOnce(mutated, random);
    RunOne(mutated, options.timeout);
    ++runs;
  }
  std::printf("Done %lld runs (fallback driver, %zu corpus files)\n",
              static_cast<long long>(runs), corpus.size());
  return 0;
}
