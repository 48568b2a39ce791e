// Japanese readings: throughput on prose, the time of the longest line the
// protocol takes (650000 bytes of prose, and of one class of characters, on
// which MeCab alone takes time that grows with the square of the length), and
// the latency of the very first call, which finds and loads the dictionary
// and creates the script transforms.
//
// The first call is timed in a fresh process: the benchmark starts itself with
// firstCallFlag, the child times its first readings() call before it has done
// anything else and prints the nanoseconds, and the parent reports them as the
// iteration's manual time. Only the first call is timed, not the process start.

#include <benchmark/benchmark.h>
#include <mecab.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/media/JapaneseReadings.h"

namespace {

constexpr std::string_view firstCallFlag = "--time-first-readings";
constexpr const char* dictionary = "/var/lib/mecab/dic/ipadic-utf8";

constexpr std::string_view prose =
    "今日は朝から良い天気で、空には雲ひとつありませんでした。私は駅前のカフェでコーヒーを飲みながら、"
    "来週の会議で使う資料を読み直しました。店の窓からは、自転車に乗った学生や、犬を散歩させている人たちが"
    "見えました。昼過ぎになると風が少し強くなり、街路樹の葉が音を立てて揺れ始めました。\n"
    "午後は図書館へ行き、日本の古い町並みについての本を三冊借りました。その中の一冊には、江戸時代の商人が"
    "どのように暮らしていたかが詳しく書かれていて、とても面白かったです。帰り道に八百屋で野菜と果物を買い、"
    "夕食には友達と一緒に鍋料理を作りました。\n"
    "夜になってから、明日の予定を確認しました。朝九時に新幹線で大阪へ向かい、取引先の担当者と新しい製品の"
    "説明をすることになっています。準備はほとんど終わっていますが、念のためにもう一度説明の順番を考えて"
    "おこうと思います。\n"
    "最近は、音声入力を使って文章を書くことが増えました。話した言葉がそのまま画面に表示されるので、長い"
    "メールを書くときにはとても便利です。ただし、固有名詞や専門用語は正しく変換されないこともあるので、"
    "最後に必ず読み返すようにしています。\n"
    "週末には家族と一緒に山へ出かける予定です。天気予報によると土曜日は晴れ、日曜日は午後から雨が降るかも"
    "しれないそうです。雨が降る前に山頂まで登って、きれいな景色を写真に撮りたいと思っています。\n"
    "子どもの頃、祖母の家の縁側で聞いた昔話を、今でもときどき思い出します。祖母は話し上手で、狐や狸が人を"
    "化かす話になると、わざと声を低くして私たちを怖がらせました。夏の夜には蚊取り線香の匂いがして、遠くで"
    "蛙の鳴く声が聞こえていました。\n"
    "会社では来月から新しいプロジェクトが始まります。海外の開発チームとオンラインで打ち合わせをすることが"
    "多くなるので、時差に気をつけて予定を組まなければなりません。資料は日本語と英語の両方で用意し、誰でも"
    "同じ情報を確認できるように共有フォルダーに保存しておきます。\n"
    "駅の近くに新しくできたパン屋は、朝七時から開いています。焼きたてのクロワッサンとメロンパンが人気で、"
    "週末には開店前から行列ができるほどです。私はいつも食パンを一斤買って、次の日の朝ご飯にしています。\n";

// The tokens MeCab finds in the text, punctuation and unknown words included.
std::size_t tokenCount(MeCab::Model& model, std::string_view text) {
  std::unique_ptr<MeCab::Tagger> tagger(model.createTagger());
  std::unique_ptr<MeCab::Lattice> lattice(model.createLattice());
  lattice->set_sentence(text.data(), text.size());
  tagger->parse(lattice.get());
  std::size_t tokens = 0;
  for (const MeCab::Node* node = lattice->bos_node(); node; node = node->next) {
    if (node->stat != MECAB_BOS_NODE && node->stat != MECAB_EOS_NODE) ++tokens;
  }
  return tokens;
}

std::unique_ptr<MeCab::Model> mecabModel() {
  const char* arguments[] = {"mecab", "-r", "/dev/null", "-d", dictionary};
  return std::unique_ptr<MeCab::Model>(MeCab::createModel(5, const_cast<char**>(arguments)));
}

std::size_t proseTokens() {
  static const std::size_t tokens = tokenCount(*mecabModel(), prose);
  return tokens;
}

void countTokens(benchmark::State& state, std::size_t entries) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * proseTokens()));
  state.counters["tokens"] = static_cast<double>(proseTokens());
  state.counters["readings"] = static_cast<double>(entries);
  state.counters["bytes"] = static_cast<double>(prose.size());
}

