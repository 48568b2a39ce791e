// The clipboard as a hostile owner serves it: another X client owns
// CLIPBOARD and answers TARGETS and each target with whatever type, format
// and bytes it likes, at once or in INCR chunks (of changing formats, too
// many, or none), or refuses. The pasteboard reads it through the seam, as
// a paste's snapshot does. Needs an X display (the test desktop).
//
// The input, byte by byte (a missing byte reads as 0):
//   count of targets (0-7); how TARGETS is answered (0 the list as ATOM/32,
//   1 as TARGETS/32, 2 format 8 bytes, 3 format 32 arbitrary numbers,
//   4 refused), with a length and bytes for 2 and 3;
//   then per target: its name (an index into the names below, or from the
//   input), how it is answered (0 refused, 1 at once, 2 INCR), its type
//   (an index into the names), its format (8, 16, 32 or another), then the
//   length and bytes of the data; for INCR a chunk count and each chunk's
//   format, length and bytes.
//
// An owner that stalls costs the reader its patience (a second); these
// owners always answer, so that the fuzzer keeps its pace.
//
// What must hold: the read ends within its own bounds, and a type the
// owner answered at once in format 8, or in INCR chunks of format 8, reads
// back exactly as served.

#include <X11/Xatom.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/clipboard/X11Pasteboard.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"

namespace {

void check(bool holds, const char* what, const std::string& context = {}) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s %s\n", what, context.c_str());
  std::abort();
}

const char* const kNames[] = {"UTF8_STRING", "text/plain", "image/png",      "STRING",          "TEXT",
                              "application/x-velimar", "INCR", "TARGETS", "MULTIPLE", "SAVE_TARGETS",
                              "TIMESTAMP",   "DELETE",     "x-kde-passwordManagerHint", "ATOM", "INTEGER"};
constexpr std::size_t kNameCount = sizeof kNames / sizeof kNames[0];

class Script {
 public:
  Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string bytes(std::size_t count) {
    std::string out;
    while (count-- > 0 && at_ < size_) out.push_back(static_cast<char>(data_[at_++]));
    return out;
  }
  std::string sized() { return bytes(static_cast<std::size_t>(byte()) * 4 + byte() % 4); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

struct Piece {
  std::string type;
  int format = 8;
  std::string bytes;
};

struct Answer {
  enum Kind { refused, atOnce, incr } kind = refused;
  Piece piece;               // at once: the reply; INCR: the type and format announced by the first chunk
  std::vector<Piece> chunks;  // INCR, without the empty one that ends it
};

// The owner: its own connection and thread, as another client is, so that it
// answers while the board waits on its own connection.
class HostileOwner {
 public:
  HostileOwner() {
    std::promise<void> ready;
    thread_ = std::thread([this, &ready] {
      g_main_context_push_thread_default(loop_.context());
      x11_ = linuxdesktop::X11Connection::open(loop_.context());
      check(x11_ != nullptr, "no X display: start the test desktop and eval its environment");
      window_ = XCreateSimpleWindow(x11_->display(), x11_->root(), 0, 0, 1, 1, 0, 0, 0);
      x11_->addHandler([this](XEvent& event) { handle(event); });
      ready.set_value();
      loop_.run();
    });
    ready.get_future().wait();
  }

  // Takes CLIPBOARD, to answer as told; returns once the server knows.
  void serve(Answer targets, std::map<std::string, Answer> answers) {
    std::promise<void> owned;
    loop_.post([&] {
      targets_ = std::move(targets);
      answers_ = std::move(answers);
      transfers_.clear();
      XSetSelectionOwner(x11_->display(), x11_->atom("CLIPBOARD"), window_, CurrentTime);
      XSync(x11_->display(), False);
      owned.set_value();
    });
    owned.get_future().wait();
  }

 private:
  struct Transfer {
    ::Window requestor;
    Atom property;
    std::vector<Piece> left;
  };

  void put(::Window requestor, Atom property, const Piece& piece) {
    Display* display = x11_->display();
    int format = piece.format;
    std::vector<long> words;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(piece.bytes.data());
    int items = static_cast<int>(piece.bytes.size());
    if (format == 32) {
      for (std::size_t i = 0; i + 4 <= piece.bytes.size(); i += 4) {
        std::uint32_t word = 0;
        for (int b = 0; b < 4; ++b) word |= static_cast<std::uint32_t>(static_cast<unsigned char>(piece.bytes[i + b])) << (8 * b);
        words.push_back(static_cast<long>(word));
      }
      data = reinterpret_cast<const unsigned char*>(words.data());
      items = static_cast<int>(words.size());
    } else if (format == 16) {
      items = static_cast<int>(piece.bytes.size() / 2);
    }
    x11_->trapErrors([&] {
      XChangeProperty(display, requestor, property, x11_->atom(piece.type), format, PropModeReplace, data, items);
    });
  }

  void notify(const XSelectionRequestEvent& request, Atom property) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    x11_->trapErrors([&] { XSendEvent(x11_->display(), request.requestor, False, NoEventMask, &reply); });
  }

  void handle(XEvent& event) {
    if (event.type == SelectionRequest) return answer(event.xselectionrequest);
    if (event.type != PropertyNotify || event.xproperty.state != PropertyDelete) return;
    for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
      if (it->requestor != event.xproperty.window || it->property != event.xproperty.atom) continue;
      if (!it->left.empty()) {
        put(it->requestor, it->property, it->left.front());
        it->left.erase(it->left.begin());
      } else {
        put(it->requestor, it->property, Piece{"UTF8_STRING", 8, {}});
        transfers_.erase(it);
      }
      return;
    }
  }

