/*
 * Gives each test a fresh X connection and board, and starts other programs that own or read
 * CLIPBOARD. Waiting goes through pumpUntil, which runs the main loop, so the board can serve
 * requests while another process asks for them. The owner helpers share startOwner, which returns
 * once the change count has moved or ten seconds have passed. Data reaches an owner through its
 * arguments, its standard input or a temporary file.
 */
#include "desktop/clipboard/ClipboardFixture.h"

#include <glib.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "native/clipboard/TemporaryPasteboard.h"
#include "support/SamplePng.h"

namespace clipboardtest {

namespace {

// Two parent steps up from tests/desktop/clipboard give tests/desktop, hence
// tests/desktop/apps/clipboard_owner.py.
const std::string ownerApp =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "apps" / "clipboard_owner.py").string();

// mkstemp fills in the X's in place, so path holds the real name on return. The caller removes the
// file.
std::string temporaryFile(const Bytes& content) {
  char path[] = "/tmp/clipboard-test-XXXXXX";
  int fd = mkstemp(path);
  if (fd >= 0) {
    [[maybe_unused]] ssize_t written = write(fd, content.data(), content.size());
    close(fd);
  }
  return path;
}

Bytes fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

OwnerProcess::~OwnerProcess() { process_.signal(SIGTERM); }

PasteboardItemData textItem(const std::string& utf8) {
  PasteboardItemData item;
  item.setString(utf8, "UTF8_STRING");
  return item;
}

// The same size and seed give the same bytes on every run, so a failure can be repeated.
Bytes randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

Bytes pngBytes() {
  std::string png = testsupport::samplePng();
  return Bytes(png.begin(), png.end());
}

void ClipboardTest::SetUp() {
  x11 = linuxdesktop::X11Connection::open();
  ASSERT_TRUE(x11) << "no X display: start the test desktop (tools/test-desktop.sh) and export its DISPLAY";
  // Every test starts from a clipboard without owner.
  XSetSelectionOwner(x11->display(), x11->atom("CLIPBOARD"), None, CurrentTime);
  // Waits until the server has processed the release, so that the board is created after it.
  XSync(x11->display(), False);
  board = std::make_unique<linuxdesktop::X11Pasteboard>(x11.get(), loop);
}

void ClipboardTest::TearDown() {
  // The board was given a raw pointer to the connection, so it goes first.
  board.reset();
  x11.reset();
}

bool ClipboardTest::pumpUntil(const std::function<bool()>& done, double seconds) {
  return loop.runUntil(done, seconds);
}

std::unique_ptr<OwnerProcess> ClipboardTest::startOwner(std::vector<std::string> argv,
                                                        const std::optional<Bytes>& input) {
  // Read before the process starts; a claim that came before this reading would go unnoticed and
  // the wait would time out.
  std::int64_t before = board->changeCount();
  auto owner = std::make_unique<OwnerProcess>(std::move(argv));
  if (input) {
    owner->process().write(std::string_view(reinterpret_cast<const char*>(input->data()), input->size()));
    // xclip reads its input to the end before it takes the selection.
    owner->process().closeInput();
  }
  // The owner's claim is the change we wait for.
  EXPECT_TRUE(pumpUntil([&] { return board->changeCount() != before; }, 10)) << "the owner did not take CLIPBOARD";
  return owner;
}

// The target travels as $0, so the shell does not parse it, and exec puts xclip in the shell's
// place, where the SIGTERM from ~OwnerProcess reaches it.
std::unique_ptr<OwnerProcess> ClipboardTest::xclipOwns(const std::string& target, const Bytes& data) {
  // -quiet keeps xclip in the foreground, so that we can stop it.
  return startOwner(
      {"/bin/sh", "-c", "exec /usr/bin/xclip -quiet -selection clipboard -t \"$0\" -i 2>/dev/null", target}, data);
}

std::unique_ptr<OwnerProcess> ClipboardTest::gtkOwnsText(const std::string& text) {
  return startOwner({"/usr/bin/python3", ownerApp, "text", text}, std::nullopt);
}

std::unique_ptr<OwnerProcess> ClipboardTest::gtkOwns(const std::vector<std::pair<std::string, Bytes>>& targets) {
  std::ostringstream json;
  json << "{";
  for (const auto& [name, data] : targets) {
    // Base64 lets arbitrary bytes travel in JSON: the single byte "x" under text/plain becomes
    // {"text/plain":"eA=="}. Names are written unescaped, so they must contain no quote or
    // backslash.
    gchar* encoded = g_base64_encode(data.data(), data.size());
    json << (&name == &targets.front().first ? "" : ",") << '"' << name << "\":\"" << encoded << '"';
    g_free(encoded);
  }
  json << "}";
  std::string targetsJson = json.str();
  std::string file = temporaryFile(Bytes(targetsJson.begin(), targetsJson.end()));
  auto owner = startOwner({"/usr/bin/python3", ownerApp, "targets", file}, std::nullopt);
  std::remove(file.c_str());
  return owner;
}

std::optional<Bytes> ClipboardTest::paste(const std::string& target) {
  std::string out = temporaryFile({});
  testsupport::Subprocess xclip(
      {"/bin/sh", "-c", "exec /usr/bin/xclip -o -selection clipboard -t \"$0\" >\"$1\" 2>/dev/null", target, out});
  std::optional<int> status;
  // We may be the owner: serve the loop while xclip asks.
  pumpUntil([&] { return (status = xclip.wait(std::chrono::milliseconds(0))).has_value(); }, 10);
  std::optional<Bytes> pasted;
  // A timeout leaves status empty, which does not equal 0, so it gives no value, just like a
  // failing xclip. Success without output gives empty Bytes instead.
  if (status == 0) pasted = fileBytes(out);
  std::remove(out.c_str());
  return pasted;
}

std::vector<std::string> ClipboardTest::pastedTargets() {
  std::vector<std::string> names;
  std::optional<Bytes> listed = paste("TARGETS");
  std::istringstream lines(listed ? std::string(listed->begin(), listed->end()) : "");
  // One name per line, in the order xclip prints them; a failed paste gives an empty list.
  for (std::string line; std::getline(lines, line);) names.push_back(line);
  return names;
}

std::optional<std::vector<PasteboardItemData>> ClipboardTest::snapshot() {
  auto copy = board->snapshot(native::TemporaryPasteboard::sessionMaxBytes);
  // The reason for a failure is dropped here; a clipboard without items is still a value, an empty
  // vector.
  if (!copy) return std::nullopt;
  return std::move(*copy);
}

std::unique_ptr<RawClient> ClipboardTest::newRawClient() {
  // The pump captures this, so the client must not be used after the fixture is gone.
  return std::make_unique<RawClient>(
      [this](const std::function<bool()>& done, double seconds) { return pumpUntil(done, seconds); });
}

}  // namespace clipboardtest