// The steady state of the long-lived process: words seen before.
void BM_Readings(benchmark::State& state) {
  const std::size_t entries = core::JapaneseReadings::readings(prose).value().size();
  for (auto _ : state) {
    auto list = core::JapaneseReadings::readings(prose);
    benchmark::DoNotOptimize(list);
  }
  countTokens(state, entries);
}
BENCHMARK(BM_Readings);

// Every word seen for the first time: each goes through both ICU transforms.
void BM_ReadingsOfUnseenWords(benchmark::State& state) {
  std::size_t entries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto reader = std::make_unique<core::JapaneseReadings::Reader>(dictionary);
    state.ResumeTiming();
    auto list = reader->readings(prose);
    entries = list.size();
    benchmark::DoNotOptimize(list);
    state.PauseTiming();
    reader.reset();
    state.ResumeTiming();
  }
  countTokens(state, entries);
}
BENCHMARK(BM_ReadingsOfUnseenWords)->Unit(benchmark::kMicrosecond);

// The floor: MeCab's word splitting of the same text, nothing else.
void BM_MeCabAlone(benchmark::State& state) {
  const auto model = mecabModel();
  std::unique_ptr<MeCab::Tagger> tagger(model->createTagger());
  std::unique_ptr<MeCab::Lattice> lattice(model->createLattice());
  for (auto _ : state) {
    lattice->set_sentence(prose.data(), prose.size());
    tagger->parse(lattice.get());
    benchmark::DoNotOptimize(lattice->bos_node());
  }
  countTokens(state, 0);
}
BENCHMARK(BM_MeCabAlone);

constexpr std::size_t longestLine = 650000;

std::string filled(std::string_view unit) {
  std::string text;
  while (text.size() + unit.size() <= longestLine) text += unit;
  return text;
}

void readingsOfLongText(benchmark::State& state, const std::string& text) {
  std::size_t entries = 0;
  for (auto _ : state) {
    auto list = core::JapaneseReadings::readings(text);
    entries = list ? list->size() : 0;
    benchmark::DoNotOptimize(list);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["readings"] = static_cast<double>(entries);
}

void BM_ReadingsOfTheLongestLineOfProse(benchmark::State& state) { readingsOfLongText(state, filled(prose)); }
BENCHMARK(BM_ReadingsOfTheLongestLineOfProse)->Unit(benchmark::kMillisecond);

void BM_ReadingsOfTheLongestLineOfOneClass(benchmark::State& state) { readingsOfLongText(state, filled("a")); }
BENCHMARK(BM_ReadingsOfTheLongestLineOfOneClass)->Unit(benchmark::kMillisecond);

int timeFirstCall() {
  const auto start = std::chrono::steady_clock::now();
  const auto list = core::JapaneseReadings::readings("今日は良い天気です").value_or(std::vector<std::string>{});
  const auto elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%lld %zu\n", static_cast<long long>(std::chrono::nanoseconds(elapsed).count()), list.size());
  return list.size() == 5 ? 0 : 1;
}

// The child's nanoseconds, or absent when it could not be run.
std::optional<double> firstCallInFreshProcess() {
  int output[2];
  if (pipe(output) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  std::string self = "/proc/self/exe";
  std::string flag(firstCallFlag);
  char* arguments[] = {self.data(), flag.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(output[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return std::stod(text);
}

void BM_FirstReadingsInFreshProcess(benchmark::State& state) {
  for (auto _ : state) {
    const std::optional<double> nanoseconds = firstCallInFreshProcess();
    if (!nanoseconds) {
      state.SkipWithError("the child process failed");
      return;
    }
    state.SetIterationTime(*nanoseconds / 1e9);
  }
}
BENCHMARK(BM_FirstReadingsInFreshProcess)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && argv[1] == firstCallFlag) return timeFirstCall();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
