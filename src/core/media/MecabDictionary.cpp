/*
 * Builds an ordered list of folders and tries them one by one, loading each into MeCab and reading
 * a known word, until one passes. find() drives this: candidates() supplies the folders with their
 * origin, problemWith() returns a reason or nothing, and the reasons gather in Lookup::rejected,
 * from which summary() makes its line. No result is kept here between calls, so a find() may run
 * mecab-config and load several dictionaries again.
 */
#include "core/media/MecabDictionary.h"

#include <fcntl.h>
#include <mecab.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "base/folder/ProgramFolder.h"

extern char** environ;

namespace core::MecabDictionary {

namespace {

struct Candidate {
  std::string folder;
  std::string origin;  // how it was found, for the person reading the summary
};

// A word the IPA dictionary reads, and its reading there (the eighth field).
constexpr std::string_view probeWord = "今日";
constexpr std::string_view probeReading = "キョウ";
constexpr std::size_t readingField = 7;

// The comma-separated field at a zero-based index, as a view into feature; empty when there are
// too few fields. In "a,b", index 1 starts at 2, finds no comma, and min() clamps the end to 3,
// giving "b"; for index 2 the start becomes 4, past the size, and the loop ends.
std::string_view field(std::string_view feature, std::size_t index) {
  for (std::size_t start = 0, current = 0; start <= feature.size(); ++current) {
    const std::size_t end = std::min(feature.find(',', start), feature.size());
    if (current == index) return feature.substr(start, end - start);
    start = end + 1;
  }
  return {};
}

bool isUtf8(std::string charset) {
  std::erase(charset, '-');
  for (char& c : charset) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return charset == "utf8";
}

// Why MeCab cannot read words with the folder; absent when it can.
std::optional<std::string> problemWith(const std::string& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return "no such folder";
  if (!std::filesystem::exists(std::filesystem::path(folder) / "sys.dic", error)) return "no sys.dic in it";
  // An empty resource file keeps the settings of an installed mecabrc out of the test, so only the
  // folder given with -d decides. The first entry fills the program name's place.
  std::array<const char*, 5> arguments = {"mecab", "-r", "/dev/null", "-d", folder.c_str()};
  std::unique_ptr<MeCab::Model> model(
      MeCab::createModel(static_cast<int>(arguments.size()), const_cast<char**>(arguments.data())));
  if (!model) return std::string("MeCab cannot load it (") + MeCab::getLastError() + ")";
  const MeCab::DictionaryInfo* info = model->dictionary_info();
  if (info == nullptr || info->charset == nullptr || !isUtf8(info->charset)) {
    return std::string("its charset is ") + (info && info->charset ? info->charset : "unknown") + ", not UTF-8";
  }
  std::unique_ptr<MeCab::Tagger> tagger(model->createTagger());
  std::unique_ptr<MeCab::Lattice> lattice(model->createLattice());
  if (!tagger || !lattice) return "MeCab cannot read with it";
  lattice->set_sentence(probeWord.data(), probeWord.size());
  // The lattice opens with a sentence-start marker, so the first word is the node after it. A word
  // MeCab only guessed has another status and is refused, and a dictionary with fewer fields fails
  // too, as field() then gives an empty view.
  const MeCab::Node* word = tagger->parse(lattice.get()) ? lattice->bos_node()->next : nullptr;
  if (word == nullptr || word->stat != MECAB_NOR_NODE || field(word->feature, readingField) != probeReading) {
    return "it is not an IPA dictionary (it does not read 今日 as キョウ)";
  }
  return std::nullopt;
}

// What mecab-config --dicdir prints, when it is installed and answers within a second.
std::optional<std::string> mecabConfigDicdir() {
  int output[2];
  // Neither pipe end survives exec in the child under its own number; the copy made onto standard
  // output does, since dup2 does not carry the flag over.
  if (pipe2(output, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::array<char*, 3> arguments = {const_cast<char*>("mecab-config"), const_cast<char*>("--dicdir"), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "mecab-config", &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end before reading: while it stays open, read() sees no end of
  // file and the loop would last until the deadline.
  close(output[1]);
  std::string text;
  if (spawned == 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
      // Recomputed on each pass, so output that trickles in cannot stretch the wait beyond one
      // second in total.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd readable{output[0], POLLIN, 0};
      if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
      std::array<char, 512> buffer;
      const ssize_t count = read(output[0], buffer.data(), buffer.size());
      if (count <= 0) break;
      text.append(buffer.data(), static_cast<std::size_t>(count));
    }
    kill(child, SIGKILL);  // gone already, unless it hung
    // Reaps the child so no zombie stays behind; the kill before it keeps this wait from blocking.
    // The exit status is not looked at, only the text counts.
    waitpid(child, nullptr, 0);
  }
  close(output[0]);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  if (spawned != 0 || text.empty()) return std::nullopt;
  return text;
}

std::vector<Candidate> candidates() {
  // A variable that is set but empty also ends the search here: its one candidate is an empty
  // path, which problemWith() turns down.
  if (const char* chosen = std::getenv(folderVariable)) return {{chosen, folderVariable}};
  std::vector<Candidate> list;
  if (auto folder = base::programFolder()) list.push_back({*folder + "/ipadic-utf8", "beside the program"});
  if (auto dicdir = mecabConfigDicdir()) {
    list.push_back({*dicdir + "/ipadic-utf8", "mecab-config --dicdir"});
    list.push_back({*dicdir + "/ipadic", "mecab-config --dicdir"});
  }
  list.push_back({"/var/lib/mecab/dic/ipadic-utf8", "Debian's place"});
  list.push_back({"/usr/lib64/mecab/dic/ipadic", "Fedora's place"});
  return list;
}

}  // namespace

std::string Lookup::summary() const {
  std::string line = folder ? "the Japanese dictionary is " + *folder : "no Japanese dictionary could be loaded";
  if (rejected.empty()) return line;
  line += folder ? " (passed over: " : " (tried: ";
  for (std::size_t i = 0; i < rejected.size(); ++i) line += (i ? "; " : "") + rejected[i];
  line += ")";
  if (!folder) {
    line += std::string("; install mecab-ipadic-utf8 or set ") + folderVariable + " to an IPA dictionary in UTF-8";
  }
  return line;
}

Lookup find() {
  Lookup lookup;
  for (const Candidate& candidate : candidates()) {
    if (auto problem = problemWith(candidate.folder)) {
      lookup.rejected.push_back(candidate.folder + " (" + candidate.origin + "): " + *problem);
      continue;
    }
    lookup.folder = candidate.folder;
    break;
  }
  return lookup;
}

}  // namespace core::MecabDictionary