  void answer(const XSelectionRequestEvent& request) {
    std::string target = x11_->atom("TARGETS") == request.target ? "TARGETS" : name(request.target);
    const Answer* found = target == "TARGETS" ? &targets_ : nullptr;
    if (found == nullptr) {
      auto it = answers_.find(target);
      if (it != answers_.end()) found = &it->second;
    }
    Atom property = request.property == None ? request.target : request.property;
    if (found == nullptr || found->kind == Answer::refused) return notify(request, None);
    if (found->kind == Answer::atOnce) {
      put(request.requestor, property, found->piece);
      return notify(request, property);
    }
    x11_->trapErrors([&] { XSelectInput(x11_->display(), request.requestor, PropertyChangeMask); });
    std::size_t total = 0;
    for (const Piece& chunk : found->chunks) total += chunk.bytes.size();
    put(request.requestor, property, Piece{"INCR", 32, std::string(reinterpret_cast<const char*>(&total), 4)});
    transfers_.push_back({request.requestor, property, found->chunks});
    notify(request, property);
  }

  std::string name(Atom atom) {
    std::string out;
    x11_->trapReplyErrors([&] {
      if (char* text = XGetAtomName(x11_->display(), atom)) {
        out = text;
        XFree(text);
      }
    });
    return out;
  }

  linuxdesktop::GlibMainLoop loop_{linuxdesktop::GlibMainLoop::OwnContext{}};
  std::unique_ptr<linuxdesktop::X11Connection> x11_;
  ::Window window_ = None;
  std::thread thread_;  // lives as long as the process: the fuzzer never ends it
  Answer targets_;
  std::map<std::string, Answer> answers_;
  std::vector<Transfer> transfers_;
};

struct World {
  linuxdesktop::GlibMainLoop loop;
  std::unique_ptr<linuxdesktop::X11Connection> ours = linuxdesktop::X11Connection::open();
  HostileOwner owner;
  linuxdesktop::X11Pasteboard board{ours.get(), loop};
};

std::string nameFrom(Script& script) {
  std::uint8_t choice = script.byte();
  if (choice < kNameCount) return kNames[choice];
  std::string made = script.bytes(choice % 16 + 1);
  for (char& c : made) c = static_cast<char>('a' + static_cast<unsigned char>(c) % 26);  // atom names from the input
  return made;
}

int formatFrom(Script& script) {
  std::uint8_t choice = script.byte();
  return choice % 4 == 0 ? 8 : choice % 4 == 1 ? 16 : choice % 4 == 2 ? 32 : 8 + choice % 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World& world = *new World;  // never destroyed: the owner's thread serves to the end
  Script script(data, size);
  std::size_t count = script.byte() % 8;
  std::uint8_t targetsMode = script.byte() % 5;

  std::vector<std::string> names;
  std::map<std::string, Answer> answers;
  for (std::size_t i = 0; i < count; ++i) {
    std::string name = nameFrom(script);
    Answer answer;
    answer.kind = static_cast<Answer::Kind>(script.byte() % 3);
    answer.piece.type = nameFrom(script);
    // An answer of type INCR announces chunks: one that brings none is an owner that stalls.
    if (answer.kind == Answer::atOnce && answer.piece.type == "INCR") answer.piece.type = "UTF8_STRING";
    answer.piece.format = formatFrom(script);
    answer.piece.bytes = script.sized();
    if (answer.kind == Answer::incr) {
      std::size_t chunks = script.byte() % 6;
      for (std::size_t c = 0; c < chunks; ++c) {
        // Of a format the server takes: a chunk it refuses never arrives, and the reader waits.
        int format = formatFrom(script);
        Piece chunk{answer.piece.type, format == 8 || format == 16 ? format : 32, script.sized()};
        if (!chunk.bytes.empty()) answer.chunks.push_back(chunk);
      }
    }
    names.push_back(name);
    answers.emplace(name, std::move(answer));
  }

  Answer targets;
  targets.kind = targetsMode == 4 ? Answer::refused : Answer::atOnce;
  targets.piece.type = targetsMode == 1 ? "TARGETS" : "ATOM";
  targets.piece.format = targetsMode == 2 ? 8 : 32;
  if (targetsMode <= 1) {
    linuxdesktop::X11Connection& x11 = *world.ours;
    for (const std::string& name : names) {
      auto atom = static_cast<std::uint32_t>(x11.atom(name));
      targets.piece.bytes.append(reinterpret_cast<const char*>(&atom), 4);
    }
  } else {
    targets.piece.bytes = script.sized();
  }
  world.owner.serve(targets, answers);

  auto began = std::chrono::steady_clock::now();
  auto copy = world.board.snapshot(64000000);
  if (copy) {
    for (const auto& item : *copy) {
      for (const auto& [type, read] : item.entries) {
        auto answer = answers.find(type);
        if (answer == answers.end()) continue;
        const Answer& served = answer->second;
        std::string expected;
        bool exact = false;
        if (served.kind == Answer::atOnce && served.piece.format == 8) {
          expected = served.piece.bytes, exact = true;
        } else if (served.kind == Answer::incr) {
          exact = true;
          for (const Piece& chunk : served.chunks) {
            exact = exact && chunk.format == 8;
            expected += chunk.bytes;
          }
        }
        if (exact) check(std::string(read.begin(), read.end()) == expected, "a target read back changed", type);
      }
    }
  }
  check(std::chrono::steady_clock::now() - began < std::chrono::seconds(30), "the read did not end in time");
  return 0;
}
