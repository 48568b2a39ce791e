#pragma once
// The GTK test application (tests/desktop/apps/fields.py), driven over its
// standard input: it reads its fields back independently of the system under test.

#include <string>
#include <vector>

#include "support/Subprocess.h"

namespace testsupport {

class FieldsApp {
 public:
  // Starts the app with the named field focused and waits until its window is
  // active; extraEnv entries are NAME=VALUE ("NO_AT_BRIDGE=1" hides it from AT-SPI);
  // options go to the app (fields.py says which it has).
  explicit FieldsApp(const std::string& focus = "entry", const std::string& title = "Velimar Fields",
                     std::vector<std::string> extraEnv = {}, const std::vector<std::string>& options = {});
  ~FieldsApp();

  pid_t pid() const { return process_.pid(); }
  bool ready() const { return ready_; }
  std::string get(const std::string& field);  // UTF-8
  void set(const std::string& field, const std::string& utf8);
  void select(const std::string& field, int start, int end);
  void focus(const std::string& field);
  // How often Return activated a single-line field.
  int activations(const std::string& field);

 private:
  std::string ask(const std::string& line);
  Subprocess process_;
  bool ready_ = false;
};

}  // namespace testsupport
